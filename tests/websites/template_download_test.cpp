#include "template_site_walk.h"
#include "websites_fixture.h"

#include "common/registry.h"
#include "platform/browser/web_browser.h"
#include "platform/ftp_test_support.h"
#include "platform/settings/registry_store.h"
#include "platform/settings/sealed_secret.h"
#include "transfer/frm_connessione_remota2.h"
#include "transfer/frm_reconnect.h"
#include "websites/catalog.h"
#include "websites/save_website_as.h"
#include "websites/template_server_account.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace veld;

namespace {

const QString kHome = QStringLiteral("\u00E7index.htm");

// Save Website as of a catalogue template against a real FTP server on loopback
// that holds the template under "templates/".
class TemplateDownloadTest : public test::WebsitesFixture {
protected:
    test::FtpTestServer server;
    int downloads = 0;
    int reconnects = 0;
    bool freezeAtFirstGet = false;
    qint64 downloadMs = 0;

    void SetUp() override
    {
        shell->networkAlive = true;
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        const auto set = [](const QString &name, const QString &value) {
            Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), name, value);
        };
        set(kTemplateServerHostSetting, server.host() + QLatin1Char(':') + QString::number(server.port()));
        set(kTemplateServerUserSetting, server.user());
        set(kTemplateServerPasswordSetting, server.password());
        set(kTemplateCatalogueFolderSetting, QStringLiteral("templates"));
        runDownloads();
        ui->onModal(QStringLiteral("frmReconnect"), [this](QDialog *d) {
            ++reconnects;
            auto *r = static_cast<frmReconnect *>(d);
            r->cmdTryLater_Click();
            return r->result();
        });
    }

    // The server's copy of a catalogue template, with an empty media/audio, files a
    // website does not hold, and without media/img when asked.
    QString serve(const QString &name, bool withPictures)
    {
        const QString to = server.root() + QStringLiteral("/templates/") + name;
        QDir().mkpath(to + QStringLiteral("/media/audio"));
        const QString from = drives::toHostPath(Install_Root + name);
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString rel = path.mid(from.size());
            if (!withPictures && rel.startsWith(QStringLiteral("/media/img")))
                continue;
            QDir().mkpath(QFileInfo(to + rel).path());
            QFile::copy(path, to + rel);
        }
        for (const char *extra : {"/notes.txt", "/Thumbs.db", "/setup.exe"}) {
            QFile f(to + QLatin1String(extra));
            f.open(QIODevice::WriteOnly);
            f.write("not part of a website");
        }
        return to;
    }

    // The download window runs for real until it ends.
    void runDownloads()
    {
        ui->onModal(QStringLiteral("Frm_Connessione_Remota2"), [this](QDialog *d) {
            auto *dl = static_cast<Frm_Connessione_Remota2 *>(d);
            ++downloads;
            if (freezeAtFirstGet)
                dl->stallLimit = 2; // a frozen server is given up soon; others keep the window's limit
            QEventLoop loop;
            QObject::connect(dl, &QDialog::finished, &loop, &QEventLoop::quit);
            QTimer guard;
            guard.setSingleShot(true);
            QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
            guard.start(60000);
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (freezeAtFirstGet && dl->lblProgress->text().startsWith(QStringLiteral("GET "))) {
                    server.freeze();
                    poll.stop();
                }
            });
            poll.start(1);
            QElapsedTimer clock;
            clock.start();
            dl->show();
            loop.exec();
            downloadMs = clock.elapsed();
            EXPECT_TRUE(guard.isActive()) << "the download never ended";
            return dl->result();
        });
    }

    void openTemplate(const QString &folder)
    {
        mnu_catalogo_Click();
        QCoreApplication::processEvents();
        form->WebBrowser1->Navigate(Install_Root + folder + QStringLiteral("\\index.htm"));
        QCoreApplication::processEvents();
        ASSERT_EQ(form->Titolo->text(), folder);
    }

    QStringList fileNames(const QString &hostFolder) const
    {
        QStringList names;
        QDirIterator it(hostFolder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << it.next().mid(hostFolder.size());
        names.sort();
        return names;
    }
};

TEST_F(TemplateDownloadTest, TemplateArrivesWholeAndOpens)
{
    serve(QStringLiteral("_M-V_0150"), true);
    openTemplate(QStringLiteral("_M-V_0150"));
    answerNames({QStringLiteral("Shop Two")});
    salva_con_nome_Click();
    ASSERT_TRUE(bConferma) << ui->boxTexts().join(u'|').toStdString();

    const QString site = this->site(QStringLiteral("Shop Two"));
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(reconnects, 0);
    // Every file of the template and nothing else; the empty audio folder is no failure.
    QStringList expected = fileNames(drives::toHostPath(Install_Root + QStringLiteral("_M-V_0150")));
    EXPECT_EQ(fileNames(drives::toHostPath(site)), expected);
    EXPECT_GT(expected.size(), 15);
    EXPECT_FALSE(files::exists(Install_Root + QStringLiteral("Shop-Two")));
    // The new website carries its name and opens, and its links and pictures all lead to its files.
    EXPECT_TRUE(files::readAllText(site + QStringLiteral("index.htm"))
                    .contains(QStringLiteral("<title>Shop Two - Home Page</title>")));
    EXPECT_EQ(test::Broken_Site_References(site, true), QStringList());
    EXPECT_EQ(test::Broken_Site_References(site, false), QStringList());
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("Shop Two"));
    EXPECT_EQ(form->DHTMLEdit1->CurrentDocumentPath(), site + kHome);
    EXPECT_TRUE(form->DHTMLEdit1->DocumentHTML().contains(QStringLiteral("Shop Two")));
}

TEST_F(TemplateDownloadTest, TemplateWithoutPicturesFolderUnderANameOutsideTheCodePage)
{
    serve(QStringLiteral("_M-V_0151"), false);
    openTemplate(QStringLiteral("_M-V_0151"));
    answerNames({QStringLiteral("\u0141\u00F3d\u017A Photos")});
    salva_con_nome_Click();
    ASSERT_TRUE(bConferma) << ui->boxTexts().join(u'|').toStdString();

    const QString site = this->site(QStringLiteral("\u0141\u00F3d\u017A Photos"));
    QStringList pages = fileNames(drives::toHostPath(Install_Root + QStringLiteral("_M-V_0151")));
    pages.erase(std::remove_if(pages.begin(), pages.end(),
                               [](const QString &p) { return p.startsWith(QStringLiteral("/media/")); }),
                pages.end());
    EXPECT_EQ(fileNames(drives::toHostPath(site)), pages);
    EXPECT_EQ(form->DHTMLEdit1->CurrentDocumentPath(), site + kHome);
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("\u0141\u00F3d\u017A Photos"));
}

TEST_F(TemplateDownloadTest, ServerThatStopsAnsweringGetsTheRetryOfferAndLeavesNothing)
{
    serve(QStringLiteral("_M-V_0150"), true);
    openTemplate(QStringLiteral("_M-V_0150"));
    freezeAtFirstGet = true;
    answerNames({QStringLiteral("Stalled Site")});
    salva_con_nome_Click();

    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(reconnects, 1);
    EXPECT_LT(downloadMs, 20000);
    EXPECT_FALSE(bConferma);
    EXPECT_EQ(sRisultato, QStringLiteral("CANCEL"));
    EXPECT_FALSE(files::exists(Install_Root + QStringLiteral("Stalled-Site")));
    EXPECT_FALSE(files::exists(Install_Root + QStringLiteral("Stalled Site")));
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("_M-V_0150"));
    server.thaw();
}

TEST_F(TemplateDownloadTest, MissingTemplateOrWrongAccountGetsTheRetryOffer)
{
    const struct {
        const char *what;
        const char *setting;
        const char *value;
    } cases[] = {{"template not on the server", "", ""},
                 {"wrong password", "Template_Server_Password", "wrong"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.setting)
            Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"),
                                  QString::fromLatin1(c.setting), QString::fromLatin1(c.value));
        reconnects = 0;
        form->Titolo->setText(QStringLiteral("_M-V_0150"));
        answerNames({QStringLiteral("Nothing Here")});
        salva_con_nome_Click();
        EXPECT_EQ(reconnects, 1);
        EXPECT_FALSE(bConferma);
        EXPECT_FALSE(files::exists(Install_Root + QStringLiteral("Nothing-Here")));
        EXPECT_FALSE(files::exists(Install_Root + QStringLiteral("Nothing Here")));
        if (*c.setting)
            continue;
        serve(QStringLiteral("_M-V_0150"), true); // present for the next case
    }
}

TEST_F(TemplateDownloadTest, ThePasswordSettingIsSealedAndARefusedOneDownloadsNothing)
{
    const auto storeBytes = [] {
        QFile file(registry_store::storeFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_TRUE(storeBytes().contains(server.password().toUtf8())); // as the test wrote it
    EXPECT_EQ(Template_Server_Account().password, server.password());
    EXPECT_FALSE(storeBytes().contains(server.password().toUtf8()));

    // Sealed under a key that is not the user's: no retry offer, nothing made.
    QFile::remove(drive.host(secrets::keyFile()));
    secrets::seal(QStringLiteral("another key"));
    serve(QStringLiteral("_M-V_0150"), true);
    openTemplate(QStringLiteral("_M-V_0150"));
    answerNames({QStringLiteral("Locked Out")});
    salva_con_nome_Click();
    EXPECT_EQ(downloads, 0);
    EXPECT_EQ(reconnects, 0);
    EXPECT_FALSE(bConferma);
    EXPECT_EQ(ui->boxTexts(),
              QStringList{QStringLiteral("The setting \"Template_Server_Password\" could not be read: it was "
                                         "changed, or sealed for another user. Set it again.")});
    EXPECT_FALSE(files::exists(Install_Root + QStringLiteral("Locked-Out")));
    EXPECT_FALSE(files::exists(Install_Root + QStringLiteral("Locked Out")));
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("_M-V_0150"));
}

TEST_F(TemplateDownloadTest, CloseAndEscGiveUpWithTheTemplatesTitle)
{
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Close");
        form->Titolo->setText(QStringLiteral("New Name"));
        Frm_Connessione_Remota2 dl;
        dl.OrigWebsite = QStringLiteral("_M-V_0150");
        dl.Website = QStringLiteral("New-Name");
        bConferma = true;
        dl.show();
        if (esc)
            QTest::keyClick(&dl, Qt::Key_Escape);
        else
            dl.cmdAnnulla->click();
        EXPECT_FALSE(bConferma);
        EXPECT_EQ(sRisultato, QStringLiteral("CANCEL"));
        EXPECT_EQ(form->Titolo->text(), QStringLiteral("_M-V_0150"));
        EXPECT_FALSE(dl.isVisible());
        EXPECT_FALSE(dl.Timer2->isActive());
    }
}

TEST(WebsiteFileTypes, OnlyWhatAWebsiteHoldsIsFetched)
{
    for (const char *yes : {"index.htm", "A.HTML", "menu.js", "s.css", "p.JPG", "p.jpeg", "a.gif", "b.png",
                            "s.mp3", "m.mid", "v.avi", "f.swf"})
        EXPECT_TRUE(isWebsiteFileName(QString::fromLatin1(yes))) << yes;
    for (const char *no : {"setup.exe", "notes.txt", "Thumbs.db", "htm", ".htm", "x.htm.sh", "noext"})
        EXPECT_FALSE(isWebsiteFileName(QString::fromLatin1(no))) << no;
}

} // namespace
