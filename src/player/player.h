#pragma once

#include <QString>
#include <QStringList>
#include <QWebEngineView>

// The multimedia player kit of a CD image: the player that shows a website from
// disk, and the project installer that puts the image's website on the computer.
namespace veld::player {

// The website a player started without arguments shows: the first folder next to
// the program (host path) that holds "index.htm", the install folders excepted.
// "" when there is none.
QString findPlayerWebsite(const QString &programFolder);

// The player's window: the website's home page in the built-in web engine.
class PlayerWindow : public QWebEngineView {
    Q_OBJECT
public:
    explicit PlayerWindow(QWidget *parent = nullptr);
    // Shows websiteFolder's "index.htm" (host path); false when it has none.
    bool showWebsite(const QString &websiteFolder);

private:
    // A main-frame navigation of the page; true lets it go on.
    bool vet(const QUrl &url, QWebEnginePage::NavigationType type);
    // An e-mail address, or the Windows form (query kept) of a file of the
    // website that is no page (a download): what a link hands to the desktop.
    // "" otherwise.
    QString desktopLinkOf(const QUrl &url) const;
};

// Installs the project of a CD image from the installer's own path (host path,
// "<image>\Install <name>\<name>.exe"): the website into "C:\" + name, the player
// as "C:\Vantomar_Folder\" + name + "\" + name + ".exe" with the CD picture and
// the uninstaller beside it, the settings key "Software\" + name + "\Parametri",
// a desktop entry and a menu group with the project and "Uninstall". Returns
// what failed, one line each; empty when the project is installed.
QStringList installProject(const QString &installerHostPath);

} // namespace veld::player
