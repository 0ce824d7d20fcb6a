#include "platform/ftp/ftp_text.h"
#include "platform/ftp/transfer_control.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <cctype>

namespace veld::ftp {

namespace {

bool holdsLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'))
        || s.contains(QChar(0));
}

// Control characters of ASCII: line breaks, tabs, escapes, DEL.
bool holdsControl(const QString &s)
{
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

bool startsWithDrive(const QString &s, qsizetype at)
{
    return at + 2 < s.size() && s.at(at).isLetter() && s.at(at).unicode() < 128
        && s.at(at + 1) == QLatin1Char(':')
        && (s.at(at + 2) == QLatin1Char('\\') || s.at(at + 2) == QLatin1Char('/'));
}

} // namespace

FtpCommand parseCommand(const QString &text,
                        const std::function<bool(const QString &)> &localFileExists)
{
    FtpCommand c;
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QString word = (blank < 0 ? text : text.left(blank)).toUpper();
    const QString arg = blank < 0 ? QString() : text.mid(blank + 1);
    if (holdsLineBreak(arg))
        return c;

    if (word == u"CDUP" || word == u"CLOSE" || word == u"DIR") {
        if (!arg.isEmpty())
            return c;
        c.kind = word == u"CDUP" ? FtpCommand::Cdup
               : word == u"CLOSE" ? FtpCommand::Close
                                  : FtpCommand::Dir;
        return c;
    }
    if (arg.isEmpty())
        return c;

    if (word == u"CD" || word == u"MKDIR" || word == u"RMDIR" || word == u"DELETE") {
        c.kind = word == u"CD" ? FtpCommand::Cd
               : word == u"MKDIR" ? FtpCommand::Mkdir
               : word == u"RMDIR" ? FtpCommand::Rmdir
                                  : FtpCommand::Delete;
        c.remote = arg;
        return c;
    }
    if (word == u"SEND") {
        // Try the blanks from the right: the first split whose local part is an
        // existing file wins; without one, the last blank splits.
        qsizetype last = arg.lastIndexOf(QLatin1Char(' '));
        if (last <= 0 || last == arg.size() - 1)
            return c;
        qsizetype split = last;
        for (qsizetype at = last; at > 0; at = arg.lastIndexOf(QLatin1Char(' '), at - 1)) {
            if (localFileExists && localFileExists(arg.left(at))) {
                split = at;
                break;
            }
        }
        c.kind = FtpCommand::Send;
        c.local = arg.left(split);
        c.remote = arg.mid(split + 1);
        return c.remote.isEmpty() || c.local.isEmpty() ? FtpCommand{} : c;
    }
    if (word == u"GET") {
        // The remote name is at least one character: it may begin with a blank.
        qsizetype split = -1;
        for (qsizetype at = arg.indexOf(QLatin1Char(' '), 1); at > 0;
             at = arg.indexOf(QLatin1Char(' '), at + 1)) {
            if (startsWithDrive(arg, at + 1)) {
                split = at;
                break;
            }
        }
        if (split < 0)
            split = arg.indexOf(QLatin1Char(' '), 1);
        if (split <= 0 || split == arg.size() - 1)
            return c;
        c.kind = FtpCommand::Get;
        c.remote = arg.left(split);
        c.local = arg.mid(split + 1);
        return c;
    }
    return c;
}

RemoteFolder RemoteFolder::cd(const QString &arg) const
{
    RemoteFolder next = *this;
    if (arg.startsWith(QLatin1Char('/'))) {
        next.m_parts.clear();
        next.m_absolute = true;
    }
    const QStringList parts = arg.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == u".")
            continue;
        if (part == u".." && !next.m_parts.isEmpty() && next.m_parts.last() != u"..") {
            next.m_parts.removeLast();
            continue;
        }
        if (part == u".." && next.m_absolute)
            continue; // above the root is the root
        next.m_parts.append(part);
    }
    return next;
}

QByteArray RemoteFolder::urlPath() const
{
    // "%2F" right after the host makes curl start from the server's root.
    QByteArray path = m_absolute ? QByteArrayLiteral("/%2F") : QByteArrayLiteral("/");
    for (qsizetype i = 0; i < m_parts.size(); ++i) {
        if (i > 0)
            path += '/';
        path += QUrl::toPercentEncoding(m_parts.at(i));
    }
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

QByteArray RemoteFolder::urlPath(const QString &fileName) const
{
    return urlPath() + QUrl::toPercentEncoding(fileName);
}

namespace {

// Unix "ls -l" style: type and permissions, links, owner, [group,] size, month, day,
// time or year, name. The name starts one blank after the time or year.
bool parseUnixLine(const QString &line, QString &name, bool &folder, bool &link)
{
    static const QRegularExpression perms(QStringLiteral(R"(^[-dlcbpsD][-rwxsStTl]{9}\S*$)"));
    static const QRegularExpression day(QStringLiteral(R"(^\d{1,2}$)"));
    static const QRegularExpression timeOrYear(QStringLiteral(R"(^(\d{1,2}:\d{2}|\d{4})$)"));
    static const QRegularExpression number(QStringLiteral(R"(^\d+$)"));

    // Start and end of the first nine blank-separated tokens.
    QList<std::pair<qsizetype, qsizetype>> tokens;
    qsizetype i = 0;
    while (tokens.size() < 9 && i < line.size()) {
        while (i < line.size() && line.at(i).isSpace())
            ++i;
        if (i >= line.size())
            break;
        const qsizetype start = i;
        while (i < line.size() && !line.at(i).isSpace())
            ++i;
        tokens.append({start, i});
    }
    auto tok = [&](int k) { return line.mid(tokens[k].first, tokens[k].second - tokens[k].first); };
    if (tokens.size() < 8 || !perms.match(tok(0)).hasMatch())
        return false;
    // With a group column the time is token 7, without one token 6.
    for (int timeAt : {7, 6}) {
        if (tokens.size() <= timeAt + 1 && timeAt == 7)
            continue;
        if (!timeOrYear.match(tok(timeAt)).hasMatch() || !day.match(tok(timeAt - 1)).hasMatch()
            || !number.match(tok(timeAt - 3)).hasMatch() || tok(timeAt - 2).at(0).isDigit())
            continue;
        const qsizetype nameAt = tokens[timeAt].second + 1;
        if (nameAt >= line.size())
            return false;
        name = line.mid(nameAt);
        const QChar type = line.at(0);
        folder = type == QLatin1Char('d') || type == QLatin1Char('D');
        link = type == QLatin1Char('l');
        return true;
    }
    return false;
}

} // namespace

QString listingReply(const QByteArray &rawList, QHash<QString, QByteArray> *rawNames)
{
    static const QRegularExpression dosLine(QStringLiteral(
        R"(^\d{2}-\d{2}-\d{2,4}\s+\d{1,2}:\d{2}(?:[AaPp][Mm])?\s+(<DIR>|\d+)\s+(.+)$)"));

    // Lines end in CR LF as the protocol asks; a bare line feed is then part of
    // a name. Only a listing without any CR LF is taken as split by line feeds.
    const bool crlf = rawList.contains("\r\n");
    QByteArray raw = rawList;
    if (crlf && raw.endsWith('\n') && !raw.endsWith("\r\n"))
        raw.chop(1);
    QList<QByteArray> lines;
    if (crlf) {
        qsizetype from = 0;
        for (qsizetype end = raw.indexOf("\r\n"); end >= 0; end = raw.indexOf("\r\n", from)) {
            lines.append(raw.mid(from, end - from));
            from = end + 2;
        }
        lines.append(raw.mid(from));
    } else {
        lines = raw.split('\n');
    }

    struct Entry {
        QString name;
        QByteArray bytes; // the name as the server sent it, when not UTF-8
        bool folder = false;
    };
    QList<Entry> entries;
    QSet<QString> seen;
    bool previousParsed = false;
    for (QByteArray bytes : lines) {
        if (!crlf && bytes.endsWith('\r'))
            bytes.chop(1);
        if (bytes.isEmpty() || bytes.startsWith("total "))
            continue;

        // Each line is decoded on its own: one name that is not UTF-8 does not
        // change how the others read.
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString line = utf8.decode(bytes);
        const bool notUtf8 = utf8.hasError();
        if (notUtf8)
            line = QString::fromLatin1(bytes);

        QString name;
        bool folder = false;
        bool link = false;
        bool parsed = parseUnixLine(line, name, folder, link);
        if (!parsed) {
            if (const auto d = dosLine.match(line); d.hasMatch()) {
                name = d.captured(2);
                folder = d.captured(1) == u"<DIR>";
                parsed = true;
            }
        }
        if (!parsed) {
            // Not a listing line. Split by line feeds, it may be the tail of the
            // name before it: that entry cannot be trusted either.
            if (!crlf && previousParsed && !entries.isEmpty())
                entries.removeLast();
            previousParsed = false;
            continue;
        }
        previousParsed = true;
        // A server that marks folders with "/" in the name itself.
        const bool marked = folder && name.endsWith(QLatin1Char('/'));
        if (marked)
            name.chop(1);
        // A link may lead to a folder or to a file: which one, the line does not
        // say. A name holding "/" ("../", "/") or a control character names no
        // entry of this folder.
        if (link || name.isEmpty() || name == u"." || name == u".." || name.contains(QLatin1Char('/'))
            || holdsControl(name))
            continue;
        Entry e{name, {}, folder};
        if (notUtf8) {
            // The name's own bytes, found again behind their Latin-1 reading.
            const QByteArray tail = bytes.chopped(marked ? 1 : 0).right(name.size());
            if (QString::fromLatin1(tail) != name)
                continue;
            e.bytes = tail;
        }
        entries.append(e);
    }

    QString reply;
    for (const Entry &e : entries) {
        // Two spellings that read the same cannot both be named again.
        if (seen.contains(e.name))
            continue;
        seen.insert(e.name);
        if (rawNames && !e.bytes.isEmpty())
            rawNames->insert(e.name, e.bytes);
        reply += e.name;
        if (e.folder && !e.name.endsWith(QLatin1Char('/')))
            reply += QLatin1Char('/');
        reply += QStringLiteral("\r\n");
    }
    return reply;
}

QString shownRemoteName(const QString &name)
{
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name) {
        if (c.category() != QChar::Other_Control)
            shown += c;
        else if (c.unicode() <= 0xFF)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return shown;
}

bool isSafeRemoteName(const QString &entry)
{
    QString name = entry;
    if (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    if (name.isEmpty() || name == u"." || name.contains(u".."))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'))
        && !holdsControl(name);
}

namespace {

bool isPort(const QString &text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    return ok && port > 0 && port < 65536 && text.at(0).isDigit();
}

bool isIpv6(const QString &text)
{
    // Hex digits, colons and the dots of a trailing IPv4 part, then perhaps a
    // zone: the address parser passes over blanks, line ends and NULs.
    const qsizetype zone = text.indexOf(u'%');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool ok = c.unicode() < 128
                     && (zone >= 0 && i > zone ? c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.'
                                               : std::isxdigit(int(c.unicode())) || c == u':' || c == u'.'
                                                     || (i == zone && i + 1 < text.size()));
        if (!ok)
            return false;
    }
    QHostAddress address;
    return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv6Protocol;
}

// A name with an ASCII form (a name in another script becomes "xn--" labels),
// each label of that form made of letters, digits, "-" and "_"; a final dot (a
// fully qualified name) is allowed.
bool isDomainName(const QString &name)
{
    QString ace = QString::fromLatin1(QUrl::toAce(name));
    if (ace.endsWith(u'.'))
        ace.chop(1);
    if (ace.isEmpty() || ace.size() > 253)
        return false;
    for (const QString &label : ace.split(u'.')) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (const QChar c : label)
            if (c.unicode() >= 128 || (!c.isLetterOrNumber() && c != u'-' && c != u'_'))
                return false;
    }
    return true;
}

} // namespace

bool isHostName(const QString &host)
{
    if (host.startsWith(u'[')) {
        const qsizetype close = host.indexOf(u']');
        const QString rest = close < 0 ? QString() : host.mid(close + 1);
        return close > 0 && isIpv6(host.mid(1, close - 1))
            && (rest.isEmpty() || (rest.startsWith(u':') && isPort(rest.mid(1))));
    }
    if (host.count(u':') > 1)
        return isIpv6(host);
    QString name = host;
    if (const qsizetype colon = name.indexOf(u':'); colon >= 0) {
        if (!isPort(name.mid(colon + 1)))
            return false;
        name.truncate(colon);
    }
    return isDomainName(name);
}

TypedHost splitHost(const QString &typed)
{
    QString host = typed;
    QString port;
    if (typed.startsWith(u'[')) {
        const qsizetype close = typed.indexOf(u']');
        if (close < 0)
            return {typed};
        host = typed.mid(1, close - 1);
        const QString rest = typed.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(u':'))
            return {typed};
        port = rest.mid(1);
        if (rest.isEmpty())
            return {host};
    } else if (typed.count(u':') == 1) {
        const qsizetype colon = typed.indexOf(u':');
        host = typed.left(colon);
        port = typed.mid(colon + 1);
    } else {
        return {typed};
    }
    // Not a port: the whole text stays, to be refused as a host.
    return isPort(port) ? TypedHost{host, port.toInt()} : TypedHost{typed};
}

} // namespace veld::ftp
