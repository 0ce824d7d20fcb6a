/*
 * Shows an EditingSurface's document in a web engine view and turns the user's actions there back
 * into edits of that model. render serializes the model's body, head style sheets and selection to
 * JSON and passes it to the page's script through veldSurface.render, stamped with a generation
 * counter. The script answers through SurfaceBridge over a web channel: each call carries the
 * sequence number of the user action, and those naming nodes by child-index paths also carry the
 * generation they were read from. Path-based calls apply only while current() holds; otherwise the
 * model is shown again. After every edit afterEdit renders, and when the HTML is unchanged only
 * the selection goes to the page.
 */
#include "platform/views/surface_view.h"

#include "platform/browser/site_address.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/surface/editing_surface.h"
#include "platform/surface/page_dom.h"
#include "platform/surface/surface_tree_ops.h"
#include "platform/views/paragraph_look.h"
#include "platform/views/veld_scheme.h"
#include "platform/views/web_engine_start.h"
#include "platform/views/website_confinement.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QRegularExpression>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace veld {

using surface::Node;
using surface::NodeKind;
using surface::NodePtr;

namespace {

// Attributes whose value names a file the view must read.
bool namesFile(const Node &element, const QString &attribute)
{
    // Names compare in lower case. src, background, lowsrc and dynsrc name a file on any element;
    // data only on OBJECT and href only on LINK, so an A's href stays as written.
    const QString a = attribute.toLower();
    if (a == QLatin1String("src") || a == QLatin1String("background") || a == QLatin1String("lowsrc")
        || a == QLatin1String("dynsrc"))
        return true;
    if (a == QLatin1String("data") && element.is(u"OBJECT"))
        return true;
    return a == QLatin1String("href") && element.is(u"LINK");
}

// What the view loads for an address written in the page.
QString viewAddress(const QString &value)
{
    const QString v = value.trimmed();
    // Tested before the scheme pattern, which a drive letter and colon would also match; a path
    // isWindowsPath accepts becomes a veld-file URL.
    if (isWindowsPath(v))
        return veldFileUrl(v).toString(QUrl::FullyEncoded);
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    // An address with a scheme, such as http: or mailto:, passes unchanged; anything else is
    // relative and gets forward slashes, so img\a.gif becomes img/a.gif.
    if (scheme.match(v).hasMatch())
        return v;
    QString relative = v;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return relative;
}

QJsonArray attributesJson(const Node &n)
{
    QJsonArray out;
    for (const surface::Attribute &a : n.attributes)
        out.append(QJsonArray{a.name, namesFile(n, a.name) ? viewAddress(a.value) : a.value});
    return out;
}

QJsonValue nodeJson(const Node &n)
{
    // Text nodes become bare strings, comments {x: text}, elements {t, a, c} with c left out when
    // there are no children; a Document node gives an empty string.
    switch (n.kind) {
    case NodeKind::Text:
        return n.text;
    case NodeKind::Comment:
        return QJsonObject{{QStringLiteral("x"), n.text}};
    case NodeKind::Element: {
        QJsonObject e{{QStringLiteral("t"), n.tag}, {QStringLiteral("a"), attributesJson(n)}};
        if (!n.children.empty()) {
            QJsonArray children;
            for (const NodePtr &c : n.children)
                children.append(nodeJson(*c));
            e.insert(QStringLiteral("c"), children);
        }
        return e;
    }
    case NodeKind::Document:
        break;
    }
    return QString();
}

Node *bodyOf(const EditingSurface *s)
{
    // No surface gives no body.
    return s ? s->DOM().body().node().get() : nullptr;
}

// Child indexes from the body; empty (and ok false) when the node is elsewhere.
QJsonArray pathOf(const Node *n, const Node *body, bool *ok)
{
    // Walks up to the body, collecting each node's index in its parent: the second child of the
    // body's first child gives [0, 1].
    QList<int> steps;
    while (n && n != body) {
        // A node cut off from the tree before it reaches the body has no path.
        if (!n->parent) {
            *ok = false;
            return {};
        }
        steps.prepend(n->indexInParent());
        n = n->parent;
    }
    *ok = n == body && body;
    QJsonArray out;
    for (int i : steps)
        out.append(i);
    return out;
}

NodePtr nodeAt(Node *body, const QVariantList &path)
{
    if (!body)
        return {};
    // The walk starts at the body and follows each index; any step out of range gives a null node
    // rather than a nearby one.
    NodePtr n = body->self();
    for (const QVariant &step : path) {
        const int i = step.toInt();
        if (!n || i < 0 || i >= int(n->children.size()))
            return {};
        n = n->children[size_t(i)];
    }
    return n;
}

HtmlElement elementOf(const EditingSurface *s, const Node *n)
{
    if (!n || !n->isElement())
        return {};
    // Searches every element for the one wrapping this node, since a path gives a bare Node and
    // the editing calls take an HtmlElement.
    for (const HtmlElement &e : s->DOM().getElementsByTagName(QStringLiteral("*")))
        if (e.node().get() == n)
            return e;
    return {};
}

QJsonValue pointJson(const RangePoint &p, const Node *body)
{
    bool ok = false;
    const QJsonArray path = pathOf(p.node.get(), body, &ok);
    if (!ok)
        return QJsonValue::Null;
    // A point goes as [path, offset]; null when its node lies outside the body.
    return QJsonArray{path, p.offset};
}

// The model's selection in the page's terms.
QJsonValue selectionJson(const EditingSurface *s)
{
    const Node *body = bodyOf(s);
    if (!body)
        return QJsonValue::Null;
    const TextRange r = s->DOM().selection().createRange();
    if (r.isNull())
        return QJsonValue::Null;
    // A control selection sends only the selected element's path, as {control: path}; a text
    // selection sends start and end, and either one failing makes the whole selection null.
    if (r.isControlRange()) {
        bool ok = false;
        const QJsonArray path = pathOf(r.commonParentElement().node().get(), body, &ok);
        return ok ? QJsonValue(QJsonObject{{QStringLiteral("control"), path}}) : QJsonValue(QJsonValue::Null);
    }
    const QJsonValue start = pointJson(r.start(), body);
    const QJsonValue end = pointJson(r.end(), body);
    if (start.isNull() || end.isNull())
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("start"), start}, {QStringLiteral("end"), end}};
}

// Style sheets of the page's head, for the page to look as it will.
QJsonArray headStylesJson(const EditingSurface *s)
{
    QJsonArray out;
    // Only STYLE and stylesheet LINK children of HEAD are sent, in document order; a LINK's href
    // is rewritten like any file address.
    const Node *html = s->DOM().documentElement().node().get();
    if (!html)
        return out;
    for (const NodePtr &head : html->children) {
        if (!head->is(u"HEAD"))
            continue;
        for (const NodePtr &c : head->children) {
            if (c->is(u"STYLE")) {
                out.append(QJsonObject{{QStringLiteral("t"), QStringLiteral("STYLE")},
                                       {QStringLiteral("text"), surface::plainText(*c)}});
            } else if (c->is(u"LINK") && c->attribute(u"rel").contains(QLatin1String("stylesheet"), Qt::CaseInsensitive)) {
                out.append(QJsonObject{{QStringLiteral("t"), QStringLiteral("LINK")},
                                       {QStringLiteral("href"), viewAddress(c->attribute(u"href"))}});
            }
        }
    }
    return out;
}

QString baseOf(const QString &documentPath)
{
    const int cut = documentPath.lastIndexOf(QLatin1Char('\\'));
    const QString folder = cut >= 0 ? documentPath.left(cut + 1) : QString();
    const QUrl url = veldFileUrl(folder);
    return url.isValid() ? url.toString(QUrl::FullyEncoded) : QStringLiteral("veld-file:///C:/");
}

// The website of a page edited from disk (Windows form): the folder holding it,
// as a host path; "" when there is none.
QString websiteOfDocument(const QString &documentPath)
{
    const int cut = documentPath.lastIndexOf(QLatin1Char('\\'));
    // Only a Windows-form path with a folder part has a website; any other gives "".
    if (cut < 0 || !isWindowsPath(documentPath))
        return {};
    try {
        return drives::toHostPath(documentPath.left(cut + 1));
    } catch (const FileError &) {
        return {};
    }
}

// The element that bounds caret moves by Backspace and Delete: a block or a
// positioned element, so that one text field never eats into another.
const Node *editingBlockOf(const Node *n, const Node *body)
{
    // Climbs from the caret's node to the nearest block or element with a POSITION style; the body
    // when there is none.
    for (; n && n != body; n = n->parent) {
        if (n->isElement()
            && (surface::isBlockElement(n->tag) || !surface::styleValue(n->attribute(u"style"), u"POSITION").isEmpty()))
            return n;
    }
    return body;
}

// Collects text nodes in document order, skipping the contents of elements isRawTextElement names.
void textNodesOf(const Node &n, std::vector<Node *> &out)
{
    for (const NodePtr &c : n.children) {
        if (c->kind == NodeKind::Text)
            out.push_back(c.get());
        else if (c->isElement() && !surface::isRawTextElement(c->tag))
            textNodesOf(*c, out);
    }
}

// The character before (or after) a caret, inside the caret's block.
bool characterBeside(const RangePoint &caret, bool forward, const Node *body, RangePoint &from, RangePoint &to)
{
    const Node *block = editingBlockOf(caret.node.get(), body);
    std::vector<Node *> texts;
    textNodesOf(*block, texts);
    // Forward: the first non-empty text node ending after the caret; the character starts at the
    // caret when the caret is inside that node, else at the node's start. Caret at offset 2 of
    // "abcd" gives from 2, to 3.
    if (forward) {
        for (Node *t : texts) {
            const RangePoint end{t->self(), int(t->text.size())};
            if (!t->text.isEmpty() && surface::comparePoints(end, caret) > 0) {
                RangePoint start{t->self(), 0};
                if (surface::comparePoints(start, caret) < 0 && caret.node.get() == t)
                    start.offset = caret.offset;
                from = start;
                to = {t->self(), start.offset + 1};
                return true;
            }
        }
        return false;
    }
    // Backward mirrors it from the last text node: the character ends at the caret, or at the
    // node's end when the caret lies after it. Caret at offset 2 of "abcd" gives from 1, to 2.
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        Node *t = *it;
        const RangePoint start{t->self(), 0};
        if (!t->text.isEmpty() && surface::comparePoints(start, caret) < 0) {
            RangePoint end{t->self(), int(t->text.size())};
            if (surface::comparePoints(end, caret) > 0 && caret.node.get() == t)
                end.offset = caret.offset;
            from = {t->self(), end.offset - 1};
            to = end;
            return true;
        }
    }
    // False when the block holds no character on that side, such as Backspace at the start of a
    // paragraph.
    return false;
}

int commandId(const QString &name)
{
    static const QHash<QString, int> ids{
        {QStringLiteral("bold"), decmd::BOLD},   {QStringLiteral("italic"), decmd::ITALIC},
        {QStringLiteral("undo"), decmd::UNDO},   {QStringLiteral("redo"), decmd::REDO},
        {QStringLiteral("copy"), decmd::COPY},   {QStringLiteral("cut"), decmd::CUT},
        {QStringLiteral("paste"), decmd::PASTE}, {QStringLiteral("selectall"), decmd::SELECTALL},
    };
    // An unknown name gives 0, which command() treats as nothing to run.
    return ids.value(name, 0);
}

class SurfacePage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    // Only the view loads pages; a link in design mode goes nowhere.
    bool acceptNavigationRequest(const QUrl &, NavigationType type, bool isMainFrame) override
    {
        // Main-frame navigations go on only when of the typed kind, so a clicked link is refused;
        // frames load freely.
        return !isMainFrame || type == NavigationTypeTyped;
    }
    // Only our own script runs here: its failures are worth a line in the log.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &) override
    {
        // Only errors are logged, with the script's line.
        if (level == ErrorMessageLevel)
            qWarning("surface view script: %s (line %d)", qPrintable(message), line);
    }
};

// The empty editable document the page script is loaded into; render sends the model's content in
// afterwards.
const char kShell[] = "<html><head></head><body contenteditable=true></body></html>";

} // namespace

// What the page's script calls. Messages that name nodes by path carry the
// generation of the body they were read from; a message about an older body
// is dropped and the view shows the model again.
class SurfaceBridge : public QObject {
    Q_OBJECT
public:
    // Parented to the view and holding it, so every slot reaches the view's private state.
    explicit SurfaceBridge(SurfaceView *view) : QObject(view), m_view(view) {}

public slots:
    void ready()
    {
        // The page script has loaded: the ack restarts at 0 and the next render sends a whole new
        // document, since the page holds nothing yet.
        m_view->m_pageReady = true;
        m_view->m_ack = 0;
        m_view->m_newDocument = true;
        m_view->m_sentHtml.clear();
        m_view->render();
    }

    void rendered(int gen)
    {
        // The generation the page now shows; rendered() is emitted only for the latest one sent,
        // so the answer to an older render does not count.
        m_view->m_shownGen = gen;
        if (gen == m_view->m_gen)
            emit m_view->rendered();
    }

    void selectControl(int seq, int gen, const QVariantList &path)
    {
        // The action's sequence number is recorded first, so the next render acknowledges it even
        // when the action is dropped.
        m_view->m_ack = seq;
        EditingSurface *s = m_view->m_surface;
        // A path read from an older body could name another node now; the model is shown again
        // instead.
        if (!m_view->current(gen)) {
            m_view->scheduleRender();
            return;
        }
        // When selectElement refuses, the page gets the model's own selection back.
        if (!s->selectElement(elementOf(s, nodeAt(bodyOf(s), path).get())))
            m_view->scheduleRender();
    }

    void selectText(int seq, int gen, const QVariantList &startPath, int startOffset, const QVariantList &endPath,
                    int endOffset)
    {
        m_view->m_ack = seq;
        EditingSurface *s = m_view->m_surface;
        if (!m_view->current(gen)) {
            m_view->scheduleRender();
            return;
        }
        Node *body = bodyOf(s);
        const RangePoint start{nodeAt(body, startPath), startOffset};
        const RangePoint end{nodeAt(body, endPath), endOffset};
        // Either end not found, or refused by the model, sends the model's selection back.
        if (!start.node || !end.node || !s->selectText(start, end))
            m_view->scheduleRender();
    }

    // An element dragged, with the elements that move with it: [path, left, top] each.
    void moveElements(int seq, int gen, const QVariantList &moves)
    {
        m_view->m_ack = seq;
        EditingSurface *s = m_view->m_surface;
        if (!m_view->current(gen)) {
            // afterEdit(false) forgets the sent HTML, so the whole body is sent again and the
            // dragged element goes back to where the model has it.
            m_view->afterEdit(false);
            return;
        }
        QList<EditingSurface::ElementMove> list;
        for (const QVariant &item : moves) {
            const QVariantList m = item.toList();
            // One malformed entry drops the whole move, none of it applied.
            if (m.size() != 3) {
                m_view->afterEdit(false);
                return;
            }
            list.append({elementOf(s, nodeAt(bodyOf(s), m.at(0).toList()).get()), m.at(1).toInt(), m.at(2).toInt()});
        }
        m_view->afterEdit(s->moveElements(list));
    }

    void resizeElement(int seq, int gen, const QVariantList &path, int left, int top, int width, int height)
    {
        m_view->m_ack = seq;
        EditingSurface *s = m_view->m_surface;
        if (!m_view->current(gen)) {
            m_view->afterEdit(false);
            return;
        }
        const HtmlElement e = elementOf(s, nodeAt(bodyOf(s), path).get());
        bool ok = !e.isNull();
        // A pull at the left or top edge moves the element too.
        if (ok && (left != e.offsetLeft() || top != e.offsetTop()))
            ok = s->moveElement(e, left, top);
        // The resize runs only after any needed move succeeded: a pull of the left edge from 100
        // to 80 moves the element to left 80, then applies the width the page reports.
        m_view->afterEdit(ok && s->resizeElement(e, width, height));
    }

    void deleteControl(int seq, int gen, const QVariantList &path)
    {
        m_view->m_ack = seq;
        EditingSurface *s = m_view->m_surface;
        if (!m_view->current(gen)) {
            m_view->afterEdit(false);
            return;
        }
        HtmlElement e = elementOf(s, nodeAt(bodyOf(s), path).get());
        // The element is deleted by emptying its outer HTML.
        m_view->afterEdit(!e.isNull() && e.setOuterHTML(QString()));
    }

    // Typing carries no generation: it acts on the model's current selection, not on paths.
    void typeText(int seq, const QString &text)
    {
        m_view->m_ack = seq;
        if (EditingSurface *s = m_view->m_surface)
            m_view->afterEdit(s->typeText(text));
    }

    void newLine(int seq)
    {
        m_view->m_ack = seq;
        EditingSurface *s = m_view->m_surface;
        if (!s)
            return;
        m_view->afterEdit(s->breakLine());
    }

    void deleteText(int seq, bool forward)
    {
        m_view->m_ack = seq;
        EditingSurface *s = m_view->m_surface;
        if (!s)
            return;
        const TextRange r = s->DOM().selection().createRange();
        // Backspace and Delete change nothing on an element selection or without a range; the page
        // is only shown the model again.
        if (r.isNull() || r.isControlRange()) {
            m_view->afterEdit(false);
            return;
        }
        if (!r.isCollapsed()) {
            // A text selection is deleted by typing empty text over it, whichever key was pressed.
            m_view->afterEdit(s->typeText(QString()));
            return;
        }
        RangePoint from, to;
        // Otherwise one character beside the caret, within its block, is removed.
        const bool ok = characterBeside(r.start(), forward, bodyOf(s), from, to) && s->deleteCharacters(from, to);
        m_view->afterEdit(ok);
    }

    void command(int seq, const QString &name)
    {
        m_view->m_ack = seq;
        EditingSurface *s = m_view->m_surface;
        const int id = commandId(name);
        // An unknown name or no surface only renders again; an invalid result from ExecCommand
        // counts as no change.
        if (s && id)
            m_view->afterEdit(s->ExecCommand(id).isValid());
        else
            m_view->scheduleRender();
    }

    // The page's coordinates go on to the view, which maps them to the screen.
    void contextMenu(int x, int y) { m_view->showContextMenu(x, y); }

    void mouseOver()
    {
        if (m_view->m_surface)
            m_view->m_surface->mouseOver();
    }

    void mouseOut()
    {
        if (m_view->m_surface)
            m_view->m_surface->mouseOut();
    }

    // Sizes as laid out, for elements whose page text gives none.
    void renderedSizes(int gen, const QVariantList &sizes, int picturesWaiting)
    {
        // Sizes read from an older body are dropped.
        if (!m_view->current(gen))
            return;
        EditingSurface *s = m_view->m_surface;
        Node *body = bodyOf(s);
        // Built once, so each size entry costs one hash lookup instead of the search of every
        // element elementOf does.
        QHash<const Node *, HtmlElement> elements;
        for (const HtmlElement &e : s->DOM().getElementsByTagName(QStringLiteral("*")))
            elements.insert(e.node().get(), e);
        for (const QVariant &item : sizes) {
            const QVariantList v = item.toList();
            if (v.size() != 3)
                continue;
            const HtmlElement e = elements.value(nodeAt(body, v.at(0).toList()).get());
            if (!e.isNull())
                s->setRenderedSize(e, v.at(1).toInt(), v.at(2).toInt());
        }
        // picturesLoaded is emitted once the page reports no picture still loading.
        if (picturesWaiting == 0)
            emit m_view->picturesLoaded();
    }

private:
    SurfaceView *m_view;
};

SurfaceView::SurfaceView(QWidget *parent)
    : QWebEngineView(parent), m_bridge(new SurfaceBridge(this)), m_channel(new QWebChannel(this))
{
    // The veld scheme handler is installed on the default profile before the page is made with it.
    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    installVeldSchemeHandler(profile);
    auto *page = new SurfacePage(profile, this);
    setPage(page);

    // The page's own scripts stay off while it is edited; ours run apart.
    QWebEngineSettings *settings = page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    // The page shows nothing outside its website; the website is known with the
    // document.
    confineLocalPages(page, QString());

    // The page's script reaches the bridge as surface over the web channel, in the application
    // world, apart from the document's own world.
    m_channel->registerObject(QStringLiteral("surface"), m_bridge);
    page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);

    // Both scripts come from resources and are joined into one source, qwebchannel.js ahead of the
    // view's own script.
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    channelScript.open(QIODevice::ReadOnly);
    QFile surfaceScript(QStringLiteral(":/veld/surface_view.js"));
    surfaceScript.open(QIODevice::ReadOnly);
    QWebEngineScript script;
    script.setName(QStringLiteral("veld-surface"));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    // At DocumentReady and in the main frame only: the script runs once for each loaded shell.
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QString::fromUtf8(channelScript.readAll() + surfaceScript.readAll()));
    page->scripts().insert(script);
    // Paragraphs show without the blank lines around them, as published copies show them.
    showParagraphsAsPublished(page);

    reportWebEngineFailures(page);
    // A page whose renderer went away comes back empty and is built again.
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this](QWebEnginePage::RenderProcessTerminationStatus, int) {
        m_pageReady = false;
        // The shell is loaded again from a queued call rather than inside the signal; its script
        // then calls ready(), which sends the whole document again.
        QMetaObject::invokeMethod(this, [this] {
            this->page()->setHtml(QString::fromLatin1(kShell), QUrl(QStringLiteral("veld-file:///C:/")));
        }, Qt::QueuedConnection);
    });
    // The first load of the empty shell; nothing renders until its script calls ready.
    page->setHtml(QString::fromLatin1(kShell), QUrl(QStringLiteral("veld-file:///C:/")));
}

SurfaceView::~SurfaceView() = default;

void SurfaceView::attach(EditingSurface *surface)
{
    // Signals of the previous surface stop reaching this view.
    if (m_surface)
        disconnect(m_surface, nullptr, this, nullptr);
    m_surface = surface;
    // A new surface always gets a whole document on its next render; a null surface just stops
    // rendering.
    m_newDocument = true;
    m_sentHtml.clear();
    if (!surface)
        return;
    // A finished load marks the next render as a new document.
    connect(surface, &EditingSurface::DocumentComplete, this, [this] {
        m_newDocument = true;
        scheduleRender();
    });
    connect(surface, &EditingSurface::DisplayChanged, this, &SurfaceView::scheduleRender);
    // View properties can change what is drawn while the HTML stays the same, so the sent HTML is
    // forgotten to force a full render.
    connect(surface, &EditingSurface::viewPropertiesChanged, this, [this] {
        m_sentHtml.clear();
        scheduleRender();
    });
    scheduleRender();
}

EditingSurface *SurfaceView::surface() const
{
    return m_surface;
}

bool SurfaceView::showsModel() const
{
    // True only when the page shows the latest generation and that generation's HTML is still the
    // model's.
    return m_pageReady && m_surface && m_shownGen == m_gen && m_surface->DocumentHTML() == m_sentHtml;
}

bool SurfaceView::current(int gen) const
{
    // A page message is acted on only when read from the latest generation and the model has not
    // changed since it was sent.
    return m_surface && gen == m_gen && m_surface->DocumentHTML() == m_sentHtml;
}

void SurfaceView::scheduleRender()
{
    // Any number of requests in one turn of the event loop give one render.
    if (m_renderQueued)
        return;
    m_renderQueued = true;
    QMetaObject::invokeMethod(this, &SurfaceView::render, Qt::QueuedConnection);
}

void SurfaceView::afterEdit(bool changed)
{
    // A refused change still shows the model again: the page may show what
    // the user tried (an element dragged, a text typed).
    if (!changed)
        m_sentHtml.clear();
    render();
}

void SurfaceView::render()
{
    m_renderQueued = false;
    if (!m_pageReady || !m_surface)
        return;
    const QString html = m_surface->DocumentHTML();
    // Same document, same HTML: only the selection and ack go. QJsonDocument holds only arrays and
    // objects, so the selection, which may be null, is wrapped in an array and taken out with [0].
    if (html == m_sentHtml && !m_newDocument && !m_sentHtml.isEmpty()) {
        const QByteArray sel = QJsonDocument(QJsonArray{selectionJson(m_surface)}).toJson(QJsonDocument::Compact);
        page()->runJavaScript(QStringLiteral("veldSurface.select(%1[0], %2)").arg(QString::fromUtf8(sel)).arg(m_ack),
                              QWebEngineScript::ApplicationWorld);
        return;
    }
    m_sentHtml = html;
    // Each full render gets a new generation; messages about older ones fail current().
    ++m_gen;
    // A surface without a body sends an empty body.
    QJsonObject body{{QStringLiteral("a"), QJsonArray()}, {QStringLiteral("c"), QJsonArray()}};
    if (const Node *b = bodyOf(m_surface)) {
        QJsonArray children;
        for (const NodePtr &c : b->children)
            children.append(nodeJson(*c));
        body = QJsonObject{{QStringLiteral("a"), attributesJson(*b)}, {QStringLiteral("c"), children}};
    }
    // The website follows the document, not each edit of it.
    if (m_newDocument || m_surface->CurrentDocumentPath() != m_confinedFor) {
        m_confinedFor = m_surface->CurrentDocumentPath();
        setConfinedWebsite(page(), websiteOfDocument(m_confinedFor));
    }
    // Styles go only once the surface reports itself loaded; top is true for a new document.
    const QJsonObject message{
        {QStringLiteral("gen"), m_gen},
        {QStringLiteral("base"), baseOf(m_surface->CurrentDocumentPath())},
        {QStringLiteral("styles"), m_surface->isLoaded() ? headStylesJson(m_surface) : QJsonArray()},
        {QStringLiteral("body"), body},
        {QStringLiteral("sel"), selectionJson(m_surface)},
        {QStringLiteral("top"), m_newDocument},
        {QStringLiteral("ack"), m_ack},
        {QStringLiteral("borders"), m_surface->ShowBorders()},
        {QStringLiteral("details"), m_surface->ShowDetails()},
    };
    // Cleared after the message is built, so top goes true once for each new document.
    m_newDocument = false;
    page()->runJavaScript(
        QStringLiteral("veldSurface.render(%1)").arg(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact))),
        QWebEngineScript::ApplicationWorld);
}

void SurfaceView::showContextMenu(int x, int y)
{
    if (!m_surface)
        return;
    m_surface->requestContextMenu(x, y);
    // requestContextMenu fills the texts and states read next; "-" marks a separator, and a state
    // of 2 disables its item.
    const QStringList texts = m_surface->contextMenuTexts();
    const QList<int> states = m_surface->contextMenuStates();
    if (texts.isEmpty())
        return;
    // The menu shown last goes when the next one comes. An item's command
    // runs once the menu has closed and done with the click: it may save and
    // read the page again, hide this view and show dialogs of its own.
    if (m_menu) {
        m_menu->close();
        m_menu->deleteLater();
    }
    auto *menu = new QMenu(this);
    for (int i = 0; i < texts.size(); ++i) {
        if (texts.at(i) == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(texts.at(i));
        // A state beyond the list counts as 0, enabled.
        action->setEnabled(states.value(i, 0) != 2);
        // Guarded, so a surface deleted before the command runs is skipped.
        QPointer<EditingSurface> s = m_surface;
        // Two queued hops: the trigger is handled after the menu's own event, and the command
        // after that.
        connect(action, &QAction::triggered, this, [this, s, i] {
            QMetaObject::invokeMethod(this, [s, i] {
                if (s)
                    s->chooseContextMenuItem(i);
            }, Qt::QueuedConnection);
        }, Qt::QueuedConnection);
    }
    m_menu = menu;
    // The page's coordinates are taken as the view's own and mapped to the screen.
    menu->popup(mapToGlobal(QPoint(x, y)));
}

} // namespace veld

#include "surface_view.moc"
