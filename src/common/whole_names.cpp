/*
 * Finds a name only where neither neighbour is a letter, digit or underscore. Such occurrences are
 * replaced left to right.
 */
#include "common/whole_names.h"

namespace veld {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

qsizetype findWholeName(const QString &text, const QString &name, qsizetype from)
{
    if (name.isEmpty())
        return -1;
    // A rejected match resumes at at + 1, so an overlapping whole occurrence is still found; "aa"
    // in "aaa aa" rejects 0 and 1, then finds 4.
    for (qsizetype at = text.indexOf(name, from); at >= 0; at = text.indexOf(name, at + 1)) {
        const qsizetype end = at + name.size();
        // The start or end of the text counts as a boundary.
        const bool before = at > 0 && isWordChar(text.at(at - 1));
        const bool after = end < text.size() && isWordChar(text.at(end));
        if (!before && !after)
            return at;
    }
    return -1;
}

bool containsWholeName(const QString &text, const QString &name)
{
    return findWholeName(text, name) >= 0;
}

QString replaceWholeName(const QString &text, const QString &oldName, const QString &newName)
{
    qsizetype at = findWholeName(text, oldName);
    if (at < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    while (at >= 0) {
        out += QStringView(text).mid(done, at - done);
        out += newName;
        done = at + oldName.size();
        // The search resumes after the occurrence in the original text, so newName is never
        // searched again.
        at = findWholeName(text, oldName, done);
    }
    out += QStringView(text).mid(done);
    return out;
}

} // namespace veld
