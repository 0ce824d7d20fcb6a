#include "player/player.h"

#include "common/desktop_handoff.h"
#include "common/folder_ops.h"
#include "common/registry.h"
#include "platform/browser/site_address.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/replace_files.h"
#include "platform/files/staged_files.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/settings/registry_store.h"
#include "platform/views/browser_view.h"
#include "platform/views/popup_window.h"
#include "platform/views/website_confinement.h"
#include "setup/install_engine.h"
#include "uninstall/uninstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sys/stat.h>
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
    // The website's pages are served at its own door and show nothing outside
    // it; its popups open in windows of their own, its pages and other
    // addresses alike, as its links do.
    setPage(new VettedPage(QWebEngineProfile::defaultProfile(), this,
                           [this](const QUrl &url, QWebEnginePage::NavigationType type) { return vet(url, type); }));
    showWebsitesIn(page());
    openPopupsIn(page(), this, nullptr);
    connect(this, &QWebEngineView::titleChanged, this, [this](const QString &title) {
        if (!title.isEmpty())
            setWindowTitle(title);
    });
}

bool PlayerWindow::vet(const QUrl &url, QWebEnginePage::NavigationType type)
{
    if (type != QWebEnginePage::NavigationTypeTyped) {
        if (const QString link = desktopLinkOf(url); !link.isEmpty()) {
            // Told from the event loop, not inside the engine's request.
            QMetaObject::invokeMethod(this, [link] { handToDesktop(link); }, Qt::QueuedConnection);
            return false;
        }
    }
    const QString website = confinedWebsite(page());
    // A file of the website asked for by the program is shown at its door.
    const QUrl served = servedAddress(url, website);
    if (served != url) {
        if (type == QWebEnginePage::NavigationTypeTyped && websiteMayReach(website, url))
            QMetaObject::invokeMethod(this, [this, served] { load(served); }, Qt::QueuedConnection);
        return false;
    }
    return type == QWebEnginePage::NavigationTypeTyped || websiteMayReach(website, url);
}

QString PlayerWindow::desktopLinkOf(const QUrl &url) const
{
    if (url.scheme() == QLatin1String("mailto"))
        return url.toString();
    const QString website = confinedWebsite(page());
    if (website.isEmpty() || !(isSiteUrl(url) || url.isLocalFile()) || !websiteMayReach(website, url))
        return {};
    try {
        // Its Windows form, as the editor's browse view hands links on; what
        // follows the file in it is no part of the file the desktop is given.
        const QString address = BrowserView::windowsAddressOf(url);
        return isDesktopLink(address, drives::toWindowsPath(website)) ? address : QString();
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
    load(siteUrl(websiteFolder, drives::toWindowsPath(QFileInfo(home).absoluteFilePath())));
    return true;
}

namespace {

// Writes a launcher entry, executable for its owner as desktops require; a
// failed write leaves a former entry as it was, and what failed names the
// entry and the cause.
bool writeEntry(const QString &windowsPath, const QByteArray &text, QStringList &failed)
{
    const QString path = drives::toHostPath(windowsPath);
    QDir().mkpath(QFileInfo(path).path());
    try {
        files::writeHostFile(path, text, -1, S_IXUSR);
    } catch (const FileError &e) {
        failed << windowsPath + QStringLiteral(" (") + files::failureCause(e) + u')';
        return false;
    }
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

    std::optional<FileError> settings;
    if (!registry_store::createKey(items.registryKeys.last(), &settings)
        || !registry_store::createKey(items.registryKeys.first(), &settings)
        || !registry_store::setValue(items.registryKeys.first(), QStringLiteral("Percorso"), items.siteFolder,
                                     registry_store::FileAccess::Kept, &settings))
        failed << (settings ? files::failureReason(*settings) : registry_store::storeFile());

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
    if (!items.desktopEntry.isEmpty())
        writeEntry(items.desktopEntry, player, failed);
    if (!items.menuGroup.isEmpty()) {
        writeEntry(items.menuGroup + u'\\' + name + QStringLiteral(".desktop"), player, failed);
        writeEntry(items.menuGroup + QStringLiteral("\\Uninstall.desktop"), remove, failed);
    }
    return failed;
}

} // namespace veld::player
