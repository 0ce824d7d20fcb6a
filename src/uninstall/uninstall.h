#pragma once

#include <QString>
#include <QStringList>

// Removal of a multimedia project installed from a CD image.
namespace veld::uninstall {

// The project name of the command line: its first argument ("+" and TAB
// separate arguments, blanks belong to them) with every "/PROGETTO:" removed;
// "" when there is none.
QString Get_Project_Argument(const QString &commandLine, int count = 10);

// Whether a project name may name folders and keys: not empty, at most 63
// characters, not only dots and blanks, no "\", "/", ":", ".." or control
// character, and not the name of the editor's own folders and settings key.
bool isSafeProjectName(const QString &name);

// Whether a folder may be removed as part of a project: it lies strictly
// inside parent (links followed), and it neither is nor holds the drive root,
// drive C:, the editor's folders or the settings folder. A folder that is not
// there may "go".
bool removableFolder(const QString &folder, const QString &parent);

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

// The whole run on a command line: asks, removes, reports. Returns what it
// could not remove (empty when everything went or nothing was to be done).
QStringList runUninstall(const QString &commandLine);

} // namespace veld::uninstall
