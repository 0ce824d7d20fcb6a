/*
 * Removes an installed project named on the command line. Get_Project_Argument takes the first
 * argument and strips "/PROGETTO:" from it. Form_Load refuses a name cut by a separator or refused
 * by projectNameRefusal, builds the project's paths and registry keys with projectItems, requires
 * the project's program to exist and every folder to pass removableFolder, then asks for
 * confirmation. Removal tries every item and collects those that could not go; the list is shown
 * and returned, and an empty list means everything went.
 */
#include "uninstall/uninstall.h"

#include "common/folder_ops.h"
#include "common/name_rules.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/settings/registry_store.h"
#include "platform/ui/ui_services.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace veld::uninstall {

namespace {

const QString kTitle = QStringLiteral("UnInstall");

} // namespace

QString Get_Project_Argument(const QString &commandLine, int count)
{
    // Slot 0 is unused: arguments are numbered from 1, and n counts the arguments begun so far.
    QStringList arguments(count + 1);
    int n = 0;
    bool inside = false;
    for (QChar c : commandLine) {
        // A separator ends the current argument; a run of separators starts no empty argument.
        if (isProjectArgumentSeparator(c)) {
            inside = false;
            continue;
        }
        if (!inside) {
            // Stops at the start of argument count+1. With count 1, "/PROGETTO:Demo+x" collects
            // "/PROGETTO:Demo" and stops at "x", so the result is "Demo".
            if (n == count)
                break;
            ++n;
            inside = true;
        }
        arguments[n] += c;
    }
    // count is tested first, so arguments[1] is never read when the list holds only slot 0.
    if (count < 1 || arguments[1].isEmpty())
        return {};
    return arguments[1].remove(QStringLiteral("/PROGETTO:"));
}

bool isSafeProjectName(const QString &name)
{
    return projectNameRefusal(name).isEmpty();
}

bool removableFolder(const QString &folder, const QString &parent)
{
    // Paths are compared in canonical form with links resolved; a path that cannot be mapped or
    // does not exist gives "".
    const auto real = [](const QString &path) {
        try {
            return QFileInfo(drives::toHostPath(path)).canonicalFilePath();
        } catch (const FileError &) {
            return QString();
        }
    };
    const QString target = real(folder);
    // A folder that cannot be resolved counts as removable only if nothing exists at that path.
    if (target.isEmpty())
        return !files::exists(folder); // nothing there: nothing to remove
    const QString tree = real(parent);
    // The added "/" keeps a sibling such as "/x/VantomarOld" from passing as inside "/x/Vantomar",
    // and it refuses the parent itself.
    if (tree.isEmpty() || !target.startsWith(tree + u'/'))
        return false;
    // Never one of these, nor a folder that holds one of them.
    const QString root = QFileInfo(drives::driveRoot()).canonicalFilePath();
    for (const QString &own : {root, real(QStringLiteral("C:\\")), real(kVantomarFolder), real(Install_Root),
                               real(kGraphicFolder)}) {
        // The target may neither be one of these folders nor contain one of them.
        if (!own.isEmpty() && (own == target || own.startsWith(target + u'/')))
            return false;
    }
    return true;
}

QString Get_Special_Folder(int folderId)
{
    // Only ids 0 and 2 are handled; any other id gives "".
    if (folderId == 0)
        return Get_Special_Folder_Path(16);
    if (folderId == 2) {
        const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        return applications.isEmpty() ? QString() : drives::toWindowsPath(applications);
    }
    return {};
}

void Delete_Registry_Key(const QString &keyPath)
{
    registry_store::deleteKey(keyPath);
}

ProjectItems projectItems(const QString &p)
{
    ProjectItems items;
    // For p "Demo", the site folder is "C:\Demo", and programFolder is kVantomarFolder followed
    // directly by "Demo".
    items.siteFolder = QStringLiteral("C:\\") + p;
    items.programFolder = kVantomarFolder + p;
    items.program = items.programFolder + u'\\' + p + QStringLiteral(".exe");
    items.programFiles = {items.programFolder + QStringLiteral("\\MSVBVM60.DLL"), items.program,
                          items.programFolder + QStringLiteral("\\Inserisci_CD.gif"),
                          items.programFolder + QStringLiteral("\\vant.png"),
                          items.programFolder + QStringLiteral("\\Uninstall.exe")};
    // The subkey is listed first and the key itself last; Form_Load checks only the last entry.
    items.registryKeys = {QStringLiteral("Software\\") + p + QStringLiteral("\\Parametri"),
                          QStringLiteral("Software\\") + p};
    const QString desktop = Get_Special_Folder(0);
    // Left empty when no desktop folder is known, and removeFile then skips it.
    if (!desktop.isEmpty())
        items.desktopEntry = desktop + u'\\' + p + QStringLiteral(".desktop");
    const QString applications = Get_Special_Folder(2);
    if (!applications.isEmpty())
        items.menuGroup = applications + u'\\' + p;
    return items;
}

frmUnistall::frmUnistall(const QString &commandLine, QWidget *parent)
    : QWidget(parent), m_commandLine(commandLine)
{
    setWindowTitle(QStringLiteral("Form1"));
}

QString frmUnistall::fDir(const QString &path) const
{
    const qsizetype slash = path.lastIndexOf(u'\\');
    // Returns the text after the last backslash; a path without one, or with it only at position
    // 0, comes back whole.
    return slash > 0 ? path.mid(slash + 1) : path;
}

QStringList frmUnistall::Form_Load()
{
    const QString p = Get_Project_Argument(m_commandLine, 1);
    // A separator in the line cut the name it was given ("My+Site" read as
    // "My"): that would be another project.
    const bool cut = std::any_of(m_commandLine.begin(), m_commandLine.end(), isProjectArgumentSeparator);
    if (cut || !isSafeProjectName(p)) {
        MsgBox(QStringLiteral("Incorrect installation."), mb::Exclamation, QStringLiteral("Multimedia"));
        return {};
    }
    const ProjectItems items = projectItems(p);
    // Only an installed project is touched: its own program must be there.
    if (!files::fileExists(items.program))
        return {};
    // Every folder to remove lies strictly inside its own tree, checked before anything goes.
    const QString applications =
        items.menuGroup.isEmpty() ? QString() : items.menuGroup.chopped(fDir(items.menuGroup).size() + 1);
    // All three folders are checked before anything is removed, so a single refusal leaves the
    // installation untouched.
    if (!removableFolder(items.siteFolder, QStringLiteral("C:\\")) || !removableFolder(items.programFolder, kVantomarFolder)
        || (!applications.isEmpty() && !removableFolder(items.menuGroup, applications))) {
        MsgBox(QStringLiteral("Incorrect installation."), mb::Exclamation, QStringLiteral("Multimedia"));
        return {};
    }
    // Any answer other than OK leaves everything in place.
    if (MsgBox(QStringLiteral("Are you sure you want to remove the ") + p + QStringLiteral(" Multimedia project?"),
               mb::OKCancel, kTitle)
        != mb::OK)
        return {};

    QStringList left;
    // Each item that can go goes; one already gone is passed over.
    auto removeFile = [&left](const QString &path) {
        if (path.isEmpty() || !files::fileExists(path))
            return;
        try {
            files::deleteFile(path);
        } catch (const FileError &e) {
            left << path + QStringLiteral(" (") + e.description() + u')';
        }
    };
    auto removeFolder = [&left](const QString &path) {
        if (path.isEmpty() || !files::folderExists(path))
            return;
        try {
            files::removeFolder(path);
        } catch (const FileError &e) {
            left << path + QStringLiteral(" (") + e.description() + u')';
        }
    };

    // The site folder counts as left if Remove_Project_Site_Folder reports failure or the folder
    // still exists afterwards.
    if (files::folderExists(items.siteFolder)) {
        QString folder = items.siteFolder;
        if (!Remove_Project_Site_Folder(folder) || files::folderExists(items.siteFolder))
            left << items.siteFolder;
    }
    // The files are deleted before their folder.
    for (const QString &file : items.programFiles)
        removeFile(file);
    removeFolder(items.programFolder);
    for (const QString &key : items.registryKeys)
        Delete_Registry_Key(key);
    // Only Software\p is checked; if it remains, it is reported with the HKEY_LOCAL_MACHINE
    // prefix.
    if (registry_store::keyExists(items.registryKeys.last()))
        left << QStringLiteral("HKEY_LOCAL_MACHINE\\") + items.registryKeys.last();
    removeFile(items.desktopEntry);
    // The menu group's two entries are deleted before the group's folder itself.
    if (!items.menuGroup.isEmpty()) {
        removeFile(items.menuGroup + u'\\' + p + QStringLiteral(".desktop"));
        removeFile(items.menuGroup + QStringLiteral("\\Uninstall.desktop"));
        removeFolder(items.menuGroup);
    }

    if (left.isEmpty())
        MsgBox(QStringLiteral("Program installation removed"), mb::OKOnly, kTitle);
    else
        MsgBox(QStringLiteral("Error: these items could not be removed:\r\n") + left.join(QStringLiteral("\r\n")),
               mb::OKOnly, kTitle);
    return left;
}

} // namespace veld::uninstall
