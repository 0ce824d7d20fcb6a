/*
 * Works on the data block of a site script purely by text search. InStr positions count from 1,
 * with 0 for missing, and markerCut turns them into 0-based cut points. The entry and count
 * helpers build or read lines such as 'K [3] = "v"' and "Conta = n;".
 */
#include "services/script_data_block.h"

#include "common/text_pos.h"

#include <algorithm>

namespace veld::scriptdata {

using namespace veld::txt;

bool hasMarkers(const QString &text, const QString &closingLine)
{
    const int p = InStr(text, QString::fromLatin1(kOpeningMarker));
    // The "a qui" inside "da qui" starts one character after it, so the first "a qui" must be at p
    // + 1; any "a qui" earlier in the file fails this test.
    if (p == 0 || InStr(text, QString::fromLatin1(kClosingMarker)) != p + 1)
        return false;
    // p + 6 is the first character past the six-character marker, and the search for the closing
    // line starts there.
    return InStr(p + 6, text, closingLine) > 0;
}

std::pair<qsizetype, qsizetype> markerCut(const QString &text)
{
    const int p = InStr(text, QString::fromLatin1(kOpeningMarker));
    const int q = InStr(text, QString::fromLatin1(kClosingMarker));
    // With "da qui" at 10 (1-based), "a qui" is at 11. head is 16, keeping the marker and the
    // character after it; tail is 17, so the next character is left out. std::min keeps each cut
    // within the text.
    return {std::min<qsizetype>(p + 6, text.size()), std::min<qsizetype>(q + 6, text.size())};
}

QString placeAtMarker(const QString &text, const QString &generated)
{
    const auto [head, tail] = markerCut(text);
    return text.left(head) + generated + text.mid(tail);
}

QString entryPrefix(const QString &key, int index)
{
    return key + QStringLiteral(" [") + QString::number(index) + QStringLiteral("] = \"");
}

QString entryLine(const QString &key, int index, const QString &value)
{
    return entryPrefix(key, index) + value + QLatin1Char('"');
}

bool hasCount(const QString &text)
{
    return InStr(text, QString::fromLatin1(kCountPrefix)) > 0;
}

QString countText(const QString &text)
{
    const int start = InStr(text, QString::fromLatin1(kCountPrefix));
    if (start == 0)
        return {};
    const int end = InStr(start, text, QStringLiteral(";"));
    return end == 0 ? Mid(text, start) : Mid(text, start, end - start);
}

std::optional<int> readCount(const QString &text)
{
    if (!hasCount(text))
        return 0;
    // countText starts at the prefix, and Mid from its length plus one skips it: "Conta = 12;"
    // gives "12".
    const QString digits = Mid(countText(text), int(qstrlen(kCountPrefix)) + 1);
    bool ok = false;
    // The trimmed test refuses a count with blanks around its digits, such as "Conta =  12;".
    const int n = digits.toInt(&ok);
    // A 16-bit count, as the block has always held.
    if (!ok || n < 0 || n > 32767 || digits.trimmed() != digits)
        return std::nullopt;
    return n;
}

QString readValue(const QString &text, const QString &key, int index)
{
    const QString prefix = entryPrefix(key, index);
    // The prefix ends with "] = ", so index 1 never matches the entry of index 10.
    const int start = InStr(text, prefix);
    if (start == 0)
        return {};
    const int cr = InStr(start, text, QStringLiteral("\r"));
    QString line = cr == 0 ? Mid(text, start) : Mid(text, start, cr - start);
    // The line runs to the first CR after the entry, or to the end of the text. Every double quote
    // is then removed, so a value keeps no quote of its own: 'K [2] = "a.htm"' gives a.htm.
    line = Mid(line, prefix.size() + 1);
    line.remove(QLatin1Char('"'));
    return line;
}

} // namespace veld::scriptdata
