#pragma once

#include "platform/surface/decmd.h"
#include "platform/surface/page_dom.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// The editing surface: the page held as our own element tree, written in the
// page dialect (page_writer.h), with the document operations and the editing
// commands that the editor calls. Everything is synchronous except the events,
// which arrive through the event loop. An on-screen view, when attached, shows
// the model and turns what the user does into the model operations at the end
// of EditingSurface (select, move, resize, type, format); tests never need it.
namespace veld {

class EditingSurface;
class HtmlElement;

// Failure codes of LoadDocument and SaveDocument (0 is success).
namespace surface_error {
enum : quint32 {
    Ok = 0,
    InvalidArgument = 0x80070057u,
    AccessDenied = 0x80070005u,
    Unexpected = 0x8000FFFFu,
    FileNotFound = 0x80070002u,
    PathNotFound = 0x80070003u,
    DiskFull = 0x80070027u,
    Frameset = 0x80100001u,
    ServerScript = 0x80100002u,
    Failed = 0x80004005u, // anything else
    Cancelled = 0x800704C7u, // a file dialog closed without a choice
};
}
// The short texts the editor shows for a failed load or save.
QString LoadFailureText(quint32 code);
QString SaveFailureText(quint32 code);

// Parameters of the insert-table command.
struct InsertTableParam {
    int NumRows = 2;
    int NumCols = 2;
    QString TableAttrs = QStringLiteral("border=1 cellPadding=1 cellSpacing=1 width=\"75%\"");
    QString CellAttrs;
    QString Caption;
};

class HtmlStyle {
public:
    HtmlStyle() = default;
    QString zIndex() const { return property(QStringLiteral("Z-INDEX")); }
    void setZIndex(const QString &value) { setProperty(QStringLiteral("Z-INDEX"), value); }
    QString left() const { return property(QStringLiteral("LEFT")); }
    QString top() const { return property(QStringLiteral("TOP")); }
    QString width() const { return property(QStringLiteral("WIDTH")); }
    QString height() const { return property(QStringLiteral("HEIGHT")); }
    QString position() const { return property(QStringLiteral("POSITION")); }
    QString cssText() const;
    // Upper-case property names; "" when absent; an empty value removes it.
    QString property(const QString &upperName) const;
    void setProperty(const QString &upperName, const QString &value);

private:
    friend class HtmlElement;
    HtmlStyle(QPointer<EditingSurface> s, surface::NodePtr n) : m_surface(s), m_node(std::move(n)) {}
    QPointer<EditingSurface> m_surface;
    surface::NodePtr m_node;
};

class TextRange;

// A handle on an element. A null handle (no element) answers "" and 0 and
// ignores changes; so does a handle on an element no longer in the page.
class HtmlElement {
public:
    HtmlElement() = default;
    bool isNull() const { return !m_node; }
    explicit operator bool() const { return !isNull(); }
    bool operator==(const HtmlElement &o) const { return m_node == o.m_node; }

    QString tagName() const;
    QString getAttribute(const QString &name) const;
    void setAttribute(const QString &name, const QString &value);
    void removeAttribute(const QString &name);

    QString name() const { return getAttribute(QStringLiteral("name")); }
    void setName(const QString &v) { setAttribute(QStringLiteral("name"), v); }
    QString id() const { return getAttribute(QStringLiteral("id")); }
    void setId(const QString &v) { setAttribute(QStringLiteral("id"), v); }
    QString href() const { return getAttribute(QStringLiteral("href")); }
    void setHref(const QString &v) { setAttribute(QStringLiteral("href"), v); }
    QString alt() const { return getAttribute(QStringLiteral("alt")); }
    void setAlt(const QString &v) { setAttribute(QStringLiteral("alt"), v); }
    QString src() const { return getAttribute(QStringLiteral("src")); }
    void setSrc(const QString &v) { setAttribute(QStringLiteral("src"), v); }
    // The body's background picture.
    QString background() const { return getAttribute(QStringLiteral("background")); }
    void setBackground(const QString &v) { setAttribute(QStringLiteral("background"), v); }

    QString outerHTML() const;
    // Replaces the element by the nodes of `html`; false (nothing changed) for
    // the HTML, HEAD and BODY elements and for an element no longer in the page.
    bool setOuterHTML(const QString &html);
    QString innerHTML() const;
    bool setInnerHTML(const QString &html);
    QString innerText() const;

    HtmlStyle style() const { return HtmlStyle(m_surface, m_node); }
    // Pixels from the style (LEFT, TOP, WIDTH, HEIGHT); a size falls back to the
    // width/height attributes, then to the size an on-screen view measured,
    // then, for a picture, to its natural size; 0 when none is known.
    int offsetLeft() const;
    int offsetTop() const;
    int offsetWidth() const;
    int offsetHeight() const;

    HtmlElement parentElement() const;
    // A range over the element's content (the body's text range).
    TextRange createTextRange() const;

    surface::NodePtr node() const { return m_node; }

private:
    friend class EditingSurface;
    friend class TextRange;
    friend class HtmlSelection;
    friend class HtmlDocument;
    HtmlElement(QPointer<EditingSurface> s, surface::NodePtr n) : m_surface(s), m_node(std::move(n)) {}
    QPointer<EditingSurface> m_surface;
    surface::NodePtr m_node;
};

// A point between characters or nodes: in a text node an offset in
// characters, in an element an index among its children.
struct RangePoint {
    surface::NodePtr node;
    int offset = 0;
};

// A text range, or a control range (an element selected as a whole).
class TextRange {
public:
    TextRange() = default;
    bool isNull() const;
    bool isControlRange() const { return m_control != nullptr; }
    bool isCollapsed() const;

    // Control ranges: the selected element (a text range has none: null).
    HtmlElement commonParentElement() const;
    HtmlElement item(int index) const { return index == 0 ? commonParentElement() : HtmlElement(); }
    int length() const { return m_control ? 1 : 0; }
    // Text ranges: the innermost element that holds the whole range.
    HtmlElement parentElement() const;

    void collapse(bool toStart = true);
    // Makes this range the document's selection.
    void select() const;
    // Replaces the range's content by the HTML; the range then stands
    // collapsed after what was pasted. False when nothing could be pasted.
    bool pasteHTML(const QString &html);
    bool moveToElementText(const HtmlElement &element);
    // Moves the range onto the next occurrence of text inside it.
    bool findText(const QString &text, bool matchCase = false);
    QString text() const;
    QString htmlText() const;

    RangePoint start() const { return m_start; }
    RangePoint end() const { return m_end; }

private:
    friend class EditingSurface;
    friend class HtmlElement;
    friend class HtmlSelection;
    QPointer<EditingSurface> m_surface;
    RangePoint m_start;
    RangePoint m_end;
    surface::NodePtr m_control;
};

class HtmlSelection {
public:
    // "None" (nothing selected, or only a caret), "Text" or "Control".
    QString type() const;
    TextRange createRange() const;
    void empty() const;

private:
    friend class HtmlDocument;
    explicit HtmlSelection(QPointer<EditingSurface> s) : m_surface(s) {}
    QPointer<EditingSurface> m_surface;
};

class HtmlDocument {
public:
    HtmlSelection selection() const { return HtmlSelection(m_surface); }
    HtmlElement body() const;
    HtmlElement documentElement() const;
    // The first element whose id matches, without regard to case.
    HtmlElement getElementById(const QString &id) const;
    QList<HtmlElement> getElementsByName(const QString &name) const;
    QList<HtmlElement> getElementsByTagName(const QString &tag) const;

private:
    friend class EditingSurface;
    explicit HtmlDocument(QPointer<EditingSurface> s) : m_surface(s) {}
    QPointer<EditingSurface> m_surface;
};

/*
 * QueryStatus, our rules (a command id not listed answers 0, not supported;
 * while no page is loaded every listed command answers 1):
 *
 * The selection decides most answers. A "format target" is the selected text;
 * for an element selected as a whole, its content; for a bare caret, the
 * content of the element holding it (nothing when that is the body).
 *
 * - HYPERLINK: 3 when text or an element is selected (also inside an existing
 *   link, so a linked picture such as the popup picture "pop" still counts as
 *   selected); 1 with a bare caret or nothing selected. Never 7: a link is not
 *   a latched format here (UNLINK tells whether there is a link) and never 11.
 * - UNLINK: 3 when the selection is in, holds or is a link (an A with href);
 *   1 otherwise.
 * - CUT, COPY: 3 when text or an element is selected; 1 otherwise.
 * - PASTE: 3 when there is a selection or caret in the body and the clipboard
 *   holds text or HTML; 1 otherwise.
 * - SELECTALL, FINDTEXT: 3.
 * - UNDO, REDO: 3 when there is something to undo / redo; 1 otherwise.
 * - BOLD, ITALIC: 7 when every text of the format target stands in STRONG/B
 *   (EM/I), 11 when only part of it does, 3 when none does; 1 without target.
 * - JUSTIFYLEFT/CENTER/RIGHT: 7 when the block holding the target is so aligned
 *   (left also when it has no alignment), else 3; 1 without target.
 * - ORDERLIST, UNORDERLIST: 7 inside such a list, else 3; INDENT: 3;
 *   OUTDENT: 3 inside an indented block, else 1; all 1 without target.
 * - FONT, SETFONTNAME, SETFONTSIZE, SETFORECOLOR, SETBACKCOLOR: 3 with a
 *   format target, else 1.
 * - GETFONTNAME, GETFONTSIZE: 3 when the whole target has one font name /
 *   size, 11 when it mixes several, 1 without target.
 * - BRING_TO_FRONT, SEND_TO_BACK, BRING_FORWARD, SEND_BACKWARD,
 *   BRING_ABOVE_TEXT, SEND_BELOW_TEXT: 3 when a positioned element (style
 *   POSITION absolute or relative) is selected as a whole; 1 otherwise.
 * - LOCK_ELEMENT: 3 for a selected positioned element that is not locked, 7
 *   for a locked one, 1 otherwise. The lock is surface state, not page text.
 * - INSERTTABLE: 3 with a text selection or caret in the body, 1 otherwise.
 * - INSERTROW, INSERTCOL, INSERTCELL, DELETEROWS, DELETECOLS, DELETECELLS,
 *   SPLITCELL: 3 when the selection starts in a table cell; MERGECELLS: 3 when
 *   that cell has a cell after it in its row; 1 otherwise.
 *
 * ExecCommand runs a command only while its status is 3 or more (7 and 11
 * included) and answers an invalid QVariant otherwise; GETFONTNAME answers the
 * font name and GETFONTSIZE the HTML size 1 to 7. SELECTALL selects the text
 * of the positioned element that holds the caret or the selected text, and the
 * whole body otherwise. UNDO and REDO take back or redo one step: one change
 * of the page text, or one run of typing (see typeText). The options: 0 default, 1
 * prompt, 2 do not prompt. FINDTEXT, FONT with 0 or 1 and HYPERLINK with 0 or 1
 * ask the user through the user-interface services (window classes
 * "SurfaceFindDialog" and "SurfaceLinkDialog", the font dialog).
 */
class EditingSurface : public QObject {
    Q_OBJECT
public:
    explicit EditingSurface(QObject *parent = nullptr);
    ~EditingSurface() override;

    // Reads a page file (Windows form); 0 when loaded, else a failure code,
    // the document then stays as it was. DocumentComplete follows a successful
    // load through the event loop, never inside the call. A load starts a new
    // Undo history, but a page read again as it stood when another was read
    // over it (the page itself, or the last one that had a history) gets its
    // history back.
    quint32 LoadDocument(const QString &path, bool prompt = false);
    // Writes DocumentHTML to the path ("" with prompt false: the loaded path;
    // prompt true: a save dialog chooses, Cancelled when it is closed without
    // a choice). The loaded path does not change.
    // With diskHoldsLast (the caller has just found the file as this surface
    // last loaded or saved it, by diskState) a page that would write the same
    // bytes again leaves the file as it is.
    quint32 SaveDocument(const QString &path = QString(), bool prompt = false, bool diskHoldsLast = false);
    // The page text in the dialect; "" while no page is loaded. Written once
    // per change of the page: the text a change leaves is kept until the next.
    QString DocumentHTML() const;
    // Replaces the page with the given text (path unchanged); DocumentComplete follows.
    void setDocumentHTML(const QString &html);
    QString CurrentDocumentPath() const { return m_path; }
    bool isLoaded() const { return m_doc != nullptr; }
    // The page's file against what this surface last loaded or saved there,
    // read once: Changed (by another program), Missing (removed or renamed
    // since), or Same (also for a file that cannot be read, and for a page
    // never loaded from a file).
    enum class DiskState { Same, Changed, Missing };
    DiskState diskState() const;
    bool changedOnDisk() const { return diskState() == DiskState::Changed; }
    // Whether the page as it stands would write other bytes than its file
    // held when this surface last loaded or saved it.
    bool hasUnsavedChanges() const;
    HtmlDocument DOM() const { return HtmlDocument(const_cast<EditingSurface *>(this)); }

    QVariant ExecCommand(int command, int option = decmd::DoDefault, const QVariant &value = {});
    int QueryStatus(int command) const;

    // The two view properties: dotted borders on tables and cells, and a mark
    // around every positioned element. Only the on-screen view shows them; the
    // page text stays as it is. Both off at start.
    bool ShowBorders() const { return m_showBorders; }
    void setShowBorders(bool on);
    bool ShowDetails() const { return m_showDetails; }
    void setShowDetails(bool on);

    // The right-click menu the ShowContextMenu handler sets (states: 0 enabled,
    // 2 grayed).
    void SetContextMenu(const QStringList &texts, const QList<int> &states);
    QStringList contextMenuTexts() const { return m_menuTexts; }
    QList<int> contextMenuStates() const { return m_menuStates; }

    // --- operations of an on-screen view (and of tests) -------------------
    bool selectElement(const HtmlElement &element);
    bool selectElementByName(const QString &name);
    // Caret or text selection between two points.
    bool selectText(const RangePoint &start, const RangePoint &end);
    void clearSelection();
    // LEFT / TOP in pixels; refused (false) for a locked element.
    bool moveElement(const HtmlElement &element, int left, int top);
    // Several elements moved in one change (one Undo); refused as a whole
    // when one of them is locked or no longer in the page.
    struct ElementMove {
        HtmlElement element;
        int left = 0;
        int top = 0;
    };
    bool moveElements(const QList<ElementMove> &moves);
    // WIDTH / HEIGHT in pixels, in the style; refused for a locked element.
    bool resizeElement(const HtmlElement &element, int width, int height);
    // Types text at the caret, replacing the selected text. Letters typed one
    // after another at the caret they left, each within kTypingPauseMs of the
    // one before, are one undo step together with the selection they replaced.
    bool typeText(const QString &text);
    // Removes the characters between two points beside the caret (Backspace,
    // Delete); part of the typing step like typeText.
    bool deleteCharacters(const RangePoint &start, const RangePoint &end);
    // A line break in place of the selection (Enter). At the end of a link the
    // new line starts after the link, not inside it.
    bool breakLine();
    static constexpr int kTypingPauseMs = 3000;
    void setRenderedSize(const HtmlElement &element, int width, int height);
    // The outermost elements a paste from the clipboard put into the page,
    // handed over inside the paste's change: what the handler changes on them
    // belongs to the same Undo step.
    using PasteHandler = std::function<void(const QList<HtmlElement> &pasted)>;
    void setPasteHandler(PasteHandler handler) { m_pasteHandler = std::move(handler); }
    void mouseOver() { emit onmouseover(); }
    void mouseOut() { emit onmouseout(); }
    // A right click: raises ShowContextMenu, whose handler sets the menu, then DisplayChanged.
    void requestContextMenu(int x, int y);
    // The user picked a menu item: raises ContextMenuAction for an enabled item.
    bool chooseContextMenuItem(int index);

signals:
    void DocumentComplete();
    void DisplayChanged();
    void onmouseover();
    void onmouseout();
    void ShowContextMenu(int x, int y);
    void ContextMenuAction(int itemIndex);
    // ShowBorders or ShowDetails changed.
    void viewPropertiesChanged();

private:
    friend class HtmlElement;
    friend class HtmlStyle;
    friend class TextRange;
    friend class HtmlSelection;
    friend class HtmlDocument;
    struct Impl;

    // Every change of the page goes between these two: the first keeps a copy
    // of the tree for Undo, the second records it as a step (unless the page
    // text stayed the same, or typing goes on) and raises DisplayChanged.
    // Changes made inside another change belong to its step. `onlyText`: a
    // text node that the change edits and nothing else (a letter typed or
    // deleted in it), whose text the step keeps instead of a copy of the tree.
    void beginChange(bool typing = false, surface::Node *onlyText = nullptr);
    bool endChange(); // true when the page text changed
    // The next typing starts a step of its own.
    void endTypingRun() { m_typingRun = false; }
    // After a typing change: the step stays open at the caret it left.
    void typingDone(bool changed);
    bool caretAt(const RangePoint &p) const;
    void selectionChanged();
    bool isLive(const surface::Node *n) const;
    // A point in the page that lies within its node.
    bool isLivePoint(const RangePoint &p) const;
    surface::Node *bodyNode() const;
    void adopt(surface::NodePtr document, const QString &doctype);
    // Puts another tree in as the page (the text is written when next asked for).
    void replaceTree(surface::NodePtr document, const QString &doctype);

    surface::NodePtr m_doc;
    QString m_doctype;
    // The page text as the tree stands, while m_textKnown: every change of
    // the tree goes through beginChange, which lets it go.
    mutable QString m_text;
    mutable bool m_textKnown = false;
    mutable qsizetype m_textSize = 0; // of the text last written
    QString m_path;
    QByteArray m_diskBytes; // the page's file as last loaded or saved here
    bool m_diskKnown = false; // m_diskBytes holds them
    // Selection: a control element, or a text range (collapsed: a caret).
    surface::NodePtr m_control;
    RangePoint m_selStart;
    RangePoint m_selEnd;
    // A selection kept with an undo step: child indexes from the document,
    // which name the same nodes in the step's copy of the tree.
    struct SelectionMark {
        QList<int> control;
        QList<int> start;
        QList<int> end;
        int startOffset = 0;
        int endOffset = 0;
    };
    SelectionMark selectionMark() const;
    // Puts back a kept selection; the start of the body when it names no node.
    void restoreSelection(const SelectionMark &mark);
    // The page of an undo step, put back as it stands (no reading of text):
    // a copy of the tree, or, for a step that edited one text and nothing
    // else, that text node's place and its text; and the selection the user
    // had with it.
    struct UndoStep {
        surface::NodePtr tree;
        QList<int> textPath;
        QString text;
        QString doctype;
        SelectionMark selection;
    };
    // Undo (true) or Redo (false) of the last step.
    void takeBackStep(bool undo);
    QList<UndoStep> m_undo;
    QList<UndoStep> m_redo;
    // The history of the last page read over, with that page's path, text and
    // tree: the steps name nodes of that tree, so it is the tree that comes back.
    struct KeptHistory {
        QString path;
        QByteArray bytes;
        surface::NodePtr doc;
        QString doctype;
        QList<UndoStep> undo;
        QList<UndoStep> redo;
    };
    KeptHistory m_keptHistory;
    // The selection of the last page read over, with its path and text: the
    // caret comes back with that page when it is read again as it stood.
    struct KeptSelection {
        QString path;
        QByteArray bytes;
        SelectionMark mark;
    };
    KeptSelection m_keptSelection;
    // The change under way: its depth, the page text before it, and the tree
    // or the one text it changes as they were (neither when it adds to the
    // typing step, which holds them already).
    int m_changeDepth = 0;
    QString m_before;
    surface::NodePtr m_beforeTree;
    QList<int> m_beforeTextPath;
    QString m_beforeText;
    SelectionMark m_beforeSelection;
    bool m_joinsTyping = false;
    // The typing step open: the caret the last letters left, and when.
    bool m_typingRun = false;
    RangePoint m_typingCaret;
    QElapsedTimer m_typedAt;
    PasteHandler m_pasteHandler;
    QStringList m_menuTexts;
    QList<int> m_menuStates;
    bool m_displayPending = false;
    bool m_showBorders = false;
    bool m_showDetails = false;
};

} // namespace veld

Q_DECLARE_METATYPE(veld::InsertTableParam)
