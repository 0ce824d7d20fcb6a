/*
 * Tests of the open dialog Frm_Apri_nuovo and the handlers behind it: listing websites, opening
 * one for editing or as a template, exporting, importing, and the folder chooser
 * Frm_Scegli_Cartella. Each test lays out websites on the fixture drive with makeWebsite and
 * queues the dialog answers. It then runs Apri_Website_Click, Apri_Template_Click or
 * mnu_import_Website_Click and checks the message boxes, the file trees and the main form. A
 * refused or failing step leaves the install root and the open website as they were. Export and
 * import both ask before replacing, and only ever replace a folder that is itself a website.
 */
#include "websites/open_website.h"
#include "websites_fixture.h"

#include "editor/page_save.h"
#include "platform/browser/web_browser.h"

#include <QDir>
#include <QComboBox>

using namespace veld;

namespace {

// The checks that use this message add a line break and the folder's path after it.
const QString kNotAWebsite = QStringLiteral("This folder is not a Vantomar Morvane Website.");

class OpenWebsiteTest : public test::WebsitesFixture {};

TEST_F(OpenWebsiteTest, ListHoldsOnlyWebsitesAndTemplateModeOnlyUnderscoreFolders)
{
    // Websites named with "FTP" in capitals, with a leading '_', or named Vantomar_Tools stay out
    // of the plain list; "ftpsite" in small letters stays in.
    for (const char *name : {"Shop", "ftpsite", "MyFTPsite", "FTP_TOTALShop", "_Tpl", "Vantomar_Tools"})
        makeWebsite(site(QString::fromLatin1(name)));
    files::makeFolder(site(QStringLiteral("NoHome")));
    drive.putText(site(QStringLiteral("NoHome")) + QStringLiteral("keep.htm"), QStringLiteral("x"));
    files::makeFolder(site(QStringLiteral("_Empty")));

    // NoHome has no website files and is left out, yet never deleted. The order puts "ftpsite"
    // before "Shop", so the sort ignores case.
    EXPECT_EQ(websiteNames(false), (QStringList{QStringLiteral("ftpsite"), QStringLiteral("Shop")}));
    const QStringList templates = websiteNames(true);
    // In template mode a folder starting with '_' is listed even when it is empty, and every
    // listed name starts with '_'.
    EXPECT_TRUE(templates.contains(QStringLiteral("_Empty")));
    EXPECT_TRUE(templates.contains(QStringLiteral("_Tpl")));
    for (const QString &name : templates)
        EXPECT_TRUE(name.startsWith(u'_')) << name.toStdString();
    EXPECT_TRUE(files::fileExists(site(QStringLiteral("NoHome")) + QStringLiteral("keep.htm")));

    Frm_Apri_nuovo dialog;
    EXPECT_TRUE(dialog.optApriEsistente->isChecked());
    // With websites present, the dialog starts on "open existing" with the first listed name
    // selected.
    EXPECT_EQ(dialog.selectedName(), QStringLiteral("ftpsite"));
}

TEST_F(OpenWebsiteTest, NoWebsiteOpensOnImportWithTheListOffAndOpeningNothingIsRefused)
{
    Frm_Apri_nuovo dialog;
    // With no website at all, the dialog starts on import and the list is off, so confirming with
    // nothing selected gives a message and leaves bConferma false.
    EXPECT_TRUE(dialog.optImport->isChecked());
    EXPECT_FALSE(dialog.Elenco->isEnabled());
    dialog.seleziona();
    EXPECT_FALSE(bConferma);
    EXPECT_EQ(lastBox(), QStringLiteral("Select a Progect!"));
}

// A website whose home page cannot be loaded is not half opened: the editor
// goes back to the website it showed.
TEST_F(OpenWebsiteTest, WebsiteWhoseHomePageFailsToLoadPutsThePreviousOneBack)
{
    makeWebsite(site(QStringLiteral("Shop")));
    makeWebsite(site(QStringLiteral("Broken")));
    // The length 16 is given so that the two NUL bytes stay in the file; the home page then fails
    // to load.
    drive.put(site(QStringLiteral("Broken")) + QStringLiteral("\u00E7index.htm"), QByteArray("<HTML>\0\0</HTML>", 16));
    answerSelection(&Frm_Apri_nuovo::optApriEsistente, QStringLiteral("Shop"));
    Apri_Website_Click();
    ASSERT_TRUE(bConferma);
    ASSERT_TRUE(Salvataggio_Doc_Cor()); // the page as it stands when the next website is chosen
    // The folder, page, caption and status panels are saved here to show that the failed open puts
    // every one of them back.
    const QString shopFolder = sPercorsoSito;
    const QString shopPage = form->DHTMLEdit1->CurrentDocumentPath();
    const QString caption = form->windowTitle();
    QStringList panels;
    for (int i = 1; i <= 4; ++i)
        panels << form->StatusBar1->panelText(i);
    ASSERT_EQ(form->Titolo->text(), QStringLiteral("Shop"));

    answerSelection(&Frm_Apri_nuovo::optApriEsistente, QStringLiteral("Broken"));
    Apri_Website_Click();
    EXPECT_FALSE(bConferma);
    EXPECT_EQ(lastBox(), QStringLiteral("The Website Broken could not be opened."));
    EXPECT_EQ(sPercorsoSito, shopFolder);
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("Shop"));
    EXPECT_EQ(form->DHTMLEdit1->CurrentDocumentPath(), shopPage);
    EXPECT_EQ(form->windowTitle(), caption);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(form->StatusBar1->panelText(i), panels.at(i - 1)) << i;
}

TEST_F(OpenWebsiteTest, TemplateModeShowsThePublishedHomeInTheBrowser)
{
    makeWebsite(site(QStringLiteral("_Morvane Catalog")));
    answerSelection(&Frm_Apri_nuovo::optApriEsistente, QStringLiteral("_Morvane Catalog"));
    Apri_Template_Click();
    // The browser's navigation is queued, so events are run before reading its URL.
    QCoreApplication::processEvents();
    EXPECT_FALSE(bApriTemplate);
    ASSERT_TRUE(bConferma);
    // The template's published index.htm is shown in the browser with its path in small letters
    // and the space written as %20; the editing surface and pEdit stay hidden.
    EXPECT_EQ(form->WebBrowser1->LocationURL(),
              QStringLiteral("C:\\vantomar_folder\\vantomar\\_Morvane%20Catalog\\index.htm"));
    EXPECT_TRUE(form->WebBrowser1->Visible());
    EXPECT_FALSE(form->surfaceVisible());
    EXPECT_TRUE(form->pEdit->isHidden());
    EXPECT_TRUE(form->salva_con_nome->isEnabled());
    // A template can be saved under a new name but not deleted.
    EXPECT_FALSE(form->Erase_Proj->isEnabled());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vantomar   Morvane VELD - _Morvane Catalog"));
}

TEST_F(OpenWebsiteTest, ExportTargetsAndReplacement)
{
    makeWebsite(site(QStringLiteral("Shop")));
    QDir().mkpath(drive.root() + QStringLiteral("/D"));

    // To a drive root: D:\Shop, no doubled backslash; to a folder: D:\Backup\Shop.
    for (const QString &to : {QStringLiteral("D:\\"), QStringLiteral("D:\\Backup")}) {
        files::makeFolder(to == u"D:\\" ? QStringLiteral("D:\\tmp") : to);
        answerFolder(to);
        answerSelection(&Frm_Apri_nuovo::optExport, QStringLiteral("Shop"));
        Apri_Website_Click();
        // "D:\\" gives "D:\\Shop" and "D:\\Backup" gives "D:\\Backup\\Shop": a backslash is added
        // only when the folder lacks one.
        const QString target = (to.endsWith(u'\\') ? to : to + u'\\') + QStringLiteral("Shop");
        // Also named as the file manager shows it.
        EXPECT_EQ(lastBox(), QStringLiteral("Website correctly copied in:\r\n") + target + u'\\'
                                 + QStringLiteral("\r\n\r\nOn this computer: ") + QDir::cleanPath(drive.host(target)));
        EXPECT_EQ(tree(target), tree(site(QStringLiteral("Shop"))));
    }

    // A second export asks; No leaves the copy as it is.
    drive.putText(QStringLiteral("D:\\Backup\\Shop\\mine.txt"), QStringLiteral("mine"));
    answerFolder(QStringLiteral("D:\\Backup"));
    answerSelection(&Frm_Apri_nuovo::optExport, QStringLiteral("Shop"));
    ui->answer(mb::No);
    Apri_Website_Click();
    EXPECT_EQ(lastBox(), QStringLiteral("The Website Shop is already present. Do you want to replace it?"));
    EXPECT_TRUE(files::fileExists(QStringLiteral("D:\\Backup\\Shop\\mine.txt")));

    // Yes replaces it.
    answerFolder(QStringLiteral("D:\\Backup"));
    ui->answer(mb::Yes);
    Apri_Website_Click();
    // The trees now match, so the copy was replaced whole and mine.txt is gone.
    EXPECT_EQ(tree(QStringLiteral("D:\\Backup\\Shop")), tree(site(QStringLiteral("Shop"))));

    // A folder of that name that is no website is never replaced.
    files::makeFolder(QStringLiteral("D:\\Docs"));
    drive.putText(QStringLiteral("D:\\Docs\\Shop\\letter.txt"), QStringLiteral("dear"));
    answerFolder(QStringLiteral("D:\\Docs"));
    Apri_Website_Click();
    // D:\Docs\Shop holds no website files, so the export refuses it and names the path; its letter
    // stays as the only file.
    EXPECT_EQ(lastBox(), kNotAWebsite + QStringLiteral("\r\nD:\\Docs\\Shop"));
    EXPECT_EQ(files::list(QStringLiteral("D:\\Docs\\Shop")), QStringList{QStringLiteral("letter.txt")});

    // The install root itself is refused without a word; a cancelled chooser says so.
    const int boxes = int(ui->boxes().size());
    // The install root, written in other letters and with a trailing backslash, is refused with no
    // message, so the comparison ignores case and the final separator.
    answerFolder(QStringLiteral("c:\\vantomar_folder\\VANTOMAR\\"));
    Apri_Website_Click();
    EXPECT_EQ(ui->boxes().size(), boxes);
    // A cancelled chooser gives the "Select a Website" message.
    ui->onModal(QStringLiteral("Frm_Scegli_Cartella"), [](QDialog *d) {
        static_cast<Frm_Scegli_Cartella *>(d)->CancelButton_Click();
        return int(QDialog::Rejected);
    });
    Apri_Website_Click();
    EXPECT_EQ(lastBox(), QStringLiteral("Select a Website"));
}

TEST_F(OpenWebsiteTest, ExportFailureIsReportedNotCelebrated)
{
    makeWebsite(site(QStringLiteral("Shop")));
    // A file where the target's parent folder should be: the folder cannot be made.
    drive.putText(QStringLiteral("C:\\notes.txt"), QStringLiteral("x"));
    // The chosen folder is a file, so the target's parent folder cannot be made. Only the copy
    // error is shown, never the success text.
    answerFolder(QStringLiteral("C:\\notes.txt"));
    answerSelection(&Frm_Apri_nuovo::optExport, QStringLiteral("Shop"));
    Apri_Website_Click();
    EXPECT_EQ(lastBox(), QStringLiteral("Error occurred in the copy"));
    EXPECT_FALSE(ui->boxTexts().join(u'|').contains(QStringLiteral("correctly")));
}

TEST_F(OpenWebsiteTest, ImportRefusals)
{
    makeWebsite(site(QStringLiteral("Shop")));
    const auto installed = tree(Install_Root);
    struct Case {
        QString folder;    // what the user chose
        bool makeSite;     // lay out a website there first
        QString message;   // "" = ends silently
    };
    const QString invalid = QStringLiteral("Invalid name. Change ");
    // An empty message means the import ends without a box. Choosing the install root's own Shop,
    // or a drive root, ends silently.
    const QList<Case> cases = {
        {QStringLiteral("D:\\Plain"), false, kNotAWebsite},
        {QStringLiteral("D:\\_Tpl"), true, invalid + QStringLiteral("the '_' at the beginning or choose another name.")},
        {QStringLiteral("D:\\MyFTPsite"), true, invalid + QStringLiteral("'FTP' or choose another name.")},
        {QStringLiteral("D:\\Vantomar_System"), true, invalid + QStringLiteral("the name Vantomar_System or choose another name.")},
        {QStringLiteral("D:\\vantomar_tools"), true, invalid + QStringLiteral("the name vantomar_tools or choose another name.")},
        {QStringLiteral("D:\\Sh;op"), true, QStringLiteral(" or choose another name.")},
        {Install_Root + QStringLiteral("Shop"), false, QString()},
        {QStringLiteral("D:\\"), true, QString()},
    };
    QDir().mkpath(drive.root() + QStringLiteral("/D"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        // makeSite lays out a whole website in the folder; otherwise a plain folder is made,
        // unless it already exists.
        if (c.makeSite)
            makeWebsite(c.folder);
        else if (!files::exists(c.folder))
            files::makeFolder(c.folder);
        const int before = int(ui->boxes().size());
        answerFolder(c.folder);
        mnu_import_Website_Click();
        if (c.message.isEmpty()) {
            EXPECT_EQ(ui->boxes().size(), before);
        } else {
            ASSERT_EQ(ui->boxes().size(), before + 1);
            EXPECT_TRUE(lastBox().endsWith(c.message)) << lastBox().toStdString();
        }
        // Every refusal leaves the install root's tree exactly as it was.
        EXPECT_EQ(tree(Install_Root), installed);
    }

    // Without its media folders a website is not imported.
    makeWebsite(QStringLiteral("D:\\Half"));
    // Without media\audio, D:\Half is not taken as a website, so nothing named Half appears in the
    // install root.
    QDir(drive.host(QStringLiteral("D:\\Half\\media\\audio"))).removeRecursively();
    answerFolder(QStringLiteral("D:\\Half"));
    mnu_import_Website_Click();
    EXPECT_FALSE(files::exists(site(QStringLiteral("Half"))));
}

TEST_F(OpenWebsiteTest, ImportReplacesOnlyAWebsiteAndOnlyAfterYes)
{
    makeWebsite(site(QStringLiteral("Shop")), {QStringLiteral("\u00A7_4_Old.htm")});
    QDir().mkpath(drive.root() + QStringLiteral("/E"));
    makeWebsite(QStringLiteral("E:\\Old\\Shop"), {QStringLiteral("\u00A7_4_New.htm")});
    const auto existing = tree(site(QStringLiteral("Shop")));

    // No keeps the installed Shop with its Old page. Yes makes it an exact copy of the source, and
    // the Old page goes.
    answerFolder(QStringLiteral("E:\\Old\\Shop"));
    ui->answer(mb::No);
    mnu_import_Website_Click();
    EXPECT_EQ(lastBox(), QStringLiteral("The Website Shop is already present. Do you want to replace it?"));
    EXPECT_EQ(tree(site(QStringLiteral("Shop"))), existing);

    answerFolder(QStringLiteral("E:\\Old\\Shop"));
    ui->answer(mb::Yes);
    mnu_import_Website_Click();
    EXPECT_EQ(lastBox(), QStringLiteral("Website correctly copied"));
    EXPECT_EQ(tree(site(QStringLiteral("Shop"))), tree(QStringLiteral("E:\\Old\\Shop")));

    // A same-named folder of the install root that is no website stays.
    files::makeFolder(site(QStringLiteral("Notes")));
    drive.putText(site(QStringLiteral("Notes")) + QStringLiteral("todo.txt"), QStringLiteral("x"));
    makeWebsite(QStringLiteral("E:\\Notes"));
    answerFolder(QStringLiteral("E:\\Notes"));
    mnu_import_Website_Click();
    // A folder of that name in the install root that holds no website is refused, with its
    // install-root path in the message; its file stays.
    EXPECT_EQ(lastBox(), kNotAWebsite + QStringLiteral("\r\n") + Install_Root + QStringLiteral("Notes"));
    EXPECT_EQ(files::list(site(QStringLiteral("Notes"))), QStringList{QStringLiteral("todo.txt")});
}

// A replacement whose copy fails half-way leaves the website it would replace
// as it was, and nothing half made beside it.
TEST_F(OpenWebsiteTest, AReplacementThatFailsKeepsTheWebsiteItWouldReplace)
{
    makeWebsite(site(QStringLiteral("Shop")), {QStringLiteral("\u00A7_4_Old.htm")});
    QDir().mkpath(drive.root() + QStringLiteral("/E"));
    makeWebsite(QStringLiteral("E:\\Broken\\Shop"), {QStringLiteral("\u00A7_4_New.htm")});
    // A link that leads out of the imported folder is not copied: the copy fails.
    drive.putText(QStringLiteral("E:\\elsewhere.htm"), QStringLiteral("x"));
    // A link pointing out of the imported folder makes the copy fail.
    files::makeLinkTo(QStringLiteral("E:\\Broken\\Shop\\\u00A7_4_Out.htm"), QStringLiteral("E:\\elsewhere.htm"));
    const auto existing = tree(site(QStringLiteral("Shop")));
    // The root listing includes hidden entries, so any work folder left behind by the failed or
    // the successful import would show up in the comparison.
    const auto root = QDir(drive.host(Install_Root)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    answerFolder(QStringLiteral("E:\\Broken\\Shop"));
    ui->answer(mb::Yes);
    mnu_import_Website_Click();
    EXPECT_EQ(lastBox(), QStringLiteral("Error occurred in the copy"));
    EXPECT_EQ(tree(site(QStringLiteral("Shop"))), existing);
    EXPECT_EQ(QDir(drive.host(Install_Root)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), root);

    // Once the copy can be made, the replacement takes the former website's place whole.
    files::deleteLink(QStringLiteral("E:\\Broken\\Shop\\\u00A7_4_Out.htm"));
    answerFolder(QStringLiteral("E:\\Broken\\Shop"));
    ui->answer(mb::Yes);
    mnu_import_Website_Click();
    EXPECT_EQ(lastBox(), QStringLiteral("Website correctly copied"));
    EXPECT_EQ(tree(site(QStringLiteral("Shop"))), tree(QStringLiteral("E:\\Broken\\Shop")));
    EXPECT_EQ(QDir(drive.host(Install_Root)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), root);
}

TEST_F(OpenWebsiteTest, ImportFromTheOpenDialogStaysOpenWithTheNewWebsiteListed)
{
    makeWebsite(site(QStringLiteral("Shop")));
    QDir().mkpath(drive.root() + QStringLiteral("/E"));
    makeWebsite(QStringLiteral("E:\\Blog"));
    answerFolder(QStringLiteral("E:\\Blog"));
    QStringList listedAfter;
    // Import chosen inside the open dialog: after its OK the dialog stays shown and its list is
    // reloaded with Blog, sorted before Shop. Annulla then closes it with bConferma false.
    ui->onModal(QStringLiteral("Frm_Apri_nuovo"), [&](QDialog *d) {
        auto *dlg = static_cast<Frm_Apri_nuovo *>(d);
        dlg->optImport->click();
        dlg->Ok_Click();
        EXPECT_TRUE(dlg->shownNow());
        for (int i = 0; i < dlg->Elenco->count(); ++i)
            listedAfter << dlg->Elenco->item(i)->text();
        dlg->Annulla_Click();
        return int(QDialog::Rejected);
    });
    Apri_Website_Click();
    EXPECT_EQ(listedAfter, (QStringList{QStringLiteral("Blog"), QStringLiteral("Shop")}));
    EXPECT_FALSE(bConferma);
}

TEST_F(OpenWebsiteTest, ChooseFolderDrivesAndHighlight)
{
    QDir().mkpath(drive.root() + QStringLiteral("/D"));
    files::makeFolder(QStringLiteral("D:\\Backup"));
    Frm_Scegli_Cartella chooser;
    EXPECT_EQ(chooser.Cartelle_Path(), QStringLiteral("C:\\"));
    // Drive names come in small letters, and the chooser opens on C:\.
    EXPECT_EQ(mappedDrives(), (QStringList{QStringLiteral("c:"), QStringLiteral("d:"), QStringLiteral("z:")}));

    chooser.Drive1_Change(QStringLiteral("d:"));
    EXPECT_EQ(chooser.Cartelle_Path(), QStringLiteral("D:\\"));
    // Command1 returns the highlighted folder and sets bConferma.
    EXPECT_TRUE(chooser.highlight(QStringLiteral("D:\\Backup")));
    chooser.Command1_Click();
    EXPECT_TRUE(bConferma);
    EXPECT_EQ(sRisultato, QStringLiteral("D:\\Backup"));

    // A drive that is not there: the message, and both lists back at C:\.
    chooser.Drive1_Change(QStringLiteral("e:"));
    EXPECT_EQ(lastBox(), QStringLiteral("The Driver is empty"));
    EXPECT_EQ(chooser.Cartelle_Path(), QStringLiteral("C:\\"));
    EXPECT_EQ(chooser.Drive1->currentData().toString(), QStringLiteral("c:"));

    // Nothing highlighted: the open folder; Esc: nothing.
    chooser.Cartelle_DblClick(int(chooser.Cartelle_List().indexOf(QStringLiteral("C:\\Vantomar_Folder"))));
    EXPECT_EQ(chooser.Cartelle_Path(), QStringLiteral("C:\\Vantomar_Folder"));
    chooser.Command1_Click();
    EXPECT_EQ(sRisultato, QStringLiteral("C:\\Vantomar_Folder"));
    chooser.Form_KeyDown(27);
    EXPECT_FALSE(bConferma);
    EXPECT_TRUE(sRisultato.isEmpty());
}

} // namespace
