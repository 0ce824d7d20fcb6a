/*
 * Implements the classic 1-based string routines over QString. Positions start at 1 and 0 means
 * not found. Out-of-range starts and lengths are clamped rather than failing.
 */
#include "common/text_pos.h"

namespace veld::txt {

int InStr(int start, const QString &text, const QString &what, Qt::CaseSensitivity cs)
{
    // A start below 1 is clamped to 1.
    if (start < 1)
        start = 1;
    // A start of len + 1 is still allowed, so an empty `what` can match at the end.
    if (start > text.size() + 1)
        return 0;
    if (what.isEmpty())
        return start;
    const auto at = text.indexOf(what, start - 1, cs);
    return at < 0 ? 0 : int(at) + 1;
}

int InStrRev(const QString &text, const QString &what, int start, Qt::CaseSensitivity cs)
{
    if (start < 0 || start > text.size())
        start = int(text.size());
    if (what.isEmpty())
        return start;
    // The match must lie within the first start characters.
    const qsizetype from = start - what.size();
    if (from < 0)
        return 0;
    const auto at = text.lastIndexOf(what, from, cs);
    if (at < 0)
        return 0;
    return int(at) + 1;
}

QString Mid(const QString &text, int start, int length)
{
    // Positions below 1 count from the first character; a start past the end gives an empty
    // string.
    if (start < 1)
        start = 1;
    if (start > text.size())
        return {};
    return length < 0 ? text.mid(start - 1) : text.mid(start - 1, length);
}

QString Left(const QString &text, int length)
{
    return length <= 0 ? QString() : text.left(length);
}

QString Right(const QString &text, int length)
{
    return length <= 0 ? QString() : text.right(length);
}

QString Replace(const QString &text, const QString &what, const QString &with,
                Qt::CaseSensitivity cs)
{
    if (what.isEmpty())
        return text;
    QString out = text;
    return out.replace(what, with, cs);
}

QString Trim(const QString &text)
{
    qsizetype b = 0, e = text.size();
    // Only the space character is stripped; tabs and line breaks stay.
    while (b < e && text.at(b) == u' ')
        ++b;
    while (e > b && text.at(e - 1) == u' ')
        --e;
    return text.mid(b, e - b);
}

} // namespace veld::txt
