#pragma once

#include "platform/surface/editing_surface.h"

#include <functional>

// Tree operations behind the ranges and the editing commands.
namespace veld::surface {

int nodeLength(const Node &n); // characters of a text, children of an element
// Document order of two points: negative, 0 or positive.
int comparePoints(const RangePoint &a, const RangePoint &b);
// A point between nodes equal to `p` (a text node is split when p is inside it).
RangePoint splitAt(const RangePoint &p);
// Removes what lies between the two points; returns the point where it was.
RangePoint deleteBetween(RangePoint start, RangePoint end);
// Inserts the nodes at a point between nodes; returns the point after them.
RangePoint insertAt(const RangePoint &at, std::vector<NodePtr> nodes);
// Wraps what lies between the two points into `wrapper` (the children of the
// nearest common element that the range touches); false when nothing is there.
bool wrapBetween(const RangePoint &start, const RangePoint &end, const NodePtr &wrapper);
// Replaces an element by its children.
void unwrap(const NodePtr &element);
// Innermost element holding both points.
Node *commonElement(const RangePoint &a, const RangePoint &b);
// Text nodes that the range touches, in document order (not inside scripts).
std::vector<Node *> textNodesBetween(const RangePoint &start, const RangePoint &end);
// Nearest element around `n` (itself included) matching; null when none below `stop`.
Node *ancestor(Node *n, const std::function<bool(const Node &)> &match, const Node *stop = nullptr);
// Every element in document order.
void forEachElement(Node &root, const std::function<void(Node &)> &fn);
QString plainText(const Node &n);
int depthOf(const Node &n);

} // namespace veld::surface
