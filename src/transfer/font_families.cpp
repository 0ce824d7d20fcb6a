/*
 * Adds the generic family after a known face wherever a page or a style sheet names fonts.
 * withGenericFontFamilies cuts the page at its script elements and hands each stretch between them
 * to rewriteMarkup. rewriteMarkup runs three regular-expression passes through replaced: STYLE
 * elements, style attributes, then FONT and BASEFONT face attributes. Style text goes to
 * rewriteStyle, and every family list goes to missingGeneric, which decides what is appended. Only
 * the compiled patterns persist between calls.
 */
#include "transfer/font_families.h"

#include "platform/browser/font_aliases.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace veld {

namespace {

using Rewrite = std::function<QString(const QRegularExpressionMatch &)>;

// Every match of pattern in text replaced by what rewrite gives; a null
// answer keeps the match as it stands.
QString replaced(const QString &text, const QRegularExpression &pattern, const Rewrite &rewrite)
{
    // Pieces are appended only once a replacement is kept. With none, copied stays 0 and the input
    // itself is returned.
    QString out;
    qsizetype copied = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString replacement = rewrite(m);
        if (replacement.isNull())
            continue;
        out += QStringView(text).mid(copied, m.capturedStart() - copied);
        out += replacement;
        copied = m.capturedEnd();
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

bool isGeneric(const QString &name)
{
    static const QStringList generics{QStringLiteral("serif"),   QStringLiteral("sans-serif"),
                                      QStringLiteral("monospace"), QStringLiteral("cursive"),
                                      QStringLiteral("fantasy"), QStringLiteral("system-ui")};
    return generics.contains(name, Qt::CaseInsensitive);
}

QString unquoted(const QString &item)
{
    // Quotes come off only when both ends carry the same one: 'Trebuchet MS' gives Trebuchet MS,
    // while a lone quote stays.
    QString s = item.trimmed();
    if (s.size() >= 2 && (s.front() == u'\'' || s.front() == u'"') && s.back() == s.front())
        s = s.mid(1, s.size() - 2).trimmed();
    return s;
}

// The generic family to name after a list of families: "" when the list
// names one already, or names no face that needs one.
QString missingGeneric(const QStringList &families)
{
    QString wanted;
    // A generic anywhere in the list gives "", even after a known face, so "Georgia, serif" stays
    // as written. Otherwise the first item that genericFamilyFor knows sets the answer.
    for (const QString &item : families) {
        const QString name = unquoted(item);
        if (isGeneric(name))
            return {};
        if (wanted.isEmpty())
            wanted = genericFamilyFor(name);
    }
    return wanted;
}

// The family that ends the first item of a font shorthand ("bold 10pt
// Trebuchet MS"): its last words after the size, "" when none is known.
QString shorthandFamily(const QString &item)
{
    const QStringList words = item.simplified().split(u' ');
    // Tails of at most three words are tried, longest first. "bold 10pt Trebuchet MS" tries "10pt
    // Trebuchet MS", then "Trebuchet MS", then "MS", so a face of several words wins over its last
    // word. A single word leaves k at 0 and gives "".
    for (qsizetype k = std::min<qsizetype>(3, words.size() - 1); k >= 1; --k) {
        const QString name = unquoted(words.mid(words.size() - k).join(u' '));
        if (isGeneric(name) || !genericFamilyFor(name).isEmpty())
            return name;
    }
    return {};
}

QString rewriteStyle(const QString &css)
{
    // The lookbehind keeps "font" from matching after a letter or hyphen. The value stops at ";",
    // a quote, a brace or an angle bracket, so it stays inside one declaration or attribute.
    static const QRegularExpression property(QStringLiteral(R"re((?<![\w-])(font-family|font)\s*:([^;"{}<>]*))re"),
                                             QRegularExpression::CaseInsensitiveOption);
    return replaced(css, property, [](const QRegularExpressionMatch &m) -> QString {
        const QString value = m.captured(2);
        if (value.contains(u'!'))
            return {}; // "!important" must stay last
        // Trailing blanks are held back so the generic goes right after the last family: " Verdana
        // " becomes " Verdana, sans-serif ", with the blank moved behind it.
        qsizetype end = value.size();
        while (end > 0 && value.at(end - 1).isSpace())
            --end;
        QStringList items = value.left(end).split(u',');
        // Only the shorthand's first item mixes style and size words with the family; swapping in
        // the bare family lets missingGeneric read the list. The original match, not this list, is
        // what gets extended.
        if (m.captured(1).compare(QStringLiteral("font"), Qt::CaseInsensitive) == 0)
            items[0] = shorthandFamily(items[0]);
        const QString generic = missingGeneric(items);
        if (generic.isEmpty())
            return {};
        return m.captured(0).left(m.capturedLength(0) - (value.size() - end)) + QStringLiteral(", ") + generic
            + value.mid(end);
    });
}

QString rewriteMarkup(const QString &part)
{
    static const QRegularExpression styleElement(QStringLiteral(R"re((<style\b[^>]*>)(.*?)(</style\s*>))re"),
                                                 QRegularExpression::CaseInsensitiveOption
                                                     | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression styleAttribute(QStringLiteral(R"re((\sstyle\s*=\s*)(?:"([^"]*)"|'([^']*)'))re"),
                                                   QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression faceAttribute(
        QStringLiteral(R"re((<(?:font|basefont)\b[^>]*?\sface\s*=\s*)(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))re"),
        QRegularExpression::CaseInsensitiveOption);

    QString text = replaced(part, styleElement, [](const QRegularExpressionMatch &m) -> QString {
        const QString css = rewriteStyle(m.captured(2));
        return css == m.captured(2) ? QString() : m.captured(1) + css + m.captured(3);
    });
    text = replaced(text, styleAttribute, [](const QRegularExpressionMatch &m) -> QString {
        const bool single = m.capturedStart(3) >= 0;
        const QString value = single ? m.captured(3) : m.captured(2);
        const QString css = rewriteStyle(value);
        if (css == value)
            return {};
        const QChar quote = single ? u'\'' : u'"';
        return m.captured(1) + quote + css + quote;
    });
    return replaced(text, faceAttribute, [](const QRegularExpressionMatch &m) -> QString {
        // At most one of groups 2 to 4 matched (double quotes, single quotes or none), so joining
        // them gives the value. The result is always written in double quotes, which is why a
        // value holding one is left alone: face='Verdana' becomes face="Verdana, sans-serif".
        const QString value = m.captured(2) + m.captured(3) + m.captured(4);
        const QString generic = missingGeneric(value.split(u','));
        if (generic.isEmpty() || value.contains(u'"'))
            return {};
        return m.captured(1) + u'"' + value.trimmed() + QStringLiteral(", ") + generic + u'"';
    });
}

} // namespace

QString withGenericFontFamilies(const QString &page)
{
    // Scripts are copied as they are: their strings are not this rewrite's to change.
    static const QRegularExpression script(QStringLiteral(R"re(<script\b.*?</script\s*>)re"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype copied = 0;
    for (auto it = script.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += rewriteMarkup(page.mid(copied, m.capturedStart() - copied));
        out += m.captured(0);
        copied = m.capturedEnd();
    }
    if (copied == 0)
        return rewriteMarkup(page);
    out += rewriteMarkup(page.mid(copied));
    return out;
}

QString styleSheetWithGenericFontFamilies(const QString &css)
{
    return rewriteStyle(css);
}

} // namespace veld
