#include "platform/settings/registry_store.h"

#include "platform/files/drive_map.h"
#include "platform/files/replace_files.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>

// The file is read again on every call (the installer and the editor are
// separate processes) and replaced whole on every change, in which only the
// lines of what changed are new: the others keep their bytes. Format: "[key path]"
// lines and "name=value" lines, UTF-8; '%', '=', '[', ']', '#', ';' and control
// characters are written as %XX so that any name and value round-trips.
// Key paths and value names compare without regard to case, as in the registry.

namespace veld::registry_store {

namespace {

// The file as lines, each with its bytes as read (line end included) and what
// it says. A change replaces, adds or removes whole lines only: every other
// line keeps its bytes, whatever they are (a hand-edited file in another
// encoding, comments, blank lines).
struct Line {
    enum Kind { Other, Header, Entry };
    QByteArray bytes;
    Kind kind = Other;
    QString key;  // Header: the key path
    QString name; // Entry
    QString data; // Entry
};

using Lines = QList<Line>;

QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == u'%' || u == u'=' || u == u'[' || u == u']'
            || u == u'#' || u == u';') {
            out += u'%';
            out += QString::number(u, 16).rightJustified(2, u'0').toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'%' && i + 2 < text.size()) {
            const int hi = hexValue(text.at(i + 1));
            const int lo = hexValue(text.at(i + 2));
            if (hi >= 0 && lo >= 0) {
                out += QChar(char16_t(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

// "Software\\Vantomar\\" and "Software\Vantomar" name the same key.
QString normalKey(const QString &keyPath)
{
    return keyPath.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

Line parseLine(const QByteArray &bytes, bool inKey)
{
    Line line{bytes, Line::Other, {}, {}, {}};
    QString text = QString::fromUtf8(bytes);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    if (text.isEmpty() || text.startsWith(u'#') || text.startsWith(u';'))
        return line;
    if (text.startsWith(u'[') && text.endsWith(u']')) {
        line.kind = Line::Header;
        line.key = unescape(QStringView(text).mid(1, text.size() - 2));
        return line;
    }
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0 || !inKey)
        return line;
    line.kind = Line::Entry;
    line.name = unescape(QStringView(text).left(eq));
    line.data = unescape(QStringView(text).mid(eq + 1));
    return line;
}

Lines load()
{
    Lines lines;
    QFile file(storeFile());
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray all = file.readAll();
    bool inKey = false;
    for (qsizetype from = 0; from < all.size();) {
        const qsizetype nl = all.indexOf('\n', from);
        const qsizetype end = nl < 0 ? all.size() : nl + 1;
        lines.append(parseLine(all.mid(from, end - from), inKey));
        inKey = inKey || lines.last().kind == Line::Header;
        from = end;
    }
    return lines;
}

// The line end a new line takes: the file's own.
QByteArray lineEnd(const Lines &lines)
{
    for (const Line &line : lines)
        if (line.bytes.endsWith('\n'))
            return line.bytes.endsWith("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    return QByteArrayLiteral("\n");
}

Line headerLine(const QString &keyPath, const QByteArray &end)
{
    return Line{(u'[' + escape(keyPath) + u']').toUtf8() + end, Line::Header, keyPath, {}, {}};
}

Line entryLine(const QString &name, const QString &data, const QByteArray &end)
{
    return Line{(escape(name) + u'=' + escape(data)).toUtf8() + end, Line::Entry, {}, name, data};
}

// The file replaced whole: a failed write (a full disk) leaves it as it was.
bool save(const Lines &lines, std::optional<FileError> *failure, FileAccess access = FileAccess::Kept)
{
    QByteArray bytes;
    for (const Line &line : lines)
        bytes += line.bytes;
    QDir().mkpath(drives::driveRoot());
    try {
        files::writeHostFile(storeFile(), bytes, access == FileAccess::OwnerOnly ? 0600 : -1);
    } catch (const FileError &e) {
        if (failure)
            *failure = e;
        return false;
    }
    return true;
}

// The first header of the key, or -1.
qsizetype findKey(const Lines &lines, const QString &keyPath)
{
    const QString wanted = normalKey(keyPath);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).kind == Line::Header && lines.at(i).key.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Where the lines of the key whose header is at ends: the next header, or the end.
qsizetype keyEnd(const Lines &lines, qsizetype at)
{
    qsizetype end = at + 1;
    while (end < lines.size() && lines.at(end).kind != Line::Header)
        ++end;
    return end;
}

// The first line of the value within the key whose header is at, or -1.
qsizetype findValue(const Lines &lines, qsizetype at, const QString &name)
{
    for (qsizetype i = at + 1, end = keyEnd(lines, at); i < end; ++i) {
        if (lines.at(i).kind == Line::Entry && lines.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

QString storeFile()
{
    return drives::driveRoot() + QStringLiteral("/registry.ini");
}

bool keyExists(const QString &keyPath)
{
    return !normalKey(keyPath).isEmpty() && findKey(load(), keyPath) >= 0;
}

bool createKey(const QString &keyPath, std::optional<FileError> *failure)
{
    const QStringList parts = normalKey(keyPath).split(u'\\', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    Lines lines = load();
    const QByteArray end = lineEnd(lines);
    bool changed = false;
    // Like the registry, creating a key creates the keys above it.
    for (qsizetype n = 1; n <= parts.size(); ++n) {
        const QString path = parts.first(n).join(u'\\');
        if (findKey(lines, path) >= 0)
            continue;
        if (!lines.isEmpty() && !lines.last().bytes.endsWith('\n'))
            lines.last().bytes += end;
        lines.append(headerLine(path, end));
        lines.append(Line{end, Line::Other, {}, {}, {}});
        changed = true;
    }
    return !changed || save(lines, failure);
}

bool deleteKey(const QString &keyPath, std::optional<FileError> *failure)
{
    Lines lines = load();
    const qsizetype at = findKey(lines, keyPath);
    if (at < 0)
        return true;
    // A key that still has sub-keys is not deleted, as in the registry.
    const QString prefix = lines.at(at).key + u'\\';
    for (const Line &line : lines) {
        if (line.kind == Line::Header && line.key.startsWith(prefix, Qt::CaseInsensitive))
            return false;
    }
    lines.remove(at, keyEnd(lines, at) - at);
    return save(lines, failure);
}

bool queryValue(const QString &keyPath, const QString &name, QString &value)
{
    const Lines lines = load();
    const qsizetype at = findKey(lines, keyPath);
    if (at < 0)
        return false;
    const qsizetype v = findValue(lines, at, name);
    if (v < 0)
        return false;
    value = lines.at(v).data;
    return true;
}

bool setValue(const QString &keyPath, const QString &name, const QString &value, FileAccess access,
              std::optional<FileError> *failure)
{
    return setValues(keyPath, {{name, value}}, access, failure);
}

bool setValues(const QString &keyPath, const QList<QPair<QString, QString>> &values, FileAccess access,
               std::optional<FileError> *failure)
{
    Lines lines = load();
    const qsizetype at = findKey(lines, keyPath);
    if (at < 0)
        return false;
    const QByteArray end = lineEnd(lines);
    for (const auto &[name, value] : values) {
        const qsizetype v = findValue(lines, at, name);
        if (v >= 0) {
            // The value's line anew, its name and line end as the file has them
            // (escaped, a name holds no "=").
            Line &line = lines[v];
            const QByteArray ending = line.bytes.endsWith("\r\n") ? QByteArrayLiteral("\r\n")
                : line.bytes.endsWith('\n')                       ? QByteArrayLiteral("\n")
                                                                  : QByteArray();
            line.bytes = line.bytes.left(line.bytes.indexOf('=') + 1) + escape(value).toUtf8() + ending;
            line.data = value;
            continue;
        }
        // A new value goes after the key's last one.
        qsizetype after = at;
        for (qsizetype i = at + 1, stop = keyEnd(lines, at); i < stop; ++i)
            if (lines.at(i).kind == Line::Entry)
                after = i;
        if (!lines.at(after).bytes.endsWith('\n'))
            lines[after].bytes += end;
        lines.insert(after + 1, entryLine(name, value, end));
    }
    return save(lines, failure, access);
}

} // namespace veld::registry_store
