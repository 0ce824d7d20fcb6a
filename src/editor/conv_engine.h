#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>
#include <exception>
#include <initializer_list>
#include <vector>

// Text machinery shared by the page conversions. Positions are 1-based and 0
// means "not found", as in common/text_pos.h.
namespace veld::conv {

// A conversion that cannot go on. The message is the text of the box shown to
// the user.
class ConvError : public std::exception {
public:
    explicit ConvError(QString message) : m_message(std::move(message)) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return "page conversion failed"; }

private:
    QString m_message;
};

// indexOf (0-based, -1 when absent) that gives Qt's answer, with a fast path
// for the case-insensitive search of an ASCII pattern.
qsizetype findText(QStringView text, QStringView what, qsizetype from, Qt::CaseSensitivity cs);

// InStr for a property or attribute name: the first occurrence of name at or
// after from (1-based) that no other name character (letter, digit, "-", "_")
// precedes, so "WIDTH:" is not found inside "MAX-WIDTH:". 0 when none.
int findName(const QString &text, QStringView name, int from = 1);

// Walks the attributes of a start tag from the 0-based index i; calls
// visit(nameStart, nameLength) (0-based) for each until it answers true, and
// then, once its value is read, value(nameStart, nameLength, valueStart,
// valueLength) with the value without its quotes (length 0 when it has none).
// Answers the 0-based index of the tag's ">", of the attribute found (as a
// negative number - 2), or -1 when the tag does not end.
template <typename Visit, typename Value>
qsizetype walkAttributes(QStringView text, qsizetype i, Visit visit, Value value)
{
    const qsizetype n = text.size();
    auto blank = [&](qsizetype k) { return text[k].isSpace() || text[k] == u'/'; };
    for (;;) {
        while (i < n && blank(i))
            ++i;
        if (i >= n)
            return -1;
        if (text[i] == u'>')
            return i;
        const qsizetype name = i;
        while (i < n && !text[i].isSpace() && text[i] != u'=' && text[i] != u'>')
            ++i;
        if (i > name && visit(name, i - name))
            return -2 - name;
        const qsizetype nameLength = i - name;
        qsizetype j = i;
        while (j < n && text[j].isSpace())
            ++j;
        if (j >= n || text[j] != u'=') {
            value(name, nameLength, j, qsizetype(0));
            continue;
        }
        ++j;
        while (j < n && text[j].isSpace())
            ++j;
        if (j < n && (text[j] == u'"' || text[j] == u'\'')) {
            const qsizetype close = text.indexOf(text[j], j + 1);
            if (close < 0)
                return -1;
            value(name, nameLength, j + 1, close - j - 1);
            i = close + 1;
        } else {
            const qsizetype start = j;
            while (j < n && !text[j].isSpace() && text[j] != u'>')
                ++j;
            value(name, nameLength, start, j - start);
            i = j;
        }
    }
}

template <typename Visit>
qsizetype walkAttributes(QStringView text, qsizetype i, Visit visit)
{
    return walkAttributes(text, i, visit, [](qsizetype, qsizetype, qsizetype, qsizetype) {});
}

// The end of the start tag whose "<" stands at start (1-based): the first ">"
// outside quoted attribute values; when a quote is never closed, the first ">"
// after start. 0 when there is none.
int tagEnd(const QString &text, int start);
// The attribute called name (without regard to case) among the attributes of
// a start tag, walked from `from` (1-based: an attribute's name, or the blanks
// before it) up to the tag's end: the position of its name, 0 when absent. A
// name inside a quoted value is never taken for an attribute.
int findAttribute(const QString &text, int from, QStringView name);
// The attribute whose name stands at `at` (1-based), with its value as written.
QString attributeAt(const QString &text, int at);

// Mid that refuses what the old runtime refused (a start below 1, a negative
// length) by throwing ConvError(failure).
QString cutMid(const QString &text, int start, int length, const QString &failure);

// Where a size entry stands in a piece of markup: from the first of the keys
// that occurs as a whole name (tried in their order, each over the whole text) up to, not
// including, the next "px" at or after it, else the next blank, else the next
// ">". start is 0 when no key occurs; end is 0 when none of the three follows.
struct SizePiece {
    int start = 0;
    int end = 0;
};
SizePiece findSizePiece(const QString &text, std::initializer_list<const char16_t *> keys);

// Every start of a pattern in a text, found once; then answered by binary search.
class Occurrences {
public:
    Occurrences(const QString &text, const QString &what, Qt::CaseSensitivity cs);
    int firstAtOrAfter(int from) const;       // 0 when none
    int lastBefore(int position) const;       // last start below position, 0 when none
    bool anyWithin(int from, int last) const; // a start in [from, last]
    int nth(int n) const;                     // n-th start (1-based), 0 when fewer
    int count() const { return int(m_at.size()); }

private:
    std::vector<int> m_at;
};

// InStr for a run of searches that mostly move forward: a search from a
// position that lies between the previous start and its hit reuses that hit,
// so a forward sweep reads each part of the text once.
class ForwardFinder {
public:
    ForwardFinder(const QString &text, QString what, Qt::CaseSensitivity cs)
        : m_text(text), m_what(std::move(what)), m_cs(cs)
    {
    }
    int find(int from);

private:
    const QString &m_text;
    QString m_what;
    Qt::CaseSensitivity m_cs;
    int m_from = -1;
    int m_hit = 0;
};

// The result of replacing, pair after pair, every occurrence of the old text by
// the new one in the whole text (non-overlapping, left to right, without
// re-reading what a replacement put in), but without rewriting the whole text
// for each pair. Every old text should contain the anchor (searched without
// case); a pair whose old text lacks it is done the plain way.
QString replaceInTurn(const QString &text, const QList<QPair<QString, QString>> &pairs,
                      const QString &anchor);

} // namespace veld::conv
