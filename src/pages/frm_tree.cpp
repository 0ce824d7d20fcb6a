/*
 * Keeps one frameless floating window that shows the open website as a tree. CaricaTree rebuilds
 * Tree1 from one of three sources: the online catalogue's fixed lists, the vertical menu's entries
 * when the site has one, or the site's page list. It also records the page list's signature, which
 * the 30-second timer compares so that it rebuilds only on a change and keeps the selected node.
 * In the menu view, "<", ">" and "Update Menu" move entries and hand the tree to the menu editor,
 * and Tree1_Click sets which moves apply. The caption strip drags the window, and an event filter
 * passes Tree1's key presses through Tree1_KeyDown.
 */
#include "pages/frm_tree.h"

#include "common/shared_state.h"
#include "common/single_window.h"
#include "editor/main_form.h"
#include "editor/main_layout.h"
#include "elements/repeated_elements.h"
#include "menus/frm_menu_vertical.h"
#include "menus/menu_vertical.h"
#include "pages/menu_tree_editing.h"
#include "pages/site_tree.h"
#include "pages/tree_panel.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace veld {

namespace {

// The one instance behind instance, isLoaded, shownNow and unload.
SingleWindow<frmTree> g_frmTree;

QRect twipRect(int left, int top, int width, int height)
{
    // Each measure is divided by kTwipsPerPixel in integer division, so remainders are dropped.
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
            height / kTwipsPerPixel};
}

// The catalogue's templates, by website title.
const QStringList &catalogueTemplates()
{
    // Built once, on the first call: nine titles, for i from 150 to 158.
    static const QStringList templates = [] {
        QStringList t;
        for (int i = 150; i <= 158; ++i)
            t << QStringLiteral("_M-V 0%1").arg(i);
        return t;
    }();
    return templates;
}

QString websiteTitle()
{
    return hasMainForm() ? mainForm().Titolo->text() : QString();
}

} // namespace

QList<QPair<QString, QString>> catalogueTemplateList()
{
    // Three fixed entries, then "Subject 1" to "Subject 5", then for each letter A to E four
    // numbered subjects followed by the lettered one, then four HOME subjects: 37 entries in all.
    // Each subject's key is "_4_" + its text + ".htm".
    QList<QPair<QString, QString>> list{
        {QStringLiteral("index.htm"), QStringLiteral("index")},
        {QStringLiteral("_2_Example of AUTOMATIC SLIDE-SHOW.htm"),
         QStringLiteral("Example of Automatic Slide-Show")},
        {QStringLiteral("_2_Example of SLIDE-SHOW.htm"), QStringLiteral("Example of Slide-Show")},
    };
    auto subject = [&list](const QString &name) {
        list.append({QStringLiteral("_4_") + name + QStringLiteral(".htm"), name});
    };
    for (int i = 1; i <= 5; ++i)
        subject(QStringLiteral("Subject %1").arg(i));
    for (const char *letter : {"A", "B", "C", "D", "E"}) {
        for (int i = 1; i <= 4; ++i)
            subject(QStringLiteral("Subject %1 - %2").arg(QLatin1String(letter)).arg(i));
        subject(QStringLiteral("Subject %1").arg(QLatin1String(letter)));
    }
    for (int i = 1; i <= 4; ++i)
        subject(QStringLiteral("Subject HOME - %1").arg(i));
    return list;
}

QList<QPair<QString, QString>> cataloguePageList()
{
    QList<QPair<QString, QString>> list{
        {QStringLiteral("index.htm"), QStringLiteral("index")},
        {QStringLiteral("_2_Example of Automatic Slide-Show.htm"),
         QStringLiteral("Example of Automatic Slide-Show")},
        {QStringLiteral("_2_Example of Slide-Show.htm"), QStringLiteral("Example of Slide-Show")},
    };
    // The three fixed entries and eight subjects, 11 entries in all.
    for (int i = 1; i <= 8; ++i) {
        const QString name = QStringLiteral("Subject %1").arg(i);
        list.append({QStringLiteral("_4_") + name + QStringLiteral(".htm"), name});
    }
    return list;
}

frmTree &frmTree::instance()
{
    return *g_frmTree.get();
}

bool frmTree::isLoaded()
{
    return g_frmTree.isLoaded();
}

bool frmTree::shownNow()
{
    // isLoaded is checked first, so this query never reaches a window that does not exist.
    return g_frmTree.isLoaded() && g_frmTree.loaded()->isVisible();
}

void frmTree::unload()
{
    g_frmTree.unload();
}

frmTree::frmTree(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmTree"));
    setWindowTitle(QStringLiteral("Website structure"));
    // The window and each control are placed in twips through twipRect.
    setGeometry(twipRect(0, 0, 3195, 8880));

    auto button = [this](const QString &text, QRect place) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setGeometry(place);
        return b;
    };
    Command1 = button(QStringLiteral("Website structure"), twipRect(15, 0, 3180, 360));
    cmdBasso = button(QStringLiteral("_"), twipRect(2325, 75, 255, 225));
    cmdEspandi = button(QStringLiteral("^"), twipRect(2595, 75, 255, 225));
    cmdChiudi = button(QStringLiteral("x"), twipRect(2880, 75, 255, 225));

    Tree1 = new QTreeWidget(this);
    Tree1->setObjectName(QStringLiteral("Tree1"));
    Tree1->setHeaderHidden(true);
    Tree1->setUniformRowHeights(true);
    Tree1->setGeometry(twipRect(45, 840, 3090, 7980));
    Tree1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree2 = new QTreeWidget(this);
    Tree2->setHeaderHidden(true);
    Tree2->setGeometry(twipRect(600, 3165, 2040, 3195));
    Tree2->hide();

    auto hidden = [this](const QString &text, QRect place) {
        auto *b = new QPushButton(text, this);
        b->setGeometry(place);
        b->setEnabled(false);
        b->hide();
        return b;
    };
    // The three menu buttons start hidden and disabled. showMenuButtons shows them in the menu
    // view, and Tree1_Click enables the moves.
    cmdLeft = hidden(QStringLiteral("<"), twipRect(45, 420, 600, 330));
    cmdRight = hidden(QStringLiteral(">"), twipRect(690, 420, 600, 330));
    cmdUpdateMenu = hidden(QStringLiteral("Update Menu"), twipRect(1800, 420, 1335, 330));

    connect(Tree1, &QTreeWidget::itemClicked, this, [this] { Tree1_Click(); });
    connect(cmdLeft, &QPushButton::clicked, this, [this] { cmdLeft_Click(); });
    connect(cmdRight, &QPushButton::clicked, this, [this] { cmdRight_Click(); });
    connect(cmdUpdateMenu, &QPushButton::clicked, this, [this] { cmdUpdateMenu_Click(); });

    Timer1 = new QTimer(this);
    // Timer1_Timer runs every 30 seconds from construction on, whether or not the window is shown.
    Timer1->setInterval(30000);
    connect(Timer1, &QTimer::timeout, this, &frmTree::Timer1_Timer);
    Timer1->start();
    // Dragging the caption strip moves the window once, at the release.
    connect(Command1, &QToolButton::pressed, this, [this] { Command1_MouseDown(QCursor::pos()); });
    connect(Command1, &QToolButton::released, this, [this] { Command1_MouseUp(QCursor::pos()); });
    // The filter hands Tree1's key presses to Tree1_KeyDown before the tree handles them.
    Tree1->installEventFilter(this);
    Connect_Floating_Tree(*this);
}

frmTree::~frmTree() = default;

void frmTree::Command1_MouseDown(const QPoint &screenPos)
{
    // Example: with the window at (100, 50) and a press at (130, 60), the offset is (30, 10).
    m_pressOffset = screenPos - pos();
}

void frmTree::Command1_MouseUp(const QPoint &screenPos)
{
    // Continuing the example, a release at (400, 300) puts the window at (370, 290), so the
    // pointer keeps its place on the strip.
    move(screenPos - m_pressOffset);
    Tree1->setFocus();
}

void frmTree::Tree1_AfterLabelEdit(bool &Cancel, QString &NewString)
{
    Q_UNUSED(Cancel);
    Q_UNUSED(NewString);
}

void frmTree::Tree1_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(KeyCode);
    Q_UNUSED(Shift);
}

bool frmTree::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Tree1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers m = key->modifiers();
        int KeyCode = key->key();
        // The modifier bits Tree1_KeyDown expects: Shift with Ctrl gives 3, Alt alone gives 4.
        const int Shift = (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0)
            | (m & Qt::AltModifier ? 4 : 0);
        Tree1_KeyDown(KeyCode, Shift);
        // A handler that set KeyCode to 0 swallows the key; otherwise the tree gets it as usual.
        if (KeyCode == 0)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmTree::Timer1_Timer()
{
    if (sitePassRunning())
        return; // the pages are being rewritten
    // Compared with the signature stored by the last CaricaTree. An unchanged page list leaves the
    // tree and its selection untouched.
    if (siteTreeSignature(sPercorsoSito) == m_signature)
        return;
    const QTreeWidgetItem *selected = Tree1->currentItem();
    // The selection is kept by its key, because CaricaTree clears and recreates every item. When
    // the key is no longer found, the selection stays as the reload left it.
    const QString key = selected ? treeNodeKey(selected) : QString();
    CaricaTree();
    if (QTreeWidgetItem *node = key.isEmpty() ? nullptr : findTreeNode(Tree1, key)) {
        ensureNodeVisible(Tree1, node);
        Tree1->setCurrentItem(node);
    }
}

void frmTree::Tree1_Click()
{
    // In the online catalogue's template view, the three buttons are all disabled whatever node
    // was clicked.
    if (isOnlineCatalogueView() && catalogueTemplates().contains(websiteTitle())) {
        for (QPushButton *b : {cmdLeft, cmdRight, cmdUpdateMenu})
            b->setEnabled(false);
        return;
    }
    const LevelButtons states = menuTreeLevelButtons(Tree1);
    // When the menu tree reports no state for the node, the buttons keep their previous state.
    if (!states.set)
        return;
    cmdLeft->setEnabled(states.left);
    cmdRight->setEnabled(states.right);
}

void frmTree::cmdLeft_Click()
{
    QTreeWidgetItem *node = Tree1->currentItem();
    // Nothing moves when there is no node, when the node's text is empty, or when the node reads
    // as the website title.
    if (!node || node->text(0).isEmpty() || node->text(0) == websiteTitle())
        return;
    menuTreeMoveUp(Tree1, node);
    // Called again so the buttons match the node's new place.
    Tree1_Click();
}

void frmTree::cmdRight_Click()
{
    QTreeWidgetItem *node = Tree1->currentItem();
    if (node && !node->text(0).isEmpty() && node->text(0) != websiteTitle())
        menuTreeMoveDown(Tree1, node);
    // Unlike cmdLeft, the buttons are refreshed even when nothing moved.
    Tree1_Click();
}

void frmTree::cmdUpdateMenu_Click()
{
    // The tree then shows the menu as written; a cancel keeps the moves made.
    if (openMenuEditor(this, Tree1))
        CaricaTree();
}

void frmTree::CaricaTree()
{
    // The signature is taken before the tree is filled, so the next timer tick compares with the
    // page list this load saw.
    m_signature = siteTreeSignature(sPercorsoSito);
    Tree1->clear();
    // The catalogue view is checked first and takes precedence over the website's own menu or
    // pages.
    if (isOnlineCatalogueView()) {
        loadCatalogueLists();
        return;
    }
    if (hasVerticalMenu(sPercorsoSito))
        loadMenuView();
    else
        loadPageList();
}

void frmTree::showMenuButtons(bool shown)
{
    for (QPushButton *b : {cmdLeft, cmdRight, cmdUpdateMenu})
        b->setVisible(shown);
}

void frmTree::loadPageList()
{
    showMenuButtons(false);
    cmdUpdateMenu->setEnabled(false);
    TreeFiller fill(Tree1);
    // siteTreeRootText may change the edit mode through the pointer, and the result is then
    // applied to Tree1.
    int labelEdit = LabelEditManual;
    fill.root(siteTreeRootText(websiteTitle(), &labelEdit));
    setTreeLabelEdit(Tree1, labelEdit);
    // With no website folder, only the root is shown.
    if (!sPercorsoSito.isEmpty()) {
        for (const SiteTreePage &page : publishedCopyPages(siteTreeFiles(sPercorsoSito)))
            fill.add(kTreeRootKey, page.key, page.text);
    }
    fill.finish();
}

void frmTree::loadMenuView()
{
    // The menu's entries, with what moves them and hands them to its editor.
    showMenuButtons(true);
    // Only this view enables Update Menu; the page list disables it.
    cmdUpdateMenu->setEnabled(true);
    loadMenuTree(Tree1, websiteTitle(), sPercorsoSito);
}

void frmTree::loadCatalogueLists()
{
    showMenuButtons(false);
    const QString title = websiteTitle();
    TreeFiller fill(Tree1);
    fill.root(title);
    // A title among the catalogue templates gets the 37-entry template list, and any other title
    // the 11-entry page list.
    const auto list = catalogueTemplates().contains(title) ? catalogueTemplateList() : cataloguePageList();
    for (const auto &[key, text] : list)
        fill.add(kTreeRootKey, key, text);
    fill.finish();
    // Lets pending events run once the tree is filled.
    DoEvents();
}

} // namespace veld
