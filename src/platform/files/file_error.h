#pragma once

#include <QString>
#include <stdexcept>

namespace veld {

// A failed file operation, carrying the runtime error number the callers test
// and the description they show.
class FileError : public std::runtime_error {
public:
    enum Number {
        BadFileName = 52,
        FileNotFound = 53,
        FileAlreadyExists = 58,
        DiskFull = 61,
        DeviceUnavailable = 68,
        PermissionDenied = 70,
        PathFileAccessError = 75,
        PathNotFound = 76,
    };

    FileError(int number, const QString &path);

    int number() const { return m_number; }
    QString path() const { return m_path; }
    // The runtime's description of the number ("File not found", ...).
    QString description() const;
    static QString describe(int number);

private:
    int m_number;
    QString m_path;
};

} // namespace veld
