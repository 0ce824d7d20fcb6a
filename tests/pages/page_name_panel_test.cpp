// The status bar's page-name panel names the page the window shows, after
// every command that saves or changes it.
#include "page_ops_fixture.h"

#include "editor/page_files.h"
#include "links/popup_commands.h"
#include "pages/tree_panel.h"

#include <QAction>
#include <QTreeWidget>

using namespace veld;

namespace {

class PageNamePanelTest : public test::PageOpsFixture {
protected:
    QString panel() const { return form.StatusBar1->panelText(4); }

    void selectWords(const QString &words)
    {
        TextRange r = form.DHTMLEdit1->DOM().body().createTextRange();
        ASSERT_TRUE(r.findText(words)) << words.toStdString();
        r.select();
    }
};

} // namespace

TEST_F(PageNamePanelTest, ThePanelFollowsThePageThroughTheCommandsThatSaveOrChangeIt)
{
    newWebsite();
    newPage(QStringLiteral("Products"));
    put(QStringLiteral("§_x_Offer.htm"));
    put(QStringLiteral("_x_Offer.htm"));
    CaricaTree();
    // The page opened as every command opens one.
    ASSERT_TRUE(Carica_Modello(site, QStringLiteral("_4_Products.htm")));
    QCoreApplication::processEvents();
    ASSERT_EQ(panel(), QStringLiteral("Products.htm"));

    // Edit > Copy and Edit > Paste of words of the page.
    selectWords(QStringLiteral("Click on this text"));
    form.EditSub[4]->trigger();
    form.EditSub[5]->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel(), QStringLiteral("Products.htm")) << "after Edit > Paste";

    // Link to Popup: the page is saved, the picker shown and closed.
    selectWords(QStringLiteral("Click on this text"));
    ui->onModal(QStringLiteral("frm_collegamento_popup"), [](QDialog *d) {
        static_cast<frm_collegamento *>(d)->CancelButton_Click();
        return int(QDialog::Rejected);
    });
    mnu_link_popup_Click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(ui->modals().contains(QStringLiteral("frm_collegamento_popup")));
    EXPECT_EQ(panel(), QStringLiteral("Products.htm")) << "after the Link to Popup picker";

    // Pages > Add Page: the next page of the group, opened.
    files::copyFile(site + QStringLiteral("_§_1_card.htm"), site + QStringLiteral("_§_4_Plain_card.htm"));
    ui->answers({mb::Yes});
    Add_Pag_Click();
    QCoreApplication::processEvents();
    ASSERT_EQ(openPage(), site + QStringLiteral("§_4_Products_page 2_.htm")) << ui->boxTexts().join(u'|').toStdString();
    EXPECT_EQ(panel(), QStringLiteral("Products_page 2_.htm")) << "after Add Page";

    // A double click on the home page's node in the site tree.
    CaricaTree();
    QTreeWidgetItem *home = findTreeNode(form.Tree1, QStringLiteral("index.htm"));
    ASSERT_NE(home, nullptr);
    form.Tree1->setCurrentItem(home);
    Tree1_DblClick(form.Tree1, true);
    QCoreApplication::processEvents();
    ASSERT_EQ(openPage(), site + QStringLiteral("çindex.htm"));
    EXPECT_EQ(panel(), QStringLiteral("index.htm")) << "after opening a page from the tree";
}
