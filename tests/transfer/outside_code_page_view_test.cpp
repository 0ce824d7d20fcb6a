/*
 * Creates a website whose name lies outside the western code page, fills it with pictures and
 * exports it, all through the editor's own commands. It then loads every published page in a web
 * view to check that each picture loads. The fixture's missingPictures opens each .htm page of a
 * folder through one CopyVisitor and waits until every image reports complete. It then collects
 * the src of each image that has no natural width, plus whatever the visitor's guard blocked. The
 * first test checks the site folder and three exported copies: staging, release and CD image. The
 * second saves a site under new names and checks that each copy renames its picture settings,
 * caption and title and still shows its pictures.
 */
#include "websites/websites_fixture.h"

#include "editor/page_save.h"
#include "elements/frm_inserisci_imm.h"
#include "elements/image_inserts.h"
#include "elements/picture_chooser.h"
#include "exported_copy_support.h"
#include "menus/menu_files.h"
#include "transfer/export_commands.h"
#include "transfer/frm_player.h"
#include "transfer/staging_copy.h"
#include "websites/close_website.h"
#include "websites/new_website.h"
#include "websites/open_website.h"
#include "websites/save_website_as.h"

#include "common/page_title.h"
#include "platform/surface/page_writer.h"

#include <QPushButton>

using namespace veld;
using test::waitFor;

namespace {

// A website named outside the western code page, made and filled through the
// editor's own commands, then exported.
class OutsideCodePageSiteTest : public test::WebsitesFixture {
protected:
    // Ł and ź lie outside the western code page and é lies inside it, so both kinds of character
    // pass through the same name.
    const QString name = QStringLiteral("Łódź Café");
    // The web engine must be ready before missingPictures renders any page in it.
    void SetUp() override { test::prepareWebEngine(); }

    void choosePicture(const QString &path) { test::choosePictureFile(ui, path); }

    // Every picture of every published page of the folder, from disk: "page: src" for each
    // one that did not load.
    QStringList missingPictures(const QString &copy, int &shown)
    {
        // One visitor serves every page of the folder, so its guard gathers blocked requests
        // across all of them; they are added once, after the loop.
        test::CopyVisitor visitor(drive.host(copy));
        QStringList missing;
        for (const QString &page : QDir(drive.host(copy)).entryList({QStringLiteral("*.htm")}, QDir::Files)) {
            // Either character anywhere in the name is enough to skip the page.
            if (page.contains(u'\u00A7') || page.contains(u'\u00E7'))
                continue; // the editor's own files of a website
            // A page that does not open is reported once, and its images are neither waited for
            // nor counted.
            if (!visitor.open(drive.host(copy) + u'/' + page)) {
                missing << page + QStringLiteral(": does not open");
                continue;
            }
            // complete is also true for an image that failed, so this wait ends either way and
            // naturalWidth below is settled.
            waitFor([&] { return visitor.js(QStringLiteral("Array.from(document.images).every(i => i.complete)")).toBool(); });
            // A picture that did not load has naturalWidth 0; its src attribute, as written in the
            // page, names what is missing.
            const QStringList broken = visitor.js(QStringLiteral(
                "Array.from(document.images).filter(i => !i.naturalWidth).map(i => i.getAttribute('src'))")).toStringList();
            for (const QString &src : broken)
                missing << page + QStringLiteral(": ") + src;
            // shown counts every image, loaded or not, so a page that holds no pictures at all
            // cannot pass as a page with no broken ones.
            shown += visitor.js(QStringLiteral("document.images.length")).toInt();
        }
        missing << visitor.guard.blocked;
        return missing;
    }
};

TEST_F(OutsideCodePageSiteTest, PicturesLoadInThePublishedPagesAndEveryExportedCopy)
{
    // The name is queued as the dialog's answer before the new-website command asks for it.
    answerNames({name});
    Nuovo_Website_Click();
    ASSERT_TRUE(bConferma) << lastBox().toStdString();
    const QString folder = site(name);
    ASSERT_TRUE(form->DHTMLEdit1->CurrentDocumentPath().startsWith(folder));
    // The picture's file name is also outside the code page, and the file lies outside the website
    // folder.
    drive.put(QStringLiteral("C:\\pics\\Żółw logo.png"), test::pngBytes(40, 30));
    choosePicture(QStringLiteral("C:\\pics\\Żółw logo.png"));
    mnu_ins_marchio_Click();
    ASSERT_TRUE(Salvataggio_Doc_Cor());

    // The website opened again from disk takes a second picture.
    Close_Website_View();
    answerSelection(&Frm_Apri_nuovo::optApriEsistente, name);
    Apri_Website_Click();
    ASSERT_EQ(sPercorsoSito.compare(folder, Qt::CaseInsensitive), 0) << sPercorsoSito.toStdString();
    drive.put(QStringLiteral("C:\\pics\\Ćma.png"), test::pngBytes(20, 20, Qt::blue));
    choosePicture(QStringLiteral("C:\\pics\\Ćma.png"));
    mnu_ins_marchio_Click();
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    // No message box may have been raised by the second insert or save.
    ASSERT_EQ(ui->boxTexts(), QStringList());

    ChangeIndex pending;
    // false asks for the whole-website staging copy, not an update; pending receives the change
    // index built on the way.
    const ExportOutcome staged = makeStagingCopy(folder, name, false, PublicationTarget(), pending);
    ASSERT_TRUE(staged.ok) << staged.failure.toStdString();
    mnu_rilascio_ftp_Click();
    const QString release = releaseFolderPath(name) + u'\\';
    // The release command returns nothing, so the folder's existence is the evidence, and the box
    // texts explain a failure.
    ASSERT_TRUE(files::folderExists(release)) << ui->boxTexts().join(u'|').toStdString();
    files::makeFolder(multimediaImagePath(name));
    // The multimedia image folder is made first, and the CD copy goes into a folder named after
    // the site inside it.
    const QString cd = test::exportCopy(folder, name, ExportVariant::cdImage(), multimediaImagePath(name) + u'\\' + name);

    // The website's own published pages (Browse mode) and the three copies.
    for (const QString &copy : {folder, staged.folder, release, cd}) {
        SCOPED_TRACE(copy.toStdString());
        int shown = 0;
        const QStringList missing = missingPictures(copy, shown);
        EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
        EXPECT_GE(shown, 2);
    }
}

TEST_F(OutsideCodePageSiteTest, SaveWebsiteAsToAndFromSuchANameKeepsEveryPicture)
{
    // A plain first name lets the loop rename the site into the non-western name and then out of
    // it again.
    answerNames({QStringLiteral("Shop")});
    Nuovo_Website_Click();
    ASSERT_TRUE(bConferma) << lastBox().toStdString();
    drive.put(QStringLiteral("C:\\pics\\logo.png"), test::pngBytes(40, 30));
    choosePicture(QStringLiteral("C:\\pics\\logo.png"));
    mnu_ins_marchio_Click();
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    // The cascade menu's settings name a button picture of the website.
    const QString reference = QStringLiteral("media\\img\\reference.js");
    // A caption holds the website's name, in the script form of the file.
    drive.putText(site(QStringLiteral("Shop")) + reference,
                  QStringLiteral("sPicLocal1 = ") + surface::withReferencesOutsideCodePage(site(QStringLiteral("Shop")) + QStringLiteral("media\\img\\b.png"))
                      + QStringLiteral("\r\ntxtVoce1.Text = Shop"));

    // Shop -> Łódź Café -> Shop Two: each copy names itself and shows its own pictures.
    for (const QString &copy : {name, QStringLiteral("Shop Two")}) {
        SCOPED_TRACE(copy.toStdString());
        answerNames({copy});
        // Save-as copies the current site, so the second pass starts from the Łódź Café copy the
        // first pass made.
        salva_con_nome2_Click();
        ASSERT_TRUE(bConferma) << lastBox().toStdString();
        const QString folder = site(copy);
        ASSERT_EQ(sPercorsoSito, folder);
        // Once its outside-code-page references are undone, the picture path in the settings must
        // point into the new folder.
        EXPECT_EQ(surface::withoutReferencesOutsideCodePage(Get_Setting_Value(files::readAllText(folder + reference), QStringLiteral("sPicLocal1 = "))),
                  folder + QStringLiteral("media\\img\\b.png"));
        const QString caption = Get_Setting_Value(files::readAllText(folder + reference), QStringLiteral("txtVoce1.Text = "));
        // The caption must hold the new name in the file's script form, and decoding it must give
        // back the name exactly.
        EXPECT_EQ(caption, menuTextForFile(copy));
        EXPECT_EQ(menuTextFromFile(caption), copy);
        const QString home = files::readAllText(folder + QStringLiteral("index.htm"));
        // The home page title carries the name in page-text form.
        EXPECT_TRUE(home.contains(QStringLiteral("<title>") + pageTextForm(copy) + QStringLiteral(" - Home Page</title>")))
            << home.toStdString();
        int shown = 0;
        const QStringList missing = missingPictures(folder, shown);
        EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
        EXPECT_GE(shown, 1);
    }
}

} // namespace
