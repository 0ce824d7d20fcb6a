#include "platform/surface/page_parser.h"

#include "platform/surface/ascii_case.h"
#include "platform/surface/page_condense.h"
#include "platform/surface/page_plain.h"
#include "platform/surface/page_writer.h"

#include <gumbo.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace veld::surface {

namespace {

QString fromPiece(const GumboStringPiece &p)
{
    return QString::fromUtf8(p.data, qsizetype(p.length));
}

// Attribute names as the editor's own pages spell them, shared instead of
// made anew for every attribute of every element.
QString attributeName(const GumboStringPiece &p)
{
    const QLatin1StringView name(p.data, qsizetype(p.length));
    for (const QString &n : commonAttributeNames())
        if (n.size() == name.size() && n == name)
            return n;
    return fromPiece(p);
}

// Text of a node; the line break between elements is shared.
QString nodeText(const char *text, RunExpander *runs)
{
    static const QString crLf = QStringLiteral("\r\n");
    if (text[0] == '\r' && text[1] == '\n' && text[2] == 0)
        return crLf;
    if (text[0] == '\n' && text[1] == 0)
        return QStringLiteral("\n");
    return runs ? runs->expand(text) : QString::fromUtf8(text);
}

// See readableText().
constexpr QStringView kForeignPrefix = u"veld-foreign-";
const char kFormEndMark[] = "veld-form-end";

QString tagName(const GumboElement &e)
{
    if (e.tag != GUMBO_TAG_UNKNOWN) {
        // One shared upper-case name per known tag.
        static const std::vector<QString> names = [] {
            std::vector<QString> v(static_cast<size_t>(GUMBO_TAG_UNKNOWN));
            for (int t = 0; t < GUMBO_TAG_UNKNOWN; ++t)
                v[size_t(t)] = asciiUpper(QString::fromLatin1(gumbo_normalized_tagname(GumboTag(t))));
            return v;
        }();
        if (e.tag >= 0 && e.tag < GUMBO_TAG_UNKNOWN)
            return names[size_t(e.tag)];
    }
    GumboStringPiece piece = e.original_tag;
    // The parser leaves an ignored "</>" before it at the start of the tag's text.
    while (piece.length > 3 && std::memcmp(piece.data, "</>", 3) == 0) {
        piece.data += 3;
        piece.length -= 3;
    }
    gumbo_tag_from_original_text(&piece);
    QString name = fromPiece(piece);
    if (e.tag_namespace != GUMBO_NAMESPACE_HTML && startsWithAsciiCaseless(name, kForeignPrefix))
        name.remove(0, kForeignPrefix.size());
    return asciiUpper(name);
}

// Open elements a start tag may close when the page is read again.
struct Context {
    bool inP = false;    // a paragraph, with no button or scope boundary between
    bool inA = false;    // a link, with no cell or object between
    bool inForm = false;
    // A list item or a definition term or text, with no list or scope boundary
    // between (more than the reader's own rule, which stops at any special
    // element but a division, a paragraph or an address).
    bool inLi = false;
    bool inDd = false;
    bool inHeading = false; // the parent is a heading
    bool inButton = false;  // a button, with no scope boundary between
    bool inNobr = false;    // a no-break run, with no scope boundary between
    bool inOption = false;  // the parent is a list box choice
    bool inRuby = false;    // the parent is a ruby annotation part
    bool inTemplate = false; // a template's content, where a reader may drop a form
};

bool isRubyPart(GumboTag t)
{
    return t == GUMBO_TAG_RB || t == GUMBO_TAG_RP || t == GUMBO_TAG_RT || t == GUMBO_TAG_RTC;
}

bool isHeading(GumboTag t)
{
    return t == GUMBO_TAG_H1 || t == GUMBO_TAG_H2 || t == GUMBO_TAG_H3 || t == GUMBO_TAG_H4
           || t == GUMBO_TAG_H5 || t == GUMBO_TAG_H6;
}

bool closesParagraph(GumboTag t)
{
    switch (t) {
    case GUMBO_TAG_ADDRESS: case GUMBO_TAG_ARTICLE: case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE: case GUMBO_TAG_CENTER: case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIR: case GUMBO_TAG_DIV: case GUMBO_TAG_DL:
    case GUMBO_TAG_FIELDSET: case GUMBO_TAG_FIGCAPTION: case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER: case GUMBO_TAG_HEADER: case GUMBO_TAG_HGROUP: case GUMBO_TAG_MAIN:
    case GUMBO_TAG_MENU: case GUMBO_TAG_NAV: case GUMBO_TAG_OL: case GUMBO_TAG_P:
    case GUMBO_TAG_SECTION: case GUMBO_TAG_SUMMARY: case GUMBO_TAG_UL: case GUMBO_TAG_H1:
    case GUMBO_TAG_H2: case GUMBO_TAG_H3: case GUMBO_TAG_H4: case GUMBO_TAG_H5:
    case GUMBO_TAG_H6: case GUMBO_TAG_PRE: case GUMBO_TAG_LISTING: case GUMBO_TAG_FORM:
    case GUMBO_TAG_PLAINTEXT: case GUMBO_TAG_TABLE: case GUMBO_TAG_HR: case GUMBO_TAG_XMP:
    case GUMBO_TAG_LI: case GUMBO_TAG_DD: case GUMBO_TAG_DT:
        return true;
    default:
        return false;
    }
}

bool isScopeBoundary(GumboTag t)
{
    switch (t) {
    case GUMBO_TAG_APPLET: case GUMBO_TAG_CAPTION: case GUMBO_TAG_HTML: case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TD: case GUMBO_TAG_TH: case GUMBO_TAG_MARQUEE: case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_TEMPLATE:
        return true;
    default:
        return false;
    }
}

struct Converter {
    // Blank text that the reader moved into the body from behind </BODY>:
    // dropped, so that reading a written page back changes nothing.
    unsigned bodyEnd = 0;
    bool hasBodyEnd = false;
    bool tooDeep = false;
    bool frameset = false;
    unsigned flags = 0; // how the reader built the nodes (GumboParseFlags)
    // An element sits where its start tag, read again, would close an ancestor.
    bool misnested = false;
    // Puts back the runs of a condensed page (none for a fragment).
    RunExpander *runs = nullptr;

    QString text(const char *utf8) { return runs ? runs->expand(utf8) : QString::fromUtf8(utf8); }

    NodePtr convertElement(const GumboNode *g, int depth, Context context);

    void convertChildren(const GumboVector &kids, Node &into, int depth, Context context = {})
    {
        for (unsigned i = 0; i < kids.length; ++i) {
            const auto *k = static_cast<const GumboNode *>(kids.data[i]);
            flags |= k->parse_flags;
            NodePtr n;
            switch (k->type) {
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE:
                // A form inside a form (its outer one ended by an end tag while
                // an element in it stayed open) cannot be written: a reader
                // drops the inner start tag and ends the outer form at the
                // inner end tag. Its content stays, without the inner form.
                if (context.inForm && k->v.element.tag == GUMBO_TAG_FORM
                    && k->v.element.tag_namespace == GUMBO_NAMESPACE_HTML) {
                    misnested = true;
                    convertChildren(k->v.element.children, into, depth, context);
                    if (tooDeep)
                        return;
                    continue;
                }
                n = convertElement(k, depth + 1, context);
                break;
            case GUMBO_NODE_WHITESPACE:
                if (hasBodyEnd && k->v.text.start_pos.offset > bodyEnd)
                    continue;
                n = makeText(nodeText(k->v.text.text, runs));
                break;
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA:
                n = makeText(nodeText(k->v.text.text, runs));
                break;
            case GUMBO_NODE_COMMENT:
                n = makeComment(text(k->v.text.text));
                if (n->text == QLatin1String(kFormEndMark))
                    continue;
                break;
            case GUMBO_NODE_DOCUMENT:
                break;
            }
            if (tooDeep)
                return;
            if (!n)
                continue;
            // Adjacent texts (a reader may split them) join into one node.
            if (n->kind == NodeKind::Text && !into.children.empty()
                && into.children.back()->kind == NodeKind::Text) {
                into.children.back()->text += n->text;
                continue;
            }
            n->parent = &into;
            n->indexHint = int(into.children.size());
            into.children.push_back(std::move(n));
        }
    }
};

NodePtr Converter::convertElement(const GumboNode *g, int depth, Context context)
{
    if (depth > kMaxDepth) {
        tooDeep = true;
        return {};
    }
    const GumboElement &e = g->v.element;
    NodePtr n = makeElement(tagName(e));
    n->foreign = e.tag_namespace != GUMBO_NAMESPACE_HTML;
    if (e.tag == GUMBO_TAG_FRAMESET)
        frameset = true;
    n->attributes.reserve(qsizetype(e.attributes.length));
    for (unsigned i = 0; i < e.attributes.length; ++i) {
        const auto *a = static_cast<const GumboAttribute *>(e.attributes.data[i]);
        QString name = a->original_name.length ? attributeName(a->original_name)
                                               : QString::fromUtf8(a->name);
        QString value = text(a->value);
        if (equalsAsciiCaseless(name, u"style"))
            value = normalizeStyle(value);
        n->attributes.append({std::move(name), std::move(value)});
    }
    Context inner;
    // A form is open for the whole document, through SVG and MathML too.
    inner.inForm = context.inForm;
    inner.inTemplate = context.inTemplate || (e.tag == GUMBO_TAG_TEMPLATE && e.tag_namespace == GUMBO_NAMESPACE_HTML);
    if (e.tag_namespace == GUMBO_NAMESPACE_HTML) {
        const GumboTag t = e.tag;
        if ((context.inP && closesParagraph(t)) || (context.inA && t == GUMBO_TAG_A)
            || t == GUMBO_TAG_PLAINTEXT || (context.inLi && t == GUMBO_TAG_LI)
            || (context.inDd && (t == GUMBO_TAG_DD || t == GUMBO_TAG_DT)) || (context.inHeading && isHeading(t))
            || (context.inButton && t == GUMBO_TAG_BUTTON) || (context.inNobr && t == GUMBO_TAG_NOBR)
            || (context.inOption && (t == GUMBO_TAG_OPTION || t == GUMBO_TAG_OPTGROUP))
            || (context.inRuby && isRubyPart(t)) || (context.inTemplate && t == GUMBO_TAG_FORM))
            misnested = true;
        inner.inP = t == GUMBO_TAG_P
                    || (context.inP && !isScopeBoundary(t) && t != GUMBO_TAG_BUTTON);
        inner.inA = t == GUMBO_TAG_A
                    || (context.inA && !isScopeBoundary(t) && t != GUMBO_TAG_TABLE);
        // A template's content takes forms of its own.
        inner.inForm = (context.inForm || t == GUMBO_TAG_FORM) && t != GUMBO_TAG_TEMPLATE;
        const bool list = t == GUMBO_TAG_UL || t == GUMBO_TAG_OL || t == GUMBO_TAG_DL || t == GUMBO_TAG_MENU
                          || t == GUMBO_TAG_DIR || isScopeBoundary(t);
        inner.inLi = t == GUMBO_TAG_LI || (context.inLi && !list);
        inner.inDd = t == GUMBO_TAG_DD || t == GUMBO_TAG_DT || (context.inDd && !list);
        inner.inHeading = isHeading(t);
        inner.inButton = t == GUMBO_TAG_BUTTON || (context.inButton && !isScopeBoundary(t));
        inner.inNobr = t == GUMBO_TAG_NOBR || (context.inNobr && !isScopeBoundary(t));
        inner.inOption = t == GUMBO_TAG_OPTION;
        inner.inRuby = isRubyPart(t);
    }
    convertChildren(e.children, *n, depth, inner);
    return n;
}

const GumboNode *findChild(const GumboNode *parent, GumboTag tag)
{
    if (!parent || parent->type != GUMBO_NODE_ELEMENT)
        return nullptr;
    const GumboVector &kids = parent->v.element.children;
    for (unsigned i = 0; i < kids.length; ++i) {
        const auto *k = static_cast<const GumboNode *>(kids.data[i]);
        if (k->type == GUMBO_NODE_ELEMENT && k->v.element.tag == tag)
            return k;
    }
    return nullptr;
}

QString doctypeText(const GumboDocument &d)
{
    if (!d.has_doctype)
        return {};
    QString text = asciiUpper(QString::fromUtf8(d.name));
    if (text.isEmpty())
        text = QStringLiteral("HTML");
    // An identifier goes between the quote it does not hold (a reader ends it
    // at its own quote, so it never holds both).
    auto quoted = [](const QString &id) {
        const QLatin1Char quote(id.contains(QLatin1Char('"')) ? '\'' : '"');
        return QStringLiteral(" ") + quote + id + quote;
    };
    const QString pub = QString::fromUtf8(d.public_identifier);
    const QString sys = QString::fromUtf8(d.system_identifier);
    if (!pub.isEmpty()) {
        text += QStringLiteral(" PUBLIC") + quoted(pub);
        if (!sys.isEmpty())
            text += quoted(sys);
    } else if (!sys.isEmpty()) {
        text += QStringLiteral(" SYSTEM") + quoted(sys);
    }
    return text;
}

// The reader's working memory. It allocates for every token and node and
// frees it all once the tree has been copied: blocks that are handed out in
// order and released together cost far less than one allocation each. The
// blocks stay with the thread for its next read, up to kKeptBytes: given back
// to the system after every page, their memory would be mapped in afresh each
// time, one page fault at a time.
class Arena {
public:
    Arena() = default;
    Arena(const Arena &) = delete;
    Arena &operator=(const Arena &) = delete;
    ~Arena()
    {
        std::vector<Block> &kept = t_kept.blocks;
        size_t keptBytes = 0;
        for (const Block &b : kept)
            keptBytes += b.size;
        // The largest blocks first: they serve the next read of a page this size.
        std::sort(m_blocks.begin(), m_blocks.end(), [](const Block &a, const Block &b) { return a.size > b.size; });
        for (const Block &b : m_blocks) {
            if (keptBytes + b.size <= kKeptBytes) {
                kept.push_back(b);
                keptBytes += b.size;
            } else {
                std::free(b.data);
            }
        }
    }

    static void *allocate(void *self, size_t size)
    {
        return static_cast<Arena *>(self)->take(size);
    }
    static void release(void *, void *) {}

private:
    struct Block {
        char *data;
        size_t size;
    };

    void *take(size_t size)
    {
        size = (size + 15) & ~size_t(15);
        if (size > m_left)
            newBlock(size);
        void *p = m_at;
        m_at += size;
        m_left -= size;
        return p;
    }

    // The smallest kept block of at least the next size, or a new one.
    void newBlock(size_t size)
    {
        std::vector<Block> &kept = t_kept.blocks;
        const size_t wanted = std::max(size, m_next);
        Block block{nullptr, 0};
        size_t best = kept.size();
        for (size_t i = 0; i < kept.size(); ++i)
            if (kept[i].size >= wanted && (best == kept.size() || kept[i].size < kept[best].size))
                best = i;
        if (best < kept.size()) {
            block = kept[best];
            kept.erase(kept.begin() + qsizetype(best));
        } else {
            block.size = wanted;
            block.data = static_cast<char *>(std::malloc(block.size));
            if (!block.data)
                throw std::bad_alloc();
        }
        m_next = std::min(m_next * 2, size_t(4) << 20);
        m_blocks.push_back(block);
        m_at = block.data;
        m_left = block.size;
    }

    static constexpr size_t kFirstBlock = size_t(64) << 10;
    static constexpr size_t kKeptBytes = size_t(64) << 20;
    struct Kept {
        std::vector<Block> blocks;
        ~Kept()
        {
            for (const Block &b : blocks)
                std::free(b.data);
        }
    };
    static thread_local Kept t_kept;

    std::vector<Block> m_blocks;
    char *m_at = nullptr;
    size_t m_left = 0;
    size_t m_next = kFirstBlock;
};

thread_local Arena::Kept Arena::t_kept;

// Options of a read whose memory comes from `arena` (nothing to destroy after).
GumboOptions options(Arena &arena)
{
    GumboOptions o = kGumboDefaultOptions;
    o.max_errors = 0;
    o.allocator = &Arena::allocate;
    o.deallocator = &Arena::release;
    o.userdata = &arena;
    return o;
}

// SVG or MathML in the text, and a table, a list box or a template (whose
// content the parser reads in table states), or a fragment read inside one:
// where the parser's known faults lie.
bool hasForeignContent(const QByteArray &utf8, bool inTableOrList)
{
    const auto startsWith = [&](qsizetype at, const char *name) {
        for (; *name; ++name, ++at)
            if (at >= utf8.size() || (utf8[at] | 0x20) != *name)
                return false;
        return true;
    };
    bool foreign = false;
    bool tableOrList = false;
    for (qsizetype at = utf8.indexOf('<'); at >= 0 && !(foreign && tableOrList); at = utf8.indexOf('<', at + 1)) {
        foreign = foreign || startsWith(at + 1, "svg") || startsWith(at + 1, "math");
        tableOrList = tableOrList || startsWith(at + 1, "table") || startsWith(at + 1, "select")
                      || startsWith(at + 1, "template");
    }
    return foreign && (tableOrList || inTableOrList);
}

// Far above what reading the largest page takes.
constexpr std::chrono::seconds kTrialLimit{20};

// Whether the parser reads `utf8` to its end. It stops the program on an
// assertion for some pages with SVG or MathML in tables and list boxes (the
// page text is mended for the ones known, see readableText): such a page is
// read in a child process first, and refused when the child does not end well.
bool parserSurvives(const QByteArray &utf8, GumboTag fragmentContext)
{
    if (!hasForeignContent(utf8, fragmentContext != GUMBO_TAG_LAST && fragmentContext != GUMBO_TAG_BODY))
        return true;
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDERR_FILENO);
        GumboOptions o = kGumboDefaultOptions;
        o.max_errors = 0;
        o.fragment_context = fragmentContext;
        gumbo_parse_with_options(&o, utf8.constData(), size_t(utf8.size()));
        _exit(0);
    }
    // A trial that never ends (a parser loop, a lock held at the fork) must not
    // freeze the editor: after the time limit the page counts as unreadable.
    const auto deadline = std::chrono::steady_clock::now() + kTrialLimit;
    auto pause = std::chrono::microseconds(50);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (done < 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// Blanks after </BODY> and at the end of a page are no content: a reader puts
// them at the end of the body, so they are cut before reading.
QString withoutTrailingBlanks(const QString &html)
{
    const auto blanksStart = [](QStringView t) {
        qsizetype n = t.size();
        while (n > 0 && t[n - 1].isSpace())
            --n;
        return n;
    };
    const QStringView t = QStringView(html).first(blanksStart(html));
    static constexpr QStringView endHtml = u"</html>";
    if (endsWithAsciiCaseless(t, endHtml)) {
        const QStringView before = t.first(t.size() - endHtml.size());
        const qsizetype kept = blanksStart(before);
        if (kept < before.size()) {
            QString out;
            out.reserve(kept + endHtml.size());
            out.append(before.first(kept)).append(t.last(endHtml.size()));
            return out;
        }
    }
    // A page that loses nothing keeps sharing its text: a copy of a large
    // page is memory mapped in afresh at every read.
    return html.left(t.size());
}

namespace {

// Page text as the parser can read it without stopping the program or moving
// text, for the tree the page's own text gives:
//  - a CDATA section in SVG or MathML holds text, the same as that text written
//    with references. The parser keeps a section's text aside and, when the
//    section stands in an SVG title or a MathML token inside a table and text
//    follows it, stops on an assertion: it gets the text written out;
//  - the parser takes an SVG or MathML element named like an HTML table or
//    form part for the HTML one and stops: such an element is read under a
//    prefixed name, which the converter takes off again;
//  - the parser takes a form off its stack before it puts in the text that
//    stood last in it, so that text would land after the form (and move on
//    every save): a comment before "</form>" puts the text in first, and the
//    converter drops that comment.
QString readableText(const QString &text, const PageScan &scan)
{
    if (scan.parserEdits.empty())
        return text;
    static const QLatin1String open("<![CDATA["), close("]]>");
    static const QString formEnd = QStringLiteral("<!--") + QLatin1String(kFormEndMark) + QStringLiteral("-->");
    QString out;
    out.reserve(text.size() + 24 * qsizetype(scan.parserEdits.size()));
    qsizetype done = 0;
    for (const ParserEdit &edit : scan.parserEdits) {
        out += QStringView(text).mid(done, edit.at - done);
        done = edit.at;
        switch (edit.kind) {
        case ParserEdit::ForeignName: out += kForeignPrefix; break;
        case ParserEdit::BeforeFormEnd: out += formEnd; break;
        case ParserEdit::CdataAsText: {
            QStringView content = QStringView(text).mid(edit.at + open.size(), edit.end - edit.at - open.size());
            if (content.endsWith(close))
                content.chop(close.size());
            for (const QChar c : content) {
                switch (c.unicode()) {
                case '&': out += QLatin1String("&amp;"); break;
                case '<': out += QLatin1String("&lt;"); break;
                case '>': out += QLatin1String("&gt;"); break;
                case 0: out += QChar(QChar::ReplacementCharacter); break;
                default: out += c;
                }
            }
            done = edit.end;
            break;
        }
        }
    }
    out += QStringView(text).mid(done);
    return out;
}

// Trees the reader builds from misnested markup (moved out of a table, closed
// and reopened formatting, an end tag read as a start tag) can hold nestings
// that their own text does not give back: such a page is read once more from
// its written text, so that what the editor saves reads back the same.
constexpr unsigned kReshaped = GUMBO_INSERTION_CONVERTED_FROM_END_TAG
                               | GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT
                               | GUMBO_INSERTION_ADOPTION_AGENCY_CLONED
                               | GUMBO_INSERTION_ADOPTION_AGENCY_MOVED
                               | GUMBO_INSERTION_FOSTER_PARENTED;
constexpr unsigned kMisnested = 1u << 30;

// Reads parser text into `page`; false when a condensed run was not put back
// (the page is then read again as it stands).
bool readTree(const QByteArray &utf8, const std::vector<QStringView> &runs, ParsedPage &page,
              unsigned &flags)
{
    if (!parserSurvives(utf8, GUMBO_TAG_LAST)) {
        page.tooDeep = true; // refused like a page nested too deep
        return true;
    }
    Arena arena;
    const GumboOptions o = options(arena);
    GumboOutput *out = gumbo_parse_with_options(&o, utf8.constData(), size_t(utf8.size()));
    if (!out)
        return true;

    RunExpander expander(runs);
    Converter c;
    if (!runs.empty())
        c.runs = &expander;
    const GumboNode *body = findChild(out->root, GUMBO_TAG_BODY);
    if (body && body->v.element.original_end_tag.length > 0) {
        c.hasBodyEnd = true;
        c.bodyEnd = body->v.element.end_pos.offset;
    }
    c.convertChildren(out->document->v.document.children, *page.document, 0);
    if (!expander.allSeen() && !c.tooDeep)
        return false;
    page.doctype = doctypeText(out->document->v.document);
    page.frameset = c.frameset;
    page.tooDeep = c.tooDeep;
    flags = c.flags | (c.misnested ? kMisnested : 0u);
    return true;
}

ParsedPage readPage(const QString &html, PageReading reading, unsigned &flags)
{
    ParsedPage page;
    page.document = makeDocument();
    const PageScan scan = scanPage(html);
    page.serverScript = scan.serverScript;
    if (scan.tooDeep) {
        page.tooDeep = true;
        return page;
    }
    const QString text = readableText(html, scan);
    const CondensedPage condensed =
        reading != PageReading::AsItStands ? condensePage(text) : CondensedPage{text.toUtf8(), {}};
    if (!readTree(condensed.utf8, condensed.runs, page, flags)) {
        page.document = makeDocument();
        readTree(text.toUtf8(), {}, page, flags);
    }
    return page;
}

} // namespace

namespace {

// Reading and writing a page takes blocks of up to several times its size (its
// text, its tree's text, the text written back, its bytes) and frees them
// together. By default the allocator hands such blocks back to the system at
// once, so the next page has its memory mapped in afresh, one page fault at a
// time. Blocks up to 32 MB (the most the allocator lets come from the heap by
// size) come from the heap instead; once a page's text is larger than that,
// every block does. The heap keeps enough free memory to read the largest page
// read so far again (at least 64 MB).
void keepPageSizedBlocks(qsizetype chars)
{
#ifdef __GLIBC__
    static std::mutex lock;
    static size_t keptFree = 0;
    static bool heapOnly = false;
    constexpr size_t kLargestHeapBlock = size_t(32) << 20;
    const size_t textBytes = size_t(chars) * sizeof(QChar);
    const size_t wanted = std::min(std::max(size_t(64) << 20, 4 * textBytes), size_t(INT_MAX));
    const std::lock_guard<std::mutex> hold(lock);
    if (keptFree == 0)
        mallopt(M_MMAP_THRESHOLD, int(kLargestHeapBlock));
    if (!heapOnly && textBytes > kLargestHeapBlock) {
        mallopt(M_MMAP_MAX, 0);
        heapOnly = true;
    }
    if (wanted > keptFree) {
        mallopt(M_TRIM_THRESHOLD, int(wanted));
        keptFree = wanted;
    }
#else
    (void)chars;
#endif
}

// Levels of elements below `n`, the deepest branch counted.
int deepestNesting(const Node &n)
{
    int deepest = 0;
    for (const NodePtr &c : n.children)
        if (c->isElement())
            deepest = std::max(deepest, 1 + deepestNesting(*c));
    return deepest;
}

} // namespace

ParsedPage parsePage(const QString &html, PageReading reading)
{
    keepPageSizedBlocks(html.size());
    if (reading == PageReading::Quick) {
        ParsedPage plain;
        if (readPlainPage(html, plain))
            return plain;
        reading = PageReading::Condensed;
    }
    unsigned flags = 0;
    QString read = withoutTrailingBlanks(html);
    ParsedPage page = readPage(read, reading, flags);
    // Each reading may move a misnested element only some levels further down
    // (a reader gives up reshaping after a few rounds): the page is read again
    // until the text it writes is the text it was read from, which then reads
    // back the same at every save.
    for (int round = 0; (flags & (kReshaped | kMisnested)) && !page.tooDeep && !page.frameset
                        && round < deepestNesting(*page.document) / 4 + 2;
         ++round) {
        QString written = withoutTrailingBlanks(writeDocument(*page.document, page.doctype));
        if (written == read)
            break;
        read = std::move(written);
        ParsedPage again = readPage(read, reading, flags);
        again.serverScript = page.serverScript;
        page = std::move(again);
    }
    return page;
}

std::vector<NodePtr> parseFragment(const QString &html, const QString &contextTag)
{
    const PageScan scan = scanFragment(html, contextTag);
    if (scan.tooDeep)
        return {};
    const QByteArray utf8 = readableText(html, scan).toUtf8();
    Arena arena;
    GumboOptions o = options(arena);
    GumboTag context = contextTag.isEmpty()
                           ? GUMBO_TAG_BODY
                           : gumbo_tag_enum(asciiLower(contextTag).toLatin1().constData());
    if (context == GUMBO_TAG_UNKNOWN || context == GUMBO_TAG_HTML)
        context = GUMBO_TAG_BODY;
    o.fragment_context = context;
    if (!parserSurvives(utf8, context))
        return {};
    GumboOutput *out = gumbo_parse_with_options(&o, utf8.constData(), size_t(utf8.size()));
    std::vector<NodePtr> nodes;
    if (!out)
        return nodes;
    Converter c;
    NodePtr holder = makeElement(QStringLiteral("DIV"));
    if (out->root && out->root->type == GUMBO_NODE_ELEMENT)
        c.convertChildren(out->root->v.element.children, *holder, 0);
    if (c.tooDeep)
        return nodes;
    while (!holder->children.empty())
        nodes.push_back(holder->take(0));
    return nodes;
}

bool looksBinary(const QByteArray &bytes)
{
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\f' && c != '\r' && c != 0x1B)
            return true;
    }
    return false;
}

} // namespace veld::surface
