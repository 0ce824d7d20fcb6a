#include "services/access_file.h"

#include "common/page_title.h"
#include "common/shared_state.h"
#include "common/text_pos.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"

#include <QFile>
#include "services/script_data_block.h"

namespace veld::access {

using namespace veld::txt;
namespace sd = veld::scriptdata;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// New records are inserted just before this closing line, which must be there for any edit.
const QString kClosingLine = QStringLiteral("// a qui");
const QString kUser = QStringLiteral("Utente");
const QString kPw = QStringLiteral("Pw");
const QString kLink = QStringLiteral("Link");

// Three entries, each ending in CR LF; for page "home" the link value is "_0_home.htm", which
// readLink turns back into "home.htm".
QString recordLines(int index, const QString &user, const QString &password, const QString &pageName)
{
    return sd::entryLine(kUser, index, user) + kCrLf + sd::entryLine(kPw, index, password) + kCrLf
        + sd::entryLine(kLink, index, QStringLiteral("_0_") + pageName + QStringLiteral(".htm"))
        + kCrLf;
}

// The record of user and page, or 0.
int findRecord(const QString &text, int count, const QString &user, const QString &page)
{
    // The first record whose user and link both match wins; 0 is free because records start at 1.
    for (int i = 1; i <= count; ++i)
        if (sd::readValue(text, kUser, i) == user && readLink(text, i) == page)
            return i;
    return 0;
}

// Removes the entry line with its own line end.
void removeLine(QString &text, const QString &line)
{
    // InStr counts from 1 and answers 0 when the line is absent, so nothing is removed then.
    const int at = InStr(text, line);
    if (at == 0)
        return;
    int length = line.size();
    // Mid also counts from 1: this reads the two characters right after the line.
    if (Mid(text, at + length, 2) == kCrLf)
        length += 2;
    // at - 1 turns the 1-based position into QString's 0-based index.
    text.remove(at - 1, length);
}

} // namespace

QString accessFilePath(const QString &siteFolder)
{
    QString folder = siteFolder;
    // "C:\Site" and "C:\Site\" both give "C:\Site\media\img\Access.js".
    if (!folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('\\');
    return folder + QStringLiteral("media\\img\\Access.js");
}

QString accessFilePath()
{
    return accessFilePath(sPercorsoSito);
}

bool accessFilePresent(const QString &path)
{
    const QStringList found = files::list(files::parentOf(path), files::fileNameOf(path));
    // Only a single listed entry spelled exactly "Access.js" counts as present.
    return found.size() == 1 && found.first() == QStringLiteral("Access.js");
}

namespace {

bool outsideCodePage(QChar c)
{
    // ASCII never counts; a higher character counts only when encodeAnsi cannot represent it and
    // writes "?".
    return c.unicode() >= 0x80 && files::encodeAnsi(QString(c)) == "?";
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    // -1 marks a character that is not a hex digit.
    return -1;
}

} // namespace

QString escapeOutsideCodePage(const QString &text)
{
    return veld::escapeOutsideCodePage(text, [](QChar c) {
        return QStringLiteral("\\u") + QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper();
    });
}

QString unescapeOutsideCodePage(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\\' && i + 5 < text.size() && text.at(i + 1) == u'u') {
            int code = 0;
            // The loop stops at the first non-hex digit, leaving code at -1.
            for (int k = 2; k <= 5 && code >= 0; ++k) {
                const int digit = hexDigit(text.at(i + k));
                code = digit < 0 ? -1 : code * 16 + digit;
            }
            if (code >= 0 && outsideCodePage(QChar(char16_t(code)))) {
                out += QChar(char16_t(code));
                // Together with the loop's ++i, this skips the "u" and the four digits.
                i += 5;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

QString readAccessFile(const QString &path)
{
    return unescapeOutsideCodePage(files::readAllText(path));
}

void writeAccessFile(const QString &path, const QString &text)
{
    // The rewrite keeps the mode of the file it replaces: narrow it first so
    // the passwords are never readable by others, and again for a new file.
    const QString host = drives::toHostPath(path);
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
        | QFileDevice::WriteUser;
    // The mode is masked rather than set, so an existing file without write permission keeps it.
    if (files::fileExists(path))
        QFile::setPermissions(host, QFile::permissions(host) & owner); // a read-only file stays so
    files::writeText(path, escapeOutsideCodePage(text));
    // The text is already written when this fails; the error still reports that access could not
    // be limited.
    if (!QFile::setPermissions(host, owner))
        throw FileError(FileError::PermissionDenied, path);
}

QString readLink(const QString &text, int index)
{
    return sd::readValue(text, kLink, index).remove(QStringLiteral("_0_"));
}

std::optional<QVector<AccessRecord>> readAccessRecords(const QString &text)
{
    // With no readable count the answer is nullopt rather than an empty list.
    const std::optional<int> count = sd::readCount(text);
    if (!count)
        return std::nullopt;
    QVector<AccessRecord> records;
    for (int i = 1; i <= *count; ++i) {
        // Numbers without a user entry are skipped, so each record keeps its own number and the
        // list may have gaps.
        if (InStr(text, sd::entryPrefix(kUser, i)) == 0)
            continue;
        records.push_back({i, sd::readValue(text, kUser, i), sd::readValue(text, kPw, i),
                           readLink(text, i)});
    }
    return records;
}

Outcome addAccessRecord(QString &text, const QString &user, const QString &password,
                        const QString &pageName, QString *duplicatePage)
{
    if (!sd::hasMarkers(text, kClosingLine))
        return Outcome::NoMarkers;
    // Stored in lower case; a duplicate check compares these lowered values.
    const QString u = user.toLower();
    const QString p = password.toLower();
    // A file with no count yet gets "Conta = 1;" and the first record at the marker.
    if (!sd::hasCount(text)) {
        text = sd::placeAtMarker(text, kCrLf + QStringLiteral("Conta = 1;") + kCrLf + kCrLf
                                           + recordLines(1, u, p, pageName));
        return Outcome::Done;
    }
    const std::optional<int> count = sd::readCount(text);
    if (!count)
        return Outcome::BadCount;
    const int n = *count;
    for (int i = 1; i <= n; ++i) {
        // The same user with the same password is refused whatever page it links to, and that page
        // is reported back.
        if (sd::readValue(text, kUser, i) == u && sd::readValue(text, kPw, i) == p) {
            if (duplicatePage)
                *duplicatePage = readLink(text, i);
            return Outcome::Duplicate;
        }
    }
    text = Replace(text, sd::countText(text),
                   QString::fromLatin1(sd::kCountPrefix) + QString::number(n + 1));
    // Entry n + 1 goes before the closing line, which is written again after it with its own line
    // end.
    text = Replace(text, kClosingLine,
                   recordLines(n + 1, u, p, pageName) + kCrLf + kClosingLine + kCrLf);
    return Outcome::Done;
}

Outcome removeAccessRecord(QString &text, const QString &user, const QString &page)
{
    if (!sd::hasMarkers(text, kClosingLine))
        return Outcome::NoMarkers;
    const std::optional<int> count = sd::readCount(text);
    if (!count)
        return Outcome::BadCount;
    const int n = *count;
    const int k = findRecord(text, n, user, page);
    if (k == 0)
        return Outcome::NotFound;
    // Each of the record's lines goes with its own line end, so the lines
    // around it stay one per entry wherever the record stands.
    removeLine(text, sd::entryLine(kUser, k, sd::readValue(text, kUser, k)));
    removeLine(text, sd::entryLine(kPw, k, sd::readValue(text, kPw, k)));
    removeLine(text, sd::entryLine(kLink, k, sd::readValue(text, kLink, k)));
    // The trailing ';' is part of the match, so only the full count text is replaced.
    text = Replace(text, sd::countText(text) + QLatin1Char(';'),
                   QString::fromLatin1(sd::kCountPrefix) + QString::number(n - 1) + QLatin1Char(';'));
    // Counting upward, each number moves into the one freed just below it: with a count of 3,
    // removing record 2 makes record 3 into record 2.
    for (int e = k + 1; e <= n; ++e)
        for (const QString &key : {kUser, kPw, kLink})
            text = Replace(text, sd::entryPrefix(key, e), sd::entryPrefix(key, e - 1));
    return Outcome::Done;
}

Outcome changeAccessPassword(QString &text, const QString &user, const QString &page,
                             const QString &newPassword)
{
    if (!sd::hasMarkers(text, kClosingLine))
        return Outcome::NoMarkers;
    const std::optional<int> count = sd::readCount(text);
    if (!count)
        return Outcome::BadCount;
    const int k = findRecord(text, *count, user, page);
    if (k == 0)
        return Outcome::NotFound;
    const QString prefix = sd::entryPrefix(kPw, k);
    // The whole old value with its closing quote, so a password that begins
    // another one is not taken for it.
    text = Replace(text, prefix + sd::readValue(text, kPw, k) + QLatin1Char('"'),
                   prefix + newPassword.toLower() + QLatin1Char('"'));
    return Outcome::Done;
}

QString accessValueProblem(const QString &value)
{
    // These characters would end a quoted value or a line in the script; the answer is the message
    // to show, "" when the value can be used.
    for (const QChar c : value)
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('\\')
            || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return QStringLiteral("Quotation marks, backslashes and line breaks cannot be used "
                                  "in a UserID or Password.");
    return {};
}

} // namespace veld::access
