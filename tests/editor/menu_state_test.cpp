/*
 * Tests which MainForm menu items are enabled, checked or visible, depending on the website, the
 * mode and the selection, over the ModesFixture website. Each test opens a page in Create mode and
 * selects text or an element by name. It then emits a menu's aboutToShow or calls its click
 * handler and reads the items' states. Some tests also trigger a command and check its effect on
 * the document, on the saved files or on the scripted messages. Item states are read through the
 * fixture's buttonEnabled via on().
 */
#include "modes_fixture.h"

#include "editor/menu_state.h"

#include <QAction>
#include <QMenu>

using namespace veld;

namespace {

class MenuStateTest : public test::ModesFixture {
protected:
    bool on(QAction *item) { return buttonEnabled(item); }
};

} // namespace

TEST_F(MenuStateTest, WholeMenusByWebsiteAndMode)
{
    // menu_stato(false) is the state with no website: every listed action is off and the four mode
    // controls are hidden. menu_stato(true) turns them all on and shows pBrowse. mnu_rilascio_ftp
    // stays off in both states.
    form.menu_stato(false);
    QList<QAction *> switched = {form.Salva_Modello, form.Edit->menuAction(), form.Livelli->menuAction(),
                                 form.collega->menuAction(), form.Vid->menuAction(),
                                 form.Formato->menuAction(), form.mnu_marchio->menuAction(),
                                 form.Strumenti->menuAction(), form.Modalità->menuAction(),
                                 form.copiaprog, form.salva, form.salva_con_nome2, form.salva_con_nome,
                                 form.mnu_ins_pulsante, form.Upload->menuAction(), form.mnu_elimina_modello};
    for (QAction *a : switched)
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(form.mnu_rilascio_ftp->isEnabled());
    for (QWidget *w : {static_cast<QWidget *>(form.pEdit), static_cast<QWidget *>(form.lblEdit),
                       static_cast<QWidget *>(form.pBrowse), static_cast<QWidget *>(form.lblBrowse)})
        EXPECT_FALSE(w->isVisibleTo(&form));

    form.menu_stato(true);
    for (QAction *a : switched)
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(form.mnu_rilascio_ftp->isEnabled());
    EXPECT_TRUE(form.pBrowse->isVisibleTo(&form));
    EXPECT_TRUE(createModeOn(form));

    // After menu_NAV, the listed menus are off and only Modalità is still enabled.
    menu_NAV();
    for (QMenu *m : {form.Gestione_File, form.Edit, form.Livelli, form.collega, form.Vid, form.Formato,
                     form.Strumenti})
        EXPECT_FALSE(m->menuAction()->isEnabled()) << m->objectName().toStdString();
    EXPECT_TRUE(form.Modalità->menuAction()->isEnabled());
}

TEST_F(MenuStateTest, EditMenuOpensWithTheStateOfTheSelection)
{
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    selectText(QStringLiteral("Hello"));
    // Emitting aboutToShow shows no menu on screen; the states are read as that signal left them.
    emit form.Edit->aboutToShow();
    // With text selected, EditSub[3] and EditSub[9] are on, EditSub[0] is off, and the image and
    // popup sizing items are off.
    EXPECT_TRUE(on(form.EditSub[3]));
    EXPECT_TRUE(on(form.EditSub[9]));
    EXPECT_FALSE(on(form.EditSub[0]));
    EXPECT_FALSE(on(form.mnu_dim_imm));
    EXPECT_FALSE(on(form.mnu_resize_popup));

    // Once the image mc1 is selected, Edit_Click enables the image size and position items, while
    // popup resize stays off.
    ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("mc1")));
    Edit_Click();
    EXPECT_TRUE(on(form.mnu_dim_imm));
    EXPECT_TRUE(on(form.mnu_pos_imm));
    EXPECT_FALSE(on(form.mnu_resize_popup));

    // On an external page only Search, Delete File and Show Website structure remain.
    page(site + QStringLiteral("§_y_Partner.htm"), productsPage());
    openInCreateMode(QStringLiteral("_y_Partner.htm"));
    ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("mc1")));
    Edit_Click();
    // Each of these Edit items must be off even though an image is selected.
    for (int i : {0, 1, 3, 4, 5, 6})
        EXPECT_FALSE(on(form.EditSub[i])) << i;
    EXPECT_FALSE(on(form.mnu_dim_imm));
    EXPECT_TRUE(on(form.EditSub[9]));
    EXPECT_TRUE(on(form.mnu_cancella_file));
    EXPECT_TRUE(on(form.mnu_show_structure));
}

TEST_F(MenuStateTest, InsertAndActiveButtonMenusKeepWhatTheyDoNotDecide)
{
    // mr1 is renamed pu1, so the element selected below is one named pu1. Strumenti opens before
    // InsertButton_g, as the menus do on screen.
    page(products, productsPage().replace(QStringLiteral("name=mr1"), QStringLiteral("name=pu1")));
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("pu1")));
    emit form.Strumenti->aboutToShow();
    emit form.InsertButton_g->aboutToShow();
    EXPECT_TRUE(on(form.mnu_riproduci));
    EXPECT_FALSE(on(form.mnu_sposta));
    EXPECT_TRUE(on(form.mnu_canc_pulsante));
    EXPECT_TRUE(on(form.mnu_didascalia));

    // An image: the Active Button items stay as the last opening left them.
    ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("mc1")));
    // The handlers are called in the same order as the signals above.
    strumenti_click();
    InsertButton_g_Click();
    EXPECT_TRUE(on(form.mnu_riproduci));
    EXPECT_FALSE(on(form.mnu_sposta));
    EXPECT_TRUE(on(form.mnu_riproduci_marchio));
    EXPECT_FALSE(on(form.mnu_canc_marchio));

    // A caret: the link status is off, so are the three items.
    form.DHTMLEdit1->clearSelection();
    InsertButton_g_Click();
    EXPECT_FALSE(on(form.mnu_riproduci));
    EXPECT_FALSE(on(form.mnu_canc_pulsante));
}

TEST_F(MenuStateTest, FormatMenuFollowsTheToolbar)
{
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    // With the toolbar disabled, opening Format must leave every listed format item off.
    form.Disable_Toolbar();
    emit form.Formato->aboutToShow();
    for (QAction *a : {form.F_Carattere, form.mnu_grassetto, form.mnu_corsivo, form.mnu_leftjustify,
                       form.mnu_centerjustify, form.mnu_rightjustify, form.MANDA_COL->menuAction()})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();

    // The text is selected, the pointer reported over the surface and DisplayChanged sent before
    // Format opens. The items are then on, and left alignment is the ticked one.
    selectText(QStringLiteral("Hello"));
    form.DHTMLEdit1->mouseOver();
    DHTMLEdit1_DisplayChanged();
    Formato_Click();
    EXPECT_TRUE(form.mnu_grassetto->isEnabled());
    EXPECT_TRUE(form.mnu_leftjustify->isChecked());
    EXPECT_FALSE(form.mnu_centerjustify->isChecked());

    // Triggering centre alignment and sending DisplayChanged again moves the tick from left to
    // centre.
    form.mnu_centerjustify->trigger();
    DHTMLEdit1_DisplayChanged();
    Formato_Click();
    EXPECT_FALSE(form.mnu_leftjustify->isChecked());
    EXPECT_TRUE(form.mnu_centerjustify->isChecked());

    // Cancelling the colour dialog changes nothing and says nothing.
    const QString before = form.DHTMLEdit1->DocumentHTML();
    // With no colour answer scripted, the first trigger counts as a cancel. Once yellow is
    // scripted, the HTML must contain #FFFF00 in either case.
    form.Col_Back->trigger();
    EXPECT_EQ(form.DHTMLEdit1->DocumentHTML(), before);
    EXPECT_TRUE(ui->boxes().isEmpty());
    ui->answerColor(QColor(Qt::yellow));
    form.Col_Back->trigger();
    EXPECT_TRUE(form.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("#FFFF00"), Qt::CaseInsensitive));
}

TEST_F(MenuStateTest, CopySavesAndReloadsThePage)
{
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    selectText(QStringLiteral("Hello"));
    // The typed text replaces the selected "Hello", giving "Copied visitors" in the page.
    ASSERT_TRUE(form.DHTMLEdit1->typeText(QStringLiteral("Copied")));
    selectText(QStringLiteral("Copied"));
    form.EditSub[4]->trigger();
    settle();
    // After the copy, the published copy contains the new words and the twin matches the surface's
    // HTML up to surrounding whitespace.
    EXPECT_TRUE(text(site + QStringLiteral("_4_Products.htm")).contains(QStringLiteral("Copied visitors")));
    EXPECT_EQ(text(products).trimmed().toStdString(), form.DHTMLEdit1->DocumentHTML().trimmed().toStdString());
    // The words copied stay selected in the page read again.
    EXPECT_EQ(form.DHTMLEdit1->DOM().selection().createRange().text(), QStringLiteral("Copied"));
}

TEST_F(MenuStateTest, LevelsAndItemsWithoutAnEditingCommand)
{
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("mc1")));
    // mc1 starts at Z-INDEX 2, so a value below 2 shows that it was lowered.
    form.D2DSub[1]->trigger(); // Bring Down
    EXPECT_LT(form.DHTMLEdit1->DOM().getElementsByName(QStringLiteral("mc1")).first().style().zIndex().toInt(), 2);

    // Ripristina is made visible and enabled first so that its trigger can run.
    form.Ripristina->setVisible(true);
    form.Ripristina->setEnabled(true);
    form.Ripristina->trigger();
    TableSub_Click(0);
    // Between them, the two commands must leave exactly one message and exactly one modal dialog,
    // InsertTableDlg.
    EXPECT_EQ(ui->boxTexts(), QStringList({QStringLiteral("Not yet available.")}));
    EXPECT_EQ(ui->modals(), QStringList({QStringLiteral("InsertTableDlg")}));
}
