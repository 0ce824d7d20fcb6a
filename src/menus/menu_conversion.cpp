/*
 * Turns a page's cascade-menu placeholder picture into the HTML block that loads the website's
 * menu style sheet and script. convertMenuPlaceholder first runs normaliseMenuTags, which
 * upper-cases the tag names and the height/width names that the later case-sensitive searches look
 * for. In move mode it then removes the earlier menu block, finds the placeholder element and
 * replaces it with menuBlock's output. menuBlock reads Z-INDEX, LEFT, TOP, WIDTH and HEIGHT from
 * the element through a small tag scanner (tagEnd, attributesOf, styleProperties).
 * Conv_MenuOrizzont supplies the font style that menuFontStyle reads from the site's reference.js.
 */
#include "menus/menu_conversion.h"

#include "common/shared_state.h"
#include "editor/conversion_services.h"
#include "menus/menu_files.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"

#include <QRegularExpression>

namespace veld {

namespace {

const QString kPlaceholder = QStringLiteral("cascade-menu.jpg");

bool isNameChar(QChar c)
{
    // Characters that may make up a tag or attribute name, namespaced names such as "xml:lang"
    // included.
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

// The end of the tag starting at lt (the index of its ">"), quoted attribute
// values skipped; -1 when the text ends first.
qsizetype tagEnd(const QString &s, qsizetype lt)
{
    const qsizetype n = s.size();
    qsizetype i = lt + 1;
    while (i < n) {
        const QChar c = s.at(i);
        if (c == u'>')
            return i;
        // Only a quote right after "=" (spaces allowed) opens a value, so a ">" inside title="a>b"
        // does not end the tag; a quote anywhere else is an ordinary character.
        if (c == u'=') {
            ++i;
            while (i < n && s.at(i).isSpace())
                ++i;
            if (i < n && (s.at(i) == u'"' || s.at(i) == u'\'')) {
                const qsizetype close = s.indexOf(s.at(i), i + 1);
                // An unclosed quoted value means the tag never ends within this text.
                if (close < 0)
                    return -1;
                i = close + 1;
            }
            continue;
        }
        ++i;
    }
    return -1;
}

// One attribute of a tag, with positions inside the tag text so that callers can rewrite it in
// place; valueAt and valueLength stay 0 for an attribute written without "=".
struct Attribute {
    QString name;
    qsizetype nameAt = 0;  // in the tag
    qsizetype valueAt = 0; // first character of the value, quotes excluded
    qsizetype valueLength = 0;
};

// The attributes of one tag text ("<NAME ...>").
QList<Attribute> attributesOf(const QString &tag)
{
    QList<Attribute> found;
    // The last character is taken to be ">": tagsOf and tagEnd only give tags that end with it.
    const qsizetype n = tag.size() - 1; // the closing ">"
    qsizetype i = 1;
    // Skips "<" and the tag name, so scanning "<IMG src=x>" starts at index 4.
    while (i < n && isNameChar(tag.at(i)))
        ++i;
    while (i < n) {
        // Spaces, "/" and stray quotes cannot start a name and are stepped over one at a time.
        if (!isNameChar(tag.at(i))) {
            ++i;
            continue;
        }
        Attribute a;
        a.nameAt = i;
        while (i < n && isNameChar(tag.at(i)))
            ++i;
        a.name = tag.mid(a.nameAt, i - a.nameAt);
        qsizetype j = i;
        while (j < n && tag.at(j).isSpace())
            ++j;
        if (j < n && tag.at(j) == u'=') {
            ++j;
            while (j < n && tag.at(j).isSpace())
                ++j;
            if (j < n && (tag.at(j) == u'"' || tag.at(j) == u'\'')) {
                const qsizetype close = tag.indexOf(tag.at(j), j + 1);
                a.valueAt = j + 1;
                // An unclosed quote runs the value to the end of the tag.
                a.valueLength = (close < 0 ? n : close) - a.valueAt;
                i = close < 0 ? n : close + 1;
            } else {
                // An unquoted value runs to the next space; border=0 gives valueLength 1.
                a.valueAt = j;
                while (j < n && !tag.at(j).isSpace())
                    ++j;
                a.valueLength = j - a.valueAt;
                i = j;
            }
        }
        found.append(a);
    }
    return found;
}

// The properties of a style value: upper-case names to trimmed values.
QList<std::pair<QString, QString>> styleProperties(const QString &style)
{
    QList<std::pair<QString, QString>> props;
    for (const QString &part : style.split(u';')) {
        const qsizetype colon = part.indexOf(u':');
        // Splitting at the first colon keeps later colons in the value, and colon > 0 drops
        // nameless parts such as the empty text after a trailing ";". For example "z-index: 5;
        // left:10px" gives ("Z-INDEX","5") and ("LEFT","10px").
        if (colon > 0)
            props.append({part.left(colon).trimmed().toUpper(), part.mid(colon + 1).trimmed()});
    }
    return props;
}

QString normaliseTag(QString tag)
{
    // Prefix matches on these exact spellings only; other mixed-case forms such as "<SPan" stay as
    // they are, and only the first match is applied.
    static const std::pair<const char *, const char *> names[] = {
        {"<img", "<IMG"}, {"<Img", "<IMG"}, {"<a", "<A"},       {"<body", "<BODY"}, {"<Body", "<BODY"},
        {"<div", "<DIV"}, {"</div", "</DIV"}, {"<td", "<TD"},   {"<Span", "<SPAN"}, {"</Span", "</SPAN"},
        {"<span", "<SPAN"}, {"</span", "</SPAN"},
    };
    for (const auto &[from, to] : names) {
        if (tag.startsWith(QLatin1String(from))) {
            tag.replace(0, qsizetype(qstrlen(from)), QLatin1String(to));
            break;
        }
    }
    // Each replacement below keeps the text's length, so the positions attributesOf found stay
    // valid while the tag is rewritten.
    for (const Attribute &a : attributesOf(tag)) {
        // Only lower-case height/width directly followed by "=" is upper-cased.
        if ((a.name == QStringLiteral("height") || a.name == QStringLiteral("width"))
            && tag.mid(a.nameAt + a.name.size(), 1) == QStringLiteral("="))
            tag.replace(a.nameAt, a.name.size(), a.name.toUpper());
        if (a.name.compare(QStringLiteral("style"), Qt::CaseInsensitive) != 0)
            continue;
        // Property names only: "max-width" and text inside values stay.
        qsizetype at = a.valueAt;
        const qsizetype end = a.valueAt + a.valueLength;
        // Walks the style value one property at a time: skip spaces, upper-case a leading
        // "height:" or "width:", then jump past the next ";". In style="max-width:5px; height:3px"
        // only the second becomes "HEIGHT:".
        while (at < end) {
            while (at < end && tag.at(at).isSpace())
                ++at;
            for (const char *name : {"height:", "width:"}) {
                const QLatin1String word(name);
                if (at + word.size() <= end && QStringView(tag).mid(at, word.size()) == word)
                    tag.replace(at, word.size(), QString(word).toUpper());
            }
            const qsizetype semi = tag.indexOf(u';', at);
            // A ";" found beyond this value belongs to a later attribute and ends the walk.
            at = semi < 0 || semi >= end ? end : semi + 1;
        }
    }
    return tag;
}

// A position value as the menu table takes it: a signed number with its unit
// (pixels when it has none); "" when it is no plain length.
QString length(const QString &value)
{
    // " 12.5 PX" gives "12.5px", "10" gives "10px", and "auto" or "calc(...)" gives "".
    static const QRegularExpression re(QStringLiteral("^([-+]?\\d+(?:\\.\\d+)?)\\s*(px|%|em|pt)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(value.trimmed());
    if (!m.hasMatch())
        return {};
    return m.captured(1) + (m.captured(2).isEmpty() ? QStringLiteral("px") : m.captured(2).toLower());
}

// The value of one property in the element: the first tag that sets it in its
// style, else (width and height) as an attribute.
QString property(const QStringList &tags, const QString &name, bool attributeToo)
{
    // Tags are searched in order and the first hit wins; within a tag the style wins over an
    // attribute. Style names are compared after upper-casing, so name must be upper case.
    for (const QString &tag : tags) {
        const QList<Attribute> attributes = attributesOf(tag);
        for (const Attribute &a : attributes) {
            if (a.name.compare(QStringLiteral("style"), Qt::CaseInsensitive) != 0)
                continue;
            for (const auto &[prop, value] : styleProperties(tag.mid(a.valueAt, a.valueLength)))
                if (prop == name)
                    return value;
        }
        if (!attributeToo)
            continue;
        for (const Attribute &a : attributes)
            if (a.name.compare(name, Qt::CaseInsensitive) == 0 && a.valueLength > 0)
                return tag.mid(a.valueAt, a.valueLength);
    }
    return {};
}

// The element's opening tags in order, with closing tags skipped; the scan stops at a tag that
// never ends.
QStringList tagsOf(const QString &element)
{
    QStringList tags;
    for (qsizetype lt = element.indexOf(u'<'); lt >= 0; lt = element.indexOf(u'<', lt + 1)) {
        if (lt + 1 < element.size() && element.at(lt + 1) == u'/')
            continue;
        const qsizetype end = tagEnd(element, lt);
        if (end < 0)
            break;
        tags.append(element.mid(lt, end - lt + 1));
        // Resuming after ">" keeps a "<" inside a quoted value from being taken as a tag.
        lt = end;
    }
    return tags;
}

QString menuBlock(const QString &fontStyle, const QString &element)
{
    // Each slot falls back to "0px" when missing or not a plain length. With IMG width=100 and a
    // SPAN styled "LEFT: 10px; TOP: 20px", the table gets LEFT: 10px; WIDTH: 100px; TOP: 20px.
    // LEFT and TOP come from styles only.
    const QStringList tags = tagsOf(element);
    const auto slot = [&](const char *name, bool attributeToo) {
        const QString v = length(property(tags, QLatin1String(name), attributeToo));
        return v.isEmpty() ? QStringLiteral("0px") : v;
    };
    static const QRegularExpression whole(QStringLiteral("^[-+]?\\d+$"));
    QString z = property(tags, QStringLiteral("Z-INDEX"), false);
    // A Z-INDEX that is not a whole number, or is missing, becomes "0".
    if (!whole.match(z).hasMatch())
        z = QStringLiteral("0");
    const QString script = QStringLiteral("<SCRIPT language=JavaScript>caricamy(0)</SCRIPT>");
    // Only italic shows here; "Bold" on its own leaves the script unwrapped.
    const bool italic = fontStyle == QStringLiteral("Italic") || fontStyle == QStringLiteral("Bold Italic");
    return QStringLiteral("  <LINK  href='media/img/vant.css' type=text/css rel=stylesheet></LINK>\r\n"
                          "  <SCRIPT language=JavaScript1.2  src='media/img/menu_items.js'></SCRIPT>\r\n"
                          "  <DIV>\r\n"
                          "  <TABLE style=\"Z-INDEX: ")
        + z + QStringLiteral("; LEFT: ") + slot("LEFT", false) + QStringLiteral("; WIDTH: ") + slot("WIDTH", true)
        + QStringLiteral("; TOP: ") + slot("TOP", false) + QStringLiteral("; position: absolute; HEIGHT: ")
        + slot("HEIGHT", true)
        + QStringLiteral(";\" cellSpacing=0 cellPadding=0 border=0>\r\n"
                         "    <TR>\r\n"
                         "      <TD>\r\n"
                         "        ")
        + (italic ? QStringLiteral("<EM>") + script + QStringLiteral("</EM>") : script)
        + QStringLiteral("\r\n"
                         "      </TD>\r\n"
                         "    </TR>\r\n"
                         "   </TABLE>\r\n"
                         "   </DIV>\r\n");
}

bool holdsPlaceholderPicture(const QString &element)
{
    // Tags are upper case here after normalisation; the file name may stand anywhere in the IMG
    // tag.
    for (const QString &tag : tagsOf(element))
        if (tag.startsWith(QStringLiteral("<IMG")) && tag.contains(kPlaceholder))
            return true;
    return false;
}

// The placeholder element: the first SPAN (no SPAN inside it) holding the
// placeholder picture, else the first placeholder IMG; "" when none.
QString placeholderElement(const QString &text)
{
    const QString span = QStringLiteral("<SPAN");
    const QString spanEnd = QStringLiteral("</SPAN>");
    // Each SPAN runs to the first "</SPAN>" after it; a candidate holding another "<SPAN" is
    // rejected, which picks an innermost SPAN.
    for (qsizetype at = text.indexOf(span); at >= 0; at = text.indexOf(span, at + 1)) {
        const qsizetype end = text.indexOf(spanEnd, at);
        if (end < 0)
            break;
        const QString candidate = text.mid(at, end + spanEnd.size() - at);
        if (candidate.indexOf(span, 1) < 0 && holdsPlaceholderPicture(candidate))
            return candidate;
    }
    // Fallback for a placeholder picture with no SPAN around it: just the IMG tag.
    for (qsizetype at = text.indexOf(QStringLiteral("<IMG")); at >= 0;
         at = text.indexOf(QStringLiteral("<IMG"), at + 1)) {
        const qsizetype end = tagEnd(text, at);
        if (end < 0)
            break;
        const QString candidate = text.mid(at, end + 1 - at);
        if (candidate.contains(kPlaceholder))
            return candidate;
    }
    return {};
}

// The menu block an earlier conversion left: from its own "<LINK" (no other
// "<LINK" inside) to the first "</DIV>" after it, holding "caricamy(0)".
QString oldMenuBlock(const QString &text)
{
    const QString link = QStringLiteral("<LINK");
    const QString divEnd = QStringLiteral("</DIV>");
    for (qsizetype at = text.indexOf(link); at >= 0; at = text.indexOf(link, at + 1)) {
        const qsizetype end = text.indexOf(divEnd, at);
        if (end < 0)
            break;
        const QString candidate = text.mid(at, end + divEnd.size() - at);
        // The block menuBlock writes begins with "<LINK" and ends with its "</DIV>", so this finds
        // it again.
        if (candidate.contains(QStringLiteral("caricamy(0)")) && candidate.indexOf(link, 1) < 0)
            return candidate;
    }
    return {};
}

} // namespace

QString menuFontStyle(const QString &siteFolder)
{
    try {
        const QString path = siteFolder + QStringLiteral("media\\img\\reference.js");
        if (!files::fileExists(path))
            return {};
        // Reads the line referenceJsText writes. Any FileError gives "", so the menu is converted
        // without italics.
        return Get_Setting_Value(files::readAllText(path), QStringLiteral("txtFontStile.Text = "));
    } catch (const FileError &) {
        return {};
    }
}

QString normaliseMenuTags(const QString &html)
{
    QString out;
    out.reserve(html.size() + 16);
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = html.indexOf(u'<', i);
        // With no "<" left, or "<" as the last character, the rest is copied unchanged.
        if (lt < 0 || lt + 1 >= n) {
            out += QStringView(html).mid(i);
            break;
        }
        out += QStringView(html).mid(i, lt - i);
        // Comments are copied whole; an unclosed one runs to the end.
        if (QStringView(html).mid(lt, 4) == QLatin1String("<!--")) {
            const qsizetype close = html.indexOf(QStringLiteral("-->"), lt + 4);
            const qsizetype stop = close < 0 ? n : close + 3;
            out += QStringView(html).mid(lt, stop - lt);
            i = stop;
            continue;
        }
        const QChar next = html.at(lt + 1);
        // A "<" that starts no tag, as in "a < b", is plain text.
        if (!next.isLetter() && next != u'/') {
            out += u'<';
            i = lt + 1;
            continue;
        }
        const qsizetype end = tagEnd(html, lt);
        // An unfinished tag is copied raw.
        if (end < 0) {
            out += QStringView(html).mid(lt);
            break;
        }
        const QString tag = html.mid(lt, end - lt + 1);
        out += normaliseTag(tag);
        i = end + 1;
        // Script and style contents are no markup.
        for (const char *raw : {"script", "style"}) {
            const QLatin1String name(raw);
            // After an opening SCRIPT or STYLE tag, its content up to "</script" or "</style" (any
            // case) is copied untouched. The check on the character after the name keeps
            // "<scripts" or "<styled" from matching.
            if (tag.size() > name.size() + 1 && QStringView(tag).mid(1, name.size()).compare(name, Qt::CaseInsensitive) == 0
                && !isNameChar(tag.at(name.size() + 1))) {
                const qsizetype close = html.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
                const qsizetype stop = close < 0 ? n : close;
                out += QStringView(html).mid(i, stop - i);
                i = stop;
            }
        }
    }
    return out;
}

QString convertMenuPlaceholder(const QString &html, const QString &fontStyle, bool bMuovi)
{
    QString text = normaliseMenuTags(html);
    // Move mode requires an existing menu block and returns "" without one. remove takes out every
    // identical copy.
    if (bMuovi) {
        const QString old = oldMenuBlock(text);
        if (old.isEmpty())
            return {};
        text.remove(old);
    }
    const QString element = placeholderElement(text);
    if (element.isEmpty())
        return {};
    // replace exchanges every identical copy of the element's text for the block.
    return text.replace(element, menuBlock(fontStyle, element));
}

QString Conv_MenuOrizzont(const QString &s, bool bMuovi)
{
    // The font style is read again from the current site folder on every call.
    return convertMenuPlaceholder(s, menuFontStyle(sPercorsoSito), bMuovi);
}

} // namespace veld
