#pragma once

#include <QString>
#include <QStringView>

// Tag, attribute and style property names change case by ASCII rules only, as
// HTML readers do: a letter outside ASCII ("µ", "ß", "ſ") stays as written and
// matches only itself.
namespace veld::surface {

inline char16_t asciiUpperChar(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

inline QString asciiUpper(QStringView name)
{
    QString out = name.toString();
    for (QChar &c : out)
        c = QChar(asciiUpperChar(c.unicode()));
    return out;
}

inline QString asciiLower(QStringView name)
{
    QString out = name.toString();
    for (QChar &c : out)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(char16_t(c.unicode() + 32));
    return out;
}

inline bool equalsAsciiCaseless(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiUpperChar(a[i].unicode()) != asciiUpperChar(b[i].unicode()))
            return false;
    return true;
}

inline bool equalsAsciiCaseless(QStringView a, QLatin1StringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiUpperChar(a[i].unicode()) != asciiUpperChar(char16_t(uchar(b[i].toLatin1()))))
            return false;
    return true;
}

inline bool startsWithAsciiCaseless(QStringView text, QStringView start)
{
    return text.size() >= start.size() && equalsAsciiCaseless(text.first(start.size()), start);
}

inline bool endsWithAsciiCaseless(QStringView text, QStringView end)
{
    return text.size() >= end.size() && equalsAsciiCaseless(text.last(end.size()), end);
}

// Where needle first stands in text from `from` on, compared by ASCII rules; -1 when nowhere.
inline qsizetype indexOfAsciiCaseless(QStringView text, QStringView needle, qsizetype from = 0)
{
    for (qsizetype i = from; i + needle.size() <= text.size(); ++i)
        if (equalsAsciiCaseless(text.mid(i, needle.size()), needle))
            return i;
    return -1;
}

} // namespace veld::surface
