/*
 * Drives the editor's catalogue command and the collections chooser through the shared websites
 * fixture. The catalogue tests open a user website in Create mode, call mnu_catalogo_Click, and
 * read where the browser view ended up, which menus were disabled and what was saved. The
 * PercorsoCD registry value and shell->networkAlive decide between a configured online catalogue
 * and the local one. The chooser tests build "_EXT_ " folders under the install root, construct
 * frm_Read_Online directly and check the globals it sets on confirm, cancel and Esc.
 */
#include "websites_fixture.h"

#include "common/frm_connection_state.h"
#include "common/registry.h"
#include "editor/page_save.h"
#include "platform/browser/web_browser.h"
#include "websites/catalog.h"
#include "websites/frm_read_online.h"

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

using namespace veld;

namespace {

// The local catalogue's home page; tests compare the browser URL with it, spaces written as %20.
const QString kCatalog = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\_Morvane Catalog\\index.htm");

class CatalogCommandTest : public test::WebsitesFixture {
protected:
    // Text of each connection-state dialog shown, in order.
    QStringList notices;

    CatalogCommandTest()
    {
        // Registered for the whole fixture, so every connection dialog is recorded from Label2 and
        // closed as accepted instead of blocking.
        ui->onModal(QStringLiteral("frmConnectionState"), [this](QDialog *d) {
            notices << static_cast<frmConnectionState *>(d)->Label2->text();
            return int(QDialog::Accepted);
        });
    }

    // Writes the catalogue location the command reads. An empty value means the local catalogue,
    // as the last step of the network test shows.
    void setPercorsoCD(const QString &value)
    {
        Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"),
                              QStringLiteral("PercorsoCD"), value);
    }

    QString shown()
    {
        // Lets queued navigation finish before the browser's location is read.
        QCoreApplication::processEvents();
        return form->WebBrowser1->LocationURL();
    }

    // A user website open in Create mode, its home page in the editing surface.
    void openUserWebsite()
    {
        makeWebsite(site(QStringLiteral("Shop")));
        form->Titolo->setText(QStringLiteral("Shop"));
        sPercorsoSito = site(QStringLiteral("Shop"));
        // menu_stato(true) and the three enabled commands give the catalogue something to disable,
        // so the tests can see it do so.
        form->menu_stato(true);
        form->Upload->menuAction()->setEnabled(true);
        form->copiaprog->setEnabled(true);
        form->mnu_rilascio_ftp->setEnabled(true);
        // Loads the editing twin, whose name carries the U+00E7 prefix; 0 is the success code.
        ASSERT_EQ(form->DHTMLEdit1->LoadDocument(sPercorsoSito + QStringLiteral("\u00E7index.htm")), 0u);
        QCoreApplication::processEvents();
        // Ends with the editing surface shown and the browser hidden, the state the catalogue must
        // switch away from.
        form->WebBrowser1->setVisible(false);
        form->setSurfaceVisible(true);
    }
};

TEST_F(CatalogCommandTest, LocalCatalogueShownInTheNoWebsiteState)
{
    openUserWebsite();
    // Panels 2 and 4 get text so the check below can see the catalogue clear them.
    form->StatusBar1->setPanelText(2, QStringLiteral("x"));
    form->StatusBar1->setPanelText(4, QStringLiteral("index.htm"));

    mnu_catalogo_Click();

    // The catalogue is shown as a URL, so the spaces in its folder name appear as %20.
    EXPECT_EQ(shown(), QString(kCatalog).replace(u' ', QStringLiteral("%20")));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vantomar   Morvane VELD - Morvane Catalog"));
    EXPECT_TRUE(form->WebBrowser1->Visible());
    EXPECT_FALSE(form->surfaceVisible());
    EXPECT_TRUE(form->pEdit->isHidden());
    EXPECT_TRUE(form->pBrowse->isHidden());
    EXPECT_FALSE(form->Upload->menuAction()->isEnabled());
    EXPECT_FALSE(form->copiaprog->isEnabled());
    EXPECT_FALSE(form->mnu_rilascio_ftp->isEnabled());
    for (int i = 2; i <= 4; ++i)
        EXPECT_TRUE(form->StatusBar1->panelText(i).isEmpty()) << i;
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(CatalogCommandTest, PageBeingEditedIsSavedBeforeTheCatalogueHidesIt)
{
    openUserWebsite();
    // The edit exists only in the surface's DOM. Finding it in both the U+00E7 twin and the plain
    // index.htm shows the catalogue saved the page and its published copy first.
    form->DHTMLEdit1->DOM().body().setInnerHTML(QStringLiteral("typed before the catalogue"));

    mnu_catalogo_Click();

    EXPECT_TRUE(files::readAllText(site(QStringLiteral("Shop")) + QStringLiteral("\u00E7index.htm"))
                    .contains(QStringLiteral("typed before the catalogue")));
    EXPECT_TRUE(files::readAllText(site(QStringLiteral("Shop")) + QStringLiteral("index.htm"))
                    .contains(QStringLiteral("typed before the catalogue")));
}

TEST_F(CatalogCommandTest, ConfiguredLocationNeedsTheNetworkAndIsReadEveryTime)
{
    // The configured location is used as a base, with the catalogue's relative path appended, and
    // it is copied into sPercorsoCD.
    setPercorsoCD(QStringLiteral("http://catalog.example/cd"));
    shell->networkAlive = true;
    mnu_catalogo_Click();
    EXPECT_EQ(shown(), QStringLiteral("http://catalog.example/cd/_Morvane Catalog/index.htm").replace(u' ', QStringLiteral("%20")));
    EXPECT_EQ(sPercorsoCD, QStringLiteral("http://catalog.example/cd"));

    // Offline: the start page and the notice, never the local catalogue.
    shell->networkAlive = false;
    // With the network down, the command falls back to the start page on the editing surface and
    // clears the title, instead of showing the local copy.
    mnu_catalogo_Click();
    EXPECT_EQ(notices, QStringList{QStringLiteral("Local system is not connected to the Internet")});
    EXPECT_EQ(shown(), QString(kStartPage).replace(u' ', QStringLiteral("%20")));
    EXPECT_FALSE(form->WebBrowser1->Visible());
    EXPECT_TRUE(form->surfaceVisible());
    EXPECT_TRUE(form->Titolo->text().isEmpty());

    // A changed setting counts at the next opening.
    setPercorsoCD(QString());
    // Clearing the setting brings back the local catalogue, which shows the value is read again on
    // each use.
    mnu_catalogo_Click();
    EXPECT_EQ(shown(), QString(kCatalog).replace(u' ', QStringLiteral("%20")));
}

TEST_F(CatalogCommandTest, MissingLocalCatalogueIsAnIncorrectInstallation)
{
    // With the local catalogue removed, the command must show the installation message and leave
    // the view where it was.
    files::deleteFile(kCatalog);
    const QString before = shown();
    mnu_catalogo_Click();
    EXPECT_EQ(lastBox(), QStringLiteral("Incorrect installation.\r\nInsert the Vantomar CD-ROM and install the COMPONENTS"));
    EXPECT_EQ(shown(), before);
    EXPECT_TRUE(form->pBrowse->isHidden());
}

class CatalogCollectionsTest : public test::WebsitesFixture {
protected:
    // Makes a website folder under the install root. With preview true, it also gets the
    // media\img\indeximage.jpg picture the chooser shows.
    void collection(const QString &folder, bool preview = true)
    {
        makeWebsite(Install_Root + folder);
        if (preview)
            drive.put(Install_Root + folder + QStringLiteral("\\media\\img\\indeximage.jpg"), "JFIF");
    }
};

TEST_F(CatalogCollectionsTest, ListsCollectionsWithTheirPreviews)
{
    // Only folders named with "_EXT_ ", space included, that hold a preview are listed.
    // "NoPicture" and "_EXT_Glued" are left out, and the three names appear in alphabetical order
    // without the prefix.
    collection(QStringLiteral("_EXT_ Beta"));
    collection(QStringLiteral("_EXT_ Alpha"));
    collection(QStringLiteral("_EXT_ Gamma"));
    collection(QStringLiteral("_EXT_ NoPicture"), false);
    collection(QStringLiteral("_EXT_Glued"));

    frm_Read_Online chooser;
    ASSERT_EQ(chooser.ListaReady->count(), 3);
    EXPECT_EQ(chooser.ListaReady->item(0)->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(chooser.ListaReady->item(1)->text(), QStringLiteral("Beta"));
    EXPECT_EQ(chooser.ListaReady->item(2)->text(), QStringLiteral("Gamma"));
    // The first entry starts selected, so confirm is enabled and its picture is shown at once.
    EXPECT_EQ(chooser.ListaReady->currentRow(), 0);
    EXPECT_TRUE(chooser.cmdConferma->isEnabled());
    EXPECT_EQ(chooser.pictureFile(), Install_Root + QStringLiteral("_EXT_ Alpha\\media\\img\\indeximage.jpg"));

    chooser.ListaReady->setCurrentRow(2);
    chooser.ListaReady_Click();
    EXPECT_EQ(chooser.pictureFile(), Install_Root + QStringLiteral("_EXT_ Gamma\\media\\img\\indeximage.jpg"));

    // sRisultato is preset so the test can see confirming replace it with index.htm.
    sRisultato = QStringLiteral("kept");
    chooser.cmdConferma_Click();
    EXPECT_TRUE(bConferma);
    // Confirm sets the site folder with a trailing backslash and the title to the folder's full
    // name, prefix included.
    EXPECT_EQ(sPercorsoSito, Install_Root + QStringLiteral("_EXT_ Gamma\\"));
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("_EXT_ Gamma"));
    EXPECT_EQ(sRisultato, QStringLiteral("index.htm"));
}

TEST_F(CatalogCollectionsTest, NoCollectionAndTheWaysOut)
{
    {
        frm_Read_Online chooser;
        EXPECT_EQ(chooser.ListaReady->count(), 0);
        EXPECT_FALSE(chooser.cmdConferma->isEnabled());
        // With no collection, the chooser shows a default picture that must exist in the installed
        // tree.
        EXPECT_EQ(chooser.pictureFile(), Install_Root + QStringLiteral("Vantomar_System\\M-V External-ENG.jpg"));
        EXPECT_TRUE(files::fileExists(chooser.pictureFile()));
        // The fake shell records one open request from cmdOnLine.
        chooser.cmdOnLine_Click();
        EXPECT_EQ(shell->opened.size(), 1);
    }

    collection(QStringLiteral("_EXT_ Alpha"));
    {
        // Open with nothing selected: the message, and the dialog stays.
        frm_Read_Online chooser;
        chooser.ListaReady->clearSelection();
        // bConferma is cleared first, so a true left over from the earlier block cannot pass the
        // check.
        bConferma = false;
        chooser.seleziona();
        EXPECT_EQ(lastBox(), QStringLiteral("Select a Website!"));
        EXPECT_FALSE(bConferma);
        EXPECT_EQ(chooser.result(), 0);
    }
    {
        // Cancel keeps sRisultato; Esc empties it.
        sRisultato = QStringLiteral("kept");
        frm_Read_Online chooser;
        chooser.cmdAnnulla_Click();
        EXPECT_FALSE(bConferma);
        EXPECT_EQ(sRisultato, QStringLiteral("kept"));
        // Esc is tried on a new dialog because the first one was already cancelled.
        frm_Read_Online other;
        other.Form_KeyDown(27);
        EXPECT_FALSE(bConferma);
        EXPECT_TRUE(sRisultato.isEmpty());
    }
}

TEST_F(CatalogCollectionsTest, OpenedCollectionIsTheOpenTemplate)
{
    collection(QStringLiteral("_EXT_ Alpha"));
    // The modal handler confirms the chooser as soon as the command shows it and returns the
    // result that confirm set.
    ui->onModal(QStringLiteral("frm_Read_Online"), [](QDialog *d) {
        static_cast<frm_Read_Online *>(d)->cmdConferma_Click();
        return d->result();
    });
    mnu_read_online_Click();
    QCoreApplication::processEvents();

    const QString folder = Install_Root + QStringLiteral("_EXT_ Alpha\\");
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("_EXT_ Alpha"));
    // The home page was loaded; the browser view's navigation loads its published copy too.
    EXPECT_TRUE(form->DHTMLEdit1->CurrentDocumentPath().startsWith(folder));
    EXPECT_EQ(form->WebBrowser1->LocationURL(), QString(folder + QStringLiteral("index.htm")).replace(u' ', QStringLiteral("%20")));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vantomar   Morvane VELD - _EXT_ Alpha"));
    // A collection opens as a template: Save As is available, while erasing the project is not.
    EXPECT_TRUE(form->salva_con_nome->isEnabled());
    EXPECT_FALSE(form->Erase_Proj->isEnabled());
    EXPECT_TRUE(form->WebBrowser1->Visible());
    EXPECT_FALSE(form->surfaceVisible());
}

} // namespace
