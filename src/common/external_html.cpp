#include "common/external_html.h"

#include "common/page_title.h"
#include "common/text_pos.h"
#include "platform/files/win_files.h"
#include "platform/surface/page_writer.h"

#include <optional>

namespace veld {

namespace {

using namespace txt;

// Only the External HTML picture and the cart pictures mark a block placeholder.
bool isPlaceholder(const QString &candidate)
{
    return candidate.contains(QStringLiteral("cart.gif"))
        || candidate.contains(QStringLiteral("EXT_HTML"));
}

// The value after the first label the tag holds, up to "px" (else a blank, else
// ">"), without blanks; nullopt when the tag has none of the labels.
std::optional<QString> styleValue(const QString &tag, std::initializer_list<const char *> labels)
{
    for (const char *label : labels) {
        const QString text = QString::fromLatin1(label);
        const int at = InStr(tag, text);
        if (at == 0)
            continue;
        const int from = at + int(text.size());
        int end = InStr(from, tag, QStringLiteral("px"));
        if (end == 0)
            end = InStr(from, tag, QStringLiteral(" "));
        if (end == 0)
            end = InStr(from, tag, QStringLiteral(">"));
        if (end == 0)
            end = int(tag.size()) + 1;
        return Mid(tag, from, end - from).remove(u' ');
    }
    return std::nullopt;
}

} // namespace

QString Expand_External_Html(QString &pageHtml, const QString &blockHtml, qint16 blockNumber)
{
    const QString key = QStringLiteral("name=html_ext") + QString::number(blockNumber);

    for (int at = InStr(pageHtml, key, Qt::CaseInsensitive); at > 0;
         at = InStr(at + 1, pageHtml, key, Qt::CaseInsensitive)) {
        // The number must stand whole: block 1 is not the start of block 12.
        const int after = at + int(key.size());
        if (after <= pageHtml.size() && pageHtml[after - 1] >= u'0' && pageHtml[after - 1] <= u'9')
            continue;

        QString candidate;
        QString replacement;

        // A SPAN holding the placeholder keeps its opening tag and gets the block.
        // It must enclose this occurrence, or another element would be replaced.
        const int span = InStrRev(pageHtml, QStringLiteral("<SPAN"), at - 1, Qt::CaseInsensitive);
        if (span > 0) {
            const int close = InStr(span, pageHtml, QStringLiteral("</SPAN>"));
            if (close == 0)
                continue; // a SPAN that never closes: try the next occurrence
            if (close > at) {
                const QString text = Mid(pageHtml, span, close + 7 - span);
                if (isPlaceholder(text)) {
                    candidate = text;
                    replacement = Left(text, InStr(text, QStringLiteral(">"))) + blockHtml
                                + QStringLiteral("</SPAN>");
                }
            }
        }

        // Otherwise the placeholder image itself becomes a SPAN at its position.
        if (candidate.isEmpty()) {
            const int img = InStrRev(pageHtml, QStringLiteral("<IMG"), at - 1, Qt::CaseInsensitive);
            if (img == 0)
                continue;
            const int end = InStr(img, pageHtml, QStringLiteral(">"));
            if (end == 0 || end < at)
                continue;
            const QString tag = Mid(pageHtml, img, end + 1 - img);
            if (!isPlaceholder(tag))
                continue;
            const auto top = styleValue(tag, {"TOP=", "TOP:", "top:", "top="});
            const auto left = styleValue(tag, {"LEFT=", "LEFT:", "left:", "left="});
            QString style;
            if (left)
                style += QStringLiteral("LEFT: ") + *left + QStringLiteral("px; ");
            style += QStringLiteral("POSITION: absolute; ");
            if (top)
                style += QStringLiteral("TOP: ") + *top + QStringLiteral("px");
            candidate = tag;
            replacement = QStringLiteral("<SPAN style=\"") + style + QStringLiteral("\">")
                        + blockHtml + QStringLiteral("</SPAN>");
        }

        pageHtml.replace(candidate, replacement, Qt::CaseSensitive);
        return pageHtml;
    }
    return pageHtml;
}

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

} // namespace

QByteArray externalHtmlFileBytes(const QString &html)
{
    const QString text = html + QStringLiteral("\r\n");
    if (surface::withReferencesOutsideCodePage(text) == text)
        return files::encodeAnsi(text);
    return kUtf8Mark + text.toUtf8();
}

QString externalHtmlFromFile(const QByteArray &bytes)
{
    if (bytes.startsWith(kUtf8Mark))
        return QString::fromUtf8(bytes.mid(kUtf8Mark.size()));
    return surface::withoutReferencesOutsideCodePage(files::decodeAnsi(bytes));
}

QString externalHtmlForPage(const QString &html)
{
    QString out;
    qsizetype done = 0;
    // Markup up to each script or style element, then its content.
    while (done < html.size()) {
        const qsizetype script = html.indexOf(QStringLiteral("<script"), done, Qt::CaseInsensitive);
        const qsizetype style = html.indexOf(QStringLiteral("<style"), done, Qt::CaseInsensitive);
        const bool isScript = script >= 0 && (style < 0 || script < style);
        const qsizetype open = isScript ? script : style;
        const qsizetype contentFrom = open < 0 ? -1 : html.indexOf(u'>', open);
        if (contentFrom < 0) {
            out += surface::withReferencesOutsideCodePage(html.mid(done));
            break;
        }
        out += surface::withReferencesOutsideCodePage(html.mid(done, contentFrom + 1 - done));
        const QString closing = isScript ? QStringLiteral("</script") : QStringLiteral("</style");
        qsizetype end = html.indexOf(closing, contentFrom + 1, Qt::CaseInsensitive);
        if (end < 0)
            end = html.size();
        const QString content = html.mid(contentFrom + 1, end - contentFrom - 1);
        out += surface::withEscapesOutsideCodePage(content, !isScript);
        done = end;
    }
    return out;
}

} // namespace veld
