/*
 * Holds an HTML page as a node tree and edits it in place, keeping undo history, a selection and a
 * record of what is on disk. LoadDocument reads and checks a file, then adopt installs the tree
 * and resets history and selection; SaveDocument writes DocumentHTML, whose text is cached while
 * no change is open. Every edit runs between beginChange and endChange, which snapshot the page
 * (the whole tree, or just one text node) and push an undo step when the written HTML differs;
 * consecutive typing joins a single step. HtmlDocument, HtmlElement, HtmlStyle, HtmlSelection and
 * TextRange hold a pointer to the surface, plus nodes or points where needed, and route every edit
 * through that same bracket. Display updates are merged into one queued DisplayChanged signal.
 */
#include "platform/surface/editing_surface.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/surface/ascii_case.h"
#include "platform/surface/page_parser.h"
#include "platform/surface/page_writer.h"
#include "platform/surface/surface_tree_ops.h"
#include "platform/ui/ui_services.h"

#include <QImageReader>
#include <QTimer>

#include <utility>

namespace veld {

using namespace surface;

namespace {

// At most 50 undo steps are kept; when a 51st arrives, endChange drops the oldest.
constexpr int kUndoDepth = 50;

// Loading and saving map the same file errors differently: only loading reports FileNotFound, and
// only saving reports DiskFull. Any error not listed becomes Failed.
quint32 loadCodeOf(const FileError &e)
{
    switch (e.number()) {
    case FileError::FileNotFound: return surface_error::FileNotFound;
    case FileError::PathNotFound:
    case FileError::DeviceUnavailable: return surface_error::PathNotFound;
    case FileError::PermissionDenied:
    case FileError::PathFileAccessError: return surface_error::AccessDenied;
    case FileError::BadFileName: return surface_error::InvalidArgument;
    default: return surface_error::Failed;
    }
}

quint32 saveCodeOf(const FileError &e)
{
    switch (e.number()) {
    case FileError::DiskFull: return surface_error::DiskFull;
    case FileError::PathNotFound:
    case FileError::DeviceUnavailable: return surface_error::PathNotFound;
    case FileError::PermissionDenied:
    case FileError::PathFileAccessError: return surface_error::AccessDenied;
    case FileError::BadFileName: return surface_error::InvalidArgument;
    default: return surface_error::Failed;
    }
}

// A page that is mostly "<% ... %>" blocks (`inside` characters of its text)
// is a server-side script.
bool mostlyServerScript(const QString &text, qsizetype inside)
{
    // A page with no script blocks is never a script, even when it is empty.
    if (inside == 0)
        return false;
    qsizetype outside = 0;
    for (QChar c : text)
        if (!c.isSpace())
            ++outside;
    // Example: 100 non-blank characters with 60 of them inside blocks gives outside = 40, and
    // since 60 > 40 the page counts as a script.
    outside -= inside; // blanks inside the blocks make this a slight under-count
    return inside > outside;
}

Node *findChildElement(const Node *n, QStringView tag)
{
    if (!n)
        return nullptr;
    // Only direct children are searched, which fits how bodyNode uses it: HTML is sought under the
    // document, then BODY under HTML.
    for (const NodePtr &c : n->children)
        if (c->is(tag))
            return c.get();
    return nullptr;
}

} // namespace

QString LoadFailureText(quint32 code)
{
    switch (code) {
    case surface_error::InvalidArgument: return QStringLiteral("Error: invalid subject!");
    case surface_error::AccessDenied: return QStringLiteral("Error: Access denied!");
    case surface_error::Unexpected: return QStringLiteral("Error: Unexpected Error!");
    case surface_error::FileNotFound: return QStringLiteral("Error: File not found!");
    case surface_error::PathNotFound: return QStringLiteral("Error: invalid path!");
    case surface_error::Frameset: return QStringLiteral("Error: the document contains a frameset!");
    case surface_error::ServerScript:
        return QStringLiteral("Error:  the document is mainly a  'server side script'");
    default: return QStringLiteral("Unknown Error!");
    }
}

QString SaveFailureText(quint32 code)
{
    switch (code) {
    case surface_error::InvalidArgument: return QStringLiteral("Invalid argument");
    case surface_error::AccessDenied: return QStringLiteral("Access denied");
    case surface_error::Unexpected: return QStringLiteral("Unexpected error");
    case surface_error::PathNotFound: return QStringLiteral("Path not found");
    case surface_error::DiskFull: return QStringLiteral("Disk is full");
    default: return QStringLiteral("Unknown error");
    }
}

// --- EditingSurface: document ------------------------------------------------

EditingSurface::EditingSurface(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<InsertTableParam>();
}

EditingSurface::~EditingSurface() = default;

quint32 EditingSurface::LoadDocument(const QString &path, bool prompt)
{
    QString file = path;
    // When prompt is set, path is ignored and the dialog's choice is used instead. An empty choice
    // returns Cancelled rather than an error.
    if (prompt) {
        FileDialogRequest request;
        request.title = QStringLiteral("Open");
        request.filter = QStringLiteral("HTML Files (*.htm;*.html)|*.htm;*.html");
        file = ui().openFile(request);
        if (file.isEmpty())
            return surface_error::Cancelled;
    }
    if (file.trimmed().isEmpty())
        return surface_error::InvalidArgument;
    QByteArray bytes;
    try {
        // The folder check comes first, so a folder answers AccessDenied instead of whatever error
        // reading it would throw.
        if (files::folderExists(file))
            return surface_error::AccessDenied; // a folder opens as no file
        bytes = files::readAllBytes(file);
    } catch (const FileError &e) {
        return loadCodeOf(e);
    }
    if (looksBinary(bytes))
        return surface_error::Unexpected;
    // The checks run in order: server script, then frameset, then excess depth or a missing HTML
    // root. A page that is both a script and a frameset therefore reports ServerScript.
    const QString text = files::decodeAnsi(bytes);
    ParsedPage page = parsePage(text);
    if (mostlyServerScript(text, page.serverScript))
        return surface_error::ServerScript;
    if (page.frameset)
        return surface_error::Frameset;
    if (page.tooDeep || !findChildElement(page.document.get(), u"HTML"))
        return surface_error::Unexpected;
    // The history of the page read over is kept aside; it comes back with
    // that page when it is read again as it stood (a save passes through
    // Browse mode, which reads the published copy here, and back).
    if (m_doc) {
        // shown is the current page exactly as a save would write it. It identifies the kept
        // history and the kept caret if this same file is read again.
        const QByteArray shown = files::encodeAnsi(DocumentHTML());
        // History is kept only when there is some. A page with no history leaves any earlier kept
        // history in place.
        if (!m_undo.isEmpty() || !m_redo.isEmpty())
            m_keptHistory = {m_path, shown, m_doc, m_doctype, std::move(m_undo), std::move(m_redo)};
        // A page nobody placed a caret in (the published copy that Browse
        // mode reads) leaves the kept caret of the page before it alone. An
        // element selected as a whole does not come back: selecting some of
        // them opens a dialog.
        const bool placed = m_selStart.node.get() != bodyNode() || m_selStart.offset != 0
                            || m_selEnd.node != m_selStart.node || m_selEnd.offset != 0;
        // The caret counts as placed unless both ends sit at offset 0 of the body. Selecting a
        // whole element clears any kept caret.
        if (m_control)
            m_keptSelection = {};
        else if (placed)
            m_keptSelection = {m_path, shown, selectionMark()};
    }
    // Matches the kept path ignoring case, and requires byte-identical content. An empty kept path
    // never matches.
    const auto readAgain = [&](const QString &keptPath, const QByteArray &keptBytes) {
        return !keptPath.isEmpty() && file.compare(keptPath, Qt::CaseInsensitive) == 0 && bytes == keptBytes;
    };
    const bool comesBack = readAgain(m_keptHistory.path, m_keptHistory.bytes);
    const bool caretComesBack = readAgain(m_keptSelection.path, m_keptSelection.bytes);
    m_path = file;
    m_diskBytes = bytes;
    m_diskKnown = true;
    m_textSize = text.size(); // what the first save writes is about as long
    // Restores the kept tree itself rather than the freshly parsed one, so undo steps that point
    // into it still fit. Emptying the kept history means it can come back only once.
    if (comesBack) {
        KeptHistory kept = std::exchange(m_keptHistory, {});
        adopt(std::move(kept.doc), kept.doctype);
        m_undo = std::move(kept.undo);
        m_redo = std::move(kept.redo);
    } else {
        adopt(std::move(page.document), page.doctype);
    }
    // The same text gives the same tree: the selection's places name the same nodes.
    if (caretComesBack) {
        restoreSelection(std::exchange(m_keptSelection, {}).mark);
        selectionChanged();
    }
    return surface_error::Ok;
}

EditingSurface::DiskState EditingSurface::diskState() const
{
    // With no file, or no known disk content, there is nothing to compare against, so the page
    // counts as unchanged on disk.
    if (m_path.isEmpty() || !m_diskKnown)
        return DiskState::Same;
    // Compared as they stand: no digest to make of either side.
    try {
        return files::readAllBytes(m_path) != m_diskBytes ? DiskState::Changed : DiskState::Same;
    } catch (const FileError &) {
        // A failed read means Missing only when the file is actually gone. A file that exists but
        // cannot be read reports Same.
        return files::fileExists(m_path) ? DiskState::Same : DiskState::Missing;
    }
}

bool EditingSurface::hasUnsavedChanges() const
{
    // With no known disk copy, any loaded page counts as unsaved. Otherwise the page's encoded
    // text is compared byte for byte with what was last read or written.
    return m_doc && (!m_diskKnown || files::encodeAnsi(DocumentHTML()) != m_diskBytes);
}

void EditingSurface::setDocumentHTML(const QString &html)
{
    ParsedPage page = parsePage(html);
    // Text that is too deep, or that has no HTML root, is ignored without any signal, and the
    // current page stays.
    if (page.tooDeep || !findChildElement(page.document.get(), u"HTML"))
        return;
    adopt(std::move(page.document), page.doctype);
}

// Only swaps the tree and drops the cached text. History and selection are left to the caller, and
// adopt and takeBackStep each handle them their own way.
void EditingSurface::replaceTree(NodePtr document, const QString &doctype)
{
    m_doc = std::move(document);
    m_doctype = doctype;
    m_text.clear();
    m_textKnown = false;
}

void EditingSurface::adopt(NodePtr document, const QString &doctype)
{
    replaceTree(std::move(document), doctype);
    m_undo.clear();
    m_redo.clear();
    m_changeDepth = 0;
    m_beforeTree.reset();
    m_typingRun = false;
    m_control.reset();
    Node *body = bodyNode();
    m_selStart = m_selEnd = RangePoint{body ? body->self() : NodePtr(), 0};
    // DocumentComplete is queued so that listeners receive it after this call returns, with the
    // new tree and selection already in place.
    QMetaObject::invokeMethod(this, &EditingSurface::DocumentComplete, Qt::QueuedConnection);
    selectionChanged();
}

quint32 EditingSurface::SaveDocument(const QString &path, bool prompt, bool diskHoldsLast)
{
    // An empty path means saving to the current file.
    QString file = path.isEmpty() ? m_path : path;
    if (prompt) {
        FileDialogRequest request;
        request.title = QStringLiteral("Save As");
        request.filter = QStringLiteral("HTML Files (*.htm;*.html)|*.htm;*.html");
        request.fileName = m_path;
        request.save = true;
        file = ui().openFile(request);
        if (file.isEmpty())
            return surface_error::Cancelled;
    }
    if (file.trimmed().isEmpty())
        return surface_error::InvalidArgument;
    if (!m_doc)
        return surface_error::Unexpected;
    const QByteArray bytes = files::encodeAnsi(DocumentHTML());
    // With diskHoldsLast set, an unchanged page saved to its own file skips the write entirely.
    if (diskHoldsLast && file == m_path && m_diskKnown && bytes == m_diskBytes)
        return surface_error::Ok; // the file holds them already
    try {
        files::writeAllBytes(file, bytes);
    } catch (const FileError &e) {
        return saveCodeOf(e);
    }
    // Saving to another file leaves m_path and the disk record unchanged. The page still belongs
    // to its original file, and hasUnsavedChanges keeps comparing against that file.
    if (file == m_path) {
        m_diskBytes = bytes;
        m_diskKnown = true;
    }
    return surface_error::Ok;
}

void EditingSurface::setShowBorders(bool on)
{
    if (m_showBorders == on)
        return;
    m_showBorders = on;
    emit viewPropertiesChanged();
}

void EditingSurface::setShowDetails(bool on)
{
    if (m_showDetails == on)
        return;
    m_showDetails = on;
    emit viewPropertiesChanged();
}

QString EditingSurface::DocumentHTML() const
{
    if (!m_doc)
        return {};
    if (m_textKnown)
        return m_text;
    // The last known length is passed to writeDocument, and the length of the new text then
    // replaces it.
    QString text = writeDocument(*m_doc, m_doctype, m_textSize);
    m_textSize = text.size();
    // Inside a change the tree may change again before it ends.
    if (m_changeDepth == 0) {
        m_text = text;
        m_textKnown = true;
    }
    return text;
}

Node *EditingSurface::bodyNode() const
{
    // Null when either HTML or BODY is missing.
    Node *html = findChildElement(m_doc.get(), u"HTML");
    Node *body = findChildElement(html, u"BODY");
    return body;
}

bool EditingSurface::isLive(const Node *n) const
{
    // A node counts as live only while its root is the current document. Null, detached nodes and
    // nodes from a replaced tree all fail.
    return n && m_doc && n->root() == m_doc.get();
}

namespace {

// Collects child indices from root down to n, for example [0, 1, 3]. If n is not under root, the
// walk runs past it to null and an empty list comes back, which is the same answer as for root
// itself.
QList<int> pathFrom(const Node *root, const Node *n)
{
    QList<int> path;
    for (; n && n != root; n = n->parent)
        path.prepend(n->indexInParent());
    return n ? path : QList<int>();
}

// Follows the indices downward. Any index out of range gives null, and an empty path gives root.
Node *nodeOnPath(Node *root, const QList<int> &path)
{
    Node *n = root;
    for (const int i : path) {
        if (!n || i < 0 || i >= int(n->children.size()))
            return nullptr;
        n = n->children[size_t(i)].get();
    }
    return n;
}

} // namespace

void EditingSurface::beginChange(bool typing, Node *onlyText)
{
    // Nested calls only raise the depth. Only the outermost call takes the snapshot, and endChange
    // acts only when the depth falls back to zero.
    if (!m_doc || m_changeDepth++ > 0)
        return;
    m_before = DocumentHTML();
    m_beforeSelection = selectionMark();
    // Typing joins the open step only when the last change was typing, there is a step to join,
    // and the last keystroke came less than kTypingPauseMs ago.
    m_joinsTyping = typing && m_typingRun && !m_undo.isEmpty() && m_typedAt.isValid()
                    && m_typedAt.elapsed() < kTypingPauseMs;
    m_beforeTree.reset();
    m_beforeTextPath.clear();
    m_beforeText.clear();
    // onlyText is honoured only when it is a live text node; anything else takes the whole-tree
    // snapshot instead.
    if (!isLive(onlyText) || onlyText->kind != NodeKind::Text)
        onlyText = nullptr;
    if (m_joinsTyping) {
        // The typing step kept one text; a change beyond it needs the whole
        // page as the step found it: the tree with that text put back.
        UndoStep &open = m_undo.last();
        if (!open.tree && (!onlyText || nodeOnPath(m_doc.get(), open.textPath) != onlyText)) {
            open.tree = cloneTree(*m_doc);
            if (Node *t = nodeOnPath(open.tree.get(), open.textPath))
                t->text = open.text;
            open.textPath.clear();
            open.text.clear();
        }
    } else if (onlyText) {
        // For a single-text change, only the node's path and old text are saved. Undo writes that
        // text back at the same path, so it depends on the tree keeping the same shape up to that
        // node.
        m_beforeTextPath = pathFrom(m_doc.get(), onlyText);
        m_beforeText = onlyText->text;
    } else {
        m_beforeTree = cloneTree(*m_doc);
    }
    // The cached HTML is dropped now, because the edit that follows will change the tree.
    m_textKnown = false;
}

bool EditingSurface::endChange()
{
    bool changed = false;
    if (m_changeDepth > 0 && --m_changeDepth == 0) {
        const QString before = std::exchange(m_before, QString());
        NodePtr beforeTree = std::exchange(m_beforeTree, NodePtr());
        // Whether anything changed is judged by the written HTML. An edit that leaves the text
        // identical adds no undo step and keeps the redo list.
        changed = m_doc && DocumentHTML() != before;
        if (changed) {
            // A joined typing step adds nothing new: the open step already holds the state from
            // before the typing run began.
            if (!m_joinsTyping) {
                m_undo.append({std::move(beforeTree), std::exchange(m_beforeTextPath, {}),
                               std::exchange(m_beforeText, {}), m_doctype, m_beforeSelection});
                if (m_undo.size() > kUndoDepth)
                    m_undo.removeFirst();
            }
            m_redo.clear();
            // typingDone sets this back to true after a typing change, so any other change ends
            // the run.
            m_typingRun = false;
        }
    }
    // A display update is requested even when nothing changed, and for inner nested calls as well.
    selectionChanged();
    return changed;
}

// Requires a step in the chosen list, because takeLast is called without a check.
void EditingSurface::takeBackStep(bool undo)
{
    // The selection comes back with the page: the one the user had before
    // the step for Undo, after it for Redo.
    QList<UndoStep> &from = undo ? m_undo : m_redo;
    QList<UndoStep> &to = undo ? m_redo : m_undo;
    UndoStep step = from.takeLast();
    if (step.tree) {
        // A whole-tree step swaps trees: the current tree, still intact, goes to the other list,
        // so undo and redo can swap it back.
        to.append({m_doc, {}, {}, m_doctype, selectionMark()});
        replaceTree(std::move(step.tree), step.doctype);
    } else {
        // A text-only step swaps texts at the same path. If the path no longer leads to a node,
        // the other list gets an empty text and nothing is written.
        Node *t = nodeOnPath(m_doc.get(), step.textPath);
        to.append({{}, step.textPath, t ? t->text : QString(), m_doctype, selectionMark()});
        if (t)
            t->text = step.text;
        m_textKnown = false;
    }
    restoreSelection(step.selection);
    selectionChanged();
}

EditingSurface::SelectionMark EditingSurface::selectionMark() const
{
    SelectionMark mark;
    // A selected element is recorded by itself. Otherwise both ends are recorded, or nothing when
    // either end is not live.
    if (m_control && isLive(m_control.get()))
        mark.control = pathFrom(m_doc.get(), m_control.get());
    else if (isLivePoint(m_selStart) && isLivePoint(m_selEnd)) {
        mark.start = pathFrom(m_doc.get(), m_selStart.node.get());
        mark.end = pathFrom(m_doc.get(), m_selEnd.node.get());
        mark.startOffset = m_selStart.offset;
        mark.endOffset = m_selEnd.offset;
    }
    return mark;
}

void EditingSurface::restoreSelection(const SelectionMark &mark)
{
    // Starts from a caret at the body's start, so a mark that no longer fits the tree still leaves
    // a valid caret behind.
    m_control.reset();
    Node *body = bodyNode();
    m_selStart = m_selEnd = RangePoint{body ? body->self() : NodePtr(), 0};
    if (!mark.control.isEmpty()) {
        Node *c = nodeOnPath(m_doc.get(), mark.control);
        // An element comes back only if it is still an element and lies strictly inside the body.
        if (c && c->isElement() && body && c->isInside(body) && c != body)
            m_control = c->self();
        return;
    }
    if (mark.start.isEmpty() || mark.end.isEmpty())
        return;
    Node *a = nodeOnPath(m_doc.get(), mark.start);
    Node *b = nodeOnPath(m_doc.get(), mark.end);
    const RangePoint start{a ? a->self() : NodePtr(), mark.startOffset};
    const RangePoint end{b ? b->self() : NodePtr(), mark.endOffset};
    // Ends that are out of order or out of range are dropped, which keeps the body caret.
    if (isLivePoint(start) && isLivePoint(end) && comparePoints(start, end) <= 0) {
        m_selStart = start;
        m_selEnd = end;
    }
}

// True only for a collapsed text selection sitting exactly at p. An element selection or a null p
// never matches.
bool EditingSurface::caretAt(const RangePoint &p) const
{
    return !m_control && p.node && m_selStart.node == p.node && m_selEnd.node == p.node
           && m_selStart.offset == p.offset && m_selEnd.offset == p.offset;
}

void EditingSurface::typingDone(bool changed)
{
    if (!changed)
        return;
    m_typingRun = true;
    // The caret after this change is remembered, so a later change at that same caret can join the
    // current step.
    m_typingCaret = m_selStart;
    m_typedAt.start();
}

void EditingSurface::selectionChanged()
{
    // Many calls made before the event loop runs produce a single DisplayChanged.
    if (m_displayPending)
        return;
    m_displayPending = true;
    QTimer::singleShot(0, this, [this] {
        m_displayPending = false;
        emit DisplayChanged();
    });
}

// --- context menu and view operations ---------------------------------------

void EditingSurface::SetContextMenu(const QStringList &texts, const QList<int> &states)
{
    m_menuTexts = texts;
    m_menuStates = states;
}

void EditingSurface::requestContextMenu(int x, int y)
{
    m_menuTexts.clear();
    m_menuStates.clear();
    emit ShowContextMenu(x, y);
    // A right click is a display change of its own, raised after the menu request:
    // the handler may count on it (it skips the one that follows its menu).
    selectionChanged();
}

bool EditingSurface::chooseContextMenuItem(int index)
{
    // Refuses items whose state is 2 and indices beyond the menu texts. An item with no state
    // counts as 0.
    if (index < 0 || index >= m_menuTexts.size() || m_menuStates.value(index, 0) == 2)
        return false;
    emit ContextMenuAction(index);
    return true;
}

bool EditingSurface::selectElement(const HtmlElement &element)
{
    Node *n = element.m_node.get();
    if (!isLive(n) || !n->isElement() || n->is(u"BODY") || n->is(u"HTML") || n->is(u"HEAD"))
        return false;
    m_control = element.m_node;
    endTypingRun();
    selectionChanged();
    return true;
}

bool EditingSurface::selectElementByName(const QString &name)
{
    // Only the first element with that name is tried; if it cannot be selected, the answer is
    // false.
    for (const HtmlElement &e : DOM().getElementsByName(name))
        return selectElement(e);
    return false;
}

bool EditingSurface::isLivePoint(const RangePoint &p) const
{
    // Valid offsets run from 0 to nodeLength, both ends included.
    return isLive(p.node.get()) && p.offset >= 0 && p.offset <= nodeLength(*p.node);
}

bool EditingSurface::selectText(const RangePoint &start, const RangePoint &end)
{
    if (!isLivePoint(start) || !isLivePoint(end))
        return false;
    m_control.reset();
    // Ends given in either order are stored start first.
    if (comparePoints(start, end) <= 0) {
        m_selStart = start;
        m_selEnd = end;
    } else {
        m_selStart = end;
        m_selEnd = start;
    }
    // A caret put back where the typing left it keeps the typing step open.
    if (!caretAt(m_typingCaret))
        endTypingRun();
    selectionChanged();
    return true;
}

void EditingSurface::clearSelection()
{
    m_control.reset();
    m_selStart = m_selEnd = RangePoint{};
    endTypingRun();
    selectionChanged();
}

bool EditingSurface::moveElement(const HtmlElement &element, int left, int top)
{
    return moveElements({{element, left, top}});
}

bool EditingSurface::moveElements(const QList<ElementMove> &moves)
{
    // Every move is checked before any is made, so a single locked or dead element leaves all of
    // them where they were.
    for (const ElementMove &m : moves) {
        const Node *n = m.element.m_node.get();
        if (!isLive(n) || !n->isElement() || n->locked)
            return false;
    }
    // An empty list makes no change and reports false.
    if (moves.isEmpty())
        return false;
    // All the moves together form one undo step.
    beginChange();
    for (const ElementMove &m : moves) {
        Node *n = m.element.m_node.get();
        QString style = n->attribute(u"style");
        // For example, left 12 and top 40 set LEFT to "12px" and TOP to "40px" in the style text,
        // either adding them or replacing existing values.
        style = withStyleValue(style, QStringLiteral("LEFT"), QString::number(m.left) + QLatin1String("px"));
        style = withStyleValue(style, QStringLiteral("TOP"), QString::number(m.top) + QLatin1String("px"));
        // When a style attribute already exists, its own spelling of the name is reused when
        // writing it back.
        n->setAttribute(n->hasAttribute(u"style") ? n->attributes[n->attributeIndex(u"style")].name
                                                  : QStringLiteral("style"),
                        style);
    }
    endChange();
    return true;
}

bool EditingSurface::resizeElement(const HtmlElement &element, int width, int height)
{
    Node *n = element.m_node.get();
    // Negative sizes are refused before any change is opened.
    if (!isLive(n) || !n->isElement() || n->locked || width < 0 || height < 0)
        return false;
    beginChange();
    QString style = n->attribute(u"style");
    style = withStyleValue(style, QStringLiteral("WIDTH"), QString::number(width) + QLatin1String("px"));
    style = withStyleValue(style, QStringLiteral("HEIGHT"), QString::number(height) + QLatin1String("px"));
    n->setAttribute(n->hasAttribute(u"style") ? n->attributes[n->attributeIndex(u"style")].name
                                              : QStringLiteral("style"),
                    style);
    endChange();
    return true;
}

bool EditingSurface::typeText(const QString &text)
{
    if (m_control || !isLive(m_selStart.node.get()) || !isLive(m_selEnd.node.get()))
        return false;
    Node *body = bodyNode();
    if (!body || !m_selStart.node->isInside(body))
        return false;
    // Letters typed into one text change nothing else.
    Node *onlyText = m_selStart.node == m_selEnd.node ? m_selStart.node.get() : nullptr;
    // Typing joins the open step only when the selection is still the caret that the last typing
    // left.
    beginChange(caretAt(m_typingCaret), onlyText);
    RangePoint at;
    // With a text selection that starts in a text node, the letters go in first and the selected
    // part is deleted after them. Example: selecting "bc" in "abcd" and typing "X" gives "aXbcd",
    // then deletes offsets 2 to 4, leaving "aXd" with the caret after X.
    if (!text.isEmpty() && m_selStart.node->kind == NodeKind::Text && comparePoints(m_selStart, m_selEnd) < 0) {
        // The letters go in before the selection goes: they keep the font of
        // its first character even when the selection is all of its element's text.
        const int len = int(text.size());
        m_selStart.node->text.insert(m_selStart.offset, text);
        at = {m_selStart.node, m_selStart.offset + len};
        RangePoint end = m_selEnd;
        // The end moves with the insertion only when it lies in the same node.
        if (end.node == at.node)
            end.offset += len;
        deleteBetween(at, end);
    } else {
        at = deleteBetween(m_selStart, m_selEnd);
        // A point inside a text node takes the letters directly. Anywhere else, a new text node is
        // inserted at that point.
        if (at.node && at.node->kind == NodeKind::Text) {
            at.node->text.insert(at.offset, text);
            at.offset += int(text.size());
        } else {
            // The caret stays in the new text: the next letters join it.
            NodePtr typed = makeText(text);
            const RangePoint after = insertAt(at, {typed});
            // If insertAt returns no node, its result becomes the caret instead of a point in the
            // new text.
            at = after.node ? RangePoint{typed, int(text.size())} : after;
        }
    }
    m_selStart = m_selEnd = at;
    typingDone(endChange());
    return true;
}

bool EditingSurface::deleteCharacters(const RangePoint &start, const RangePoint &end)
{
    if (m_control || !isLivePoint(start) || !isLivePoint(end) || comparePoints(start, end) > 0)
        return false;
    Node *body = bodyNode();
    if (!body || !start.node->isInside(body) || !end.node->isInside(body))
        return false;
    // A deletion joins the typing step only when the caret left by typing is one end of the span,
    // as with Backspace or Delete right beside it.
    beginChange(caretAt(m_typingCaret) && (caretAt(start) || caretAt(end)),
                start.node == end.node ? start.node.get() : nullptr);
    m_selStart = m_selEnd = deleteBetween(start, end);
    typingDone(endChange());
    return true;
}

void EditingSurface::setRenderedSize(const HtmlElement &element, int width, int height)
{
    Node *n = element.m_node.get();
    // No change bracket is opened here, so updating the size records no undo step.
    if (!n || (n->renderedWidth == width && n->renderedHeight == height))
        return;
    n->renderedWidth = width;
    n->renderedHeight = height;
    // The selected element's size shows in the status bar: it has changed
    // (a page read again by Undo is measured only once shown).
    if (n == m_control.get())
        selectionChanged();
}

// --- HtmlDocument -------------------------------------------------------------

HtmlElement HtmlDocument::body() const
{
    if (!m_surface)
        return {};
    Node *b = m_surface->bodyNode();
    return b ? HtmlElement(m_surface, b->self()) : HtmlElement();
}

HtmlElement HtmlDocument::documentElement() const
{
    if (!m_surface || !m_surface->m_doc)
        return {};
    Node *h = findChildElement(m_surface->m_doc.get(), u"HTML");
    return h ? HtmlElement(m_surface, h->self()) : HtmlElement();
}

HtmlElement HtmlDocument::getElementById(const QString &id) const
{
    if (!m_surface || !m_surface->m_doc || id.isEmpty())
        return {};
    Node *found = nullptr;
    // Ids are compared ignoring case; the first match in forEachElement's order wins.
    forEachElement(*m_surface->m_doc, [&](Node &n) {
        if (!found && n.hasAttribute(u"id") && n.attribute(u"id").compare(id, Qt::CaseInsensitive) == 0)
            found = &n;
    });
    return found ? HtmlElement(m_surface, found->self()) : HtmlElement();
}

QList<HtmlElement> HtmlDocument::getElementsByName(const QString &name) const
{
    QList<HtmlElement> out;
    if (!m_surface || !m_surface->m_doc)
        return out;
    forEachElement(*m_surface->m_doc, [&](Node &n) {
        // Names are compared exactly, including case, and every element that matches is returned.
        if (n.hasAttribute(u"name") && n.attribute(u"name") == name)
            out.append(HtmlElement(m_surface, n.self()));
    });
    return out;
}

QList<HtmlElement> HtmlDocument::getElementsByTagName(const QString &tag) const
{
    QList<HtmlElement> out;
    if (!m_surface || !m_surface->m_doc)
        return out;
    // The query is upper-cased by ASCII rules and compared with each node's tag as stored; "*"
    // matches every element.
    const QString upper = asciiUpper(tag);
    forEachElement(*m_surface->m_doc, [&](Node &n) {
        if (upper == QLatin1String("*") || n.tag == upper)
            out.append(HtmlElement(m_surface, n.self()));
    });
    return out;
}

// --- HtmlElement ----------------------------------------------------------------

QString HtmlElement::tagName() const
{
    return m_node ? m_node->tag : QString();
}

QString HtmlElement::getAttribute(const QString &name) const
{
    return m_node ? m_node->attribute(name) : QString();
}

void HtmlElement::setAttribute(const QString &name, const QString &value)
{
    // A dead element is ignored. Every live edit made this way becomes one undo step.
    if (!m_surface || !m_surface->isLive(m_node.get()))
        return;
    m_surface->beginChange();
    m_node->setAttribute(name, value);
    m_surface->endChange();
}

void HtmlElement::removeAttribute(const QString &name)
{
    // Removing an attribute that is absent opens no change.
    if (!m_surface || !m_surface->isLive(m_node.get()) || !m_node->hasAttribute(name))
        return;
    m_surface->beginChange();
    m_node->removeAttribute(name);
    m_surface->endChange();
}

QString HtmlElement::outerHTML() const
{
    return m_node ? writeOuter(*m_node) : QString();
}

QString HtmlElement::innerHTML() const
{
    return m_node ? writeInner(*m_node) : QString();
}

QString HtmlElement::innerText() const
{
    return m_node ? plainText(*m_node) : QString();
}

bool HtmlElement::setOuterHTML(const QString &html)
{
    if (!m_surface || !m_surface->isLive(m_node.get()) || !m_node->isElement())
        return false;
    Node *parent = m_node->parent;
    // Needs an element as parent. BODY, HEAD and HTML themselves cannot be replaced.
    if (!parent || !parent->isElement() || m_node->is(u"BODY") || m_node->is(u"HEAD")
        || m_node->is(u"HTML"))
        return false;
    // Parsing happens before the change opens. Text that yields no nodes but is not blank is
    // refused and the page stays untouched; blank text simply removes the element.
    std::vector<NodePtr> nodes = parseFragment(html, parent->tag);
    if (nodes.empty() && !html.trimmed().isEmpty())
        return false;
    m_surface->beginChange();
    // The index is taken before detaching, so the new nodes go where the element stood.
    const int index = m_node->indexInParent();
    const NodePtr old = m_node->detach();
    insertAt(RangePoint{parent->self(), index}, std::move(nodes));
    // The replaced element stops being the selected one. A selection whose ends were inside it
    // moves to the place where it stood.
    if (m_surface->m_control == old)
        m_surface->m_control.reset();
    if (!m_surface->isLive(m_surface->m_selStart.node.get())
        || !m_surface->isLive(m_surface->m_selEnd.node.get()))
        m_surface->m_selStart = m_surface->m_selEnd = RangePoint{parent->self(), index};
    m_surface->endChange();
    return true;
}

bool HtmlElement::setInnerHTML(const QString &html)
{
    if (!m_surface || !m_surface->isLive(m_node.get()) || !m_node->isElement()
        || isVoidElement(m_node->tag))
        return false;
    std::vector<NodePtr> nodes = parseFragment(html, m_node->tag);
    if (nodes.empty() && !html.trimmed().isEmpty())
        return false;
    m_surface->beginChange();
    // Old children are taken out one by one from the front before the new ones are appended.
    while (!m_node->children.empty())
        m_node->take(0);
    for (NodePtr &n : nodes)
        m_node->append(std::move(n));
    if (!m_surface->isLive(m_surface->m_selStart.node.get())
        || !m_surface->isLive(m_surface->m_selEnd.node.get()))
        m_surface->m_selStart = m_surface->m_selEnd = RangePoint{m_node, 0};
    m_surface->endChange();
    return true;
}

namespace {

int pixels(const Node &n, const char *styleKey)
{
    return leadingInt(styleValue(n.attribute(u"style"), QString::fromLatin1(styleKey)));
}

// Width and height of a picture file named by a Windows-form src.
// A picture's own size; a relative src ("media/img/x.gif", as the button
// dialogs write it) is read beside the loaded page.
QSize naturalSize(const QString &src, const QString &documentPath)
{
    if (src.isEmpty())
        return {};
    QString path = src;
    // A src counts as absolute when it has a drive letter form or a leading slash or backslash;
    // otherwise it is read relative to the page's folder. Example: src "media/img/x.gif" with page
    // "C:\site\index.htm" reads "C:\site\media\img\x.gif".
    const bool absolute = (src.size() > 1 && src.at(1) == u':') || src.startsWith(u'\\') || src.startsWith(u'/');
    if (!absolute && !documentPath.isEmpty()) {
        const qsizetype slash = documentPath.lastIndexOf(u'\\');
        path = documentPath.left(slash + 1) + QString(src).replace(u'/', u'\\');
    }
    try {
        // An unreadable or unsupported picture gives an invalid size, which sizeOf skips.
        QImageReader reader(drives::toHostPath(path));
        return reader.size();
    } catch (const FileError &) {
        return {};
    }
}

// Tries the style value first, then the attribute, then the last rendered size (a negative value
// meaning none yet), then for IMG the picture file itself. The result is 0 when all of these fail,
// so a style WIDTH always wins over a width attribute.
int sizeOf(const Node &n, const char *styleKey, QStringView attr, bool wantWidth,
           const QString &documentPath)
{
    bool ok = false;
    int v = leadingInt(styleValue(n.attribute(u"style"), QString::fromLatin1(styleKey)), &ok);
    if (ok)
        return v;
    v = leadingInt(n.attribute(attr), &ok);
    if (ok)
        return v;
    const int rendered = wantWidth ? n.renderedWidth : n.renderedHeight;
    if (rendered >= 0)
        return rendered;
    if (n.is(u"IMG")) {
        const QSize s = naturalSize(n.attribute(u"src"), documentPath);
        if (s.isValid())
            return wantWidth ? s.width() : s.height();
    }
    return 0;
}

} // namespace

int HtmlElement::offsetLeft() const
{
    return m_node ? pixels(*m_node, "LEFT") : 0;
}

int HtmlElement::offsetTop() const
{
    return m_node ? pixels(*m_node, "TOP") : 0;
}

int HtmlElement::offsetWidth() const
{
    return m_node ? sizeOf(*m_node, "WIDTH", u"width", true, m_surface ? m_surface->CurrentDocumentPath() : QString())
                  : 0;
}

int HtmlElement::offsetHeight() const
{
    return m_node ? sizeOf(*m_node, "HEIGHT", u"height", false, m_surface ? m_surface->CurrentDocumentPath() : QString())
                  : 0;
}

HtmlElement HtmlElement::parentElement() const
{
    if (!m_node || !m_node->parent || !m_node->parent->isElement())
        return {};
    return HtmlElement(m_surface, m_node->parent->self());
}

TextRange HtmlElement::createTextRange() const
{
    TextRange r;
    if (!m_node || !m_node->isElement())
        return r;
    r.m_surface = m_surface;
    r.m_start = {m_node, 0};
    // Covers all of the element's children: offsets 0 up to the child count.
    r.m_end = {m_node, int(m_node->children.size())};
    return r;
}

// --- HtmlStyle ------------------------------------------------------------------

QString HtmlStyle::cssText() const
{
    return m_node ? m_node->attribute(u"style") : QString();
}

QString HtmlStyle::property(const QString &upperName) const
{
    return m_node ? styleValue(m_node->attribute(u"style"), asciiUpper(upperName)) : QString();
}

void HtmlStyle::setProperty(const QString &upperName, const QString &value)
{
    if (!m_surface || !m_surface->isLive(m_node.get()))
        return;
    m_surface->beginChange();
    const int i = m_node->attributeIndex(u"style");
    const QString name = i >= 0 ? m_node->attributes[i].name : QStringLiteral("style");
    m_node->setAttribute(name, withStyleValue(m_node->attribute(u"style"), asciiUpper(upperName), value));
    m_surface->endChange();
}

// --- HtmlSelection -------------------------------------------------------------

QString HtmlSelection::type() const
{
    if (!m_surface || !m_surface->m_doc)
        return QStringLiteral("None");
    // Control when an element is selected; Text only when both ends are live and apart. A caret
    // counts as None.
    if (m_surface->m_control && m_surface->isLive(m_surface->m_control.get()))
        return QStringLiteral("Control");
    const RangePoint &s = m_surface->m_selStart;
    const RangePoint &e = m_surface->m_selEnd;
    if (m_surface->isLive(s.node.get()) && m_surface->isLive(e.node.get())
        && comparePoints(s, e) < 0)
        return QStringLiteral("Text");
    return QStringLiteral("None");
}

TextRange HtmlSelection::createRange() const
{
    TextRange r;
    if (!m_surface || !m_surface->m_doc)
        return r;
    r.m_surface = m_surface;
    if (m_surface->m_control && m_surface->isLive(m_surface->m_control.get())) {
        r.m_control = m_surface->m_control;
        return r;
    }
    if (m_surface->isLive(m_surface->m_selStart.node.get())
        && m_surface->isLive(m_surface->m_selEnd.node.get())) {
        r.m_start = m_surface->m_selStart;
        r.m_end = m_surface->m_selEnd;
    } else if (Node *b = m_surface->bodyNode()) {
        // With no live selection, the range is a caret at the start of the body.
        r.m_start = r.m_end = {b->self(), 0};
    }
    return r;
}

void HtmlSelection::empty() const
{
    if (!m_surface)
        return;
    m_surface->m_control.reset();
    // Collapses the selection to its start rather than clearing it, so the caret stays.
    m_surface->m_selEnd = m_surface->m_selStart;
    m_surface->selectionChanged();
}

// --- TextRange ------------------------------------------------------------------

bool TextRange::isNull() const
{
    if (!m_surface)
        return true;
    if (m_control)
        return !m_surface->isLive(m_control.get());
    return !m_surface->isLive(m_start.node.get()) || !m_surface->isLive(m_end.node.get());
}

bool TextRange::isCollapsed() const
{
    // A null range also counts as collapsed, while an element range never does.
    return !m_control && (isNull() || comparePoints(m_start, m_end) >= 0);
}

HtmlElement TextRange::commonParentElement() const
{
    // Answers only for element ranges; parentElement below answers only for text ranges.
    if (!m_control || isNull())
        return {};
    return HtmlElement(m_surface, m_control);
}

HtmlElement TextRange::parentElement() const
{
    // Yields the nearest node that holds both ends, and only when that node is an element.
    if (m_control || isNull())
        return {};
    Node *c = commonElement(m_start, m_end);
    if (!c || !c->isElement())
        return {};
    return HtmlElement(m_surface, c->self());
}

void TextRange::collapse(bool toStart)
{
    if (m_control)
        return;
    if (toStart)
        m_end = m_start;
    else
        m_start = m_end;
}

void TextRange::select() const
{
    if (isNull())
        return;
    if (m_control)
        m_surface->selectElement(HtmlElement(m_surface, m_control));
    else
        m_surface->selectText(m_start, m_end);
}

bool TextRange::pasteHTML(const QString &html)
{
    if (m_control || isNull())
        return false;
    Node *body = m_surface->bodyNode();
    if (!body || !m_start.node->isInside(body) || !m_end.node->isInside(body))
        return false;
    const Node *context = m_start.node->kind == NodeKind::Text ? m_start.node->parent : m_start.node.get();
    std::vector<NodePtr> nodes = parseFragment(html, context ? context->tag : QString());
    if (nodes.empty() && !html.trimmed().isEmpty())
        return false;
    m_surface->beginChange();
    const RangePoint at = deleteBetween(m_start, m_end);
    const RangePoint after = insertAt(at, std::move(nodes));
    m_start = m_end = after;
    // The document's caret follows when it was this range's place.
    EditingSurface *s = m_surface;
    if (!s->isLive(s->m_selStart.node.get()) || !s->isLive(s->m_selEnd.node.get())
        || comparePoints(s->m_selStart, s->m_selEnd) >= 0)
        s->m_selStart = s->m_selEnd = after;
    m_surface->endChange();
    return true;
}

bool TextRange::moveToElementText(const HtmlElement &element)
{
    if (!m_surface || !m_surface->isLive(element.m_node.get()) || !element.m_node->isElement())
        return false;
    m_control.reset();
    m_start = {element.m_node, 0};
    m_end = {element.m_node, int(element.m_node->children.size())};
    return true;
}

bool TextRange::findText(const QString &needle, bool matchCase)
{
    if (m_control || isNull() || needle.isEmpty())
        return false;
    struct Segment {
        Node *text;
        int from;
        int to;
        qsizetype flatStart;
    };
    std::vector<Segment> segments;
    QString flat;
    // Flattens the range's text into one string, and each segment remembers its node and offsets
    // so a hit can map back to nodes. Example: segments "ab" at flat 0 and "cd" at flat 2; finding
    // "bc" hits at 1 and ends at 3, giving start (first node, 1) and end (second node, 1).
    for (Node *t : textNodesBetween(m_start, m_end)) {
        const int from = t == m_start.node.get() ? m_start.offset : 0;
        const int to = t == m_end.node.get() ? m_end.offset : int(t->text.size());
        segments.push_back({t, from, to, flat.size()});
        flat += t->text.mid(from, to - from);
    }
    const qsizetype hit = flat.indexOf(needle, 0, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    if (hit < 0)
        return false;
    auto pointAt = [&](qsizetype pos, bool isEnd) -> RangePoint {
        for (const Segment &g : segments) {
            const qsizetype len = g.to - g.from;
            // A start on a boundary goes to the next segment, while an end on a boundary stays in
            // the earlier one, so a match never begins or ends between texts.
            if ((!isEnd && pos >= g.flatStart && pos < g.flatStart + len)
                || (isEnd && pos > g.flatStart && pos <= g.flatStart + len))
                return {g.text->self(), int(g.from + pos - g.flatStart)};
        }
        // A position that fits no segment falls back to the range's end.
        return m_end;
    };
    const RangePoint s = pointAt(hit, false);
    const RangePoint e = pointAt(hit + needle.size(), true);
    m_start = s;
    m_end = e;
    return true;
}

QString TextRange::text() const
{
    if (isNull())
        return {};
    if (m_control)
        return plainText(*m_control);
    QString out;
    for (Node *t : textNodesBetween(m_start, m_end)) {
        const int from = t == m_start.node.get() ? m_start.offset : 0;
        const int to = t == m_end.node.get() ? m_end.offset : int(t->text.size());
        out += t->text.mid(from, to - from);
    }
    return out;
}

QString TextRange::htmlText() const
{
    if (isNull())
        return {};
    if (m_control)
        return writeOuter(*m_control);
    // A collapsed range gives empty text.
    if (isCollapsed())
        return {};
    // Whole nodes inside the range as they are written, cut texts escaped.
    QString out;
    Node *c = commonElement(m_start, m_end);
    if (!c)
        return out;
    std::function<void(Node *)> walk = [&](Node *n) {
        for (const NodePtr &k : n->children) {
            if (k->kind == NodeKind::Text) {
                // Text nodes lying wholly before the start or wholly after the end are skipped.
                if (comparePoints({k, int(k->text.size())}, m_start) <= 0
                    || comparePoints({k, 0}, m_end) >= 0)
                    continue;
                const int from = k == m_start.node ? m_start.offset : 0;
                const int to = k == m_end.node ? m_end.offset : int(k->text.size());
                appendEscapedText(out, QStringView(k->text).mid(from, to - from));
                continue;
            }
            const RangePoint kStart{k, 0};
            const RangePoint kEnd{k, nodeLength(*k)};
            // A child is written whole only if it lies entirely inside the range and neither end
            // point falls inside it.
            const bool inside = comparePoints(kStart, m_start) >= 0 && comparePoints(kEnd, m_end) <= 0
                                && !(m_start.node && m_start.node->isInside(k.get()))
                                && !(m_end.node && m_end.node->isInside(k.get()));
            if (inside) {
                out += writeOuter(*k);
            } else if (k->isElement() && comparePoints(kEnd, m_start) > 0 && comparePoints(kStart, m_end) < 0) {
                // A partly covered element keeps its tags around the covered part.
                NodePtr shell = makeElement(k->tag);
                shell->foreign = k->foreign;
                shell->attributes = k->attributes;
                const QString tags = writeOuter(*shell);
                // The written empty element is split before its last tag.size()+3 characters, such
                // as the "</B>" of a B, so the covered part goes between its start and end tags.
                const qsizetype endTag = tags.size() - (k->tag.size() + 3);
                out += tags.left(endTag);
                walk(k.get());
                out += tags.mid(endTag);
            }
        }
    };
    // A range within a single text node is just its escaped slice.
    if (m_start.node == m_end.node && m_start.node->kind == NodeKind::Text) {
        appendEscapedText(out, QStringView(m_start.node->text).mid(m_start.offset, m_end.offset - m_start.offset));
        return out;
    }
    walk(c);
    return out;
}

} // namespace veld
