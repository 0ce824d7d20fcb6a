#include "template_site_walk.h"
#include "support/small_disk.h"
#include "websites_fixture.h"

#include "common/frm_connection_state.h"
#include "common/registry.h"
#include "editor/modes.h"
#include "editor/page_save.h"
#include "platform/browser/web_browser.h"
#include "transfer/frm_reconnect.h"
#include "transfer/frm_connessione_remota2.h"
#include "websites/catalog.h"
#include "websites/save_website_as.h"
#include "websites/template_server_account.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>

using namespace veld;

namespace {

const QString kHome = QStringLiteral("\u00E7index.htm");

class TemplateSaveAsTest : public test::WebsitesFixture {
protected:
    QStringList captions;      // of the name dialog, in order
    int downloads = 0;

    TemplateSaveAsTest() { shell->networkAlive = true; }

    // The name dialog records its caption, answers the names in turn, then cancels.
    void names(QStringList list)
    {
        auto queue = std::make_shared<QStringList>(std::move(list));
        ui->onModal(QStringLiteral("Frm_Nuovo"), [this, queue](QDialog *d) {
            auto *dlg = static_cast<Frm_Nuovo *>(d);
            captions << dlg->windowTitle();
            if (!queue->isEmpty()) {
                dlg->Nome_Website->setText(queue->takeFirst());
                dlg->OKButton_Click();
                if (dlg->result() == QDialog::Accepted)
                    return int(QDialog::Accepted);
            }
            dlg->CancelButton_Click();
            return int(QDialog::Rejected);
        });
    }

    // A template server holding what the catalogue holds: the download puts the
    // template's root files and pictures into the folder it was given.
    void serverHasTheCatalogue()
    {
        ui->onModal(QStringLiteral("Frm_Connessione_Remota2"), [this](QDialog *d) {
            auto *dl = static_cast<Frm_Connessione_Remota2 *>(d);
            ++downloads;
            const QString from = Install_Root + dl->OrigWebsite + QStringLiteral("\\");
            const QString to = Install_Root + dl->Website + QStringLiteral("\\");
            for (const char *sub : {"", "media\\img\\", "media\\audio\\"})
                for (const QString &name : files::list(from + QLatin1String(sub)))
                    files::copyFile(from + QLatin1String(sub) + name, to + QLatin1String(sub) + name);
            bConferma = true;
            return int(QDialog::Accepted);
        });
    }

    // Shows the catalogue and opens one of its templates in the browser view.
    void openTemplate(const QString &folder)
    {
        mnu_catalogo_Click();
        QCoreApplication::processEvents();
        form->WebBrowser1->Navigate(Install_Root + folder + QStringLiteral("\\index.htm"));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // A website made from a template, open in Create mode.
    void makeFromTemplate(const QString &folder, const QString &name)
    {
        serverHasTheCatalogue();
        openTemplate(folder);
        names({name});
        salva_con_nome_Click();
        ASSERT_TRUE(bConferma) << lastBox().toStdString();
    }

    QString text(const QString &path) const { return files::readAllText(path); }

    void expectBrowsable(const QString &folder)
    {
        EXPECT_EQ(test::Broken_Site_References(folder, true), QStringList());
        EXPECT_EQ(test::Broken_Site_References(folder, false), QStringList());
        EXPECT_GT(test::Site_Reference_Count(folder, true), 10);
        EXPECT_GT(test::Site_Reference_Count(folder, false), 10);
    }
};

TEST_F(TemplateSaveAsTest, CatalogueTemplateBecomesTheUsersWebsite)
{
    makeFromTemplate(QStringLiteral("_M-V_0151"), QStringLiteral("My Photos"));

    // Without a template server the catalogue on disk is copied: nothing is downloaded.
    const QString site = this->site(QStringLiteral("My Photos"));
    EXPECT_EQ(downloads, 0);
    EXPECT_TRUE(files::folderExists(site));
    EXPECT_FALSE(files::exists(Install_Root + QStringLiteral("My-Photos")));
    EXPECT_EQ(captions, QStringList{QStringLiteral("Create New Website from Morvane")});

    // The pages carry the new name in their titles and in place of the placeholders.
    const struct {
        const char *file;
        const char *title;
    } pages[] = {
        {"\u00E7index.htm", "<title>My Photos - Home Page</title>"},
        {"index.htm", "<title>My Photos - Home Page</title>"},
        {"\u00A7_4_Gallery.htm", "<title>My Photos - Gallery</title>"},
        {"_4_Gallery.htm", "<title>My Photos - Gallery</title>"},
        {"_4_About.htm", "<title>My Photos - About</title>"},
    };
    for (const auto &p : pages) {
        const QString page = text(site + QString::fromUtf8(p.file));
        EXPECT_TRUE(page.contains(QLatin1String(p.title))) << p.file;
        EXPECT_FALSE(page.contains(QStringLiteral("_M-V_0151"))) << p.file;
        EXPECT_FALSE(page.contains(QStringLiteral("Title of"))) << p.file;
        EXPECT_TRUE(page.contains(QStringLiteral("<STRONG>My Photos</STRONG>"))) << p.file;
    }
    // The background, unquoted in the template, was quoted before the name got its blank.
    EXPECT_TRUE(text(site + kHome).contains(
        QStringLiteral("background=\"C:\\Vantomar_Folder\\Vantomar\\My Photos\\media\\img\\paper.jpg\"")));
    expectBrowsable(site);

    // The new website is open in Create mode on its home page.
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("My Photos"));
    EXPECT_EQ(sPercorsoSito, site);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vantomar   Morvane VELD - My Photos"));
    EXPECT_EQ(form->DHTMLEdit1->CurrentDocumentPath(), site + kHome);
    EXPECT_TRUE(form->surfaceVisible());
    EXPECT_FALSE(form->WebBrowser1->Visible());
    EXPECT_EQ(form->StatusBar1->panelText(4), QStringLiteral("index.htm"));
    EXPECT_EQ(sRisultato, QStringLiteral("index.htm"));
    EXPECT_FALSE(frmProgress::isLoaded());
    // The catalogue template stayed as it was.
    EXPECT_TRUE(text(Install_Root + QStringLiteral("_M-V_0151\\") + kHome).contains(QStringLiteral("Title of HOME PAGE")));

    // Browse mode saves the home page and shows its published copy, whose links
    // and pictures all lead to files of the new website.
    pBrowse_Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->WebBrowser1->Visible());
    EXPECT_EQ(form->WebBrowser1->LocationURL(),
              QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My%20Photos\\index.htm"));
    expectBrowsable(site);
}

TEST_F(TemplateSaveAsTest, SaveWebsiteAsMakesACompleteBrowsableCopy)
{
    makeFromTemplate(QStringLiteral("_M-V_0150"), QStringLiteral("Shop"));
    const QString shop = site(QStringLiteral("Shop"));

    // A page whose name holds the website's name, a cascade menu and a publication index.
    drive.putText(shop + QStringLiteral("\u00A7_4_Shopping.htm"),
                  QStringLiteral("<HTML><HEAD><TITLE>Shop - Shopping</TITLE></HEAD><BODY>\r\n"
                                 "<A href=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\\u00E7index.htm\">Shopping at Shop</A>\r\n"
                                 "<IMG style=\"Z-INDEX: 101; LEFT: 20px; WIDTH: 220px; POSITION: absolute; TOP: 10px; HEIGHT: 160px\" "
                                 "alt=\"\" src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\pic1.jpg\" border=0>\r\n"
                                 "</BODY></HTML>"));
    ASSERT_EQ(form->DHTMLEdit1->LoadDocument(shop + QStringLiteral("\u00A7_4_Shopping.htm")), 0u);
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    drive.putText(shop + QStringLiteral("media\\img\\reference.js"),
                  QStringLiteral("Path = C:\\\\Vantomar_Folder\\\\Vantomar\\\\Shop\\\\"));
    drive.put(shop + QStringLiteral("Index.vant"), "index.htm");
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    const auto before = tree(shop);

    names({QStringLiteral("Store")});
    salva_con_nome2_Click();
    ASSERT_TRUE(bConferma) << lastBox().toStdString();
    EXPECT_EQ(captions.last(), QStringLiteral("Save Website as"));

    // Every file of the source is in the copy, less the publication index.
    const QString store = site(QStringLiteral("Store"));
    auto copied = tree(store);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key().endsWith(QStringLiteral(".vant")))
            EXPECT_FALSE(copied.contains(it.key()));
        else
            EXPECT_TRUE(copied.contains(it.key())) << it.key().toStdString();
    }
    EXPECT_EQ(tree(shop), before);

    // The copy names itself; "Shopping" stays what it was.
    EXPECT_TRUE(text(store + kHome).contains(QStringLiteral("<title>Store - Home Page</title>")));
    EXPECT_TRUE(text(store + QStringLiteral("_4_Menu.htm")).contains(QStringLiteral("<title>Store - Menu</title>")));
    const QString shopping = text(store + QStringLiteral("_4_Shopping.htm"));
    EXPECT_TRUE(shopping.contains(QStringLiteral("<title>Store - Shopping</title>")));
    EXPECT_TRUE(shopping.contains(QStringLiteral(">Shopping at Store</A>")));
    EXPECT_EQ(text(store + QStringLiteral("media\\img\\reference.js")),
              QStringLiteral("Path = C:\\\\Vantomar_Folder\\\\Vantomar\\\\Store\\\\\r\n"));
    expectBrowsable(store);

    EXPECT_EQ(form->Titolo->text(), QStringLiteral("Store"));
    EXPECT_EQ(sPercorsoSito, store);
    EXPECT_EQ(form->DHTMLEdit1->CurrentDocumentPath(), store + kHome);

    pBrowse_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->WebBrowser1->LocationURL(), QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Store\\index.htm"));
    expectBrowsable(store);
    EXPECT_EQ(tree(shop), before);
}

// Names outside the western code page, with blanks: the copy still names itself
// and finds its own files.
TEST_F(TemplateSaveAsTest, SaveWebsiteAsUnderANonLatinNameMakesABrowsableCopy)
{
    makeFromTemplate(QStringLiteral("_M-V_0150"), QStringLiteral("Łódź"));
    const QString from = site(QStringLiteral("Łódź"));
    const QString pictures = from + QStringLiteral("media\\img\\");
    drive.putText(from + QStringLiteral("\u00A7_4_Shopping.htm"),
                  QStringLiteral("<HTML><HEAD><TITLE>x</TITLE></HEAD><BODY>\r\n"
                                 "<IMG style=\"Z-INDEX: 101; LEFT: 20px; WIDTH: 220px; POSITION: absolute; TOP: 10px; HEIGHT: 160px\" "
                                 "alt=\"\" src=\"pic.jpg\" border=0>\r\n</BODY></HTML>"));
    ASSERT_EQ(form->DHTMLEdit1->LoadDocument(from + QStringLiteral("\u00A7_4_Shopping.htm")), 0u);
    form->DHTMLEdit1->DOM().getElementsByTagName(QStringLiteral("IMG")).first().setSrc(
        pictures + files::list(pictures, QStringLiteral("*.jpg")).first());
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    expectBrowsable(from);
    const auto before = tree(from);

    names({QStringLiteral("Kraków Łęg")});
    salva_con_nome2_Click();
    ASSERT_TRUE(bConferma) << lastBox().toStdString();

    const QString to = site(QStringLiteral("Kraków Łęg"));
    EXPECT_TRUE(text(to + kHome).contains(QStringLiteral("<title>Krak\u00F3w &#321;&#281;g - Home Page</title>")))
        << text(to + kHome).toStdString();
    expectBrowsable(to);
    // Nothing in the copy leads back into the website it was made from.
    for (const QString &name : files::list(to, QStringLiteral("*.htm")))
        EXPECT_FALSE(text(to + name).contains(QStringLiteral("\\&#321;ód&#378;\\"))) << name.toStdString();
    EXPECT_EQ(tree(from), before);
}

// The open page that cannot be saved stops Save Website as when the user gives
// up: the typed text is neither lost nor left behind in another website.
TEST_F(TemplateSaveAsTest, SaveWebsiteAsStopsWhenTheOpenPageCannotBeSaved)
{
    makeFromTemplate(QStringLiteral("_M-V_0150"), QStringLiteral("Shop"));
    const QString shop = site(QStringLiteral("Shop"));
    ASSERT_TRUE(form->surfaceVisible());
    ASSERT_EQ(form->DHTMLEdit1->CurrentDocumentPath(), shop + kHome);
    files::setReadOnly(shop + kHome);
    form->DHTMLEdit1->DOM().body().setInnerHTML(QStringLiteral("<P>typed</P>"));
    const int shownNames = int(captions.size());

    names({QStringLiteral("Store")});
    ui->answers({mb::OK, mb::Cancel});
    salva_con_nome2_Click();
    EXPECT_EQ(captions.size(), shownNames); // the name was never asked
    EXPECT_FALSE(files::exists(site(QStringLiteral("Store"))));
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("Shop"));
    EXPECT_EQ(form->DHTMLEdit1->CurrentDocumentPath(), shop + kHome);
    EXPECT_TRUE(form->DHTMLEdit1->DocumentHTML().contains(QStringLiteral("typed")));
    EXPECT_TRUE(lastBox().startsWith(QStringLiteral("The page could not be saved.\r\nChoose Retry")));
}

// On a disk with little room the copy cannot be completed: the user is told
// why, no half-made website (nor any temporary folder) stays, and the old
// website is as it was.
TEST_F(TemplateSaveAsTest, SaveWebsiteAsOnAFullDiskLeavesNothingHalfMade)
{
    makeFromTemplate(QStringLiteral("_M-V_0150"), QStringLiteral("Shop"));
    const QString shop = site(QStringLiteral("Shop"));
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    const auto disk = test::smallDiskOver(drive.host(Install_Root));
    if (!disk->mounted())
        GTEST_SKIP() << "full-disk case skipped: " << disk->why();
    // The open page as saved, now on the small disk: saving it before the copy writes nothing.
    ASSERT_EQ(form->DHTMLEdit1->LoadDocument(shop + kHome), 0u);
    QCoreApplication::processEvents();
    const auto before = tree(shop);
    const auto websites = [&] {
        QStringList names = QDir(drive.host(Install_Root)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("filler"));
        return names;
    };
    const QStringList namesBefore = websites();

    for (const qint64 room : {0, 4096, 16 * 1024, 40 * 1024, 80 * 1024}) {
        SCOPED_TRACE(room);
        disk->leaveFree(room);
        names({QStringLiteral("Store")});
        salva_con_nome2_Click();
        EXPECT_EQ(lastBox(), QStringLiteral("Error occurred while creating. code:61\r\nThe disk is full.\r\n"
                                            "The new Website was not created."));
        EXPECT_EQ(websites(), namesBefore);
        EXPECT_EQ(tree(shop), before);
        EXPECT_EQ(form->Titolo->text(), QStringLiteral("Shop"));
        EXPECT_EQ(sPercorsoSito, shop);
        EXPECT_FALSE(frmProgress::isLoaded());
    }

    // With room enough the same command makes the website, and no temporary folder stays.
    disk->leaveFree(2 * 1024 * 1024);
    names({QStringLiteral("Store")});
    salva_con_nome2_Click();
    ASSERT_TRUE(bConferma) << lastBox().toStdString();
    QStringList after = websites();
    EXPECT_EQ(after.removeAll(QStringLiteral("Store")), 1);
    EXPECT_EQ(after, namesBefore);
    EXPECT_TRUE(text(site(QStringLiteral("Store")) + kHome).contains(QStringLiteral("<title>Store - Home Page</title>")));
    EXPECT_EQ(tree(shop), before);
}

// A media folder linked outside the website is not copied (that folder is not
// the website's); the copy is made and the user is told what was left out.
TEST_F(TemplateSaveAsTest, SaveWebsiteAsLeavesOutALinkThatLeadsOutside)
{
    makeFromTemplate(QStringLiteral("_M-V_0150"), QStringLiteral("Shop"));
    const QString shop = site(QStringLiteral("Shop"));
    ASSERT_TRUE(drive.linkOutside(shop + QStringLiteral("media\\video"), QStringLiteral("private"),
                                  {QStringLiteral("diary.avi")}));

    names({QStringLiteral("Store")});
    salva_con_nome2_Click();
    ASSERT_TRUE(bConferma) << lastBox().toStdString();
    EXPECT_EQ(lastBox(), QStringLiteral("These links lead outside the Website and were left out:\r\nmedia\\video"));
    const QString store = site(QStringLiteral("Store"));
    EXPECT_TRUE(files::fileExists(store + kHome));
    EXPECT_FALSE(files::exists(store + QStringLiteral("media\\video")));
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("Store"));
}

TEST_F(TemplateSaveAsTest, NetworkDownStopsOnlyTheTemplateBranch)
{
    shell->networkAlive = false;
    Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"),
                          kTemplateServerHostSetting, QStringLiteral("templates.example"));
    openTemplate(QStringLiteral("_M-V_0150"));
    ASSERT_EQ(form->Titolo->text(), QStringLiteral("_M-V_0150"));
    names({});
    QString notice;
    ui->onModal(QStringLiteral("frmConnectionState"), [&](QDialog *d) {
        notice = static_cast<frmConnectionState *>(d)->Label2->text();
        return int(QDialog::Accepted);
    });
    salva_con_nome_Click();
    EXPECT_EQ(notice, QStringLiteral("Local system is not connected to the Internet"));
    EXPECT_TRUE(captions.isEmpty());
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("_M-V_0150"));

    // A user website still gets its own dialog and help.
    makeWebsite(site(QStringLiteral("Shop")));
    form->Titolo->setText(QStringLiteral("Shop"));
    sPercorsoSito = site(QStringLiteral("Shop"));
    salva_con_nome2_Click();
    EXPECT_EQ(captions, QStringList{QStringLiteral("Save Website as")});
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("Shop"));
}

TEST_F(TemplateSaveAsTest, UsedNamesAskAgainAndTouchNothing)
{
    makeWebsite(site(QStringLiteral("Shop")));
    makeWebsite(site(QStringLiteral("Big-Shop")));
    const auto shopBefore = tree(site(QStringLiteral("Shop")));
    const auto bigBefore = tree(site(QStringLiteral("Big-Shop")));
    serverHasTheCatalogue();

    // Copy branch: an existing folder.
    form->Titolo->setText(QStringLiteral("Shop"));
    form->setWindowTitle(QStringLiteral("Vantomar   Morvane VELD - Shop"));
    names({QStringLiteral("Shop"), QStringLiteral("ab")});
    salva_con_nome2_Click();
    // A refused name and then Cancel leave the open website's name and caption.
    EXPECT_EQ(captions.size(), 2);
    EXPECT_EQ(ui->boxTexts().first(), QStringLiteral("Name of the Website already used."));
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("Shop"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vantomar   Morvane VELD - Shop"));
    EXPECT_FALSE(frmProgress::isLoaded());

    // Template branch: the dashed form of the name is a website already.
    captions.clear();
    form->Titolo->setText(QStringLiteral("_M-V_0152"));
    names({QStringLiteral("Big Shop")});
    salva_con_nome_Click();
    EXPECT_EQ(captions.size(), 2);
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Name of the Website already used."));
    EXPECT_EQ(downloads, 0);
    EXPECT_FALSE(files::exists(Install_Root + QStringLiteral("Big Shop")));
    EXPECT_EQ(tree(site(QStringLiteral("Shop"))), shopBefore);
    EXPECT_EQ(tree(site(QStringLiteral("Big-Shop"))), bigBefore);
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("_M-V_0152"));
}

TEST_F(TemplateSaveAsTest, UnreachableServerTryAgainThenLater)
{
    for (const auto &[name, value] : {std::pair{kTemplateServerHostSetting, "templates.example"},
                                      std::pair{kTemplateServerUserSetting, "morvane"},
                                      std::pair{kTemplateServerPasswordSetting, "s3cret-8"}})
        Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), name,
                              QString::fromLatin1(value));
    form->Titolo->setText(QStringLiteral("_M-V_0150"));
    names({QStringLiteral("New Place"), QStringLiteral("New Place")});

    struct Seen {
        QString host, user, password, website, orig;
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        bool folderReady = false;
    };
    QList<Seen> seen;
    ui->onModal(QStringLiteral("Frm_Connessione_Remota2"), [&](QDialog *d) {
        auto *dl = static_cast<Frm_Connessione_Remota2 *>(d);
        seen.append({dl->Nome_Host->currentText(), dl->user_id->text(), dl->password->text(), dl->Website,
                     dl->OrigWebsite, dl->password->echoMode(),
                     files::folderExists(Install_Root + QStringLiteral("New-Place\\media\\audio"))});
        EXPECT_TRUE(dl->Timer2->isActive());
        dl->reportUnreachable();
        return dl->result();
    });
    auto answers = std::make_shared<QStringList>(QStringList{QStringLiteral("again"), QStringLiteral("later")});
    ui->onModal(QStringLiteral("frmReconnect"), [answers](QDialog *d) {
        auto *r = static_cast<frmReconnect *>(d);
        EXPECT_EQ(r->Label1->text(), QStringLiteral("Momentary heavy traffic issue on your Internet service provider."));
        if (answers->takeFirst() == QStringLiteral("again"))
            r->cmdTryAgain_Click();
        else
            r->cmdTryLater_Click();
        return r->result();
    });

    salva_con_nome_Click();

    // Tried twice with the same name: the first partial folder was removed before the second.
    ASSERT_EQ(seen.size(), 2);
    for (const Seen &s : seen) {
        EXPECT_EQ(s.host, QStringLiteral("templates.example"));
        EXPECT_EQ(s.user, QStringLiteral("morvane"));
        EXPECT_EQ(s.password, QStringLiteral("s3cret-8"));
        EXPECT_EQ(s.echo, QLineEdit::Password);
        EXPECT_EQ(s.website, QStringLiteral("New-Place"));
        EXPECT_EQ(s.orig, QStringLiteral("_M-V_0150"));
        EXPECT_TRUE(s.folderReady);
    }
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Create New Website from Morvane"),
                                     QStringLiteral("Create New Website from Morvane")}));
    EXPECT_FALSE(files::exists(Install_Root + QStringLiteral("New-Place")));
    EXPECT_FALSE(files::exists(Install_Root + QStringLiteral("New Place")));
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("_M-V_0150"));
    EXPECT_EQ(sRisultato, QStringLiteral("CANCEL"));
    EXPECT_FALSE(bConferma);
    EXPECT_FALSE(frmProgress::isLoaded());
    // The secret is nowhere in what was shown.
    for (const QString &box : ui->boxTexts())
        EXPECT_FALSE(box.contains(QStringLiteral("s3cret")));
}

TEST_F(TemplateSaveAsTest, NamesTheDialogCannotGiveEndWithTheirMessage)
{
    makeWebsite(site(QStringLiteral("Shop")));
    const struct {
        const char *name;
        const char *message;
    } cases[] = {
        {"_Hidden", "Insert the Website\u2019s name without the underscore '_' before it."},
        // A folder whose parent does not exist cannot be made.
        {"Missing\\Shop", "Disk protected. Read only. Impossible to create the Website."},
    };
    for (const auto &c : cases) {
        form->Titolo->setText(QStringLiteral("Shop"));
        ui->onModal(QStringLiteral("Frm_Nuovo"), [&](QDialog *) {
            form->Titolo->setText(QString::fromUtf8(c.name));
            bConferma = true;
            return int(QDialog::Accepted);
        });
        salva_con_nome2_Click();
        EXPECT_EQ(lastBox(), QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(form->Titolo->text(), QStringLiteral("Shop"));
        EXPECT_FALSE(frmProgress::isLoaded());
    }
}

} // namespace
