#include "platform/files/drive_map.h"

#include "platform/files/file_error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace veld::drives {

namespace {

QString &rootOverride()
{
    static QString root;
    return root;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

bool statPath(const QString &host, struct stat &st)
{
    return ::stat(QFile::encodeName(host).constData(), &st) == 0;
}

bool isFolder(const QString &host)
{
    struct stat st;
    return statPath(host, st) && S_ISDIR(st.st_mode);
}

} // namespace

bool holdsForbiddenNameChar(const QString &component)
{
    for (QChar c : component) {
        if (c.unicode() < 32)
            return true;
        switch (c.unicode()) {
        case u':': case u'*': case u'?': case u'"': case u'<': case u'>': case u'|':
            return true;
        default:
            break;
        }
    }
    return false;
}

namespace {

QString joinHost(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The entry of the folder whose name equals the component without regard to
// case; among several such entries the first in listing order wins.
QString findIgnoringCase(const QString &folder, const QString &component)
{
    QString best;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.compare(component, Qt::CaseInsensitive) != 0)
            continue;
        if (best.isNull() || name < best)
            best = name;
    }
    return best;
}

} // namespace

QString driveRoot()
{
    if (!rootOverride().isEmpty())
        return rootOverride();
    const QString env = qEnvironmentVariable("VELD_DRIVES");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/morvane-veld/drives"));
}

void setDriveRoot(const QString &hostFolder)
{
    rootOverride() = hostFolder.isEmpty() ? QString() : QDir::cleanPath(hostFolder);
}

QString toHostPath(const QString &windowsPath)
{
    const QString &p = windowsPath;
    if (p.size() < 2 || !isAsciiLetter(p.at(0)) || p.at(1) != u':'
        || (p.size() > 2 && !isSeparator(p.at(2))))
        throw FileError(FileError::PathNotFound, windowsPath);

    const QChar letter = p.at(0).toUpper();
    QString current;
    if (letter == u'Z') {
        current = QStringLiteral("/");
    } else {
        current = driveRoot() + u'/' + letter;
        if (letter != u'C' && !isFolder(current))
            throw FileError(FileError::DeviceUnavailable, windowsPath);
    }

    QStringList components;
    QStringList parts;
    qsizetype start = 3;
    for (qsizetype i = 3; i <= p.size(); ++i) {
        if (i == p.size() || isSeparator(p.at(i))) {
            if (i > start)
                parts.append(p.mid(start, i - start));
            start = i + 1;
        }
    }
    for (const QString &part : parts) {
        if (part == u'.')
            continue;
        if (part == QStringLiteral("..")) {
            if (!components.isEmpty())
                components.removeLast();
            continue;
        }
        components.append(part);
    }

    // Exact first (one stat); only a miss lists the folder. Once a component is
    // missing, the rest cannot exist and keeps its spelling.
    bool resolving = true;
    for (const QString &component : components) {
        const QString exact = joinHost(current, component);
        if (resolving) {
            struct stat st;
            if (statPath(exact, st)) {
                current = exact;
                continue;
            }
            const QString found = isFolder(current) ? findIgnoringCase(current, component) : QString();
            if (!found.isNull()) {
                current = joinHost(current, found);
                continue;
            }
            resolving = false;
        }
        // Names Windows refuses may not be made inside the drives; existing ones
        // (made by other programs) and host files reached through Z: are used as they are.
        if (letter != u'Z' && holdsForbiddenNameChar(component))
            throw FileError(FileError::BadFileName, windowsPath);
        current = exact;
    }
    return current;
}

QString toWindowsPath(const QString &hostPath)
{
    if (hostPath.isEmpty())
        return QString();
    const QString abs = QDir::cleanPath(QDir::isAbsolutePath(hostPath)
                                            ? hostPath
                                            : QDir::current().absoluteFilePath(hostPath));
    const bool trailing = hostPath.endsWith(u'/') && abs != QStringLiteral("/");

    auto underRoot = [&](const QString &root, const QString &path) -> QString {
        if (root.isEmpty() || !path.startsWith(root + u'/'))
            return QString();
        const QString rest = path.mid(root.size() + 1);
        const QString letter = rest.section(u'/', 0, 0);
        if (letter.size() != 1 || !isAsciiLetter(letter.at(0)) || !letter.at(0).isUpper()
            || letter == u'Z')
            return QString();
        if (letter != u'C' && !isFolder(root + u'/' + letter))
            return QString();
        QString tail = rest.mid(2);
        tail.replace(u'/', u'\\');
        return letter + QStringLiteral(":\\") + tail;
    };

    const QString root = QDir::cleanPath(driveRoot());
    QString result = underRoot(root, abs);
    if (result.isNull()) {
        // The root or the path may be reached through a symbolic link.
        const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
        QString canonicalPath = QFileInfo(abs).canonicalFilePath();
        if (canonicalPath.isEmpty()) {
            const QString parent = QFileInfo(QFileInfo(abs).path()).canonicalFilePath();
            if (!parent.isEmpty())
                canonicalPath = joinHost(parent, QFileInfo(abs).fileName());
        }
        if (!canonicalRoot.isEmpty() && !canonicalPath.isEmpty())
            result = underRoot(canonicalRoot, canonicalPath);
    }
    if (result.isNull()) {
        QString tail = abs.mid(1);
        tail.replace(u'/', u'\\');
        result = QStringLiteral("Z:\\") + tail;
    }
    if (trailing && !result.endsWith(u'\\'))
        result += u'\\';
    return result;
}

} // namespace veld::drives
