/*
 * Picks the host folder an open-file dialog starts in. It tries the request's own folder first,
 * then a standard user folder chosen by whether the filter offers pictures, and finally the home
 * folder.
 */
#include "platform/ui/file_dialog_start.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace veld {

namespace {

// True when the filter mentions any of four picture patterns in either case; for example
// "Pictures|*.JPG" matches.
bool offersPictures(const QString &filter)
{
    for (const char *pattern : {"*.png", "*.jpg", "*.jpeg", "*.gif"}) {
        if (filter.contains(QLatin1String(pattern), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

QString dialogStartFolder(const FileDialogRequest &request)
{
    if (!request.initialFolder.trimmed().isEmpty()) {
        try {
            const QFileInfo info(drives::toHostPath(request.initialFolder));
            if (info.isDir())
                return QDir::cleanPath(info.absoluteFilePath());
            if (info.isFile())
                return QDir::cleanPath(info.absolutePath());
        } catch (const FileError &) {
            // A drive that is not there: as a folder that does not exist.
        }
    }
    // Reached when the initial folder is blank, missing or unreadable. An empty or absent standard
    // location falls through to the home folder.
    const QString usual = QStandardPaths::writableLocation(
        offersPictures(request.filter) ? QStandardPaths::PicturesLocation : QStandardPaths::DocumentsLocation);
    if (!usual.isEmpty() && QFileInfo(usual).isDir())
        return QDir::cleanPath(usual);
    return QDir::homePath();
}

} // namespace veld
