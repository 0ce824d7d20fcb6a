/*
 * Holds the editing surface's node tree and the page dialect for style attributes. Each node owns
 * its children through shared pointers and points back at its parent with a raw pointer; insert
 * and take keep that pointer and each child's cached position (indexHint) up to date, and
 * indexInParent checks the cache before trusting it. Attributes are found without regard to case,
 * and a style value is normalized on every setAttribute. Style text is split at ";" outside quotes
 * and parentheses, parsed into upper-case properties and written back with a fixed order of
 * leading properties and any unclosed declaration last. normalizeStyle tries an exactness check,
 * then a fixed-size fast path, then the general parse and write.
 */
#include "platform/surface/page_dom.h"

#include "platform/surface/ascii_case.h"

#include <QSet>

namespace veld::surface {

// Children may still be owned elsewhere through their shared pointers, so their parent pointers
// are cleared to stop them pointing at a destroyed node.
Node::~Node()
{
    for (const NodePtr &c : children)
        c->parent = nullptr;
}

// The hint is used only when the sibling slot it names really holds this node; otherwise a linear
// scan finds the node and stores the index for the next call. It gives -1 for a root, or when the
// parent does not list this node.
int Node::indexInParent() const
{
    if (!parent)
        return -1;
    const auto &siblings = parent->children;
    // A negative hint would convert to a huge size_t and fail the bound test, falling through to
    // the scan.
    const size_t hint = size_t(indexHint);
    if (hint < siblings.size() && siblings[hint].get() == this)
        return indexHint;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) {
            indexHint = int(i);
            return indexHint;
        }
    return -1;
}

// Only the first match counts, so when two attributes differ only in case, the later one is never
// found.
int Node::attributeIndex(QStringView name) const
{
    for (int i = 0; i < attributes.size(); ++i)
        if (equalsAsciiCaseless(attributes[i].name, name))
            return i;
    return -1;
}

QString Node::attribute(QStringView name) const
{
    const int i = attributeIndex(name);
    return i < 0 ? QString() : attributes[i].value;
}

// Replacing a value keeps the name as already spelled; only a new attribute takes `name` as
// passed.
void Node::setAttribute(const QString &name, const QString &value)
{
    const QString v = equalsAsciiCaseless(name, u"style")
                          ? normalizeStyle(value)
                          : value;
    const int i = attributeIndex(name);
    if (i >= 0)
        attributes[i].value = v;
    else
        attributes.append({name, v});
}

// Removes only the first case-insensitive match.
void Node::removeAttribute(QStringView name)
{
    const int i = attributeIndex(name);
    if (i >= 0)
        attributes.removeAt(i);
}

void Node::append(NodePtr child)
{
    insert(int(children.size()), std::move(child));
}

// A null child is ignored. The child leaves its old parent first, so when it already belongs to
// this node, `index` counts positions after its removal. The index is clamped: -5 becomes 0, and
// 99 with three children becomes 3.
void Node::insert(int index, NodePtr child)
{
    if (!child)
        return;
    // detach's returned pointer is dropped, but the local `child` still owns the node, so it
    // survives the move.
    child->detach();
    child->parent = this;
    index = std::clamp(index, 0, int(children.size()));
    children.insert(children.begin() + index, std::move(child));
    // Every sibling from the insertion point on has shifted by one, so their hints are renumbered.
    for (size_t i = size_t(index); i < children.size(); ++i)
        children[i]->indexHint = int(i);
}

NodePtr Node::take(int index)
{
    // An out-of-range index gives a null pointer and changes nothing.
    if (index < 0 || index >= int(children.size()))
        return {};
    // The owning pointer is copied before the erase so the node outlives its removal from the
    // vector.
    NodePtr c = children[size_t(index)];
    children.erase(children.begin() + index);
    for (size_t i = size_t(index); i < children.size(); ++i)
        children[i]->indexHint = int(i);
    c->parent = nullptr;
    return c;
}

NodePtr Node::detach()
{
    if (!parent)
        return {};
    // If the node is not found, indexInParent gives -1 and take returns null.
    return parent->take(indexInParent());
}

// Recovers the shared owner from the parent's slot; a node without a parent has no owner this can
// reach, so it gets null.
NodePtr Node::self() const
{
    if (!parent)
        return {};
    const int i = indexInParent();
    return i < 0 ? NodePtr() : parent->children[size_t(i)];
}

// The walk starts at this node itself, so a node counts as inside itself; it ends after the root.
bool Node::isInside(const Node *other) const
{
    for (const Node *n = this; n; n = n->parent)
        if (n == other)
            return true;
    return false;
}

const Node *Node::root() const
{
    const Node *n = this;
    while (n->parent)
        n = n->parent;
    return n;
}

NodePtr makeDocument()
{
    return std::make_shared<Node>(NodeKind::Document);
}

NodePtr makeElement(const QString &tag)
{
    auto n = std::make_shared<Node>(NodeKind::Element);
    n->tag = tag;
    return n;
}

NodePtr makeText(const QString &text)
{
    auto n = std::make_shared<Node>(NodeKind::Text);
    n->text = text;
    return n;
}

NodePtr makeComment(const QString &text)
{
    auto n = std::make_shared<Node>(NodeKind::Comment);
    n->text = text;
    return n;
}

// Recursion depth equals the tree depth. The copy's parent is left null, so the copy is a new
// root, and each child's hint is its push position.
NodePtr cloneTree(const Node &n)
{
    auto c = std::make_shared<Node>(n.kind);
    c->tag = n.tag;
    c->foreign = n.foreign;
    c->attributes = n.attributes;
    c->text = n.text;
    c->locked = n.locked;
    c->renderedWidth = n.renderedWidth;
    c->renderedHeight = n.renderedHeight;
    c->children.reserve(n.children.size());
    for (const NodePtr &k : n.children) {
        NodePtr kc = cloneTree(*k);
        kc->parent = c.get();
        kc->indexHint = int(c->children.size());
        c->children.push_back(std::move(kc));
    }
    return c;
}

const std::vector<QString> &commonAttributeNames()
{
    // Built once, on first call, by a function-local static.
    static const std::vector<QString> names = [] {
        std::vector<QString> v;
        for (const char *n : {"style", "src", "name", "alt", "href", "border", "width", "height",
                              "id", "align", "hspace", "vspace", "face", "size", "color", "target",
                              "onmouseover", "onmouseout", "onclick", "type", "value", "class",
                              "bgcolor", "background", "content", "http-equiv", "language",
                              "valign", "colspan", "rowspan", "cellpadding", "cellspacing",
                              "title", "rel", "method", "action", "onkeydown", "onload"})
            v.push_back(QString::fromLatin1(n));
        return v;
    }();
    return names;
}

namespace {

// The comparison is exact and case-sensitive, so the tables below only match upper-case tags. The
// size and first-character tests reject most entries cheaply, and the empty check keeps tag[0]
// from being read on an empty view.
bool inList(QStringView tag, std::initializer_list<QStringView> list)
{
    if (tag.isEmpty())
        return false;
    for (QStringView t : list)
        if (t.size() == tag.size() && t[0] == tag[0] && t == tag)
            return true;
    return false;
}

} // namespace

bool isVoidElement(QStringView tag)
{
    return inList(tag, {u"AREA", u"BASE", u"BASEFONT", u"BGSOUND", u"BR", u"COL", u"EMBED", u"FRAME", u"HR",
                        u"IMG", u"INPUT", u"KEYGEN", u"LINK", u"META", u"PARAM", u"SOURCE", u"TRACK", u"WBR",
                        u"IMAGE", u"ISINDEX", u"SPACER", u"MENUITEM"});
}

bool isRawTextElement(QStringView tag)
{
    return inList(tag, {u"SCRIPT", u"STYLE", u"XMP", u"IFRAME", u"NOEMBED", u"NOFRAMES", u"PLAINTEXT"});
}

bool isEscapableRawTextElement(QStringView tag)
{
    return inList(tag, {u"TITLE", u"TEXTAREA"});
}

bool isBlockElement(QStringView tag)
{
    return inList(tag, {u"P", u"DIV", u"H1", u"H2", u"H3", u"H4", u"H5", u"H6", u"TD", u"TH", u"LI", u"PRE",
                        u"BLOCKQUOTE", u"CENTER", u"ADDRESS", u"CAPTION", u"FORM"});
}

// --- style ---------------------------------------------------------------

namespace {

// Returns a view into `text` without copying; QChar::isSpace counts all Unicode blanks, not only
// ASCII ones. An all-blank text gives an empty view.
QStringView trimmedBlanks(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from].isSpace())
        ++from;
    while (to > from && text[to - 1].isSpace())
        --to;
    return text.mid(from, to - from);
}

QString collapseBlanks(QStringView text)
{
    // Mostly there is nothing to collapse between the ends: one copy then.
    const QStringView inner = trimmedBlanks(text);
    bool plain = true;
    for (qsizetype i = 0; plain && i < inner.size(); ++i) {
        const QChar c = inner[i];
        // inner ends on a non-blank, so a blank is never its last character and inner[i + 1] stays
        // in range.
        if (c.isSpace() && (c != QLatin1Char(' ') || inner[i + 1].isSpace()))
            plain = false;
    }
    if (plain)
        return inner.toString();
    // Every run of blanks becomes one space; leading blanks are dropped by the isEmpty test, and
    // trailing ones because a space is only added before a following character. "  a \t b " gives
    // "a b".
    QString out;
    out.reserve(text.size());
    bool blank = false;
    for (QChar c : text) {
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty())
            out += QLatin1Char(' ');
        blank = false;
        out += c;
    }
    return out;
}

// Where ";" splits a style: outside quotes and parentheses.
struct DeclarationSplit {
    int depth = 0;
    char16_t quote = 0;

    // Reads c; true for a ";" that ends a declaration.
    bool splitsAt(char16_t c)
    {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            depth = std::max(0, depth - 1);
        } else if (c == ';' && depth == 0) {
            return true;
        }
        return false;
    }
};

// Calls fn with each declaration, split at ";" outside quotes and parentheses,
// while it answers true.
template <typename Fn>
bool forEachDeclaration(QStringView style, Fn fn)
{
    DeclarationSplit split;
    qsizetype start = 0;
    for (qsizetype i = 0; i < style.size(); ++i) {
        if (split.splitsAt(style[i].unicode())) {
            if (!fn(style.mid(start, i - start)))
                return false;
            start = i + 1;
        }
    }
    return fn(style.mid(start));
}

// Whether "name: value" leaves a quote or a parenthesis open, so that it takes
// in every declaration after it: such a declaration (from a value that took in
// markup) is written last, or the style would read differently each time.
bool leavesOpen(QStringView name, QStringView value)
{
    DeclarationSplit split;
    for (QChar c : name)
        split.splitsAt(c.unicode());
    for (QChar c : value)
        split.splitsAt(c.unicode());
    return split.quote != 0 || split.depth > 0;
}

QList<QStringView> splitDeclarations(QStringView style)
{
    QList<QStringView> parts;
    forEachDeclaration(style, [&parts](QStringView d) {
        parts << d;
        return true;
    });
    return parts;
}

// Index order gives each property's rank (0 to 5); every other name ranks 6 in canonicalRank and
// writeStyleQuickly.
const char *const kCanonicalOrder[] = {"Z-INDEX", "LEFT", "WIDTH", "POSITION", "TOP", "HEIGHT"};

} // namespace

// A declaration without a colon, or starting with one, is skipped, as is a name that still holds a
// space after collapsing ("font size: 3"). A repeated name keeps its first position and takes the
// later value: "color:red; COLOR: blue" gives one COLOR: blue. An empty value is kept.
QList<StyleProperty> parseStyle(const QString &style)
{
    QList<StyleProperty> props;
    const QList<QStringView> declarations = splitDeclarations(style);
    props.reserve(declarations.size());
    for (QStringView decl : declarations) {
        const qsizetype colon = decl.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        const QString name = asciiUpper(collapseBlanks(decl.left(colon)));
        const QString value = collapseBlanks(decl.mid(colon + 1));
        if (name.isEmpty() || name.contains(QLatin1Char(' ')))
            continue;
        bool replaced = false;
        for (StyleProperty &p : props)
            if (p.name == name) {
                p.value = value;
                replaced = true;
            }
        if (!replaced)
            props.append({name, value});
    }
    return props;
}

QString writeStyle(const QList<StyleProperty> &properties)
{
    QString out;
    // Four extra characters per property cover ": " and "; ".
    qsizetype size = 0;
    for (const StyleProperty &p : properties)
        size += p.name.size() + p.value.size() + 4;
    out.reserve(size);
    auto add = [&out](const StyleProperty &p) {
        if (!out.isEmpty())
            out += QLatin1String("; ");
        out += p.name;
        out += QLatin1String(": ");
        out += p.value;
    };
    // Three passes: canonical names in rank order, then others in list order, then every
    // declaration that leaves a quote or parenthesis open. [COLOR: red, TOP: 1, WIDTH: 5px] gives
    // "WIDTH: 5px; TOP: 1; COLOR: red".
    for (const char *key : kCanonicalOrder)
        for (const StyleProperty &p : properties)
            if (p.name == QLatin1String(key) && !leavesOpen(p.name, p.value))
                add(p);
    for (const StyleProperty &p : properties) {
        bool canonical = false;
        for (const char *key : kCanonicalOrder)
            canonical = canonical || p.name == QLatin1String(key);
        if (!canonical && !leavesOpen(p.name, p.value))
            add(p);
    }
    for (const StyleProperty &p : properties)
        if (leavesOpen(p.name, p.value))
            add(p);
    return out;
}

namespace {

// Names outside the canonical list all share the rank one past its end.
int canonicalRank(QStringView upperName)
{
    for (int k = 0; k < int(std::size(kCanonicalOrder)); ++k)
        if (upperName == QLatin1String(kCanonicalOrder[k]))
            return k;
    return int(std::size(kCanonicalOrder));
}

// Whether writeStyle(parseStyle(style)) gives `style` back unchanged: each
// declaration "NAME: value" with an upper-case name, one blank after the colon,
// single blanks inside the value, "; " between them, no name twice, the
// canonical properties first and in their order. (Pages the editor wrote hold
// only such styles, so reading them needs no rewriting.)
bool isWrittenStyle(const QString &style)
{
    if (style.isEmpty())
        return true;
    QStringView seen[16];
    int d = 0;
    int lastRank = -1;
    return forEachDeclaration(style, [&](QStringView decl) {
        if (d == 16)
            return false;
        if (d > 0) {
            if (!decl.startsWith(QLatin1Char(' ')))
                return false;
            decl = decl.mid(1);
        }
        const qsizetype colon = decl.indexOf(QLatin1Char(':'));
        // The value must hold at least one character after ": ".
        if (colon <= 0 || colon + 2 >= decl.size() || decl[colon + 1] != QLatin1Char(' '))
            return false;
        const QStringView name = decl.left(colon);
        for (QChar c : name)
            if (c.unicode() <= ' ' || c.unicode() >= 0x7F || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
                return false;
        const QStringView value = decl.mid(colon + 2);
        // Starting with a blank makes a leading blank in the value fail, and the test after the
        // loop rejects a trailing one.
        QChar previous = QLatin1Char(' ');
        for (QChar c : value) {
            if (c.isSpace() && (c != QLatin1Char(' ') || previous == QLatin1Char(' ')))
                return false;
            previous = c;
        }
        if (previous == QLatin1Char(' '))
            return false;
        for (int k = 0; k < d; ++k)
            if (seen[k] == name)
                return false;
        seen[d++] = name;
        const int rank = canonicalRank(name);
        // Ranks must not fall; an equal rank is allowed only for non-canonical names, which keep
        // source order.
        if (rank < lastRank || (rank == lastRank && rank < int(std::size(kCanonicalOrder))))
            return false;
        lastRank = rank;
        return true;
    });
}

// Only `name` is folded to upper case, so `upper` must already be upper-case ASCII.
bool sameAsciiName(QStringView name, QLatin1StringView upper)
{
    if (name.size() != upper.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char16_t c = name[i].unicode();
        if (c >= 'a' && c <= 'z')
            c -= 32;
        if (c != char16_t(upper[i].unicode()))
            return false;
    }
    return true;
}

// writeStyle(parseStyle(style)) without its lists and strings, for styles of
// at most 16 declarations whose names are ASCII; false for others.
bool writeStyleQuickly(QStringView style, QString &out)
{
    struct Declaration {
        QStringView name;
        QStringView value;
        int rank;
    };
    Declaration found[16];
    int count = 0;
    // One past the non-canonical rank, so open declarations sort after everything else.
    constexpr int kOpen = int(std::size(kCanonicalOrder)) + 1;
    const bool fits = forEachDeclaration(style, [&](QStringView decl) {
        const qsizetype colon = decl.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            return true;
        const QStringView name = trimmedBlanks(decl.left(colon));
        if (name.isEmpty())
            return true;
        for (QChar c : name) {
            if (c.isSpace())
                return true; // a name with a blank is no property
            if (c.unicode() >= 0x80)
                return false;
        }
        const QStringView value = trimmedBlanks(decl.mid(colon + 1));
        for (int k = 0; k < count; ++k)
            if (equalsAsciiCaseless(found[k].name, name)) {
                found[k].value = value; // a later one replaces it where it stands
                return true;
            }
        if (count == 16)
            return false;
        int rank = int(std::size(kCanonicalOrder));
        for (int k = 0; k < rank; ++k)
            if (sameAsciiName(name, QLatin1StringView(kCanonicalOrder[k])))
                rank = k;
        found[count++] = {name, value, rank};
        return true;
    });
    if (!fits)
        return false;
    // A declaration that leaves a quote or a parenthesis open goes last.
    for (int k = 0; k < count; ++k)
        if (leavesOpen(found[k].name, found[k].value))
            found[k].rank = kOpen;
    qsizetype size = 0;
    for (int k = 0; k < count; ++k)
        size += found[k].name.size() + found[k].value.size() + 4;
    out.reserve(size);
    auto add = [&out](const Declaration &d) {
        if (!out.isEmpty())
            out += QLatin1String("; ");
        const qsizetype at = out.size();
        out += d.name;
        // The name is upper-cased in place in the output, ASCII letters only.
        QChar *name = out.data() + at;
        for (qsizetype i = 0; i < d.name.size(); ++i)
            if (name[i].unicode() >= 'a' && name[i].unicode() <= 'z')
                name[i] = QChar(name[i].unicode() - 32);
        out += QLatin1String(": ");
        // Blanks inside the value collapse to one (it ends on no blank).
        qsizetype run = 0;
        for (qsizetype i = 0; i < d.value.size(); ++i) {
            // The value is trimmed, so a blank is never its last character: value[i + 1] and the
            // inner loop below stay in range. "1px \t solid" gives "1px solid", and "a\tb" gives
            // "a b".
            if (!d.value[i].isSpace() || (d.value[i] == QLatin1Char(' ') && !d.value[i + 1].isSpace()))
                continue;
            out += d.value.mid(run, i - run);
            out += QLatin1Char(' ');
            while (d.value[i + 1].isSpace())
                ++i;
            run = i + 1;
        }
        out += d.value.mid(run);
    };
    const int others = int(std::size(kCanonicalOrder));
    for (int rank = 0; rank < others; ++rank)
        for (int k = 0; k < count; ++k)
            if (found[k].rank == rank)
                add(found[k]);
    for (int k = 0; k < count; ++k)
        if (found[k].rank == others)
            add(found[k]);
    for (int k = 0; k < count; ++k)
        if (found[k].rank == kOpen)
            add(found[k]);
    return true;
}

} // namespace

// The already-written check returns the string unchanged; the fast path is tried next; only when
// it declines is the full parse and write done.
QString normalizeStyle(const QString &style)
{
    if (isWrittenStyle(style))
        return style;
    QString out;
    if (writeStyleQuickly(style, out))
        return out;
    return writeStyle(parseStyle(style));
}

// Parses the whole style on each call; the name is compared exactly, so it must be upper case. A
// missing property gives a null string.
QString styleValue(const QString &style, QStringView upperName)
{
    for (const StyleProperty &p : parseStyle(style))
        if (p.name == upperName)
            return p.value;
    return {};
}

// parseStyle leaves no duplicate names, so at most one entry matches; removeAt(i--) keeps the loop
// on the right index after a removal. The style is rewritten even when nothing changes.
QString withStyleValue(const QString &style, const QString &upperName, const QString &value)
{
    QList<StyleProperty> props = parseStyle(style);
    bool found = false;
    for (int i = 0; i < props.size(); ++i) {
        if (props[i].name != upperName)
            continue;
        found = true;
        if (value.isEmpty())
            props.removeAt(i--);
        else
            props[i].value = value;
    }
    if (!found && !value.isEmpty())
        props.append({upperName, value});
    return writeStyle(props);
}

// The number may carry one sign; without digits after it the result is 0 and `ok` false ("-",
// "px"). A run of digits too large for int fails toInt and also gives 0 with `ok` false.
int leadingInt(const QString &value, bool *ok)
{
    const QString t = value.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    const qsizetype digits = i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    if (i == digits) {
        if (ok)
            *ok = false;
        return 0;
    }
    bool good = false;
    const int v = t.left(i).toInt(&good);
    if (ok)
        *ok = good;
    return good ? v : 0;
}

bool isAnsiChar(char32_t c)
{
    // ASCII and the range 0xA0–0xFF are accepted; 0x80–0x9F falls to the two tests below.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    // The five bytes that Windows-1252 leaves undefined read as themselves.
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
        return true;
    // Any other code point is accepted only if it is in this fixed set, built once on first call.
    static const QSet<char32_t> mapped = {
        0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
        0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    return mapped.contains(c);
}

} // namespace veld::surface
