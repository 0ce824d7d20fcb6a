/*
 * Escapes text for three targets: HTML text, HTML attribute values and JavaScript string literals,
 * plus the last two combined for script inside an attribute. The two HTML forms share one pass,
 * which differs only in whether quotes become entities.
 */
#include "common/markup_escape.h"

namespace veld {

namespace {

// The markup characters as entities; quotes too where the text goes into an attribute.
QString escapeMarkup(const QString &text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        // In text content quotes need no entity, so they pass through unchanged.
        case u'"': out += attribute ? QLatin1String("&quot;") : QLatin1String("\""); break;
        case u'\'': out += attribute ? QLatin1String("&#39;") : QLatin1String("'"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

QString escapeHtmlText(const QString &text)
{
    return escapeMarkup(text, false);
}

QString escapeHtmlAttribute(const QString &text)
{
    return escapeMarkup(text, true);
}

QString escapeJsString(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\'': out += QLatin1String("\\'"); break;
        case u'"': out += QLatin1String("\\\""); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        // Line and paragraph separators end a string literal in older JavaScript, just as raw
        // newlines do.
        case 0x2028: out += QLatin1String("\\u2028"); break;
        case 0x2029: out += QLatin1String("\\u2029"); break;
        // Only a slash that follows "<" changes, so "</script>" becomes "<\/script>" while a lone
        // "/" stays as it is.
        case u'/':
            // "</script>" inside a script block would end it.
            out += (i > 0 && text.at(i - 1) == u'<') ? QLatin1String("\\/") : QLatin1String("/");
            break;
        default: out += c;
        }
    }
    return out;
}

QString escapeJsInAttribute(const QString &text)
{
    // JavaScript escaping runs first, then HTML: a quote becomes \" and then \&quot;, which the
    // HTML parser decodes back to \" before the script runs.
    return escapeHtmlAttribute(escapeJsString(text));
}

} // namespace veld
