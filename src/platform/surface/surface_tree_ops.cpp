/*
 * Edits and queries a node tree through range points: a node plus an offset that counts characters
 * in a text node and children anywhere else. cmp orders two points by lifting both to their
 * nearest common ancestor. splitAt and splitBoth turn points inside text into points between
 * children, so deleteBetween, insertAt and wrapBetween can move whole children of the element that
 * commonElement finds. Splitting changes the tree, so callers must use the points the splits
 * return instead of the ones they passed in. textNodesBetween, forEachElement and plainText read
 * the tree without changing it.
 */
#include "platform/surface/surface_tree_ops.h"

#include <unordered_set>

namespace veld::surface {

namespace {

int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Document order of (an, ao) and (bn, bo): both points are lifted to the
// children of their nearest common ancestor, whose places decide.
int cmp(const Node *an, int ao, const Node *bn, int bo)
{
    if (an == bn)
        return sign(ao - bo);
    if (!an || !bn)
        return 0;
    int da = depthOf(*an);
    int db = depthOf(*bn);
    const Node *a = an;
    const Node *b = bn;
    int ia = ao;
    int ib = bo;
    // Lifting the deeper point: ia / ib become the place of the child it came from.
    bool aLifted = false;
    bool bLifted = false;
    for (; da > db; --da, aLifted = true) {
        ia = a->indexInParent();
        a = a->parent;
    }
    for (; db > da; --db, bLifted = true) {
        ib = b->indexInParent();
        b = b->parent;
    }
    if (a == b) {
        // One point lies inside a child of the other's node: at that child's
        // place the deeper one comes after.
        if (ia != ib)
            return sign(ia - ib);
        // When the places tie, the lifted point lay inside child ia while the other sits just
        // before that child. For example, (P,2) against a point inside P's child 2 gives -1.
        return aLifted ? 1 : (bLifted ? -1 : 0);
    }
    // Both nodes are now at the same depth, so stepping up together meets at siblings under one
    // parent. Reaching a null parent first means the nodes are in separate roots.
    while (a->parent && b->parent && a->parent != b->parent) {
        a = a->parent;
        b = b->parent;
    }
    if (a->parent != b->parent)
        return 0; // in different trees: no order
    return sign(a->indexInParent() - b->indexInParent());
}

// Index of the child of `a` that holds `n` (n strictly inside a).
int childIndexHolding(const Node *a, const Node *n)
{
    // Returns -1 when n is not below a.
    while (n && n->parent != a)
        n = n->parent;
    return n ? n->indexInParent() : -1;
}

} // namespace

int nodeLength(const Node &n)
{
    // This is the unit of a point's offset.
    return n.kind == NodeKind::Text ? int(n.text.size()) : int(n.children.size());
}

int comparePoints(const RangePoint &a, const RangePoint &b)
{
    return cmp(a.node.get(), a.offset, b.node.get(), b.offset);
}

RangePoint splitAt(const RangePoint &p)
{
    // A point that already lies between children comes back unchanged, and so does one in a text
    // with no parent.
    if (!p.node || p.node->kind != NodeKind::Text)
        return p;
    Node *t = p.node.get();
    Node *parent = t->parent;
    if (!parent)
        return p;
    const int idx = t->indexInParent();
    const int len = int(t->text.size());
    // For "abcdef" as child 3: offset 0 gives (parent,3) and offset 6 gives (parent,4). Offset 2
    // leaves "ab", inserts "cdef" at 4 and gives (parent,4), so no empty text node is ever made.
    if (p.offset <= 0)
        return {parent->self(), idx};
    if (p.offset >= len)
        return {parent->self(), idx + 1};
    NodePtr tail = makeText(t->text.mid(p.offset));
    t->text.truncate(p.offset);
    parent->insert(idx + 1, tail);
    return {parent->self(), idx + 1};
}

namespace {

// splitAt for a parent that may be the document root (self() is null there).
RangePoint splitPoint(const RangePoint &p)
{
    if (!p.node || p.node->kind != NodeKind::Text)
        return p;
    Node *parent = p.node->parent;
    if (!parent)
        return p;
    RangePoint r = splitAt(p);
    if (!r.node)
        r.node = NodePtr(p.node, parent); // aliasing: keeps the text alive, points at the parent
    return r;
}

// Splits both ends; the end is split first and moved when splitting the
// start adds a node before it.
std::pair<RangePoint, RangePoint> splitBoth(const RangePoint &start, const RangePoint &end)
{
    // Trace: P holds only "abcdef", start is offset 2 and end is offset 4. Splitting the end gives
    // [abcd, ef] and e=(P,1). Splitting the start gives [ab, cd, ef] and s=(P,1), and the bump
    // below moves e to (P,2), around "cd".
    RangePoint e = splitPoint(end);
    const bool startSplits = start.node && start.node->kind == NodeKind::Text && start.offset > 0
                             && start.offset < int(start.node->text.size());
    const Node *startParent = start.node ? start.node->parent : nullptr;
    const int startIndex = start.node ? start.node->indexInParent() : -1;
    RangePoint s = splitPoint(start);
    if (startSplits && e.node.get() == startParent && startIndex < e.offset)
        ++e.offset;
    return {s, e};
}

void collectContained(Node *n, const RangePoint &s, const RangePoint &e, std::vector<NodePtr> &out)
{
    const Node *sn = s.node.get();
    const Node *en = e.node.get();
    for (int i = 0; i < int(n->children.size()); ++i) {
        // A child lying wholly between the points is taken whole. A child the range only partly
        // covers is entered, but only when it is an element.
        if (cmp(n, i, sn, s.offset) >= 0 && cmp(n, i + 1, en, e.offset) <= 0) {
            out.push_back(n->children[size_t(i)]);
        } else if (cmp(n, i + 1, sn, s.offset) > 0 && cmp(n, i, en, e.offset) < 0
                   && n->children[size_t(i)]->isElement()) {
            collectContained(n->children[size_t(i)].get(), s, e, out);
        }
    }
}

} // namespace

Node *commonElement(const RangePoint &a, const RangePoint &b)
{
    // Holds every non-text node on a's chain, a's node included. The first of b's chain found here
    // is the nearest shared element, and nullptr means the points share no element.
    std::unordered_set<const Node *> seen;
    for (Node *n = a.node.get(); n; n = n->parent)
        if (n->kind != NodeKind::Text)
            seen.insert(n);
    for (Node *n = b.node.get(); n; n = n->parent)
        if (n->kind != NodeKind::Text && seen.count(n))
            return n;
    return nullptr;
}

RangePoint deleteBetween(RangePoint start, RangePoint end)
{
    // An empty or reversed range removes nothing and returns start.
    if (!start.node || !end.node || comparePoints(start, end) >= 0)
        return start;
    // Inside one text node the characters are removed in place, with no split.
    if (start.node == end.node && start.node->kind == NodeKind::Text) {
        start.node->text.remove(start.offset, end.offset - start.offset);
        return start;
    }
    auto [s, e] = splitBoth(start, end);
    Node *c = commonElement(s, e);
    if (!c)
        return s;
    std::vector<NodePtr> doomed;
    collectContained(c, s, e, doomed);
    // Detaching only after collection keeps child indices fixed during the walk.
    for (const NodePtr &d : doomed)
        d->detach();
    // Inline elements emptied by the cut go with it.
    static const char *const inlineTags[] = {"STRONG", "B", "EM", "I", "U", "FONT", "SPAN", "A"};
    // Both nodes are read before the loop starts. Each chain climbs only while it meets empty
    // inline elements that have a parent.
    for (Node *n : {s.node.get(), e.node.get()}) {
        while (n && n->isElement() && n->children.empty() && n->parent) {
            bool isInline = false;
            for (const char *t : inlineTags)
                isInline = isInline || n->tag == QLatin1String(t);
            if (!isInline)
                break;
            Node *parent = n->parent;
            const int idx = n->indexInParent();
            // s follows each removal so the returned point stays in the tree. e is not returned,
            // so it is not updated.
            if (n == s.node.get())
                s = {parent->self(), idx};
            n->detach();
            n = parent;
        }
    }
    return s;
}

RangePoint insertAt(const RangePoint &at, std::vector<NodePtr> nodes)
{
    // Nodes go in their given order, and the advancing offset leaves the returned point just after
    // the last one inserted.
    RangePoint p = splitPoint(at);
    if (!p.node)
        return p;
    for (NodePtr &n : nodes)
        p.node->insert(p.offset++, std::move(n));
    return p;
}

bool wrapBetween(const RangePoint &start, const RangePoint &end, const NodePtr &wrapper)
{
    if (!start.node || !end.node || comparePoints(start, end) >= 0)
        return false;
    auto [s, e] = splitBoth(start, end);
    Node *a = commonElement(s, e);
    if (!a)
        return false;
    // a1 is the first child of a at or after the start. a2 is one past the last child that reaches
    // the end, so a child holding the end is taken whole. For children [x,y,z] with s=(a,1) and e
    // inside z, a1=1 and a2=3.
    const int a1 = s.node.get() == a ? s.offset : childIndexHolding(a, s.node.get());
    const int a2 = e.node.get() == a ? e.offset : childIndexHolding(a, e.node.get()) + 1;
    if (a1 < 0 || a2 <= a1)
        return false;
    // take(a1) is repeated because each take shifts the next child into place a1. In the example,
    // y and z move and a becomes [x, wrapper].
    for (int i = a1; i < a2; ++i)
        wrapper->append(a->take(a1));
    a->insert(a1, wrapper);
    return true;
}

void unwrap(const NodePtr &element)
{
    Node *parent = element->parent;
    if (!parent)
        return;
    // idx advances so the children keep their order at the element's old place. The element ends
    // up empty and detached.
    int idx = element->indexInParent();
    element->detach();
    while (!element->children.empty())
        parent->insert(idx++, element->take(0));
}

std::vector<Node *> textNodesBetween(const RangePoint &start, const RangePoint &end)
{
    std::vector<Node *> out;
    if (!start.node || !end.node)
        return out;
    // Within a single text node, the node counts only if the range is non-empty.
    if (start.node.get() == end.node.get() && start.node->kind == NodeKind::Text) {
        if (start.offset < end.offset)
            out.push_back(start.node.get());
        return out;
    }
    Node *c = commonElement(start, end);
    if (!c)
        return out;
    // One walk in document order that notes when it passes each end: a text
    // is taken when it ends after the start and begins before the end.
    const Node *sn = start.node.get();
    const Node *en = end.node.get();
    bool pastStart = false;
    bool pastEnd = false;
    const auto passPoints = [&](const Node *n, int i) {
        pastStart = pastStart || (n == sn && i == start.offset);
        pastEnd = pastEnd || (n == en && i == end.offset);
    };
    std::function<void(Node *)> walk = [&](Node *n) {
        const int count = int(n->children.size());
        for (int i = 0; i < count && !pastEnd; ++i) {
            passPoints(n, i);
            if (pastEnd)
                return;
            Node *k = n->children[size_t(i)].get();
            if (k->kind == NodeKind::Text) {
                const bool endsAfterStart = k == sn ? int(k->text.size()) > start.offset : pastStart;
                // The walk stops once it passes the end, so any earlier text begins before it. The
                // end's own text counts only if the end offset leaves part of it inside the range.
                const bool beginsBeforeEnd = k != en || end.offset > 0;
                if (endsAfterStart && beginsBeforeEnd)
                    out.push_back(k);
                pastStart = pastStart || k == sn;
                pastEnd = pastEnd || k == en;
            } else if (k->isElement() && !isRawTextElement(k->tag)) {
                walk(k);
            } else {
                // Past a node the walk does not enter: the ends inside it lie behind.
                pastStart = pastStart || sn->isInside(k);
                pastEnd = pastEnd || en->isInside(k);
            }
        }
        passPoints(n, count);
    };
    walk(c);
    return out;
}

Node *ancestor(Node *n, const std::function<bool(const Node &)> &match, const Node *stop)
{
    // n itself is tested and stop is not; non-element nodes never match.
    for (; n && n != stop; n = n->parent)
        if (n->isElement() && match(*n))
            return n;
    return nullptr;
}

void forEachElement(Node &root, const std::function<void(Node &)> &fn)
{
    // An explicit stack avoids recursion depth. Children are pushed in reverse so they pop in
    // document order, giving pre-order with root first.
    std::vector<Node *> stack{&root};
    while (!stack.empty()) {
        Node *n = stack.back();
        stack.pop_back();
        if (n->isElement())
            fn(*n);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.push_back(it->get());
    }
}

QString plainText(const Node &n)
{
    if (n.kind == NodeKind::Text)
        return n.text;
    // Content of raw-text elements adds nothing.
    if (n.isElement() && isRawTextElement(n.tag))
        return {};
    QString out;
    for (const NodePtr &c : n.children)
        out += plainText(*c);
    return out;
}

int depthOf(const Node &n)
{
    int d = 0;
    // A root has depth 0.
    for (const Node *p = n.parent; p; p = p->parent)
        ++d;
    return d;
}

} // namespace veld::surface
