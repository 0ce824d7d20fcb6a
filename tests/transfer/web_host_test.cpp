// "Your Web Host": the account window, publishing to the user's own host,
// connection errors that name their cause, and Connect again after a failure.
#include "editor/page_fixture.h"

#include "common/registry.h"
#include "platform/files/drive_map.h"
#include "platform/ftp/scripted_ftp.h"
#include "platform/ftp_test_support.h"
#include "transfer/file_age.h"
#include "platform/settings/registry_store.h"
#include "support/wait_for.h"
#include "transfer/frm_pubblica_vantomar_domain.h"
#include "transfer/web_host_dialog.h"

#include "support/small_disk.h"
#include "support/text_fit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace veld;
using Outcome = ftp::ScriptedFtp::Outcome;

namespace {

// Raw bytes of the settings store, or empty when it cannot be opened. Comparing before and after
// detects any write at all.
QByteArray settingsBytes()
{
    QFile file(registry_store::storeFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whatever made a connect fail, the next Connect of the same chain starts from
// the login folder, enters the site's folder once and lists it.
TEST(ConnectAgain, EveryFailedConnectLeavesTheChainReadyForTheNext)
{
    test::TempDrive drive;
    struct Case {
        const char *name;
        // Applied to the scripted server before the first connect, to make that connect fail in
        // one particular way.
        std::function<void(ftp::ScriptedFtp &)> fault;
        QString cause;
    };
    // The failures are: the listing refused, the login refused, the connection dropped while
    // entering the folder, and the folder refused.
    const Case cases[] = {
        {"listing refused", [](ftp::ScriptedFtp &f) { f.script(QStringLiteral("DIR"), Outcome::Refuse); },
         QStringLiteral("The server answered: \"550 Requested action not taken.\"")},
        {"login refused", [](ftp::ScriptedFtp &f) { f.setLoginRefused(true); },
         QStringLiteral("The user name or password was refused.")},
        {"connection lost", [](ftp::ScriptedFtp &f) { f.script(QStringLiteral("CD public_html"), Outcome::Drop); },
         QStringLiteral("The connection to the server was lost.")},
        {"folder refused", [](ftp::ScriptedFtp &f) { f.script(QStringLiteral("CD public_html"), Outcome::Refuse); },
         QStringLiteral("The folder \"public_html\" could not be entered: the server answered \"550 Requested "
                        "action not taken.\"")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server and chain for each case. The single file in public_html gives the
        // successful listing one entry.
        ftp::ScriptedFtp server;
        server.addFile(QStringLiteral("/public_html/index.htm"), "x");
        FtpCommandStack chain(server);
        // connectFinished carries the success flag as its first argument.
        QSignalSpy ended(&chain, &FtpCommandStack::connectFinished);
        c.fault(server);
        chain.connetti(QStringLiteral("host"), QStringLiteral("user"), QStringLiteral("pw"));
        ASSERT_TRUE(test::waitFor([&] { return ended.count() == 1; }));
        EXPECT_FALSE(ended.at(0).at(0).toBool());
        EXPECT_FALSE(chain.isConnected());
        EXPECT_FALSE(chain.Is_Busy());
        // Info holds the generic line and Cause the specific reason. shownInfo joins them with a
        // newline only when Cause is not empty.
        EXPECT_EQ(chain.Info, QStringLiteral("The server signalled an error!"));
        EXPECT_EQ(chain.Cause, c.cause);
        EXPECT_EQ(chain.shownInfo(), c.cause.isEmpty() ? chain.Info : chain.Info + u'\n' + c.cause);

        // Only the login refusal is switched off explicitly before connecting again.
        server.setLoginRefused(false);
        // Counts the commands so far, so that only those of the second connect are compared.
        const qsizetype before = server.executed().size();
        chain.connetti(QStringLiteral("host"), QStringLiteral("user"), QStringLiteral("pw"));
        ASSERT_TRUE(test::waitFor([&] { return ended.count() == 2; }));
        EXPECT_TRUE(ended.at(1).at(0).toBool());
        EXPECT_TRUE(chain.isConnected());
        // The second connect sends exactly one CD into the site folder and then DIR. The failed
        // attempt left no folder change or extra command behind.
        EXPECT_EQ(server.executed().mid(before), QStringList({QStringLiteral("CD public_html"), QStringLiteral("DIR")}));
        // After success the remote listing is filled, update is enabled and the earlier Cause is
        // cleared.
        EXPECT_EQ(chain.Remoto, QStringList{QStringLiteral("index.htm")});
        EXPECT_TRUE(chain.cmdUpdateEnabled);
        EXPECT_TRUE(chain.Cause.isEmpty());
    }
}

// One change to a filled account window, and what the window then says.
struct WindowCase {
    const char *name;
    std::function<void(WebHostDialog *)> change;
    QString said;
};

// The account window and the publish window against a real FTP server on
// loopback, explicit TLS with a throwaway certificate.
class WebHostTest : public test::PageFixture {
protected:
    // Started in SetUp and owned by the fixture for the length of one test.
    std::unique_ptr<test::FtpTestServer> server;

    void SetUp() override
    {
        server = std::make_unique<test::FtpTestServer>(test::FtpTestServer::Options{.tls = true});
        ASSERT_TRUE(server->start()) << server->error().toStdString();
        // public_html exists but is empty, so the first connection test reports 0 entries.
        QDir(server->root()).mkpath(QStringLiteral("public_html"));
        // Both the ç twin and index.htm are written, along with three "_4_" pages and a picture.
        // test::dateBack then moves the site's file times back.
        page(site + QStringLiteral("çindex.htm"), QStringLiteral("<HTML><BODY><P>Home</P></BODY></HTML>"));
        page(site + QStringLiteral("index.htm"), QStringLiteral("<HTML><BODY><P>Home</P></BODY></HTML>"));
        for (int i = 0; i < 3; ++i)
            page(site + QStringLiteral("_4_Page %1.htm").arg(i), QStringLiteral("<HTML><BODY>x</BODY></HTML>"));
        drive.put(site + QStringLiteral("media\\img\\a.jpg"), QByteArray(100, 'j'));
        test::dateBack(drive.host(site));
    }

    QString remote(const QString &name) const { return server->root() + QStringLiteral("/public_html/") + name; }

    // The account as a user types it into the window.
    void fill(WebHostDialog *w, const QString &password) const
    {
        w->txtHost->setText(server->host());
        w->txtPort->setText(QString::number(server->port()));
        w->txtUser->setText(server->user());
        w->txtPassword->setText(password);
        w->txtCaFile->setText(server->caFile());
    }

    // Saves the account as the window would, with the password given.
    void saveAccount(const QString &password) const
    {
        // Writes the account without the window. An empty returned string means the save
        // succeeded.
        WebSpaceAccount a;
        a.host = server->host();
        a.port = server->port();
        a.user = server->user();
        a.password = password;
        a.caFile = server->caFile();
        ASSERT_EQ(saveWebSpaceAccount(a), QString());
    }

    // Clicks Connect and waits up to 20 s until the stack is no longer busy. Returns true only
    // when the stack is then connected.
    static bool connectWindow(frm_Pubblica_Vantomar_Domain *w)
    {
        w->Collegati_Click();
        return test::waitFor([&] { return !w->stack.Is_Busy(); }, 20000) && w->stack.isConnected();
    }

    // The test's message, once the window has said it.
    QString testConnection(WebHostDialog *w)
    {
        // Counts the message boxes before clicking, so the returned text is the one this test
        // produced. "(no answer)" means nothing came within 20 s.
        const qsizetype before = ui->boxTexts().size();
        w->cmdTest_Click();
        if (!test::waitFor([&] { return ui->boxTexts().size() > before; }, 20000))
            return QStringLiteral("(no answer)");
        return ui->boxTexts().last();
    }
};

TEST_F(WebHostTest, AccountEnteredTestedAndSavedThenPublishedAndUpdatedAfterARestart)
{
    // The account window opens first, because no account is saved yet. Each handler's return value
    // stands in for the dialog's exec result.
    ui->onModal(QStringLiteral("WebHostDialog"), [&](QDialog *d) {
        auto *w = static_cast<WebHostDialog *>(d);
        // A fresh account window has an empty host, port 21, folder public_html, encryption on,
        // the warning hidden and a masked password.
        EXPECT_TRUE(w->txtHost->text().isEmpty());
        EXPECT_EQ(w->txtPort->text(), QStringLiteral("21"));
        EXPECT_EQ(w->txtFolder->text(), QStringLiteral("public_html"));
        EXPECT_FALSE(w->chkPlain->isChecked());
        EXPECT_TRUE(w->lblPlainWarning->isHidden());
        EXPECT_EQ(w->txtPassword->echoMode(), QLineEdit::Password);
        fill(w, server->password());
        // 0 entries because public_html is still empty.
        EXPECT_EQ(testConnection(w),
                  QStringLiteral("The connection works: logged in to 127.0.0.1 and listed the folder \"public_html\" "
                                 "(0 entries). The connection is encrypted (TLS)."));
        w->cmdSave_Click();
        return w->result();
    });
    QString caption;
    ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
        auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
        caption = w->windowTitle();
        // For the user's own host the domain field stays hidden.
        EXPECT_TRUE(connectWindow(w)) << w->Info->toPlainText().toStdString();
        EXPECT_FALSE(w->txtDomain->isVisibleTo(w));
        // cmdSel publishes the whole site and then accepts the window.
        w->cmdSel_Click();
        EXPECT_TRUE(test::waitFor([&] { return w->result() == QDialog::Accepted; }));
        return w->result();
    });
    mnu_your_domain_Click();
    EXPECT_EQ(caption, QStringLiteral("Publish on the Internet - Your Web Host"));
    // value(1) is the second message box shown during this run.
    EXPECT_EQ(ui->boxTexts().value(1), QStringLiteral("Your Website has been published."));
    // Remote names lose their code and blanks, and the ç twin is not sent.
    for (const char *name : {"index.htm", "Page-0.htm", "Page-2.htm", "media/img/a.jpg"})
        EXPECT_TRUE(QFile::exists(remote(QString::fromLatin1(name)))) << name;
    const QByteArray settings = settingsBytes();
    // The saved settings must not hold the password as plain UTF-8.
    EXPECT_FALSE(settings.contains(server->password().toUtf8()));
    EXPECT_TRUE(settings.contains("Web Space Host=127.0.0.1"));
    EXPECT_TRUE(settings.contains("Web Space Plain FTP=False"));

    // After a restart (a fresh window reading the saved account), one page has
    // changed: Update sends that page alone.
    QFile changed(drive.host(site + QStringLiteral("_4_Page 1.htm")));
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write("<HTML><BODY>changed</BODY></HTML>\r\n");
    changed.close();
    test::setModified(changed.fileName(), -300);
    QStringList sent;
    ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
        auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
        EXPECT_TRUE(connectWindow(w)) << w->Info->toPlainText().toStdString();
        EXPECT_TRUE(w->cmdUpdate->isEnabled());
        w->cmdUpdate_Click();
        EXPECT_TRUE(test::waitFor([&] { return w->result() == QDialog::Accepted; }));
        // Gathers the names the stack confirmed as sent, across all four site folders.
        for (const SiteFolder folder : {SiteFolder::Top, SiteFolder::Img, SiteFolder::Audio, SiteFolder::Video})
            sent << w->stack.confirmed().names(folder);
        return w->result();
    });
    mnu_your_domain_Click();
    // The account window opened only once over both publishing runs, so the second run read the
    // saved account.
    EXPECT_EQ(ui->modals().count(QStringLiteral("WebHostDialog")), 1) << "the saved account was asked for again";
    // The confirmed names are in the site's own form, with the code kept and the blank hyphenated.
    EXPECT_EQ(sent, QStringList{QStringLiteral("_4_Page-1.htm")});
    QFile published(remote(QStringLiteral("Page-1.htm")));
    ASSERT_TRUE(published.open(QIODevice::ReadOnly));
    EXPECT_TRUE(published.readAll().contains("changed"));
}

TEST_F(WebHostTest, AWrongPasswordIsNamedAndTheRightOneConnectsInTheSameWindow)
{
    // A saved account with the wrong password, used by a window for the user's own host.
    saveAccount(QStringLiteral("not the password"));
    frm_Pubblica_Vantomar_Domain w(&form, PublishHost::OwnHost);
    EXPECT_FALSE(connectWindow(&w));
    EXPECT_EQ(w.Info->toPlainText(),
              QStringLiteral("The server signalled an error!\nThe user name or password was refused."));
    // After a failed connect, publishing stays disabled.
    EXPECT_FALSE(w.cmdSel->isEnabled());

    // The account window shows the saved host. Saving the right password lets the same publish
    // window connect without being reopened.
    ui->onModal(QStringLiteral("WebHostDialog"), [&](QDialog *d) {
        auto *account = static_cast<WebHostDialog *>(d);
        EXPECT_EQ(account->txtHost->text(), server->host());
        account->txtPassword->setText(server->password());
        account->cmdSave_Click();
        return account->result();
    });
    w.cmdAccount_Click();
    EXPECT_TRUE(connectWindow(&w)) << w.Info->toPlainText().toStdString();
    EXPECT_EQ(w.Info->toPlainText(), QStringLiteral("Connected."));
    EXPECT_TRUE(w.cmdSel->isEnabled());
}

TEST_F(WebHostTest, AStoppedServerIsNamedAndConnectWorksOnceItAnswersAgain)
{
    saveAccount(server->password());
    frm_Pubblica_Vantomar_Domain w(&form, PublishHost::OwnHost);
    // Short timeouts, so a frozen server turns into a failure within seconds.
    w.Inet1.setTimeouts(1500, 1500);
    // The server stops answering while its connections stay open, which produces the "stopped
    // answering" cause.
    server->freeze();
    EXPECT_FALSE(connectWindow(&w));
    EXPECT_EQ(w.Info->toPlainText(), QStringLiteral("The server signalled an error!\nThe server stopped answering."));
    server->thaw();
    EXPECT_TRUE(connectWindow(&w)) << w.Info->toPlainText().toStdString();
}

// What Test Connection says for each thing that can be wrong with the account.
TEST_F(WebHostTest, TestConnectionNamesWhatWentWrong)
{
    // These servers make the failing cases: plain has no TLS, gone is stopped to free a port
    // nobody listens on, shared has a certificate made out to another name, and noListing refuses
    // LIST.
    test::FtpTestServer plain;
    ASSERT_TRUE(plain.start()) << plain.error().toStdString();
    test::FtpTestServer gone;
    ASSERT_TRUE(gone.start()) << gone.error().toStdString();
    const int nobody = gone.port();
    gone.stop();
    test::FtpTestServer shared({.tls = true, .certificateName = QStringLiteral("shared.example.net")});
    ASSERT_TRUE(shared.start()) << shared.error().toStdString();
    test::FtpTestServer noListing({.tls = true, .refuse = {QStringLiteral("LIST")}});
    ASSERT_TRUE(noListing.start()) << noListing.error().toStdString();
    QDir(noListing.root()).mkpath(QStringLiteral("public_html"));
    // The prefix of every failure text.
    const QString failed = QStringLiteral("The connection test failed. ");
    const WindowCase cases[] = {
        {"missing folder", [](WebHostDialog *w) { w->txtFolder->setText(QStringLiteral("nope")); },
         failed + QStringLiteral("The folder \"nope\" does not exist on the server.")},
        {"wrong password", [](WebHostDialog *w) { w->txtPassword->setText(QStringLiteral("wrong")); },
         failed + QStringLiteral("The user name or password was refused.")},
        {"untrusted certificate", [](WebHostDialog *w) { w->txtCaFile->clear(); },
         failed + QStringLiteral("The server's certificate was refused: no authority this computer trusts vouches "
                                 "for it. For a server with a certificate of its own, give that certificate as the "
                                 "CA file.")},
        {"no encryption offered", [&](WebHostDialog *w) { w->txtPort->setText(QString::number(plain.port())); },
         failed + QStringLiteral("The server offers no encryption (TLS).")},
        {"nothing listening", [&](WebHostDialog *w) { w->txtPort->setText(QString::number(nobody)); },
         failed + QStringLiteral("The host refused the connection: check its name and the port.")},
        {"plain FTP to a server that wants TLS", [](WebHostDialog *w) { w->chkPlain->setChecked(true); },
         failed + QStringLiteral("The server accepts encrypted connections only (TLS): untick \"Plain FTP, not "
                                 "encrypted\" in the account.")},
        {"certificate made out to another host",
         [&](WebHostDialog *w) {
             w->txtPort->setText(QString::number(shared.port()));
             w->txtCaFile->setText(shared.caFile());
         },
         failed + QStringLiteral("The server's certificate is made out to \"shared.example.net\", not to the host "
                                 "\"127.0.0.1\" as typed. Type as the host a name the certificate is made out to (on "
                                 "shared hosting, the name of the provider's server).")},
        {"refused listing",
         [&](WebHostDialog *w) {
             w->txtPort->setText(QString::number(noListing.port()));
             w->txtCaFile->setText(noListing.caFile());
         },
         failed + QStringLiteral("The server answered: \"550 LIST not allowed here by the host.\"")},
        {"login folder", [](WebHostDialog *w) { w->txtFolder->clear(); },
         QStringLiteral("The connection works: logged in to 127.0.0.1 and listed the login folder (1 entries). "
                        "The connection is encrypted (TLS).")},
    };
    // Each case gets a fresh window filled with the working account plus one change. The answer
    // appears both as a message box and in lblResult, and the Test button is enabled again
    // afterwards.
    for (const WindowCase &c : cases) {
        SCOPED_TRACE(c.name);
        WebHostDialog w(&form);
        fill(&w, server->password());
        c.change(&w);
        EXPECT_EQ(testConnection(&w), c.said);
        EXPECT_EQ(w.lblResult->text(), c.said);
        EXPECT_TRUE(w.cmdTest->isEnabled());
    }
}

// Save refuses what cannot work and writes nothing then; Cancel writes nothing.
TEST_F(WebHostTest, SaveRefusesAnUnusableAccountAndCancelChangesNothing)
{
    // Each case makes one field unusable, and Save must refuse it with exactly this message.
    const WindowCase cases[] = {
        {"no host", [](WebHostDialog *w) { w->txtHost->clear(); }, QStringLiteral("Enter the host name of your web space.")},
        {"host with a path", [](WebHostDialog *w) { w->txtHost->setText(QStringLiteral("example.com/site")); },
         QStringLiteral("The host name may not hold blanks, \"/\" or \"\\\".")},
        {"host with line breaks inside its brackets", [](WebHostDialog *w) { w->txtHost->setText(QStringLiteral("[::1\r\r]:21")); },
         QStringLiteral("The host name may not hold line breaks, tabs or other control characters.")},
        {"host in brackets that is no IPv6 address", [](WebHostDialog *w) { w->txtHost->setText(QStringLiteral("[A:1]:21")); },
         QStringLiteral("\"[A:1]:21\" is not a host name. Type the host name alone, as in ftp.example.com or 192.0.2.10.")},
        {"host with characters no host name has", [](WebHostDialog *w) { w->txtHost->setText(QStringLiteral("127.0.0.1?x#y")); },
         QStringLiteral("The host name \"127.0.0.1?x#y\" holds \"?\" and \"#\", which no host name has. Type the host "
                        "name alone, as in ftp.example.com or 192.0.2.10.")},
        {"port not a number", [](WebHostDialog *w) { w->txtPort->setText(QStringLiteral("ftp")); },
         QStringLiteral("The port must be a number from 1 to 65535.")},
        {"port too high", [](WebHostDialog *w) { w->txtPort->setText(QStringLiteral("70000")); },
         QStringLiteral("The port must be a number from 1 to 65535.")},
        {"no user", [](WebHostDialog *w) { w->txtUser->clear(); }, QStringLiteral("Enter the user name of your account.")},
        {"no password", [](WebHostDialog *w) { w->txtPassword->clear(); },
         QStringLiteral("Enter the password of your account.")},
        {"line break in the password", [](WebHostDialog *w) { w->txtPassword->setText(QStringLiteral("a\r\nPASS b")); },
         QStringLiteral("The user name and the password may not hold line breaks or tabs.")},
        {"backslash in the folder", [](WebHostDialog *w) { w->txtFolder->setText(QStringLiteral("www\\site")); },
         QStringLiteral("The folder may not hold \"\\\", line breaks or tabs.")},
        {"missing CA file", [](WebHostDialog *w) { w->txtCaFile->setText(QStringLiteral("/nowhere/ca.pem")); },
         QStringLiteral("The CA file \"/nowhere/ca.pem\" does not exist.")},
    };
    // Bytes before any save attempt; every refused save must leave them unchanged.
    const QByteArray before = settingsBytes();
    for (const WindowCase &c : cases) {
        SCOPED_TRACE(c.name);
        WebHostDialog w(&form);
        fill(&w, server->password());
        c.change(&w);
        const qsizetype boxes = ui->boxTexts().size();
        w.cmdSave_Click();
        // Exactly one new message box, holding the expected text.
        EXPECT_EQ(ui->boxTexts().mid(boxes), QStringList{c.said});
        EXPECT_FALSE(w.bSaved);
        EXPECT_EQ(settingsBytes(), before);
    }

    // Ticking plain FTP shows a warning that mentions the password. Cancel rejects the window and
    // writes nothing.
    WebHostDialog w(&form);
    fill(&w, server->password());
    w.chkPlain->setChecked(true);
    EXPECT_FALSE(w.lblPlainWarning->isHidden());
    EXPECT_TRUE(w.lblPlainWarning->text().contains(QStringLiteral("password")));
    w.cmdCancel_Click();
    EXPECT_EQ(w.result(), int(QDialog::Rejected));
    EXPECT_FALSE(w.bSaved);
    EXPECT_EQ(settingsBytes(), before);
}

// Save on a full disk: the settings stay byte for byte, the window stays open
// and the message names the settings file and the full disk.
TEST_F(WebHostTest, SaveOnAFullDiskKeepsTheSettingsAndSaysTheDiskIsFull)
{
    // A saved account makes the settings file exist with known content before the disk fills.
    saveAccount(server->password());
    // A small disk is mounted over the drive root and left with no free room. Where mounting is
    // impossible the test is skipped.
    const auto disk = test::smallDiskOver(drive.root());
    if (!disk->mounted())
        GTEST_SKIP() << disk->why();
    disk->leaveFree(0);
    const QByteArray before = settingsBytes();
    WebHostDialog w(&form);
    // A different password and user, so any written save would change the bytes.
    fill(&w, QStringLiteral("another password"));
    w.txtUser->setText(QStringLiteral("someone-else"));
    w.cmdSave_Click();
    ASSERT_FALSE(ui->boxTexts().isEmpty()) << "the failed save was not told";
    // The message names the settings file, the full disk, and that nothing was changed.
    EXPECT_EQ(ui->boxTexts().last(),
              QStringLiteral("The account could not be saved: the settings file could not be written.\r\n")
                  + registry_store::storeFile() + QStringLiteral(": The disk is full.\r\nNothing was changed."));
    EXPECT_FALSE(w.bSaved);
    EXPECT_EQ(settingsBytes(), before);
}

// The CA file is chosen in the open-file dialog; the plain-FTP warning shows
// whole the first time the box is ticked: the window grows for it.
TEST_F(WebHostTest, TheCaFileIsBrowsedForAndThePlainWarningShowsWhole)
{
    WebHostDialog w(&form);
    // Scripts the answer for the first file dialog only; the second click then counts as
    // cancelled.
    ui->answerOpenFile(drives::toWindowsPath(server->caFile()));
    w.cmdBrowseCaFile->click();
    EXPECT_EQ(w.txtCaFile->text(), server->caFile());
    w.cmdBrowseCaFile->click(); // cancelled: the box keeps the file
    EXPECT_EQ(w.txtCaFile->text(), server->caFile());
    ASSERT_EQ(ui->fileRequests().size(), 2);
    // The second dialog starts in the folder of the file already chosen, given as a Windows path.
    EXPECT_EQ(ui->fileRequests().at(1).initialFolder, drives::toWindowsPath(QFileInfo(server->caFile()).absolutePath()));

    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.lblPlainWarning->isHidden());
    // Events are processed after the click so the layout has settled before anything is measured.
    w.chkPlain->click();
    QCoreApplication::processEvents();
    const auto inWindow = [&](QWidget *child) { return QRect(child->mapTo(&w, QPoint(0, 0)), child->size()); };
    const QRect warning = inWindow(w.lblPlainWarning);
    EXPECT_TRUE(w.lblPlainWarning->isVisible());
    EXPECT_TRUE(w.rect().contains(warning));
    // The label is at least as tall as its wrapped text needs at its current width, so no line is
    // cut off.
    EXPECT_GE(warning.height(), w.lblPlainWarning->heightForWidth(warning.width()));
    // The CA file box and Save stay inside the window and clear of the warning.
    for (QWidget *below : {static_cast<QWidget *>(w.txtCaFile), static_cast<QWidget *>(w.cmdSave)}) {
        EXPECT_TRUE(w.rect().contains(inWindow(below)));
        EXPECT_FALSE(inWindow(below).intersects(warning));
    }
    w.hide();
}

// Ticking "Plain FTP", the test's answer and unticking again: every text shows
// whole, nothing overlaps, and the window keeps no empty room.
TEST_F(WebHostTest, TheTestAnswerAndThePlainWarningShowWholeAndLeaveNoGap)
{
    WebHostDialog w(&form);
    fill(&w, server->password());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const auto inWindow = [&](QWidget *child) { return QRect(child->mapTo(&w, QPoint(0, 0)), child->size()); };
    // Checks that no text is cut, and that every visible widget lies inside the window and
    // overlaps no other. An empty result label is ignored, and Test and Save are not checked
    // against each other.
    const auto laidOut = [&](const char *when) {
        SCOPED_TRACE(when);
        QCoreApplication::processEvents();
        const QStringList cut = test::cutTexts(&w);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        QList<QWidget *> shown;
        for (QWidget *c : {static_cast<QWidget *>(w.chkPlain), static_cast<QWidget *>(w.lblPlainWarning),
                           static_cast<QWidget *>(w.txtCaFile), static_cast<QWidget *>(w.lblResult),
                           static_cast<QWidget *>(w.cmdTest), static_cast<QWidget *>(w.cmdSave)})
            if (c->isVisible() && !(c == w.lblResult && w.lblResult->text().isEmpty()))
                shown << c;
        for (QWidget *c : shown) {
            EXPECT_TRUE(w.rect().contains(inWindow(c))) << c->objectName().toStdString();
            for (QWidget *d : shown) {
                if (c != d && !(c == w.cmdTest && d == w.cmdSave) && !(c == w.cmdSave && d == w.cmdTest)) {
                    EXPECT_FALSE(inWindow(c).intersects(inWindow(d)));
                }
            }
        }
    };
    w.chkPlain->click();
    laidOut("ticked");
    EXPECT_EQ(testConnection(&w), QStringLiteral("The connection test failed. The server accepts encrypted connections "
                                                 "only (TLS): untick \"Plain FTP, not encrypted\" in the account."));
    laidOut("tested");
    w.chkPlain->click();
    laidOut("unticked");
    // The height the layout asks for at the current width. After unticking, the window may be no
    // taller than that.
    const int wanted = w.layout()->hasHeightForWidth() ? w.layout()->totalHeightForWidth(w.width())
                                                       : w.layout()->totalSizeHint().height();
    EXPECT_LE(w.height(), wanted);
    w.hide();
}

// A host saved before it was checked is refused at Connect, and the transfer
// control builds no address from it.
TEST_F(WebHostTest, AHostThatIsNoHostNameIsNeverConnectedTo)
{
    saveAccount(server->password());
    // Writes a host straight into the settings, bypassing the window's checks.
    Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), QStringLiteral("Web Space Host"),
                          QStringLiteral("127.0.0.1?x#y"));
    frm_Pubblica_Vantomar_Domain w(&form, PublishHost::OwnHost);
    w.Collegati_Click();
    // The only message is the host problem. Nothing is started and the link stays inactive.
    EXPECT_EQ(ui->boxTexts(), QStringList{webSpaceHostProblem(QStringLiteral("127.0.0.1?x#y"))});
    EXPECT_FALSE(w.stack.Is_Busy());
    EXPECT_EQ(w.Info->toPlainText(), QStringLiteral("Inactive link."));

    // Even the transfer control, given this host directly, refuses to run DIR.
    ftp::FtpTransfer control;
    control.setURL(QStringLiteral("127.0.0.1?x#y"));
    control.setRemotePort(server->port());
    EXPECT_FALSE(control.Execute(QStringLiteral("DIR")));
}

// Names outside the code page survive the account's settings.
TEST_F(WebHostTest, AccountValuesKeepEveryLetter)
{
    // Letters outside the code page, a port other than 21, and plain FTP set.
    WebSpaceAccount a;
    a.host = QStringLiteral("ftp.example.org");
    a.port = 2121;
    a.user = QStringLiteral("Łukasz");
    a.password = QStringLiteral("hasło-Wrocław");
    a.folder = QStringLiteral("www/Łódź");
    a.plain = true;
    ASSERT_EQ(saveWebSpaceAccount(a), QString());
    const WebSpaceAccount read = WebSpaceAccount::fromSettings();
    EXPECT_EQ(read.user, a.user);
    EXPECT_EQ(read.password, a.password);
    EXPECT_EQ(read.folder, a.folder);
    EXPECT_EQ(read.port, 2121);
    EXPECT_TRUE(read.plain);
    // The password is not stored as plain UTF-8 either.
    EXPECT_FALSE(settingsBytes().contains(QStringLiteral("hasło").toUtf8()));
}

// With no account yet, Connect in the Vantomar window opens the account window
// instead of failing at an empty host.
TEST_F(WebHostTest, ConnectWithoutAnAccountAsksForIt)
{
    // Counts how often the account window opens, and cancels it each time.
    int asked = 0;
    ui->onModal(QStringLiteral("WebHostDialog"), [&](QDialog *) {
        ++asked;
        return int(QDialog::Rejected);
    });
    // No account has been saved in this test.
    frm_Pubblica_Vantomar_Domain w(&form);
    w.Collegati_Click();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(w.stack.Is_Busy());
    EXPECT_EQ(w.Info->toPlainText(), QStringLiteral("Inactive link."));
    // After the cancel, the account button and the domain field are both shown.
    EXPECT_TRUE(w.cmdAccount->isVisibleTo(&w));
    EXPECT_TRUE(w.txtDomain->isVisibleTo(&w));
}

} // namespace
