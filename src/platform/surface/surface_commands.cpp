/*
 * Implements EditingSurface's editing commands. QueryStatus reports for each command whether it is
 * unsupported, disabled, enabled, latched (already applied) or Ninched (applied to only part of
 * the target), and ExecCommand runs a command only after checking that status. Impl is a
 * short-lived helper that holds only a reference to the surface. It reads the selection state,
 * which is either m_control for a selected element or m_selStart/m_selEnd for text or a caret, and
 * it reshapes the node tree through the tree operations. Most formatting first asks formatTarget()
 * for the range to act on. ExecCommand runs every changing command between beginChange() and
 * endChange(), and selection points left in detached nodes are reset afterwards.
 */
#include "platform/surface/editing_surface.h"

#include "platform/surface/page_parser.h"
#include "platform/surface/page_writer.h"
#include "platform/surface/surface_tree_ops.h"
#include "platform/ui/ui_services.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QMimeData>

#include <unordered_set>

namespace veld {

using namespace surface;

namespace {

bool isBold(const Node &n) { return n.is(u"STRONG") || n.is(u"B"); }
bool isItalic(const Node &n) { return n.is(u"EM") || n.is(u"I"); }
// An A without href is not a link here, so HYPERLINK, UNLINK and breakLine leave such anchors
// alone.
bool isLink(const Node &n) { return n.is(u"A") && n.hasAttribute(u"href"); }
bool isCell(const Node &n) { return n.is(u"TD") || n.is(u"TH"); }

// Only absolute and relative positions make a text box or a layer. The value is lowered first, so
// "ABSOLUTE" matches too.
bool isPositioned(const Node &n)
{
    const QString p = styleValue(n.attribute(u"style"), u"POSITION").toLower();
    return p == QLatin1String("absolute") || p == QLatin1String("relative");
}

// A point inside a text node belongs to the text's parent element, and a point in an element
// belongs to that element. A point with no node gives null, and every caller passes that on to
// ancestor().
Node *containerElement(const RangePoint &p)
{
    if (!p.node)
        return nullptr;
    return p.node->kind == NodeKind::Text ? p.node->parent : p.node.get();
}

// Whether nothing of `outer` follows the point.
bool atEndOf(const RangePoint &p, const Node *outer)
{
    const Node *n = p.node.get();
    if (!n || nodeLength(*n) != p.offset)
        return false;
    for (; n != outer; n = n->parent)
        if (!n->parent || n->indexInParent() + 1 != int(n->parent->children.size()))
            return false;
    return true;
}

// Maps a point size onto the seven HTML font sizes by upper bounds: 11 pt gives 3, 16 pt gives 5
// and 30 pt gives 7. Zero or a negative value would give 1, but the FONT command calls this only
// for a positive size.
int htmlFontSize(int points)
{
    if (points <= 8) return 1;
    if (points <= 10) return 2;
    if (points <= 12) return 3;
    if (points <= 14) return 4;
    if (points <= 18) return 5;
    if (points <= 24) return 6;
    return 7;
}

// Any command id not in this list is answered NotSupported by QueryStatus before the document or
// the selection is looked at.
const int kKnownCommands[] = {
    decmd::BOLD, decmd::COPY, decmd::CUT, decmd::DELETECELLS, decmd::DELETECOLS,
    decmd::DELETEROWS, decmd::FINDTEXT, decmd::FONT, decmd::GETFONTNAME, decmd::GETFONTSIZE,
    decmd::HYPERLINK, decmd::INDENT, decmd::INSERTCELL, decmd::INSERTCOL, decmd::INSERTROW,
    decmd::INSERTTABLE, decmd::ITALIC, decmd::JUSTIFYCENTER, decmd::JUSTIFYLEFT,
    decmd::JUSTIFYRIGHT, decmd::LOCK_ELEMENT, decmd::MERGECELLS, decmd::ORDERLIST,
    decmd::OUTDENT, decmd::PASTE, decmd::REDO, decmd::SELECTALL, decmd::SEND_BACKWARD,
    decmd::BRING_FORWARD, decmd::SEND_BELOW_TEXT, decmd::BRING_ABOVE_TEXT, decmd::SEND_TO_BACK,
    decmd::BRING_TO_FRONT, decmd::SETBACKCOLOR, decmd::SETFONTNAME, decmd::SETFONTSIZE,
    decmd::SETFORECOLOR, decmd::SPLITCELL, decmd::UNDO, decmd::UNLINK, decmd::UNORDERLIST};

bool known(int command)
{
    for (int c : kKnownCommands)
        if (c == command)
            return true;
    return false;
}

} // namespace

// Impl is built anew on each QueryStatus, ExecCommand or breakLine call and keeps no state of its
// own. Everything it knows comes from the surface's members.
struct EditingSurface::Impl {
    EditingSurface &s;

    Node *body() const { return s.bodyNode(); }

    Node *control() const
    {
        // A selected element counts only while it is still live in the document. One detached by
        // an earlier change reads as no element selection, and the text selection rules apply
        // instead.
        return s.m_control && s.isLive(s.m_control.get()) ? s.m_control.get() : nullptr;
    }

    bool selectionLive() const
    {
        // Both ends must be live and inside the body. A caret left in a detached node, or outside
        // the body, is no selection at all, so most commands become disabled.
        Node *b = body();
        return b && s.isLive(s.m_selStart.node.get()) && s.isLive(s.m_selEnd.node.get())
               && s.m_selStart.node->isInside(b) && s.m_selEnd.node->isInside(b);
    }

    bool textSelected() const
    {
        // Strictly start before end: a collapsed caret is not selected text, and neither is
        // anything while an element is selected.
        return !control() && selectionLive() && comparePoints(s.m_selStart, s.m_selEnd) < 0;
    }

    // What text formatting applies to (see the header).
    bool formatTarget(RangePoint &start, RangePoint &end) const
    {
        // A selected element gives its whole content, but a void or empty element gives no target.
        if (Node *c = control()) {
            if (isVoidElement(c->tag) || c->children.empty())
                return false;
            start = {s.m_control, 0};
            end = {s.m_control, int(c->children.size())};
            return true;
        }
        if (!selectionLive())
            return false;
        // A real text selection is used as it stands.
        if (comparePoints(s.m_selStart, s.m_selEnd) < 0) {
            start = s.m_selStart;
            end = s.m_selEnd;
            return true;
        }
        // A bare caret falls back to the whole content of the element holding it, as long as that
        // is not the body and not empty. Example: a caret inside <P>ab</P> gives P,0 to P,1, so
        // BOLD wraps "ab".
        Node *e = containerElement(s.m_selStart);
        if (!e || e == body() || e->children.empty())
            return false;
        start = {e->self(), 0};
        end = {e->self(), int(e->children.size())};
        return true;
    }

    std::vector<Node *> targetTexts(const RangePoint &start, const RangePoint &end) const
    {
        std::vector<Node *> out;
        for (Node *t : textNodesBetween(start, end))
            if (!t->text.trimmed().isEmpty())
                out.push_back(t);
        return out;
    }

    int latchState(const std::function<bool(const Node &)> &match) const
    {
        RangePoint a, b;
        // No target means Disabled. When the target holds no words, the element holding its start
        // decides alone.
        if (!formatTarget(a, b))
            return decmd::Disabled;
        const std::vector<Node *> texts = targetTexts(a, b);
        if (texts.empty())
            return ancestor(containerElement(a), match, body()) ? decmd::Latched : decmd::Enabled;
        int on = 0;
        for (Node *t : texts)
            if (ancestor(t->parent, match, body()))
                ++on;
        // Every text under a matching element gives Latched, some of them give Ninched and none
        // gives Enabled. Example: three texts with two inside STRONG give Ninched.
        if (on == int(texts.size()))
            return decmd::Latched;
        return on ? decmd::Ninched : decmd::Enabled;
    }

    QString fontAttribute(Node *from, QStringView attr) const
    {
        // Only FONT elements that carry this attribute count, so a FONT with just a color does not
        // hide a face set further out. Without one the result is empty.
        Node *f = ancestor(from, [attr](const Node &n) { return n.is(u"FONT") && n.hasAttribute(attr); },
                           body());
        return f ? f->attribute(attr) : QString();
    }

    // The font name or size of the target; `mixed` when it differs.
    QString fontValue(QStringView attr, bool &mixed) const
    {
        mixed = false;
        RangePoint a, b;
        if (!formatTarget(a, b))
            return {};
        const std::vector<Node *> texts = targetTexts(a, b);
        if (texts.empty())
            return fontAttribute(containerElement(a), attr);
        // The first text's value is returned even when later texts differ. `mixed` only flags the
        // difference, for QueryStatus to report as Ninched.
        const QString first = fontAttribute(texts.front()->parent, attr);
        for (Node *t : texts)
            if (fontAttribute(t->parent, attr) != first)
                mixed = true;
        return first;
    }

    Node *block() const
    {
        RangePoint a, b;
        if (!formatTarget(a, b))
            return nullptr;
        // The block is looked for above the selected element itself, or above the element that
        // holds the target's start.
        Node *from = control() ? control() : containerElement(a);
        return ancestor(from, [](const Node &n) { return isBlockElement(n.tag); }, body());
    }

    Node *cell() const
    {
        // Unlike formatTarget, a collapsed caret is enough here. The table commands work with the
        // caret in an empty cell.
        Node *from = control() ? control() : (selectionLive() ? containerElement(s.m_selStart) : nullptr);
        return ancestor(from, isCell, body());
    }

    // The positioned element that holds the caret or the selected text.
    Node *textBoxOfCaret() const
    {
        if (control() || !selectionLive())
            return nullptr;
        // The common element of both ends is the start, so a selection that reaches out of a text
        // box finds no box.
        return ancestor(commonElement(s.m_selStart, s.m_selEnd), isPositioned, body());
    }

    // A text box selected as a whole: a positioned element with words of its
    // own and no form in it.
    Node *textBoxTakenWhole() const
    {
        // Only an element selected as a whole can qualify, and it must hold at least one non-blank
        // text.
        Node *c = positionedSelection();
        if (!c || targetTexts({c->self(), 0}, {c->self(), int(c->children.size())}).empty())
            return nullptr;
        bool form = false;
        // A box with a FORM in it is left out, so SELECTALL on such a box selects the whole page
        // instead.
        forEachElement(*c, [&](Node &n) { form = form || n.tag == QLatin1String("FORM"); });
        return form ? nullptr : c;
    }

    // From the first to the last character of an element's text. A box with
    // blanks only gives its blanks, an empty one a caret in its innermost
    // first element: letters typed next keep the box's font.
    void textOf(Node *e, RangePoint &from, RangePoint &to) const
    {
        from = {e->self(), 0};
        to = {e->self(), int(e->children.size())};
        std::vector<Node *> texts = targetTexts(from, to);
        // With no words, the blank texts are used, so the selection covers the blanks.
        if (texts.empty())
            texts = textNodesBetween(from, to);
        if (texts.empty()) {
            Node *in = e;
            // The walk goes down through first children that are non-void elements only, so the
            // caret stops before an IMG or a BR instead of entering it.
            while (!in->children.empty() && in->children.front()->isElement()
                   && !isVoidElement(in->children.front()->tag))
                in = in->children.front().get();
            from = to = {in->self(), 0};
            return;
        }
        // The range runs from the start of the first text to the end of the last, not the
        // element's boundaries. Typing over it then stays inside any FONT or B around the text.
        from = {texts.front()->self(), 0};
        to = {texts.back()->self(), int(texts.back()->text.size())};
    }

    Node *positionedSelection() const
    {
        Node *c = control();
        return c && isPositioned(*c) ? c : nullptr;
    }

    bool linkInSelection() const
    {
        // For a selected element, a link above it or any link inside it counts.
        if (Node *c = control()) {
            if (ancestor(c, isLink, body()))
                return true;
            bool found = false;
            forEachElement(*c, [&](Node &n) { found = found || isLink(n); });
            return found;
        }
        if (!selectionLive())
            return false;
        // For text, a link around either end or around any text in between counts, so a link
        // touching only one end of the selection still enables UNLINK.
        if (ancestor(containerElement(s.m_selStart), isLink, body())
            || ancestor(containerElement(s.m_selEnd), isLink, body()))
            return true;
        for (Node *t : textNodesBetween(s.m_selStart, s.m_selEnd))
            if (ancestor(t->parent, isLink, body()))
                return true;
        return false;
    }

    bool clipboardHasContent() const
    {
        // Without a QGuiApplication (a console or test run) there is no clipboard, so false is
        // returned before clipboard() is called.
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return false;
        const QMimeData *m = QGuiApplication::clipboard()->mimeData();
        return m && (m->hasHtml() || m->hasText());
    }

    // --- changes --------------------------------------------------------------

    // After a wrap the text selection covers the wrapper's content.
    void reselect(const NodePtr &wrapper, bool wasText)
    {
        // An element selection is left as it was.
        if (control())
            return;
        // A text selection now spans the wrapper's content, so a second command on the same
        // selection finds exactly one element to act on.
        if (wasText)
            s.m_selStart = {wrapper, 0}, s.m_selEnd = {wrapper, int(wrapper->children.size())};
        else if (!selectionLive())
            s.m_selStart = s.m_selEnd = {wrapper, int(wrapper->children.size())};
    }

    // Puts the target into a new element, or sets the attribute on the FONT
    // element that holds exactly the target.
    void wrapTarget(const QString &tag, const QString &attr, const QString &value)
    {
        RangePoint a, b;
        if (!formatTarget(a, b))
            return;
        const bool wasText = textSelected();
        // When the target is exactly the whole content of one FONT, the attribute is set on that
        // FONT instead of nesting another. Example: SETFORECOLOR on a selection that SETFONTNAME
        // has just wrapped reuses its FONT, because reselect() made the selection that FONT's
        // content.
        if (tag == QLatin1String("FONT") && a.node == b.node && a.node->is(u"FONT") && a.offset == 0
            && b.offset == int(a.node->children.size())) {
            a.node->setAttribute(attr, value);
            return;
        }
        NodePtr w = makeElement(tag);
        if (!attr.isEmpty())
            w->setAttribute(attr, value);
        // If wrapBetween fails, the selection is left untouched.
        if (wrapBetween(a, b, w))
            reselect(w, wasText);
    }

    void unwrapWithin(const std::function<bool(const Node &)> &match)
    {
        RangePoint a, b;
        if (!formatTarget(a, b))
            return;
        std::vector<NodePtr> doomed;
        // Elements are kept by shared pointer and only once each, so an element above several
        // target texts is unwrapped a single time and stays alive until then.
        auto add = [&](Node *n) {
            if (!n)
                return;
            const NodePtr p = n->self();
            if (p && std::find(doomed.begin(), doomed.end(), p) == doomed.end())
                doomed.push_back(p);
        };
        for (Node *t : targetTexts(a, b))
            for (Node *n = t->parent; n && n != body(); n = n->parent)
                if (n->isElement() && match(*n))
                    add(n);
        // For a selected element, matches inside it are collected too, but never the element
        // itself, which must stay as the selection.
        if (Node *c = control())
            forEachElement(*c, [&](Node &n) {
                if (&n != c && match(n))
                    add(&n);
            });
        for (const NodePtr &d : doomed)
            unwrap(d);
        // After an unwrap a text selection is dropped, not kept pointing into rearranged nodes.
        if (!doomed.empty() && !control())
            s.m_selStart = s.m_selEnd = RangePoint{};
    }

    void toggle(int state, const QString &tag, const std::function<bool(const Node &)> &match)
    {
        // Only Latched removes the format. Enabled and Ninched both wrap, so a half-bold selection
        // becomes wholly bold first.
        if (state == decmd::Latched)
            unwrapWithin(match);
        else
            wrapTarget(tag, QString(), QString());
    }

    void justify(const QString &align)
    {
        // A block that already exists gets the align attribute. Without one, the target is wrapped
        // in a new P that carries it.
        if (Node *b = block()) {
            b->setAttribute(QStringLiteral("align"), align);
            return;
        }
        wrapTarget(QStringLiteral("P"), QStringLiteral("align"), align);
    }

    void list(const QString &tag, int state)
    {
        // Turning a list off looks for the list of this tag above the block or the selected
        // element, unwraps its LI children and then the list itself, leaving the items' content in
        // place.
        if (state == decmd::Latched) {
            Node *l = ancestor(block() ? block() : control(), [&](const Node &n) { return n.tag == tag; }, body());
            if (!l)
                return;
            const NodePtr lp = l->self();
            // The loop works on a copy of the children, because each unwrap moves an item's
            // content into the list's own child vector.
            for (const NodePtr &c : std::vector<NodePtr>(l->children))
                if (c->is(u"LI"))
                    unwrap(c);
            unwrap(lp);
            s.m_selStart = s.m_selEnd = RangePoint{};
            return;
        }
        RangePoint a, b;
        // Turning a list on first wraps the target in an LI, then puts a new list where the LI
        // stood and moves the LI into it. Example: "ab" selected in the body becomes
        // <UL><LI>ab</LI></UL>.
        if (!formatTarget(a, b))
            return;
        NodePtr li = makeElement(QStringLiteral("LI"));
        if (!wrapBetween(a, b, li))
            return;
        NodePtr listNode = makeElement(tag);
        Node *parent = li->parent;
        const int idx = li->indexInParent();
        parent->insert(idx, listNode);
        listNode->append(li);
        reselect(li, true);
    }

    void link(const QString &url)
    {
        if (url.isEmpty())
            return;
        // For a selected element, an existing link around it only gets the new href. Otherwise a
        // new A takes the element's place with the element inside it.
        if (Node *c = control()) {
            if (Node *a = ancestor(c, isLink, body())) {
                a->setAttribute(QStringLiteral("href"), url);
                return;
            }
            NodePtr a = makeElement(QStringLiteral("A"));
            a->setAttribute(QStringLiteral("href"), url);
            Node *parent = c->parent;
            const int idx = c->indexInParent();
            parent->insert(idx, a);
            a->append(s.m_control);
            return;
        }
        RangePoint a, b;
        if (!formatTarget(a, b))
            return;
        // Only what is selected becomes the link. A link that reaches into the
        // selection keeps its part outside it; links never nest.
        const bool wasText = textSelected();
        const NodePtr endMark = makeComment(QString());
        const NodePtr startMark = makeComment(QString());
        // The end mark goes in before the start mark. When both points lie in one node, an
        // insertion at `a` would shift the offsets that `b` depends on, while an insertion at `b`
        // leaves `a` valid.
        insertAt(b, {endMark});
        insertAt(a, {startMark});
        // A mark that sits inside an existing link is lifted out of it. That splits the old link
        // at the selection's edge, so its part outside the selection stays a link.
        for (const NodePtr &mark : {endMark, startMark})
            if (Node *outer = ancestor(mark->parent, isLink, body()))
                liftOut(mark, outer);
        // The mark's own slot becomes the point, and removing the mark leaves that index in front
        // of whatever followed it.
        const auto pointOf = [](const NodePtr &mark) {
            Node *parent = mark->parent;
            const int idx = mark->indexInParent();
            mark->detach();
            return RangePoint{parent->self(), idx};
        };
        // The start mark is removed first, and the end point is read after that. When both marks
        // share a parent, the end's index is therefore already free of the start mark.
        const RangePoint from = pointOf(startMark);
        const RangePoint to = pointOf(endMark);
        NodePtr w = makeElement(QStringLiteral("A"));
        w->setAttribute(QStringLiteral("href"), url);
        if (!wrapBetween(from, to, w))
            return;
        // Links inside the new one are unwrapped, so the result holds no nested A.
        std::vector<NodePtr> inner;
        forEachElement(*w, [&](Node &n) {
            if (&n != w.get() && isLink(n))
                inner.push_back(n.self());
        });
        for (const NodePtr &l : inner)
            unwrap(l);
        reselect(w, wasText);
    }

    // Moves `mark` out of `outer` into outer's parent: the elements around it
    // are split, what stood before the mark stays in them and what follows goes
    // into copies; an element left empty goes.
    static void liftOut(const NodePtr &mark, const Node *outer)
    {
        // Each pass splits the mark's parent. Example: for <A>xy<!--m-->z</A>, A keeps "xy", the
        // mark comes after A, and a copy of A holding "z" comes after the mark. With nothing after
        // the mark no copy is made, and an element left empty is removed. Passes repeat until the
        // mark's parent is `outer`'s parent.
        const Node *stop = outer->parent;
        while (mark->parent && mark->parent != stop) {
            Node *n = mark->parent;
            Node *up = n->parent;
            const int idx = n->indexInParent();
            const int at = mark->indexInParent();
            if (at + 1 < int(n->children.size())) {
                NodePtr tail = makeElement(n->tag);
                tail->foreign = n->foreign;
                tail->attributes = n->attributes;
                while (int(n->children.size()) > at + 1)
                    tail->append(n->take(at + 1));
                up->insert(idx + 1, tail);
            }
            up->insert(idx + 1, n->take(at));
            if (n->children.empty())
                n->detach();
        }
    }

    void unlink()
    {
        // Unlike link(), whole links are unwrapped, so the text of a link outside the selection
        // loses its link as well.
        std::vector<NodePtr> doomed;
        auto add = [&](Node *n) {
            const NodePtr p = n ? n->self() : NodePtr();
            if (p && std::find(doomed.begin(), doomed.end(), p) == doomed.end())
                doomed.push_back(p);
        };
        // For a selected element, the link around it and every link inside it go.
        if (Node *c = control()) {
            add(ancestor(c, isLink, body()));
            forEachElement(*c, [&](Node &n) {
                if (isLink(n))
                    add(&n);
            });
        } else if (selectionLive()) {
            add(ancestor(containerElement(s.m_selStart), isLink, body()));
            add(ancestor(containerElement(s.m_selEnd), isLink, body()));
            for (Node *t : textNodesBetween(s.m_selStart, s.m_selEnd))
                add(ancestor(t->parent, isLink, body()));
        }
        for (const NodePtr &d : doomed)
            unwrap(d);
        if (!doomed.empty() && !control())
            s.m_selStart = s.m_selEnd = RangePoint{};
    }

    // --- z-order ------------------------------------------------------------------

    std::vector<Node *> positionedOthers(Node *self) const
    {
        // Every positioned element in the body except `self`, at any depth.
        std::vector<Node *> out;
        if (Node *b = body())
            forEachElement(*b, [&](Node &n) {
                if (&n != self && isPositioned(n))
                    out.push_back(&n);
            });
        return out;
    }

    static int zOf(const Node &n) { return leadingInt(styleValue(n.attribute(u"style"), u"Z-INDEX")); }

    // The existing style attribute's own name is kept, whatever its case, so setAttribute replaces
    // it instead of adding a second one. A new attribute is named "style".
    static void setZ(Node &n, int z)
    {
        const int i = n.attributeIndex(u"style");
        const QString name = i >= 0 ? n.attributes[i].name : QStringLiteral("style");
        n.setAttribute(name, withStyleValue(n.attribute(u"style"), QStringLiteral("Z-INDEX"), QString::number(z)));
    }

    void zOrder(int command)
    {
        Node *self = positionedSelection();
        if (!self)
            return;
        const std::vector<Node *> others = positionedOthers(self);
        const int own = zOf(*self);
        // The extremes include the element's own z-index, so BRING_TO_FRONT on an element already
        // on top still raises it one step above the highest.
        int maxZ = own, minZ = own;
        for (Node *o : others) {
            maxZ = std::max(maxZ, zOf(*o));
            minZ = std::min(minZ, zOf(*o));
        }
        switch (command) {
        case decmd::BRING_TO_FRONT:
            // With others at 1 and 4, front sets 5 and back sets 0. An element alone is left as it
            // is.
            if (!others.empty())
                setZ(*self, maxZ + 1);
            break;
        case decmd::SEND_TO_BACK:
            if (!others.empty())
                setZ(*self, minZ - 1);
            break;
        case decmd::BRING_FORWARD:
        case decmd::SEND_BACKWARD: {
            // Trades places with the nearest element above (below).
            Node *next = nullptr;
            for (Node *o : others) {
                // Equal z-indexes are neither above nor below, so an element that shares its value
                // with another passes over it to the next distinct one.
                const int z = zOf(*o);
                if (command == decmd::BRING_FORWARD ? z > own && (!next || z < zOf(*next))
                                                     : z < own && (!next || z > zOf(*next)))
                    next = o;
            }
            // The two values are swapped. Example: own 2 and others 1 and 4 give, for
            // BRING_FORWARD, self 4 and the other 2.
            if (next) {
                const int z = zOf(*next);
                setZ(*next, own);
                setZ(*self, z);
            }
            break;
        }
        case decmd::BRING_ABOVE_TEXT:
            // Only an element below the text (a negative z-index) moves. It goes one above the
            // highest of the others, or to 1 when all of them are at or below 0.
            if (own < 0) {
                int top = 0;
                for (Node *o : others)
                    top = std::max(top, zOf(*o));
                setZ(*self, top + 1);
            }
            break;
        case decmd::SEND_BELOW_TEXT:
            // Only an element at or above 0 moves. It goes to -1, or one below the lowest negative
            // one of the others.
            if (own >= 0) {
                int bottom = 0;
                for (Node *o : others)
                    bottom = std::min(bottom, zOf(*o));
                setZ(*self, bottom - 1);
            }
            break;
        }
    }

    // --- tables ---------------------------------------------------------------

    static std::vector<Node *> rowsOf(Node *table)
    {
        // Direct TR children and the rows of TBODY, THEAD and TFOOT are gathered in document
        // order. Nested tables inside cells are not entered.
        std::vector<Node *> rows;
        for (const NodePtr &c : table->children) {
            if (c->is(u"TR"))
                rows.push_back(c.get());
            else if (c->is(u"TBODY") || c->is(u"THEAD") || c->is(u"TFOOT"))
                for (const NodePtr &r : c->children)
                    if (r->is(u"TR"))
                        rows.push_back(r.get());
        }
        return rows;
    }

    static std::vector<Node *> cellsOf(Node *row)
    {
        std::vector<Node *> cells;
        for (const NodePtr &c : row->children)
            if (isCell(*c))
                cells.push_back(c.get());
        return cells;
    }

    static int indexOf(const std::vector<Node *> &list, Node *n)
    {
        const auto it = std::find(list.begin(), list.end(), n);
        return it == list.end() ? -1 : int(it - list.begin());
    }

    void tableCommand(int command)
    {
        Node *td = cell();
        if (!td)
            return;
        Node *row = td->parent;
        Node *table = ancestor(row, [](const Node &n) { return n.is(u"TABLE"); }, body());
        // The cell must sit directly in a TR that has a TABLE above it, otherwise nothing changes.
        if (!row || !row->is(u"TR") || !table)
            return;
        // The column is the cell's place among the row's cells only, not counting colSpan. Other
        // rows are matched by that same index.
        const int col = indexOf(cellsOf(row), td);
        const std::vector<Node *> rows = rowsOf(table);
        auto newCell = [] { return makeElement(QStringLiteral("TD")); };
        switch (command) {
        case decmd::INSERTROW: {
            NodePtr tr = makeElement(QStringLiteral("TR"));
            // The new row gets as many plain cells as the current row has, right after it.
            for (size_t i = 0; i < cellsOf(row).size(); ++i)
                tr->append(newCell());
            row->parent->insert(row->indexInParent() + 1, tr);
            break;
        }
        case decmd::INSERTCOL:
            for (Node *r : rows) {
                const std::vector<Node *> cells = cellsOf(r);
                // In each row a new cell goes after the cell at that index, or at the row's end
                // when the row is shorter.
                const int at = col < int(cells.size()) ? cells[size_t(col)]->indexInParent() + 1
                                                       : int(r->children.size());
                r->insert(at, newCell());
            }
            break;
        case decmd::INSERTCELL:
            row->insert(td->indexInParent() + 1, newCell());
            break;
        case decmd::DELETEROWS:
            row->detach();
            // Removing the last row removes the whole table.
            if (rowsOf(table).empty())
                table->detach();
            break;
        case decmd::DELETECOLS:
            for (Node *r : rows) {
                const std::vector<Node *> cells = cellsOf(r);
                if (col < int(cells.size()))
                    cells[size_t(col)]->detach();
            }
            break;
        case decmd::DELETECELLS:
            td->detach();
            break;
        case decmd::MERGECELLS: {
            const std::vector<Node *> cells = cellsOf(row);
            // A merge needs a cell right after this one in the row, otherwise the command returns
            // without a change.
            if (col + 1 >= int(cells.size()))
                return;
            Node *next = cells[size_t(col) + 1];
            while (!next->children.empty())
                td->append(next->take(0));
            // Spans that are missing or below 1 count as 1, so two plain cells give colSpan 2, and
            // spans 2 and 1 give 3.
            const int span = std::max(1, leadingInt(td->attribute(u"colSpan")))
                             + std::max(1, leadingInt(next->attribute(u"colSpan")));
            td->setAttribute(td->hasAttribute(u"colSpan") ? td->attributes[td->attributeIndex(u"colSpan")].name
                                                          : QStringLiteral("colSpan"),
                             QString::number(span));
            next->detach();
            break;
        }
        case decmd::SPLITCELL: {
            // The span shrinks by one: 3 gives 2 and 2 drops the attribute. A cell with span 1 or
            // none just gets a new cell after it.
            const int span = leadingInt(td->attribute(u"colSpan"));
            if (span > 2)
                td->setAttribute(td->attributes[td->attributeIndex(u"colSpan")].name, QString::number(span - 1));
            else if (span == 2)
                td->removeAttribute(u"colSpan");
            row->insert(td->indexInParent() + 1, newCell());
            break;
        }
        }
        // Deletions may have detached the selection's nodes or the selected element, so those are
        // reset instead of kept dead.
        if (!s.isLive(s.m_selStart.node.get()) || !s.isLive(s.m_selEnd.node.get()))
            s.m_selStart = s.m_selEnd = RangePoint{};
        if (s.m_control && !s.isLive(s.m_control.get()))
            s.m_control.reset();
    }

    static QString tableHtml(const InsertTableParam &p)
    {
        // TableAttrs and CellAttrs are put in as markup as they stand. Only the caption is escaped
        // as text.
        QString html = QStringLiteral("<TABLE ") + p.TableAttrs + QLatin1Char('>');
        if (!p.Caption.isEmpty()) {
            html += QStringLiteral("<CAPTION>");
            appendEscapedText(html, p.Caption);
            html += QStringLiteral("</CAPTION>");
        }
        html += QStringLiteral("<TBODY>");
        for (int r = 0; r < p.NumRows; ++r) {
            html += QStringLiteral("<TR>");
            for (int c = 0; c < p.NumCols; ++c)
                html += (p.CellAttrs.isEmpty() ? QStringLiteral("<TD>") : QStringLiteral("<TD ") + p.CellAttrs + QLatin1Char('>'))
                        + QStringLiteral("</TD>");
            html += QStringLiteral("</TR>");
        }
        html += QStringLiteral("</TBODY></TABLE>");
        return html;
    }

    // --- clipboard --------------------------------------------------------------

    void copy()
    {
        // Without a GUI application there is no clipboard, so copy does nothing.
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return;
        const TextRange r = s.DOM().selection().createRange();
        // Both an HTML and a plain text form are offered. The clipboard takes ownership of the
        // QMimeData.
        auto *mime = new QMimeData;
        mime->setHtml(r.htmlText());
        mime->setText(r.text());
        QGuiApplication::clipboard()->setMimeData(mime);
    }

    void removeSelection()
    {
        // A removed element leaves the caret in the slot where it stood.
        if (Node *c = control()) {
            Node *parent = c->parent;
            const int idx = c->indexInParent();
            c->detach();
            s.m_control.reset();
            s.m_selStart = s.m_selEnd = {parent->self(), idx};
        } else if (textSelected()) {
            // deleteBetween returns where the removed text was, and the caret goes there.
            const RangePoint at = deleteBetween(s.m_selStart, s.m_selEnd);
            s.m_selStart = s.m_selEnd = at;
        }
    }

    void paste()
    {
        const QMimeData *m = QGuiApplication::clipboard()->mimeData();
        QString html;
        if (m->hasHtml()) {
            html = m->html();
        } else {
            // Plain text is escaped, so markup characters in it are pasted as text and not as
            // elements.
            appendEscapedText(html, m->text());
        }
        // What the page held before tells the elements the paste brought.
        std::unordered_set<const Node *> before;
        // The elements are recorded only when a paste handler will need them.
        if (s.m_pasteHandler && body())
            forEachElement(*body(), [&](Node &n) { before.insert(&n); });
        // A selected element stays where it is: the paste goes in beside it,
        // as a new element. Selected text is replaced, as in any editor.
        if (Node *c = control()) {
            s.m_selStart = s.m_selEnd = {c->parent->self(), c->indexInParent() + 1};
            s.m_control.reset();
        } else {
            removeSelection();
        }
        TextRange r = s.DOM().selection().createRange();
        r.pasteHTML(html);
        // The caret is placed at the start of the range after pasteHTML.
        s.m_selStart = s.m_selEnd = r.start();
        if (!s.m_pasteHandler || !body())
            return;
        QList<HtmlElement> pasted;
        forEachElement(*body(), [&](Node &n) {
            // Only the top elements of what was pasted are reported: new elements whose parent is
            // the body or an element that existed before. Children of a pasted element are not
            // listed separately.
            if (&n != body() && !before.count(&n) && (n.parent == body() || before.count(n.parent)))
                pasted.append(HtmlElement(&s, n.self()));
        });
        if (!pasted.isEmpty())
            s.m_pasteHandler(pasted);
    }
};

int EditingSurface::QueryStatus(int command) const
{
    // Unknown ids are NotSupported even without a document, and known ones are Disabled until a
    // document exists.
    if (!known(command))
        return decmd::NotSupported;
    if (!m_doc)
        return decmd::Disabled;
    // The helper is const, so only Impl's const members can run here and the status query changes
    // nothing.
    const Impl d{const_cast<EditingSurface &>(*this)};
    const bool selected = d.control() || d.textSelected();
    RangePoint a, b;
    const bool target = d.formatTarget(a, b);
    const auto onOff = [](bool on) { return on ? decmd::Enabled : decmd::Disabled; };
    switch (command) {
    case decmd::HYPERLINK:
    case decmd::CUT:
    case decmd::COPY:
        return onOff(selected);
    case decmd::UNLINK:
        return onOff(d.linkInSelection());
    case decmd::PASTE:
        // A paste needs both a place to go, which is a selected element or a live caret, and
        // content on the clipboard.
        return onOff((d.control() || d.selectionLive()) && d.clipboardHasContent());
    case decmd::SELECTALL:
    case decmd::FINDTEXT:
        return decmd::Enabled;
    case decmd::UNDO:
        return onOff(!m_undo.isEmpty());
    case decmd::REDO:
        return onOff(!m_redo.isEmpty());
    case decmd::BOLD:
        return d.latchState(isBold);
    case decmd::ITALIC:
        return d.latchState(isItalic);
    case decmd::JUSTIFYLEFT:
    case decmd::JUSTIFYCENTER:
    case decmd::JUSTIFYRIGHT: {
        if (!target)
            return decmd::Disabled;
        Node *blk = d.block();
        const QString align = blk ? blk->attribute(u"align").toLower() : QString();
        const QString want = command == decmd::JUSTIFYLEFT     ? QStringLiteral("left")
                             : command == decmd::JUSTIFYCENTER ? QStringLiteral("center")
                                                               : QStringLiteral("right");
        // A block with no align counts as left, so JUSTIFYLEFT is latched on plain paragraphs.
        const bool on = align == want || (command == decmd::JUSTIFYLEFT && align.isEmpty());
        return on ? decmd::Latched : decmd::Enabled;
    }
    case decmd::ORDERLIST:
    case decmd::UNORDERLIST: {
        if (!target)
            return decmd::Disabled;
        const QString tag = command == decmd::ORDERLIST ? QStringLiteral("OL") : QStringLiteral("UL");
        Node *from = d.control() ? d.control() : containerElement(a);
        return ancestor(from, [&](const Node &n) { return n.tag == tag; }, d.body()) ? decmd::Latched
                                                                                     : decmd::Enabled;
    }
    case decmd::INDENT:
        return onOff(target);
    case decmd::OUTDENT: {
        Node *from = d.control() ? d.control() : containerElement(a);
        return onOff(target && ancestor(from, [](const Node &n) { return n.is(u"BLOCKQUOTE"); }, d.body()));
    }
    case decmd::FONT:
    case decmd::SETFONTNAME:
    case decmd::SETFONTSIZE:
    case decmd::SETFORECOLOR:
    case decmd::SETBACKCOLOR:
        return onOff(target);
    case decmd::GETFONTNAME:
    case decmd::GETFONTSIZE: {
        if (!target)
            return decmd::Disabled;
        bool mixed = false;
        d.fontValue(command == decmd::GETFONTNAME ? u"face" : u"size", mixed);
        // Only the mixed flag matters here. The value itself comes back from ExecCommand.
        return mixed ? decmd::Ninched : decmd::Enabled;
    }
    case decmd::BRING_TO_FRONT:
    case decmd::SEND_TO_BACK:
    case decmd::BRING_FORWARD:
    case decmd::SEND_BACKWARD:
    case decmd::BRING_ABOVE_TEXT:
    case decmd::SEND_BELOW_TEXT:
        return onOff(d.positionedSelection() != nullptr);
    case decmd::LOCK_ELEMENT: {
        Node *p = d.positionedSelection();
        return !p ? decmd::Disabled : (p->locked ? decmd::Latched : decmd::Enabled);
    }
    case decmd::INSERTTABLE:
        // A table goes in at a caret or a text selection, never while an element is selected.
        return onOff(!d.control() && d.selectionLive());
    case decmd::MERGECELLS: {
        Node *c = d.cell();
        if (!c || !c->parent)
            return decmd::Disabled;
        const std::vector<Node *> cells = Impl::cellsOf(c->parent);
        // Merging is enabled only when another cell follows in the same row.
        return onOff(Impl::indexOf(cells, c) + 1 < int(cells.size()));
    }
    case decmd::INSERTROW:
    case decmd::INSERTCOL:
    case decmd::INSERTCELL:
    case decmd::DELETEROWS:
    case decmd::DELETECOLS:
    case decmd::DELETECELLS:
    case decmd::SPLITCELL:
        return onOff(d.cell() != nullptr);
    }
    return decmd::NotSupported;
}

QVariant EditingSurface::ExecCommand(int command, int option, const QVariant &value)
{
    const int status = QueryStatus(command);
    // Statuses ranked below Enabled stop here. The status also goes on to toggle() and list(),
    // which use Latched to decide between removing and applying.
    if (status < decmd::Enabled)
        return {};
    Impl d{*this};
    const bool ask = option != decmd::DontPromptUser;
    // A command ends the typing step; the font questions of the toolbar only read.
    if (command != decmd::GETFONTNAME && command != decmd::GETFONTSIZE)
        endTypingRun();

    // Commands that change nothing, or ask the user first.
    switch (command) {
    case decmd::GETFONTNAME: {
        bool mixed = false;
        const QString face = d.fontValue(u"face", mixed);
        // A target without a face reports Times New Roman, and one without a size reports 3.
        return face.isEmpty() ? QStringLiteral("Times New Roman") : face;
    }
    case decmd::GETFONTSIZE: {
        bool mixed = false;
        const int size = leadingInt(d.fontValue(u"size", mixed));
        return size > 0 ? size : 3;
    }
    case decmd::COPY:
        d.copy();
        return true;
    case decmd::SELECTALL:
        if (Node *b = d.body()) {
            // With the caret in a text box, or the box taken as a whole, its
            // text; otherwise the whole page.
            RangePoint from{b->self(), 0};
            RangePoint to{b->self(), int(b->children.size())};
            Node *box = d.textBoxOfCaret();
            if (!box)
                box = d.textBoxTakenWhole();
            if (box)
                d.textOf(box, from, to);
            m_control.reset();
            m_selStart = from;
            m_selEnd = to;
            selectionChanged();
        }
        return true;
    case decmd::FINDTEXT: {
        const QString needle = ask ? ui().askText(QStringLiteral("SurfaceFindDialog"),
                                                  QStringLiteral("Find"), QStringLiteral("Find what:"),
                                                  QString())
                                   : value.toString();
        Node *b = d.body();
        if (needle.isEmpty() || !b)
            return false;
        TextRange r = HtmlElement(this, b->self()).createTextRange();
        // The search starts at the end of a live text selection, so a repeated Find moves on. With
        // no match from there, the whole body is searched once more from its start.
        if (d.selectionLive() && !d.control())
            r.m_start = m_selEnd;
        bool found = r.findText(needle);
        if (!found) {
            r = HtmlElement(this, b->self()).createTextRange();
            found = r.findText(needle);
        }
        if (found)
            r.select();
        else if (ask)
            MsgBox(QStringLiteral("The text was not found."), mb::OKOnly | mb::Information);
        return found;
    }
    case decmd::UNDO:
    case decmd::REDO:
        takeBackStep(command == decmd::UNDO);
        return true;
    case decmd::LOCK_ELEMENT:
        if (Node *p = d.positionedSelection()) {
            p->locked = !p->locked;
            selectionChanged();
        }
        return true;
    default:
        break;
    }

    QString argument = value.toString();
    QFont font;
    if (command == decmd::HYPERLINK && ask) {
        QString current;
        if (Node *c = d.control())
            if (Node *a = ancestor(c, isLink, d.body()))
                current = a->attribute(u"href");
        argument = ui().askText(QStringLiteral("SurfaceLinkDialog"), QStringLiteral("Hyperlink"),
                                QStringLiteral("URL:"),
                                current.isEmpty() ? QStringLiteral("http://") : current);
        // An empty answer, or the prompt's prefix left untouched, means no link, and nothing
        // changes.
        if (argument.isEmpty() || argument == QLatin1String("http://"))
            return false;
    }
    if (command == decmd::FONT) {
        // The font dialog is shown when prompting, and also whenever the value holds no QFont. The
        // current face, or Times New Roman, is offered as the starting font.
        if (ask || !value.canConvert<QFont>()) {
            bool mixed = false;
            const QString face = d.fontValue(u"face", mixed);
            font = QFont(face.isEmpty() ? QStringLiteral("Times New Roman") : face);
            if (!ui().chooseFont(font))
                return false;
        } else {
            font = value.value<QFont>();
        }
    }
    // The clipboard is checked again before beginChange(), so a failed paste opens no change.
    if (command == decmd::PASTE && !d.clipboardHasContent())
        return {};

    beginChange();
    switch (command) {
    case decmd::BOLD:
        d.toggle(status, QStringLiteral("STRONG"), isBold);
        break;
    case decmd::ITALIC:
        d.toggle(status, QStringLiteral("EM"), isItalic);
        break;
    case decmd::JUSTIFYLEFT:
        d.justify(QStringLiteral("left"));
        break;
    case decmd::JUSTIFYCENTER:
        d.justify(QStringLiteral("center"));
        break;
    case decmd::JUSTIFYRIGHT:
        d.justify(QStringLiteral("right"));
        break;
    case decmd::ORDERLIST:
        d.list(QStringLiteral("OL"), status);
        break;
    case decmd::UNORDERLIST:
        d.list(QStringLiteral("UL"), status);
        break;
    case decmd::INDENT:
        d.wrapTarget(QStringLiteral("BLOCKQUOTE"), QString(), QString());
        break;
    case decmd::OUTDENT:
        d.unwrapWithin([](const Node &n) { return n.is(u"BLOCKQUOTE"); });
        break;
    case decmd::SETFORECOLOR:
        d.wrapTarget(QStringLiteral("FONT"), QStringLiteral("color"), argument);
        break;
    case decmd::SETBACKCOLOR:
        d.wrapTarget(QStringLiteral("FONT"), QStringLiteral("style"),
                     QStringLiteral("BACKGROUND-COLOR: ") + argument);
        break;
    case decmd::SETFONTNAME:
        d.wrapTarget(QStringLiteral("FONT"), QStringLiteral("face"), argument);
        break;
    case decmd::SETFONTSIZE:
        d.wrapTarget(QStringLiteral("FONT"), QStringLiteral("size"), QString::number(value.toInt()));
        break;
    case decmd::FONT:
        // Face, size, bold and italic are applied in turn. With text selected, reselect() keeps
        // the selection on the first FONT, so the size call sets its attribute on it instead of
        // nesting another. Bold and italic are added only when not already latched, which avoids a
        // STRONG inside a STRONG.
        d.wrapTarget(QStringLiteral("FONT"), QStringLiteral("face"), font.family());
        if (font.pointSize() > 0)
            d.wrapTarget(QStringLiteral("FONT"), QStringLiteral("size"), QString::number(htmlFontSize(font.pointSize())));
        if (font.bold() && d.latchState(isBold) != decmd::Latched)
            d.wrapTarget(QStringLiteral("STRONG"), QString(), QString());
        if (font.italic() && d.latchState(isItalic) != decmd::Latched)
            d.wrapTarget(QStringLiteral("EM"), QString(), QString());
        break;
    case decmd::HYPERLINK:
        d.link(argument);
        break;
    case decmd::UNLINK:
        d.unlink();
        break;
    case decmd::CUT:
        d.copy();
        d.removeSelection();
        break;
    case decmd::PASTE:
        d.paste();
        break;
    case decmd::BRING_TO_FRONT:
    case decmd::SEND_TO_BACK:
    case decmd::BRING_FORWARD:
    case decmd::SEND_BACKWARD:
    case decmd::BRING_ABOVE_TEXT:
    case decmd::SEND_BELOW_TEXT:
        d.zOrder(command);
        break;
    case decmd::INSERTTABLE: {
        const InsertTableParam p = value.canConvert<InsertTableParam>() ? value.value<InsertTableParam>()
                                                                         : InsertTableParam();
        // A table needs at least one row and one column, otherwise the change ends without one.
        if (p.NumRows < 1 || p.NumCols < 1)
            break;
        TextRange r = DOM().selection().createRange();
        r.pasteHTML(Impl::tableHtml(p));
        break;
    }
    default:
        // The remaining commands that reach this switch are the table commands, which QueryStatus
        // enables only with a cell.
        d.tableCommand(command);
        break;
    }
    endChange();
    return true;
}

bool EditingSurface::breakLine()
{
    const Impl d{*this};
    // A line break goes only into a live caret or text selection, not over a selected element.
    if (d.control() || !d.selectionLive())
        return false;
    // A caret at the very end of a link is moved just past the link, so the BR and what is typed
    // after it are not part of the link.
    if (comparePoints(m_selStart, m_selEnd) == 0)
        if (Node *link = ancestor(containerElement(m_selStart), isLink, d.body()))
            if (atEndOf(m_selStart, link))
                m_selStart = m_selEnd = {link->parent->self(), link->indexInParent() + 1};
    TextRange r = DOM().selection().createRange();
    // The result is whether pasteHTML put the BR in.
    return r.pasteHTML(QStringLiteral("<BR>"));
}

} // namespace veld
