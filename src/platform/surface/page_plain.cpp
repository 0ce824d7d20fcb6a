/*
 * Builds the page tree in one forward pass for pages the full reader would nest exactly as
 * written, and returns false at the first construct it does not model. readPlainPage trims
 * trailing blanks and a closing </html>, then PlainReader alternates text() and markup(), which
 * hands each '<' to startTag, endTag, comment or doctype. A Mode moves from Initial through the
 * html, head and body elements to AfterBody; it decides which tags are accepted and where nodes
 * are attached. In the body, a stack of open elements plus counts of open paragraphs and links
 * tell fitsInBody whether the reader would repair the nesting. TagTable gives each accepted tag
 * its shared upper-case name and flags, and any other name sends the page to the full reader.
 */
#include "platform/surface/page_plain.h"

#include "platform/surface/ascii_case.h"
#include "platform/surface/page_scan.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace veld::surface {

namespace {

// What the reader does with a tag, as far as a plain page may use it.
enum TagFlag : unsigned {
    Void = 1u << 0,      // no content
    ClosesP = 1u << 1,   // would end an open paragraph
    Special = 1u << 2,   // ends the search for an open list item
    Heading = 1u << 3,
    ListItem = 1u << 4,  // LI
    DefItem = 1u << 5,   // DD, DT
    Link = 1u << 6,      // A
    HeadTag = 1u << 7,   // may stand in the head
    RawText = 1u << 8,   // text up to its end tag
    RcData = 1u << 9,    // the same, with character references
    // Counted in m_openParagraphs while open, so fitsInBody can refuse a ClosesP tag without
    // walking the stack.
    Paragraph = 1u << 10,
    // Html, Head and Body are accepted only at the matching mode change in startTag, and
    // fitsInBody refuses them inside the body.
    Html = 1u << 11,
    Head = 1u << 12,
    Body = 1u << 13,
};

// One TagInfo per accepted name; startTag builds each element from info->tag, so every node of one
// name shares the same QString.
struct TagInfo {
    QString tag; // upper case, shared by every node
    unsigned flags = 0;
};

// The tags a plain page may hold, by upper-case name.
class TagTable {
public:
    TagTable()
    {
        // The page's three own elements also carry Special, so the list-item search in fitsInBody
        // stops at the body.
        add({"HTML"}, Html | Special);
        add({"HEAD"}, Head | Special);
        add({"BODY"}, Body | Special);
        add({"TITLE"}, HeadTag | RcData);
        add({"SCRIPT", "STYLE"}, HeadTag | RawText);
        add({"META", "LINK", "BASE", "BASEFONT", "BGSOUND"}, HeadTag | Void);
        add({"A"}, Link);
        add({"B", "BIG", "CODE", "EM", "FONT", "I", "S", "SMALL", "STRIKE", "STRONG", "TT", "U",
             "SPAN", "SUB", "SUP"},
            0);
        // Block containers end an open paragraph; DIV and ADDRESS are Special, but fitsInBody
        // looks past them when it searches for an open list item.
        add({"DIV", "CENTER", "BLOCKQUOTE", "ADDRESS", "UL", "OL", "DL"}, ClosesP | Special);
        add({"P"}, ClosesP | Special | Paragraph);
        add({"H1", "H2", "H3", "H4", "H5", "H6"}, ClosesP | Special | Heading);
        add({"LI"}, ClosesP | Special | ListItem);
        add({"DD", "DT"}, ClosesP | Special | DefItem);
        // Void elements never go on m_open; an end tag for one fails in endTag because it is never
        // the current element.
        add({"BR", "IMG", "WBR", "EMBED", "AREA", "INPUT", "PARAM"}, Void);
        add({"HR"}, Void | ClosesP);
    }

    // Folds the name to upper case in a stack buffer, then compares it with the entries in the
    // bucket for its first letter. Callers pass names that tagName has limited to ASCII letters
    // and digits, starting with a letter.
    const TagInfo *find(QStringView name) const
    {
        // No entry is longer than kLongest, so a longer name cannot match and the buffer cannot
        // overflow.
        if (name.size() > kLongest)
            return nullptr;
        char upper[kLongest + 1];
        for (qsizetype k = 0; k < name.size(); ++k) {
            char16_t c = name[k].unicode();
            if (c >= 'a' && c <= 'z')
                c -= 32;
            upper[k] = char(c);
        }
        const char16_t first = char16_t(upper[0]);
        if (first < 'A' || first > 'Z')
            return nullptr;
        // The length is compared first, so memcmp reads only the bytes that were filled in, e.g.
        // "h1" matches "H1" but not "HR" or "HEAD".
        for (const Entry &e : m_byLetter[size_t(first - 'A')])
            if (e.length == name.size() && std::memcmp(e.name, upper, size_t(e.length)) == 0)
                return &e.info;
        return nullptr;
    }

private:
    // The length of BLOCKQUOTE, the longest name added.
    static constexpr qsizetype kLongest = 10;
    struct Entry {
        const char *name;
        qsizetype length;
        TagInfo info;
    };
    // One bucket per letter A to Z; every name added starts with an upper-case letter, so n[0] -
    // 'A' stays within 0..25.
    std::array<std::vector<Entry>, 26> m_byLetter;

    // Keeps the literal's pointer for the byte compare and an owning QString for the node's tag.
    void add(std::initializer_list<const char *> names, unsigned flags)
    {
        for (const char *n : names)
            m_byLetter[size_t(n[0] - 'A')].push_back(
                {n, qsizetype(std::strlen(n)), {QString::fromLatin1(n), flags}});
    }
};

// Built on first use as a function-local static, whose initialisation C++ runs once, and shared by
// every reader.
const TagTable &tagTable()
{
    static const TagTable table;
    return table;
}

// Attribute names as the editor's own pages spell them, shared.
QString attributeName(QStringView name)
{
    // A case-sensitive match returns the shared string from commonAttributeNames; a name spelled
    // any other way gets a copy of its own.
    for (const QString &n : commonAttributeNames())
        if (n.size() == name.size() && QStringView(n) == name)
            return n;
    return name.toString();
}

// The HTML blanks only: space, tab, line feed, form feed and carriage return, not other Unicode
// spaces.
bool isBlank(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool isAsciiAlpha(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiAlnum(char16_t c)
{
    return isAsciiAlpha(c) || (c >= '0' && c <= '9');
}

// How text characters read: as they stand, or needing a closer look ('&', a
// carriage return, which the reader turns into a line feed), or in a way not
// modelled here (controls, noncharacters, surrogates, a byte-order mark).
enum CharClass : unsigned char { Plain, Ampersand, Return, Unfit };

CharClass classOf(char16_t c)
{
    // Every control below 0x20 is Unfit except tab, line feed and form feed (Plain) and carriage
    // return (Return); DEL is also Unfit.
    static constexpr auto ascii = [] {
        std::array<CharClass, 128> t{};
        for (int k = 0; k < 0x20; ++k)
            t[size_t(k)] = Unfit;
        t['\t'] = t['\n'] = t['\f'] = Plain;
        t['\r'] = Return;
        t['&'] = Ampersand;
        t[0x7F] = Unfit;
        return t;
    }();
    if (c < 0x80)
        return ascii[c];
    // Rejects C1 controls, surrogate halves, the noncharacters U+FDD0..U+FDEF, U+FFFE, U+FFFF and
    // the byte-order mark. Since a character outside the BMP is a surrogate pair in UTF-16, any
    // such character sends the page to the full reader.
    if (c <= 0x9F || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFDD0 && c <= 0xFDEF) || c >= 0xFFFE
        || c == 0xFEFF)
        return Unfit;
    return Plain;
}

// The character references a plain page may use; others need the reader's table.
char16_t namedReference(QStringView name)
{
    // Eleven names, matched with case, e.g. "&Amp;" returns 0 and the page goes to the full
    // reader. No entry maps to 0, so 0 means "not listed".
    static const struct {
        const char *name;
        char16_t c;
    } names[] = {{"amp", '&'},    {"lt", '<'},     {"gt", '>'},     {"quot", '"'},
                 {"nbsp", 0xA0},  {"copy", 0xA9},  {"reg", 0xAE},   {"AMP", '&'},
                 {"LT", '<'},     {"GT", '>'},     {"QUOT", '"'}};
    for (const auto &n : names)
        if (name == QLatin1String(n.name))
            return n.c;
    return 0;
}

// Code points that a numeric reference gives as they are (others the reader
// replaces or flags).
bool isPlainCodePoint(char32_t v)
{
    // Tab, line feed and carriage return pass, although they lie below 0x20.
    if (v == '\t' || v == '\n' || v == '\r')
        return true;
    if (v < 0x20 || (v >= 0x7F && v <= 0x9F) || (v >= 0xD800 && v <= 0xDFFF) || v == 0xFEFF)
        return false;
    // The mask catches the last two code points of every plane, e.g. 0xFFFE, 0xFFFF, 0x1FFFE and
    // 0x10FFFF.
    if ((v >= 0xFDD0 && v <= 0xFDEF) || (v & 0xFFFE) == 0xFFFE)
        return false;
    // Values past the last Unicode code point are not given as they are.
    return v <= 0x10FFFF;
}

// The modes are passed in this order; each mode before the body accepts exactly one kind of start
// tag.
enum class Mode { Initial, BeforeHead, InHead, AfterHead, InBody, AfterBody };

// Used once per page: read walks the text from m_i = 0 and keeps its state in the members.
class PlainReader {
public:
    // Holds a view of the text, so the string behind `html` must outlive the reader.
    explicit PlainReader(QStringView text) : m_text(text), m_n(text.size()), m_tags(tagTable())
    {
    }

    bool read(ParsedPage &page)
    {
        // The tree is built aside and moved into `page` only on success, so a failed read leaves
        // `page` untouched.
        m_document = makeDocument();
        while (m_i < m_n) {
            if (m_text[m_i] == u'<') {
                if (!markup())
                    return false;
            } else if (!text()) {
                return false;
            }
        }
        // The reader stops in the body (a closing </HTML>, cut with the blanks
        // before it, ends the body as </BODY> would).
        if (m_mode != Mode::InBody && m_mode != Mode::AfterBody)
            return false;
        // Resets `page` first, so frameset, tooDeep and serverScript keep their defaults.
        page = ParsedPage{};
        page.document = std::move(m_document);
        page.doctype = std::move(m_doctype);
        return true;
    }

private:
    QStringView m_text;
    qsizetype m_n;
    // The reading position; every helper leaves it just past what it consumed.
    qsizetype m_i = 0;
    const TagTable &m_tags;
    Mode m_mode = Mode::Initial;
    NodePtr m_document;
    // m_html and m_head point into the tree owned by m_document.
    Node *m_html = nullptr;
    Node *m_head = nullptr;
    struct Open {
        Node *node;
        unsigned flags;
    };
    std::vector<Open> m_open; // in the body, the body first
    // These two counts hold the number of P and A elements on m_open; startTag raises them and
    // endTag lowers them.
    int m_openParagraphs = 0;
    int m_openLinks = 0;
    // Only one doctype is accepted, and only before the html element.
    bool m_sawDoctype = false;
    QString m_doctype;

    // Children are only appended, so indexHint is the child's index among its siblings.
    static void adopt(Node *parent, NodePtr child)
    {
        child->parent = parent;
        child->indexHint = int(parent->children.size());
        parent->children.push_back(std::move(child));
    }

    // Where text, comments and elements go in the current mode.
    Node *insertionPoint() const
    {
        // AfterBody gives no insertion point; text and markup refuse that mode before they ask for
        // one.
        switch (m_mode) {
        case Mode::Initial: return m_document.get();
        case Mode::BeforeHead:
        case Mode::AfterHead: return m_html;
        case Mode::InHead: return m_head;
        // m_open is never empty here, because the body is pushed when the mode becomes InBody and
        // is never popped.
        case Mode::InBody: return m_open.back().node;
        case Mode::AfterBody: return nullptr;
        }
        return nullptr;
    }

    // The text of [from, to) as the reader decodes it: line ends as line feeds,
    // references (when `references`) as their characters. False for anything
    // the reader would decode in a way not modelled here.
    bool decode(qsizetype from, qsizetype to, bool references, QString &out) const
    {
        // The line break between two tags, shared.
        static const QString lineFeed = QStringLiteral("\n");
        // The result is assigned in the fast paths and appended to otherwise, so `out` must come
        // in empty.
        const QStringView t = m_text.mid(from, to - from);
        // A lone line break between two tags returns the shared string, so it needs no allocation
        // of its own.
        if (t == u"\r\n" || t == u"\n" || t == u"\r") {
            out = lineFeed;
            return true;
        }
        qsizetype k = from;
        // Fast path: when the whole range is Plain, it is copied once, unchanged.
        while (k < to && classOf(m_text[k].unicode()) == Plain)
            ++k;
        if (k == to) {
            out = m_text.mid(from, to - from).toString();
            return true;
        }
        out.reserve(to - from);
        out.append(m_text.mid(from, k - from));
        while (k < to) {
            const char16_t c = m_text[k].unicode();
            switch (classOf(c)) {
            case Plain: {
                const qsizetype run = k;
                while (k < to && classOf(m_text[k].unicode()) == Plain)
                    ++k;
                out.append(m_text.mid(run, k - run));
                break;
            }
            // "\r\n" and a lone "\r" each become one line feed, e.g. "a\r\nb\rc" decodes to
            // "a\nb\nc".
            case Return:
                out += QLatin1Char('\n');
                ++k;
                if (k < to && m_text[k] == u'\n')
                    ++k;
                break;
            case Ampersand:
                // Without references (comments, script, style, blanks outside the body) '&' is
                // kept as written.
                if (!references) {
                    out += QChar(c);
                    ++k;
                } else if (!reference(k, to, out)) {
                    return false;
                }
                break;
            // A single Unfit character makes the whole range fail, and the caller gives up the
            // page.
            case Unfit:
                return false;
            }
        }
        return true;
    }

    // A character reference at `at` ('&'); moves `at` past it.
    bool reference(qsizetype &at, qsizetype to, QString &out) const
    {
        // An '&' at the end or before a blank, '<' or '&' is a literal ampersand; `at` moves past
        // the '&' only.
        const qsizetype k = at + 1;
        if (k >= to || isBlank(m_text[k].unicode()) || m_text[k] == u'<' || m_text[k] == u'&') {
            out += QLatin1Char('&'); // not a reference
            at = k;
            return true;
        }
        // A numeric reference, e.g. "&#x41;": hex is set, the digits "41" give v = 4 * 16 + 1 =
        // 65, 'A' is written and `at` moves past the ';'.
        if (m_text[k] == u'#') {
            qsizetype j = k + 1;
            const bool hex = j < to && (m_text[j] == u'x' || m_text[j] == u'X');
            if (hex)
                ++j;
            const qsizetype digits = j;
            char32_t v = 0;
            // At most 8 digits are read, so v fits in char32_t; a ninth digit stops the loop, and
            // the ';' test below then fails.
            for (; j < to && j - digits < 8; ++j) {
                const char16_t d = m_text[j].unicode();
                if (d >= '0' && d <= '9')
                    v = v * (hex ? 16 : 10) + (d - '0');
                else if (hex && ((d | 0x20) >= 'a' && (d | 0x20) <= 'f'))
                    v = v * 16 + ((d | 0x20) - 'a' + 10);
                else
                    break;
            }
            // No digits, no ';' right after them, or a code point the reader would replace: the
            // page goes to the full reader.
            if (j == digits || j >= to || m_text[j] != u';' || !isPlainCodePoint(v))
                return false;
            // Written as a surrogate pair, e.g. 0x1F600 becomes 0xD83D, 0xDE00.
            if (v > 0xFFFF) {
                out += QChar(QChar::highSurrogate(v));
                out += QChar(QChar::lowSurrogate(v));
            } else {
                out += QChar(char16_t(v));
            }
            at = j + 1;
            return true;
        }
        // A named reference: up to 8 letters or digits, then ';' and a name that namedReference
        // knows, e.g. "&nbsp;" gives 0xA0.
        qsizetype j = k;
        while (j < to && j - k < 8 && isAsciiAlnum(m_text[j].unicode()))
            ++j;
        if (j >= to || m_text[j] != u';')
            return false;
        const char16_t c = namedReference(m_text.mid(k, j - k));
        if (!c)
            return false;
        out += QChar(c);
        at = j + 1;
        return true;
    }

    // Text up to the next '<' or the end.
    bool text()
    {
        // The run ends at the next '<'. A '<' that markup cannot read ends the page, so no two
        // text runs meet without markup between them.
        qsizetype end = m_text.indexOf(u'<', m_i);
        if (end < 0)
            end = m_n;
        const qsizetype from = m_i;
        m_i = end;
        // In the body, the run is decoded with references and becomes one text node under the
        // current element.
        if (m_mode == Mode::InBody) {
            QString t;
            if (!decode(from, end, true, t))
                return false;
            adopt(m_open.back().node, makeText(t));
            return true;
        }
        // Outside the body only blanks are accepted; any other character ends the plain read.
        for (qsizetype k = from; k < end; ++k)
            if (!isBlank(m_text[k].unicode()))
                return false; // the reader would open the head or the body for it
        if (m_mode == Mode::Initial || m_mode == Mode::BeforeHead)
            return true; // blanks there are dropped
        if (m_mode == Mode::AfterBody)
            return false;
        // InHead and AfterHead keep the blanks as a text node. Blanks decode only as Plain or
        // Return, so decode cannot fail here.
        QString t;
        decode(from, end, false, t);
        adopt(insertionPoint(), makeText(t));
        return true;
    }

    bool markup()
    {
        // Nothing may follow the body, and a '<' as the last character is left to the full reader.
        if (m_mode == Mode::AfterBody || m_i + 1 >= m_n)
            return false;
        const char16_t c = m_text[m_i + 1].unicode();
        if (isAsciiAlpha(c))
            return startTag();
        // "</" must be followed by a letter; "</ >" and "</>" go to the full reader.
        if (c == '/')
            return m_i + 2 < m_n && isAsciiAlpha(m_text[m_i + 2].unicode()) && endTag();
        if (c == '!' && m_text.mid(m_i + 2).startsWith(u"--"))
            return comment();
        // Any other "<!", and "<?", is refused, as is a second doctype or one after the html
        // element.
        if (c == '!' && m_mode == Mode::Initial && !m_sawDoctype)
            return doctype();
        return false;
    }

    // <!DOCTYPE name>, with a public identifier and a system one, or a system
    // one alone, each in double quotes; written back as parsePage writes it.
    bool doctype()
    {
        // `at` is just past "<!"; the keyword is matched without case.
        qsizetype at = m_i + 2;
        if (!startsWithAsciiCaseless(m_text.mid(at), u"DOCTYPE"))
            return false;
        at += 7;
        // At least one blank must separate DOCTYPE from the name.
        qsizetype next = skipBlanks(at);
        if (next == at)
            return false;
        at = next;
        const qsizetype nameStart = at;
        while (at < m_n && isAsciiAlpha(m_text[at].unicode()))
            ++at;
        if (at == nameStart)
            return false;
        // The name is kept in upper case, e.g. "<!doctype html>" gives "HTML". If the rest fails,
        // read fails as well, so a half-written m_doctype is never used.
        m_doctype = asciiUpper(m_text.mid(nameStart, at - nameStart));
        QStringView ids[2];
        int count = 0;
        next = skipBlanks(at);
        // Anything other than '>' after the name must be PUBLIC or SYSTEM, after at least one
        // blank.
        if (next < m_n && m_text[next] != u'>') {
            if (next == at)
                return false;
            at = next;
            const bool isPublic = startsWithAsciiCaseless(m_text.mid(at), u"PUBLIC");
            if (!isPublic && !startsWithAsciiCaseless(m_text.mid(at), u"SYSTEM"))
                return false;
            m_doctype += isPublic ? QStringLiteral(" PUBLIC") : QStringLiteral(" SYSTEM");
            at += 6;
            // PUBLIC takes up to two quoted identifiers and SYSTEM one; the loop stops at the
            // first that lacks a blank before it or an opening '"'.
            for (; count < (isPublic ? 2 : 1); ++count) {
                next = skipBlanks(at);
                if (next == at || next >= m_n || m_text[next] != u'"')
                    break;
                const qsizetype close = m_text.indexOf(u'"', next + 1);
                if (close < 0)
                    return false;
                ids[count] = m_text.mid(next + 1, close - next - 1);
                // An identifier holding '>' or a character that is not Plain is refused.
                for (QChar ch : ids[count])
                    if (ch == u'>' || classOf(ch.unicode()) != Plain)
                        return false;
                at = close + 1;
            }
            if (count == 0 || (!isPublic && ids[0].isEmpty()))
                return false;
            // An empty identifier is not written; an empty public one before a
            // system one the reader reads otherwise.
            if (isPublic && ids[0].isEmpty())
                return false;
            // E.g. `<!DOCTYPE html PUBLIC "a" "b.dtd">` gives `HTML PUBLIC "a" "b.dtd"`, and an
            // empty system identifier is left out.
            for (int k = 0; k < count; ++k)
                if (!ids[k].isEmpty())
                    m_doctype += QStringLiteral(" \"") + ids[k].toString() + QLatin1Char('"');
            next = skipBlanks(at);
        }
        // Only blanks may stand before the closing '>'.
        if (next >= m_n || m_text[next] != u'>')
            return false;
        m_i = next + 1;
        m_sawDoctype = true;
        return true;
    }

    bool comment()
    {
        // The comment text starts after "<!--" and ends at the first "-->"; a comment without an
        // end goes to the full reader.
        const qsizetype from = m_i + 4;
        const qsizetype end = m_text.indexOf(u"-->", from);
        if (end < 0)
            return false;
        const QStringView body = m_text.mid(from, end - from);
        // Endings the reader reads otherwise: "<!-->", "<!--->", "--!>", "--->".
        if (body.startsWith(u'>') || body.startsWith(u"->") || body.contains(u"--!")
            || body.endsWith(u'-'))
            return false;
        QString t;
        // Line ends are normalised and references are left as written; an Unfit character fails.
        if (!decode(from, end, false, t))
            return false;
        // The comment goes where the mode says: under the document before the html element, under
        // the html or head element, or under the current body element.
        adopt(insertionPoint(), makeComment(t));
        m_i = end + 3;
        return true;
    }

    // A tag's name from `at`; where it ends, or -1 when it holds more than
    // letters and digits.
    qsizetype tagName(qsizetype at) const
    {
        // Reads letters and digits only, so e.g. "<my-tag>" or "<h1:x>" returns -1, as does a name
        // that runs to the end of the text.
        while (at < m_n && isAsciiAlnum(m_text[at].unicode()))
            ++at;
        if (at >= m_n)
            return -1;
        const char16_t c = m_text[at].unicode();
        return isBlank(c) || c == '/' || c == '>' ? at : -1;
    }

    qsizetype skipBlanks(qsizetype at) const
    {
        while (at < m_n && isBlank(m_text[at].unicode()))
            ++at;
        return at;
    }

    bool endTag()
    {
        // `nameStart` is after "</"; markup has already checked that it is a letter.
        const qsizetype nameStart = m_i + 2;
        const qsizetype nameEnd = tagName(nameStart);
        if (nameEnd < 0)
            return false;
        // An end tag may hold only blanks after its name, not attributes.
        const qsizetype close = skipBlanks(nameEnd);
        if (close >= m_n || m_text[close] != u'>')
            return false;
        // The position moves on before the mode checks; a false result abandons the whole page
        // anyway.
        const TagInfo *info = m_tags.find(m_text.mid(nameStart, nameEnd - nameStart));
        if (!info)
            return false;
        m_i = close + 1;
        // In the head only </head> is accepted, and it moves the reader to AfterHead.
        if (m_mode == Mode::InHead) {
            if (!(info->flags & Head))
                return false;
            m_mode = Mode::AfterHead;
            return true;
        }
        // Before the head and between the head and the body, end tags are left to the full reader.
        if (m_mode != Mode::InBody)
            return false;
        // </body> or </html> ends the body only when the body is the sole open element.
        if (info->flags & (Body | Html)) {
            // Only with every element closed: the reader keeps the others open.
            if (m_open.size() != 1)
                return false;
            m_mode = Mode::AfterBody;
            return true;
        }
        // Only the current element may close: any other end tag makes the
        // reader close or reopen elements.
        const Open &current = m_open.back();
        // With only the body open, any other end tag fails; otherwise the name must be that of the
        // current element.
        if (m_open.size() < 2 || current.node->tag != info->tag)
            return false;
        if (current.flags & Paragraph)
            --m_openParagraphs;
        if (current.flags & Link)
            --m_openLinks;
        m_open.pop_back();
        return true;
    }

    // Whether a start tag with `flags` goes into the body as it stands.
    bool fitsInBody(unsigned flags) const
    {
        // The page's own elements may not start again inside the body.
        if (flags & (Html | Head | Body))
            return false;
        // A block start while a paragraph is open would close it, e.g. "<p>a<div>".
        if ((flags & ClosesP) && m_openParagraphs > 0)
            return false;
        // A link inside a link would close the outer one.
        if ((flags & Link) && m_openLinks > 0)
            return false;
        // A heading straight inside a heading would close the outer one.
        if ((flags & Heading) && (m_open.back().flags & Heading))
            return false;
        if (flags & (ListItem | DefItem)) {
            // The reader closes an open item of the same kind first.
            const unsigned kind = flags & (ListItem | DefItem);
            // Walks down from the current element; a Special element other than P, DIV or ADDRESS
            // ends the walk. E.g. "<li><div><li>" fails (the DIV is passed and the LI found),
            // while "<li><ul><li>" fits, because the UL stops the walk.
            for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
                if (it->flags & kind)
                    return false;
                if ((it->flags & Special) && !(it->flags & Paragraph) && it->node->tag != u"DIV"
                    && it->node->tag != u"ADDRESS")
                    break;
            }
        }
        // Also keeps the body's open elements below half of kMaxDepth.
        return m_open.size() < size_t(kMaxDepth) / 2;
    }

    bool startTag()
    {
        const qsizetype nameStart = m_i + 1;
        const qsizetype nameEnd = tagName(nameStart);
        if (nameEnd < 0)
            return false;
        // Any name outside the table goes to the full reader, e.g. a table, form or list element
        // that needs repair.
        const TagInfo *info = m_tags.find(m_text.mid(nameStart, nameEnd - nameStart));
        if (!info)
            return false;
        const unsigned flags = info->flags;
        // The page must spell out its html, head and body start tags in that order, and before the
        // body only head content is accepted.
        switch (m_mode) {
        case Mode::Initial:
            if (!(flags & Html))
                return false;
            break;
        case Mode::BeforeHead:
            if (!(flags & Head))
                return false;
            break;
        case Mode::InHead:
            if (!(flags & HeadTag))
                return false;
            break;
        case Mode::AfterHead:
            if (!(flags & Body))
                return false;
            break;
        case Mode::InBody:
            if (!fitsInBody(flags))
                return false;
            break;
        case Mode::AfterBody:
            return false;
        }
        NodePtr element = makeElement(info->tag);
        bool selfClosing = false;
        // Reads the attributes into the element and moves m_i past the tag's '>'.
        if (!attributes(nameEnd, *element, selfClosing))
            return false;
        // A "/>" is accepted only on void elements.
        if (selfClosing && !(flags & Void))
            return false; // the reader ignores the slash there
        Node *node = element.get();
        // The node is attached before the mode changes, so the html element goes under the
        // document and the head and body under the html element.
        adopt(insertionPoint(), std::move(element));
        switch (m_mode) {
        case Mode::Initial:
            m_html = node;
            m_mode = Mode::BeforeHead;
            return true;
        case Mode::BeforeHead:
            m_head = node;
            m_mode = Mode::InHead;
            return true;
        case Mode::AfterHead:
            // The body becomes the bottom of m_open; insertionPoint relies on this in the body.
            m_open.push_back({node, flags});
            m_mode = Mode::InBody;
            return true;
        default:
            break;
        }
        // SCRIPT, STYLE and TITLE take their text up to their end tag here and never go on m_open.
        // Every HeadTag entry is raw text or void, so nothing in the head is pushed.
        if (flags & (RawText | RcData))
            return rawText(*node, flags & RcData);
        if (flags & Void)
            return true;
        m_open.push_back({node, flags});
        if (flags & Paragraph)
            ++m_openParagraphs;
        if (flags & Link)
            ++m_openLinks;
        return true;
    }

    // The attributes of a start tag from `at`; m_i goes past the tag.
    bool attributes(qsizetype at, Node &element, bool &selfClosing)
    {
        // `separated` turns false after a quoted value, so e.g. a="1"b="2" is refused.
        bool separated = true; // a blank since the last value
        while (true) {
            const qsizetype before = at;
            at = skipBlanks(at);
            if (at >= m_n)
                return false;
            separated = separated || at > before;
            const char16_t c = m_text[at].unicode();
            if (c == '>') {
                m_i = at + 1;
                return true;
            }
            // '/' is accepted only right before '>', e.g. "<br/>" or "<br />".
            if (c == '/') {
                if (at + 1 >= m_n || m_text[at + 1] != u'>')
                    return false;
                selfClosing = true;
                m_i = at + 2;
                return true;
            }
            if (!separated)
                return false; // a name right after a quoted value
            const qsizetype nameStart = at;
            // A name ends at a blank, '/', '>' or '='; a quote, '<', a control or a non-ASCII
            // character in it fails.
            while (at < m_n) {
                const char16_t d = m_text[at].unicode();
                if (isBlank(d) || d == '/' || d == '>' || d == '=')
                    break;
                if (d == '"' || d == '\'' || d == '<' || d < 0x20 || d >= 0x7F)
                    return false;
                ++at;
            }
            // An empty name, or a tag cut by the end of the text, goes to the full reader.
            if (at == nameStart || at >= m_n)
                return false;
            const QStringView name = m_text.mid(nameStart, at - nameStart);
            QString value;
            separated = false;
            const qsizetype afterName = skipBlanks(at);
            // Blanks may stand around '='.
            if (afterName < m_n && m_text[afterName] == u'=') {
                at = skipBlanks(afterName + 1);
                if (at >= m_n)
                    return false;
                const char16_t q = m_text[at].unicode();
                // A quoted value runs to the next matching quote and is decoded with its
                // references.
                if (q == '"' || q == '\'') {
                    const qsizetype close = m_text.indexOf(QChar(q), at + 1);
                    if (close < 0 || !decode(at + 1, close, true, value))
                        return false;
                    at = close + 1;
                } else {
                    if (q == '>')
                        return false;
                    const qsizetype from = at;
                    while (at < m_n && !isBlank(m_text[at].unicode()) && m_text[at] != u'>') {
                        const char16_t d = m_text[at].unicode();
                        if (d == '"' || d == '\'' || d == '<' || d == '=' || d == '`')
                            return false;
                        ++at;
                    }
                    if (!decode(from, at, true, value))
                        return false;
                    separated = true;
                }
            } else {
                // A name without a value keeps an empty value, e.g. "<input disabled>".
                at = afterName;
                separated = true;
            }
            // The reader keeps the first of two equal names.
            for (const Attribute &a : std::as_const(element.attributes))
                if (equalsAsciiCaseless(a.name, name))
                    return false;
            // A tag holding kMaxAttributes attributes or more goes to the full reader.
            if (element.attributes.size() >= kMaxAttributes)
                return false;
            // The name is kept as spelled, shared when it matches a common name; a style value is
            // rewritten by normalizeStyle.
            QString attributeText = attributeName(name);
            if (equalsAsciiCaseless(name, u"style"))
                value = normalizeStyle(value);
            element.attributes.append({std::move(attributeText), std::move(value)});
        }
    }

    // The text of a script, style or title after its start tag, up to its end tag.
    bool rawText(Node &element, bool references)
    {
        // The tag is in upper case; the end tag is matched without case, e.g. "</script>" ends
        // "SCRIPT".
        const QString &tag = element.tag;
        qsizetype at = m_i;
        qsizetype end = -1;
        // Looks for the first "</" followed by the tag name and then a blank, '/' or '>', so e.g.
        // "</scripts>" inside a script is skipped.
        while (end < 0) {
            const qsizetype lt = m_text.indexOf(u"</", at);
            if (lt < 0)
                return false;
            const qsizetype after = lt + 2 + tag.size();
            // A text that ends right after the name, with no character after it, goes to the full
            // reader.
            if (after >= m_n)
                return false;
            const char16_t c = m_text[after].unicode();
            if (equalsAsciiCaseless(m_text.mid(lt + 2, tag.size()), tag)
                && (isBlank(c) || c == '/' || c == '>'))
                end = lt;
            else
                at = lt + 2;
        }
        // "<!--" in a script changes where it ends.
        if (tag == u"SCRIPT" && m_text.mid(m_i, end - m_i).contains(u"<!--"))
            return false;
        // An empty element, e.g. "<title></title>", gets no text node.
        if (end > m_i) {
            QString t;
            if (!decode(m_i, end, references, t))
                return false;
            adopt(&element, makeText(t));
        }
        // Only blanks may stand between the name and the '>', e.g. "</style >".
        const qsizetype close = skipBlanks(end + 2 + tag.size());
        if (close >= m_n || m_text[close] != u'>')
            return false;
        m_i = close + 1;
        return true;
    }
};

} // namespace

bool readPlainPage(QStringView html, ParsedPage &page)
{
    // Blanks at the end, and before a closing </HTML>, are cut as parsePage cuts them.
    qsizetype n = html.size();
    // QChar::isSpace counts every Unicode space, a wider set than isBlank.
    while (n > 0 && html[n - 1].isSpace())
        --n;
    static constexpr QStringView endHtml = u"</html>";
    // A trailing "</html>", matched without case, is cut together with the blanks before it, so
    // the read ends in the body and read accepts it.
    if (endsWithAsciiCaseless(html.first(n), endHtml)) {
        n -= endHtml.size();
        while (n > 0 && html[n - 1].isSpace())
            --n;
    }
    return PlainReader(html.first(n)).read(page);
}

} // namespace veld::surface
