#include "common/whole_names.h"

namespace veld {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

qsizetype Find_Whole_Name(const QString &text, const QString &name, qsizetype from)
{
    if (name.isEmpty())
        return -1;
    for (qsizetype at = text.indexOf(name, from); at >= 0; at = text.indexOf(name, at + 1)) {
        const qsizetype end = at + name.size();
        const bool before = at > 0 && isWordChar(text.at(at - 1));
        const bool after = end < text.size() && isWordChar(text.at(end));
        if (!before && !after)
            return at;
    }
    return -1;
}

bool Contains_Whole_Name(const QString &text, const QString &name)
{
    return Find_Whole_Name(text, name) >= 0;
}

QString Replace_Whole_Name(const QString &text, const QString &oldName, const QString &newName)
{
    qsizetype at = Find_Whole_Name(text, oldName);
    if (at < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    while (at >= 0) {
        out += QStringView(text).mid(done, at - done);
        out += newName;
        done = at + oldName.size();
        at = Find_Whole_Name(text, oldName, done);
    }
    out += QStringView(text).mid(done);
    return out;
}

} // namespace veld
