/*
 * Tests the floating menu tree, frmTree, over a vertical menu written into media\img as
 * menuitem.js, vant.css and buildmenu.js. Entry captions are indented four dots per level, and the
 * tree hangs them under a root shown as "Shop". Tests move entries with cmdLeft/cmdRight and check
 * the resulting shape. They also check what cmdUpdateMenu_Click hands to the frmMenuVertical
 * editor, both with and without buildmenu.js.
 */
#include "site_fixture.h"

#include "menus/frm_menu_vertical.h"
#include "menus/menu_vertical.h"
#include "pages/frm_tree.h"
#include "pages/menu_tree_editing.h"
#include "pages/site_tree.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

using namespace veld;

namespace {

class MenuTreeTest : public test::SiteFixture {
protected:
    const QString images = site + QStringLiteral("media\\img\\");

    // The website's vertical menu as the editor writes it, shown in the floating tree.
    frmTree &menuView(const QList<MenuEntry> &entries, bool colours = true)
    {
        files::makeFolder(site + QStringLiteral("media"));
        files::makeFolder(images);
        drive.putText(images + QStringLiteral("menuitem.js"), menuItemJs(entries));
        // The text colour "#000080" and the hover colour "#FF0000" written here are what the
        // editor's colours report in the update test.
        drive.putText(images + QStringLiteral("vant.css"),
                      kMenuCssText + QStringLiteral("#000080} //8388608 \r\n") + kMenuCssHover
                          + QStringLiteral("#FF0000; font-size: 8pt} //255 \r\n"));
        drive.putText(images + QStringLiteral("buildmenu.js"),
                      QStringLiteral("var colorNormal = \"#EEEEEE\"; //15658734 // menu pad color\r\n"
                                     "var colorHighlighted = \"#CCCCFF\"; // menu highlighted item color\r\n"
                                     "var colorTopLine = \"#FFFFFF\"; //16777215 // separator upper line color\r\n"
                                     "var colorBottomLine = \"#FFFFFF\"; //16777215 // separator lower line color\r\n"));
        if (!colours)
            files::deleteFile(images + QStringLiteral("buildmenu.js"));
        frmTree &window = frmTree::instance();
        window.CaricaTree();
        return window;
    }

    static QList<MenuEntry> sample()
    {
        // Each entry is caption, tooltip, link. Entries with no link are found in the tree by
        // tooltip ("A", "A1"); the others are found by file name.
        return {{QStringLiteral("A"), QStringLiteral("A"), {}},
                {QStringLiteral("....A1"), QStringLiteral("A1"), {}},
                {QStringLiteral("........A11"), QStringLiteral("A11"), QStringLiteral("_4_A11.htm")},
                {QStringLiteral("....A2"), QStringLiteral("A2"), QStringLiteral("_4_A2.htm")},
                {QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("_4_B.htm")}};
    }

    // "text<parent" for every node below the root, in order.
    static QStringList shape(const QTreeWidget *tree)
    {
        QStringList out;
        // The root has no parent and is skipped, so the list starts with the top entries.
        for (QTreeWidgetItem *node : treeNodes(tree))
            if (node->parent())
                out << node->text(0) + u'<' + node->parent()->text(0);
        return out;
    }

    void select(frmTree &window, const QString &key)
    {
        // An ASSERT inside this void helper ends only the helper, not the calling test.
        QTreeWidgetItem *node = findTreeNode(window.Tree1, key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        window.Tree1->setCurrentItem(node);
        // Tree1_Click is called after setCurrentItem, as a real click would, so that the buttons
        // are re-enabled to match the selection.
        window.Tree1_Click();
    }
};

TEST_F(MenuTreeTest, EntriesMoveUpAfterTheirParentAndDownUnderTheirSibling)
{
    frmTree &w = menuView(sample());
    ASSERT_EQ(shape(w.Tree1), (QStringList{QStringLiteral("A<Shop"), QStringLiteral("A1<A"), QStringLiteral("A11<A1"),
                                           QStringLiteral("A2<A"), QStringLiteral("B<Shop")}));
    // The buttons follow the selected entry's level.
    struct Case {
        const char *key;
        bool left, right;
    } cases[] = {{"A", false, false}, {"_4_B.htm", false, true}, {"A1", true, false},
                 {"_4_A2.htm", true, true}, {"_4_A11.htm", true, false}};
    for (const Case &c : cases) {
        select(w, QString::fromLatin1(c.key));
        EXPECT_EQ(w.cmdLeft->isEnabled(), c.left) << c.key;
        EXPECT_EQ(w.cmdRight->isEnabled(), c.right) << c.key;
    }

    // A third-level entry goes under its top ancestor, right after its former parent.
    select(w, QStringLiteral("_4_A11.htm"));
    // A11 goes up to A, placed right after A1.
    w.cmdLeft_Click();
    EXPECT_EQ(shape(w.Tree1), (QStringList{QStringLiteral("A<Shop"), QStringLiteral("A1<A"), QStringLiteral("A11<A"),
                                           QStringLiteral("A2<A"), QStringLiteral("B<Shop")}));
    // A second-level entry becomes a top entry after its parent, with its sub-entries.
    select(w, QStringLiteral("_4_A11.htm"));
    w.cmdRight_Click(); // under A1 again
    select(w, QStringLiteral("A1"));
    // A1 becomes a top entry after A and keeps A11 beneath it; the selection stays on A1.
    w.cmdLeft_Click();
    EXPECT_EQ(w.Tree1->currentItem()->text(0), QStringLiteral("A1"));
    EXPECT_EQ(shape(w.Tree1), (QStringList{QStringLiteral("A<Shop"), QStringLiteral("A2<A"), QStringLiteral("A1<Shop"),
                                           QStringLiteral("A11<A1"), QStringLiteral("B<Shop")}));
    // Down: the last child of the previous sibling; never a fourth level.
    select(w, QStringLiteral("_4_B.htm"));
    // The top entries are A, A1, B, so B goes under A1, its previous sibling, as its last child.
    // Then A1 goes under A, after A2.
    w.cmdRight_Click();
    select(w, QStringLiteral("A1"));
    w.cmdRight_Click();
    EXPECT_EQ(shape(w.Tree1), (QStringList{QStringLiteral("A<Shop"), QStringLiteral("A2<A"), QStringLiteral("A1<A"),
                                           QStringLiteral("A11<A1"), QStringLiteral("B<A1")}));
    // A1 has children, so moving it under A2 would put them at a fourth level; the move is
    // refused.
    EXPECT_FALSE(menuTreeMoveDown(w.Tree1, findTreeNode(w.Tree1, QStringLiteral("A1"))));
    // The root and top entries do not move up.
    select(w, QStringLiteral("A"));
    w.cmdLeft_Click();
    EXPECT_EQ(shape(w.Tree1).first(), QStringLiteral("A<Shop"));
}

TEST_F(MenuTreeTest, UpdateMenuHandsTheTreeAndTheColoursToTheEditor)
{
    frmTree &w = menuView(sample());
    QList<MenuEntry> seen;
    QString caption;
    MenuColours colours;
    ui->onModal(QStringLiteral("frmMenuVertical"), [&](QDialog *d) {
        auto *editor = static_cast<frmMenuVertical *>(d);
        seen = editor->entries();
        caption = editor->cmdConferma->text();
        colours = editor->colours();
        editor->cmdAnnulla_Click();
        return editor->result();
    });
    // The editor gets the tree back as dotted captions. An entry with no link gets its tooltip as
    // its link, giving "A|A|A". The confirm button reads "Update", and the colours come from
    // buildmenu.js and vant.css.
    w.cmdUpdateMenu_Click();
    ASSERT_EQ(seen.size(), 5);
    QStringList rows;
    for (const MenuEntry &e : seen)
        rows << e.caption + u'|' + e.toolTip + u'|' + e.link;
    EXPECT_EQ(rows, (QStringList{QStringLiteral("A|A|A"), QStringLiteral("....A1|A1|A1"),
                                 QStringLiteral("........A11|A11|_4_A11.htm"), QStringLiteral("....A2|A2|_4_A2.htm"),
                                 QStringLiteral("B|B|_4_B.htm")}));
    EXPECT_EQ(caption, QStringLiteral("Update"));
    EXPECT_EQ(colours.normal, QStringLiteral("#EEEEEE"));
    EXPECT_EQ(colours.text, QStringLiteral("#000080"));
    EXPECT_EQ(colours.textHighlighted, QStringLiteral("#FF0000"));
    // Untouched slots keep the files' colours: their numbers stay empty.
    EXPECT_TRUE(colours.normalNumber.isEmpty());
}

TEST_F(MenuTreeTest, CaptionsOutsideTheCodePageReachTheTreeAsTyped)
{
    const QString name = QStringLiteral("Łódź \"Shop\"");
    // The quote and the letters outside the code page survive menuitem.js, appearing in the tree
    // caption and in the file-name key.
    frmTree &w = menuView({{name, name, {}}, {QStringLiteral("....Kraków"), QStringLiteral("Kraków"), QStringLiteral("_4_Kraków.htm")}});
    EXPECT_EQ(shape(w.Tree1), (QStringList{name + QStringLiteral("<Shop"), QStringLiteral("Kraków<") + name}));
    EXPECT_NE(findTreeNode(w.Tree1, QStringLiteral("_4_Kraków.htm")), nullptr);
}

TEST_F(MenuTreeTest, UpdateMenuWithoutTheMenuFilesFillsOnlyTheLists)
{
    frmTree &w = menuView(sample(), false);
    // Without buildmenu.js the floating tree lists the pages: nothing to hand over.
    int shown = 0;
    QString caption;
    ui->onModal(QStringLiteral("frmMenuVertical"), [&](QDialog *d) {
        ++shown;
        caption = static_cast<frmMenuVertical *>(d)->cmdConferma->text();
        return int(QDialog::Rejected);
    });
    w.cmdUpdateMenu_Click();
    // The editor is still shown once, with its ordinary "OK" caption in place of "Update".
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(caption, QStringLiteral("OK"));
}

} // namespace
