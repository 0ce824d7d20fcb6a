/*
 * Tests the page name rules and the smaller page dialogs: Frm_Nuova_Scheda, the model chooser
 * Frm_Selezione_Iniziale, the link question frm_Messaggio and the unlinked-pages list
 * frm_Page_No_Link. The pure functions pageNameRefusal, pageNameAnswer and Model_List_Item are
 * checked against tables. The dialogs are checked by calling their click and key handlers directly
 * and reading bConferma, sRisultato, sRisultato2 or form.bRis. The chooser is reached through
 * instance(), and isLoaded() shows whether an answer unloaded it.
 */
#include "site_fixture.h"

#include "pages/frm_messaggio.h"
#include "pages/frm_nuova_scheda.h"
#include "pages/frm_page_no_link.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace veld;

namespace {

using DialogTest = test::SiteFixture;

const QString kInUse = QStringLiteral(
    "Invalid page name. Do not type words used in the name of other pages of the Website.");
const QString kLength = QStringLiteral("Choose a name with at least 3 characters and maximum 63");

// A name must be 3 to 63 characters long. A name is in use if, ignoring case, it appears anywhere
// inside an existing page name: "act_u" sits in "Contact_us", and "index" in the home files. A
// model name such as "Shop" does not count, and "Contacts" is not contained in any page name.
TEST(PageNameRules, RefusesShortLongUsedAndReservedNames)
{
    const QStringList folder{QString::fromUtf8("çindex.htm"), QStringLiteral("index.htm"),
                             QString::fromUtf8("§_4_Contact_us.htm"), QStringLiteral("_4_Contact_us.htm"),
                             QString::fromUtf8("_§_5_Shop_card.htm")};
    const struct {
        QString name;
        QString refusal;
    } cases[] = {
        {QStringLiteral("ab"), kLength},
        {QString(63, QLatin1Char('x')), QString()},
        {QString(64, QLatin1Char('x')), kLength},
        {QStringLiteral("Contact"), kInUse},
        {QStringLiteral("contact_us"), kInUse},
        {QStringLiteral("act_u"), kInUse},
        {QStringLiteral("index"), kInUse},
        {QStringLiteral("Contacts"), QString()},
        {QStringLiteral("Shop"), QString()}, // a model's name
    };
    for (const auto &c : cases)
        EXPECT_EQ(pageNameRefusal(c.name, folder), c.refusal) << c.name.toStdString();

    // An empty folder list tests the character rules alone: a trailing space and a forbidden
    // character each get their own ending.
    const QString trailing = pageNameRefusal(QStringLiteral("Products "), {});
    EXPECT_TRUE(trailing.startsWith(QStringLiteral("Invalid name. Change ")));
    EXPECT_TRUE(trailing.endsWith(QStringLiteral(" or Cancel the space after the name")));
    const QString forbidden = pageNameRefusal(QStringLiteral("Pro/ducts"), {});
    EXPECT_TRUE(forbidden.startsWith(QStringLiteral("Invalid name. Change ")));
    EXPECT_TRUE(forbidden.endsWith(QStringLiteral(" or choose another name.")));
}

// Only a lower-case ".html" or ".htm" is removed; "Products.HTM" comes back unchanged.
TEST(PageNameRules, AnswerDropsAnExactPageExtension)
{
    EXPECT_EQ(pageNameAnswer(QStringLiteral("Products.html")), QStringLiteral("Products"));
    EXPECT_EQ(pageNameAnswer(QStringLiteral("Products.htm")), QStringLiteral("Products"));
    EXPECT_EQ(pageNameAnswer(QStringLiteral("Products.HTM")), QStringLiteral("Products.HTM"));
}

TEST_F(DialogTest, NameDialogStaysOpenOnARefusalAndAnswersOnOkCancelOrClose)
{
    put(QString::fromUtf8("§_4_Contact_us.htm"));
    {
        Frm_Nuova_Scheda dialog;
        EXPECT_EQ(dialog.Text1->maxLength(), 63);
        dialog.Text1->setText(QStringLiteral("Contact"));
        dialog.OKButton_Click();
        EXPECT_EQ(ui->boxTexts(), QStringList{kInUse});
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_FALSE(bConferma);
        // A page extension holds a forbidden point.
        dialog.Text1->setText(QStringLiteral("Products.htm"));
        dialog.OKButton_Click();
        EXPECT_FALSE(bConferma);
        EXPECT_TRUE(ui->boxTexts().last().startsWith(QStringLiteral("Invalid name. Change '.'")));
        dialog.Text1->setText(QStringLiteral("Products"));
        dialog.OKButton_Click();
        EXPECT_TRUE(bConferma);
        EXPECT_EQ(sRisultato, QStringLiteral("Products"));
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    }
    {
        Frm_Nuova_Scheda dialog;
        // Key code 27, Esc, closes the dialog without an answer.
        dialog.Form_KeyDown(27);
        EXPECT_FALSE(bConferma);
        EXPECT_EQ(sRisultato, QString());
    }
    {
        // The answers are preset so the checks show that closing the window clears them.
        bConferma = true;
        sRisultato = QStringLiteral("x");
        Frm_Nuova_Scheda dialog;
        dialog.show();
        dialog.close();
        EXPECT_FALSE(bConferma);
        EXPECT_EQ(sRisultato, QString());
    }
}

TEST_F(DialogTest, NameDialogHelpOnlyUnderItsTwoCaptions)
{
    // With the network marked alive, F1 (112) starts nothing under "Page Name" but starts one
    // process under "Rename Page". That process's arguments name the info page.
    shell->networkAlive = true;
    Frm_Nuova_Scheda dialog;
    dialog.setWindowTitle(QStringLiteral("Page Name"));
    dialog.Form_KeyDown(112);
    EXPECT_TRUE(shell->started.isEmpty());
    dialog.setWindowTitle(QStringLiteral("Rename Page"));
    dialog.Form_KeyDown(112);
    ASSERT_EQ(shell->started.size(), 1);
    EXPECT_TRUE(shell->started.first().arguments.join(QLatin1Char(' ')).contains(QStringLiteral("_6_Info Argumen.htm")));
}

// "_§_<n>_<name>_card.htm" gives "<n>_<name>" with leading zeros dropped, and card 4 with no name
// gives "4_Interfaccia 4_". Cards 1, 2 and 3, names holding a double underscore, and files outside
// the model pattern give an empty string.
TEST(ModelListItem, NamesTheListedModels)
{
    const struct {
        const char *file;
        const char *item;
    } cases[] = {
        {"_§_5_Shop_card.htm", "5_Shop"},       {"_§_4_card.htm", "4_Interfaccia 4_"},
        {"_§_05_Shop_card.htm", "5_Shop"},      {"_§_12_My Page_card.htm", "12_My Page"},
        {"_§_1_card.htm", ""},                  {"_§_2_card.htm", ""},
        {"_§_3_Old_card.htm", ""},              {"_§_6_My__Page_card.htm", ""},
        {"Standard_Interface_card.htm", ""},    {"§_4_Products.htm", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Model_List_Item(QString::fromUtf8(c.file)), QString::fromUtf8(c.item)) << c.file;
}

TEST_F(DialogTest, ChooserListsTheModelsAndAnswersTheChosenFile)
{
    for (const char *name : {"_§_1_card.htm", "_§_2_card.htm", "_§_3_Old_card.htm", "_§_4_card.htm",
                             "_§_5_Shop_card.htm", "_§_6_My__Page_card.htm"})
        put(QString::fromUtf8(name));
    Frm_Selezione_Iniziale &chooser = Frm_Selezione_Iniziale::instance();
    chooser.fCaricaModelli();
    // Only the two files with a list item are shown. The first is selected, optApriEsistente is
    // checked and sRisultato2 is "1".
    ASSERT_EQ(chooser.Elenco->count(), 2);
    EXPECT_EQ(chooser.Elenco->item(0)->text(), QStringLiteral("4_Interfaccia 4_"));
    EXPECT_EQ(chooser.Elenco->item(1)->text(), QStringLiteral("5_Shop"));
    EXPECT_TRUE(chooser.optApriEsistente->isChecked());
    EXPECT_EQ(chooser.Elenco->currentRow(), 0);
    EXPECT_EQ(sRisultato2, QStringLiteral("1"));

    // Nothing selected: the chooser stays.
    chooser.Elenco->clearSelection();
    chooser.Ok_Click();
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Select a model.")});
    // With no selection, OK shows "Select a model." and keeps the chooser loaded. An accepted
    // answer unloads it.
    EXPECT_TRUE(Frm_Selezione_Iniziale::isLoaded());

    chooser.Elenco->setCurrentRow(1);
    chooser.Ok_Click();
    EXPECT_TRUE(bConferma);
    EXPECT_EQ(sRisultato, QString::fromUtf8("_§_5_Shop_card.htm"));
    EXPECT_FALSE(Frm_Selezione_Iniziale::isLoaded());
}

// Without models, the blank-page option is checked and the list is disabled, so OK answers the
// card-1 file. Closing a fresh instance then clears both bConferma and sRisultato.
TEST_F(DialogTest, ChooserWithoutModelsOffersTheBlankPage)
{
    Frm_Selezione_Iniziale &chooser = Frm_Selezione_Iniziale::instance();
    chooser.fCaricaModelli();
    EXPECT_TRUE(chooser.optPaginaVuota->isChecked());
    EXPECT_FALSE(chooser.Elenco->isEnabled());
    chooser.Ok_Click();
    EXPECT_TRUE(bConferma);
    EXPECT_EQ(sRisultato, QString::fromUtf8("_§_1_card.htm"));

    // Closing the window answers nothing.
    Frm_Selezione_Iniziale &again = Frm_Selezione_Iniziale::instance();
    again.show();
    again.close();
    EXPECT_FALSE(bConferma);
    EXPECT_EQ(sRisultato, QString());
}

// Website and Slide set their answers without showing the chooser and without unloading it.
TEST_F(DialogTest, PresetAnswersLeaveTheChooserLoadedAndHidden)
{
    Frm_Selezione_Iniziale::instance().setWindowTitle(QStringLiteral("New Page"));
    Frm_Selezione_Iniziale::instance().Website();
    EXPECT_EQ(sRisultato, QString::fromUtf8("_çMenu.htm"));
    EXPECT_EQ(sRisultato2, QStringLiteral("1"));
    Frm_Selezione_Iniziale::instance().Slide();
    EXPECT_EQ(sRisultato, QString::fromUtf8("_§_2_card.htm"));
    EXPECT_TRUE(Frm_Selezione_Iniziale::isLoaded());
    EXPECT_FALSE(Frm_Selezione_Iniziale::instance().isVisible());
}

// OK sets form.bRis. Annulla, Esc and the close box each clear it; bRis is preset to true so each
// way proves the clearing.
TEST_F(DialogTest, LinkQuestionAnswersInTheMainWindow)
{
    {
        frm_Messaggio question;
        question.cmdOK_Click();
        EXPECT_TRUE(form.bRis);
    }
    for (int way = 0; way < 3; ++way) {
        form.bRis = true;
        frm_Messaggio question;
        if (way == 0)
            question.cmdAnnulla_Click();
        else if (way == 1)
            question.Form_KeyDown(27);
        else {
            question.show();
            question.close();
        }
        EXPECT_FALSE(form.bRis) << way;
    }
}

TEST_F(DialogTest, UnlinkedPagesListIsSortedAndEachAnswerLeavesItsResults)
{
    frm_Page_No_Link list;
    // AddItem keeps the list sorted without regard to case. The help tooltip text changes once the
    // mouse moves over the button.
    for (const char *name : {"Products.htm", "about.htm", "Contact.htm", "gallery.htm"})
        list.AddItem(QString::fromUtf8(name));
    QStringList shown;
    for (int i = 0; i < list.lstElenco->count(); ++i)
        shown << list.lstElenco->item(i)->text();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("about.htm"), QStringLiteral("Contact.htm"),
                                  QStringLiteral("gallery.htm"), QStringLiteral("Products.htm")}));
    EXPECT_EQ(list.cmdHelp->toolTip(), QStringLiteral("Guida Elenco delle Pagine"));
    list.cmdHelp_MouseMove();
    EXPECT_EQ(list.cmdHelp->toolTip(), QStringLiteral("Help List of Pages to Link"));

    enum Way { Ok, Ignore, Esc, CloseBox };
    const struct {
        Way way;
        bool conferma;
        bool emptied;
    } cases[] = {{Ok, true, false}, {Ignore, false, true}, {Esc, false, false}, {CloseBox, false, true}};
    for (const auto &c : cases) {
        // bConferma starts opposite to the expected value, so each case proves the dialog set it.
        bConferma = !c.conferma;
        sRisultato = QStringLiteral("a");
        sRisultato2 = QStringLiteral("b");
        frm_Page_No_Link dialog;
        switch (c.way) {
        case Ok: dialog.OKButton_Click(); break;
        case Ignore: dialog.CancelButton_Click(); break;
        case Esc: dialog.Form_KeyDown(27); break;
        case CloseBox: dialog.show(); dialog.close(); break;
        }
        EXPECT_EQ(bConferma, c.conferma) << c.way;
        EXPECT_EQ(sRisultato.isEmpty() && sRisultato2.isEmpty(), c.emptied) << c.way;
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
