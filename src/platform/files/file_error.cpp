/*
 * Turns a runtime error number and a path into the text a failed file operation shows. The
 * constructor builds the exception's message from describe() plus the path, while description()
 * returns the bare runtime text and adds the path only for the code-page error.
 */
#include "platform/files/file_error.h"

#include "platform/files/ansi_text.h"

namespace veld {

FileError::FileError(int number, const QString &path)
    : std::runtime_error((describe(number) + QStringLiteral(": ") + path).toStdString())
    , m_number(number)
    , m_path(path)
{
}

QString FileError::description() const
{
    // Only the code-page error carries its path in the description; every other number gives the
    // runtime text alone.
    if (m_number == files::kOutsideCodePage)
        return describe(m_number) + QStringLiteral(": ") + m_path;
    return describe(m_number);
}

QString FileError::describe(int number)
{
    switch (number) {
    case BadFileName:
        return QStringLiteral("Bad file name or number");
    case FileNotFound:
        return QStringLiteral("File not found");
    case FileAlreadyExists:
        return QStringLiteral("File already exists");
    case DiskFull:
        return QStringLiteral("Disk full");
    case DeviceUnavailable:
        return QStringLiteral("Device unavailable");
    case PermissionDenied:
        return QStringLiteral("Permission denied");
    case PathFileAccessError:
        return QStringLiteral("Path/File access error");
    case PathNotFound:
        return QStringLiteral("Path not found");
    case files::kOutsideCodePage:
        return QStringLiteral("Letters outside the western code page cannot be written into this file");
    // Any number not listed above, such as 0 or 99, gets this generic text.
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

} // namespace veld
