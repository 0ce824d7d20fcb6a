#pragma once

#include "platform/files/file_error.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace veld {

namespace files {
class StagedFiles;
}

// Copies a chosen picture, sound, video or Flash file into the open website's
// media folder for its extension, under a cleaned-up lower-case name, and
// returns the copy's path. On failure it shows "Error in copy of file!!! Code:"
// with the reason and returns "".
QString Copy_Media_Into_Site(const QString &sourcePath);

// The name a file gets in the website's media folder: every "_" turned into
// "-", then the media file-name rule (lower case). The copy on disk carries
// exactly this spelling, so pages that name it work on case-sensitive hosts.
QString mediaSiteName(const QString &fileName);

// Where Copy_Media_Into_Site puts a file: the media folder for its extension and
// the cleaned-up lower-case name.
QString mediaTargetPath(const QString &sourcePath);

// Whether web browsers play a film or sound of this extension ("webm", "MP3")
// in their own player.
bool browsersPlay(const QString &extension);

// Copies several files as one step: the copies' paths in order, or an empty list
// after the first failure (already reported), when the copies this call made
// anew are removed again so that a refused insert leaves nothing behind.
// beforeEach runs before every file (progress); madeAnew, when given, gets the
// copies the website did not hold before, for a caller that may still give up.
QStringList copyMediaSet(const QStringList &sourcePaths, const std::function<void()> &beforeEach = {},
                         QStringList *madeAnew = nullptr);
// "Error in copy of file!!! Code:" and the cause; a full disk names the file.
QString mediaCopyFailureText(const FileError &failure);

// The copy Copy_Media_Into_Site makes, staged as part of a larger change: the
// source's bytes staged at mediaTargetPath (nothing when the source already is
// that file). Throws FileError naming the source when it cannot be read, the
// copy when it cannot be staged.
void stageMediaCopy(files::StagedFiles &staged, const QString &sourcePath);

} // namespace veld
