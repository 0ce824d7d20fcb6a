/*
 * Runs Save Website as of a catalogue template against an FTP test server on loopback and checks
 * what lands on disk, what the user is told, and that a failed download leaves nothing in the
 * install root. SetUp points the template server settings at the fixture's TLS server and installs
 * two modal handlers: the download window is run for real until it finishes, with beforeDownload
 * and afterDownload hooks around it and a poll that freezes a server once the progress label shows
 * a chosen command; the retry offer is counted, its text kept, and "try later" always chosen. A
 * test serves a template folder, opens it through the catalogue (or sets the title directly),
 * answers the name and clicks Save Website as. The hooks, the freeze fields and the counters live
 * on the fixture, so a test that loops over cases resets them between cases.
 */
#include "template_site_walk.h"
#include "websites_fixture.h"

#include "common/registry.h"
#include "platform/browser/web_browser.h"
#include "platform/ftp_test_support.h"
#include "platform/settings/registry_store.h"
#include "platform/settings/sealed_secret.h"
#include "support/small_disk.h"
#include "transfer/frm_connessione_remota2.h"
#include "transfer/frm_reconnect.h"
#include "websites/catalog.h"
#include "websites/save_website_as.h"
#include "websites/template_server_account.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace veld;

namespace {

// The home page's file name, which the editor must have open after a successful save.
const QString kHome = QStringLiteral("\u00E7index.htm");

// Default options with TLS switched on; the fixture's own server is built from these.
test::FtpTestServer::Options tlsOnly()
{
    test::FtpTestServer::Options options;
    options.tls = true;
    return options;
}

// Writes one value in the Parametri section of the settings store, where the template server
// settings are read from.
void setSetting(const QString &name, const QString &value)
{
    Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), name, value);
}

// Save Website as of a catalogue template against a real FTP server on loopback
// (explicit TLS, its certificate given as the CA file) that holds the template
// under "templates/".
class TemplateDownloadTest : public test::WebsitesFixture {
protected:
    test::FtpTestServer server{tlsOnly()};
    // Counted by the two modal handlers; loops reset reconnects per case.
    int downloads = 0;
    int reconnects = 0;
    QString reconnectText; // what the retry offer said
    // The server freezes this long after the download shows a command that
    // starts so ("GET "), with the watchdog's limit set to stallLimit seconds.
    QString freezeWhenShown;
    // Delay between the label match and the freeze, so part of a file can arrive first.
    int freezeAfterMs = 0;
    // The server that gets frozen; the slow-file test points it at its own server and sets it back
    // afterwards.
    test::FtpTestServer *freezing = &server;
    int stallLimit = 0; // 0: the window's own
    // Wall time from showing the download window until it finished.
    qint64 downloadMs = 0;
    QString security; // what the download window said of its connection
    // Called on each download window before it is shown, after its security label has been read.
    std::function<void(Frm_Connessione_Remota2 *)> beforeDownload;
    std::function<void()> afterDownload;

    // The server must start before its address, account and CA file can be written to the
    // settings; a failed start ends SetUp with the server's error.
    void SetUp() override
    {
        shell->networkAlive = true;
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        useServer(server);
        setSetting(kTemplateServerCaFileSetting, server.caFile());
        setSetting(kTemplateCatalogueFolderSetting, QStringLiteral("templates"));
        runDownloads();
        // "Try later" is chosen every time, so a failing download ends instead of retrying, and
        // the dialog's own result is returned to the code that opened it.
        ui->onModal(QStringLiteral("frmReconnect"), [this](QDialog *d) {
            ++reconnects;
            auto *r = static_cast<frmReconnect *>(d);
            reconnectText = r->Label1->text();
            r->cmdTryLater_Click();
            return r->result();
        });
    }

    static void useServer(const test::FtpTestServer &s)
    {
        setSetting(kTemplateServerHostSetting, s.host() + QLatin1Char(':') + QString::number(s.port()));
        setSetting(kTemplateServerUserSetting, s.user());
        setSetting(kTemplateServerPasswordSetting, s.password());
    }

    // The server's copy of a catalogue template, with an empty media/audio, files a
    // website does not hold, and without media/img when asked.
    QString serve(const QString &name, bool withPictures) { return serve(server, name, withPictures); }
    // Copies the install root's copy of the template into the server's "templates" folder, file by
    // file, and returns that folder's path.
    QString serve(const test::FtpTestServer &on, const QString &name, bool withPictures)
    {
        const QString to = on.root() + QStringLiteral("/templates/") + name;
        // media/audio is made first so it exists on the server even though it holds no file.
        QDir().mkpath(to + QStringLiteral("/media/audio"));
        const QString from = drives::toHostPath(Install_Root + name);
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The relative path starts with "/", which is what the "/media/img" test relies on.
            const QString rel = path.mid(from.size());
            if (!withPictures && rel.startsWith(QStringLiteral("/media/img")))
                continue;
            QDir().mkpath(QFileInfo(to + rel).path());
            QFile::copy(path, to + rel);
        }
        // Three files no website holds are added, so a download that fetched them would not match
        // the install copy in the first test.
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
            security = dl->lblSecurity->text();
            if (beforeDownload)
                beforeDownload(dl);
            if (stallLimit > 0)
                dl->stallLimit = stallLimit;
            // A local loop runs until the window emits finished; a single-shot 60-second guard
            // also ends it, and if the guard has fired by then it is no longer active and the
            // check below fails.
            QEventLoop loop;
            QObject::connect(dl, &QDialog::finished, &loop, &QEventLoop::quit);
            QTimer guard;
            guard.setSingleShot(true);
            QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
            guard.start(60000);
            QTimer poll;
            // Checks the progress label every millisecond; on the first match the freeze is
            // scheduled once and polling stops, so a label that keeps the prefix does not freeze
            // again.
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (!freezeWhenShown.isEmpty() && dl->lblProgress->text().startsWith(freezeWhenShown)) {
                    // Tied to the loop, so a freeze still pending when this handler returns is
                    // dropped with the loop.
                    QTimer::singleShot(freezeAfterMs, &loop, [this] { freezing->freeze(); });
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
            if (afterDownload)
                afterDownload();
            // The window's result becomes the modal's result, as a real exec would return it.
            return dl->result();
        });
    }

    // Navigating to the template's index.htm is what sets the title; the events are processed so
    // the title is current before the assert.
    void openTemplate(const QString &folder)
    {
        mnu_catalogo_Click();
        QCoreApplication::processEvents();
        form->WebBrowser1->Navigate(Install_Root + folder + QStringLiteral("\\index.htm"));
        QCoreApplication::processEvents();
        ASSERT_EQ(form->Titolo->text(), folder);
    }

    // Paths relative to the folder, sorted, so two trees compare equal regardless of the order the
    // iterator walks them in.
    QStringList fileNames(const QString &hostFolder) const
    {
        QStringList names;
        QDirIterator it(hostFolder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << it.next().mid(hostFolder.size());
        names.sort();
        return names;
    }

    // The entries of the install root: a website folder left behind shows here.
    static QStringList installRoot()
    {
        // Hidden entries are included too, so a leftover hidden folder would also break the
        // before/after comparison.
        return QDir(drives::toHostPath(Install_Root)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(TemplateDownloadTest, TemplateArrivesWholeAndOpens)
{
    serve(QStringLiteral("_M-V_0150"), true);
    openTemplate(QStringLiteral("_M-V_0150"));
    answerNames({QStringLiteral("Shop Two")});
    salva_con_nome_Click();
    // On failure every box shown so far is printed, joined with "|".
    ASSERT_TRUE(bConferma) << ui->boxTexts().join(u'|').toStdString();

    const QString site = this->site(QStringLiteral("Shop Two"));
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(reconnects, 0);
    EXPECT_EQ(security, QStringLiteral("Encrypted connection (TLS)."));
    // Every file of the template and nothing else; the empty audio folder is no failure.
    QStringList expected = fileNames(drives::toHostPath(Install_Root + QStringLiteral("_M-V_0150")));
    EXPECT_EQ(fileNames(drives::toHostPath(site)), expected);
    // Keeps the equality above from passing on two empty lists.
    EXPECT_GT(expected.size(), 15);
    // No folder under the hyphenated form of the name may be left in the install root.
    EXPECT_FALSE(files::exists(Install_Root + QStringLiteral("Shop-Two")));
    // The new website carries its name and opens, and its links and pictures all lead to its files.
    EXPECT_TRUE(files::readAllText(site + QStringLiteral("index.htm"))
                    .contains(QStringLiteral("<title>Shop Two - Home Page</title>")));
    EXPECT_EQ(test::Broken_Site_References(site, true), QStringList());
    EXPECT_EQ(test::Broken_Site_References(site, false), QStringList());
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("Shop Two"));
    // After the save the editor has the new site's home page open.
    EXPECT_EQ(form->DHTMLEdit1->CurrentDocumentPath(), site + kHome);
    EXPECT_TRUE(form->DHTMLEdit1->DocumentHTML().contains(QStringLiteral("Shop Two")));
}

TEST_F(TemplateDownloadTest, TemplateWithoutPicturesFolderUnderANameOutsideTheCodePage)
{
    serve(QStringLiteral("_M-V_0151"), false);
    openTemplate(QStringLiteral("_M-V_0151"));
    // The name holds letters that a single-byte Western code page cannot spell, and the title must
    // keep them.
    answerNames({QStringLiteral("\u0141\u00F3d\u017A Photos")});
    salva_con_nome_Click();
    ASSERT_TRUE(bConferma) << ui->boxTexts().join(u'|').toStdString();

    const QString site = this->site(QStringLiteral("\u0141\u00F3d\u017A Photos"));
    // Nothing under /media/ is expected: the pictures were not served and the served audio folder
    // is empty.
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
    freezeWhenShown = QStringLiteral("GET ");
    // With a limit of 2 seconds, the freeze at the first "GET " is given up long before the
    // 60-second guard.
    stallLimit = 2; // a frozen server is given up soon
    // The first panel says, in words, how long nothing has arrived while the window is up.
    QStringList counted;
    // Collects the first status panel on every tick of the window's Timer2; the connection is tied
    // to the window, so it ends when the window goes.
    beforeDownload = [&](Frm_Connessione_Remota2 *dl) {
        QObject::connect(dl->Timer2, &QTimer::timeout, dl, [&] {
            if (!form->StatusBar1->panelText(1).isEmpty())
                counted << form->StatusBar1->panelText(1);
        });
    };
    answerNames({QStringLiteral("Stalled Site")});
    salva_con_nome_Click();
    // The singular form must appear at least once, for the first second.
    EXPECT_TRUE(counted.contains(QStringLiteral("Nothing has arrived from the template server for 1 second.")))
        << counted.join(u'|').toStdString();
    // Every collected text must use one of the two forms, with "seconds" for any count other than
    // 1.
    static const QRegularExpression words(QStringLiteral("^Nothing has arrived from the template server for \\d+ seconds?\\.$"));
    for (const QString &panel : std::as_const(counted))
        EXPECT_TRUE(words.match(panel).hasMatch()) << panel.toStdString();
    EXPECT_EQ(form->StatusBar1->panelText(1), QString()) << "the count stays after the download";

    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(reconnects, 1);
    // Said as it is, with the retry offered.
    EXPECT_EQ(reconnectText, QStringLiteral("The template server stopped sending: nothing arrived for 2 seconds."));
    // Well under the guard's 60 seconds, so it was the watchdog that ended the download.
    EXPECT_LT(downloadMs, 20000);
    EXPECT_FALSE(bConferma);
    EXPECT_EQ(sRisultato, QStringLiteral("CANCEL"));
    // Neither the hyphenated nor the spaced form of the name may be left in the install root.
    EXPECT_FALSE(files::exists(Install_Root + QStringLiteral("Stalled-Site")));
    EXPECT_FALSE(files::exists(Install_Root + QStringLiteral("Stalled Site")));
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("_M-V_0150"));
    // The fixture's server is thawed before the test ends with it.
    server.thaw();
}

// Each way a download fails against a real server on loopback (plain FTP): the
// user is told the cause, and the retry is offered only where trying again
// soon may mend it. Nothing of the download stays in any case.
TEST_F(TemplateDownloadTest, EveryFailureTellsItsCauseAndOnlyPassingOnesOfferTheRetry)
{
    const QString notDownloaded = QStringLiteral("The template \"_M-V_0150\" could not be downloaded. ");
    struct Case {
        const char *what;
        test::FtpTestServer::Options misbehaviour;
        bool wrongPassword = false;
        bool served = true;   // the server holds the template
        bool fullDisk = false; // no byte free where the download writes
        bool retry = false;
        QString told = {}; // in the retry offer, or the message; "<file>" stands for a file's name
        const char *host = nullptr; // the host setting, when not the server's
    };
    // One options object per misbehaving server; any case that leaves misbehaviour empty uses a
    // plain server.
    test::FtpTestServer::Options ssh, nonsense, noData, busy, dropped;
    ssh.greeting = QStringLiteral("SSH-2.0-OpenSSH_9.2p1 Debian-2");
    nonsense.answers = {QStringLiteral("PASS=999 nonsense")};
    noData.resetData = true;
    busy.greeting = QStringLiteral("421 Too many connections (8) from this IP");
    dropped.dropAtDownload = 1;
    // Fields in order: description, server options, wrong password, template served, full disk,
    // retry offered, text told, host setting.
    const Case cases[] = {
        {"wrong password (530)", {}, true, true, false, false,
         notDownloaded + QStringLiteral("The user name or password was refused.")},
        {"no FTP server: an SSH greeting", ssh, false, true, false, false,
         notDownloaded + QStringLiteral("Something other than an FTP server answers at this host and port: it greeted "
                                        "with \"SSH-2.0-OpenSSH_9.2p1 Debian-2\". Check the host and the port.")},
        {"a reply that is no FTP reply", nonsense, false, true, false, false,
         notDownloaded + QStringLiteral("The server answered \"999 nonsense\", which is not an FTP reply.")},
        {"the template is not on the server", {}, false, false, false, false,
         notDownloaded + QStringLiteral("The folder \"_M-V_0150\" does not exist on the server.")},
        {"the data connection is refused", noData, false, true, false, false,
         notDownloaded + QStringLiteral("The server refused the data connection (the one that carries listings and "
                                        "files), or cut it off as soon as it was opened.")},
        {"the disk is full here", {}, false, true, true, false,
         notDownloaded + QStringLiteral("A file that arrived could not be written on this computer: ")
             + site(QStringLiteral("Full-Disk")) + QStringLiteral("<file>: The disk is full.")},
        {"a busy server (421)", busy, false, true, false, true,
         QStringLiteral("The template server is busy: it answered \"421 Too many connections (8) from this IP\".")},
        {"the line drops in the middle of a file", dropped, false, true, false, true,
         QStringLiteral("The connection to the server was lost.")},
        {"the settings name no host", {}, false, true, false, false,
         QStringLiteral("The template \"_M-V_0150\" could not be downloaded: the settings name no template server. "
                        "\"[1:1]\" is not a host name. Type the host name alone, as in ftp.example.com or "
                        "192.0.2.10."),
         "[1:1]"},
    };
    // The reason for skipping the full-disk case; the skip is reported after the loop so the other
    // cases still run.
    std::string noDisk;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh server per case, stopped when the iteration ends.
        test::FtpTestServer misbehaving(c.misbehaviour);
        ASSERT_TRUE(misbehaving.start()) << misbehaving.error().toStdString();
        // The templates folder always exists, so in the unserved case only the template's own
        // folder is missing.
        QDir().mkpath(misbehaving.root() + QStringLiteral("/templates"));
        if (c.served)
            serve(misbehaving, QStringLiteral("_M-V_0150"), true);
        useServer(misbehaving);
        setSetting(kTemplateServerPlainSetting, QStringLiteral("True"));
        setSetting(kTemplateServerCaFileSetting, QString());
        if (c.wrongPassword)
            setSetting(kTemplateServerPasswordSetting, QStringLiteral("wrong"));
        if (c.host)
            setSetting(kTemplateServerHostSetting, QString::fromLatin1(c.host));
        // The small disk lives until afterDownload resets it once the window has ended; both hooks
        // capture this iteration's locals by reference.
        std::unique_ptr<test::SmallDisk> disk;
        beforeDownload = [&](Frm_Connessione_Remota2 *) {
            if (!c.fullDisk)
                return;
            // A 256 KB file system is mounted over the new site's folder, the media folders are
            // made on it, and it is then filled to zero free bytes.
            const QString folder = drives::toHostPath(site(QStringLiteral("Full-Disk"))) + u'/';
            disk = test::smallDiskOver(folder, "size=256k,mode=0755");
            for (const char *sub : {"media/img", "media/audio", "media/video"})
                QDir().mkpath(folder + QLatin1String(sub));
            disk->leaveFree(0);
        };
        afterDownload = [&] { disk.reset(); };
        // Without root no small file system can be mounted, so this case is left out before any
        // download starts.
        if (c.fullDisk && ::geteuid() != 0) {
            noDisk = "the full disk needs root to mount a small file system";
            continue;
        }
        const QStringList before = installRoot();
        const qsizetype boxes = ui->boxTexts().size();
        reconnects = 0;
        reconnectText.clear();
        // The title is set as openTemplate would leave it, and a failure must leave it so.
        form->Titolo->setText(QStringLiteral("_M-V_0150"));
        // Every case answers "Full Disk", so the site folder is always Full-Disk, which the disk
        // case and its expected text rely on.
        answerNames({QStringLiteral("Full Disk")});
        salva_con_nome_Click();

        EXPECT_FALSE(bConferma);
        EXPECT_EQ(sRisultato, QStringLiteral("CANCEL"));
        QStringList parts = c.told.split(QStringLiteral("<file>"));
        for (QString &part : parts)
            part = QRegularExpression::escape(part);
        const QRegularExpression told(QStringLiteral("^") + parts.join(QStringLiteral("[^\\\\\"]+")) + u'$');
        // A retry case is judged by the offer's text, any other case by every box shown since the
        // snapshot joined with "|", so an extra box breaks the match.
        const QString shown = c.retry ? reconnectText : ui->boxTexts().mid(boxes).join(u'|');
        EXPECT_TRUE(told.match(shown).hasMatch()) << shown.toStdString();
        EXPECT_EQ(reconnects, c.retry ? 1 : 0);
        // Exactly one box where no retry is offered, none where it is.
        EXPECT_EQ(ui->boxTexts().size(), boxes + (c.retry ? 0 : 1));
        EXPECT_EQ(installRoot(), before);
        EXPECT_EQ(form->Titolo->text(), QStringLiteral("_M-V_0150"));
    }
    // Cleared because both hooks capture locals of this test by reference.
    beforeDownload = nullptr;
    afterDownload = nullptr;
    if (!noDisk.empty())
        GTEST_SKIP() << noDisk;
}

// The watchdog counts the seconds in which nothing arrived, not the time one
// file takes: a file that takes longer than its limit but keeps coming arrives,
// one that stops coming is given up with the retry offer.
TEST_F(TemplateDownloadTest, ASlowFileArrivesAndOneThatStopsComingIsAStall)
{
    for (const bool stops : {false, true}) {
        SCOPED_TRACE(stops ? "stops coming" : "slow but steady");
        test::FtpTestServer::Options slow;
        slow.trickle = QStringLiteral("slow.jpg=4"); // four seconds, twice the watchdog's limit
        test::FtpTestServer trickling(slow);
        ASSERT_TRUE(trickling.start()) << trickling.error().toStdString();
        const QString served = serve(trickling, QStringLiteral("_M-V_0150"), true);
        // At least 8000 bytes of decimal counts separated by spaces, "0 1 2 3 …".
        QByteArray picture;
        for (int i = 0; picture.size() < 8000; ++i)
            picture += QByteArray::number(i) + ' ';
        // Written into the served template's pictures, so the download fetches it like any other
        // picture.
        QFile slowFile(served + QStringLiteral("/media/img/slow.jpg"));
        ASSERT_TRUE(slowFile.open(QIODevice::WriteOnly));
        slowFile.write(picture);
        slowFile.close();
        useServer(trickling);
        setSetting(kTemplateServerPlainSetting, QStringLiteral("True"));
        stallLimit = 2;
        // The freeze is aimed at this case's server, and only in the stopping run, and only once
        // the label shows that file.
        freezing = &trickling;
        freezeWhenShown = stops ? QStringLiteral("GET slow.jpg ") : QString();
        freezeAfterMs = 1000; // some of the file has come by then
        reconnects = 0;
        reconnectText.clear();
        const QStringList before = installRoot();
        const QString name = stops ? QStringLiteral("Stopped") : QStringLiteral("Steady");
        form->Titolo->setText(QStringLiteral("_M-V_0150"));
        answerNames({name});
        salva_con_nome_Click();

        if (!stops) {
            ASSERT_TRUE(bConferma) << ui->boxTexts().join(u'|').toStdString();
            EXPECT_EQ(reconnects, 0);
            // The file took close to its four seconds, beyond the 2-second limit, and still
            // arrived whole.
            EXPECT_GT(downloadMs, 3500);
            EXPECT_EQ(files::readAllBytes(site(name) + QStringLiteral("media\\img\\slow.jpg")), picture);
            continue;
        }
        EXPECT_FALSE(bConferma);
        EXPECT_EQ(reconnects, 1);
        EXPECT_EQ(reconnectText, QStringLiteral("The template server stopped sending: nothing arrived for 2 seconds."));
        // Given up within a few seconds of the freeze, not after the whole trickle.
        EXPECT_LT(downloadMs, 10000);
        EXPECT_EQ(installRoot(), before);
        trickling.thaw();
    }
    freezing = &server;
    freezeWhenShown.clear();
}

TEST_F(TemplateDownloadTest, ThePasswordSettingIsSealedAndARefusedOneDownloadsNothing)
{
    // The settings file's raw bytes, or an empty array when it cannot be opened.
    const auto storeBytes = [] {
        QFile file(registry_store::storeFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Before anything reads it, the password stands in clear, as useServer wrote it.
    ASSERT_TRUE(storeBytes().contains(server.password().toUtf8())); // as the test wrote it
    EXPECT_EQ(Template_Server_Account().password, server.password());
    // Reading the account once gives the clear password back and leaves no clear copy in the file.
    EXPECT_FALSE(storeBytes().contains(server.password().toUtf8()));

    // Sealed under a key that is not the user's: no retry offer, nothing made.
    QFile::remove(drive.host(secrets::keyFile()));
    secrets::seal(QStringLiteral("another key"));
    serve(QStringLiteral("_M-V_0150"), true);
    openTemplate(QStringLiteral("_M-V_0150"));
    answerNames({QStringLiteral("Locked Out")});
    salva_con_nome_Click();
    // The download window never opens and the one box names the setting and where the account is
    // set.
    EXPECT_EQ(downloads, 0);
    EXPECT_EQ(reconnects, 0);
    EXPECT_FALSE(bConferma);
    EXPECT_EQ(ui->boxTexts(),
              QStringList{QStringLiteral("The setting \"Template_Server_Password\" could not be read: it was "
                                         "changed, or sealed for another user. Set it again.\r\n"
                                         "The template server's account is set in the settings file '")
                          + registry_store::storeFile()
                          + QStringLiteral("', under [Software\\Vantomar\\Parametri]: Template_Server_Host, "
                                           "Template_Server_User and Template_Server_Password (a password written "
                                           "there in clear is sealed when it is next read).")});
    EXPECT_FALSE(files::exists(Install_Root + QStringLiteral("Locked-Out")));
    EXPECT_FALSE(files::exists(Install_Root + QStringLiteral("Locked Out")));
    EXPECT_EQ(form->Titolo->text(), QStringLiteral("_M-V_0150"));
}

TEST_F(TemplateDownloadTest, TheConnectionIsEncryptedUnlessTheSettingsSayPlain)
{
    test::FtpTestServer plainOnly;
    ASSERT_TRUE(plainOnly.start()) << plainOnly.error().toStdString();
    serve(QStringLiteral("_M-V_0150"), true);
    serve(plainOnly, QStringLiteral("_M-V_0150"), true);
    const QString notDownloaded = QStringLiteral("The template \"_M-V_0150\" could not be downloaded. ");
    const QString encrypted = QStringLiteral("Encrypted connection (TLS).");
    const struct {
        const char *what;
        const test::FtpTestServer *server;
        const char *plain; // the plain-FTP setting
        bool caFile;       // the server's certificate is the CA file
        QString box;       // "": the template arrives
        QString shown;
    } cases[] = {
        {"plain-only server, settings silent", &plainOnly, "", false,
         notDownloaded + QStringLiteral("The server offers no encryption (TLS)."), encrypted},
        {"plain-only server, settings say not plain", &plainOnly, "False", true,
         notDownloaded + QStringLiteral("The server offers no encryption (TLS)."), encrypted},
        {"TLS server whose certificate no authority vouches for", &server, "", false,
         notDownloaded + QStringLiteral("The server's certificate was refused: no authority this computer trusts "
                                        "vouches for it. For a server with a certificate of its own, give that "
                                        "certificate as the CA file."),
         encrypted},
        {"plain-only server, settings say plain", &plainOnly, "true", false, QString(),
         QStringLiteral("Warning: this connection is not encrypted.")},
    };
    // Numbers the site names "Site 1", "Site 2"… so no case writes over another's site.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        useServer(*c.server);
        setSetting(kTemplateServerPlainSetting, QString::fromLatin1(c.plain));
        // The fixture's certificate is given as CA file only where the row asks; the TLS row
        // without it must be refused.
        setSetting(kTemplateServerCaFileSetting, c.caFile ? server.caFile() : QString());
        const QStringList before = installRoot();
        const QString name = QStringLiteral("Site ") + QString::number(++n);
        const int boxes = int(ui->boxTexts().size());
        reconnects = 0;
        form->Titolo->setText(QStringLiteral("_M-V_0150"));
        answerNames({name});
        salva_con_nome_Click();

        // The security label is read when the window opens, so even the failing rows show the
        // window set out over TLS.
        EXPECT_EQ(security, c.shown);
        EXPECT_EQ(reconnects, 0);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(bConferma);
            EXPECT_TRUE(files::fileExists(site(name) + kHome));
            continue;
        }
        EXPECT_FALSE(bConferma);
        EXPECT_EQ(sRisultato, QStringLiteral("CANCEL"));
        EXPECT_EQ(ui->boxTexts().mid(boxes), QStringList{c.box});
        EXPECT_EQ(installRoot(), before);
        EXPECT_EQ(form->Titolo->text(), QStringLiteral("_M-V_0150"));
    }
}

// Limits are lowered per case through beforeDownload; then the same template must arrive under
// limits it fits.
TEST_F(TemplateDownloadTest, AServerBeyondTheLimitsIsStoppedAndLeavesNothing)
{
    // Three pictures of 60 KB and one of 120 KB beside the template's own small files.
    const QString served = serve(QStringLiteral("_M-V_0150"), true);
    for (int i = 1; i <= 4; ++i) {
        QFile picture(served + QStringLiteral("/media/img/big%1.jpg").arg(i));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        // Each picture is filled with its own digit, e.g. big4.jpg is 122880 bytes of '4'.
        picture.write(QByteArray((i == 4 ? 120 : 60) * 1024, char('0' + i)));
    }
    const QString stopped = QStringLiteral(" The download was stopped and nothing of it was kept.");
    const struct {
        const char *what;
        qint64 fileBytes, totalBytes;
        int entries;
        QString box;
    } cases[] = {
        {"one file too large", 100 * 1024, qint64(256) << 20, 5000,
         QStringLiteral("The template server sent more than 100 kB for the file \"big4.jpg\" of the template "
                        "\"_M-V_0150\": no file of a template is that large.")
             + stopped},
        {"all files together too large", 200 * 1024, 200 * 1024, 5000,
         QStringLiteral("The template \"_M-V_0150\" on the server is larger than 200 kB in all: no template is "
                        "that large.")
             + stopped},
        {"too many files", qint64(64) << 20, qint64(256) << 20, 12,
         QStringLiteral("The template \"_M-V_0150\" on the server holds more than 12 files: no template has "
                        "that many.")
             + stopped},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Captures the row by reference, which lives as long as this iteration's download.
        beforeDownload = [&c](Frm_Connessione_Remota2 *dl) {
            dl->maxFileBytes = c.fileBytes;
            dl->maxTotalBytes = c.totalBytes;
            dl->maxEntries = c.entries;
        };
        const QStringList before = installRoot();
        const int boxes = int(ui->boxTexts().size());
        reconnects = 0;
        form->Titolo->setText(QStringLiteral("_M-V_0150"));
        answerNames({QStringLiteral("Too Big")});
        salva_con_nome_Click();

        EXPECT_FALSE(bConferma);
        EXPECT_EQ(sRisultato, QStringLiteral("CANCEL"));
        EXPECT_EQ(reconnects, 0);
        EXPECT_EQ(ui->boxTexts().mid(boxes), QStringList{c.box});
        EXPECT_EQ(installRoot(), before);
        EXPECT_EQ(form->Titolo->text(), QStringLiteral("_M-V_0150"));
    }

    // Within the limits the same template arrives whole.
    beforeDownload = [](Frm_Connessione_Remota2 *dl) {
        dl->maxFileBytes = 120 * 1024;
        dl->maxTotalBytes = 1 << 20;
        dl->maxEntries = 200;
    };
    // A per-file limit of exactly 120 KB lets big4.jpg through, with 1 MB in all and 200 entries
    // to spare.
    form->Titolo->setText(QStringLiteral("_M-V_0150"));
    answerNames({QStringLiteral("Just Right")});
    salva_con_nome_Click();
    ASSERT_TRUE(bConferma) << ui->boxTexts().join(u'|').toStdString();
    QFile last(drives::toHostPath(site(QStringLiteral("Just Right")) + QStringLiteral("media\\img\\big4.jpg")));
    ASSERT_TRUE(last.open(QIODevice::ReadOnly));
    EXPECT_EQ(last.readAll(), QByteArray(120 * 1024, '4'));
}

// The download window is built and shown directly, with no download started, to test its Close
// button and Esc key.
TEST_F(TemplateDownloadTest, CloseAndEscGiveUpWithTheTemplatesTitle)
{
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Close");
        form->Titolo->setText(QStringLiteral("New Name"));
        Frm_Connessione_Remota2 dl;
        dl.OrigWebsite = QStringLiteral("_M-V_0150");
        dl.Website = QStringLiteral("New-Name");
        // Set first so the checks below prove that giving up clears it.
        bConferma = true;
        dl.show();
        if (esc)
            QTest::keyClick(&dl, Qt::Key_Escape);
        else
            dl.cmdAnnulla->click();
        EXPECT_FALSE(bConferma);
        EXPECT_EQ(sRisultato, QStringLiteral("CANCEL"));
        // Giving up puts back the template's own title, here OrigWebsite, over the name typed for
        // the new site.
        EXPECT_EQ(form->Titolo->text(), QStringLiteral("_M-V_0150"));
        EXPECT_FALSE(dl.isVisible());
        // The window's timer must stop as well as the window hiding.
        EXPECT_FALSE(dl.Timer2->isActive());
    }
}

// isWebsiteFileName matches extensions in any case; a bare extension, a name that is only an
// extension, a name whose last extension is not a website type and a name without extension are
// refused.
TEST(WebsiteFileTypes, OnlyWhatAWebsiteHoldsIsFetched)
{
    for (const char *yes : {"index.htm", "A.HTML", "menu.js", "s.css", "p.JPG", "p.jpeg", "a.gif", "b.png",
                            "s.mp3", "m.mid", "v.avi", "f.swf"})
        EXPECT_TRUE(isWebsiteFileName(QString::fromLatin1(yes))) << yes;
    for (const char *no : {"setup.exe", "notes.txt", "Thumbs.db", "htm", ".htm", "x.htm.sh", "noext"})
        EXPECT_FALSE(isWebsiteFileName(QString::fromLatin1(no))) << no;
}

} // namespace
