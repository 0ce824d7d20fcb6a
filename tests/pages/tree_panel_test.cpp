/*
 * Drives the main form's page-tree panel through real mouse and key input. It checks which pages
 * the tree lists, which commands its context menu enables, and how pages are opened, renamed and
 * created. It also covers floating and docking the tree, the splitter, and the pointer shapes over
 * the panel. A table test checks treeMenuState on its own. Before each test acts, the
 * TreePanelTest fixture builds a new website with a Products page, shows the form, and fills and
 * expands the tree. Widths are read in twips from form.twips, so each expected layout is a sum or
 * difference of those fields.
 */
#include "page_ops_fixture.h"

#include "pages/tree_panel.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

using namespace veld;

namespace {

TEST(TreeMenuState, RenameAndDeleteByKindOfPage)
{
    // One file name, with the rename and delete states treeMenuState must give it.
    struct Case {
        const char *file;
        bool rename;
        bool remove;
    };
    // The home page gets neither; the §_4_ page gets both; §_2_ and §_y_ pages get delete only;
    // §_x_ and §_0_ pages get neither.
    const Case cases[] = {
        {"çindex.htm", false, false}, {"§_4_Products.htm", true, true}, {"§_2_Show.htm", false, true},
        {"§_y_Partner.htm", false, true}, {"§_x_Promo.htm", false, false}, {"§_0_Club.htm", false, false},
    };
    for (const Case &c : cases) {
        // Both flags start opposite to the expected value, so a case passes only if treeMenuState
        // writes each of them.
        bool rename = !c.rename, remove = !c.remove;
        treeMenuState(QString::fromUtf8(c.file), rename, remove);
        EXPECT_EQ(rename, c.rename) << c.file;
        EXPECT_EQ(remove, c.remove) << c.file;
    }
}

class TreePanelTest : public test::PageOpsFixture {
protected:
    // The order matters: the site and its Products page must exist before CaricaTree fills the
    // tree, and the form is shown so nodes get screen rectangles. processEvents lets the layout
    // settle before a test clicks.
    void siteOnScreen()
    {
        newWebsite();
        newPage(QStringLiteral("Products"));
        form.resize(1000, 700);
        form.show();
        CaricaTree();
        form.Tree1->expandAll();
        QCoreApplication::processEvents();
    }

    // A real double-click: press and release, then the second press.
    void doubleClick(QTreeWidget *tree, const QString &key)
    {
        const QPoint at = nodePoint(tree, key);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    QPoint nodePoint(QTreeWidget *tree, const QString &key)
    {
        // A missing key fails the test but still returns a default point, so the caller's click
        // lands at the viewport origin rather than dereferencing null.
        QTreeWidgetItem *node = findTreeNode(tree, key);
        EXPECT_NE(node, nullptr) << key.toStdString();
        if (!node)
            return {};
        // The node is scrolled into view first, since a node outside the viewport has a rectangle
        // no click can reach.
        ensureNodeVisible(tree, node);
        return tree->visualItemRect(node).center();
    }
};

TEST_F(TreePanelTest, DoubleClickOpensThePageByItsKey)
{
    siteOnScreen();
    // Creating Products leaves it as the open page, which is the baseline the double clicks below
    // change.
    ASSERT_EQ(openPage(), site + QStringLiteral("§_4_Products.htm"));
    // Tree keys lack the file's leading ç or § character: key index.htm opens çindex.htm, and
    // _4_Products.htm opens §_4_Products.htm.
    doubleClick(form.Tree1, QStringLiteral("index.htm"));
    EXPECT_EQ(openPage(), site + QStringLiteral("çindex.htm"));
    doubleClick(form.Tree1, QStringLiteral("_4_Products.htm"));
    EXPECT_EQ(openPage(), site + QStringLiteral("§_4_Products.htm"));
    // The root does nothing.
    doubleClick(form.Tree1, kTreeRootKey);
    EXPECT_EQ(openPage(), site + QStringLiteral("§_4_Products.htm"));
}

TEST_F(TreePanelTest, RightPressOffersTheMenuAndRenameRenamesThatPage)
{
    siteOnScreen();
    // The right press alone must pop up the menu, with the states treeMenuState gives the home
    // page: nothing to rename or delete.
    QTest::mousePress(form.Tree1->viewport(), Qt::RightButton, {}, nodePoint(form.Tree1, QStringLiteral("index.htm")));
    EXPECT_TRUE(form.mnu->isVisible());
    EXPECT_FALSE(form.mnu_treerename->isEnabled());
    EXPECT_FALSE(form.mnu_treedelete->isEnabled());
    // The menu is hidden between presses so the next press has to open it again.
    form.mnu->hide();

    QTest::mousePress(form.Tree1->viewport(), Qt::RightButton, {},
                      nodePoint(form.Tree1, QStringLiteral("_4_Products.htm")));
    EXPECT_TRUE(form.mnu->isVisible());
    EXPECT_TRUE(form.mnu_treerename->isEnabled());
    EXPECT_TRUE(form.mnu_treedelete->isEnabled());
    form.mnu->hide();

    // A different page is loaded in the editor first, so the rename acts on the node chosen in the
    // tree, not on the open page.
    form.DHTMLEdit1->LoadDocument(site + QStringLiteral("çindex.htm"));
    QCoreApplication::processEvents();
    // names supplies the new name, Goods; the rename keeps the §_4_ prefix, and the tree shows the
    // new key=label pair.
    names = {QStringLiteral("Goods")};
    form.mnu_treerename->trigger();
    EXPECT_EQ(openPage(), site + QStringLiteral("§_4_Goods.htm"));
    EXPECT_TRUE(test::treePages(form.Tree1).contains(QStringLiteral("_4_Goods.htm=Goods")));
    EXPECT_FALSE(exists(QStringLiteral("§_4_Products.htm")));

    // The home page is not renamed, whichever way the rename is reached.
    form.Tree1->setCurrentItem(findTreeNode(form.Tree1, QStringLiteral("index.htm")));
    // Counting modal dialogs before and after shows that renaming the home node opens no prompt at
    // all.
    const qsizetype dialogs = ui->modals().size();
    form.mnu_treerename->trigger();
    EXPECT_EQ(ui->modals().size(), dialogs);
    EXPECT_TRUE(exists(QStringLiteral("çindex.htm")));
}

// The tree's New menu reaches the protected page and the external page imports,
// which live in the services and links above the pages.
TEST_F(TreePanelTest, NewProtectedAndExternalPageRunTheirCommands)
{
    siteOnScreen();
    QString chooserCaption;
    // The chooser's caption is recorded and the chooser is then cancelled, so the command runs to
    // its end without creating a page.
    ui->onModal(QStringLiteral("Frm_Selezione_Iniziale"), [&chooserCaption](QDialog *d) {
        auto *chooser = static_cast<Frm_Selezione_Iniziale *>(d);
        chooserCaption = chooser->windowTitle();
        chooser->Annulla_Click();
        return int(QDialog::Rejected);
    });
    const QStringList before = test::treePages(form.Tree1);
    form.mnu_treeprotected->trigger();
    EXPECT_EQ(chooserCaption, QStringLiteral("Password-Protected Page"));

    // Exactly one new file request with this title proves that the external-page command reached
    // its file prompt.
    const qsizetype requests = ui->fileRequests().size();
    form.mnu_treeexternal->trigger();
    ASSERT_EQ(ui->fileRequests().size(), requests + 1);
    EXPECT_EQ(ui->fileRequests().last().title, QStringLiteral("Select External Web Page"));
    // Both were cancelled: no page came.
    EXPECT_EQ(test::treePages(form.Tree1), before);
}

TEST_F(TreePanelTest, FloatDockAndClose)
{
    siteOnScreen();
    // W is the form width in twips, the reference for every expected editor width below.
    const int W = form.widthTwips();
    // Clicking cmdEspandi on the docked panel floats the tree: the docked tree hides, and the
    // editor takes the tree's left edge and a width of W - 200.
    QTest::mouseClick(form.cmdEspandi, Qt::LeftButton);
    ASSERT_TRUE(frmTree::isLoaded());
    EXPECT_TRUE(frmTree::instance().isVisible());
    EXPECT_FALSE(form.Tree1->isVisible());
    EXPECT_EQ(form.twips.DHTMLEdit1.left, form.twips.Tree1.left);
    EXPECT_EQ(form.twips.DHTMLEdit1.width, W - 200);
    EXPECT_TRUE(test::treePages(frmTree::instance().Tree1).contains(QStringLiteral("_4_Products.htm=Products")));

    // The same button in the floating window docks the tree again; the editor then starts 75 twips
    // right of the tree and is W - tree width - 270 wide.
    QTest::mouseClick(frmTree::instance().cmdEspandi, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frmTree::isLoaded());
    EXPECT_TRUE(form.Tree1->isVisible());
    EXPECT_EQ(form.twips.DHTMLEdit1.left, form.twips.Tree1.left + form.twips.Tree1.width + 75);
    EXPECT_EQ(form.twips.DHTMLEdit1.width, W - form.twips.Tree1.width - 270);

    const int before = form.twips.DHTMLEdit1.width;
    // From the docked state, cmdBasso widens the editor by 2730 twips and leaves a minimized
    // floating window; that window's cmdChiudi then unloads it, and the docked tree stays hidden.
    QTest::mouseClick(form.cmdBasso, Qt::LeftButton);
    EXPECT_EQ(form.twips.DHTMLEdit1.width, before + 2730);
    EXPECT_TRUE(frmTree::instance().isMinimized());
    QTest::mouseClick(frmTree::instance().cmdChiudi, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frmTree::isLoaded());
    EXPECT_FALSE(form.Tree1->isVisible());

    // With the structure shown and an empty Titolo, cmdEspandi floats nothing, and cmdChiudi hides
    // the docked tree, which gives the editor W - 200 again.
    form.mnu_show_structure_Click();
    form.Titolo->setText(QString());
    QTest::mouseClick(form.cmdEspandi, Qt::LeftButton);
    EXPECT_FALSE(frmTree::isLoaded());
    QTest::mouseClick(form.cmdChiudi, Qt::LeftButton);
    EXPECT_FALSE(form.Tree1->isVisible());
    EXPECT_EQ(form.twips.DHTMLEdit1.width, W - 200);
}

// The floating tree opens where the docked panel stood: beside the views,
// below the menus and the toolbar, not over them.
TEST_F(TreePanelTest, TheFloatingTreeOpensWhereThePanelStood)
{
    siteOnScreen();
    // Moving the form away from the screen origin makes any placement that ignores the form's
    // position fail.
    form.move(120, 90);
    QCoreApplication::processEvents();
    // Screen rectangles let the frame of the top-level floating window be compared with child
    // widgets of the form.
    const auto global = [](const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    const QRect menus = global(form.menuBar());
    const QRect toolbar = global(form.Toolbar1);
    const QRect panel = global(form.Command1);
    QTest::mouseClick(form.cmdEspandi, Qt::LeftButton);
    ASSERT_TRUE(frmTree::isLoaded());
    const QRect tree = frmTree::instance().frameGeometry();
    EXPECT_FALSE(tree.intersects(menus)) << tree.y() << " " << menus.bottom();
    EXPECT_FALSE(tree.intersects(toolbar)) << tree.y() << " " << toolbar.bottom();
    // The floating window's top-left must be the central widget's left edge at the height of the
    // panel's caption strip, Command1.
    EXPECT_EQ(tree.topLeft(), QPoint(global(form.centralWidget()).left(), panel.top()));
}

TEST_F(TreePanelTest, TheSplitterKeepsBothSidesUsable)
{
    siteOnScreen();
    const int W = form.widthTwips();
    const int tree = form.twips.Tree1.width;
    // lblSepara_MouseUp is called directly: its last argument is the drag in twips, and it returns
    // the distance actually applied.
    lblSepara_MouseDown(0);
    EXPECT_EQ(lblSepara_MouseUp(form, 1, 600), 600);
    EXPECT_EQ(form.twips.Tree1.width, tree + 600);
    // After the drag, the editor is still W - tree width - 275 wide, and cmdChiudi stays 255 twips
    // from the right of Command1.
    EXPECT_EQ(form.twips.DHTMLEdit1.width, W - form.twips.Tree1.width - 275);
    EXPECT_EQ(form.twips.cmdChiudi.left, form.twips.Command1.width - 255);
    // Huge drags either way are clamped: the tree keeps a positive width, the panel stays wider
    // than 790 twips, the editor stays wider than 1500, and the layout sum still holds.
    lblSepara_MouseUp(form, 1, -100000);
    EXPECT_GT(form.twips.Tree1.width, 0);
    EXPECT_GT(form.twips.Command1.width, 790);
    lblSepara_MouseUp(form, 1, 100000);
    EXPECT_GT(form.twips.DHTMLEdit1.width, 1500);
    EXPECT_EQ(form.twips.DHTMLEdit1.width, W - form.twips.Tree1.width - 275);
}

TEST_F(TreePanelTest, TimedReloadRebuildsOnlyWhenThePagesChangedAndKeepsTheSelection)
{
    siteOnScreen();
    frmTree &window = frmTree::instance();
    // The window's tree is filled once so that Timer1_Timer has a list to compare against.
    window.CaricaTree();
    QTreeWidgetItem *products = findTreeNode(window.Tree1, QStringLiteral("_4_Products.htm"));
    ASSERT_NE(products, nullptr);
    window.Tree1->setCurrentItem(products);
    window.Timer1_Timer();
    // The node pointer being the same object shows the tree was not rebuilt when no page changed.
    EXPECT_EQ(findTreeNode(window.Tree1, QStringLiteral("_4_Products.htm")), products); // not rebuilt

    // Writing News changes the pages on disk, so the next tick rebuilds the tree. The selection
    // must come back by key, because the old node objects are gone.
    put(QStringLiteral("§_4_News.htm"));
    put(QStringLiteral("_4_News.htm"));
    window.Timer1_Timer();
    EXPECT_TRUE(test::treePages(window.Tree1).contains(QStringLiteral("_4_News.htm=News")));
    ASSERT_NE(window.Tree1->currentItem(), nullptr);
    EXPECT_EQ(treeNodeKey(window.Tree1->currentItem()), QStringLiteral("_4_Products.htm"));
}

} // namespace

namespace {

// A pointer move without a button, as the window system delivers it.
void pointerMove(QWidget *over, QPoint at)
{
    // qt_handleMouseEvent takes window coordinates plus a global position, so the point is mapped
    // from the widget to its top-level window first.
    QWidget *window = over->window();
    const QPoint local = over->mapTo(window, at);
    // The counter is static, so each move carries a timestamp later than every earlier one.
    static int timestamp = 100000;
    qt_handleMouseEvent(window->windowHandle(), local, window->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                        QEvent::MouseMove, Qt::NoModifier, ++timestamp);
    // Delivers the injected event before the caller checks the cursor.
    QCoreApplication::processEvents();
}

// A wait or sizing pointer left on the main window goes when the pointer
// moves over the docked tree, the toolbar, the panel's buttons or its caption
// strip; over the floating tree it stays.
TEST_F(TreePanelTest, MovingOverThePanelOrTheToolbarGivesTheDefaultPointer)
{
    siteOnScreen();
    // Each widget starts with the form showing a wait pointer, and a single move over it must
    // reset the pointer to the arrow.
    for (QWidget *over : std::initializer_list<QWidget *>{form.Tree1->viewport(), form.Toolbar1, form.cmdBasso,
                                                         form.cmdChiudi, form.cmdEspandi, form.Command1}) {
        SCOPED_TRACE(over->metaObject()->className());
        form.setCursor(Qt::WaitCursor);
        pointerMove(over, QPoint(3, 3));
        EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    }

    // Over the floating window, the form's pointer is left as it was; unsetCursor then clears the
    // pointer this test set.
    QTest::mouseClick(form.cmdEspandi, Qt::LeftButton);
    frmTree &floating = frmTree::instance();
    ASSERT_TRUE(floating.isVisible());
    form.setCursor(Qt::WaitCursor);
    pointerMove(floating.Tree1->viewport(), QPoint(5, 5));
    EXPECT_EQ(form.cursor().shape(), Qt::WaitCursor);
    form.unsetCursor();
}

// A left drag on the splitter moves it by the drag, at the release; another
// button leaves it; a move over it shows the sizing pointer.
TEST_F(TreePanelTest, TheSplitterFollowsALeftDrag)
{
    siteOnScreen();
    const int tree = form.twips.Tree1.width;
    // A right-button drag of 30 pixels leaves the tree width unchanged.
    QTest::mousePress(form.lblSepara, Qt::RightButton, {}, QPoint(1, 20));
    QTest::mouseRelease(form.lblSepara, Qt::RightButton, {}, QPoint(31, 20));
    EXPECT_EQ(form.twips.Tree1.width, tree);
    // The same drag with the left button widens the tree by 30 pixels converted to twips, 30 *
    // kTwipsPerPixel.
    QTest::mousePress(form.lblSepara, Qt::LeftButton, {}, QPoint(1, 20));
    QTest::mouseRelease(form.lblSepara, Qt::LeftButton, {}, QPoint(31, 20));
    EXPECT_EQ(form.twips.Tree1.width, tree + 30 * kTwipsPerPixel);

    // The pointer is cleared first so that only the move can set the sizing shape.
    form.lblSepara->unsetCursor();
    pointerMove(form.lblSepara, QPoint(1, 20));
    EXPECT_EQ(form.lblSepara->cursor().shape(), Qt::SizeHorCursor);
}

// The floating window moves by a drag on its caption strip, once, at the release.
TEST_F(TreePanelTest, FloatingWindowMovesByTheDragOfItsCaptionStrip)
{
    siteOnScreen();
    QTest::mouseClick(form.cmdEspandi, Qt::LeftButton);
    frmTree &floating = frmTree::instance();
    ASSERT_TRUE(floating.isVisible());
    const QPoint start = floating.pos();
    // The press only records the start point. The release at (65, 40) against a press at (40, 10)
    // then moves the window by (25, 30).
    floating.Command1_MouseDown(start + QPoint(40, 10));
    EXPECT_EQ(floating.pos(), start);
    floating.Command1_MouseUp(start + QPoint(65, 40));
    EXPECT_EQ(floating.pos(), start + QPoint(25, 30));
}

// The floating tree never edits a node's text in place, by F2 or a second
// click, and its keys move the selection as in any tree.
TEST_F(TreePanelTest, FloatingTreeKeepsItsLabelsAndTakesKeys)
{
    siteOnScreen();
    QTest::mouseClick(form.cmdEspandi, Qt::LeftButton);
    frmTree &floating = frmTree::instance();
    ASSERT_TRUE(floating.isVisible());
    QTreeWidget *tree = floating.Tree1;
    tree->expandAll();
    QTreeWidgetItem *node = findTreeNode(tree, QStringLiteral("_4_Products.htm"));
    ASSERT_NE(node, nullptr);
    const QString text = node->text(0);
    // Two single clicks spaced beyond the double-click interval, followed by F2, are how a tree
    // starts an in-place edit. The typed text and Return must change neither the label nor the
    // file.
    const QPoint at = nodePoint(tree, QStringLiteral("_4_Products.htm"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::keyClick(tree, Qt::Key_F2);
    // Keys go to whatever holds focus, which would be the editor if one had opened.
    QTest::keyClicks(tree->focusWidget() ? tree->focusWidget() : tree, QStringLiteral("Renamed"));
    QTest::keyClick(tree, Qt::Key_Return);
    for (const QLineEdit *editor : tree->findChildren<QLineEdit *>())
        EXPECT_FALSE(editor->isVisible()) << "no in-place editor";
    EXPECT_EQ(node->text(0), text);
    EXPECT_TRUE(files::fileExists(site + QStringLiteral("§_4_Products.htm")));

    // Key_Down from the first top-level item must move the current item, which shows the keys
    // still reach the tree.
    tree->setCurrentItem(tree->topLevelItem(0));
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_NE(tree->currentItem(), tree->topLevelItem(0));
}

} // namespace
