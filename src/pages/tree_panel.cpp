/*
 * Handles the site trees' pointer input and commands. A double-click or the pop-up menu maps a
 * node to its page file, which is either shown in the browser or opened for editing after the open
 * page is saved. The panel's buttons detach, dock back or close the tree and re-lay the editor and
 * browser views in twips, and a splitter drag moves the panel's edge. One PanelEvents filter,
 * parented to the main window by Connect_Tree_Panel, turns pointer events into these handlers.
 * Connect_Floating_Tree looks for that filter among the window's children, so the floating tree
 * gets its right-click only after Connect_Tree_Panel has run.
 */
#include "pages/tree_panel.h"

#include "common/frm_progress.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/main_layout.h"
#include "editor/modes.h"
#include "editor/page_files.h"
#include "editor/page_save.h"
#include "pages/delete_page.h"
#include "pages/frm_tree.h"
#include "pages/menu_tree_editing.h"
#include "pages/page_commands.h"
#include "pages/rename_page.h"
#include "pages/site_tree.h"
#include "platform/browser/web_browser.h"
#include "platform/files/file_error.h"
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>

namespace veld {

namespace {

// The narrowest the tree and the views may become by the splitter, in twips.
constexpr int kMinTreeWidth = 900;
constexpr int kMinViewWidth = 2250;
// The floating tree never gets shorter than this to stay on a small screen, in pixels.
constexpr int kMinFloatingHeight = 200;

// A node counts as the root when it is absent, unlabelled, keyed with the root key, or labelled
// with the website title. Every caller returns early on such a node, so a null current item needs
// no separate check.
bool isRootNode(const QTreeWidgetItem *node)
{
    return !node || node->text(0).isEmpty() || treeNodeKey(node) == kTreeRootKey
        || node->text(0) == mainForm().Titolo->text();
}

// A website title beginning with an underscore marks a catalogue template. In it the trees only
// browse pages: there is no pop-up menu and the panel cannot be detached.
bool catalogueTemplate()
{
    return mainForm().Titolo->text().startsWith(QLatin1Char('_'));
}

// Strips every § and ç from a page file name, wherever they stand. The stripped name is what the
// browser is sent to, what Carica_Modello loads and what treeMenuState classifies, so "§index.htm"
// is treated as "index.htm".
QString publishedName(QString file)
{
    file.remove(QStringLiteral("§"));
    file.remove(QStringLiteral("ç"));
    return file;
}

// Hides the caption strip, its buttons, the update-menu button, the docked tree and the splitter;
// callers then widen the views over the freed room through setViews.
void hidePanel(MainForm &form)
{
    for (QWidget *w : {static_cast<QWidget *>(form.cmdChiudi), static_cast<QWidget *>(form.cmdEspandi),
                       static_cast<QWidget *>(form.Command1), static_cast<QWidget *>(form.cmdBasso),
                       static_cast<QWidget *>(form.cmdLeft), static_cast<QWidget *>(form.cmdRight),
                       static_cast<QWidget *>(form.cmdUpdateMenu), static_cast<QWidget *>(form.Tree1)})
        w->hide();
    form.lblSepara->hide();
}

// Where the floating tree opens: where the docked panel stood, at the left edge
// of the window's working area below its menus and toolbar, kept on the screen
// (shorter, when the screen has not the room below for the whole window).
QRect floatingTreePlace(const MainForm &form, QSize size)
{
    // Starts from the central widget's left edge and the caption strip's top, in screen pixels.
    QPoint at(form.centralWidget()->mapToGlobal(QPoint(0, 0)).x(), form.Command1->mapToGlobal(QPoint(0, 0)).y());
    if (const QScreen *screen = form.screen()) {
        const QRect room = screen->availableGeometry();
        // The upper bound never drops below the left edge, so std::clamp keeps its precondition
        // even when the window is wider than the screen.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), room.top(), room.bottom()));
        // Example with available rows 0 to 1079 and a 900-pixel window: at y 150 the height stays
        // 900 and y stays 150. At y 400 only 680 rows remain, so the height becomes 680. At y 1000
        // the height is raised to the 200 minimum and y is pulled up to 880, so the window still
        // ends on the screen.
        size.setHeight(std::min(size.height(), std::max(kMinFloatingHeight, room.bottom() + 1 - at.y())));
        at.setY(std::min(at.y(), std::max(room.top(), room.bottom() + 1 - size.height())));
    }
    return QRect(at, size);
}

// Gives the editor and the browser the same left edge and width in twips, with a negative width
// raised to 0. It then applies the twips geometry so both views move at once.
void setViews(MainForm &form, int left, int width)
{
    form.twips.DHTMLEdit1.left = left;
    form.twips.WebBrowser1.left = left;
    form.twips.DHTMLEdit1.width = std::max(0, width);
    form.twips.WebBrowser1.width = std::max(0, width);
    form.applyTwips();
}

// Where the splitter was last pressed, in twips from its left edge.
int separaPressX = 0;

// Presses, releases and moves on the splitter, the trees, the toolbar and the
// panel's buttons. Only pointer events are looked at, and the widgets are held
// apart from the main window: they also get events while it is destroyed.
class PanelEvents : public QObject {
public:
    // The filter is a child of the main window and is deleted with it. Each watched widget is held
    // in a QPointer, which turns null when that widget is destroyed, so a stale address never
    // matches watched.
    explicit PanelEvents(MainForm &form)
        : QObject(&form), m_form(form), m_splitter(form.lblSepara), m_toolbar(form.Toolbar1),
          m_tree(form.Tree1->viewport()), m_basso(form.cmdBasso), m_chiudi(form.cmdChiudi),
          m_espandi(form.cmdEspandi), m_caption(form.Command1), m_updateMenu(form.cmdUpdateMenu)
    {
    }

protected:
    // On the splitter, a press keeps X, a move sets the sizing pointer, and only a left-button
    // release is consumed, to apply the drag. Moves over the other watched widgets reset the
    // pointer and pass on. Every other event returns false, so the widget handles it as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
            && type != QEvent::MouseMove && type != QEvent::HoverMove)
            return false;
        if (watched == m_splitter) {
            if (type == QEvent::HoverMove)
                return false;
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Pixels from the splitter's left edge are converted to twips. Press and release share
            // that origin, so their difference is the drag.
            const int X = qRound(mouse->position().x()) * kTwipsPerPixel;
            if (type == QEvent::MouseButtonPress) {
                lblSepara_MouseDown(X);
            } else if (type == QEvent::MouseMove) {
                lblSepara_MouseMove(m_form);
            } else if (mouse->button() == Qt::LeftButton) {
                // Button 1 stands for the left button in lblSepara_MouseUp.
                lblSepara_MouseUp(m_form, 1, X);
                return true;
            }
            return false;
        }
        // After the pointer reset the move is passed on (false), so the widgets keep their own
        // hover behaviour.
        if (type == QEvent::MouseMove || (type == QEvent::HoverMove && watched == m_toolbar)) {
            // The toolbar's own parts take its mouse moves, so it is watched for hovers.
            if (watched == m_tree)
                Tree1_MouseMove(m_form);
            else if (watched == m_toolbar)
                Toolbar1_MouseMove(m_form);
            else if (watched == m_basso)
                cmdBasso_MouseMove(m_form);
            else if (watched == m_chiudi)
                cmdChiudi_MouseMove(m_form);
            else if (watched == m_espandi)
                cmdEspandi_MouseMove(m_form);
            else if (watched == m_caption)
                Command1_MouseMove(m_form);
            else if (watched == m_updateMenu)
                cmdUpdateMenu_MouseMove(m_form);
            return false;
        }
        // Catches a right press on any tree's viewport, including the floating tree's once
        // Connect_Floating_Tree has installed this filter there. The node under the pointer
        // becomes current first, because the pop-up and the menu commands act on the current item.
        // A press on empty space keeps the old current item. The event is consumed, so the tree
        // does no press handling of its own.
        auto *tree = qobject_cast<QTreeWidget *>(watched->parent());
        if (tree && type == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::RightButton) {
                if (QTreeWidgetItem *node = tree->itemAt(mouse->position().toPoint()))
                    tree->setCurrentItem(node);
                Tree1_MouseDown(tree, 2, mouse->globalPosition().toPoint());
                return true;
            }
        }
        return false;
    }

private:
    MainForm &m_form;
    QPointer<QObject> m_splitter;
    QPointer<QObject> m_toolbar;
    QPointer<QObject> m_tree;
    QPointer<QObject> m_basso, m_chiudi, m_espandi, m_caption, m_updateMenu;
};

} // namespace

void openTreePage(const QString &file)
{
    // Nothing is loaded when saveUntilDone reports the open page unsaved. Otherwise the stripped
    // name is put in the shared sRisultato, sRisultato2 is set to "1", and Carica_Modello loads
    // the page from the website folder.
    if (!saveUntilDone())
        return;
    sRisultato = publishedName(file);
    sRisultato2 = QStringLiteral("1");
    Carica_Modello(sPercorsoSito, sRisultato);
}

QTreeWidgetItem *actingTreeNode()
{
    MainForm &form = mainForm();
    // Falls back to the docked tree when the floating window is not loaded or has no current item.
    // The result may be null, which isRootNode treats as the root.
    if (form.Tree1->isHidden() && frmTree::isLoaded()) {
        if (QTreeWidgetItem *node = frmTree::instance().Tree1->currentItem())
            return node;
    }
    return form.Tree1->currentItem();
}

void treeMenuState(const QString &file, bool &renameEnabled, bool &deleteEnabled)
{
    const QString name = publishedName(file);
    const auto kind = [&name](const char *code) { return name.startsWith(QLatin1String(code)); };
    // Checks run in order: the home page and the "_x_" and "_0_" kinds allow neither, "_2_" and
    // "_y_" allow Delete only, and anything else allows both. For example, "_2_Gallery.htm" gives
    // rename false and delete true, while "Products.htm" gives both true.
    if (name == QStringLiteral("index.htm") || kind("_x_") || kind("_0_")) {
        renameEnabled = false;
        deleteEnabled = false;
    } else if (kind("_2_") || kind("_y_")) {
        renameEnabled = false;
        deleteEnabled = true;
    } else {
        renameEnabled = true;
        deleteEnabled = true;
    }
}

void Tree1_DblClick(QTreeWidget *tree, bool docked)
{
    MainForm &form = mainForm();
    // While the progress window is up, a double-click on the docked tree only brings that window
    // forward and opens nothing.
    if (docked && frmProgress::isLoaded() && frmProgress::instance()->isVisible()) {
        frmProgress::instance()->activateWindow();
        return;
    }
    QTreeWidgetItem *node = tree->currentItem();
    if (isRootNode(node))
        return;
    // In the online catalogue view the file comes from the node text, not from treeNodePageFile.
    // "index" goes to index.htm, a text beginning with "Subject" to "_4_" + text + ".htm" (e.g.
    // "SubjectArt" gives "_4_SubjectArt.htm"), and any other text to "_2_" + text + ".htm".
    if (isOnlineCatalogueView()) {
        const QString T = node->text(0);
        if (T == QStringLiteral("index"))
            form.WebBrowser1->Navigate2(sPercorsoSito + QStringLiteral("index.htm"));
        else
            form.WebBrowser1->Navigate2(sPercorsoSito
                                        + (T.startsWith(QStringLiteral("Subject")) ? QStringLiteral("_4_")
                                                                                  : QStringLiteral("_2_"))
                                        + T + QStringLiteral(".htm"));
        return;
    }
    const QString file = treeNodePageFile(node);
    if (file.isEmpty())
        return;
    // Browse mode and catalogue templates show the page in the browser without saving. Otherwise
    // the page is opened for editing, which saves the open page first.
    if (browseModeOn(form) || catalogueTemplate())
        form.WebBrowser1->Navigate(sPercorsoSito + publishedName(file));
    else
        openTreePage(file);
}

void Tree1_MouseDown(QTreeWidget *tree, int button, const QPoint &globalPos)
{
    MainForm &form = mainForm();
    // Only button 2 (right) pops up the menu, and never in Browse mode or a catalogue template.
    if (browseModeOn(form) || catalogueTemplate() || button != 2)
        return;
    QTreeWidgetItem *node = tree->currentItem();
    if (isRootNode(node))
        return;
    const QString file = treeNodePageFile(node);
    // Rename and Delete are enabled from the node's file before the menu pops up. A node without a
    // file leaves them as the last pop-up set them.
    if (!file.isEmpty()) {
        bool rename = false, remove = false;
        treeMenuState(file, rename, remove);
        form.mnu_treerename->setEnabled(rename);
        form.mnu_treedelete->setEnabled(remove);
    }
    form.mnu->popup(globalPos);
}

void mnu_treeopen_Click()
{
    QTreeWidgetItem *node = actingTreeNode();
    if (isRootNode(node))
        return;
    const QString file = treeNodePageFile(node);
    if (!file.isEmpty())
        openTreePage(file);
}

void mnu_treerename_Click()
{
    QTreeWidgetItem *node = actingTreeNode();
    if (isRootNode(node))
        return;
    const QString file = treeNodePageFile(node);
    if (file.isEmpty())
        return;
    // The page is opened first, and Rename_Page is then called with an empty string.
    openTreePage(file);
    QString none;
    Rename_Page(none);
}

void mnu_treenewpage_Click()
{
    Nuova_Vid_M_Click();
}

void mnu_treeslide_Click()
{
    Ins_SlideShow_Click();
}

void mnu_treeprotected_Click()
{
    // newProtectedPage and newExternalPage are callables on the form; while one is unset, its
    // command does nothing.
    if (MainForm &form = mainForm(); form.newProtectedPage)
        form.newProtectedPage();
}

void mnu_treeexternal_Click()
{
    if (MainForm &form = mainForm(); form.newExternalPage)
        form.newExternalPage();
}

void cmdBasso_Click()
{
    MainForm &form = mainForm();
    // Nothing is detached without an open website (empty title) or in a catalogue template.
    if (form.Titolo->text().isEmpty() || catalogueTemplate())
        return;
    hidePanel(form);
    // The views start where the tree started and grow by 2730 twips. The floating tree is then
    // filled, shown and minimised.
    setViews(form, form.twips.Tree1.left, form.twips.DHTMLEdit1.width + 2730);
    frmTree &window = frmTree::instance();
    window.CaricaTree();
    window.show();
    window.showMinimized();
}

void cmdEspandi_Click()
{
    MainForm &form = mainForm();
    if (form.Titolo->text().isEmpty() || catalogueTemplate())
        return;
    frmTree &window = frmTree::instance();
    // The place is taken before the panel is hidden and the views move, so it follows where the
    // caption strip stood.
    const QRect place = floatingTreePlace(form, window.size());
    hidePanel(form);
    // From the tree's former left edge, the views span the window width less 200 twips.
    setViews(form, form.twips.Tree1.left, form.widthTwips() - 200);
    window.move(place.topLeft());
    // Only a window cut to fit the screen is resized; its inner tree then ends 4 pixels above the
    // window's bottom.
    if (place.height() != window.height()) {
        window.resize(place.size());
        window.Tree1->resize(window.Tree1->width(), place.height() - window.Tree1->y() - 4);
    }
    window.CaricaTree();
    window.show();
}

void cmdChiudi_Click()
{
    MainForm &form = mainForm();
    hidePanel(form);
    setViews(form, form.twips.Tree1.left, form.widthTwips() - 200);
}

void frmTree_cmdBasso_Click()
{
    frmTree::instance().showMinimized();
}

void frmTree_cmdEspandi_Click()
{
    MainForm &form = mainForm();
    // Docking back shows the structure view again with its splitter and refills the docked tree.
    // Only after that is the floating window closed.
    form.mnu_show_structure_Click();
    form.lblSepara->show();
    CaricaTree();
    frmTree_cmdChiudi_Click();
}

void frmTree_cmdChiudi_Click()
{
    if (!frmTree::isLoaded())
        return;
    // The window goes once the click that closes it is over.
    frmTree::instance().hide();
    // Unloading is deferred with a zero-delay timer, so the window is not destroyed inside its own
    // button's click handler. The check inside skips the unload if the window was already unloaded
    // or shown again meanwhile.
    QTimer::singleShot(0, qApp, [] {
        if (frmTree::isLoaded() && !frmTree::instance().isVisible())
            frmTree::unload();
    });
}

void Tree1_MouseMove(MainForm &form) { form.setDefaultPointer(); }
void Toolbar1_MouseMove(MainForm &form) { form.Form_MouseMove(); }
void cmdBasso_MouseMove(MainForm &form) { form.Form_MouseMove(); }
void cmdChiudi_MouseMove(MainForm &form) { form.Form_MouseMove(); }
void cmdEspandi_MouseMove(MainForm &form) { form.Form_MouseMove(); }
void Command1_MouseMove(MainForm &form) { form.Form_MouseMove(); }
void cmdUpdateMenu_MouseMove(MainForm &form) { form.Form_MouseMove(); }

void lblSepara_MouseDown(int X)
{
    separaPressX = X;
}

void lblSepara_MouseMove(MainForm &form)
{
    form.lblSepara->setCursor(Qt::SizeHorCursor);
}

int lblSepara_MouseUp(MainForm &form, int Button, int X)
{
    // Any button but 1 (left) changes nothing and answers 0.
    if (Button != 1)
        return 0;
    int D = X - separaPressX;
    MainFormGeometry &g = form.twips;
    const int W = form.widthTwips();
    // D is bounded so the tree keeps at least kMinTreeWidth and the views keep at least
    // kMinViewWidth beside a fixed 275 twips. The upper bound is applied last, so it wins when the
    // window is too narrow for both. Example: a 12000-twip window with a 2000-twip tree, press at
    // 100 and release at 600 give D 500 (allowed range -1100 to 7475). That yields a 2500-twip
    // tree and 9225-twip views. A drag of -1500 is cut to -1100, leaving the tree at 900.
    D = std::max(D, kMinTreeWidth - g.Tree1.width);
    D = std::min(D, W - 275 - kMinViewWidth - g.Tree1.width);
    // A drag of zero leaves the layout untouched.
    if (D == 0)
        return 0;
    g.lblSepara.left += D;
    g.Tree1.width += D;
    // Tree2 always takes Tree1's width.
    g.Tree2.width = g.Tree1.width;
    g.Command1.width += D;
    const int viewWidth = W - g.Tree1.width - 275;
    setViews(form, g.DHTMLEdit1.left + D, viewWidth);
    // The caption's three buttons keep fixed distances (790, 535 and 255 twips) from the caption's
    // right end, so they follow its new width.
    g.cmdBasso.left = g.Command1.width - 790;
    g.cmdEspandi.left = g.Command1.width - 535;
    g.cmdChiudi.left = g.Command1.width - 255;
    form.applyTwips();
    // Pending events run before the release returns D.
    DoEvents();
    return D;
}

QString siteTreeSignature(const QString &folder)
{
    // Adding, removing or renaming a page (or a menu file) changes its folder's
    // time stamp: two stats stand for a listing of the whole website.
    QString signature;
    // Makes two entries, one for the folder itself and one for its media\img. Each is the raw
    // time-stamp count followed by "|", or "-|" when the stamp cannot be read or the path cannot
    // be mapped; a folder without media\img ends in "-|". A backslash is appended only when
    // missing, so the subfolder joins correctly.
    for (const QString &sub : {QString(), QStringLiteral("media\\img")}) {
        try {
            QString path = folder;
            if (!path.endsWith(QLatin1Char('\\')))
                path += QLatin1Char('\\');
            std::error_code error;
            const auto stamp = std::filesystem::last_write_time(
                std::filesystem::path(QFile::encodeName(drives::toHostPath(path + sub)).toStdString()), error);
            signature += error ? QStringLiteral("-|")
                               : QString::number(qint64(stamp.time_since_epoch().count())) + QLatin1Char('|');
        } catch (const FileError &) {
            signature += QStringLiteral("-|");
        }
    }
    return signature;
}

void placeUpdateMenuButton(MainForm &form)
{
    QPushButton *button = form.cmdUpdateMenu;
    // The button is offered only while the docked tree shows, a website is open, the view is
    // neither a catalogue template nor the online catalogue, and the website has a vertical menu.
    const bool offered = !form.Tree1->isHidden() && !form.Titolo->text().isEmpty() && !catalogueTemplate()
        && !isOnlineCatalogueView() && hasVerticalMenu(sPercorsoSito);
    // In the strip between the caption and the tree, where the window's design has it.
    const QRect tree = form.Tree1->geometry();
    // Offsets in twips from the tree's top left are turned into pixels by integer division. The
    // geometry is set even while the button is hidden, so it stands in place when next offered;
    // raise keeps it above the widgets it overlaps.
    button->setGeometry(tree.x() + (1320 - 30) / kTwipsPerPixel, tree.y() - (1290 - 870) / kTwipsPerPixel,
                        1335 / kTwipsPerPixel, 330 / kTwipsPerPixel);
    button->setEnabled(offered);
    button->setVisible(offered);
    if (offered)
        button->raise();
}

void cmdUpdateMenu_Click(MainForm &form)
{
    // Does nothing for a website without a vertical menu.
    if (!hasVerticalMenu(sPercorsoSito))
        return;
    // The menu's entries as the floating tree shows them, handed to the editor.
    QTreeWidget menu;
    // The local tree is never shown and is destroyed on return. When the editor answers true,
    // Reload_Site_Tree refills the tree in view.
    loadMenuTree(&menu, form.Titolo->text(), sPercorsoSito);
    if (openMenuEditor(&form, &menu))
        Reload_Site_Tree();
}

void Connect_Tree_Panel(MainForm &form)
{
    QObject::connect(form.cmdUpdateMenu, &QPushButton::clicked, &form, [&form] { cmdUpdateMenu_Click(form); });
    // Each layout change re-places the update-menu button, which is positioned from the tree's
    // geometry.
    QObject::connect(&form, &MainForm::layoutChanged, &form, [&form] { placeUpdateMenuButton(form); });
    QObject::connect(form.mnu_treeopen, &QAction::triggered, &form, [] { mnu_treeopen_Click(); });
    QObject::connect(form.mnu_treerename, &QAction::triggered, &form, [] { mnu_treerename_Click(); });
    QObject::connect(form.mnu_treenewpage, &QAction::triggered, &form, [] { mnu_treenewpage_Click(); });
    QObject::connect(form.mnu_treeslide, &QAction::triggered, &form, [] { mnu_treeslide_Click(); });
    QObject::connect(form.mnu_treeprotected, &QAction::triggered, &form, [] { mnu_treeprotected_Click(); });
    QObject::connect(form.mnu_treeexternal, &QAction::triggered, &form, [] { mnu_treeexternal_Click(); });
    QObject::connect(form.cmdBasso, &QToolButton::clicked, &form, [] { cmdBasso_Click(); });
    QObject::connect(form.cmdEspandi, &QToolButton::clicked, &form, [] { cmdEspandi_Click(); });
    QObject::connect(form.cmdChiudi, &QToolButton::clicked, &form, [] { cmdChiudi_Click(); });
    QObject::connect(form.Tree1, &QTreeWidget::itemDoubleClicked, &form, [&form](QTreeWidgetItem *node) {
        // The double-clicked node is made current first, because Tree1_DblClick reads the tree's
        // current item.
        form.Tree1->setCurrentItem(node);
        Tree1_DblClick(form.Tree1, true);
    });
    // The filter, owned by the form, goes on the splitter, on the tree's viewport (where a tree's
    // mouse events arrive), on the toolbar, and on the caption and its buttons. Mouse tracking
    // lets moves arrive with no button held.
    auto *events = new PanelEvents(form);
    form.lblSepara->installEventFilter(events);
    form.lblSepara->setMouseTracking(true);
    form.Tree1->viewport()->installEventFilter(events);
    form.Tree1->viewport()->setMouseTracking(true);
    for (QWidget *resets : std::initializer_list<QWidget *>{form.Toolbar1, form.cmdBasso, form.cmdChiudi,
                                                           form.cmdEspandi, form.Command1, form.cmdUpdateMenu}) {
        resets->setMouseTracking(true);
        resets->installEventFilter(events);
    }
}

// The floating window's own tree and buttons.
void Connect_Floating_Tree(frmTree &window)
{
    QObject::connect(window.cmdBasso, &QToolButton::clicked, &window, [] { frmTree_cmdBasso_Click(); });
    QObject::connect(window.cmdEspandi, &QToolButton::clicked, &window, [] { frmTree_cmdEspandi_Click(); });
    QObject::connect(window.cmdChiudi, &QToolButton::clicked, &window, [] { frmTree_cmdChiudi_Click(); });
    QObject::connect(window.Tree1, &QTreeWidget::itemDoubleClicked, &window,
                     [&window](QTreeWidgetItem *node) {
                         window.Tree1->setCurrentItem(node);
                         Tree1_DblClick(window.Tree1, false);
                     });
    // Reuses the main window's PanelEvents, so a right press on the floating tree opens the same
    // pop-up menu. Without a main window, or without that filter, the floating tree gets no
    // pop-up.
    if (hasMainForm()) {
        for (QObject *filter : mainForm().children()) {
            if (auto *events = dynamic_cast<PanelEvents *>(filter)) {
                window.Tree1->viewport()->installEventFilter(events);
                break;
            }
        }
    }
}

} // namespace veld
