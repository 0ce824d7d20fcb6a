/*
 * Tests of New Website: the name checks in the Frm_Nuovo dialog, the handlers Crea_Website and
 * Nuovo_Website_Click, and their effect on a website already open. openOld sets up the state that
 * opening "Old" leaves: sPercorsoSito, the title label, the caption, the menu state, the editing
 * surface and the loaded home page. A refused name gives one message and leaves that state as it
 * was. A cancel changes nothing under the install root. A name already in use brings the dialog
 * back. The second part checks the dialog's F1 help for each caption, and what Esc and a close
 * sent by the program do to bConferma and sRisultato.
 */
#include "websites/new_website.h"
#include "websites_fixture.h"

#include "platform/browser/web_browser.h"

#include <QCloseEvent>
#include <QPushButton>

using namespace veld;

namespace {

class NewWebsiteTest : public test::WebsitesFixture {
protected:
    // A website "Old" open in the editor, as after opening it.
    void openOld()
    {
        makeWebsite(site(QStringLiteral("Old")));
        sPercorsoSito = site(QStringLiteral("Old"));
        form->Titolo->setText(QStringLiteral("Old"));
        form->setWindowTitle(QStringLiteral("Vantomar   Morvane VELD - Old"));
        form->menu_stato(true);
        form->setSurfaceVisible(true);
        // The fixture's ASSERT ends only this helper on failure, so a test calling openOld carries
        // on after a failed load.
        ASSERT_EQ(form->DHTMLEdit1->LoadDocument(site(QStringLiteral("Old")) + QStringLiteral("\u00E7index.htm")), 0u);
    }
};

TEST_F(NewWebsiteTest, RefusedNamesKeepTheDialogAndCancelPutsTheOpenWebsiteBack)
{
    struct Case {
        QString name;
        QString message;
    };
    const QString other = QStringLiteral(" or choose another name.");
    // The messages are matched with endsWith because a box may start with text of its own, such as
    // the refused character in the "Sh:op" case.
    const QList<Case> cases = {
        {QString(), QStringLiteral("Type the name of the new Website")},
        {QStringLiteral("ab"), QStringLiteral("Choose a name with at least 3 characters and maximum 63")},
        {QStringLiteral("Shop "), QStringLiteral(" or Cancel the space after the name")},
        {QStringLiteral("Sh:op"), other},
        {QStringLiteral("_Shop"), QStringLiteral("Invalid name. Change the '_' at the beginning") + other},
        {QStringLiteral("MyFTPsite"), QStringLiteral("Invalid name. Change 'FTP'") + other},
    };
    openOld();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Counting boxes before each case shows that every refused name gives exactly one message.
        const int before = int(ui->boxes().size());
        answerNames({c.name});
        Crea_Website();
        EXPECT_FALSE(bConferma);
        ASSERT_EQ(ui->boxes().size(), before + 1);
        EXPECT_TRUE(lastBox().endsWith(c.message)) << lastBox().toStdString();
        EXPECT_EQ(form->Titolo->text(), QStringLiteral("Old"));
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Vantomar   Morvane VELD - Old"));
        EXPECT_EQ(sPercorsoSito, site(QStringLiteral("Old")));
    }
    // Filtering on "hop" would catch any folder made for these names, such as "Shop", "Shop " or
    // "_Shop"; none may exist.
    EXPECT_EQ(files::list(Install_Root, files::ListKind::Folders).filter(QStringLiteral("hop")),
              QStringList());
}

TEST_F(NewWebsiteTest, NameLengthLimitsAndLowerCaseFtp)
{
    // The box takes 63 characters; 3 and 63 pass the length test; "ftp" in small letters is listed.
    Frm_Nuovo dialog;
    dialog.Nome_Website->setText(QString(64, u'a'));
    // The box holds at most 63 characters, so a 64-character text is cut to 63.
    EXPECT_EQ(dialog.Nome_Website->text().size(), 63);
    // The lengths 3 and 63 are the edges of the accepted range. "myftpsite" passes because the FTP
    // check only catches capital letters, while "MyFTPsite" is refused in the test above.
    for (const QString &name : {QStringLiteral("abc"), QString(63, u'b'), QStringLiteral("myftpsite")}) {
        // Each name starts from a cleared bConferma, so a true value comes from this OK and not
        // from the one before it.
        bConferma = false;
        Frm_Nuovo d;
        d.Nome_Website->setText(name);
        d.OKButton_Click();
        EXPECT_TRUE(bConferma) << name.toStdString();
        EXPECT_TRUE(bNuovoWebsite);
        EXPECT_EQ(form->Titolo->text(), name);
    }
    // None of the accepted names gave a message.
    EXPECT_TRUE(ui->boxes().isEmpty());
}

TEST_F(NewWebsiteTest, ExistingNameAsksAgainAndLeavesThatWebsiteAlone)
{
    makeWebsite(site(QStringLiteral("Shop")));
    const auto before = tree(site(QStringLiteral("Shop")));
    // "shop" in small letters collides with "Shop", so the name check ignores case. The second
    // name queued, "Shop3", answers the dialog the second time it is shown.
    answerNames({QStringLiteral("shop"), QStringLiteral("Shop3")});
    Nuovo_Website_Click();
    EXPECT_TRUE(bConferma);
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Name of the Website already used!")});
    // The name dialog was shown twice: first for the refused name, then for Shop3.
    EXPECT_EQ(ui->modals().count(QStringLiteral("Frm_Nuovo")), 2);
    EXPECT_EQ(tree(site(QStringLiteral("Shop"))), before);
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("Shop3"));
    EXPECT_TRUE(files::fileExists(site(QStringLiteral("Shop3")) + QStringLiteral("\u00E7index.htm")));
}

TEST_F(NewWebsiteTest, CancelWithNoWebsiteOpenChangesNothing)
{
    const auto before = tree(Install_Root);
    // With no name queued, the dialog is cancelled.
    answerNames({});
    Nuovo_Website_Click();
    EXPECT_FALSE(bConferma);
    EXPECT_EQ(ui->modals().last(), QStringLiteral("Frm_Nuovo"));
    EXPECT_EQ(tree(Install_Root), before);
    EXPECT_TRUE(form->Titolo->text().isEmpty());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vantomar   Morvane VELD"));
    EXPECT_TRUE(form->WebBrowser1->Visible());
}

TEST_F(NewWebsiteTest, OpenPageIsSavedBeforeTheDialog)
{
    openOld();
    // The published copy is removed, so the file existing afterwards can only come from the save
    // Crea_Website makes before its dialog.
    files::deleteFile(site(QStringLiteral("Old")) + QStringLiteral("index.htm"));
    answerNames({});
    Crea_Website();
    // The published copy was written again by the save.
    EXPECT_TRUE(files::fileExists(site(QStringLiteral("Old")) + QStringLiteral("index.htm")));
}

// The page of the previous website is saved under its own website's settings
// (its cascade menu comes from its own reference.js), not under the new one's.
TEST_F(NewWebsiteTest, PageWithACascadeMenuOfThePreviousWebsiteDoesNotStopTheHomePage)
{
    makeWebsite(site(QStringLiteral("Old")));
    const QString home = site(QStringLiteral("Old")) + QStringLiteral("\u00E7index.htm");
    drive.putText(home, QStringLiteral(
        "<HTML><HEAD><TITLE>Old - Home Page</TITLE></HEAD><BODY>"
        "<IMG style=\"Z-INDEX: 2; LEFT: 0px; WIDTH: 500px; POSITION: absolute; TOP: 0px; HEIGHT: 30px\" "
        "src=\"C:\\Vantomar_Folder\\Vantomar\\Old\\media\\img\\cascade-menu.jpg\" name=mn1>"
        "</BODY></HTML>\r\n"));
    // Old's own menu settings. The save of the previous page has to read these, not files in the
    // new Shop website.
    drive.putText(site(QStringLiteral("Old")) + QStringLiteral("media\\img\\reference.js"),
                  QStringLiteral("txtFontStile.Text = Italic\r\n"));
    sPercorsoSito = site(QStringLiteral("Old"));
    form->Titolo->setText(QStringLiteral("Old"));
    form->menu_stato(true);
    form->setSurfaceVisible(true);
    ASSERT_EQ(form->DHTMLEdit1->LoadDocument(home), 0u);

    answerNames({QStringLiteral("Shop")});
    // Should a save fail, its message is acknowledged and the retry given up.
    ui->answers({mb::OK, mb::Cancel});
    Nuovo_Website_Click();

    EXPECT_TRUE(bConferma);
    // The new website's home page ends up open in the editor, so the save of Old's page did not
    // stop the creation.
    EXPECT_EQ(form->DHTMLEdit1->CurrentDocumentPath(), site(QStringLiteral("Shop")) + QStringLiteral("\u00E7index.htm"));
    for (const auto &box : ui->boxes())
        EXPECT_FALSE(box.text.contains(QStringLiteral("reference.js"))) << box.text.toStdString();
    // Old's published page carries the menu call, so the save wrote the cascade menu from Old's
    // settings.
    EXPECT_TRUE(files::readAllText(site(QStringLiteral("Old")) + QStringLiteral("index.htm"))
                    .contains(QStringLiteral("caricamy(0)")));
}

TEST_F(NewWebsiteTest, MissingInstallFolderIsReportedAsReadOnlyDisk)
{
    // With the install folder gone, the creation fails and reports a read-only disk; no website is
    // opened.
    QDir(drive.host(QStringLiteral("C:\\Vantomar_Folder"))).removeRecursively();
    answerNames({QStringLiteral("Shop")});
    Nuovo_Website_Click();
    EXPECT_FALSE(bConferma);
    EXPECT_EQ(lastBox(), QStringLiteral("Read-only disk. Impossible to create the Website!"));
    EXPECT_TRUE(form->Titolo->text().isEmpty());
}

} // namespace

namespace {

class NameDialogKeysTest : public test::WebsitesFixture {};

TEST_F(NameDialogKeysTest, HelpFollowsTheCaptionAndEscOrTheCloseBoxAnswerNo)
{
    // Help is started through the fake shell, and networkAlive lets it start.
    shell->networkAlive = true;
    struct Case {
        QString caption;
        QString page; // "" = no help
        QString tip;
    };
    // The caption picks the help page and the tooltip. An unknown caption gets neither, and
    // nothing is started.
    const QList<Case> cases = {
        {QStringLiteral("New Website"), QStringLiteral("/_HELP/_6_File New Proj.htm"), QStringLiteral("Help New Website")},
        {QStringLiteral("Save Website as"), QStringLiteral("/_HELP/_6_File Save As.htm"), QStringLiteral("Help Save Website as")},
        {QStringLiteral("Create New Website from Morvane"), QStringLiteral("/_HELP/_6_File Crea Proj.htm"),
         QStringLiteral("Help Create New Website from Morvane")},
        {QStringLiteral("Other"), QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        Frm_Nuovo dialog;
        dialog.setWindowTitle(c.caption);
        const int before = int(shell->started.size());
        // Key code 112 is F1; the mouse move then sets the help button's tooltip.
        dialog.Form_KeyDown(112); // F1
        dialog.cmdHelp_MouseMove();
        EXPECT_EQ(dialog.cmdHelp->toolTip(), c.tip);
        if (c.page.isEmpty()) {
            EXPECT_EQ(shell->started.size(), before);
            continue;
        }
        ASSERT_EQ(shell->started.size(), before + 1);
        // The shell's arguments are joined into one line, which must hold both the page path and a
        // window title made from the caption.
        const QString line = shell->started.last().arguments.join(u' ');
        EXPECT_TRUE(line.contains(c.page)) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("Help - ") + c.caption)) << line.toStdString();
    }

    bConferma = true;
    sRisultato = QStringLiteral("x");
    Frm_Nuovo esc;
    // Key code 27 is Esc: it counts as No, clearing bConferma and emptying sRisultato.
    esc.Form_KeyDown(27);
    EXPECT_FALSE(bConferma);
    EXPECT_TRUE(sRisultato.isEmpty());

    bConferma = true;
    sRisultato = QStringLiteral("x");
    Frm_Nuovo box;
    box.show();
    QCloseEvent close;
    // A close event sent by the program is not spontaneous, so it is not treated as the user
    // closing the window, and both values keep what they held.
    QCoreApplication::sendEvent(&box, &close); // not spontaneous: the program's own unload
    EXPECT_TRUE(bConferma);
    EXPECT_EQ(sRisultato, QStringLiteral("x"));
}

} // namespace
