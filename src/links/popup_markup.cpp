/*
 * Edits a page's HTML as text for popup links, where a picture or text link calls the page's
 * esempio function with a page, a width and a height. Each editing function first upper-cases the
 * tag spellings it searches for. It then finds the first tag or anchor whose text matches a
 * PopupElementIdentity and rewrites it in place. withPopupScript makes sure the page carries the
 * sized function before its BODY. fillPopupModel and fitPageToWindow prepare a new popup page from
 * the card model.
 */
#include "links/popup_markup.h"

#include <QRegularExpression>

#include <algorithm>

namespace veld {

// Case and quoting are matched exactly, so the text must be normalised to "<A" before this is
// searched for.
const QString kPopupAnchorStart = QStringLiteral("<A href=\"javascript:esempio('");

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSizedFunction = QStringLiteral("function esempio(str,iLarg,iAlt) {");

QString normalised(QString text, std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    // Literal, case-sensitive replacements in the listed order; spellings not listed, such as
    // "<bOdy", stay as they are.
    for (const auto &[from, to] : pairs)
        text.replace(QLatin1String(from), QLatin1String(to));
    return text;
}

QString withUpperBody(const QString &text)
{
    return normalised(text, {{"<body", "<BODY"}, {"<Body", "<BODY"}});
}

// The value stands in the candidate followed by one of the ending characters.
bool holdsValue(const QString &candidate, const QString &label, const QString &value, const QString &endings)
{
    // A following "px" or ending character is required, so "LEFT: 12" does not match "LEFT:
    // 120px", and a value at the very end of the candidate never matches.
    const QString needle = label + value;
    for (qsizetype at = candidate.indexOf(needle); at >= 0; at = candidate.indexOf(needle, at + 1)) {
        const qsizetype after = at + needle.size();
        if (after >= candidate.size())
            continue;
        if (candidate.mid(after, 2) == QStringLiteral("px") || endings.contains(candidate[after]))
            return true;
    }
    return false;
}

bool holdsZIndex(const QString &candidate, const QString &zIndex)
{
    bool ok = false;
    const qlonglong wanted = zIndex.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    // Applied to the upper-cased candidate, so "z-index: 3" matches a wanted 3; a space must
    // follow the ':' or '='.
    static const QRegularExpression z(QStringLiteral("Z-INDEX[:=] (-?\\d+)"));
    for (auto it = z.globalMatch(candidate.toUpper()); it.hasNext();) {
        bool number = false;
        if (it.next().captured(1).toLongLong(&number) == wanted && number)
            return true;
    }
    return false;
}

struct Span {
    qsizetype start = -1;
    qsizetype end = -1; // just after the candidate
};

// The first candidate from an opening text through the closing one that matches.
Span firstMatch(const QString &text, const QString &open, const QString &close, const PopupElementIdentity &id,
                bool anchorSearch)
{
    for (qsizetype at = text.indexOf(open); at >= 0; at = text.indexOf(open, at + 1)) {
        if (anchorSearch) {
            // "<A" itself, not the start of another tag name.
            const qsizetype next = at + open.size();
            // Skips tags such as "<ABBR" that only begin with the opening text; an opening at the
            // very end of the text is kept.
            if (next < text.size() && !text[next].isSpace() && text[next] != u'>')
                continue;
        }
        const qsizetype end = text.indexOf(close, at + open.size());
        // No closing text after this opening means none after any later opening either, so the
        // search ends.
        if (end < 0)
            break;
        const Span span{at, end + close.size()};
        if (popupCandidateMatches(text.mid(span.start, span.end - span.start), id, anchorSearch))
            return span;
    }
    return {};
}

// The popup call of an anchor: from the anchor start up to its first ";".
Span popupCall(const QString &anchor)
{
    const qsizetype at = anchor.indexOf(kPopupAnchorStart);
    if (at < 0)
        return {};
    // The span ends before the ';', so a replacement keeps the semicolon and what follows it.
    const qsizetype semicolon = anchor.indexOf(u';', at);
    if (semicolon < 0)
        return {};
    return {at, semicolon};
}

} // namespace

QString popupScript()
{
    return QStringLiteral("<script>") + kCrLf + kSizedFunction + kCrLf
        + QStringLiteral("searchWin = window.open(str,'','scrollbars=no,resizable=yes,width='+iLarg+',height='+iAlt+"
                         "',status=no,location=no,toolbar=no');")
        + kCrLf + QStringLiteral("}") + kCrLf + QStringLiteral("</script>") + kCrLf;
}

QString withPopupScript(QString text)
{
    text = withUpperBody(text);
    // The older script of text links opened every one at its own fixed size:
    // those links now carry that size and the older script goes.
    static const QRegularExpression older(QStringLiteral(
        "<script>\\r?\\nfunction esempio\\(str\\) \\{\\r?\\nsearchWin = window\\.open\\(str,'esempio','scrollbars=no,"
        "resizable=yes,width=(\\d+),height=(\\d+),status=no,location=no,toolbar=no'\\);\\r?\\n\\}\\r?\\n</script>\\r?\\n?"));
    // Only the first older script is removed. Every one-argument call then gets that script's
    // size, so with width=400,height=300, "javascript:esempio('a.htm');" becomes
    // "javascript:esempio('a.htm',400,300);".
    const QRegularExpressionMatch m = older.match(text);
    if (m.hasMatch()) {
        const QString size = QStringLiteral("',") + m.captured(1) + QStringLiteral(",") + m.captured(2) + QStringLiteral(");");
        text.remove(m.capturedStart(), m.capturedLength());
        static const QRegularExpression oneArgument(QStringLiteral("(javascript:esempio\\('[^',;]*)'\\);"));
        text.replace(oneArgument, QStringLiteral("\\1") + size);
    }
    if (text.contains(kSizedFunction))
        return text;
    // The script goes before each "<BODY", which the upper-casing above also produces from "<body"
    // and "<Body".
    return text.replace(QStringLiteral("<BODY"), popupScript() + QStringLiteral("<BODY"));
}

QString popupTextTarget(const QString &page, const QString &width, const QString &height)
{
    return QStringLiteral("javascript:esempio('") + page + QStringLiteral("',") + width + QStringLiteral(",") + height
        + QStringLiteral(");");
}

bool popupCandidateMatches(const QString &candidate, const PopupElementIdentity &id, bool anchorSearch)
{
    // Inside an image tag a value may be followed by '>'; inside an anchor, '>' is not accepted as
    // an ending.
    const QString endings = anchorSearch ? QStringLiteral("; \"") : QStringLiteral("; >\"");
    int score = 0;
    bool left = false;
    bool top = false;
    if (!id.name.isEmpty() && candidate.contains(id.name))
        score += 10;
    if (!id.left.isEmpty() && holdsValue(candidate, QStringLiteral("LEFT: "), id.left, endings)) {
        score += 1;
        left = true;
    }
    if (!id.top.isEmpty() && holdsValue(candidate, QStringLiteral("TOP: "), id.top, endings)) {
        score += 1;
        top = true;
    }
    if (!id.alt.isEmpty() && candidate.contains(id.alt))
        score += 1;
    if (!id.zIndex.isEmpty() && holdsZIndex(candidate, id.zIndex))
        score += 1;
    // Left and top must both match, plus at least one of name, alt or z-index. Left, top and alt
    // give 3 and match; left and top alone give 2 and do not.
    return score > 2 && left && top;
}

QString Link_Image_To_Popup(QString text, const QString &page, const PopupElementIdentity &id,
                                 const QString &height, const QString &width, bool *found)
{
    text = normalised(text, {{"<img", "<IMG"}, {"<Img", "<IMG"}, {"<a", "<A"}, {"<body", "<BODY"}, {"<Body", "<BODY"}});
    // Only the first matching image is linked; found tells the caller whether there was one.
    const Span tag = firstMatch(text, QStringLiteral("<IMG"), QStringLiteral(">"), id, false);
    *found = tag.start >= 0;
    if (!*found)
        return text;
    QString picture = text.mid(tag.start, tag.end - tag.start);
    static const QRegularExpression name(QStringLiteral("name=[^ >]*"));
    // An existing name value, up to the next space or '>', becomes pop; otherwise " name=pop" goes
    // before the closing '>'.
    if (picture.contains(QStringLiteral("name=")))
        picture.replace(name, QStringLiteral("name=pop"));
    else
        picture = picture.left(picture.size() - 1) + QStringLiteral(" name=pop>");
    // The call takes width before height, though the parameters arrive height first. Page
    // "_x_p.htm", width 500 and height 350 wrap the picture in <A
    // href="javascript:esempio('_x_p.htm',500,350);">...</A>.
    text.replace(tag.start, tag.end - tag.start, kPopupAnchorStart + page + QStringLiteral("',") + width
                     + QStringLiteral(",") + height + QStringLiteral(");\">") + picture + QStringLiteral("</A>"));
    return withPopupScript(text);
}

QString Set_Popup_Size_Html(QString text, const PopupElementIdentity &id, const QString &height,
                            const QString &width, bool *changed)
{
    *changed = false;
    text = normalised(text, {{"<a", "<A"}, {"</a", "</A"}, {"<body", "<BODY"}, {"<Body", "<BODY"}});
    const Span anchor = firstMatch(text, QStringLiteral("<A"), QStringLiteral("A>"), id, true);
    if (anchor.start < 0)
        return text;
    const Span call = popupCall(text.mid(anchor.start, anchor.end - anchor.start));
    if (call.start < 0)
        return text;
    const qsizetype callStart = anchor.start + call.start;
    const QString oldCall = text.mid(callStart, call.end - call.start);
    // The first comma follows the page name. For 640 by 480, "esempio('p.htm',500,350)" becomes
    // "esempio('p.htm',640,480)". A call with no comma is left alone.
    const qsizetype comma = oldCall.indexOf(u',');
    if (comma < 0)
        return text;
    text.replace(callStart, oldCall.size(),
                 oldCall.left(comma + 1) + width + QStringLiteral(",") + height + QStringLiteral(")"));
    *changed = true;
    return text;
}

QString Remove_Popup_Link_Html(QString text, const PopupElementIdentity &id, QString *popupPage)
{
    popupPage->clear();
    text = normalised(text, {{"<a", "<A"}, {"</a", "</A"}, {"<body", "<BODY"}, {"<Body", "<BODY"}});
    qsizetype from = 0;
    for (;;) {
        const Span anchor = firstMatch(text.mid(from), QStringLiteral("<A"), QStringLiteral("A>"), id, true);
        if (anchor.start < 0)
            return text;
        const qsizetype start = from + anchor.start;
        const QString whole = text.mid(start, anchor.end - anchor.start);
        const Span call = popupCall(whole);
        if (call.start < 0) {
            // An anchor that matches but holds no popup call is passed over, and the search goes
            // on just after its "<A".
            from = start + 2;
            continue;
        }
        const qsizetype pageStart = call.start + QStringLiteral("<A href=\"javascript:esempio('").size();
        const qsizetype pageEnd = whole.indexOf(QStringLiteral("',"), pageStart);
        const qsizetype quoteEnd = whole.indexOf(u'\'', pageStart);
        *popupPage = whole.mid(pageStart, (pageEnd >= 0 ? pageEnd : quoteEnd) - pageStart);
        QString inner = whole;
        inner.remove(call.start, call.end - call.start + 3); // the call, ';' '"' '>'
        // Every "</A>" and leftover "</A" in the anchor is stripped, along with the " name=pop"
        // added by linking, leaving the bare picture.
        inner.remove(QStringLiteral("</A>"));
        inner.remove(QStringLiteral("</A"));
        inner.remove(QStringLiteral(" name=pop"));
        text.replace(start, whole.size(), inner);
        return text;
    }
}

QString fillPopupModel(QString model, const QString &name)
{
    model.replace(QStringLiteral("MODELLO"), name);
    const QString subject = QStringLiteral("Subject...");
    // Spaced and broken forms are first turned into "Subject...", and then every "Subject..."
    // becomes the name. For example, "SUBJECT\r\n..." ends up as the page's name.
    for (const char *variant :
         {"subject\r\n...", "SUBJECT\r\n...", "Subject\r\n ...", "subject\r\n ...", "SUBJECT\r\n ...", "Subject \r\n...",
          "subject \r\n...", "SUBJECT \r\n...", "subject...", "SUBJECT...", "Subject ...", "subject ...", "SUBJECT ..."})
        model.replace(QLatin1String(variant), subject);
    return model.replace(subject, name);
}

namespace {

// The positioned boxes of a page: the style values that place an element.
const QRegularExpression &styleValue()
{
    static const QRegularExpression re(QStringLiteral("\\bstyle\\s*=\\s*\"([^\"]*)\""),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &placeValue()
{
    // The lookbehind keeps out properties that only end in these words, such as margin-left,
    // border-top or line-height.
    static const QRegularExpression re(QStringLiteral("(?<![-\\w])(LEFT|TOP|WIDTH|HEIGHT)\\s*:\\s*(\\d+)px"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool isPositioned(const QString &style)
{
    static const QRegularExpression absolute(QStringLiteral("POSITION\\s*:\\s*absolute"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Only absolutely placed boxes take part in fitting; other style values are copied unchanged.
    return absolute.match(style).hasMatch();
}

} // namespace

QString fitPageToWindow(const QString &page, int width, int height)
{
    // How far the boxes reach, and the margin before the nearest ones, kept on
    // the far side too.
    int right = 0, bottom = 0;
    int marginX = width, marginY = height;
    for (auto it = styleValue().globalMatch(page); it.hasNext();) {
        const QString style = it.next().captured(1);
        if (!isPositioned(style))
            continue;
        // A value the style does not give counts as 0. Each match names one of the four, so the
        // index is always found.
        int place[4] = {0, 0, 0, 0}; // left, top, width, height
        for (auto p = placeValue().globalMatch(style); p.hasNext();) {
            const QRegularExpressionMatch m = p.next();
            static const QStringList names{QStringLiteral("LEFT"), QStringLiteral("TOP"), QStringLiteral("WIDTH"),
                                           QStringLiteral("HEIGHT")};
            place[names.indexOf(m.captured(1).toUpper())] = m.captured(2).toInt();
        }
        right = std::max(right, place[0] + place[2]);
        bottom = std::max(bottom, place[1] + place[3]);
        marginX = std::min(marginX, place[0]);
        marginY = std::min(marginY, place[1]);
    }
    // If no positioned box reaches past 0 on either axis, the page is returned as it was.
    if (right == 0 && bottom == 0)
        return page;
    // The margin before the nearest box is counted again past the far edge. For a 500 by 350
    // window and one box at left 20, top 10, sized 600 by 200: right is 620, bottom 210, and scale
    // is min(1, 500/640, 350/220) = 0.78125.
    const double scale = std::min({1.0, double(width) / (right + marginX), double(height) / (bottom + marginY)});
    if (scale >= 1.0)
        return page;

    QString out;
    out.reserve(page.size());
    qsizetype done = 0;
    for (auto it = styleValue().globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString style = m.captured(1);
        // Unpositioned style values are skipped here and copied with the text around them, since
        // done only moves past rewritten ones.
        if (!isPositioned(style))
            continue;
        QString fitted;
        qsizetype from = 0;
        // Each of the four values is scaled in place. The example box becomes left 15, top 7,
        // sized 468 by 156, so its right edge 483 plus the margin of 15 stays within 500.
        for (auto p = placeValue().globalMatch(style); p.hasNext();) {
            const QRegularExpressionMatch v = p.next();
            fitted += QStringView(style).mid(from, v.capturedStart(2) - from);
            // Down, so that the far edges stay inside the window.
            fitted += QString::number(int(v.captured(2).toInt() * scale));
            from = v.capturedEnd(2);
        }
        fitted += QStringView(style).mid(from);
        out += QStringView(page).mid(done, m.capturedStart(1) - done);
        out += fitted;
        done = m.capturedEnd(1);
    }
    out += QStringView(page).mid(done);
    return out;
}

} // namespace veld
