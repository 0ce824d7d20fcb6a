#include "platform/surface/page_writer.h"

#include "platform/surface/ascii_case.h"

#include <algorithm>

namespace veld::surface {

namespace {

const QLatin1String kCrLf("\r\n");

// How a character can stand in a page: as itself, as a character reference
// (which a reader turns back into the same character) or not at all. Controls,
// DEL and the five code points Windows-1252 leaves undefined are read back only
// from a reference (raw, a reader takes them for damage); NUL, the other C1
// controls and lone surrogates have no form that reads back as themselves.
enum class CharForm { Raw, Reference, Dropped };

CharForm formOf(char32_t c)
{
    if (c == '\t' || c == '\n' || c == '\f' || c == '\r')
        return CharForm::Raw;
    if (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return CharForm::Dropped;
    if (c < 0x20 || c == 0x7F)
        return CharForm::Reference;
    if (c >= 0x80 && c <= 0x9F)
        return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D ? CharForm::Reference
                                                                           : CharForm::Dropped;
    if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE)
        return CharForm::Reference;
    return isAnsiChar(c) ? CharForm::Raw : CharForm::Reference;
}

void appendReference(QString &out, char32_t c)
{
    out += QLatin1String("&#");
    out += QString::number(uint(c));
    out += QLatin1Char(';');
}

// Text and attribute values: references are read back as characters.
void appendChar(QString &out, char32_t c)
{
    switch (formOf(c)) {
    case CharForm::Raw: out += QChar(char16_t(c)); break;
    case CharForm::Reference: appendReference(out, c); break;
    case CharForm::Dropped: break;
    }
}

// Characters written as they stand in every context: printable ASCII and
// Latin-1 (tab included); the rest goes through formOf().
bool isPlain(char16_t u)
{
    return (u >= 0x20 && u < 0x7F) || (u >= 0xA1 && u <= 0xFF) || u == '\t';
}

// Calls fn for each code point that `plain` does not let through as it stands;
// the runs of plain characters between go to `out` in one piece.
template <typename Plain, typename Fn>
void forEachCodePoint(QString &out, QStringView text, Plain plain, Fn fn)
{
    const qsizetype n = text.size();
    qsizetype run = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (plain(u))
            continue;
        if (i > run)
            out.append(text.mid(run, i - run));
        if (QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            fn(QChar::surrogateToUcs4(u, text[i + 1].unicode()), i);
            ++i;
        } else {
            fn(char32_t(u), i);
        }
        run = i + 1;
    }
    if (n > run)
        out.append(text.mid(run, n - run));
}

// How raw text holds a character outside the code page.
enum class RawForm {
    Reference, // "&#N;": comments, the doctype, the other raw text elements
    Script,    // "\uXXXX", as a script reads it in its strings
    Style,     // "\XXXXXX", as a style sheet reads it
};

void appendEscape(QString &out, char32_t c, RawForm form)
{
    if (form == RawForm::Style) {
        out += QLatin1Char('\\');
        out += QString::number(uint(c), 16).rightJustified(6, u'0').toUpper();
        return;
    }
    const auto unit = [&](char16_t u) {
        out += QLatin1String("\\u");
        out += QString::number(uint(u), 16).rightJustified(4, u'0').toUpper();
    };
    if (QChar::requiresSurrogates(c)) {
        unit(QChar::highSurrogate(c));
        unit(QChar::lowSurrogate(c));
    } else {
        unit(char16_t(c));
    }
}

// Raw text (scripts, styles, comments, the doctype): only the line ends and
// the code page are dealt with. A reference would stay as written there, so a
// control character is dropped; a character outside the code page is written
// as the escape its script or style sheet reads, elsewhere as a reference.
void appendRaw(QString &out, QStringView text, RawForm form = RawForm::Reference)
{
    const auto plain = [](char16_t u) { return isPlain(u) || u == 0xA0; };
    forEachCodePoint(out, text, plain, [&](char32_t c, qsizetype i) {
        if (c == '\r') {
            out += kCrLf;
        } else if (c == '\n') {
            if (i == 0 || text[i - 1] != QLatin1Char('\r'))
                out += kCrLf;
        } else if (c < 0x20 && c != '\t' && c != '\f') {
            return;
        } else if (c == 0x7F) {
            return;
        } else if (form != RawForm::Reference && formOf(c) == CharForm::Reference) {
            appendEscape(out, c, form);
        } else {
            appendChar(out, c);
        }
    });
}

void appendAttributeValue(QString &out, QStringView value)
{
    // Every character the switch below rewrites must end a run of plain ones.
    const auto plain = [](char16_t u) { return isPlain(u) && u != '&' && u != '"' && u != '>'; };
    forEachCodePoint(out, value, plain, [&](char32_t c, qsizetype) {
        switch (c) {
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        case '\n': out += QLatin1String("&#10;"); break;
        case 0xA0: out += QLatin1String("&nbsp;"); break;
        default: appendChar(out, c);
        }
    });
}

bool sameNameAs(QStringView name, QLatin1String other)
{
    return equalsAsciiCaseless(name, other);
}

bool alwaysQuoted(QStringView name)
{
    return sameNameAs(name, QLatin1String("style")) || sameNameAs(name, QLatin1String("src"))
           || sameNameAs(name, QLatin1String("href"));
}

bool needsQuotes(QStringView value)
{
    if (value.isEmpty())
        return true;
    for (QChar c : value)
        if (c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('<')
            || c == QLatin1Char('>') || c == QLatin1Char('`'))
            return true;
    return false;
}

void appendAttribute(QString &out, const Attribute &a)
{
    out += QLatin1Char(' ');
    out += a.name;
    out += QLatin1Char('=');
    if (alwaysQuoted(a.name) || needsQuotes(a.value)) {
        out += QLatin1Char('"');
        appendAttributeValue(out, a.value);
        out += QLatin1Char('"');
    } else {
        appendAttributeValue(out, a.value);
    }
}

void appendStartTag(QString &out, const Node &e)
{
    out += QLatin1Char('<');
    out += e.tag;
    int styleIndex = -1;
    int altIndex = -1;
    int srcIndex = -1;
    if (e.tag == QLatin1String("IMG")) {
        styleIndex = e.attributeIndex(u"style");
        altIndex = e.attributeIndex(u"alt");
        srcIndex = e.attributeIndex(u"src");
    }
    if (styleIndex >= 0)
        appendAttribute(out, e.attributes[styleIndex]);
    // A positioned picture's published copy is rebuilt from its "alt" onward, so
    // an alt written after src would cost the picture: alt goes in front of src.
    const bool altFirst = altIndex >= 0 && srcIndex >= 0 && altIndex > srcIndex;
    for (int i = 0; i < e.attributes.size(); ++i) {
        if (i == styleIndex || (altFirst && i == altIndex))
            continue;
        if (altFirst && i == srcIndex)
            appendAttribute(out, e.attributes[altIndex]);
        appendAttribute(out, e.attributes[i]);
    }
    out += QLatin1Char('>');
}

// Whether a reader that has read `text` as a script's content is inside a
// "<script" that follows "<!--": there "</SCRIPT>" ends that inner script,
// not the element, and everything after it would join the script's text.
bool endsInsideEscapedScript(QStringView text)
{
    enum State { Data, Escaped, Double };
    State state = Data;
    const qsizetype n = text.size();
    // "script" at `at`, followed by a blank, "/" or ">".
    const auto scriptWord = [&](qsizetype at) {
        if (at + 6 >= n || !equalsAsciiCaseless(text.mid(at, 6), u"script"))
            return false;
        const char16_t c = text[at + 6].unicode();
        return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '/' || c == '>';
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == '-') {
            if (state != Data && text.mid(i, 3) == QLatin1String("-->"))
                state = Data;
        } else if (c == '<') {
            if (state == Data && text.mid(i, 4) == QLatin1String("<!--")) {
                state = Escaped;
                ++i; // its dashes may also begin a "-->"
            } else if (state == Escaped && scriptWord(i + 1))
                state = Double;
            else if (state == Double && i + 1 < n && text[i + 1] == QLatin1Char('/') && scriptWord(i + 2))
                state = Escaped;
        }
    }
    return state == Double;
}

// Raw text in the page's own elements; in SVG and MathML a script or a style
// holds markup like any other element.
bool writesRaw(const Node &n)
{
    return n.isElement() && !n.foreign && isRawTextElement(n.tag);
}

struct Writer {
    QString &out;
    // Everything after a PLAINTEXT start tag is its text for a reader: once it
    // is written, nothing more is (no end tags that would join its text).
    bool stopped = false;

    void children(const Node &n)
    {
        for (const NodePtr &c : n.children) {
            if (stopped)
                return;
            node(*c);
        }
    }

    void rawChildren(const Node &n)
    {
        const RawForm form = n.tag == QLatin1String("SCRIPT") ? RawForm::Script
                             : n.tag == QLatin1String("STYLE") ? RawForm::Style
                                                                : RawForm::Reference;
        for (const NodePtr &c : n.children)
            if (c->kind == NodeKind::Text)
                appendRaw(out, c->text, form);
    }

    void node(const Node &n)
    {
        switch (n.kind) {
        case NodeKind::Document:
            children(n);
            return;
        case NodeKind::Text:
            appendEscapedText(out, n.text);
            return;
        case NodeKind::Comment:
            out += QLatin1String("<!--");
            appendRaw(out, n.text);
            out += QLatin1String("-->");
            return;
        case NodeKind::Element:
            break;
        }
        appendStartTag(out, n);
        if (n.foreign) {
            children(n);
        } else {
            if (isVoidElement(n.tag))
                return;
            // A line break right after these start tags is dropped by every reader:
            // write one more so that the content's own break survives.
            if ((n.tag == QLatin1String("PRE") || n.tag == QLatin1String("TEXTAREA")
                 || n.tag == QLatin1String("LISTING"))
                && !n.children.empty() && n.children.front()->kind == NodeKind::Text
                && n.children.front()->text.startsWith(QLatin1Char('\n')))
                out += kCrLf;
            const qsizetype contentStart = out.size();
            if (writesRaw(n)) {
                rawChildren(n);
                // A script cut short inside "<!--<script": the "-->" ends it, as
                // a script may, so that its end tag ends it when read again.
                if (n.tag == QLatin1String("SCRIPT") && endsInsideEscapedScript(QStringView(out).mid(contentStart)))
                    out += QLatin1String("\r\n-->");
                if (n.tag == QLatin1String("PLAINTEXT")) {
                    stopped = true;
                    return;
                }
            } else {
                children(n);
            }
        }
        if (stopped)
            return;
        out += QLatin1String("</");
        out += n.tag;
        out += QLatin1Char('>');
    }
};

} // namespace

void appendEscapedText(QString &out, QStringView text)
{
    // Every character the switch below rewrites must end a run of plain ones.
    const auto plain = [](char16_t u) { return isPlain(u) && u != '&' && u != '<' && u != '>'; };
    forEachCodePoint(out, text, plain, [&](char32_t c, qsizetype i) {
        switch (c) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case 0xA0: out += QLatin1String("&nbsp;"); break;
        case '\r': out += kCrLf; break;
        case '\n':
            if (i == 0 || text[i - 1] != QLatin1Char('\r'))
                out += kCrLf;
            break;
        default: appendChar(out, c);
        }
    });
}

QString writeDocument(const Node &document, const QString &doctype, qsizetype expectedSize)
{
    QString out;
    out.reserve(std::max<qsizetype>(4096, expectedSize + expectedSize / 8));
    if (!doctype.isEmpty()) {
        out += QLatin1String("<!DOCTYPE ");
        appendRaw(out, doctype);
        out += QLatin1Char('>');
        out += kCrLf;
    }
    Writer w{out};
    bool afterHtml = false;
    for (const NodePtr &c : document.children) {
        if (w.stopped)
            break;
        w.node(*c);
        if (c->is(u"HTML"))
            afterHtml = true;
        else if (!afterHtml)
            out += kCrLf; // readers drop blanks before <HTML>, so this is stable
    }
    out += kCrLf;
    return out;
}

QString writeOuter(const Node &node)
{
    QString out;
    Writer{out}.node(node);
    return out;
}

QString writeInner(const Node &node)
{
    QString out;
    Writer w{out};
    if (writesRaw(node))
        w.rawChildren(node);
    else
        w.children(node);
    return out;
}

namespace {

// The text with every character outside the code page given to `outside`.
template <typename Outside>
QString withOutsideCodePage(const QString &text, Outside outside)
{
    const auto plain = [](char16_t u) { return u < 0x80 || isAnsiChar(u); };
    // Most pages hold nothing to replace: they are passed on without a copy.
    if (std::all_of(text.cbegin(), text.cend(), [&](QChar c) { return plain(c.unicode()); }))
        return text;
    QString out;
    forEachCodePoint(out, text, plain, [&](char32_t c, qsizetype) {
        if (isAnsiChar(c))
            out += QChar(char16_t(c));
        else
            outside(out, c);
    });
    return out;
}

} // namespace

QString withEscapesOutsideCodePage(const QString &text, bool styleSheet)
{
    const RawForm form = styleSheet ? RawForm::Style : RawForm::Script;
    return withOutsideCodePage(text, [form](QString &out, char32_t c) { appendEscape(out, c, form); });
}

QString withReferencesOutsideCodePage(const QString &text)
{
    return withOutsideCodePage(text, appendReference);
}

QString withoutReferencesOutsideCodePage(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    for (qsizetype at = text.indexOf(QLatin1String("&#")); at >= 0; at = text.indexOf(QLatin1String("&#"), at + 2)) {
        const qsizetype end = text.indexOf(QLatin1Char(';'), at + 2);
        if (end < 0 || end - at > 9)
            continue;
        bool ok = false;
        const uint code = QStringView(text).mid(at + 2, end - at - 2).toUInt(&ok, 10);
        if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || isAnsiChar(code))
            continue;
        out += QStringView(text).mid(done, at - done);
        const char32_t c = code;
        out += QString::fromUcs4(&c, 1);
        done = end + 1;
    }
    out += QStringView(text).mid(done);
    return out;
}

} // namespace veld::surface
