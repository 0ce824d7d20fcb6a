#include "player/player.h"

#include "common/desktop_handoff.h"
#include "common/folder_ops.h"
#include "common/registry.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/settings/registry_store.h"
#include "platform/views/popup_window.h"
#include "platform/views/website_confinement.h"
#include "setup/install_engine.h"
#include "uninstall/uninstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <QWebEngineProfile>

namespace veld::player {

QString findPlayerWebsite(const QString &programFolder)
{
    const QDir dir(programFolder);
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (sub.startsWith(QStringLiteral("Install ")))
            continue;
        const QFileInfo home(dir.filePath(sub) + QStringLiteral("/index.htm"));
        if (home.isFile())
            return dir.filePath(sub);
    }
    return QString();
}

PlayerWindow::PlayerWindow(QWidget *parent) : QWebEngineView(parent)
{
    resize(1024, 768);
    // The website's pages show and read nothing outside it; its popups open in
    // windows of their own, its pages and other addresses alike, as its links do.
    setPage(new VettedPage(QWebEngineProfile::defaultProfile(), this,
                           [this](const QUrl &url, QWebEnginePage::NavigationType type) {
                               if (type == QWebEnginePage::NavigationTypeTyped)
                                   return true;
                               if (const QString link = desktopLinkOf(url); !link.isEmpty()) {
                                   // Told from the event loop, not inside the engine's request.
                                   QMetaObject::invokeMethod(this, [link] { handToDesktop(link); },
                                                             Qt::QueuedConnection);
                                   return false;
                               }
                               return websiteMayReach(confinedWebsite(page()), url);
                           }));
    confineLocalPages(page(), QString());
    openPopupsIn(page(), this, nullptr);
    connect(this, &QWebEngineView::titleChanged, this, [this](const QString &title) {
        if (!title.isEmpty())
            setWindowTitle(title);
    });
}

QString PlayerWindow::desktopLinkOf(const QUrl &url) const
{
    if (url.scheme() == QLatin1String("mailto"))
        return url.toString();
    const QString website = confinedWebsite(page());
    if (!url.isLocalFile() || website.isEmpty() || !websiteMayReach(website, url))
        return {};
    try {
        const QString file = drives::toWindowsPath(url.toLocalFile());
        return isDesktopLink(file, drives::toWindowsPath(website)) ? file : QString();
    } catch (const FileError &) {
        return {};
    }
}

bool PlayerWindow::showWebsite(const QString &websiteFolder)
{
    const QString home = QDir(websiteFolder).filePath(QStringLiteral("index.htm"));
    if (!QFileInfo(home).isFile())
        return false;
    setWindowTitle(QFileInfo(websiteFolder).fileName());
    setConfinedWebsite(page(), websiteFolder);
    load(QUrl::fromLocalFile(QFileInfo(home).absoluteFilePath()));
    return true;
}

namespace {

// Writes a launcher entry, executable for its owner as desktops require.
bool writeEntry(const QString &windowsPath, const QByteArray &text)
{
    const QString path = drives::toHostPath(windowsPath);
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return false;
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return true;
}

bool copyProgram(const QString &fromHost, const QString &toWindows, QStringList &failed)
{
    try {
        files::copyFile(drives::toWindowsPath(fromHost), toWindows);
    } catch (const FileError &e) {
        failed << toWindows + QStringLiteral(" (") + e.description() + u')';
        return false;
    }
    const QString host = drives::toHostPath(toWindows);
    QFile::setPermissions(host, QFile::permissions(host) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

} // namespace

QStringList installProject(const QString &installerHostPath)
{
    const QFileInfo installer(installerHostPath);
    const QString name = installer.completeBaseName();
    if (!uninstall::isSafeProjectName(name))
        return {QStringLiteral("Incorrect installation.")};
    const QDir installDir = installer.absoluteDir();
    QDir imageRoot = installDir;
    imageRoot.cdUp();
    const QString website = imageRoot.filePath(name);
    if (!QFileInfo(website + QStringLiteral("/index.htm")).isFile())
        return {QStringLiteral("The website ") + name + QStringLiteral(" is not on this CD-ROM.")};

    const uninstall::ProjectItems items = uninstall::projectItems(name);
    QStringList failed;
    try {
        if (!files::folderExists(items.siteFolder))
            files::makeFolder(items.siteFolder);
        // A computer without the editor has no program root yet.
        for (const QString &folder : {kVantomarFolder.chopped(1), items.programFolder})
            if (!files::folderExists(folder))
                files::makeFolder(folder);
    } catch (const FileError &e) {
        return {QStringLiteral("Error in the creation of the folder: ") + e.description()};
    }
    QString source = drives::toWindowsPath(website);
    QString target = items.siteFolder;
    if (!Copy_Website_Folder(source, target, false, false))
        failed << items.siteFolder;

    copyProgram(imageRoot.filePath(QStringLiteral("multimedia.exe")), items.program, failed);
    const QString picture = items.programFolder + QStringLiteral("\\Inserisci_CD.gif");
    copyProgram(installDir.filePath(QStringLiteral("Inserisci_CD.gif")), picture, failed);
    const QString icon = items.programFolder + QStringLiteral("\\vant.png");
    copyProgram(installDir.filePath(QStringLiteral("vant.png")), icon, failed);
    const QString uninstaller = items.programFolder + QStringLiteral("\\Uninstall.exe");
    copyProgram(installDir.filePath(QStringLiteral("Uninstall.exe")), uninstaller, failed);

    registry_store::createKey(items.registryKeys.last());
    registry_store::createKey(items.registryKeys.first());
    Write_Registry_String(name, QStringLiteral("Parametri"), QStringLiteral("Percorso"), items.siteFolder);

    const QString root = QDir(drives::driveRoot()).absolutePath();
    // The entries show the disc's icon as a PNG (the entry format lists no
    // GIF), installed with the player: the uninstaller removes it with the rest
    // of the project.
    const QByteArray player =
        setup::launcherEntryText(name, drives::toHostPath(items.program),
                                   {drives::toHostPath(items.siteFolder)}, root, drives::toHostPath(icon))
            .toUtf8();
    const QByteArray remove =
        setup::launcherEntryText(QStringLiteral("Uninstall"), drives::toHostPath(uninstaller),
                                   {QStringLiteral("/PROGETTO:") + name}, root, drives::toHostPath(icon))
            .toUtf8();
    if (!items.desktopEntry.isEmpty() && !writeEntry(items.desktopEntry, player))
        failed << items.desktopEntry;
    if (!items.menuGroup.isEmpty()) {
        if (!writeEntry(items.menuGroup + u'\\' + name + QStringLiteral(".desktop"), player))
            failed << items.menuGroup;
        if (!writeEntry(items.menuGroup + QStringLiteral("\\Uninstall.desktop"), remove))
            failed << items.menuGroup;
    }
    return failed;
}

} // namespace veld::player
