/*
 * A single scenario takes a website through its whole life: it creates "Shop", closes the view,
 * opens it again from the list, exports it to a folder outside the drive root, imports the export
 * back as "Shop2" and deletes Shop2. Before each step the handler's dialog answers are queued
 * through the fixture (answerNames, answerSelection, answerFolder, ui->answers). Afterwards the
 * test checks the files on the drive, the globals bConferma and sPercorsoSito, and the main form's
 * widgets. A website "Other", made first, must come through unchanged. At the end every queued
 * answer must have been used, and no end of the program may have been requested.
 */
#include "websites/close_website.h"
#include "websites/new_website.h"
#include "websites/open_website.h"
#include "websites_fixture.h"

#include "platform/browser/web_browser.h"

#include <QTreeWidget>

using namespace veld;

namespace {

// The name of the home page the editor opens after both New Website and Open; the checks compare
// it with endsWith.
const QString kHome = QStringLiteral("\u00E7index.htm");

class EndToEndTest : public test::WebsitesFixture {};

TEST_F(EndToEndTest, NewOpenExportImportDelete)
{
    // The system folder carries the cascade menu's files; a new website must not.
    drive.putText(Vantomar_System + QStringLiteral("media\\img\\vant.css"), QStringLiteral("a.menu {}"));
    drive.putText(Vantomar_System + QStringLiteral("media\\img\\menu_items.js"), QStringLiteral("//"));
    // A snapshot of a website that no step touches, compared after the delete to show that nothing
    // beyond Shop2 went.
    makeWebsite(site(QStringLiteral("Other")));
    const auto otherBefore = tree(site(QStringLiteral("Other")));

    // New Website "Shop".
    answerNames({QStringLiteral("Shop")});
    Nuovo_Website_Click();
    // Streaming lastBox shows the message the creation stopped on, should it fail.
    ASSERT_TRUE(bConferma) << lastBox().toStdString();
    const QString shop = site(QStringLiteral("Shop"));
    for (const QString &name : {kHome, QStringLiteral("index.htm"), QStringLiteral("_\u00E7Menu.htm"),
                                QStringLiteral("_\u00A7_1_card.htm"), QStringLiteral("_\u00A7_2_card.htm")})
        EXPECT_TRUE(files::fileExists(shop + name)) << name.toStdString();
    for (const char *media : {"media\\audio", "media\\video", "media\\img"})
        EXPECT_TRUE(files::folderExists(shop + QLatin1String(media))) << media;
    EXPECT_FALSE(files::exists(shop + QStringLiteral("media\\img\\vant.css")));
    EXPECT_FALSE(files::exists(shop + QStringLiteral("media\\img\\menu_items.js")));
    // The new website gets the pages and media folders listed above, without the cascade-menu
    // files and without vuota.htm.
    EXPECT_FALSE(files::exists(shop + QStringLiteral("vuota.htm")));
    // The system pictures came along.
    for (const QString &pic : files::list(Vantomar_System + QStringLiteral("media\\img"))) {
        if (pic != u"vant.css" && pic != u"menu_items.js") {
            EXPECT_TRUE(files::fileExists(shop + QStringLiteral("media\\img\\") + pic)) << pic.toStdString();
        }
    }
    // The home page is made from the home-page model and titled after the website.
    EXPECT_TRUE(files::readAllText(shop + kHome).contains(QStringLiteral("Shop - Home Page")));
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("Shop"));
    // The caption is the program name, three spaces, "Morvane VELD", then " - " and the website's
    // name.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vantomar   Morvane VELD - Shop"));
    EXPECT_TRUE(form->DHTMLEdit1->CurrentDocumentPath().endsWith(kHome));
    EXPECT_TRUE(form->surfaceVisible());
    // A created website opens for editing: the editing surface is shown and the browser is hidden.
    EXPECT_FALSE(form->WebBrowser1->Visible());
    EXPECT_GT(form->Tree1->topLevelItemCount(), 0);

    // Close the view and open it again from the list.
    Close_Website_View();
    EXPECT_TRUE(form->Titolo->text().isEmpty());
    QStringList listed;
    // listed collects the names the open dialog offered, so both websites show up in their sorted
    // order.
    answerSelection(&Frm_Apri_nuovo::optApriEsistente, QStringLiteral("Shop"), &listed);
    Apri_Website_Click();
    ASSERT_TRUE(bConferma);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Other"), QStringLiteral("Shop")}));
    // sPercorsoSito is the website's folder under the list root, ending in a backslash.
    EXPECT_EQ(sPercorsoSito, kWebsiteListRoot + QStringLiteral("Shop\\"));
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("Shop"));
    EXPECT_TRUE(form->DHTMLEdit1->CurrentDocumentPath().endsWith(QStringLiteral("Shop\\") + kHome));
    EXPECT_TRUE(form->surfaceVisible());
    EXPECT_TRUE(form->Erase_Proj->isEnabled());
    // The tree holds one top-level item, the open website, with its files beneath it.
    ASSERT_EQ(form->Tree1->topLevelItemCount(), 1);
    EXPECT_EQ(form->Tree1->topLevelItem(0)->text(0), QStringLiteral("Shop"));
    EXPECT_GT(form->Tree1->topLevelItem(0)->childCount(), 0);
    // shopFiles is compared with the exported copy, the imported copy, and Shop itself after Shop2
    // is deleted.
    const auto shopFiles = tree(shop);

    // Export outside the drive root, then import the copy back under another name.
    test::OutsideFolder outside;
    // The chooser gets the outside folder in its Windows form; outside.host() is the same place as
    // the host sees it.
    answerFolder(outside.windows());
    answerSelection(&Frm_Apri_nuovo::optExport, QStringLiteral("Shop"));
    Apri_Website_Click();
    const QString exported = outside.windows() + QStringLiteral("\\Shop");
    // The folder routines leave their trailing backslash on the target they were given.
    EXPECT_EQ(lastBox(), QStringLiteral("Website correctly copied in:\r\n") + exported + u'\\'
                             + QStringLiteral("\r\n\r\nOn this computer: ") + outside.host() + QStringLiteral("/Shop"));
    EXPECT_EQ(tree(exported), shopFiles);

    // The export is renamed on the host so that importing it makes a second website, Shop2,
    // instead of asking to replace Shop.
    ASSERT_TRUE(QDir().rename(outside.host() + QStringLiteral("/Shop"), outside.host() + QStringLiteral("/Shop2")));
    answerFolder(outside.windows() + QStringLiteral("\\Shop2"));
    mnu_import_Website_Click();
    EXPECT_EQ(lastBox(), QStringLiteral("Website correctly copied"));
    EXPECT_EQ(tree(site(QStringLiteral("Shop2"))), shopFiles);
    // The progress window is unloaded once the import ends.
    EXPECT_FALSE(frmProgress::isLoaded());

    // Delete Shop2: only it goes.
    answerSelection(&Frm_Apri_nuovo::optApriEsistente, QStringLiteral("Shop2"));
    Apri_Website_Click();
    ASSERT_EQ(form->Titolo->text(), QStringLiteral("Shop2"));
    // The delete asks three times and gets, in this order, Yes, OK and Yes; pendingAnswers below
    // confirms that it took all three.
    ui->answers({mb::Yes, mb::OK, mb::Yes});
    Erase_Proj_Click();
    EXPECT_FALSE(files::exists(site(QStringLiteral("Shop2"))));
    EXPECT_EQ(tree(shop), shopFiles);
    EXPECT_EQ(tree(site(QStringLiteral("Other"))), otherBefore);
    EXPECT_TRUE(files::folderExists(Vantomar_System));
    // With no website open, the form goes back to its starting state: the title is empty, the
    // caption has no website name, the browser is shown and the tree is empty.
    EXPECT_TRUE(form->Titolo->text().isEmpty());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vantomar   Morvane VELD"));
    EXPECT_TRUE(form->WebBrowser1->Visible());
    EXPECT_EQ(form->Tree1->topLevelItemCount(), 0);
    EXPECT_EQ(ui->pendingAnswers(), 0);
    EXPECT_EQ(endRequests, 0);
}

} // namespace
