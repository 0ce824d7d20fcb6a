#pragma once

#include "platform/files/file_error.h"

#include <QString>
#include <QStringList>

#include <optional>

// Whole-folder operations on a website folder (pages at the top, media\audio,
// media\video and media\img below). The routines that take a folder append a
// missing trailing backslash to the caller's variable.
namespace veld {

// Set by Normalize_Site_Folder when it meets a file in the matching media folder;
// only ever set to true there, the callers reset them before a pass.
inline bool bMediaVideo = false;
inline bool bMediaAudio = false;
inline bool bMediaImg = false;

// Makes the plain files of the folder and of its three media folders Archive only,
// optionally replacing blanks in their names by "-", and sets the media flags.
// Only a missing or inaccessible folder is raised (FileError); any later failure
// ends the pass silently (noted in failure, when given, for callers that tell it).
//
// The three folder routines report nothing themselves; each answers whether it
// got through, for callers that must not go on after a partial pass. None of
// them follows a symbolic link: normalising leaves links and what they lead to
// alone, a copy copies a link that leads inside the website as a link and
// refuses one that leads outside it (the rest is copied, the answer is false),
// and removing removes links themselves.
bool Normalize_Site_Folder(QString &folder, bool renameBlanks, std::optional<FileError> *failure = nullptr);

// What a folder copy left undone, for callers that tell the user: the
// failure that stopped it, and the links leading outside the website that it
// refused (paths below the source folder: "media\video", "media\img\a.jpg").
struct FolderCopyReport {
    std::optional<FileError> failure;
    QStringList leftOut;
};

// Copies the plain files of source (unless skipRootFiles; with onlyPages only the
// ".htm" pages other than "vuota.htm") and its three media folders into target,
// which must exist. Stops silently at the first failure.
bool Copy_Website_Folder(QString &source, QString &target, bool skipRootFiles, bool onlyPages,
                         FolderCopyReport *report = nullptr);

// The note that tells the user which links leading outside the website were
// left out of a copy or an export ("" when none was).
QString outsideLinksNote(const QStringList &leftOut);

// Deletes the plain files, the three media folders and the folder itself. Stops
// silently at the first failure (a file it may not delete, an extra sub-folder).
bool Remove_Project_Site_Folder(QString &folder); // true also when there was no folder

// A folder written anew whole or not at all: the new one is built in a free
// hidden folder beside it ("." + "~" + its name, then "-2", "-3"...), which
// replaceFolderWith puts in its place once complete.
QString freeFolderBeside(const QString &folder);
// Puts the complete folder work (built beside folder) in the place of folder,
// which may be missing, by renames alone (they need no room on the disk); the
// former folder is removed afterwards, or left hidden beside it when that
// fails. A failed rename throws FileError, with folder as it was.
void replaceFolderWith(const QString &folder, const QString &work);

// The program's own leftovers of work that was cut short (a process killed
// half way), which hold nothing a website still needs and are never shown:
// the hidden work files of saves and of changes of several files (".veld-save-",
// ".veld-new-", ".veld-old-") in the website folder and its three media folders.
void clearWebsiteLeftovers(const QString &websiteFolder);
// The hidden work folders beside a folder (freeFolderBeside's names for it),
// left by a copy that never took its place; each with all it holds.
void clearWorkFoldersBeside(const QString &folder);
// Every such work folder in the program folder and the folder above it (new
// websites, staging copies, release folders); run when the program starts.
void clearWorkFolderLeftovers();

// Path of a shell special folder (16 Desktop, 5 Documents), "" when unknown.
QString Get_Special_Folder_Path(int specialFolderId);

} // namespace veld
