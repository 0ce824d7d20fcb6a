#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

// The editing surface's own document tree: the page is parsed into it, every
// operation changes it, and the page writer turns it back into page text.
namespace veld::surface {

enum class NodeKind { Document, Element, Text, Comment };

struct Attribute {
    QString name;  // spelled as in the source
    QString value; // decoded text
};

class Node;
using NodePtr = std::shared_ptr<Node>;

class Node {
public:
    explicit Node(NodeKind k) : kind(k) {}
    ~Node();
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;

    NodeKind kind;
    QString tag;  // elements: upper case
    bool foreign = false; // an SVG or MathML element: no raw text, no void elements
    QList<Attribute> attributes;
    QString text; // text and comment nodes
    Node *parent = nullptr;
    std::vector<NodePtr> children;

    // Surface state that is not part of the page text.
    bool locked = false;
    int renderedWidth = -1; // size measured by an on-screen view, when one is attached
    int renderedHeight = -1;

    bool isElement() const { return kind == NodeKind::Element; }
    bool is(QStringView upperTag) const { return kind == NodeKind::Element && tag == upperTag; }
    // Where the node stands among its siblings: kept by insert and take (and
    // by readers that fill `children` themselves), checked at every use, so
    // finding it costs no scan of the siblings.
    int indexInParent() const;
    mutable int indexHint = 0;

    // Attributes, looked up without regard to case.
    int attributeIndex(QStringView name) const;
    bool hasAttribute(QStringView name) const { return attributeIndex(name) >= 0; }
    QString attribute(QStringView name) const;
    // Replaces the value in place, or appends the attribute; a style value is
    // brought into the page dialect.
    void setAttribute(const QString &name, const QString &value);
    void removeAttribute(QStringView name);

    void append(NodePtr child);
    void insert(int index, NodePtr child);
    NodePtr take(int index);
    // Removes this node from its parent; returns the owning pointer.
    NodePtr detach();
    // The owning pointer held by the parent (null for a root).
    NodePtr self() const;

    // True when this node is `other` or inside it.
    bool isInside(const Node *other) const;
    const Node *root() const;
};

NodePtr makeDocument();
NodePtr makeElement(const QString &tag);
NodePtr makeText(const QString &text);
NodePtr makeComment(const QString &text);
// A copy of the node and everything in it, surface state included; the copy
// shares the texts and attribute lists with the original until either changes.
NodePtr cloneTree(const Node &n);

// Attribute names as the editor's own pages spell them: readers share these
// strings instead of making one for every attribute of every element.
const std::vector<QString> &commonAttributeNames();

// Elements written without an end tag.
bool isVoidElement(QStringView tag);
// Elements whose content is written as it stands (scripts, styles).
bool isRawTextElement(QStringView tag);
// Elements whose content is text with character references (title, text area).
bool isEscapableRawTextElement(QStringView tag);
// Block elements that carry paragraph alignment.
bool isBlockElement(QStringView tag);

// --- style attribute -------------------------------------------------------
struct StyleProperty {
    QString name;  // upper case
    QString value; // as written, blanks collapsed
};

// The declarations of a style text, in source order; a later declaration of the
// same property replaces the earlier one.
QList<StyleProperty> parseStyle(const QString &style);
// The style text of the page dialect: upper-case names, ": " after the name,
// "; " between properties, no ";" after the last one, Z-INDEX, LEFT, WIDTH,
// POSITION, TOP, HEIGHT first in this order, then the others in source order.
QString writeStyle(const QList<StyleProperty> &properties);
QString normalizeStyle(const QString &style);
// One property's value ("" when absent) and a style text with one property set
// (an empty value removes it).
QString styleValue(const QString &style, QStringView upperName);
QString withStyleValue(const QString &style, const QString &upperName, const QString &value);
// The whole number a length starts with ("238px" gives 238); `ok` false when none.
int leadingInt(const QString &value, bool *ok = nullptr);

// Whether a character can stand as itself in a Windows-1252 page.
bool isAnsiChar(char32_t c);

} // namespace veld::surface
