#pragma once

#include <QString>

struct stat;

namespace veld::drives {

// The folder that holds the drives: $VELD_DRIVES, or
// $XDG_DATA_HOME/morvane-veld/drives. C: is its sub-folder "C", another letter X
// its sub-folder "X" when that exists, and Z: is the host root.
QString driveRoot();
// Tests and the installer point the drive root elsewhere; an empty text goes back
// to the environment.
void setDriveRoot(const QString &hostFolder);

// Whether a name holds a character Windows refuses in file names (a control
// character or : * ? " < > |).
bool holdsForbiddenNameChar(const QString &name);

// Windows-form path to host path. Each component resolves exactly, then without
// regard to case against the folder's entries; components that do not exist keep
// the spelling given. "/" is accepted as a separator and doubled separators
// collapse. Throws FileError 68 for a drive letter with no folder, 76 for a
// text that is not an absolute Windows path and 52 for a component that does
// not exist and holds a forbidden character, except on Z: (the host's own files).
QString toHostPath(const QString &windowsPath);
// As above; when finding the path showed what it names, *found is what stat(2)
// says of it and stated is set, so that the caller need not ask again.
QString toHostPath(const QString &windowsPath, struct ::stat *found, bool &stated);

// The file layer made (removed) the entry at hostPath: folder listings kept for finding
// names without regard to case learn it, and stay valid.
void noteEntryMade(const QString &hostPath);
void noteEntryMade(const QString &hostFolder, const QString &name);
void noteEntryRemoved(const QString &hostPath);

// Host path to Windows form (for what Qt file dialogs return): under the drive
// root it becomes its letter, anything else Z:\...
QString toWindowsPath(const QString &hostPath);

} // namespace veld::drives
