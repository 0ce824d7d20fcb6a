/*
 * Follows page text the way an HTML tree builder nests it, without building a tree, and fills a
 * PageScan: the characters in "<% %>" blocks, tooDeep when nesting or attribute counts pass the
 * limits, and parserEdits at CDATA sections in SVG or MathML, at renamed foreign elements and
 * before form end tags. Scanner keeps a stack of open elements (Open) and a list of formatting
 * elements (Active) that point at each other by index, and applies reduced forms of the builder's
 * rules for paragraphs, list items, tables, list boxes, foreign content, reopening formatting and
 * closing it around blocks. classify maps each tag name to an Id and flags through a static table.
 * scanPage and scanFragment first push context elements, which sit below m_floor and are never
 * popped.
 */
#include "platform/surface/page_scan.h"

#include "platform/surface/ascii_case.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace veld::surface {

namespace {

// What the tree builder does with a tag, reduced to what moves the nesting.
enum Flag : unsigned {
    Void = 1u << 0,        // no content, never open
    ClosesP = 1u << 1,     // a block start that ends an open paragraph
    Formatting = 1u << 2,  // reopened after a block closes it
    Special = 1u << 3,     // stops list item and end tag searches
    Scope = 1u << 4,       // bounds "in scope" searches
    Marker = 1u << 5,      // fences off the formatting to reopen
    RawText = 1u << 6,     // text up to its end tag
    TablePart = 1u << 7,   // ignored outside a table
    Heading = 1u << 8,
    Breakout = 1u << 9,    // leaves SVG or MathML content
    Ignored = 1u << 10,    // merged into what is open (html, head, body)
    SvgIntegrationPoint = 1u << 11,  // an SVG element of these names holds page markup
    MathIntegrationPoint = 1u << 13, // a MathML element of these names holds page markup
    TableScope = 1u << 12, // bounds the search for an open table
};

// Tags the scanner handles by identity; every other name is Other and acts only through its flags.
enum class Id : unsigned char {
    Other, P, Li, Dd, Dt, A, Nobr, Button, Form, Table, Tbody, Thead, Tfoot, Tr, Td, Th,
    Caption, Colgroup, Select, Option, Optgroup, Input, Keygen, Textarea, Svg, Math, Font,
    Br, Plaintext, Image, Template
};

// The default value, Other with no flags, is what classify returns for unknown names.
struct Tag {
    Id id = Id::Other;
    unsigned flags = 0;
};

// Keys are lower case. A name in several lists gets the union of their flags, e.g. "hr" is Void,
// ClosesP, Special and Breakout, and "title" is Special, RawText and SvgIntegrationPoint.
const std::unordered_map<std::string_view, Tag> &tagTable()
{
    static const std::unordered_map<std::string_view, Tag> table = [] {
        std::unordered_map<std::string_view, Tag> t;
        auto add = [&t](std::initializer_list<std::string_view> names, unsigned flags) {
            for (std::string_view n : names)
                t[n].flags |= flags;
        };
        add({"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "img",
             "input", "keygen", "link", "meta", "param", "source", "track", "wbr", "image",
             "isindex"},
            Void);
        add({"address", "article", "aside", "blockquote", "center", "details", "dialog", "dir",
             "div", "dl", "fieldset", "figcaption", "figure", "footer", "header", "hgroup", "main",
             "menu", "nav", "ol", "p", "section", "summary", "ul", "h1", "h2", "h3", "h4", "h5",
             "h6", "pre", "listing", "form", "plaintext", "table", "hr", "xmp", "li", "dd", "dt"},
            ClosesP);
        add({"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong",
             "tt", "u"},
            Formatting);
        add({"address", "applet", "area", "article", "aside", "base", "basefont", "bgsound",
             "blockquote", "body", "br", "button", "caption", "center", "col", "colgroup", "dd",
             "details", "dir", "div", "dl", "dt", "embed", "fieldset", "figcaption", "figure",
             "footer", "form", "frame", "frameset", "h1", "h2", "h3", "h4", "h5", "h6", "head",
             "header", "hgroup", "hr", "html", "iframe", "img", "input", "keygen", "li", "link",
             "listing", "main", "marquee", "menu", "meta", "nav", "noembed", "noframes",
             "noscript", "object", "ol", "p", "param", "plaintext", "pre", "script", "section",
             "select", "source", "style", "summary", "table", "tbody", "td", "template",
             "textarea", "tfoot", "th", "thead", "title", "tr", "track", "ul", "wbr", "xmp"},
            Special);
        add({"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"},
            Scope);
        add({"applet", "marquee", "object", "td", "th", "caption", "template"}, Marker);
        add({"html", "template"}, TableScope);
        add({"script", "style", "xmp", "iframe", "noembed", "noframes", "textarea", "title"},
            RawText);
        add({"caption", "col", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"}, TablePart);
        add({"h1", "h2", "h3", "h4", "h5", "h6"}, Heading);
        add({"b", "big", "blockquote", "body", "br", "center", "code", "dd", "div", "dl", "dt",
             "em", "embed", "h1", "h2", "h3", "h4", "h5", "h6", "head", "hr", "i", "img", "li",
             "listing", "menu", "meta", "nobr", "ol", "p", "pre", "ruby", "s", "small", "span",
             "strong", "strike", "sub", "sup", "table", "tt", "u", "ul", "var"},
            Breakout);
        add({"html", "head", "body", "frameset"}, Ignored);
        add({"foreignobject", "desc", "title"}, SvgIntegrationPoint);
        add({"mi", "mo", "mn", "ms", "mtext", "annotation-xml"}, MathIntegrationPoint);
        // Ids are set after the flags; "svg", "math", "option" and "optgroup" are in no flag list,
        // so they get entries with only an Id.
        const std::pair<std::string_view, Id> ids[] = {
            {"p", Id::P}, {"li", Id::Li}, {"dd", Id::Dd}, {"dt", Id::Dt}, {"a", Id::A},
            {"nobr", Id::Nobr}, {"button", Id::Button}, {"form", Id::Form}, {"table", Id::Table},
            {"tbody", Id::Tbody}, {"thead", Id::Thead}, {"tfoot", Id::Tfoot}, {"tr", Id::Tr},
            {"td", Id::Td}, {"th", Id::Th}, {"caption", Id::Caption}, {"colgroup", Id::Colgroup},
            {"select", Id::Select}, {"option", Id::Option}, {"optgroup", Id::Optgroup},
            {"input", Id::Input}, {"keygen", Id::Keygen}, {"textarea", Id::Textarea},
            {"svg", Id::Svg}, {"math", Id::Math}, {"font", Id::Font}, {"br", Id::Br},
            {"plaintext", Id::Plaintext}, {"image", Id::Image}, {"template", Id::Template}};
        for (const auto &[name, id] : ids)
            t[name].id = id;
        return t;
    }();
    return table;
}

Tag classify(QStringView name)
{
    // Folds the name to lower case in a 16-byte buffer. Names of 16 characters or more, names with
    // a non-ASCII character and names not starting with a letter are Other.
    char buf[16];
    if (name.size() >= qsizetype(sizeof buf))
        return {};
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80)
            return {};
        buf[i] = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    // The empty check comes first, so buf[0] is read only when it was filled in.
    if (name.isEmpty() || buf[0] < 'a' || buf[0] > 'z')
        return {};
    // The names by their first letter: a few short compares instead of a hash
    // for every tag of the page.
    using Bucket = std::vector<std::pair<std::string_view, Tag>>;
    // Built once from tagTable; every key starts with a letter a to z, e.g. "annotation-xml" and
    // "foreignobject", so the bucket index stays in range.
    static const std::vector<Bucket> byLetter = [] {
        std::vector<Bucket> b(26);
        for (const auto &[n, tag] : tagTable())
            b[size_t(n[0] - 'a')].emplace_back(n, tag);
        return b;
    }();
    // Case does not matter: "foreignObject" becomes "foreignobject" and matches its entry.
    const std::string_view key(buf, size_t(name.size()));
    for (const auto &[n, tag] : byLetter[size_t(buf[0] - 'a')])
        if (n == key)
            return tag;
    return {};
}

bool isAsciiAlpha(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\f' || u == '\r';
}

// Tag names are compared without ASCII case.
bool sameName(QStringView a, QStringView b)
{
    return equalsAsciiCaseless(a, b);
}

// Where a script's text from `from` on ends: the "<" of its end tag, or -1
// when it runs to the end of the text. Inside "<!--" a "<script" tag makes the
// next "</script" part of the text, as every reader takes it.
qsizetype scriptTextEnd(QStringView text, qsizetype from)
{
    // Data is plain script text, Escaped follows "<!--", and Double follows a "<script" tag inside
    // the escape, where "</script" does not end the text.
    enum State { Data, Escaped, Double };
    State state = Data;
    const qsizetype n = text.size();
    // "script" at `at`, ended by a blank, "/", ">" or the end of the text.
    const auto scriptWord = [&](qsizetype at, bool atEnd) {
        // With atEnd, "script" at the very end of the text counts; otherwise a blank, '/' or '>'
        // must follow.
        if (at + 6 > n || !sameName(text.mid(at, 6), u"script"))
            return false;
        if (at + 6 == n)
            return atEnd;
        const QChar c = text[at + 6];
        return isBlank(c) || c == u'/' || c == u'>';
    };
    for (qsizetype i = from; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // "-->" returns to Data from either escaped state.
        if (c == '-') {
            if (state != Data && text.mid(i, 3) == u"-->")
                state = Data;
        } else if (c == '<') {
            // In Data and Escaped, "</script" ends the text at its '<'.
            const bool endTag = i + 1 < n && text[i + 1] == u'/';
            if (endTag && state != Double && scriptWord(i + 2, true))
                return i;
            if (state == Data && text.mid(i, 4) == u"<!--") {
                state = Escaped;
                // Moving only to the '!' lets the dashes of "<!--" begin "-->", so "<!-->" returns
                // to Data at once.
                ++i; // its dashes may also begin a "-->"
            } else if (state == Escaped && !endTag && scriptWord(i + 1, false)) {
                state = Double;
                // Skips "script"; the loop's ++i then moves past it, e.g.
                // "<!--<script>x</script>-->" is one stretch of text.
                i += 6;
            } else if (state == Double && endTag && scriptWord(i + 2, false)) {
                state = Escaped;
                // Skips "/script"; the loop's ++i then moves past it, and the text goes back to
                // Escaped.
                i += 7;
            }
        }
    }
    return -1;
}

// The name is a view into the scanned text or a literal, so the text must outlive the scan.
struct Open {
    QStringView name;
    Tag tag;
    bool foreign = false;
    // An index into m_active, kept up to date by removeActive, popOne and adoption.
    int active = -1; // its entry in the formatting list
    bool renamed = false; // read under another name (ParserEdit::ForeignName)
    bool mathml = false;  // a foreign element: MathML, else SVG
};

// An SVG or MathML element that holds page markup: a title is one in SVG only,
// a MathML title holds MathML like its parent.
bool isIntegrationPoint(const Open &o)
{
    // The element's namespace picks the flag, so an SVG "title" is an integration point, and a
    // MathML "title" and an SVG "mi" are not.
    return o.foreign && (o.tag.flags & (o.mathml ? MathIntegrationPoint : SvgIntegrationPoint)) != 0;
}

// An SVG or MathML element with the name of an HTML element that the tree
// builder looks for by name (tables, lists of options, forms, the page's own
// parts): read under another name.
bool confusable(const Tag &t)
{
    // Any table part, scope, marker or page element (html, head, body, frameset) is renamed, plus
    // the form and list-box names listed below.
    if (t.flags & (TablePart | Scope | Marker | Ignored))
        return true;
    switch (t.id) {
    case Id::Select: case Id::Option: case Id::Optgroup: case Id::Form: case Id::Button:
    case Id::Input: case Id::Keygen: case Id::Textarea: case Id::Plaintext: case Id::Template:
        return true;
    default:
        return false;
    }
}

// A formatting element or, with `marker` set, a fence that only a marker element's close removes.
struct Active {
    QStringView name;
    // The raw attribute text, compared verbatim by noahsArk.
    QStringView attributes;
    bool marker = false;
    int open = -1; // its place on the stack, -1 once closed
};

class Scanner {
public:
    Scanner(QStringView text, int base) : m_text(text), m_base(base) {}

    PageScan result;

    // The context elements are pushed as HTML elements. m_floor then marks them, so popTo and
    // every search stay above them.
    void run(std::initializer_list<QStringView> context)
    {
        for (QStringView c : context)
            m_stack.push_back(Open{c, classify(c), false, -1});
        m_floor = int(m_stack.size());
        const qsizetype n = m_text.size();
        qsizetype i = 0;
        // Stops at the first '<' near the end or as soon as a limit is passed.
        while (i < n && !result.tooDeep) {
            const qsizetype lt = m_text.indexOf(QLatin1Char('<'), i);
            const qsizetype textEnd = lt < 0 ? n : lt;
            if (textEnd > i)
                text(i, textEnd);
            // A '<' as the last character is left unread.
            if (lt < 0 || lt + 1 >= n)
                break;
            i = markup(lt);
        }
    }

private:
    QStringView m_text;
    // Depth is counted from this base: scanPage gives 1, so html is at 1 and body at 2;
    // scanFragment gives 0.
    int m_base;       // depth of the first context element
    int m_floor = 0;  // the context elements are never closed
    std::vector<Open> m_stack;
    std::vector<Active> m_active;
    // Only one form at a time: a second form start is dropped until a </form> clears this.
    bool m_formOpen = false;

    // E.g. in a page with one div open: 3 open elements - 1 + base 1 = depth 3.
    int depth() const { return int(m_stack.size()) - 1 + m_base; }

    // The builder reads a tag as foreign only when the current element is SVG or MathML and not an
    // integration point.
    bool inForeign() const
    {
        const Open &top = m_stack.back();
        return top.foreign && !isIntegrationPoint(top);
    }

    // Non-blank text reopens closed formatting elements before it, as the builder does for
    // characters; blank text leaves them closed.
    void text(qsizetype from, qsizetype to)
    {
        for (qsizetype k = from; k < to; ++k)
            if (!isBlank(m_text[k])) {
                reconstruct();
                return;
            }
    }

    // The position just past `what`, or the end of the text when it is absent.
    qsizetype skipTo(qsizetype from, QLatin1String what) const
    {
        const qsizetype at = m_text.indexOf(what, from);
        return at < 0 ? m_text.size() : at + what.size();
    }

    // The end of a comment whose text starts at `from`.
    qsizetype commentEnd(qsizetype from) const
    {
        // "<!-->" and "<!--->" end at once. Otherwise the comment ends at "--", any further
        // dashes, then ">" or "!>", e.g. "<!-- a --->" ends after its '>'. A comment without an
        // end runs to the end of the text.
        const qsizetype n = m_text.size();
        if (from < n && m_text[from] == QLatin1Char('>'))
            return from + 1;
        if (from + 1 < n && m_text[from] == QLatin1Char('-') && m_text[from + 1] == QLatin1Char('>'))
            return from + 2;
        qsizetype k = from;
        while (true) {
            const qsizetype dash = m_text.indexOf(QLatin1String("--"), k);
            if (dash < 0)
                return n;
            qsizetype j = dash + 2;
            while (j < n && m_text[j] == QLatin1Char('-'))
                ++j;
            if (j < n && m_text[j] == QLatin1Char('>'))
                return j + 1;
            if (j + 1 < n && m_text[j] == QLatin1Char('!') && m_text[j + 1] == QLatin1Char('>'))
                return j + 2;
            k = j;
        }
    }

    // Handles the markup at `lt` ("<"); returns where the scan goes on.
    qsizetype markup(qsizetype lt)
    {
        // run guarantees a character after the '<'.
        const QChar next = m_text[lt + 1];
        if (next == QLatin1Char('!')) {
            if (m_text.mid(lt).startsWith(QLatin1String("<!--")))
                return commentEnd(lt + 4);
            // A CDATA section wherever an SVG or MathML element is the current
            // one, integration points included; elsewhere a bogus comment.
            if (m_stack.back().foreign && m_text.mid(lt).startsWith(QLatin1String("<![CDATA["))) {
                // Formatting is reopened only when the current element is not an integration
                // point; the section is then recorded from "<![CDATA[" to just past "]]>".
                if (inForeign())
                    reconstruct();
                const qsizetype end = skipTo(lt + 9, QLatin1String("]]>"));
                result.parserEdits.push_back({ParserEdit::CdataAsText, lt, end});
                return end;
            }
            // Any other "<!" is a bogus comment up to the next '>'.
            return skipTo(lt + 2, QLatin1String(">"));
        }
        if (next == QLatin1Char('?'))
            return skipTo(lt + 2, QLatin1String(">"));
        if (next == QLatin1Char('%')) {
            const qsizetype end = skipTo(lt + 2, QLatin1String("%>"));
            // The count includes the delimiters, e.g. "<%= x %>" adds 8. An unterminated block
            // counts to the end of the text.
            result.serverScript += end - lt;
            return end;
        }
        if (next == QLatin1Char('/')) {
            if (lt + 2 < m_text.size() && isAsciiAlpha(m_text[lt + 2])) {
                QStringView name;
                bool selfClosing = false;
                const qsizetype end = tag(lt + 2, name, nullptr, selfClosing);
                // An end tag cut by the end of the text ends the scan.
                if (end < 0)
                    return m_text.size();
                endTag(name);
                return end;
            }
            // "</" without a letter after it is a bogus comment up to '>'.
            return skipTo(lt + 2, QLatin1String(">"));
        }
        if (!isAsciiAlpha(next)) {
            // A '<' before a non-letter is text, so it reopens formatting like other text.
            reconstruct(); // a "<" of text
            return lt + 1;
        }
        QStringView name;
        QStringView attributes;
        bool selfClosing = false;
        const qsizetype end = tag(lt + 1, name, &attributes, selfClosing);
        if (end < 0)
            return m_text.size(); // a tag cut by the end of the text is dropped
        const Tag t = classify(name);
        if (startTag(name, t, attributes, selfClosing))
            return end; // SVG or MathML: no raw text there
        // Outside foreign content, everything after <plaintext> is its text.
        if (t.id == Id::Plaintext && !inForeign())
            return m_text.size(); // the rest is its text
        if (t.flags & RawText) {
            // Its text runs to its end tag, which closes nothing else.
            if (sameName(name, u"script")) {
                const qsizetype close = scriptTextEnd(m_text, end);
                // `close` is the '<'; the 8 characters of "</script" are skipped before looking
                // for '>'.
                return close < 0 ? m_text.size() : skipTo(close + 8, QLatin1String(">"));
            }
            // Other raw text ends at the first "</" followed by its own name and then a blank,
            // '/', '>' or the end of the text.
            qsizetype k = end;
            while (true) {
                const qsizetype close = m_text.indexOf(QLatin1String("</"), k);
                if (close < 0)
                    return m_text.size();
                const qsizetype after = close + 2 + name.size();
                if (after <= m_text.size() && sameName(m_text.mid(close + 2, name.size()), name)
                    && (after == m_text.size() || isBlank(m_text[after])
                        || m_text[after] == QLatin1Char('/') || m_text[after] == QLatin1Char('>')))
                    return skipTo(after, QLatin1String(">"));
                k = close + 2;
            }
        }
        return end;
    }

    // Reads a tag from its name at `from`: its name, its attribute text, whether
    // it ends in "/>". Returns the position after ">", or -1 at the end of the text.
    qsizetype tag(qsizetype from, QStringView &name, QStringView *attributes, bool &selfClosing)
    {
        const qsizetype n = m_text.size();
        qsizetype k = from;
        // Unlike the plain reader, the name takes any character up to a blank, '/' or '>'.
        while (k < n && !isBlank(m_text[k]) && m_text[k] != QLatin1Char('/')
               && m_text[k] != QLatin1Char('>'))
            ++k;
        name = m_text.mid(from, k - from);
        const qsizetype attrStart = k;
        int count = 0;
        while (true) {
            // Blanks and stray slashes between attributes are skipped.
            while (k < n && (isBlank(m_text[k]) || m_text[k] == QLatin1Char('/')))
                ++k;
            if (k >= n)
                return -1;
            if (m_text[k] == QLatin1Char('>')) {
                // "/>" makes the tag self-closing only when the '/' lies after the name, e.g.
                // "<br/>".
                selfClosing = m_text[k - 1] == QLatin1Char('/') && k - 1 >= attrStart;
                if (attributes)
                    *attributes = m_text.mid(attrStart, k - attrStart);
                // A tag with more than kMaxAttributes attributes marks the scan as too deep.
                if (count > kMaxAttributes)
                    result.tooDeep = true;
                return k + 1;
            }
            // An attribute name (a leading "=" belongs to it), then its value.
            ++k;
            while (k < n && !isBlank(m_text[k]) && m_text[k] != QLatin1Char('/')
                   && m_text[k] != QLatin1Char('>') && m_text[k] != QLatin1Char('='))
                ++k;
            ++count;
            qsizetype v = k;
            while (v < n && isBlank(m_text[v]))
                ++v;
            // An attribute without '=' has no value.
            if (v >= n || m_text[v] != QLatin1Char('='))
                continue;
            ++v;
            while (v < n && isBlank(m_text[v]))
                ++v;
            if (v >= n)
                return -1;
            const QChar q = m_text[v];
            // A quoted value runs to the matching quote; an unquoted one runs to a blank or '>'.
            if (q == QLatin1Char('"') || q == QLatin1Char('\'')) {
                const qsizetype close = m_text.indexOf(q, v + 1);
                if (close < 0)
                    return -1;
                k = close + 1;
            } else {
                k = v;
                while (k < n && !isBlank(m_text[k]) && m_text[k] != QLatin1Char('>'))
                    ++k;
            }
        }
    }

    // --- the stack ----------------------------------------------------------

    void push(QStringView name, Tag t, bool foreign, QStringView attributes = {})
    {
        // A formatting element gets an Active entry, and each side records the other's index. A
        // marker element pushes a marker entry instead.
        Open o{name, t, foreign, -1};
        if (!foreign && (t.flags & Formatting)) {
            noahsArk(name, attributes);
            m_active.push_back(Active{name, attributes, false, int(m_stack.size())});
            o.active = int(m_active.size()) - 1;
        } else if (!foreign && (t.flags & Marker)) {
            m_active.push_back(Active{{}, {}, true, -1});
        }
        m_stack.push_back(o);
        // A start past kMaxDepth marks the scan as too deep; run then stops.
        if (depth() > kMaxDepth)
            result.tooDeep = true;
    }

    // At most three equal formatting entries since the last marker.
    void noahsArk(QStringView name, QStringView attributes)
    {
        // Counts entries since the last marker with the same name and the same attribute text.
        // With three already listed, the earliest is removed, so e.g. a fourth "<b>" in a row
        // drops the first one's entry.
        int equal = 0;
        int earliest = -1;
        for (int k = int(m_active.size()) - 1; k >= 0 && !m_active[k].marker; --k)
            if (sameName(m_active[k].name, name) && m_active[k].attributes == attributes) {
                ++equal;
                earliest = k;
            }
        if (equal >= 3)
            removeActive(earliest);
    }

    void removeActive(int k)
    {
        // Stack entries that point past the erased entry move down one, and the one that pointed
        // at it loses its link.
        m_active.erase(m_active.begin() + k);
        for (Open &o : m_stack) {
            if (o.active == k)
                o.active = -1;
            else if (o.active > k)
                --o.active;
        }
    }

    void popOne()
    {
        // Copied before the pop, because the reference would not survive pop_back.
        const Open o = m_stack.back();
        m_stack.pop_back();
        // The formatting entry stays listed but closed, so reconstruct can reopen it.
        if (o.active >= 0)
            m_active[size_t(o.active)].open = -1;
        // Closing a marker element drops every entry up to and including the last marker, and
        // unlinks the stack entries that pointed at them.
        if (!o.foreign && (o.tag.flags & Marker)) {
            while (!m_active.empty()) {
                const bool marker = m_active.back().marker;
                m_active.pop_back();
                if (marker)
                    break;
            }
            for (Open &e : m_stack)
                if (e.active >= int(m_active.size()))
                    e.active = -1;
        }
    }

    void popTo(int index) // pops the element at `index` and everything above it
    {
        // Never pops into the context elements, whatever index is asked for.
        index = std::max(index, m_floor);
        while (int(m_stack.size()) > index)
            popOne();
    }

    // The topmost open element `match` accepts, searching down to a scope
    // boundary (`bounds`); -1 when none.
    template <typename Match>
    int find(Match match, unsigned bounds = Scope) const
    {
        // Foreign elements bound the search only at integration points; with `bounds` 0 only the
        // floor and integration points stop it.
        for (int k = int(m_stack.size()) - 1; k >= m_floor; --k) {
            const Open &o = m_stack[size_t(k)];
            if (match(o))
                return k;
            if (o.foreign ? isIntegrationPoint(o) : (o.tag.flags & bounds) != 0)
                return -1;
        }
        return -1;
    }

    int findId(Id id, unsigned bounds = Scope) const
    {
        return find([id](const Open &o) { return !o.foreign && o.tag.id == id; }, bounds);
    }

    // Paragraphs end at a block start, unless a button or a scope is between.
    int findP() const
    {
        // Any foreign element also stops the search: a paragraph below SVG or MathML is not in
        // scope.
        for (int k = int(m_stack.size()) - 1; k >= m_floor; --k) {
            const Open &o = m_stack[size_t(k)];
            if (o.foreign)
                return -1;
            if (o.tag.id == Id::P)
                return k;
            if ((o.tag.flags & Scope) || o.tag.id == Id::Button)
                return -1;
        }
        return -1;
    }

    void closeP()
    {
        if (const int p = findP(); p >= 0)
            popTo(p);
    }

    // Reopens the formatting elements a block closed.
    void reconstruct()
    {
        // There is nothing to reopen when the list is empty, when the last entry is a marker or
        // when the last entry is still open.
        if (m_active.empty() || m_active.back().marker || m_active.back().open >= 0)
            return;
        int k = int(m_active.size()) - 1;
        // Walks back to the earliest closed entry after the last marker or open entry, then
        // reopens it and each entry after it in order. E.g. "<p><b>x</p>y": </p> pops the b, and
        // the text "y" reopens it.
        while (k > 0 && !m_active[size_t(k - 1)].marker && m_active[size_t(k - 1)].open < 0)
            --k;
        for (; k < int(m_active.size()) && !result.tooDeep; ++k) {
            Active &a = m_active[size_t(k)];
            a.open = int(m_stack.size());
            m_stack.push_back(Open{a.name, classify(a.name), false, k});
            if (depth() > kMaxDepth)
                result.tooDeep = true;
        }
    }

    // --- tags -----------------------------------------------------------------

    // Returns true when the tag was read as SVG or MathML.
    bool startTag(QStringView name, Tag t, QStringView attributes, bool selfClosing)
    {
        if (inForeign()) {
            // A font with color, face or size, looked for anywhere in its attribute text, leaves
            // foreign content like a Breakout tag.
            const bool fontBreaks = t.id == Id::Font
                                    && (indexOfAsciiCaseless(attributes, u"color") >= 0
                                        || indexOfAsciiCaseless(attributes, u"face") >= 0
                                        || indexOfAsciiCaseless(attributes, u"size") >= 0);
            if (!(t.flags & Breakout) && !fontBreaks) {
                const bool rename = confusable(t);
                // The edit's offset is the tag name's position in the text.
                if (rename)
                    result.parserEdits.push_back({ParserEdit::ForeignName, name.data() - m_text.data()});
                // A self-closing foreign element never opens. A child takes the namespace of the
                // foreign element that holds it.
                if (!selfClosing) {
                    const bool mathml = m_stack.back().mathml; // the namespace of what holds it
                    push(name, t, true);
                    m_stack.back().renamed = rename;
                    m_stack.back().mathml = mathml;
                }
                return true;
            }
            // A breakout closes foreign elements until an HTML element or an integration point is
            // current, never below the floor.
            while (int(m_stack.size()) > m_floor && inForeign())
                popOne();
        }
        if (t.id == Id::Svg || t.id == Id::Math) {
            reconstruct();
            if (!selfClosing) {
                push(name, t, true);
                m_stack.back().mathml = t.id == Id::Math;
            }
            return true;
        }
        htmlStartTag(name, t, attributes, selfClosing);
        return false;
    }

    void htmlStartTag(QStringView name, Tag t, QStringView attributes, bool selfClosing)
    {
        if (t.flags & Ignored)
            return;
        // While a list box is in scope, only options, a nested list box, inputs and table tags
        // act; every other start tag is dropped.
        if (int select = findId(Id::Select, Scope); select >= 0) {
            // In a list box only its options count.
            if (t.id == Id::Option || t.id == Id::Optgroup) {
                if (m_stack.back().tag.id == Id::Option)
                    popOne();
                if (t.id == Id::Optgroup && m_stack.back().tag.id == Id::Optgroup)
                    popOne();
                push(name, t, false);
            } else if (t.id == Id::Select) {
                popTo(select);
            } else if (t.id == Id::Input || t.id == Id::Keygen || t.id == Id::Textarea
                       || (t.flags & TablePart) || t.id == Id::Table) {
                popTo(select);
                // After closing the list box, the tag is handled again as if outside it.
                htmlStartTag(name, t, attributes, selfClosing);
            }
            return;
        }
        // Any table part is handled by tablePart.
        if (t.flags & TablePart) {
            tablePart(name, t);
            return;
        }
        if (t.id == Id::Table) {
            // The search runs down to the floor and stops at the first table, cell or caption; a
            // table found first is closed, e.g. "<table><table>" ends the first table.
            const int at = find([](const Open &o) {
                return !o.foreign && (o.tag.id == Id::Table || o.tag.id == Id::Td
                                      || o.tag.id == Id::Th || o.tag.id == Id::Caption);
            }, 0);
            if (at >= 0 && m_stack[size_t(at)].tag.id == Id::Table)
                popTo(at); // a table straight in a table ends the first one
            else
                closeP();
            push(name, t, false);
            return;
        }
        switch (t.id) {
        case Id::Li:
        case Id::Dd:
        case Id::Dt: {
            // Closes an open item of the same kind, i.e. LI for LI, DD or DT for DD and DT; a
            // Special element other than ADDRESS, DIV or P, or any foreign element, ends the
            // search.
            for (int k = int(m_stack.size()) - 1; k >= m_floor; --k) {
                const Open &o = m_stack[size_t(k)];
                const bool same = !o.foreign
                                  && (t.id == Id::Li ? o.tag.id == Id::Li
                                                     : o.tag.id == Id::Dd || o.tag.id == Id::Dt);
                if (same) {
                    popTo(k);
                    break;
                }
                if (o.foreign || ((o.tag.flags & Special) && !sameName(o.name, u"address")
                                  && !sameName(o.name, u"div") && o.tag.id != Id::P))
                    break;
            }
            closeP();
            push(name, t, false);
            return;
        }
        case Id::A:
        case Id::Nobr: {
            reconstruct();
            // An A (or NOBR) that is still listed since the last marker is first ended through
            // adoption, e.g. "<a>x<a>".
            for (int k = int(m_active.size()) - 1; k >= 0 && !m_active[size_t(k)].marker; --k)
                if (classify(m_active[size_t(k)].name).id == t.id) {
                    adoption(m_active[size_t(k)].name);
                    break;
                }
            reconstruct();
            push(name, t, false, attributes);
            return;
        }
        case Id::Button:
            // A button inside a button closes the outer one first.
            if (int b = findId(Id::Button); b >= 0)
                popTo(b);
            reconstruct();
            push(name, t, false);
            return;
        case Id::Form:
            if (m_formOpen)
                return;
            m_formOpen = true;
            closeP();
            push(name, t, false);
            return;
        case Id::Option:
        case Id::Optgroup:
            if (m_stack.back().tag.id == Id::Option)
                popOne();
            reconstruct();
            push(name, t, false);
            return;
        case Id::Select:
            reconstruct();
            push(name, t, false);
            return;
        default:
            break;
        }
        // A block start closes an open paragraph, and a heading right inside a heading closes the
        // outer one.
        if (t.flags & ClosesP) {
            closeP();
            if ((t.flags & Heading) && (m_stack.back().tag.flags & Heading))
                popOne();
        } else {
            reconstruct();
        }
        // Void and raw-text elements and plaintext are never pushed; raw text has already been
        // skipped in markup.
        if (t.flags & (Void | RawText))
            return; // never stays open (raw text is skipped to its end tag)
        if (t.id == Id::Plaintext)
            return;
        push(name, t, false, attributes);
    }

    void tablePart(QStringView name, Tag t)
    {
        // Only html and template bound the search for the table; without an open table the tag is
        // dropped.
        const int table = findId(Id::Table, TableScope);
        if (table < 0)
            return; // a cell outside a table is dropped
        // The topmost element above the table whose Id is in `ids`, or -1.
        auto below = [this, table](std::initializer_list<Id> ids) {
            for (int k = int(m_stack.size()) - 1; k > table; --k)
                for (Id id : ids)
                    if (!m_stack[size_t(k)].foreign && m_stack[size_t(k)].tag.id == id)
                        return k;
            return -1;
        };
        static const Tag tbody = classify(u"tbody");
        static const Tag tr = classify(u"tr");
        switch (t.id) {
        // A row goes into an open section, or into an implied tbody, e.g. "<table><tr>" leaves
        // table, tbody, tr open.
        case Id::Tr: {
            const int section = below({Id::Tbody, Id::Thead, Id::Tfoot});
            if (section >= 0) {
                popTo(section + 1);
            } else {
                popTo(table + 1);
                push(u"tbody", tbody, false);
            }
            push(name, t, false);
            return;
        }
        // A cell goes into an open row, or into an implied tr (and tbody when no section is open).
        case Id::Td:
        case Id::Th: {
            const int row = below({Id::Tr});
            if (row >= 0) {
                popTo(row + 1);
            } else {
                const int section = below({Id::Tbody, Id::Thead, Id::Tfoot});
                if (section >= 0) {
                    popTo(section + 1);
                } else {
                    popTo(table + 1);
                    push(u"tbody", tbody, false);
                }
                push(u"tr", tr, false);
            }
            push(name, t, false);
            return;
        }
        default:
            // Captions, column groups and sections go straight under the table; a col is void and
            // not pushed.
            popTo(table + 1);
            if (!(t.flags & Void))
                push(name, t, false);
            return;
        }
    }

    // The end of a formatting element: what is inside a block stays open.
    void adoption(QStringView name)
    {
        // At most eight rounds, each closing the element around one block.
        for (int round = 0; round < 8; ++round) {
            int entry = -1;
            for (int k = int(m_active.size()) - 1; k >= 0 && !m_active[size_t(k)].marker; --k)
                if (sameName(m_active[size_t(k)].name, name)) {
                    entry = k;
                    break;
                }
            if (entry < 0)
                return;
            const int at = m_active[size_t(entry)].open;
            // A listed element that is already closed only loses its entry.
            if (at < 0) {
                removeActive(entry);
                return;
            }
            // When the element is not in scope, the end tag has no effect.
            if (find([at, this](const Open &o) { return &o == &m_stack[size_t(at)]; }) < 0)
                return; // not in scope: ignored
            // The block is the first Special element above the formatting element.
            int block = -1;
            for (int k = at + 1; k < int(m_stack.size()); ++k)
                if (!m_stack[size_t(k)].foreign && (m_stack[size_t(k)].tag.flags & Special)) {
                    block = k;
                    break;
                }
            // With no block above it, the element and everything above it close, and its entry
            // goes.
            if (block < 0) {
                popTo(at);
                removeActive(entry);
                return;
            }
            // The element leaves the stack, the ordinary elements between it and
            // the block close, and its copy goes on inside the block.
            Open copy = m_stack[size_t(at)];
            std::vector<Open> kept;
            for (int k = at + 1; k < int(m_stack.size()); ++k) {
                const Open &o = m_stack[size_t(k)];
                // Between the element and the block, elements without a formatting entry are
                // dropped. The block and everything above it are kept, with the copy placed right
                // above the block. E.g. "<b><div>x</b>" leaves div, b.
                if (k <= block && k != block && o.active < 0)
                    continue;
                kept.push_back(o);
                if (k == block)
                    kept.push_back(copy);
            }
            m_stack.resize(size_t(at));
            for (Open &o : kept) {
                // Re-links each moved formatting element to its new place on the stack.
                if (o.active >= 0)
                    m_active[size_t(o.active)].open = int(m_stack.size());
                m_stack.push_back(o);
            }
            if (depth() > kMaxDepth)
                result.tooDeep = true;
        }
    }

    void endTag(QStringView name)
    {
        // With a foreign current element, the nearest foreign element of that name closes; a
        // renamed one records an edit. If none matches, the tag is handled as HTML.
        if (m_stack.back().foreign) {
            for (int k = int(m_stack.size()) - 1; k >= m_floor && m_stack[size_t(k)].foreign; --k)
                if (sameName(m_stack[size_t(k)].name, name)) {
                    if (m_stack[size_t(k)].renamed)
                        result.parserEdits.push_back({ParserEdit::ForeignName, name.data() - m_text.data()});
                    popTo(k);
                    return;
                }
        }
        const Tag t = classify(name);
        if (t.flags & Ignored)
            return;
        // </br> only reopens formatting here.
        if (t.id == Id::Br) {
            reconstruct();
            return;
        }
        if (t.id == Id::Form) {
            m_formOpen = false;
            // The edit's offset is the "</" of the end tag.
            result.parserEdits.push_back({ParserEdit::BeforeFormEnd, name.data() - m_text.data() - 2});
        }
        // A formatting end tag with an entry since the last marker is handled by adoption.
        if (!(t.flags & Special) && (t.flags & Formatting)) {
            bool listed = false;
            for (int k = int(m_active.size()) - 1; k >= 0 && !m_active[size_t(k)].marker; --k)
                listed = listed || sameName(m_active[size_t(k)].name, name);
            if (listed) {
                adoption(name);
                return;
            }
        }
        // </p> closes the paragraph in scope, if any.
        if (t.id == Id::P) {
            closeP();
            return;
        }
        // Table end tags close the nearest element of that name, but the search stops at a table,
        // html or template.
        if ((t.flags & TablePart) || t.id == Id::Table) {
            // Table ends close what is open inside the table, cells included.
            for (int k = int(m_stack.size()) - 1; k >= m_floor; --k) {
                const Open &o = m_stack[size_t(k)];
                if (!o.foreign && sameName(o.name, name)) {
                    popTo(k);
                    return;
                }
                if (!o.foreign && (o.tag.id == Id::Table || (o.tag.flags & TableScope)))
                    return;
            }
            return;
        }
        const unsigned bounds = Scope;
        // Closes the nearest element of that name. A scope boundary stops the search, and for a
        // non-Special name so does any Special element, e.g. "<span><div></span>" is ignored.
        for (int k = int(m_stack.size()) - 1; k >= m_floor; --k) {
            const Open &o = m_stack[size_t(k)];
            if (!o.foreign && sameName(o.name, name)) {
                popTo(k);
                return;
            }
            if (o.foreign ? isIntegrationPoint(o) : (o.tag.flags & bounds) != 0)
                return;
            if (!(t.flags & Special) && !o.foreign && (o.tag.flags & Special))
                return;
        }
    }
};

} // namespace

PageScan scanPage(QStringView text)
{
    // A page is scanned as if inside html and body, which start at depth 1.
    Scanner s(text, 1);
    s.run({u"html", u"body"});
    return s.result;
}

PageScan scanFragment(QStringView text, const QString &contextTag)
{
    Scanner s(text, 0);
    // An empty context tag is read as a body.
    s.run({contextTag.isEmpty() ? QStringView(u"body") : QStringView(contextTag)});
    return s.result;
}

} // namespace veld::surface
