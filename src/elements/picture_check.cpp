/*
 * Checks a chosen picture file, reads its pixel size and copies missing system pictures into the
 * website. Paths arrive in Windows form, and drives::toHostPath turns them into paths the image
 * reader can open. pictureFileProblem checks the name, then whether the file exists, then its
 * content, and returns the message for the first problem it finds.
 */
#include "elements/picture_check.h"

#include "common/element_ids.h"
#include "common/shared_state.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"

#include <QImageReader>

namespace veld {

namespace {

// The formats a visitor's browser shows.
bool isWebPictureFormat(const QByteArray &format)
{
    // The caller lowercases the reader's format name before comparing it with these names.
    for (const char *f : {"jpeg", "jpg", "gif", "png", "bmp", "webp"})
        if (format == f)
            return true;
    return false;
}

} // namespace

QString pictureFileProblem(const QString &windowsPath)
{
    // The name is checked before the file, so a missing file whose name holds a quotation mark
    // gets the quotation-mark message.
    const QString name = Text_After_Last(windowsPath, QStringLiteral("\\"));
    if (name.contains(u'"'))
        return QStringLiteral("The file name \"") + name
            + QStringLiteral("\" contains a quotation mark. Rename the file and choose it again.");
    bool exists = false;
    // A FileError while testing counts as a missing file.
    try {
        exists = !windowsPath.isEmpty() && files::fileExists(windowsPath);
    } catch (const FileError &) {
        exists = false;
    }
    if (!exists)
        return QStringLiteral("The file \"") + name + QStringLiteral("\" was not found.");
    QImageReader reader(drives::toHostPath(windowsPath));
    // The format comes from the file's content, so a PNG named ".jpg" passes and a text file named
    // ".jpg" fails.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead() || !isWebPictureFormat(reader.format().toLower()))
        return QStringLiteral("The file \"") + name
            + QStringLiteral("\" is not a picture (JPEG, GIF, PNG or BMP). Choose a picture file.");
    return {};
}

QSize pictureSize(const QString &windowsPath)
{
    QImageReader reader(drives::toHostPath(windowsPath));
    reader.setDecideFormatFromContent(true);
    // Only the header is read, not the whole picture; an unreadable file gives an invalid QSize.
    return reader.size();
}

bool ensureSystemPictures(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const QString target = sPercorsoSito + QStringLiteral("media\\img\\") + QString::fromLatin1(name);
        try {
            // A picture already in the website is left as it is. The first failure stops the loop,
            // and copies made earlier in it stay.
            if (files::fileExists(target))
                continue;
            files::copyFile(Vantomar_System + QStringLiteral("media\\img\\") + QString::fromLatin1(name), target);
            files::setArchiveOnly(target);
        } catch (const FileError &e) {
            MsgBox(QStringLiteral("Error in copy of file!!! Code:") + e.description());
            return false;
        }
    }
    return true;
}

} // namespace veld
