/*
 * Drives page creation end to end on a site fixture. Nuova_Vid_M_Click and NUOVA_VIDEATA open
 * modal dialogs, which NewPageTest answers through ui->onModal handlers scripted by its fields.
 * Each test then checks the files in the site folder, the open page, the docked and floating
 * trees, and the globals bConferma, sRisultato and sRisultato2. The file also covers the helpers
 * newPagePrefix, strip_estensione, modelBodyParts and mergeModelBody, and how vid_click enables
 * the page menu. Fields must be set before the command runs, because the handlers read them only
 * when their dialog shows.
 */
#include "site_fixture.h"

#include "links/frm_collegamento.h"
#include "pages/frm_messaggio.h"
#include "pages/frm_nuova_scheda.h"
#include "pages/go_to_page.h"
#include "pages/page_commands.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace veld;

namespace {

// The constructor registers answers for the chooser, the name dialog and the link question. A test
// can replace any of them with a later onModal call under the same dialog name.
class NewPageTest : public test::SiteFixture {
protected:
    // Each name dialog takes the first remaining name. Once the list is empty, the dialog is
    // cancelled and the command stops there.
    QStringList names;  // answers of the name dialog, in turn
    QString model;      // list item to choose; "" = Blank Page
    // Picks the answer to the link question: true clicks cmdOK, false clicks cmdAnnulla.
    bool linkNow = false;
    // Counts the name dialogs shown, so a test can tell whether a cancelled chooser stopped the
    // command before the name was asked.
    int nameDialogs = 0;
    QStringList treeWhenAsked; // the docked tree when the link question showed

    NewPageTest()
    {
        // An empty model picks the blank page. Otherwise the handler selects the list item whose
        // text equals model exactly. A model that is not listed fails the test and cancels the
        // chooser, so the command does not go on with a wrong choice.
        ui->onModal(QStringLiteral("Frm_Selezione_Iniziale"), [this](QDialog *d) {
            auto *chooser = static_cast<Frm_Selezione_Iniziale *>(d);
            if (model.isEmpty()) {
                chooser->optPaginaVuota_Click();
            } else {
                const auto found = chooser->Elenco->findItems(model, Qt::MatchExactly);
                if (found.isEmpty()) {
                    ADD_FAILURE() << "model not listed: " << model.toStdString();
                    chooser->Annulla_Click();
                    return int(QDialog::Rejected);
                }
                chooser->Elenco->setCurrentItem(found.first());
            }
            chooser->Ok_Click();
            return int(QDialog::Accepted);
        });
        ui->onModal(QStringLiteral("Frm_Nuova_Scheda"), [this](QDialog *d) {
            auto *dialog = static_cast<Frm_Nuova_Scheda *>(d);
            // The help button must be hidden whenever the name dialog is opened for a new page.
            EXPECT_FALSE(dialog->cmdHelp->isVisibleTo(dialog));
            ++nameDialogs;
            if (names.isEmpty()) {
                dialog->CancelButton_Click();
                return int(QDialog::Rejected);
            }
            dialog->Text1->setText(names.takeFirst());
            dialog->OKButton_Click();
            return int(QDialog::Accepted);
        });
        ui->onModal(QStringLiteral("frm_Messaggio"), [this](QDialog *d) {
            auto *question = static_cast<frm_Messaggio *>(d);
            // Takes a snapshot of the docked tree at the moment the question appears, so tests can
            // prove the new node was added before the user was asked.
            treeWhenAsked = test::treePages(form.Tree1);
            // Both buttons close the question. The handler always returns Accepted; the choice is
            // carried by which click method ran.
            linkNow ? question->cmdOK_Click() : question->cmdAnnulla_Click();
            return int(QDialog::Accepted);
        });
    }
};

// Each name drives one command. It must produce "§_4_<name>.htm" with "Shop - <name>" as its
// title, the name inside the body font tag and no "Subject..." text left. It must also set
// sTipoPagina to "_4_" and show "<name>.htm" in status panel 4.
TEST_F(NewPageTest, WebsiteWithHomeAndThreePagesShowsThemInTheTreeAndGoesToOne)
{
    newWebsite();
    EXPECT_EQ(openPage(), site + QStringLiteral("çindex.htm"));
    EXPECT_TRUE(text(QStringLiteral("çindex.htm")).contains(QStringLiteral("<title>Shop - Home Page</title>")));
    CaricaTree();
    EXPECT_EQ(form.Tree1->topLevelItem(0)->text(0), QStringLiteral("Shop"));

    names = {QStringLiteral("Products"), QStringLiteral("Contact us"), QStringLiteral("Gallery")};
    // The loop runs over a copy, because the name handler removes entries from the member list
    // while the loop runs.
    for (const QString &name : QStringList(names)) {
        Nuova_Vid_M_Click();
        const QString file = QStringLiteral("§_4_") + name + QStringLiteral(".htm");
        ASSERT_TRUE(bConferma) << name.toStdString();
        EXPECT_EQ(openPage(), site + file);
        const QString page = text(file);
        EXPECT_TRUE(page.contains(QStringLiteral("<title>Shop - ") + name + QStringLiteral("</title>")));
        EXPECT_TRUE(page.contains(QStringLiteral(">") + name + QStringLiteral("</FONT>")));
        EXPECT_FALSE(page.contains(QStringLiteral("Subject...")));
        EXPECT_EQ(form.sTipoPagina, QStringLiteral("_4_"));
        EXPECT_EQ(form.StatusBar1->panelText(4), name + QStringLiteral(".htm"));
        // The tree showed the new page when the user was asked where to link it from.
        EXPECT_TRUE(treeWhenAsked.contains(QStringLiteral("_4_") + name + QStringLiteral(".htm=") + name))
            << treeWhenAsked.join(u'|').toStdString();
    }
    // The commands added the nodes to the tree in view, the last one selected.
    EXPECT_EQ(test::treePages(form.Tree1),
              (QStringList{QStringLiteral("_4_Products.htm=Products"),
                           QStringLiteral("_4_Contact us.htm=Contact us"),
                           QStringLiteral("_4_Gallery.htm=Gallery")}));
    EXPECT_EQ(treeNodeKey(form.Tree1->currentItem()), QStringLiteral("_4_Gallery.htm"));
    // The pages left behind were saved: a reload shows the home page too.
    CaricaTree();
    // After a reload the home node comes first and the rest follow in name order, unlike the
    // creation order shown just above.
    EXPECT_EQ(test::treePages(form.Tree1),
              (QStringList{QStringLiteral("index.htm=index"),
                           QStringLiteral("_4_Contact us.htm=Contact us"),
                           QStringLiteral("_4_Gallery.htm=Gallery"),
                           QStringLiteral("_4_Products.htm=Products")}));
    // Each of the three commands asked the link question once.
    EXPECT_EQ(ui->modals().count(QStringLiteral("frm_Messaggio")), 3);

    // The picker lists each page as "<name>  ;  [page]". Choosing the Products row makes
    // Go_Videata_Click open that page and leave its tree key in sRisultato.
    ui->onModal(QStringLiteral("frm_collegamento"), [](QDialog *d) {
        auto *picker = static_cast<frm_collegamento *>(d);
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("List of the Pages"));
        const auto rows = picker->Elenco->findItems(QStringLiteral("Products  ;  [page]"), Qt::MatchExactly);
        EXPECT_EQ(rows.size(), 1);
        if (!rows.isEmpty())
            picker->Elenco->setCurrentItem(rows.first());
        picker->OKButton_Click();
        return int(QDialog::Accepted);
    });
    Go_Videata_Click();
    EXPECT_EQ(openPage(), site + QStringLiteral("§_4_Products.htm"));
    EXPECT_EQ(sRisultato, QStringLiteral("_4_Products.htm"));
    EXPECT_EQ(sRisultato2, QStringLiteral("1"));
    // Gallery was saved on the way out.
    EXPECT_TRUE(exists(QStringLiteral("_4_Gallery.htm")));
}

// With linkNow set, OK in the question leads to the page picker. The picker handler here cancels
// it.
TEST_F(NewPageTest, YesInTheLinkQuestionOpensThePagePicker)
{
    newWebsite();
    names = {QStringLiteral("Products")};
    linkNow = true;
    ui->onModal(QStringLiteral("frm_collegamento"), [](QDialog *d) {
        static_cast<frm_collegamento *>(d)->CancelButton_Click();
        return int(QDialog::Rejected);
    });
    Nuova_Vid_M_Click();
    EXPECT_TRUE(ui->modals().contains(QStringLiteral("frm_collegamento")));
    // Cancelling the picker leaves the new page open.
    EXPECT_EQ(openPage(), site + QStringLiteral("§_4_Products.htm"));
}

// The first run has an empty names list, so the name dialog cancels. The second run swaps in a
// chooser handler that cancels. nameDialogs staying at 1 shows that the name dialog never opened
// in the second run.
TEST_F(NewPageTest, CancellingTheChooserOrTheNameAddsNothingAndAsksNothing)
{
    newWebsite();
    CaricaTree();
    const QStringList before = test::treePages(form.Tree1);

    // Name dialog cancelled.
    Nuova_Vid_M_Click();
    EXPECT_FALSE(bConferma);
    EXPECT_EQ(sRisultato, QString());
    EXPECT_EQ(nameDialogs, 1);

    // Chooser cancelled.
    ui->onModal(QStringLiteral("Frm_Selezione_Iniziale"), [](QDialog *d) {
        static_cast<Frm_Selezione_Iniziale *>(d)->Annulla_Click();
        return int(QDialog::Rejected);
    });
    Nuova_Vid_M_Click();
    EXPECT_FALSE(bConferma);
    EXPECT_EQ(nameDialogs, 1);

    EXPECT_EQ(test::treePages(form.Tree1), before);
    EXPECT_FALSE(ui->modals().contains(QStringLiteral("frm_Messaggio")));
    EXPECT_EQ(openPage(), site + QStringLiteral("çindex.htm"));
    // The open page was saved before the chooser.
    EXPECT_TRUE(exists(QStringLiteral("index.htm")));
    // Neither cancelled run left a file with the "§_4_" prefix behind.
    EXPECT_EQ(files::list(site, QStringLiteral("§_4_*")), QStringList());
}

// The chooser lists the saved model as "5_Shop". The new page is a copy of it in which
// "Subject..." in the body becomes the page name, and the node is appended last in the docked
// tree.
TEST_F(NewPageTest, ASavedModelGivesAnOrdinaryPageAndItsNode)
{
    newWebsite();
    put(QStringLiteral("_§_5_Shop_card.htm"),
        QStringLiteral("<HTML><HEAD><TITLE>MODELLO</TITLE></HEAD><BODY>Subject... in the shop</BODY></HTML>"));
    CaricaTree();
    model = QStringLiteral("5_Shop");
    names = {QStringLiteral("Offers")};
    Nuova_Vid_M_Click();
    ASSERT_TRUE(bConferma);
    EXPECT_TRUE(text(QStringLiteral("§_4_Offers.htm")).contains(QStringLiteral("<BODY>Offers in the shop</BODY>")));
    EXPECT_EQ(treeNodeKey(lastTreeNode(form.Tree1)), QStringLiteral("_4_Offers.htm"));
}

// Because the copy is read-only, the title cannot be rewritten. The page keeps the model title,
// and a box gives the path and the reason, separated by CR-LF.
TEST_F(NewPageTest, ATitleThatCannotBeWrittenIsToldWithItsFile)
{
    newWebsite();
    put(QStringLiteral("_§_5_Shop_card.htm"),
        QStringLiteral("<HTML><HEAD><TITLE>MODELLO</TITLE></HEAD><BODY>Subject... in the shop</BODY></HTML>"));
    // The copy takes the model's read-only attribute.
    files::setReadOnly(site + QStringLiteral("_§_5_Shop_card.htm"));
    CaricaTree();
    model = QStringLiteral("5_Shop");
    names = {QStringLiteral("Offers")};
    Nuova_Vid_M_Click();
    EXPECT_TRUE(text(QStringLiteral("§_4_Offers.htm")).contains(QStringLiteral("<TITLE>MODELLO</TITLE>")));
    EXPECT_TRUE(ui->boxTexts().contains(QStringLiteral("This file kept its old text: ") + site
                                        + QStringLiteral("§_4_Offers.htm\r\nthe file is read-only")))
        << ui->boxTexts().join(u'|').toStdString();
}

// The names hold "_4_", "card", "vuota" and "_x_". Each node made by the command must read exactly
// as a reload of the folder shows it. The home node, which only the reload adds, is removed, and
// both lists are sorted before they are compared.
TEST_F(NewPageTest, NewPageNodeReadsAsAfterAReload)
{
    newWebsite();
    CaricaTree();
    // Names holding what the tree once cut or hid: a kind code, "card", "vuota".
    names = {QStringLiteral("Sale_4_Today"), QStringLiteral("Postcards"),
             QStringLiteral("Svuota tutto"), QStringLiteral("Best_x_Offers")};
    const int count = int(names.size());
    for (int i = 0; i < count; ++i) {
        Nuova_Vid_M_Click();
        ASSERT_TRUE(bConferma);
    }
    QStringList added = test::treePages(form.Tree1);
    CaricaTree();
    QStringList reloaded = test::treePages(form.Tree1);
    reloaded.removeAll(QStringLiteral("index.htm=index"));
    added.sort();
    reloaded.sort();
    EXPECT_EQ(added, reloaded);
    EXPECT_EQ(added,
              (QStringList{QStringLiteral("_4_Best_x_Offers.htm=Best_x_Offers"),
                           QStringLiteral("_4_Postcards.htm=Postcards"),
                           QStringLiteral("_4_Sale_4_Today.htm=Sale_4_Today"),
                           QStringLiteral("_4_Svuota tutto.htm=Svuota tutto")}));
}

// With the docked tree hidden and no selection in the floating tree, the node goes to the docked
// tree only. Once the floating tree has a current item, the next node goes there and is selected,
// and the docked tree does not receive it.
TEST_F(NewPageTest, NewPageNodeGoesToTheFloatingTreeOnlyWhenItHasASelection)
{
    newWebsite();
    CaricaTree();
    form.Tree1->hide();
    frmTree &floating = frmTree::instance();
    floating.CaricaTree();

    names = {QStringLiteral("Products")};
    Nuova_Vid_M_Click();
    EXPECT_EQ(treeNodeKey(lastTreeNode(form.Tree1)), QStringLiteral("_4_Products.htm"));
    EXPECT_EQ(findTreeNode(floating.Tree1, QStringLiteral("_4_Products.htm")), nullptr);

    floating.Tree1->setCurrentItem(floating.Tree1->topLevelItem(0));
    names = {QStringLiteral("Gallery")};
    Nuova_Vid_M_Click();
    EXPECT_EQ(treeNodeKey(floating.Tree1->currentItem()), QStringLiteral("_4_Gallery.htm"));
    EXPECT_EQ(findTreeNode(form.Tree1, QStringLiteral("_4_Gallery.htm")), nullptr);
}

// Card 2 keeps "§_2_" and the menu model gives "ç". Every other card, numbered or named, gives
// "§_4_".
TEST(NewPagePrefix, ComesFromTheModelName)
{
    const struct {
        const char *model;
        const char *prefix;
    } cases[] = {
        {"_§_1_card.htm", "§_4_"},       {"_§_2_card.htm", "§_2_"},
        {"_§_4_card.htm", "§_4_"},       {"_§_7_Shop_card.htm", "§_4_"},
        {"_§_12_Shop_card.htm", "§_4_"}, {"_çMenu.htm", "ç"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(newPagePrefix(QString::fromUtf8(c.model)), QString::fromUtf8(c.prefix)) << c.model;
    // Only the final ".htm" is removed; the trailing underscore and the inner space stay.
    EXPECT_EQ(strip_estensione(QStringLiteral("§_4_Products_page 2_.htm")),
              QStringLiteral("§_4_Products_page 2_"));
}

// This copies the system folder into the site first. NUOVA_VIDEATA with the card-2 model and both
// last flags true then creates "§_2_index.htm", answers "index" and opens the page.
TEST_F(NewPageTest, HomePageFromThePhotoShowModelOutsideItsCommandIsAPlainCopy)
{
    QString source = Vantomar_System;
    QString target = site;
    ASSERT_TRUE(Copy_Website_Folder(source, target, false, true));
    NUOVA_VIDEATA(false, QStringLiteral("_§_2_card.htm"), true, true);
    EXPECT_TRUE(bConferma);
    EXPECT_EQ(sRisultato, QStringLiteral("index"));
    EXPECT_EQ(openPage(), site + QStringLiteral("§_2_index.htm"));
    // No generation ran: the script placeholders stand as in the model.
    EXPECT_TRUE(text(QStringLiteral("§_2_index.htm")).contains(QStringLiteral("var last_im=1")));
}

// With the first flag true and the "§_0_" prefix, the typed name is upper-cased in both the file
// name and sRisultato. The new page is not opened; the home page stays open.
TEST_F(NewPageTest, ProtectedPageNameIsUpperCasedAndLeftForTheCallerToOpen)
{
    newWebsite();
    names = {QStringLiteral("Members")};
    NUOVA_VIDEATA(true, QStringLiteral("_§_1_card.htm"), false, false, QStringLiteral("§_0_"));
    EXPECT_TRUE(bConferma);
    EXPECT_EQ(sRisultato, QStringLiteral("MEMBERS"));
    EXPECT_TRUE(exists(QStringLiteral("§_0_MEMBERS.htm")));
    EXPECT_EQ(openPage(), site + QStringLiteral("çindex.htm"));
    EXPECT_TRUE(exists(QStringLiteral("index.htm"))); // the open page was saved
}

// A missing model gives exactly one box, with the code and the model path. No page file is created
// and the home page stays open.
TEST_F(NewPageTest, CopyFailuresAreReportedAndNothingOpens)
{
    newWebsite();
    names = {QStringLiteral("Products")};
    NUOVA_VIDEATA(true, QStringLiteral("_§_9_Gone_card.htm"), false, false);
    EXPECT_FALSE(bConferma);
    ASSERT_EQ(ui->boxes().size(), 1);
    EXPECT_EQ(ui->boxes().first().text, QStringLiteral("Error occurred while creating. code:53\r\n") + site
                                            + QStringLiteral("_§_9_Gone_card.htm: File not found"));
    EXPECT_FALSE(exists(QStringLiteral("§_4_Products.htm")));
    EXPECT_EQ(openPage(), site + QStringLiteral("çindex.htm"));

}

// A file name given to NUOVA_VIDEATA skips the name dialog. Without any saved model, the command
// refuses before showing the chooser. With one, sRisultato holds the chosen model file, and the
// body takes the file name without its prefix and extension, "Products_page 2_".
TEST_F(NewPageTest, FollowOnPageTakesItsNameFromTheFileAndItsModelFromTheChooser)
{
    newWebsite();
    // No saved model: the chooser is not shown.
    NUOVA_VIDEATA(false, QStringLiteral("§_4_Products_page 2_.htm"), false, false);
    EXPECT_FALSE(bConferma);
    EXPECT_EQ(ui->boxes().last().text, QStringLiteral("Create a Standard Interface before to add a page."));
    EXPECT_FALSE(ui->modals().contains(QStringLiteral("Frm_Selezione_Iniziale")));

    put(QStringLiteral("_§_5_Shop_card.htm"),
        QStringLiteral("<HTML><HEAD><TITLE>MODELLO</TITLE></HEAD><BODY>Subject...</BODY></HTML>"));
    model = QStringLiteral("5_Shop");
    NUOVA_VIDEATA(false, QStringLiteral("§_4_Products_page 2_.htm"), false, false);
    EXPECT_TRUE(bConferma);
    EXPECT_EQ(sRisultato, QStringLiteral("_§_5_Shop_card.htm"));
    EXPECT_EQ(openPage(), site + QStringLiteral("§_4_Products_page 2_.htm"));
    EXPECT_TRUE(text(QStringLiteral("§_4_Products_page 2_.htm")).contains(QStringLiteral("<BODY>Products_page 2_</BODY>")));

    // A popup's follow-on page has no model: nothing is made.
    NUOVA_VIDEATA(false, QStringLiteral("§_x_Offer_page 2_.htm"), false, false);
    EXPECT_FALSE(bConferma);
    EXPECT_EQ(files::list(site, QStringLiteral("*Offer*")), QStringList());
}

// modelBodyParts splits a model into two parts. B is the body start tag, upper-cased, followed by
// the body content up to the closing tag. S is a script tag that loads SearchEngine.js from
// media\img under sPercorsoSito. mergeModelBody writes "</title>", a CR and S before "</HEAD>",
// swaps the page's body start tag for B, and keeps the page's own body content after it.
TEST(PhotoShowMerge, ThePageTakesTheModelBodyAndTheSearchScript)
{
    test::TempDrive drive; // resets the shared state on exit
    QString B, S;
    sPercorsoSito = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\");
    modelBodyParts(QStringLiteral("<html><Body bgcolor=red><input onclick=ChiamaMotore()>Blue</body></html>"),
                     B, S);
    EXPECT_EQ(B, QStringLiteral("<BODY bgcolor=red><input onclick=ChiamaMotore()>Blue"));
    EXPECT_EQ(S, QStringLiteral("<SCRIPT language=javascript src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\SearchEngine.js\"></SCRIPT>"));

    const QString page = QStringLiteral("<HTML><HEAD><TITLE>x</TITLE></HEAD><BODY onload=go()>SHOW</BODY></HTML>");
    EXPECT_EQ(mergeModelBody(page, B, S),
              QStringLiteral("<HTML><HEAD><TITLE>x</title>\r") + S
                  + QStringLiteral("</HEAD><BODY bgcolor=red><input onclick=ChiamaMotore()>BlueSHOW</BODY></HTML>"));
    // A model without a body start tag leaves the page's own.
    modelBodyParts(QStringLiteral("no body here"), B, S);
    // With no body start tag in the model, B is empty, so the merge changes nothing.
    EXPECT_EQ(B, QString());
    EXPECT_EQ(mergeModelBody(QStringLiteral("<BODY x=1>SHOW"), B, S), QStringLiteral("<BODY x=1>SHOW"));
}

// Only the "§_4_" and "§_x_" pages enable Add_Pag and mnu_rinomina_pagina; the home, card-2,
// "§_y_" and "§_0_" pages disable both. put writes each file into the site before it is loaded.
TEST_F(NewPageTest, PagesMenuOffersAddAndRenameOnlyForOrdinaryAndPopupPages)
{
    const struct {
        const char *page;
        bool enabled;
    } cases[] = {
        {"§_4_Products.htm", true}, {"§_x_Offer.htm", true},     {"çindex.htm", false},
        {"§_2_Holidays.htm", false}, {"§_y_Outside.htm", false}, {"§_0_MEMBERS.htm", false},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.page);
        put(name);
        form.DHTMLEdit1->LoadDocument(site + name);
        vid_click();
        EXPECT_EQ(form.Add_Pag->isEnabled(), c.enabled) << c.page;
        EXPECT_EQ(form.mnu_rinomina_pagina->isEnabled(), c.enabled) << c.page;
    }
    // A document outside the website.
    drive.putText(QStringLiteral("C:\\Elsewhere\\§_4_Page.htm"), QStringLiteral("<HTML></HTML>"));
    form.DHTMLEdit1->LoadDocument(QStringLiteral("C:\\Elsewhere\\§_4_Page.htm"));
    vid_click();
    EXPECT_FALSE(form.Add_Pag->isEnabled());
    EXPECT_EQ(Leggi_Nome_Doc_Cor(), QString());

    // The folder is found without regard to case.
    put(QStringLiteral("§_4_Products.htm"));
    form.DHTMLEdit1->LoadDocument(site.toUpper() + QStringLiteral("§_4_Products.htm"));
    EXPECT_EQ(Leggi_Nome_Doc_Cor(), QStringLiteral("§_4_Products.htm"));
}

} // namespace
