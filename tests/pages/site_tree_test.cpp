/*
 * Checks how CaricaTree fills the docked form.Tree1 and the floating frmTree window's Tree1 from
 * the website folder: which files each lists, under what key and label, and in what order.
 * loadBoth fills both from the same folder, and treePages reads the root's children back as
 * "key=text" lines. Other tests cover an empty or missing folder, the online catalogue's fixed
 * lists and the floating tree showing the menu from menuitem.js. Reloading the tree in view,
 * unique keys and refused label edits are checked last.
 */
#include "site_fixture.h"

#include "common/registry.h"

#include <QPushButton>
#include <QTimer>

using namespace veld;

namespace {

class SiteTreeTest : public test::SiteFixture {
protected:
    // The fixture's destructor unloads this window if it was loaded, so each test starts without
    // it.
    frmTree &floating() { return frmTree::instance(); }
    void loadBoth()
    {
        CaricaTree();
        floating().CaricaTree();
    }
};

TEST_F(SiteTreeTest, BothTreesShowTheHomePageAndThePagesUnderTheRoot)
{
    // Marked and unmarked Products files are both present, so each tree finds its own kind. The
    // card, vuota and interface files are system pages that neither tree may show.
    for (const char *name : {"çindex.htm", "index.htm", "§_4_Products.htm", "_4_Products.htm",
                             "_§_1_card.htm", "§_1_vuota.htm", "Standard_Interface_card.htm"})
        put(QString::fromUtf8(name));
    loadBoth();
    for (QTreeWidget *tree : {form.Tree1, floating().Tree1}) {
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *root = tree->topLevelItem(0);
        EXPECT_EQ(treeNodeKey(root), QStringLiteral("K0"));
        EXPECT_EQ(root->text(0), QStringLiteral("Shop"));
        EXPECT_EQ(treeNodeImage(root), int(ImgWebsite));
        EXPECT_TRUE(root->isExpanded());
        // Each in the order the folder lists its files.
        QStringList pages = test::treePages(tree);
        // Sorted, because the tree keeps the folder's listing order and this test checks
        // membership only.
        pages.sort();
        EXPECT_EQ(pages, (QStringList{QStringLiteral("_4_Products.htm=Products"),
                                      QStringLiteral("index.htm=index")}));
        // child(1) is taken from the tree itself, not from the sorted list, so it is whichever
        // page was listed second; both are expected to carry ImgPage.
        EXPECT_EQ(treeNodeImage(root->child(1)), int(ImgPage));
        EXPECT_EQ(treeLabelEdit(tree), int(LabelEditManual));
    }
    EXPECT_EQ(form.lblPagina->text(), QStringLiteral("index.htm"));
    // The menu button stays disabled in both windows; this folder has no menuitem.js.
    EXPECT_FALSE(form.cmdUpdateMenu->isEnabled());
    EXPECT_FALSE(floating().cmdUpdateMenu->isEnabled());
}

TEST_F(SiteTreeTest, EachTreeListsItsOwnKindOfFile)
{
    // Key and label drop the leading mark, and in "Façade" the ç as well, which leaves "Faade".
    // ".HTM" and ".html" are listed with their case kept, and the .vant file is not a page. "Twin
    // only" appears only in the docked tree and "Copy only" only in the floating one.
    for (const char *name : {"§_4_Postcards.htm", "_4_Postcards.htm", "§_4_Twin only.htm",
                             "_4_Copy only.htm", "§_4_Upper.HTM", "§_4_Long.html", "§_4_Façade.htm",
                             "§_2_Holidays.htm", "§_x_Offer.htm", "§_elenco.vant"})
        put(QString::fromUtf8(name));
    loadBoth();
    // Listing order: without regard to case.
    EXPECT_EQ(test::treePages(form.Tree1),
              (QStringList{QStringLiteral("_2_Holidays.htm=Holidays"),
                           QString::fromUtf8("_4_Faade.htm=Faade"),
                           QStringLiteral("_4_Long.html=Long"),
                           QStringLiteral("_4_Postcards.htm=Postcards"),
                           QStringLiteral("_4_Twin only.htm=Twin only"),
                           QStringLiteral("_4_Upper.HTM=Upper"),
                           QStringLiteral("_x_Offer.htm=Offer")}));
    EXPECT_EQ(test::treePages(floating().Tree1),
              (QStringList{QStringLiteral("_4_Copy only.htm=Copy only"),
                           QStringLiteral("_4_Postcards.htm=Postcards")}));
}

TEST_F(SiteTreeTest, OnlyTheSystemPagesAreHiddenWhateverTheUserNamesAPage)
{
    struct Case {
        const char *file;
        const char *docked;   // "key=text" in the docked tree, "" for none
        const char *floating; // "key=text" in the floating tree, "" for none
    };
    // Hiding goes by the system's exact file names, not by words in them. "§_2_Cards_card.htm" and
    // "§_x_vuota.htm" are shown, while "_§_2_card.htm" and "§_1_vuota.htm" are hidden.
    const Case cases[] = {
        // Pages the user made and named.
        {"§_4_Postcards.htm", "_4_Postcards.htm=Postcards", ""},
        {"_4_Postcards.htm", "", "_4_Postcards.htm=Postcards"},
        {"§_4_Svuota cantina.htm", "_4_Svuota cantina.htm=Svuota cantina", ""},
        {"_4_Svuota cantina.htm", "", "_4_Svuota cantina.htm=Svuota cantina"},
        {"§_2_Cards_card.htm", "_2_Cards_card.htm=Cards_card", ""},
        {"§_x_vuota.htm", "_x_vuota.htm=vuota", ""},
        {"_x_vuota.htm", "", "_x_vuota.htm=vuota"},
        // The system's own pages.
        {"_§_1_card.htm", "", ""},
        {"_§_2_card.htm", "", ""},
        {"_§_5_Shop_card.htm", "", ""},
        {"Standard_Interface_card.htm", "", ""},
        {"vuota.htm", "", ""},
        {"§_1_vuota.htm", "", ""},
        {"_1_vuota.htm", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = QString::fromUtf8(c.file);
        // Each file alone in the website folder.
        for (const QString &name : files::list(site))
            if (name != QStringLiteral(".") && name != QStringLiteral(".."))
                files::deleteFile(site + name);
        put(file);
        loadBoth();
        // An empty row in the table means the tree must show no page.
        const auto expected = [](const char *row) {
            return *row ? QStringList{QString::fromUtf8(row)} : QStringList();
        };
        EXPECT_EQ(test::treePages(form.Tree1), expected(c.docked));
        EXPECT_EQ(test::treePages(floating().Tree1), expected(c.floating));
    }
}

TEST_F(SiteTreeTest, EmptyOrMissingFolderGivesTheRootAloneCollapsed)
{
    // One hidden system page and one unmarked file, which the docked tree does not list. This
    // leaves its root with no children and collapsed.
    put(QStringLiteral("_§_1_card.htm"));
    put(QStringLiteral("_4_Products.htm"));
    CaricaTree();
    ASSERT_EQ(form.Tree1->topLevelItemCount(), 1);
    EXPECT_EQ(form.Tree1->topLevelItem(0)->childCount(), 0);
    EXPECT_FALSE(form.Tree1->topLevelItem(0)->isExpanded());

    // A folder that does not exist gives both trees a root alone rather than an error.
    sPercorsoSito = Install_Root + QStringLiteral("Missing\\");
    loadBoth();
    EXPECT_EQ(floating().Tree1->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(form.Tree1->topLevelItem(0)->childCount(), 0);
}

TEST_F(SiteTreeTest, CatalogueTemplateFromItsFolderDropsTheLeadingMark)
{
    // A title starting with "_" is shown without that first character, and the tree's label
    // editing is automatic.
    form.Titolo->setText(QStringLiteral("_M-V_0150"));
    put(QStringLiteral("§_4_Subject 1.htm"));
    loadBoth();
    EXPECT_EQ(form.Tree1->topLevelItem(0)->text(0), QStringLiteral("M-V_0150"));
    EXPECT_EQ(treeLabelEdit(form.Tree1), int(LabelEditAutomatic));
    EXPECT_EQ(floating().Tree1->topLevelItem(0)->text(0), QStringLiteral("M-V_0150"));
}

TEST_F(SiteTreeTest, OnlineCatalogueShowsFixedListsAndReadsNoFolder)
{
    // With the site path on the online catalogue address, the lists come from the code, not from a
    // folder. The title decides which list the floating tree gets.
    sPercorsoSito = Online_Catalogue_Address() + QStringLiteral("_Morvane%20Catalog/");
    form.Titolo->setText(QStringLiteral("_Morvane Catalog"));
    loadBoth();
    EXPECT_EQ(form.Tree1->topLevelItem(0)->text(0), QStringLiteral("_Morvane Catalog"));
    EXPECT_EQ(test::treePages(form.Tree1), QStringList{QStringLiteral("index.htm=index")});
    const QStringList catalogue = test::treePages(floating().Tree1);
    ASSERT_EQ(catalogue.size(), 11);
    EXPECT_EQ(catalogue[1], QStringLiteral("_2_Example of Automatic Slide-Show.htm=Example of Automatic Slide-Show"));
    EXPECT_EQ(catalogue[10], QStringLiteral("_4_Subject 8.htm=Subject 8"));

    form.Titolo->setText(QStringLiteral("_M-V 0153"));
    loadBoth();
    EXPECT_EQ(test::treePages(form.Tree1), QStringList());
    const QStringList templates = test::treePages(floating().Tree1);
    ASSERT_EQ(templates.size(), 37);
    EXPECT_EQ(templates[1], QStringLiteral("_2_Example of AUTOMATIC SLIDE-SHOW.htm=Example of Automatic Slide-Show"));
    EXPECT_EQ(templates[8], QStringLiteral("_4_Subject A - 1.htm=Subject A - 1"));
    EXPECT_EQ(templates[12], QStringLiteral("_4_Subject A.htm=Subject A"));
    EXPECT_EQ(templates[32], QStringLiteral("_4_Subject E.htm=Subject E"));
    EXPECT_EQ(templates[36], QStringLiteral("_4_Subject HOME - 4.htm=Subject HOME - 4"));

    // The address is a setting.
    Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"),
                          QStringLiteral("Online Catalogue Address"), QStringLiteral("http://other.example/"));
    EXPECT_FALSE(isOnlineCatalogueView());
}

TEST_F(SiteTreeTest, FloatingTreeShowsTheVerticalMenuWhenTheSiteHasOne)
{
    put(QStringLiteral("§_4_Products.htm"));
    put(QStringLiteral("media\\img\\vant.css"), QStringLiteral("a.menu {}"));
    put(QStringLiteral("media\\img\\buildmenu.js"), QStringLiteral("//"));
    const QString Q = QStringLiteral("\"");
    // Each entry is a script array of kind, caption, "tip" and a last field. For "M" the last
    // field names the submenu array; for "L" it names the linked page.
    auto entry = [&](const QString &array, const QString &kind, const QString &caption, const QString &last) {
        return array + QStringLiteral(" = new Array(") + Q + kind + Q + QStringLiteral(",") + Q + caption + Q
            + QStringLiteral(",") + Q + QStringLiteral("tip") + Q + QStringLiteral(",") + Q + last + Q
            + QStringLiteral(");");
    };
    // The expected shape below shows "M" nodes keyed by caption and "L" nodes keyed by their page.
    // The "S" entry gets no node, and myMenu[2], written after the submenus, still hangs under the
    // root.
    const QStringList lines{
        QStringLiteral("var myMenu = new Array();"),
        entry(QStringLiteral("myMenu[0]"), QStringLiteral("M"), QStringLiteral("Products"), QStringLiteral("menu20")),
        entry(QStringLiteral("myMenu[1]"), QStringLiteral("S"), QString(), QString()),
        QStringLiteral("var menu20 = new Array();"),
        entry(QStringLiteral("menu20[0]"), QStringLiteral("L"), QStringLiteral("Chairs"), QStringLiteral("chairs.htm")),
        entry(QStringLiteral("menu20[1]"), QStringLiteral("M"), QStringLiteral("Tables"), QStringLiteral("menu40")),
        QStringLiteral("var menu40 = new Array();"),
        entry(QStringLiteral("menu40[0]"), QStringLiteral("L"), QStringLiteral("Oval"), QStringLiteral("oval.htm")),
        entry(QStringLiteral("myMenu[2]"), QStringLiteral("L"), QStringLiteral("Contact"), QStringLiteral("contact.htm")),
    };
    put(QStringLiteral("media\\img\\menuitem.js"), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    form.Titolo->setText(QStringLiteral("_Shop"));
    loadBoth();

    // The docked tree still lists the pages.
    EXPECT_EQ(test::treePages(form.Tree1), QStringList{QStringLiteral("_4_Products.htm=Products")});

    QTreeWidget *tree = floating().Tree1;
    EXPECT_TRUE(floating().cmdUpdateMenu->isEnabled());
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("_Shop"));
    QStringList shape;
    for (QTreeWidgetItem *node : treeNodes(tree)) {
        QString line = treeNodeKey(node) + QStringLiteral("=") + node->text(0);
        if (node->parent())
            line += QStringLiteral(" under ") + treeNodeKey(node->parent());
        shape << line;
    }
    EXPECT_EQ(shape, (QStringList{
                         QStringLiteral("K0=_Shop"),
                         QStringLiteral("Products=Products under K0"),
                         QStringLiteral("chairs.htm=Chairs under Products"),
                         QStringLiteral("Tables=Tables under Products"),
                         QStringLiteral("oval.htm=Oval under Tables"),
                         QStringLiteral("contact.htm=Contact under K0"),
                     }));
    // Only the last node is brought into view.
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    // The root is expanded but the nested Tables node is not.
    EXPECT_FALSE(findTreeNode(tree, QStringLiteral("Tables"))->isExpanded());
}

TEST_F(SiteTreeTest, ReloadFillsTheTreeInView)
{
    put(QStringLiteral("§_4_Products.htm"));
    put(QStringLiteral("_4_Products.htm"));
    // With the floating window not shown, only the docked tree is refilled and the floating window
    // is never loaded.
    Reload_Site_Tree();
    EXPECT_EQ(test::treePages(form.Tree1).size(), 1);
    EXPECT_FALSE(frmTree::isLoaded());

    // Docked tree hidden, floating window shown: the floating one is refilled.
    form.Tree1->clear();
    form.Tree1->hide();
    floating().show();
    Reload_Site_Tree();
    // The docked tree, hidden and cleared, stays empty; only the window in view is refilled.
    EXPECT_EQ(form.Tree1->topLevelItemCount(), 0);
    EXPECT_EQ(test::treePages(floating().Tree1).size(), 1);

    // The timer rebuilds the floating tree.
    put(QStringLiteral("_4_Gallery.htm"));
    // Calling the timer slot directly picks up the page added since the last fill.
    floating().Timer1_Timer();
    EXPECT_EQ(test::treePages(floating().Tree1).size(), 2);
    // The timer stays active, with an interval of 30000 ms, that is 30 seconds.
    EXPECT_EQ(floating().Timer1->interval(), 30000);
    EXPECT_TRUE(floating().Timer1->isActive());
}

TEST_F(SiteTreeTest, KeysStayUniqueAndLabelsAreNeverEdited)
{
    CaricaTree();
    QTreeWidgetItem *root = form.Tree1->topLevelItem(0);
    EXPECT_NE(addTreeNode(form.Tree1, root, QStringLiteral("_4_A.htm"), QStringLiteral("A"), ImgPage), nullptr);
    // A second node with a key already in use is refused with nullptr and adds no child.
    EXPECT_EQ(addTreeNode(form.Tree1, root, QStringLiteral("_4_A.htm"), QStringLiteral("A"), ImgPage), nullptr);
    EXPECT_EQ(root->childCount(), 1);

    bool cancel = false;
    // The label edit is cancelled through the flag, and the tree allows no edit triggers at all.
    Tree1_BeforeLabelEdit(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(form.Tree1->editTriggers(), QAbstractItemView::NoEditTriggers);
}

} // namespace
