/*
 * Exercises the Delete Website command (Erase_Proj_Click), the program's close path
 * (Form_QueryUnload and form->close()), the rules for which page files count as link candidates,
 * and the File menu's enabled items. The fixture's open() puts the form in the state Open Website
 * leaves it, and page() writes a minimal HTML page into that website. Each test scripts the user's
 * answers through ui, runs a handler directly, then checks the message boxes, modal windows, drive
 * contents and form state that result.
 */
#include "websites/close_website.h"
#include "websites_fixture.h"

#include "editor/command_tables.h"
#include "editor/modes.h"
#include "pages/frm_page_no_link.h"
#include "pages/unlinked_pages.h"
#include "platform/browser/web_browser.h"
#include "support/page_links_answer.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QTimer>
#include <QTreeWidget>

using namespace veld;

namespace {

// Every refused delete shows this exact text, whatever the reason for refusing.
const QString kNotAWebsite = QStringLiteral("This folder is not a Vantomar Morvane Website.");

class CloseWebsiteTest : public test::WebsitesFixture {
protected:
    // Opens a website folder in the editor as Open Website leaves it.
    void open(const QString &name, const QString &page = QStringLiteral("\u00E7index.htm"))
    {
        // The trailing backslash matters because every later path is built by appending a bare
        // file name to sPercorsoSito.
        sPercorsoSito = kWebsiteListRoot + name + u'\\';
        form->Titolo->setText(name);
        form->menu_stato(true);
        form->setSurfaceVisible(true);
        form->WebBrowser1->setVisible(false);
        // LoadDocument returns 0 on success; asserting it stops the test before it works on a page
        // that never loaded.
        ASSERT_EQ(form->DHTMLEdit1->LoadDocument(sPercorsoSito + page), 0u);
    }
    // Uses sPercorsoSito, so it writes into whichever website open() last set up.
    void page(const QString &name, const QString &body)
    {
        drive.putText(sPercorsoSito + name, QStringLiteral("<HTML><BODY>") + body + QStringLiteral("</BODY></HTML>"));
    }
};

// Titles checked: empty, the catalogue, a system folder, a folder without a website, a path that
// climbs out of the root, and a folder that does not exist.
TEST_F(CloseWebsiteTest, DeleteRefusesWhatIsNoWebsiteOfTheInstallRoot)
{
    files::makeFolder(site(QStringLiteral("Plain")));
    drive.putText(site(QStringLiteral("Plain")) + QStringLiteral("a.txt"), QStringLiteral("a"));
    makeWebsite(site(QStringLiteral("_Morvane Catalog")));
    // Snapshot of the whole install root; the final check proves that no refused title touched
    // anything.
    const auto before = tree(QStringLiteral("C:\\Vantomar_Folder"));
    for (const QString &title : {QString(), QStringLiteral("_Morvane Catalog"), QStringLiteral("Vantomar_System"),
                                 QStringLiteral("Plain"), QStringLiteral("..\\Vantomar"), QStringLiteral("Gone")}) {
        SCOPED_TRACE(title.toStdString());
        form->Titolo->setText(title);
        // The count is taken fresh on each pass, so the check below confirms that each title adds
        // exactly one box.
        const int boxes = int(ui->boxes().size());
        Erase_Proj_Click();
        ASSERT_EQ(ui->boxes().size(), boxes + 1);
        EXPECT_EQ(lastBox(), kNotAWebsite);
        EXPECT_EQ(ui->boxes().last().title, QStringLiteral("Vantomar"));
        // A refusal leaves the title untouched, so the editor still shows what it showed before.
        EXPECT_EQ(form->Titolo->text(), title);
    }
    EXPECT_EQ(tree(QStringLiteral("C:\\Vantomar_Folder")), before);
}

// The scripted answers Yes, OK, No match the three questions in order, and the last No stops
// before any file goes.
TEST_F(CloseWebsiteTest, DeleteAsksTwiceAndNoKeepsTheWebsiteOpen)
{
    makeWebsite(site(QStringLiteral("Shop")));
    open(QStringLiteral("Shop"));
    const auto before = tree(site(QStringLiteral("Shop")));
    ui->answers({mb::Yes, mb::OK, mb::No});
    Erase_Proj_Click();
    EXPECT_EQ(ui->boxTexts(),
              (QStringList{QStringLiteral("Do you want to delete the current Website?"),
                           QStringLiteral("The deletion will be IRREVERSIBLE!"),
                           QStringLiteral("You are on the verge of deleting the Website Shop.\r\n\r\n"
                                          "Are you sure you want to definitively delete it?")}));
    EXPECT_EQ(tree(site(QStringLiteral("Shop"))), before);
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("Shop"));
    EXPECT_TRUE(form->surfaceVisible());

    // Only one answer is scripted here: Cancel on the first question ends the command at once.
    ui->answer(mb::Cancel);
    Erase_Proj_Click();
    EXPECT_EQ(tree(site(QStringLiteral("Shop"))), before);
}

// Scenario: a partial delete removes the website's pages but leaves the folder, reports an error
// and still closes the website in the editor.
TEST_F(CloseWebsiteTest, DeleteThatStopsHalfWayIsReported)
{
    makeWebsite(site(QStringLiteral("Shop")));
    files::makeFolder(site(QStringLiteral("Shop")) + QStringLiteral("extra"));
    open(QStringLiteral("Shop"));
    ui->answers({mb::Yes, mb::OK, mb::Yes});
    Erase_Proj_Click();
    // The extra folder keeps the website folder; it is no website any more.
    EXPECT_TRUE(files::folderExists(site(QStringLiteral("Shop")) + QStringLiteral("extra")));
    EXPECT_FALSE(files::exists(site(QStringLiteral("Shop")) + QStringLiteral("\u00E7index.htm")));
    // Only the start of the message is checked.
    EXPECT_TRUE(lastBox().startsWith(QStringLiteral("Error occurred while deleting the Website Shop")));
    // Despite the error the editor is closed down: the title is empty, the File menu is disabled
    // and Timer1 runs.
    EXPECT_TRUE(form->Titolo->text().isEmpty());
    EXPECT_FALSE(form->Gestione_File->menuAction()->isEnabled());
    EXPECT_TRUE(form->Timer1->isActive());
}

// With the caret in left-aligned text the toolbar's Left Justify shows pressed;
// once the website is gone there is no text it could tell of.
TEST_F(CloseWebsiteTest, DeleteLeavesNoToolbarButtonPressed)
{
    makeWebsite(site(QStringLiteral("Shop")));
    open(QStringLiteral("Shop"));
    page(QStringLiteral("\u00E7index.htm"), QStringLiteral("<P>Fresh bread</P>"));
    // Reloaded so the editor shows the body page() just wrote rather than the one open() loaded.
    ASSERT_EQ(form->DHTMLEdit1->LoadDocument(sPercorsoSito + QStringLiteral("\u00E7index.htm")), 0u);
    TextRange caret = form->DHTMLEdit1->DOM().body().createTextRange();
    ASSERT_TRUE(caret.findText(QStringLiteral("bread")));
    caret.collapse();
    caret.select();
    form->DHTMLEdit1->mouseOver();
    // The display-changed handler is what sets the toolbar latches from the caret's text, so it is
    // called by hand after the selection moves.
    DHTMLEdit1_DisplayChanged();
    QAction *left = toolbarButton(*form, QStringLiteral("LeftJustify"));
    ASSERT_TRUE(buttonPressed(left));

    // The pointer goes to the File menu.
    form->DHTMLEdit1->mouseOut();
    ui->answers({mb::Yes, mb::OK, mb::Yes});
    Erase_Proj_Click();
    ASSERT_FALSE(files::exists(site(QStringLiteral("Shop"))));
    // The button's tooltip is printed with any failure to name the button still pressed.
    for (QAction *button : form->Toolbar1->actions())
        EXPECT_FALSE(buttonPressed(button)) << button->toolTip().toStdString();
}

TEST_F(CloseWebsiteTest, CloseOffersUnlinkedPagesAndOkKeepsTheProgramRunning)
{
    makeWebsite(site(QStringLiteral("Shop")));
    open(QStringLiteral("Shop"));
    // Only "Products.htm" is expected to be offered, so files carrying this prefix are not
    // candidates themselves.
    page(QStringLiteral("\u00A7_4_Products.htm"), QStringLiteral("p"));
    // Products links About; nothing links Products; protected pages are never offered.
    page(QStringLiteral("_4_Products.htm"), QStringLiteral("<A href=\"_4_About.htm\">About</A>"));
    page(QStringLiteral("_4_About.htm"), QStringLiteral("a"));
    page(QStringLiteral("_0_Secret.htm"), QStringLiteral("s"));
    for (const char *log : {"WS_FTP.LOG", "media\\WS_FTP.LOG", "media\\img\\WS_FTP.LOG",
                            "media\\audio\\WS_FTP.LOG", "media\\video\\WS_FTP.LOG"})
        drive.putText(sPercorsoSito + QLatin1String(log), QStringLiteral("log"));

    QStringList offered;
    // true has the page dialog answered with its OK choice, and every page name it offers is
    // recorded in offered.
    test::answerPageLinks(*ui, offered, true);
    bool cancel = false;
    // On return cancel is true when the program must stay open; endRequests counts the requests to
    // end the program.
    Form_QueryUnload(cancel, 0);
    EXPECT_EQ(offered, QStringList{QStringLiteral("Products.htm")});
    EXPECT_TRUE(cancel);
    EXPECT_EQ(endRequests, 0);
    // The page picker of Go to Page comes up for the user to link the page.
    EXPECT_EQ(ui->modals().last(), QStringLiteral("frm_collegamento"));
    // The log files are removed even though the close was cancelled, while logo.gif under
    // media\img is left in place.
    for (const char *log : {"WS_FTP.LOG", "media\\WS_FTP.LOG", "media\\img\\WS_FTP.LOG",
                            "media\\audio\\WS_FTP.LOG", "media\\video\\WS_FTP.LOG"})
        EXPECT_FALSE(files::exists(sPercorsoSito + QLatin1String(log))) << log;
    EXPECT_TRUE(files::fileExists(sPercorsoSito + QStringLiteral("media\\img\\logo.gif")));
    EXPECT_FALSE(frmProgress::isLoaded());

    // "Ignore" ends the program.
    test::answerPageLinks(*ui, offered, false);
    // This parameter file must be gone once the program really ends.
    drive.putText(Vantomar_Tools + QStringLiteral("sParam.txt"), QStringLiteral("x"));
    cancel = false;
    Form_QueryUnload(cancel, 0);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(endRequests, 1);
    EXPECT_FALSE(files::exists(Vantomar_Tools + QStringLiteral("sParam.txt")));
    EXPECT_FALSE(ui->trayVisible);
}

// Scenario: when every candidate page is linked, or the website is a catalogue template, closing
// ends the program without offering the unlinked-page dialog.
TEST_F(CloseWebsiteTest, CloseWithEveryPageLinkedOrNoUserWebsiteAsksNothing)
{
    makeWebsite(site(QStringLiteral("Shop")));
    open(QStringLiteral("Shop"));
    page(QStringLiteral("_4_About.htm"), QStringLiteral("<A href=\"_4_Contact.htm\">Contact</A>"));
    page(QStringLiteral("_4_Contact.htm"), QStringLiteral("<A href=\"_4_About.htm\">About</A>"));
    bool cancel = false;
    // Goes through the window's own close rather than calling the handler, so the real close path
    // is exercised too.
    form->close();
    EXPECT_FALSE(ui->modals().contains(QStringLiteral("frm_Page_No_Link")));
    EXPECT_EQ(endRequests, 1);

    // A catalogue template: no save, no test, just the end.
    makeWebsite(site(QStringLiteral("_Tpl")), {QStringLiteral("_4_Lonely.htm")});
    open(QStringLiteral("_Tpl"));
    Form_QueryUnload(cancel, 0);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(endRequests, 2);
    EXPECT_FALSE(ui->modals().contains(QStringLiteral("frm_Page_No_Link")));
}

TEST_F(CloseWebsiteTest, ClosingInBrowseModeGoesBackToCreateModeFirst)
{
    makeWebsite(site(QStringLiteral("Shop")));
    open(QStringLiteral("Shop"));
    pBrowse_Click();
    // Events are processed so the switch to Browse mode takes effect before it is asserted.
    QCoreApplication::processEvents();
    ASSERT_TRUE(browseModeOn(*form));
    bool cancel = false;
    // Closing first restores Create mode, with the editing surface visible again, and only then
    // ends the program.
    Form_QueryUnload(cancel, 0);
    EXPECT_FALSE(browseModeOn(*form));
    EXPECT_TRUE(form->surfaceVisible());
    EXPECT_EQ(endRequests, 1);
}

TEST_F(CloseWebsiteTest, LinkCandidatesAndBlockKeys)
{
    struct Case {
        const char *name;
        bool candidate;
    };
    // The names are read as UTF-8; only pages with a layer prefix such as _4_, _2_, _x_ or _y_
    // count, while protected _0_ pages, home pages, prefixed copies and non-page files do not.
    const Case cases[] = {
        {"_4_Products.htm", true}, {"_2_Photos.htm", true}, {"_x_Pop.htm", true}, {"_y_Ext.htm", true},
        {"_0_Secret.htm", false}, {"index.htm", false}, {"\xC3\xA7index.htm", false},
        {"\xC2\xA7_4_Products.htm", false}, {"_\xC2\xA7_1_card.htm", false}, {"Thumbs.db", false},
        {"my.class", false}, {"Standard_Interface_card.htm", false}, {"vuota.htm", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isLinkCandidate(QString::fromUtf8(c.name)), c.candidate) << c.name;
    // Worked example: "§_4_My Page.htm" loses the § and the _4_ prefix, the space becomes a hyphen
    // and the extension is dropped, giving "My-Page"; a _y_ prefix is kept.
    EXPECT_EQ(externalHtmlPageKey(QStringLiteral("\u00A7_4_My Page.htm")), QStringLiteral("My-Page"));
    EXPECT_EQ(externalHtmlPageKey(QStringLiteral("\u00E7index.htm")), QStringLiteral("index"));
    EXPECT_EQ(externalHtmlPageKey(QStringLiteral("\u00A7_y_Ext.htm")), QStringLiteral("_y_Ext"));
}

TEST_F(CloseWebsiteTest, FileMenuStateByWebsiteAndPage)
{
    makeWebsite(site(QStringLiteral("Shop")), {QStringLiteral("\u00A7_y_Ext.htm"), QStringLiteral("\u00A7_4_Arrows.htm"),
                                               QStringLiteral("\u00A7_4_Block.htm")});
    open(QStringLiteral("Shop"));
    // Gestione_File_Click sets the items as opening the File menu would, so each check below
    // follows a fresh call.
    Gestione_File_Click();
    for (QAction *a : {form->Erase_Proj, form->Nuovo_Website, form->salva_con_nome2, form->copiaprog,
                       form->Salva_Modello, form->Upload->menuAction()})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(form->salva_con_nome->isEnabled());

    // An external page (_y_) can be neither deleted from here nor saved as a template.
    open(QStringLiteral("Shop"), QStringLiteral("\u00A7_y_Ext.htm"));
    Gestione_File_Click();
    EXPECT_FALSE(form->Erase_Proj->isEnabled());
    EXPECT_FALSE(form->Salva_Modello->isEnabled());

    // A page holding this named arrow image may still be deleted but blocks Save as Template.
    drive.putText(sPercorsoSito + QStringLiteral("\u00A7_4_Arrows.htm"),
                  QStringLiteral("<HTML><BODY><IMG name=FRECCIAxDEX src=\"a.gif\"></BODY></HTML>"));
    open(QStringLiteral("Shop"), QStringLiteral("\u00A7_4_Arrows.htm"));
    Gestione_File_Click();
    EXPECT_TRUE(form->Erase_Proj->isEnabled());
    EXPECT_FALSE(form->Salva_Modello->isEnabled());

    // The existence of an external HTML block file under media\img is enough to block Save as
    // Template.
    drive.putText(sPercorsoSito + QStringLiteral("media\\img\\External_HTML_Block1.txt"), QStringLiteral("<b>x</b>"));
    open(QStringLiteral("Shop"), QStringLiteral("\u00A7_4_Block.htm"));
    Gestione_File_Click();
    EXPECT_FALSE(form->Salva_Modello->isEnabled());

    // The catalogue itself and a catalogue template.
    form->Titolo->setText(QStringLiteral("_Morvane Catalog"));
    Gestione_File_Click();
    EXPECT_TRUE(form->Nuovo_Website->isEnabled());
    EXPECT_FALSE(form->salva_con_nome->isEnabled());
    EXPECT_FALSE(form->Erase_Proj->isEnabled());
    form->Titolo->setText(QStringLiteral("_Tpl"));
    Gestione_File_Click();
    EXPECT_FALSE(form->Nuovo_Website->isEnabled());
    EXPECT_TRUE(form->salva_con_nome->isEnabled());
    EXPECT_FALSE(form->salva->isEnabled());
}

} // namespace
