/*
 * Finds one element's tag in a page text and rewrites it there: its position, its picture size,
 * its picture caption, or the page body's background. Each public routine scans the text for
 * candidate tags and picks one by matching position values with findValueWithEnding, by name, or
 * by a score. It rebuilds that tag with a per-tag helper such as movedElementText, resizedImageTag
 * or captionedImageTag. It then replaces every identical copy of the old tag text in the page.
 * Nothing is kept between calls and no file is read or written.
 */
#include "elements/element_geometry.h"

#include "common/markup_escape.h"
#include "platform/files/win_files.h"

#include <QRegularExpression>

namespace veld {

namespace {

// A match that ends exactly at the end of the text does not count, so "LEFT: 10" at the very end
// is not accepted.
bool endsValue(const QString &text, int at)
{
    if (at >= text.size())
        return false;
    if (text.mid(at, 2) == QStringLiteral("px"))
        return true;
    const QChar c = text.at(at);
    return c == u';' || c == u' ' || c == u'>' || c == u'"';
}

bool standsAt(const QString &text, const QString &prefix, const QString &value)
{
    return findValueWithEnding(text, prefix, value) >= 0;
}

// Each pair replaced in order, case-sensitively.
QString replacedAll(QString text, std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    // Order matters: a later pair sees the text the earlier pairs produced, which
    // setImageCaptionHtml relies on.
    for (const auto &[from, to] : pairs)
        text.replace(QLatin1String(from), QLatin1String(to));
    return text;
}

// The end (exclusive, 0-based) of the attribute value starting at valueAt:
// a quoted value runs to its closing quote, a bare one to a blank or ">".
int attributeValueEnd(const QString &tag, int valueAt)
{
    // An unclosed quote runs to the tag's last character, which is left in place so the tag keeps
    // its closing ">".
    if (valueAt < tag.size() && (tag.at(valueAt) == u'"' || tag.at(valueAt) == u'\'')) {
        const int close = tag.indexOf(tag.at(valueAt), valueAt + 1);
        return close < 0 ? tag.size() - 1 : close + 1;
    }
    int i = valueAt;
    while (i < tag.size() && tag.at(i) != u' ' && tag.at(i) != u'>' && tag.at(i) != u'\t'
           && tag.at(i) != u'\r' && tag.at(i) != u'\n')
        ++i;
    return i;
}

// The tag without every attribute of that name (any case), with the blank before it.
QString withoutAttribute(QString tag, const QString &name)
{
    // The leading \s stops "alt" from matching inside a longer name such as "xalt"; the blank, the
    // name and the value are removed together.
    const QRegularExpression re(QStringLiteral("\\s") + QRegularExpression::escape(name) + QStringLiteral("\\s*=\\s*"),
                                QRegularExpression::CaseInsensitiveOption);
    // Each pass removes at least the matched text, so the loop ends once no such attribute is
    // left.
    for (;;) {
        const QRegularExpressionMatch m = re.match(tag);
        if (!m.hasMatch())
            return tag;
        const int end = attributeValueEnd(tag, int(m.capturedEnd()));
        tag.remove(int(m.capturedStart()), end - int(m.capturedStart()));
    }
}

// Characters the page file's code page cannot hold, as character references.
QString withAnsiReferences(const QString &text)
{
    QString out;
    // A character whose encode-then-decode round trip through the page code page does not give it
    // back is written as its decimal code point. For example, U+4E2D becomes "&#20013;".
    for (char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (files::decodeAnsi(files::encodeAnsi(one)) == one)
            out += one;
        else
            out += QStringLiteral("&#%1;").arg(quint32(c));
    }
    return out;
}

// Whether the tag's name attribute (any case) is exactly name, quoted or bare.
bool tagNamed(const QString &tag, const QString &name)
{
    static const QRegularExpression re(QStringLiteral("\\sname\\s*=\\s*"), QRegularExpression::CaseInsensitiveOption);
    for (QRegularExpressionMatchIterator it = re.globalMatch(tag); it.hasNext();) {
        const int valueAt = int(it.next().capturedEnd());
        QString value = tag.mid(valueAt, attributeValueEnd(tag, valueAt) - valueAt);
        // Matching outer quotes are stripped, so name="slide", name='slide' and name=slide all
        // equal "slide".
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        if (value == name)
            return true;
    }
    return false;
}

} // namespace

int findValueWithEnding(const QString &text, const QString &prefix, const QString &value)
{
    if (value.isEmpty())
        return -1;
    const QString wanted = prefix + value;
    // After a rejected hit the search goes on from the next character. Example: with value "23",
    // "LEFT: 238px" is skipped because '8' does not end a value.
    for (int at = text.indexOf(wanted); at >= 0; at = text.indexOf(wanted, at + 1))
        if (endsValue(text, at + int(wanted.size())))
            return at;
    return -1;
}

QString elementValueText(const QString &elementText, const QString &word)
{
    // Example: "...LEFT: 120px; TOP: 40px" gives "LEFT: 120", because the first "px" after "LEFT"
    // stops it.
    const int at = elementText.indexOf(word);
    if (at < 0)
        return {};
    const int from = at + int(word.size());
    for (const QString &end : {QStringLiteral("px"), QStringLiteral(";"), QStringLiteral("\"")}) {
        const int stop = elementText.indexOf(end, from);
        if (stop >= 0)
            return elementText.mid(at, stop - at);
    }
    return {};
}

QString Set_Element_Position_Html(const QString &html, QString &left, QString &top, const QString &kind,
                                  const QString &oldTop, const QString &oldLeft, const QString &name)
{
    const bool span = kind == QStringLiteral("SPAN");
    // Any other kind leaves the text untouched.
    if (!span && kind != QStringLiteral("IMG"))
        return html;
    const QString open = span ? QStringLiteral("<SPAN") : QStringLiteral("<IMG");
    const QString close = span ? QStringLiteral("</SPAN>") : QStringLiteral(">");
    const QString named = QStringLiteral("name=") + (name.isEmpty() ? QStringLiteral("slide") : name);

    QString element;
    // An open tag with no closing text after it ends the whole search with html unchanged, even if
    // a later element would have matched.
    for (int at = html.indexOf(open); at >= 0; at = html.indexOf(open, at + 1)) {
        const int end = html.indexOf(close, at);
        if (end < 0)
            return html;
        // A SPAN element ends at the first character of its closing tag.
        const QString candidate = html.mid(at, end + (span ? 1 : int(close.size())) - at);
        // Pictures inserted together stand at one place: a named one is told by its name.
        const bool isIt = span ? (candidate.contains(named) && candidate.contains(QStringLiteral("<IMG")))
            : !name.isEmpty()  ? tagNamed(candidate, name)
                               : (standsAt(candidate, QStringLiteral("LEFT: "), oldLeft)
                                  && standsAt(candidate, QStringLiteral("TOP: "), oldTop));
        if (isIt) {
            element = candidate;
            break;
        }
    }
    if (element.isEmpty())
        return html;

    // Read mode: "LEFT: 120px" yields left "120". The out-parameters are only filled here; the
    // caller's values stay as they were in every other path.
    if (span && left.isEmpty() && top.isEmpty()) {
        left = elementValueText(element, QStringLiteral("LEFT")).remove(QStringLiteral("LEFT: "));
        top = elementValueText(element, QStringLiteral("TOP")).remove(QStringLiteral("TOP: "));
        return html;
    }
    // Every identical copy of the element text is moved, not just the one found.
    return QString(html).replace(element, movedElementText(element, left, top));
}

QString movedElementText(const QString &element, const QString &left, const QString &top)
{
    const QString leftText = elementValueText(element, QStringLiteral("LEFT"));
    const QString topText = elementValueText(element, QStringLiteral("TOP"));
    QString changed = element;
    // Because the value text stops before "px", the unit survives. "LEFT: 10px" with left "30"
    // becomes "LEFT: 30px".
    if (!leftText.isEmpty())
        changed.replace(leftText, QStringLiteral("LEFT: ") + left);
    if (!topText.isEmpty())
        changed.replace(topText, QStringLiteral("TOP: ") + top);
    return changed;
}

QString normaliseTagNames(const QString &html)
{
    return replacedAll(html, {{"<img", "<IMG"}, {"<Img", "<IMG"}, {"<a", "<A"}, {"<body", "<BODY"}, {"<Body", "<BODY"}});
}

QString Set_Image_Size_Html(QString &html, const QString &oldTop, const QString &oldLeft,
                            const QString &oldHeight, const QString &oldWidth, const QString &newHeight,
                            const QString &newWidth, const QString &name, const QString &zIndex)
{
    // The caller's html is normalised in place even when no tag matches, so later searches for
    // "<IMG" find every spelling.
    html = normaliseTagNames(html);
    QString tag;
    for (int at = html.indexOf(QStringLiteral("<IMG")); at >= 0; at = html.indexOf(QStringLiteral("<IMG"), at + 1)) {
        const int end = html.indexOf(u'>', at);
        if (end < 0)
            break;
        const QString candidate = html.mid(at, end + 1 - at);
        int score = 0;
        // A name that occurs anywhere in the tag scores 10 and settles the choice alone. Without a
        // name, three of the four position, height and z-index tests must hold, for example LEFT,
        // TOP and height.
        if (!name.isEmpty() && candidate.contains(name))
            score += 10;
        if (standsAt(candidate, QStringLiteral("LEFT: "), oldLeft))
            score += 1;
        if (standsAt(candidate, QStringLiteral("TOP: "), oldTop))
            score += 1;
        if (!oldHeight.isEmpty() && candidate.contains(oldHeight))
            score += 1;
        const QString upper = candidate.toUpper();
        if (!zIndex.isEmpty()
            && (upper.contains(QStringLiteral("Z-INDEX: ") + zIndex) || upper.contains(QStringLiteral("Z-INDEX= ") + zIndex)))
            score += 1;
        // The first tag reaching 3 wins; later, better-scoring tags are not examined.
        if (score >= 3) {
            tag = candidate;
            break;
        }
    }
    if (tag.isEmpty())
        return html;
    return QString(html).replace(tag, resizedImageTag(tag, oldHeight, oldWidth, newHeight, newWidth));
}

QString resizedImageTag(const QString &tag, const QString &oldHeight, const QString &oldWidth,
                        const QString &newHeight, const QString &newWidth)
{
    // A value is replaced only where it stands whole ("HEIGHT: 50" is not in "HEIGHT: 500px").
    auto setSize = [](QString &t, const QString &styleWord, const QString &attribute, const QString &oldValue,
                      const QString &newValue) {
        for (const QString &prefix : {styleWord, attribute}) {
            const int at = findValueWithEnding(t, prefix, oldValue);
            if (at >= 0) {
                // Only the first whole occurrence under the first matching spelling is replaced.
                // An empty oldValue never matches, so it counts as lacking.
                t.replace(at, prefix.size() + oldValue.size(), prefix + newValue);
                return true;
            }
        }
        return false;
    };
    QString changed = tag;
    const bool hasHeight = setSize(changed, QStringLiteral("HEIGHT: "), QStringLiteral("height="), oldHeight, newHeight);
    const bool hasWidth = setSize(changed, QStringLiteral("WIDTH: "), QStringLiteral("width="), oldWidth, newWidth);
    // The closing ">" is dropped so missing attributes can be appended before it is put back.
    // Example: only "HEIGHT: 50px" present, old 50 new 80, gives "HEIGHT: 80px" plus an appended "
    // width=" + newWidth.
    changed.chop(1);
    changed += u' ';
    if (!hasHeight && !hasWidth)
        changed += QStringLiteral(" height=") + newHeight + QStringLiteral("px width=") + newWidth + QStringLiteral("px");
    else if (!hasHeight)
        changed += QStringLiteral(" height=") + newHeight;
    else if (!hasWidth)
        changed += QStringLiteral(" width=") + newWidth;
    changed += u'>';
    return changed;
}

QString setImageCaptionHtml(const QString &html, const QString &left, const QString &top,
                               const QString &zIndex, const QString &oldCaption, const QString &newCaption,
                               bool *found)
{
    if (found)
        *found = false;
    // Unlike the size routine, the caption routine matches "<img" in any case, since it does not
    // normalise the text first.
    static const QRegularExpression imgOpen(QStringLiteral("<img"), QRegularExpression::CaseInsensitiveOption);
    QString tag;
    for (int at = html.indexOf(imgOpen); at >= 0; at = html.indexOf(imgOpen, at + 1)) {
        const int end = html.indexOf(u'>', at);
        if (end < 0)
            break;
        const QString candidate = html.mid(at, end + 1 - at);
        // Positions are read in either spelling, "LEFT: 10px" or "left=10".
        const QString positions = replacedAll(candidate, {{"left:", "LEFT="}, {"Left:", "LEFT="}, {"LEFT:", "LEFT="},
                                                          {"left=", "LEFT="}, {"Left=", "LEFT="}, {"top:", "TOP="},
                                                          {"Top:", "TOP="}, {"TOP:", "TOP="}, {"top=", "TOP="},
                                                          {"Top=", "TOP="}, {"LEFT=", "LEFT= "}, {"TOP=", "TOP= "},
                                                          {"LEFT=  ", "LEFT= "}, {"TOP=  ", "TOP= "}});
        // An empty zIndex is contained in any tag, so the match then rests on position alone.
        if (standsAt(positions, QStringLiteral("LEFT= "), left) && standsAt(positions, QStringLiteral("TOP= "), top)
            && positions.toUpper().contains(zIndex.toUpper())) {
            tag = candidate;
            break;
        }
    }
    if (tag.isEmpty())
        return html;
    if (found)
        *found = true;
    Q_UNUSED(oldCaption);
    return QString(html).replace(tag, captionedImageTag(tag, newCaption));
}

QString captionedImageTag(const QString &tag, const QString &newCaption)
{
    // The caption in the attribute: escaped, its line ends kept as character references.
    QString value = withAnsiReferences(escapeHtmlAttribute(newCaption));
    // A CR LF pair still present after escaping is stored as references so the attribute stays on
    // one line.
    value.replace(QStringLiteral("\r\n"), QStringLiteral("&#13;&#10;"));
    // The attribute is removed in any case, so an existing "ALT" or "alt" is replaced, not
    // duplicated.
    QString changed = withoutAttribute(tag, QStringLiteral("alt"));
    changed.chop(1);
    // A self-closing tag loses its "/" here and gets " />" back at the end, so the new attribute
    // lands inside the tag.
    if (changed.endsWith(u'/'))
        changed.chop(1);
    if (!changed.endsWith(u' '))
        changed += u' ';
    changed += QStringLiteral("ALT=\"") + value + QStringLiteral("\"");
    changed += tag.endsWith(QStringLiteral("/>")) ? QStringLiteral(" />") : QStringLiteral(">");
    return changed;
}

QString normaliseBackgroundNames(const QString &html)
{
    return replacedAll(html, {{"<body", "<BODY"}, {"<Body", "<BODY"}, {"Bgcolor", "bgcolor"}, {"BgColor", "bgcolor"},
                              {"bgColor", "bgcolor"}, {"BGCOLOR", "bgcolor"}, {"BackGround", "background"},
                              {"Background", "background"}, {"BACKGROUND", "background"}});
}

QString writeBackgroundHtml(const QString &html, const QString &colour, const QString &picture)
{
    // The match is case-sensitive and needs a blank or ">" after BODY, so the text should come
    // from normaliseBackgroundNames; "<BODYX" is not taken.
    static const QRegularExpression bodyOpen(QStringLiteral("<BODY(?=[\\s>])"));
    const QRegularExpressionMatch m = bodyOpen.match(html);
    if (!m.hasMatch())
        return html;
    const int at = int(m.capturedStart());
    const int end = html.indexOf(u'>', at);
    if (end < 0)
        return html;
    const QString tag = html.mid(at, end + 1 - at);
    // A picture wins over a colour; the colour is written only when picture is empty.
    const QString attribute = picture.isEmpty()
        ? QStringLiteral("bgcolor=\"") + escapeHtmlAttribute(colour) + u'"'
        : QStringLiteral("background=\"") + escapeHtmlAttribute(picture) + u'"';
    // The body's own background attributes give way to the new one.
    QString changed = withoutAttribute(withoutAttribute(tag, QStringLiteral("background")), QStringLiteral("bgcolor"));
    // Position 5 is just after "<BODY". Example: '<BODY bgcolor="#fff" text=black>' with picture
    // "a.gif" becomes '<BODY background="a.gif" text=black>'.
    changed.insert(5, u' ' + attribute);
    QString out = html;
    out.replace(at, tag.size(), changed);
    return out;
}

} // namespace veld
