/*
 * Performs the installer's file and settings work. Every Windows-form path is turned into its host
 * path through drives::toHostPath before the file system is touched. InstallazioneTipica checks
 * the free space, then Install_To_Hard_Disk runs Copy_Install_Folders and writes the settings key
 * with PercorsoCD. Copy_Install_Folders removes an earlier installation's trees, copies three
 * trees from the source root and makes them writable. Errors inside the copy are thrown as
 * CopyFailure or FileError and caught by Copy_Install_Folders, which shows one message and returns
 * false. The same code also covers the second stage's program copy, the completeness test the main
 * window uses, and the desktop entries.
 */
#include "setup/install_engine.h"

#include "common/folder_ops.h"
#include "common/help_topics.h"
#include "common/registry.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/replace_files.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "platform/settings/registry_store.h"
#include "platform/ui/ui_services.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <sys/stat.h>

namespace veld::setup {

namespace {

// Empty unless setFreeBytesMeasure set it; when set, freeBytesOnC returns its value instead of
// measuring the disk.
std::function<qint64()> g_freeBytes;

const QString kTitle = QStringLiteral("Morvane");

// A copy step that failed, with the runtime number the message shows.
struct CopyFailure {
    // The FileError code, shown before the text in the message box.
    int number;
    QString description;
};

// What a failed file operation tells: its cause ("The disk is full.") and the file.
CopyFailure failureOf(const FileError &e)
{
    // The file is added on its own line only when the error names one.
    return {e.number(), e.path().isEmpty() ? files::failureCause(e)
                                           : files::failureCause(e) + QStringLiteral("\r\n") + e.path()};
}

void show(const std::function<void(const QString &)> &label, const QString &text)
{
    // A view without this callback is allowed, and the text is then dropped.
    if (label)
        label(text);
}

QString host(const QString &windowsPath)
{
    QString path = drives::toHostPath(windowsPath);
    // Trailing slashes are stripped, but a lone "/" is kept: "/a/b//" becomes "/a/b", and "/"
    // stays "/".
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// Adds owner read and write to the bits the path already has, and takes nothing away.
void makeWritable(const QString &hostPath)
{
    QFile::setPermissions(hostPath, QFile::permissions(hostPath) | QFileDevice::WriteOwner
                                        | QFileDevice::ReadOwner);
}

// Removes a tree of the earlier installation with everything in it; symbolic
// links are removed, never followed.
void removeTree(const QString &windowsPath)
{
    const QString path = host(windowsPath);
    // A missing path or a symbolic link is not an error here: there is simply nothing to remove.
    if (!QFileInfo(path).isDir() || QFileInfo(path).isSymLink())
        return;
    // Read-only folders first become writable, or their entries could not go.
    QDirIterator dirs(path, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                      QDirIterator::Subdirectories);
    // The root itself becomes writable too, because its own entries must be removed.
    makeWritable(path);
    while (dirs.hasNext())
        makeWritable(dirs.next());
    // Anything that could not be removed turns into a single access failure.
    if (!QDir(path).removeRecursively())
        throw CopyFailure{FileError::PathFileAccessError, FileError::describe(FileError::PathFileAccessError)};
}

// Copies the folder tree into the destination folder, as a folder of the same
// name; files that exist are replaced.
void copyTree(const QString &sourceWindows, const QString &destinationWindows, const InstallView &view)
{
    const QString source = host(sourceWindows);
    // A tree missing from the medium stops the whole copy with PathNotFound.
    if (!QFileInfo(source).isDir())
        throw CopyFailure{FileError::PathNotFound, FileError::describe(FileError::PathNotFound)};
    // The tree keeps its name under the destination: copying "...\Vantomar_System" into
    // Install_Root gives Install_Root's host path followed by "/Vantomar_System".
    const QString target = host(destinationWindows) + u'/' + QFileInfo(source).fileName();
    if (!QDir().mkpath(target))
        throw CopyFailure{FileError::PathFileAccessError, FileError::describe(FileError::PathFileAccessError)};
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QFileInfo info = it.fileInfo();
        // The entry's part below the source, starting with "/", is placed under the target.
        const QString dest = target + entry.mid(source.size());
        if (info.isDir()) {
            if (!QDir().mkpath(dest))
                throw CopyFailure{FileError::PathFileAccessError,
                                  FileError::describe(FileError::PathFileAccessError)};
            continue;
        }
        const QString destWindows = drives::toWindowsPath(dest);
        // Each file is shown in Windows form, and pending events run so the window repaints during
        // a long copy.
        show(view.path, destWindows);
        DoEvents();
        // Replaced whole: a failed copy (a full disk) leaves the file there as it was.
        if (QFileInfo::exists(dest))
            makeWritable(dest);
        try {
            // A FileError thrown here is turned into a CopyFailure, which ends copyTree and
            // reaches Copy_Install_Folders.
            files::copyFile(drives::toWindowsPath(entry), destWindows, true);
        } catch (const FileError &e) {
            throw failureOf(e);
        }
    }
}

void reportFailure(const CopyFailure &failure, const InstallView &view)
{
    // The text is "number  description", with two spaces between them, under the title "Morvane".
    MsgBox(QString::number(failure.number) + QStringLiteral("  ") + failure.description,
           mb::Exclamation, kTitle);
    show(view.message, QString());
    show(view.path, QString());
}

QString withSeparator(const QString &root)
{
    return root.endsWith(u'\\') ? root : root + u'\\';
}

} // namespace

QString nearestExistingFolder(const QString &hostPath)
{
    // The path is made absolute and cleaned, then walked upward until a folder exists or the root
    // is reached, where the parent equals the path. For example, with only "/r" present, "/r/C/V"
    // goes to "/r/C" and then to "/r".
    QString path = QDir::cleanPath(QDir(hostPath).absolutePath());
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    return path;
}

qint64 freeBytesOnC()
{
    if (g_freeBytes)
        return g_freeBytes();
    // The space available to this user (statvfs f_bavail), not the volume's total,
    // measured at the nearest folder that exists: on a fresh machine drive C:
    // and even the drive root are still to be made.
    return QStorageInfo(nearestExistingFolder(QDir(drives::driveRoot()).absoluteFilePath(QStringLiteral("C"))))
        .bytesAvailable();
}

void setFreeBytesMeasure(std::function<qint64()> measure)
{
    g_freeBytes = std::move(measure);
}

QString Source_Root(const QString &installerFolder)
{
    QString p = installerFolder;
    if (p.endsWith(u'\\'))
        p.chop(1);
    if (files::fileExists(p + u'\\' + kSecondStage))
        return p;
    // Keeps the trailing backslash: "D:\Setup" gives "D:\". A folder with no backslash gives an
    // empty string.
    return p.left(p.lastIndexOf(u'\\') + 1);
}

bool Create_Registry_Key(const QString &keyPath, std::optional<FileError> *failure)
{
    // Creation is tried only when the key is missing, so an existing key succeeds without a write.
    return registry_store::keyExists(keyPath) || registry_store::createKey(keyPath, failure);
}

void Write_Help_Topic_Flags()
{
    // One write of the settings file for all of them.
    QList<QPair<QString, QString>> values;
    // Every topic is set to "0", so each of these help topics is turned off.
    for (const QString &topic : helpTopicsOffAfterInstall())
        values.append({topic, QStringLiteral("0")});
    registry_store::setValues(QStringLiteral("Software\\Vantomar\\Parametri"), values);
}

void fElimSolaLettura(const QString &path, const InstallView &view)
{
    const QString folder = host(path);
    // The folder is made writable before its files, then each file in turn, with the progress
    // lines updated for each one.
    makeWritable(folder);
    const QDir dir(folder);
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        makeWritable(file.filePath());
        DoEvents();
        show(view.message, QStringLiteral("Wait please, files copy in progress."));
        // The display drops kInstallRoot, or failing that sPercorsoGrafica. For example, a file in
        // kInstallRoot + "Vantomar_System\" shows as "C:\..Vantomar_System\" followed by the file
        // name.
        QString shown = withSeparator(path);
        if (shown.contains(kInstallRoot))
            shown.remove(kInstallRoot);
        else
            shown.remove(sPercorsoGrafica);
        show(view.path, QStringLiteral("C:\\..") + shown + file.fileName());
        DoEvents();
    }
    for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot
                                                  | QDir::NoSymLinks)) {
        // The match is exact and case-sensitive. mkdir on a folder that already exists just
        // returns false, which is ignored.
        if (sub.fileName() == u"media") {
            QDir(sub.filePath()).mkdir(QStringLiteral("audio"));
            QDir(sub.filePath()).mkdir(QStringLiteral("video"));
        }
        // The recursion passes Windows-form paths, and linked folders were listed out by
        // NoSymLinks, so links are never entered.
        fElimSolaLettura(withSeparator(path) + sub.fileName(), view);
    }
}

bool frmSwitch::Copy_Install_Folders(const InstallView &view)
{
    // Set here because fElimSolaLettura uses it to shorten the displayed paths of the graphic
    // files.
    sPercorsoGrafica = kVantomarFolder;
    show(view.message, QStringLiteral("Wait please, files copy in progress.."));
    DoEvents();
    const QString source = withSeparator(sPercorsoOrigine);
    const QString system = kInstallRoot + QStringLiteral("Vantomar_System");
    const QString tools = kInstallRoot + QStringLiteral("Vantomar_Tools");
    const QString graphic = kVantomarFolder + QStringLiteral("Vantomar Graphic");
    try {
        // Removal happens only when some trace of an earlier installation exists.
        if (files::folderExists(system) || files::folderExists(tools) || files::folderExists(graphic)
            || files::folderExists(kInstallRoot + QStringLiteral("_Morvane Catalog"))) {
            removeTree(system);
            removeTree(tools);
            removeTree(graphic);
            // The catalogue and template folders go; websites and "_EXT_" collections stay.
            for (const QString &sub : files::list(kInstallRoot, files::ListKind::Folders)) {
                // For example, "_Morvane Catalog" is removed, while "_EXT_Photos" and a website
                // folder such as "MySite" stay.
                if (sub.startsWith(u'_') && !sub.startsWith(QStringLiteral("_EXT_")))
                    removeTree(kInstallRoot + sub);
            }
        }
        // The system and tools trees go under Install_Root, and the graphic tree under
        // kVantomarFolder.
        copyTree(source + QStringLiteral("Vantomar_System"), kInstallRoot, view);
        copyTree(source + QStringLiteral("Vantomar_Tools"), kInstallRoot, view);
        copyTree(source + QStringLiteral("Vantomar Graphic"), sPercorsoGrafica, view);
        // Runs only after all three copies have succeeded.
        fElimSolaLettura(system, view);
        fElimSolaLettura(tools, view);
        fElimSolaLettura(graphic, view);
    } catch (const CopyFailure &failure) {
        // Both kinds of error end up in the same message and the same false result; what was
        // already copied is left where it is.
        reportFailure(failure, view);
        return false;
    } catch (const FileError &e) {
        reportFailure(failureOf(e), view);
        return false;
    }
    // The message line stays until Install_To_Hard_Disk clears it.
    show(view.path, QString());
    return true;
}

bool frmSwitch::Install_To_Hard_Disk(const InstallView &view)
{
    bool result = Copy_Install_Folders(view);
    if (result) {
        // The settings the editor cannot start without: a key or a value that
        // could not be written is told with its cause.
        std::optional<FileError> failure;
        const QString key = QStringLiteral("Software\\Vantomar\\Parametri");
        // Evaluation stops at the first failure: the parent key, then Parametri, then PercorsoCD.
        // A failure that names no cause is reported as permission denied.
        if (!Create_Registry_Key(QStringLiteral("Software\\Vantomar"), &failure)
            || !Create_Registry_Key(key, &failure)
            || !registry_store::setValue(key, QStringLiteral("PercorsoCD"), kCatalogueAddress,
                                         registry_store::FileAccess::Kept, &failure)) {
            reportFailure(failure ? failureOf(*failure)
                                  : CopyFailure{FileError::PermissionDenied,
                                                FileError::describe(FileError::PermissionDenied)},
                          view);
            result = false;
        }
        DoEvents();
        // Only the installed trees are made writable: the user's websites are left alone.
    }
    // Both lines are cleared on every outcome, success or failure.
    show(view.message, QString());
    show(view.path, QString());
    return result;
}

bool frmSwitch::InstallazioneTipica(const InstallView &view)
{
    // Bytes are converted to megabytes. The threshold is inclusive: 157286400 bytes is exactly
    // 150.0, and that is refused.
    const double megabytes = double(freeBytesOnC()) / 1024.0 / 1024.0;
    if (megabytes <= 150.0) {
        MsgBox(QStringLiteral("Attention: the space on the disk is insufficient.\r\n"
                              "We advise to create space on disk C:\\"),
               mb::Exclamation, kTitle);
        bInstallatoSuDisco = false;
        return false;
    }
    DoEvents();
    // Form_QueryUnload reads this flag to decide on the desktop entry and the completion messages.
    bInstallatoSuDisco = Install_To_Hard_Disk(view);
    return bInstallatoSuDisco;
}

bool installProgramFiles(const QString &sourceRoot, std::optional<FileError> *failure)
{
    const QString payload = host(withSeparator(sourceRoot) + QStringLiteral("Vantomar Installer\\Vantomar"));
    const QString target = host(kInstallRoot);
    const QString editorName = files::fileNameOf(kEditorProgram);
    // A missing payload, or a target that cannot be made, returns false and leaves failure
    // untouched.
    if (!QFileInfo(payload).isDir() || !QDir().mkpath(target))
        return false;
    auto copyOne = [failure](const QString &from, const QString &to) {
        // Creates each file's folder first; if that fails, false is returned with failure unset.
        if (!QDir().mkpath(QFileInfo(to).path()))
            return false;
        try {
            files::copyFile(drives::toWindowsPath(from), drives::toWindowsPath(to), true);
        } catch (const FileError &e) {
            if (failure)
                *failure = e;
            return false;
        }
        return true;
    };
    // Every file below the payload, at any depth; the folders are made by copyOne as they are
    // needed.
    QDirIterator it(payload, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = file.mid(payload.size());
        // Only the editor at the top of the payload is held back; a file of the same name in a
        // sub-folder is copied in order.
        if (relative == u'/' + editorName)
            continue;
        // The first failure stops the copy before the editor is written, so its absence keeps
        // marking the installation as incomplete.
        if (!copyOne(file, target + relative))
            return false;
    }
    // The editor is copied last, so its presence means every other file was copied.
    return copyOne(payload + u'/' + editorName, target + u'/' + editorName);
}

bool installFoldersHoldFiles()
{
    for (const QString &folder : {kInstallRoot + QStringLiteral("Vantomar_Tools\\_help"),
                                  kInstallRoot + QStringLiteral("Vantomar_System")}) {
        // A missing folder counts as empty; the other folder is still checked.
        if (!files::folderExists(folder))
            continue;
        QDirIterator it(host(folder), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        // One entry is enough: the answer is yes when either folder holds any file.
        if (it.hasNext())
            return true;
    }
    return false;
}

QString launcherEntryText(const QString &name, const QString &hostProgram, const QStringList &args,
                            const QString &driveRoot, const QString &hostIcon)
{
    // Exec quoting of the desktop-entry format: inside double quotes a backslash
    // goes before " ` $ and \, and a literal % is written %%.
    auto quoted = [](QString text) {
        // For example, a"b%c first becomes a\"b%c, then the % is doubled, giving "a\"b%%c".
        QString out;
        for (QChar c : text) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                out += u'\\';
            out += c;
        }
        out.replace(QStringLiteral("%"), QStringLiteral("%%"));
        return u'"' + out + u'"';
    };
    // env starts the program with VELD_DRIVES set to the drive root, followed by the program and
    // then each argument, every one quoted.
    QString exec = QStringLiteral("env ") + quoted(QStringLiteral("VELD_DRIVES=") + driveRoot) + u' '
                   + quoted(hostProgram);
    for (const QString &arg : args)
        exec += u' ' + quoted(arg);
    QString line = name;
    // Line breaks in the name or icon would split the key=value line, so they become spaces.
    line.replace(u'\n', u' ').replace(u'\r', u' ');
    QString icon = hostIcon;
    icon.replace(u'\n', u' ').replace(u'\r', u' ');
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=") + line + QStringLiteral("\nExec=")
           + exec + (icon.isEmpty() ? QString() : QStringLiteral("\nIcon=") + icon)
           + QStringLiteral("\nTerminal=false\n");
}

QString desktopEntryText(const QString &hostProgram, const QString &driveRoot, const QString &hostIcon)
{
    QString text = launcherEntryText(QStringLiteral("Morvane VELD 2.0"), hostProgram, {}, driveRoot, hostIcon);
    // Inserted before the Exec line, so Comment sits next to Name.
    text.insert(text.indexOf(QStringLiteral("Exec=")), QStringLiteral("Comment=Website editor\n"));
    // Appended after the final newline, so it ends the entry as its own line.
    return text + QStringLiteral("Categories=Development;WebDevelopment;\n");
}

QStringList desktopEntryPaths()
{
    QStringList paths;
    const QString desktop = Get_Special_Folder_Path(16);
    // With no desktop path, only the applications entry is written.
    if (!desktop.isEmpty())
        paths << host(desktop) + QStringLiteral("/Morvane VELD 2.0.desktop");
    // The applications entry is always added, so the list never comes back empty.
    paths << QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation)
            + QStringLiteral("/Morvane VELD 2.0.desktop");
    return paths;
}

bool createDesktopEntry(std::optional<FileError> *failure)
{
    // The text is built once and the same bytes go to every path.
    const QByteArray text =
        desktopEntryText(host(kEditorProgram), QDir(drives::driveRoot()).absolutePath(), host(kEditorIcon))
            .toUtf8();
    bool all = true;
    for (const QString &path : desktopEntryPaths()) {
        // The result is ignored: a folder that cannot be made shows up as a write failure just
        // below.
        QDir().mkpath(QFileInfo(path).path());
        try {
            // Desktops start only entries that are executable for their owner.
            files::writeHostFile(path, text, -1, S_IXUSR);
        } catch (const FileError &e) {
            if (failure)
                *failure = e;
            // The other path is still tried, and failure holds the last error seen.
            all = false;
        }
    }
    return all;
}

} // namespace veld::setup
