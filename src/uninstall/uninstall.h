#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// Removal of a multimedia project installed from a CD image.
namespace veld::uninstall {

// The project name of the command line: its first argument ("+" and TAB
// separate arguments, blanks belong to them) with every "/PROGETTO:" removed;
// "" when there is none.
QString Get_Project_Argument(const QString &commandLine, int count = 10);

// Whether a project name may name folders and keys: not empty, at most 63
// characters, not only dots and blanks, no "\", "/", ":", "..", "+" or control
// character (TAB included: the argument reading would cut the name there), and
// not the name of the editor's own folders and settings key (projectNameRefusal).
bool isSafeProjectName(const QString &name);

// Whether a folder may be removed as part of a project: it lies strictly
// inside parent (links followed), and it neither is nor holds the drive root,
// drive C:, the editor's folders or the settings folder. A folder that is not
// there may "go".
bool removableFolder(const QString &folder, const QString &parent);

// A shell folder in Windows form, "" when there is none: 0 the desktop, 2 the
// applications menu (where the project's menu group lies).
QString Get_Special_Folder(int folderId);

// Deletes a settings key with everything under it; a failure is silent (the
// caller looks whether the key is still there).
void Delete_Registry_Key(const QString &keyPath);

// The items of an installed project, in the order they are removed (Windows form).
struct ProjectItems {
    QString siteFolder;    // "C:\" + p
    QString programFolder; // "C:\Vantomar_Folder\" + p
    QStringList programFiles; // run-time library, project program, CD prompt picture, uninstaller
    QString program;       // the project program
    QStringList registryKeys; // "Software\p\Parametri", "Software\p"
    QString desktopEntry;  // desktop folder + p + ".desktop" ("" without a desktop folder)
    QString menuGroup;     // applications folder + p, with p + ".desktop" and "Uninstall.desktop"
};
ProjectItems projectItems(const QString &p);

// The uninstaller's one window, never shown: its load does the whole work.
class frmUnistall : public QWidget {
public:
    // commandLine: the program's arguments as one line.
    explicit frmUnistall(const QString &commandLine, QWidget *parent = nullptr);

    // Asks, removes the project named on the command line, reports. Returns
    // what it could not remove (empty when everything went or nothing was to
    // be done).
    QStringList Form_Load();

    // The part of a path after its last backslash; the whole path when it
    // holds none after its first character.
    QString fDir(const QString &path) const;

private:
    QString m_commandLine;
};

} // namespace veld::uninstall
