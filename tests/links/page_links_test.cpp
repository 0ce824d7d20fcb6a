/*
 * Tests the link commands of the page editor in two layers. Pure helpers are checked first: one
 * normalises a typed external address, one refuses linking certain named pictures, and one
 * computes which Links menu entries are enabled. End-to-end runs follow on a fixture website.
 * LinkFixture builds a new website in its constructor, and pick() scripts the page picker modal,
 * either choosing a row or ticking External Link and scripting the nested address dialog. Each
 * handler must be registered before the command that opens the modal. The tests then check the
 * live document, the saved home page and the message boxes. The last test drives frmExternalLink
 * directly and checks the shared values bConferma and sRisultato that it leaves behind.
 */
#include "pages/site_fixture.h"

#include "editor/page_save.h"
#include "links/frm_collegamento.h"
#include "links/frm_external_link.h"
#include "links/page_links.h"
#include "pages/frm_messaggio.h"
#include "pages/frm_nuova_scheda.h"
#include "pages/frm_page_no_link.h"
#include "pages/page_commands.h"
#include "platform/surface/page_parser.h"
#include "websites/close_website.h"
#include "support/page_picker_answer.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

using namespace veld;

namespace {

TEST(ExternalLinkAddress, SchemeKeptOnceAndUnsafeCharactersEncoded)
{
    const struct {
        const char *typed;
        const char *address;
    } cases[] = {
        {"www.example.com", "http://www.example.com"},
        {"  www.example.com/a b  ", "http://www.example.com/a%20b"},
        {"http://www.example.com", "http://www.example.com"},
        {"HTTPS://www.httpbin.org/a?b=\"c\"", "https://www.httpbin.org/a?b=%22c%22"},
        {"https://shop.example.com", "https://shop.example.com"},
        // "http" inside the host stays.
        {"www.httpbin.org", "http://www.httpbin.org"},
        {"x.org/<script>\\`", "http://x.org/%3Cscript%3E%5C%60"},
        {"\xc5\x81\xc3\xb3\x64\xc5\xba.pl", "http://\xc5\x81\xc3\xb3\x64\xc5\xba.pl"},
        {"   ", ""},
    };
    // The typed text is streamed into the failure message, so a failing row names itself.
    for (const auto &c : cases)
        EXPECT_EQ(externalLinkAddress(QString::fromUtf8(c.typed)), QString::fromUtf8(c.address)) << c.typed;
}

// An empty result from linkRefusal means the name is not refused. The table fixes which names are
// refused: "pa", "rr", "mr" and "sr" followed by a number give the repeated-picture message, and
// "pop" gives the popup message. "apop" is not refused, so "pop" counts only at the start of the
// name.
TEST(LinkRefusal, RepeatedElementsAndThePopupPictureByPrefix)
{
    const QString repeated = QStringLiteral("It is not possible to link an image already reproduced to the whole website.");
    // The two sentences are joined by CR LF, and the comparison is exact, so the line break is
    // part of the expected text.
    const QString popup = QStringLiteral("It is not possible to change the link already existing.\r\n"
                                         "Delete the link to popup and create a new one.");
    const struct {
        const char *name;
        // Each row holds a reference to one of the two local strings above, which outlive the
        // table.
        const QString &refusal;
    } cases[] = {{"pa3", repeated}, {"rr1", repeated}, {"mr2", repeated}, {"sr10", repeated}, {"pop", popup}};
    for (const auto &c : cases)
        EXPECT_EQ(linkRefusal(QString::fromLatin1(c.name)), c.refusal) << c.name;
    // The empty name and names with other prefixes, such as "me4" or "mc1", must get no refusal.
    for (const char *name : {"", "Tasto_Stampa", "HOMExPAGE", "me4", "mc1", "ia2", "apop"})
        EXPECT_EQ(linkRefusal(QString::fromLatin1(name)), QString()) << name;
}

// linksMenuRules turns an EditorContext into four flags, in the order written in the comment
// below. ctx builds that context from a page file name, whether a control is selected, the
// control's name, and the status codes the editor reports for HYPERLINK and UNLINK.
TEST(LinksMenuRules, ByPageKindSelectionAndCommandStatus)
{
    const QString site = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\");
    auto ctx = [&](const char *page, bool control, const char *name, int link, int unlink) {
        EditorContext c;
        c.path = site + QString::fromUtf8(page);
        c.sitePath = site;
        c.control = control;
        c.name = QString::fromLatin1(name);
        // The lambda captures by value, so the status function stays valid after ctx returns.
        // Commands other than HYPERLINK and UNLINK report 0.
        c.status = [=](int command) { return command == decmd::HYPERLINK ? link : command == decmd::UNLINK ? unlink : 0; };
        return c;
    };
    using S = LinksMenuState;
    // create, delete, link to popup, delete popup link
    EXPECT_EQ(linksMenuRules(ctx("§_4_A.htm", false, "", 3, 1)), (S{true, false, true, false}));
    // With HYPERLINK status 1 every flag is off, popup linking included, whatever UNLINK reports.
    EXPECT_EQ(linksMenuRules(ctx("§_4_A.htm", false, "", 1, 1)), (S{false, false, false, false}));
    // UNLINK status 3 adds delete link, while delete popup link stays off for a plain text
    // selection.
    EXPECT_EQ(linksMenuRules(ctx("§_4_A.htm", false, "", 3, 3)), (S{true, true, true, false}));
    // A selected control named exactly "pop" swaps delete link for delete popup link.
    EXPECT_EQ(linksMenuRules(ctx("§_4_A.htm", true, "pop", 3, 3)), (S{true, false, true, true}));
    // "popx" counts as an ordinary link, so the popup match is on the whole name.
    EXPECT_EQ(linksMenuRules(ctx("§_4_A.htm", true, "popx", 3, 3)), (S{true, true, true, false}));
    // On a "§_x_" page create stays on but link to popup is off.
    EXPECT_EQ(linksMenuRules(ctx("§_x_Offer.htm", false, "", 3, 1)), (S{true, false, false, false}));
    // On a "§_y_" page every flag is off, even with a "pop" control selected.
    EXPECT_EQ(linksMenuRules(ctx("§_y_news.htm", true, "pop", 3, 3)), (S{false, false, false, false}));
}

class LinkFixture : public test::SiteFixture {
protected:
    // newWebsite runs in the constructor, so every test starts from the website the fixture
    // builds.
    LinkFixture() { newWebsite(); }

    // The user picks a row of the page picker, or ticks External Link and types an address.
    void pick(const QString &row, const QString &address = QString())
    {
        // The window title is checked so a picker opened in another mode fails the test. The
        // handler's return value becomes the dialog result.
        ui->onModal(QStringLiteral("frm_collegamento"), [this, row, address](QDialog *d) {
            auto *picker = static_cast<frm_collegamento *>(d);
            EXPECT_EQ(picker->windowTitle(), QStringLiteral("Link to Page"));
            // A null address means "choose a row". Any non-null address, even an empty one, takes
            // the External Link path instead.
            if (!address.isNull()) {
                // This nested handler is registered before the box is ticked, because
                // chkExternalLink_Click opens frmExternalLink while the picker handler is still
                // running.
                ui->onModal(QStringLiteral("frmExternalLink"), [address](QDialog *e) {
                    auto *external = static_cast<frmExternalLink *>(e);
                    external->txtLink->setText(address);
                    external->OKButton_Click();
                    return external->result();
                });
                picker->chkExternalLink->setChecked(true);
                picker->chkExternalLink_Click();
                return picker->result();
            }
            // choosePickerRow selects the row whose label matches and confirms it; its result ends
            // the picker.
            return test::choosePickerRow(picker, row);
        });
    }

    EditingSurface &surface() { return *form.DHTMLEdit1; }

    // findText with true finds the first occurrence in the body. The ASSERTs return only from this
    // helper, so a test goes on after a failed selection with the failure recorded.
    void selectWord(const QString &word)
    {
        TextRange range = surface().DOM().body().createTextRange();
        ASSERT_TRUE(range.findText(word, true)) << word.toStdString();
        range.select();
        // A "Text" selection is what the link commands need; a control selection takes the picture
        // path instead.
        ASSERT_EQ(surface().DOM().selection().type(), QStringLiteral("Text"));
    }

    // Only anchors with a non-empty href count, so named anchors without an address are left out.
    QList<HtmlElement> links() const
    {
        QList<HtmlElement> found;
        for (const HtmlElement &a : form.DHTMLEdit1->DOM().getElementsByTagName(QStringLiteral("A")))
            if (!a.href().isEmpty())
                found.append(a);
        return found;
    }
};

class PageLinksTest : public LinkFixture {
protected:
    // The Products page gives the picker its "Products  ;  [page]" row. The link it produces
    // points at "_4_Products.htm", without the leading "§".
    PageLinksTest() { put(QStringLiteral("§_4_Products.htm"), QStringLiteral("<HTML><BODY><P>Products</P></BODY></HTML>")); }
};

TEST_F(PageLinksTest, TextLinkTakesTheSelectedWordAndIsSaved)
{
    selectWord(QStringLiteral("visitor"));
    pick(QStringLiteral("Products  ;  [page]"));
    Rendi_inter_Click();
    // On failure the whole document is printed to show where the link went.
    ASSERT_EQ(links().size(), 1) << surface().DocumentHTML().toStdString();
    const HtmlElement link = links().first();
    EXPECT_EQ(link.href(), QStringLiteral("_4_Products.htm"));
    // The word, not the text around it.
    EXPECT_EQ(link.innerHTML(), QStringLiteral("visitor"));
    // The saved home page must hold the exact anchor, so the link reached the disk and not only
    // the live DOM.
    EXPECT_TRUE(text(QString::fromUtf8("çindex.htm")).contains(QStringLiteral("<A href=\"_4_Products.htm\">visitor</A>")));
    // A clean link shows no message box at all.
    EXPECT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
}

TEST_F(PageLinksTest, ChangingALinkReplacesItAndNoAnswerLeavesThePage)
{
    selectWord(QStringLiteral("visitor"));
    pick(QStringLiteral("Products  ;  [page]"));
    Rendi_inter_Click();
    // Snapshot of the linked page, used to prove that No and Cancel leave it unchanged.
    const QString linked = surface().DocumentHTML();

    // No and Cancel: nothing changes and no picker shows.
    for (int answer : {int(mb::No), int(mb::Cancel)}) {
        selectWord(QStringLiteral("visitor"));
        // The picker count is taken first, so the check after the click shows that no picker
        // opened.
        const int pickers = ui->modals().count(QStringLiteral("frm_collegamento"));
        ui->answer(answer);
        Rendi_inter_Click();
        // The question comes before any picker, and both refusing answers stop there.
        EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("A link already exist. Do you want to change it?"));
        EXPECT_EQ(ui->modals().count(QStringLiteral("frm_collegamento")), pickers);
        EXPECT_EQ(surface().DocumentHTML(), linked);
    }

    // Yes: the one link now leads to the home page; links never nest.
    selectWord(QStringLiteral("visitor"));
    ui->answer(mb::Yes);
    pick(QStringLiteral("HOME PAGE  ; [index]"));
    Rendi_inter_Click();
    ASSERT_EQ(links().size(), 1);
    EXPECT_EQ(links().first().href(), QStringLiteral("index.htm"));
    // After Yes the old anchor is replaced, not wrapped, so the one link holds no nested anchor.
    EXPECT_FALSE(links().first().innerHTML().contains(QStringLiteral("<A"), Qt::CaseInsensitive));
}

// The address contains double quotes. Encoded as %22, they leave the href a single quoted
// attribute when the page is saved and parsed again.
TEST_F(PageLinksTest, ExternalAddressIsOneSafeAttribute)
{
    selectWord(QStringLiteral("Made"));
    pick(QString(), QStringLiteral("HTTPS://www.httpbin.org/a?b=\"c\""));
    Rendi_inter_Click();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    const QString saved = text(QString::fromUtf8("çindex.htm"));
    EXPECT_TRUE(saved.contains(QStringLiteral("href=\"https://www.httpbin.org/a?b=%22c%22\""))) << saved.toStdString();
    // Read back by the parser, the page holds one anchor with exactly that address.
    ASSERT_EQ(form.DHTMLEdit1->LoadDocument(site + QString::fromUtf8("çindex.htm")), 0u);
    ASSERT_EQ(links().size(), 1);
    EXPECT_EQ(links().first().href(), QStringLiteral("https://www.httpbin.org/a?b=%22c%22"));
}

TEST_F(PageLinksTest, RefusedPicturesAndCancelledPickerChangeNothing)
{
    const QString before = surface().DocumentHTML();
    // The second picture of the page is renamed "pa1", which linkRefusal refuses, before it is
    // selected.
    HtmlElement picture = surface().DOM().getElementsByTagName(QStringLiteral("IMG")).value(1);
    ASSERT_FALSE(picture.isNull());
    picture.setName(QStringLiteral("pa1"));
    // Renaming changes the HTML, so the later comparison uses this snapshot and not the earlier
    // one.
    const QString named = surface().DocumentHTML();
    ASSERT_TRUE(surface().selectElement(picture));
    Rendi_inter_Click();
    EXPECT_EQ(ui->boxTexts().last(),
              QStringLiteral("It is not possible to link an image already reproduced to the whole website."));
    // The refusal comes before the picker, so no picker modal is ever opened.
    EXPECT_FALSE(ui->modals().contains(QStringLiteral("frm_collegamento")));

    // Cancelling the picker: no link, no save.
    selectWord(QStringLiteral("visitor"));
    // The handler presses Cancel and reports Rejected, as the real button would.
    ui->onModal(QStringLiteral("frm_collegamento"), [](QDialog *d) {
        static_cast<frm_collegamento *>(d)->CancelButton_Click();
        return int(QDialog::Rejected);
    });
    Rendi_inter_Click();
    // Cancelling the picker leaves the renamed document exactly as it was and adds no link.
    EXPECT_EQ(surface().DocumentHTML(), named);
    EXPECT_TRUE(links().isEmpty());
    Q_UNUSED(before);
}

TEST_F(PageLinksTest, DeleteLinkAsksAndRemovesOnlyTheLink)
{
    selectWord(QStringLiteral("visitor"));
    pick(QStringLiteral("Products  ;  [page]"));
    Rendi_inter_Click();
    selectWord(QStringLiteral("visitor"));
    // With No the link stays, so removal happens only after the question is answered Yes.
    ui->answer(mb::No);
    Elim_Coll_Click();
    EXPECT_EQ(links().size(), 1);
    ui->answer(mb::Yes);
    Elim_Coll_Click();
    EXPECT_TRUE(links().isEmpty());
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Link deleted"));
    // Only the anchor goes; the surrounding sentence keeps its words.
    EXPECT_TRUE(surface().DocumentHTML().contains(QStringLiteral("a visitor should stay")));
    selectWord(QStringLiteral("visitor"));
    ui->answer(mb::Yes);
    Elim_Coll_Click();
    // A third attempt on the same word finds no link and says so instead of asking.
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("No link selected."));
}

// Emitting aboutToShow runs the menu update that a real opening of the Links menu would run; the
// enabled states are read after it.
TEST_F(PageLinksTest, LinksMenuFollowsTheSelection)
{
    selectWord(QStringLiteral("visitor"));
    emit form.collega->aboutToShow();
    EXPECT_TRUE(form.RI->menuAction()->isEnabled());
    // The selected word is not linked yet, so Elim_Coll is off.
    EXPECT_FALSE(form.Elim_Coll->isEnabled());
    EXPECT_TRUE(form.mnu_link_popup1->isEnabled());
    surface().clearSelection();
    emit form.collega->aboutToShow();
    // With the selection cleared, the RI menu action turns off again.
    EXPECT_FALSE(form.RI->menuAction()->isEnabled());
}

// A whole first session. Each handler is registered before Nuova_Vid_M_Click, because every one of
// these modals opens inside that single call.
TEST_F(LinkFixture, ANewUsersFirstLinkReachesThePublishedPageAndExitStopsAsking)
{
    // New Page "Products"; Yes to the link offer; the home page picked.
    ui->onModal(QStringLiteral("Frm_Selezione_Iniziale"), [](QDialog *d) {
        auto *chooser = static_cast<Frm_Selezione_Iniziale *>(d);
        // optPaginaVuota_Click is clicked before Ok_Click, so the chooser confirms with that
        // option set.
        chooser->optPaginaVuota_Click();
        chooser->Ok_Click();
        return int(QDialog::Accepted);
    });
    ui->onModal(QStringLiteral("Frm_Nuova_Scheda"), [](QDialog *d) {
        auto *dialog = static_cast<Frm_Nuova_Scheda *>(d);
        // The new page is named "Products", which later gives the picker its "Products  ;  [page]"
        // row.
        dialog->Text1->setText(QStringLiteral("Products"));
        dialog->OKButton_Click();
        return int(QDialog::Accepted);
    });
    ui->onModal(QStringLiteral("frm_Messaggio"), [](QDialog *d) {
        static_cast<frm_Messaggio *>(d)->cmdOK_Click();
        return int(QDialog::Accepted);
    });
    // The page picker reached during page creation is answered with the home page row.
    test::answerPagePicker(*ui, QStringLiteral("HOME PAGE  ; [index]"));
    Nuova_Vid_M_Click();
    // After the command the home page is the open page, ready for the word to be selected.
    ASSERT_EQ(openPage(), site + QString::fromUtf8("çindex.htm"));

    // A word of the home page linked with Links > Create Link > to Page.
    selectWord(QStringLiteral("visitor"));
    pick(QStringLiteral("Products  ;  [page]"));
    // Enabling is computed when the menu is about to show, so the signal must come before
    // isEnabled is read.
    emit form.collega->aboutToShow();
    ASSERT_TRUE(form.Rendi_inter->isEnabled());
    // The action is triggered as the user would trigger it, not by calling the handler directly.
    form.Rendi_inter->trigger();
    // The file index.htm, not only çindex.htm, must hold the link to the new page.
    EXPECT_TRUE(text(QStringLiteral("index.htm")).contains(QStringLiteral("_4_Products.htm")));

    // Exit offers no unlinked page.
    bool offered = false;
    // The handler only records that the unlinked-page dialog appeared, then cancels it.
    ui->onModal(QStringLiteral("frm_Page_No_Link"), [&](QDialog *d) {
        offered = true;
        static_cast<frm_Page_No_Link *>(d)->CancelButton_Click();
        return int(QDialog::Rejected);
    });
    bool cancel = false;
    // Form_QueryUnload reports through cancel. Since the only new page is now linked, exit neither
    // offers the dialog nor is stopped.
    Form_QueryUnload(cancel, 0);
    EXPECT_FALSE(offered);
    EXPECT_FALSE(cancel);
}

} // namespace

namespace {

TEST(ExternalLinkDialog, EmptyAddressIsRefusedAndEveryWayOutButOkAnswersNothing)
{
    // The scripted UI is scoped to this test, so the boxes it records start empty.
    test::ScopedScriptedUi ui;
    {
        frmExternalLink dialog;
        dialog.show();
        // An address of blanks only is refused with a message, and the dialog stays open so the
        // user can correct it.
        dialog.txtLink->setText(QStringLiteral("   "));
        dialog.OKButton_Click();
        EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Insert all required data.")});
        EXPECT_TRUE(dialog.isVisible());
        dialog.txtLink->setText(QStringLiteral("www.example.com"));
        dialog.OKButton_Click();
        EXPECT_TRUE(bConferma);
        EXPECT_EQ(sRisultato, QStringLiteral("http://www.example.com"));
    }
    enum Way { Cancel, Esc, CloseBox };
    for (Way way : {Cancel, Esc, CloseBox}) {
        // Both values are set to the opposite of what is expected, so each way out must actively
        // clear them.
        bConferma = true;
        sRisultato = QStringLiteral("old");
        frmExternalLink dialog;
        dialog.show();
        dialog.txtLink->setText(QStringLiteral("www.example.com"));
        switch (way) {
        case Cancel: dialog.CancelButton_Click(); break;
        case Esc: dialog.Form_KeyDown(27); break;
        case CloseBox: dialog.close(); break;
        }
        EXPECT_FALSE(bConferma) << way;
        EXPECT_TRUE(sRisultato.isEmpty()) << way;
    }
}

} // namespace
