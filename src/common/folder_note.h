#pragma once

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"

#include <QDir>
#include <QString>

namespace veld {

// For messages that tell where something is: a new line naming the folder
// (Windows form) as the computer's file manager shows it; "" when the path has
// no place on this computer.
inline QString hostFolderNote(const QString &windowsPath)
{
    QString host;
    try {
        host = drives::toHostPath(windowsPath);
    } catch (const FileError &) {
        return {};
    }
    return QStringLiteral("\r\n\r\nOn this computer: ") + QDir::cleanPath(QDir(host).absolutePath());
}

} // namespace veld
