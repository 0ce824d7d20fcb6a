#pragma once

#include <QByteArray>
#include <QString>

// Replacing files whole, beyond the Windows-form calls of win_files.h: the
// files of this computer that the program writes by their host paths, and the
// steps with which a change of several files puts them in place.
namespace veld::files {

// A file of this computer that the program writes whole (its settings, a
// desktop entry, a configuration), by its host path: replaced as writeAllBytes
// replaces a file, flushed to the disk before it takes the former one's place,
// so a failed write (a full disk) leaves the former file byte for byte.
// The new file has mode when it is not negative, else the former file's mode
// (the usual one for a new file), with extraBits added. Throws FileError
// naming hostPath.
void writeHostFile(const QString &hostPath, const QByteArray &bytes, int mode = -1, int extraBits = 0);

// Whether the file at path is a regular file holding exactly these bytes.
bool fileHolds(const QString &path, const QByteArray &bytes);

// The file at from takes the place of the file at to in one step (to may exist,
// and is then replaced; no moment without a file at to).
void renameOver(const QString &from, const QString &to);
// Gives the file at path a second name, to (a hard link); false when it cannot
// (a file system without them), nothing then changed.
bool linkFile(const QString &path, const QString &to);

// The hidden work files written beside a file while it is replaced: its new
// content ("save" for one file, "new" for a change of several) and the former
// file ("old"). A process cut short may leave them behind.
inline constexpr char kWorkFileMark[] = ".veld-";
// kWorkFileMark, the kind, "-" and the tag that tells it apart.
QString workFileName(const char *kind, const QString &tag);
// Whether name is such a work file's.
bool isWorkFileName(const QString &name);

} // namespace veld::files
