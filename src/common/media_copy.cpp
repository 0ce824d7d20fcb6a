#include "common/media_copy.h"

#include "common/element_ids.h"
#include "common/name_rules.h"
#include "common/shared_state.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"

#include <QFileInfo>

#include <optional>

namespace veld {

namespace {

bool isOneOf(const QString &ext, std::initializer_list<const char16_t *> list)
{
    for (const char16_t *item : list) {
        if (ext == QStringView(item))
            return true;
    }
    return false;
}

QString mediaSubFolder(const QString &extension)
{
    if (isOneOf(extension, {u"MPG", u"MPEG", u"MOV", u"M4V", u"AVI", u"PEG", u"WMV", u"WM",
                            u"WMD", u"ASF", u"M1V", u"MP2", u"MPA", u"MPE", u"SWF", u"WEBM", u"OGV", u"MP4"}))
        return QStringLiteral("media\\video\\");
    if (isOneOf(extension, {u"WAV", u"MP3", u"SND", u"AU", u"AIF", u"AIFC", u"AIFF", u"WMA",
                            u"MID", u"RMI", u"MIDI", u"OGG", u"OGA", u"OPUS", u"FLAC"}))
        return QStringLiteral("media\\audio\\");
    return QStringLiteral("media\\img\\");
}

// A file chosen from the website's own media folder under its clean name is
// already in place: copying it onto itself would only fail.
bool isSameFile(const QString &source, const QString &target)
{
    const QString from = QFileInfo(drives::toHostPath(source)).canonicalFilePath();
    return !from.isEmpty() && from == QFileInfo(drives::toHostPath(target)).canonicalFilePath();
}

} // namespace

bool browsersPlay(const QString &extension)
{
    // The formats the web engine and today's browsers play without a plug-in;
    // H.264 films (.mov, .mp4), Windows media and MIDI they do not.
    return isOneOf(extension.toUpper(), {u"WEBM", u"OGV", u"MP3", u"WAV", u"OGG", u"OGA", u"OPUS", u"FLAC"});
}

QString mediaSiteName(const QString &fileName)
{
    return Sanitize_File_Name(QString(fileName).replace(u'_', u'-').toLower());
}

QString mediaTargetPath(const QString &sourcePath)
{
    // A path without "." yields the whole path here, which matches no extension.
    const QString extension = Text_After_Last(sourcePath, QStringLiteral(".")).toUpper();
    const QString folder = sPercorsoSito + mediaSubFolder(extension);
    return folder + mediaSiteName(Text_After_Last(sourcePath, QStringLiteral("\\")));
}

QString Copy_Media_Into_Site(const QString &sourcePath)
{
    const QString target = mediaTargetPath(sourcePath);

    // Both steps run; a failed copy is the failure reported.
    std::optional<FileError> failure;
    try {
        if (!isSameFile(sourcePath, target))
            files::copyFile(sourcePath, target);
    } catch (const FileError &e) {
        failure = e;
    }
    try {
        // A file of the same name in other letter case was replaced in place:
        // give it the spelling the page will name.
        if (!failure)
            files::renameFile(target, target);
    } catch (const FileError &e) {
        failure = e;
    }
    try {
        files::setArchiveOnly(target);
    } catch (const FileError &e) {
        // A copy that failed left no file: its own failure is the cause told.
        if (!failure)
            failure = e;
    }

    if (failure) {
        MsgBox(mediaCopyFailureText(*failure));
        return QString();
    }
    return target;
}

QString mediaCopyFailureText(const FileError &failure)
{
    QString text = QStringLiteral("Error in copy of file!!! Code:") + files::failureCause(failure);
    if (failure.number() == FileError::DiskFull && !failure.path().isEmpty())
        text += QStringLiteral("\r\n") + failure.path();
    return text;
}

QStringList copyMediaSet(const QStringList &sourcePaths, const std::function<void()> &beforeEach,
                         QStringList *madeAnew)
{
    QStringList copies;
    QStringList made; // copies that did not exist before this call
    if (madeAnew)
        madeAnew->clear();
    for (const QString &source : sourcePaths) {
        if (beforeEach)
            beforeEach();
        const QString target = mediaTargetPath(source);
        bool existed = true;
        try {
            existed = files::fileExists(target);
        } catch (const FileError &) {
        }
        const QString copy = Copy_Media_Into_Site(source);
        if (copy.isEmpty()) {
            for (const QString &path : made) {
                try {
                    files::deleteFile(path);
                } catch (const FileError &) {
                    // Left behind: an unused picture in the site loses nothing.
                }
            }
            return {};
        }
        if (!existed && !made.contains(copy))
            made << copy;
        copies << copy;
    }
    if (madeAnew)
        *madeAnew = made;
    return copies;
}

void stageMediaCopy(files::StagedFiles &staged, const QString &sourcePath)
{
    const QString target = mediaTargetPath(sourcePath);
    if (!isSameFile(sourcePath, target))
        staged.write(target, files::readAllBytes(sourcePath));
}

} // namespace veld
