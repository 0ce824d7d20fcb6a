#include "editor/page_fixture.h"

#include "common/registry.h"
#include "common/frm_progress.h"
#include "editor/modes.h"
#include "editor/page_save.h"
#include "elements/positioned_elements.h"
#include "platform/files/install_root.h"
#include "services/search_engine.h"
#include "services/search_visitor.h"
#include "pages/frm_page_no_link.h"
#include "transfer/frm_apri_sito.h"
#include "platform/ftp_test_support.h"
#include "transfer/file_age.h"
#include "platform/settings/registry_store.h"
#include "platform/settings/sealed_secret.h"
#include "platform/web_view_test_support.h"
#include "transfer/frm_pubblica_vantomar_domain.h"
#include "transfer/web_host_dialog.h"
#include "support/page_links_answer.h"
#include "support/small_disk.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QMenu>
#include <QTest>
#include <QPushButton>
#include <QSignalSpy>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>

using namespace veld;

namespace {

// The publishing command from the main window, against a real FTP server on
// loopback, with the user's clicks scripted in the publish window.
class PublishWindowTest : public test::PageFixture {
protected:
    std::unique_ptr<test::FtpTestServer> serverHolder;
    test::FtpTestServer *server = nullptr;

    virtual bool tls() const { return false; }
    virtual test::FtpTestServer::Options options() const { return {.tls = tls()}; }

    static void set(const char *name, const QString &value)
    {
        Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), QString::fromLatin1(name), value);
    }

    void SetUp() override
    {
        serverHolder = std::make_unique<test::FtpTestServer>(options());
        server = serverHolder.get();
        ASSERT_TRUE(server->start()) << server->error().toStdString();
        QDir(server->root()).mkpath(QStringLiteral("public_html"));
        set("Web Space Host", server->host());
        set("Web Space Port", QString::number(server->port()));
        set("Web Space User", server->user());
        set("Web Space Password", server->password());
        set("Web Space Plain FTP", tls() ? QStringLiteral("False") : QStringLiteral("True"));
        if (tls())
            set("Web Space CA File", server->caFile());
        set("Web Space Sub-domain", QStringLiteral("shop.example.org"));
        page(site + QStringLiteral("çindex.htm"), QStringLiteral("<HTML><BODY><P>Home</P></BODY></HTML>"));
        page(site + QStringLiteral("index.htm"), QStringLiteral("<HTML><BODY><P>Home</P></BODY></HTML>"));
        for (int i = 0; i < 5; ++i)
            page(site + QStringLiteral("_4_Page %1.htm").arg(i), QStringLiteral("<HTML><BODY>x</BODY></HTML>"));
        drive.put(site + QStringLiteral("media\\img\\a.jpg"), QByteArray(100, 'j'));
        open(site + QStringLiteral("çindex.htm"));
    }

    QString remote(const QString &name) const { return server->root() + QStringLiteral("/public_html/") + name; }

    // Connects the window; true when the server let it log in.
    static bool connectWindow(frm_Pubblica_Vantomar_Domain *w)
    {
        w->Collegati_Click();
        return test::waitFor([&] { return !w->stack.Is_Busy(); }) && w->stack.isConnected();
    }

    // The open page as the editor writes it, and the website settled.
    void settle()
    {
        ASSERT_TRUE(Salvataggio_Doc_Cor());
        test::dateBack(drive.host(site));
    }

    // Counts the completed-publication notices.
    int notices = 0;
    void countNotices()
    {
        ui->onModal(QStringLiteral("frmApriSito"), [this](QDialog *) {
            ++notices;
            return int(QDialog::Accepted);
        });
    }

    // One session of the publish window that command opens: Connect, then
    // Publish whole Website or Update Website; what the server confirmed.
    // inWindow runs first.
    QStringList publishOnce(bool update, const std::function<void(frm_Pubblica_Vantomar_Domain *)> &inWindow,
                            void (*command)())
    {
        QStringList sent;
        ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
            auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
            if (inWindow)
                inWindow(w);
            EXPECT_TRUE(connectWindow(w)) << w->stack.Info.toStdString();
            if (update) {
                EXPECT_TRUE(w->cmdUpdate->isEnabled());
                w->cmdUpdate_Click();
            } else {
                w->cmdSel_Click();
            }
            EXPECT_TRUE(test::waitFor([&] { return w->result() == QDialog::Accepted; }));
            for (const SiteFolder folder : {SiteFolder::Top, SiteFolder::Img, SiteFolder::Audio, SiteFolder::Video})
                sent << w->stack.confirmed().names(folder);
            return w->result();
        });
        command();
        return sent;
    }
};

class TlsPublishWindowTest : public PublishWindowTest {
protected:
    bool tls() const override { return true; }
};

// The line to the server drops during the third upload and stays down.
class DroppedLinePublishWindowTest : public PublishWindowTest {
protected:
    test::FtpTestServer::Options options() const override { return {.dropAtUpload = 3}; }
};

// The host takes the whole of one page, then refuses to keep it (a name or a
// type it does not accept).
class RefusingHostPublishWindowTest : public PublishWindowTest {
protected:
    test::FtpTestServer::Options options() const override { return {.refuseAfterData = QStringLiteral("Page-2.htm")}; }
};

} // namespace

TEST_F(PublishWindowTest, PublishWholeWebsiteThroughTheWindow)
{
    QString notice, message;
    ui->onModal(QStringLiteral("frmApriSito"), [&](QDialog *d) {
        notice = static_cast<frmApriSito *>(d)->lblSito->text();
        message = static_cast<frmApriSito *>(d)->Label1->text();
        return int(QDialog::Accepted);
    });
    bool sawPlainWarning = false;
    ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
        auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
        sawPlainWarning = w->lblSecurity->text().contains(QStringLiteral("not encrypted"));
        // Not connected yet: refused with the message.
        w->cmdUpdate_Click();
        w->Collegati_Click();
        EXPECT_TRUE(test::waitFor([&] { return w->stack.isConnected() && !w->stack.Is_Busy(); }));
        EXPECT_TRUE(w->cmdSel->isEnabled());
        EXPECT_FALSE(w->cmdUpdate->isEnabled()); // nothing published there yet
        w->cmdSel_Click();
        EXPECT_TRUE(test::waitFor([&] { return w->result() == QDialog::Accepted; }));
        return w->result();
    });
    mnu_our_domain_Click();
    EXPECT_TRUE(sawPlainWarning);
    EXPECT_EQ(message, QStringLiteral("Completed publication. Click here to show updated version."));
    EXPECT_EQ(ui->boxTexts().value(0), QStringLiteral("Connecting before or wait for the end of the operations"));
    EXPECT_EQ(notice, QStringLiteral("shop.example.org"));
    for (const char *name : {"index.htm", "Page-0.htm", "Page-4.htm", "media/img/a.jpg"})
        EXPECT_TRUE(QFile::exists(remote(QString::fromLatin1(name)))) << name;
    EXPECT_FALSE(QFile::exists(remote(QStringLiteral("çindex.htm"))));
    // The index holds what went up; the staging copies are gone.
    PublicationIndex index;
    ASSERT_TRUE(readPublicationIndex(site, WebSpaceAccount::fromSettings().target(), index));
    EXPECT_EQ(index.names(SiteFolder::Top).size(), 6);
    EXPECT_FALSE(files::folderExists(Install_Root + QStringLiteral("FTP_TOTALShop")));
    EXPECT_FALSE(files::folderExists(Install_Root + QStringLiteral("FTPShop")));
}

// A media folder that is a link to a folder outside the website is not
// published, and the user is told what was left out.
// On the free web space too an Update that sends nothing says so, and the
// completed-publication notice is kept for a publication that sent files.
TEST_F(PublishWindowTest, AnUpdateThatSendsNothingSaysThatNothingHadChanged)
{
    countNotices();
    settle();
    const QString nothing = QStringLiteral("Nothing had changed since the last publication: no file was sent.");
    for (const bool update : {false, true}) {
        SCOPED_TRACE(update ? "Update Website" : "Publish whole Website");
        ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
            auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
            EXPECT_TRUE(connectWindow(w));
            if (update)
                w->cmdUpdate_Click();
            else
                w->cmdSel_Click();
            EXPECT_TRUE(test::waitFor([&] { return w->result() == QDialog::Accepted; }));
            return w->result();
        });
        const qsizetype boxes = ui->boxTexts().size();
        mnu_our_domain_Click();
        EXPECT_EQ(notices, 1);
        EXPECT_EQ(ui->boxTexts().mid(boxes).contains(nothing), update);
    }
}

TEST_F(PublishWindowTest, AMediaFolderLinkedOutsideTheWebsiteIsLeftOutAndNamed)
{
    ASSERT_TRUE(drive.linkOutside(site + QStringLiteral("media\\video"), QStringLiteral("private"),
                                  {QStringLiteral("diary.avi")}));
    ui->onModal(QStringLiteral("frmApriSito"), [](QDialog *) { return int(QDialog::Accepted); });
    ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
        auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
        EXPECT_TRUE(connectWindow(w));
        w->cmdSel_Click();
        EXPECT_TRUE(test::waitFor([&] { return w->result() == QDialog::Accepted; }));
        return w->result();
    });
    mnu_our_domain_Click();
    EXPECT_TRUE(QFile::exists(remote(QStringLiteral("media/img/a.jpg"))));
    EXPECT_FALSE(QFile::exists(remote(QStringLiteral("media/video/diary.avi"))));
    EXPECT_EQ(ui->boxTexts().value(0),
              QStringLiteral("These links lead outside the Website and were left out:\r\nmedia\\video"));
}

TEST_F(PublishWindowTest, AFailedUploadIsReportedAndNotAsPublished)
{
    QDir(server->root()).mkpath(QStringLiteral("public_html/Page-2.htm"));
    ui->onModal(QStringLiteral("frmApriSito"), [&](QDialog *) {
        ADD_FAILURE() << "a failed publication showed the completed notice";
        return int(QDialog::Accepted);
    });
    ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
        auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
        w->Collegati_Click();
        EXPECT_TRUE(test::waitFor([&] { return w->stack.isConnected() && !w->stack.Is_Busy(); }));
        w->cmdSel_Click();
        EXPECT_TRUE(test::waitFor([&] { return !w->stack.Is_Busy() && w->stack.Stack_Top() == 0; }));
        test::waitFor([&] { return !ui->boxTexts().isEmpty(); });
        w->cmdAnnulla_Click();
        return int(QDialog::Rejected);
    });
    mnu_our_domain_Click();
    ASSERT_EQ(ui->boxTexts().size(), 1);
    // The file by its name and the server's own words; no FTP command.
    EXPECT_EQ(ui->boxTexts().first(),
              QStringLiteral("The publication was not completed.\r\nThese files did not reach the server:\r\n"
                             "Page-2.htm\r\nThe server answered: \"550 Is a directory.\"\r\n"
                             "Publish again to send what is missing."));
    PublicationIndex index;
    ASSERT_TRUE(readPublicationIndex(site, WebSpaceAccount::fromSettings().target(), index));
    EXPECT_TRUE(index.dateOf(SiteFolder::Top, QStringLiteral("_4_Page-2.htm")).isNull());
    EXPECT_FALSE(index.dateOf(SiteFolder::Top, QStringLiteral("_4_Page-3.htm")).isNull());
}

// Every file went up but the record of them cannot be written: that is what
// the user reads, not a refused upload, and the window stays open.
TEST_F(PublishWindowTest, AnIndexThatCannotBeWrittenIsToldAsSuch)
{
    QDir(drive.host(site)).mkpath(kPublicationTargetFile); // a folder where the record goes
    ui->onModal(QStringLiteral("frmApriSito"), [&](QDialog *) {
        ADD_FAILURE() << "the completed notice was shown without a record of the publication";
        return int(QDialog::Accepted);
    });
    ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
        auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
        EXPECT_TRUE(connectWindow(w));
        w->cmdSel_Click();
        EXPECT_TRUE(test::waitFor([&] { return !ui->boxTexts().isEmpty(); }));
        EXPECT_TRUE(w->isVisible() || w->result() != QDialog::Accepted);
        w->cmdAnnulla_Click();
        return int(QDialog::Rejected);
    });
    mnu_our_domain_Click();
    for (const char *name : {"index.htm", "Page-0.htm", "media/img/a.jpg"})
        EXPECT_TRUE(QFile::exists(remote(QString::fromLatin1(name)))) << name;
    ASSERT_EQ(ui->boxTexts().size(), 1) << ui->boxTexts().join(u'|').toStdString();
    const QString text = ui->boxTexts().first();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Every file reached the server. The list of published files could not be written: ")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nThe next Update will send again files that are already on the server.")));
    EXPECT_FALSE(text.contains(QStringLiteral("not completed")));
    EXPECT_FALSE(files::fileExists(site + kPublicationIndexFile));
}

// The disk fills up while an Update is recorded: the user reads that the disk
// is full, the previous index stays byte for byte, and once there is room the
// next Update sends only what changed and records it.
TEST_F(PublishWindowTest, AFullDiskWhileRecordingKeepsThePreviousIndex)
{
    int notices = 0;
    ui->onModal(QStringLiteral("frmApriSito"), [&](QDialog *) {
        ++notices;
        return int(QDialog::Accepted);
    });
    const auto publish = [&](bool update, const std::function<void()> &before) {
        QStringList sent;
        const qsizetype shown = ui->boxTexts().size();
        ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
            auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
            before();
            EXPECT_TRUE(connectWindow(w)) << w->stack.Info.toStdString();
            if (update)
                w->cmdUpdate_Click();
            else
                w->cmdSel_Click();
            EXPECT_TRUE(test::waitFor([&] { return w->result() == QDialog::Accepted || ui->boxTexts().size() > shown; }));
            sent = w->stack.confirmed().names(SiteFolder::Top);
            if (w->result() != QDialog::Accepted)
                w->cmdAnnulla_Click();
            return w->result();
        });
        mnu_our_domain_Click();
        return sent;
    };
    const auto disk = test::smallDiskOver(drive.host(site));
    if (!disk->mounted())
        GTEST_SKIP() << "full-disk case skipped: " << disk->why();
    test::dateBack(drive.host(site));
    publish(false, [] {});
    ASSERT_EQ(notices, 1);
    const QByteArray indexBefore = files::readAllBytes(site + kPublicationIndexFile);

    test::setModified(drive.host(site + QStringLiteral("_4_Page 1.htm")), -60);
    // The staging copy is made; the disk fills up before the upload ends.
    publish(true, [&] { disk->leaveFree(0); });
    ASSERT_EQ(ui->boxTexts().size(), 1);
    EXPECT_TRUE(ui->boxTexts().first().startsWith(
        QStringLiteral("Every file reached the server. The list of published files could not be written: Disk full")))
        << ui->boxTexts().first().toStdString();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(files::readAllBytes(site + kPublicationIndexFile), indexBefore);

    disk->leaveFree(1024 * 1024);
    const QStringList sent = publish(true, [] {});
    EXPECT_TRUE(sent.contains(QStringLiteral("_4_Page-1.htm"))) << sent.join(u' ').toStdString();
    for (int untouched : {0, 2, 3, 4})
        EXPECT_FALSE(sent.contains(QStringLiteral("_4_Page-%1.htm").arg(untouched))) << sent.join(u' ').toStdString();
    EXPECT_EQ(ui->boxTexts().size(), 1);
    EXPECT_EQ(notices, 2);
    EXPECT_NE(files::readAllBytes(site + kPublicationIndexFile), indexBefore);
}

TEST_F(DroppedLinePublishWindowTest, ALostLineIsToldWithTheFilesThatDidNotReachTheServer)
{
    QStringList staged; // the copy's files, as paths on the server
    QString info;
    ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
        auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
        EXPECT_TRUE(connectWindow(w)) << w->stack.Info.toStdString();
        const QString copy = drive.host(stagingCopyPath(w->OrigWebsite, false));
        for (QDirIterator it(copy, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            staged << QDir(copy).relativeFilePath(it.next());
        w->cmdSel_Click();
        EXPECT_TRUE(test::waitFor([&] { return !ui->boxTexts().isEmpty(); }, 20000));
        EXPECT_FALSE(w->stack.Is_Busy());
        info = w->Info->toPlainText();
        w->cmdAnnulla_Click();
        return int(QDialog::Rejected);
    });
    mnu_our_domain_Click();
    ASSERT_EQ(ui->boxTexts().size(), 1);
    const QStringList lines = ui->boxTexts().first().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.first(), QStringLiteral("The publication was not completed: the connection to the server was lost."));
    EXPECT_EQ(lines.at(1), QStringLiteral("These files did not reach the server:"));
    EXPECT_EQ(lines.last(), QStringLiteral("Connect again and publish again to send what is missing."));
    QStringList listed = lines.mid(2, lines.size() - 3);
    // Exactly the files the server does not hold whole.
    QStringList missing;
    for (const QString &file : std::as_const(staged)) {
        QFile theirs(remote(file));
        if (!theirs.open(QIODevice::ReadOnly) || theirs.size() == 0)
            missing << file;
    }
    listed.sort();
    missing.sort();
    EXPECT_EQ(listed, missing);
    EXPECT_GE(listed.size(), 3);
    EXPECT_EQ(info, QStringLiteral("The server signalled an error!\nThe connection to the server was lost."));
    // What reached the server is recorded; what did not is not.
    PublicationIndex index;
    ASSERT_TRUE(readPublicationIndex(site, WebSpaceAccount::fromSettings().target(), index));
    EXPECT_TRUE(index.dateOf(SiteFolder::Img, QStringLiteral("a.jpg")).isNull());
}

// The page the host refused is named with the host's reply; the rest of the
// website goes up as it was staged, and the next Update sends that page alone.
TEST_F(RefusingHostPublishWindowTest, APageRefusedAfterItsDataIsNamedAndTheNextUpdateSendsIt)
{
    countNotices();
    settle();
    QMap<QString, QByteArray> staged; // the whole copy, by its path on the server
    ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
        auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
        EXPECT_TRUE(connectWindow(w)) << w->stack.Info.toStdString();
        const QString copy = drive.host(stagingCopyPath(w->OrigWebsite, false));
        for (QDirIterator it(copy, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            QFile f(it.next());
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            staged.insert(QDir(copy).relativeFilePath(f.fileName()), f.readAll());
        }
        w->cmdSel_Click();
        EXPECT_TRUE(test::waitFor([&] { return !ui->boxTexts().isEmpty(); }, 20000));
        w->cmdAnnulla_Click();
        return int(QDialog::Rejected);
    });
    mnu_our_domain_Click();
    EXPECT_EQ(ui->boxTexts(),
              QStringList{QStringLiteral("The publication was not completed.\r\nThese files did not reach the server:\r\n"
                                         "Page-2.htm\r\nThe server answered: \"550 Page-2.htm: files of this kind are "
                                         "not accepted here.\"\r\nPublish again to send what is missing.")});
    EXPECT_EQ(notices, 0);
    ASSERT_TRUE(staged.contains(QStringLiteral("Page-2.htm")));
    ASSERT_GE(staged.size(), 7);
    for (auto file = staged.cbegin(); file != staged.cend(); ++file) {
        QFile theirs(remote(file.key()));
        if (file.key() == QStringLiteral("Page-2.htm"))
            EXPECT_FALSE(theirs.exists());
        else
            EXPECT_TRUE(theirs.open(QIODevice::ReadOnly) && theirs.readAll() == file.value()) << file.key().toStdString();
    }
    PublicationIndex index;
    ASSERT_TRUE(readPublicationIndex(site, WebSpaceAccount::fromSettings().target(), index));
    EXPECT_TRUE(index.dateOf(SiteFolder::Top, QStringLiteral("_4_Page-2.htm")).isNull());
    EXPECT_FALSE(index.dateOf(SiteFolder::Top, QStringLiteral("_4_Page-3.htm")).isNull());

    EXPECT_EQ(publishOnce(true, {}, mnu_our_domain_Click), QStringList{QStringLiteral("_4_Page-2.htm")});
    EXPECT_EQ(notices, 1);
    QFile page2(remote(QStringLiteral("Page-2.htm")));
    EXPECT_TRUE(page2.open(QIODevice::ReadOnly) && page2.readAll() == staged.value(QStringLiteral("Page-2.htm")));
}

// Names the server lists are shown with their control characters written out
// (a name that is not UTF-8 may read as one); a name holding a tab is no entry.
TEST_F(PublishWindowTest, ListedNamesShowTheirControlCharactersWrittenOut)
{
    for (const QByteArray &name : {QByteArray("index.htm"), QByteArray("menu\x85.htm"), QByteArray("tab\there.htm")}) {
        const QByteArray path = QFile::encodeName(remote(QString())) + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << name.toStdString();
        ::close(fd);
    }
    frm_Pubblica_Vantomar_Domain w(&form);
    ASSERT_TRUE(connectWindow(&w)) << w.Info->toPlainText().toStdString();
    QStringList shown;
    for (int i = 0; i < w.Remoto->count(); ++i)
        shown << w.Remoto->item(i)->text();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("index.htm"), QStringLiteral("menu\\x85.htm")}));
    EXPECT_TRUE(w.cmdUpdate->isEnabled());
    w.OKButton_Click();
}

TEST_F(PublishWindowTest, WithoutAValidSubDomainAnUploadIsNeitherRecordedNorAnnounced)
{
    ui->onModal(QStringLiteral("frmApriSito"), [&](QDialog *) {
        ADD_FAILURE() << "a website without an address was announced";
        return int(QDialog::Accepted);
    });
    for (const char *subDomain : {"", "my shop"}) {
        SCOPED_TRACE(subDomain);
        set("Web Space Sub-domain", QString::fromLatin1(subDomain));
        bool stayedOpen = false;
        ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
            auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
            EXPECT_TRUE(connectWindow(w)) << w->stack.Info.toStdString();
            w->cmdSel_Click();
            EXPECT_TRUE(test::waitFor([&] { return !w->stack.Is_Busy() && w->stack.Stack_Top() == 0; }));
            EXPECT_TRUE(test::waitFor([&] { return QFile::exists(remote(QStringLiteral("Page-4.htm"))); }));
            QTest::qWait(200);
            stayedOpen = w->result() == 0;
            w->cmdAnnulla_Click();
            return int(QDialog::Rejected);
        });
        mnu_our_domain_Click();
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(ui->boxTexts().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
        PublicationIndex index;
        EXPECT_FALSE(readPublicationIndex(site, WebSpaceAccount::fromSettings().target(), index));
    }
}

TEST_F(TlsPublishWindowTest, PublishesOverExplicitTlsWithTheTrustedCertificate)
{
    ui->onModal(QStringLiteral("frmApriSito"), [](QDialog *) { return int(QDialog::Accepted); });
    QString security;
    ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
        auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
        security = w->lblSecurity->text();
        EXPECT_TRUE(connectWindow(w)) << w->stack.Info.toStdString();
        w->cmdSel_Click();
        EXPECT_TRUE(test::waitFor([&] { return w->result() == QDialog::Accepted; }));
        return w->result();
    });
    mnu_our_domain_Click();
    EXPECT_EQ(security, QStringLiteral("Encrypted connection (TLS)."));
    QFile picture(remote(QStringLiteral("media/img/a.jpg")));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.readAll(), QByteArray(100, 'j'));
    for (const char *name : {"index.htm", "Page-0.htm", "Page-4.htm"})
        EXPECT_TRUE(QFile::exists(remote(QString::fromLatin1(name)))) << name;
}

TEST_F(TlsPublishWindowTest, AServerTheCaFileDoesNotVouchForIsRefused)
{
    test::FtpTestServer other({.tls = true});
    ASSERT_TRUE(other.start()) << other.error().toStdString();
    set("Web Space CA File", other.caFile());
    ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
        auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
        EXPECT_FALSE(connectWindow(w));
        EXPECT_FALSE(w->cmdSel->isEnabled());
        EXPECT_FALSE(w->cmdUpdate->isEnabled());
        EXPECT_FALSE(w->cmdDesel->isEnabled());
        w->cmdSel_Click(); // refused: not connected
        w->cmdAnnulla_Click();
        return int(QDialog::Rejected);
    });
    mnu_our_domain_Click();
    EXPECT_TRUE(QDir(server->root() + QStringLiteral("/public_html")).isEmpty());
    EXPECT_EQ(ui->boxTexts().value(0), QStringLiteral("Connecting before or wait for the end of the operations"));
}

TEST_F(PublishWindowTest, UnlinkedPagesAreOfferedBeforeAnythingIsStaged)
{
    // Page 0 links every other page; only Page 0 is left unlinked.
    QString links;
    for (int i = 1; i < 5; ++i)
        links += QStringLiteral("<A href=\"_4_Page %1.htm\">%1</A>").arg(i);
    page(site + QStringLiteral("_4_Page 0.htm"), QStringLiteral("<HTML><BODY>") + links + QStringLiteral("</BODY></HTML>"));
    page(site + QStringLiteral("_0_Secret.htm"), QStringLiteral("<HTML><BODY>s</BODY></HTML>"));
    drive.putText(site + QStringLiteral("WS_FTP.LOG"), QStringLiteral("log"));
    QStringList offered;
    test::answerPageLinks(*ui, offered, true);
    mnu_our_domain_Click();
    EXPECT_EQ(offered, QStringList{QStringLiteral("Page 0.htm")});
    EXPECT_FALSE(files::exists(site + QStringLiteral("WS_FTP.LOG")));
    // Link now: Go to Page instead; nothing staged, no publish window, no reminder.
    EXPECT_EQ(ui->modals().last(), QStringLiteral("frm_collegamento"));
    EXPECT_FALSE(ui->modals().contains(QStringLiteral("frm_Pubblica_Vantomar_Domain")));
    EXPECT_FALSE(files::folderExists(Install_Root + QStringLiteral("FTP_TOTALShop")));
    EXPECT_FALSE(files::fileExists(site + QStringLiteral("§_elenco.vant")));
    EXPECT_FALSE(frmProgress::isLoaded());
    // Reminder ticks are counted rather than timed (the reminder's interval is a second).
    ASSERT_EQ(form.TimerTempo->interval(), 1000);
    QSignalSpy ticks(form.TimerTempo, &QTimer::timeout);
    const auto waitTicks = [&](qsizetype n) {
        const qsizetype until = ticks.count() + n;
        return test::waitFor([&] { return ticks.count() >= until; });
    };
    ASSERT_TRUE(waitTicks(2));
    EXPECT_FALSE(ui->modals().contains(QStringLiteral("frmFirwall")));

    // Ignore: publishing goes on, and the firewall reminder comes on the next tick.
    test::answerPageLinks(*ui, offered, false);
    qsizetype windowAtTick = -1, reminderAtTick = -1;
    ui->onModal(QStringLiteral("frmFirwall"), [&](QDialog *) {
        reminderAtTick = ticks.count();
        return int(QDialog::Accepted);
    });
    ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
        windowAtTick = ticks.count();
        EXPECT_TRUE(test::waitFor([&] { return ui->modals().contains(QStringLiteral("frmFirwall")); }));
        EXPECT_TRUE(waitTicks(2));
        d->reject();
        return int(QDialog::Rejected);
    });
    mnu_our_domain_Click();
    // The File menu comes back on the second tick of Timer1.
    EXPECT_FALSE(form.Gestione_File->menuAction()->isEnabled());
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_TRUE(test::waitFor([&] { return form.Gestione_File->menuAction()->isEnabled(); }));
    EXPECT_GE(windowAtTick, 0);
    EXPECT_EQ(reminderAtTick, windowAtTick) << "not on the first tick after the window opened";
    EXPECT_EQ(ui->modals().count(QStringLiteral("frmFirwall")), 1);
    EXPECT_FALSE(form.bFirwall);
}

TEST_F(PublishWindowTest, AWebsiteOverTheSizeLimitGetsTheSizeNotice)
{
    drive.put(site + QStringLiteral("media\\video\\big.avi"), QByteArray(20000001, 'v'));
    bool hiddenBehind = false;
    QString infoBehind;
    bool stillExecuting = true;
    ui->onModal(QStringLiteral("frmWebSize"), [&](QDialog *d) {
        hiddenBehind = d->parentWidget() && d->parentWidget()->isHidden();
        if (auto *w = qobject_cast<frm_Pubblica_Vantomar_Domain *>(d->parentWidget())) {
            infoBehind = w->stack.Info;
            stillExecuting = w->Inet1.StillExecuting();
        }
        return int(QDialog::Rejected);
    });
    ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
        auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
        EXPECT_TRUE(connectWindow(w));
        w->cmdSel_Click();
        EXPECT_FALSE(w->cmdSel->isEnabled()); // disconnected
        return w->result();
    });
    mnu_our_domain_Click();
    EXPECT_TRUE(ui->modals().contains(QStringLiteral("frmWebSize")));
    EXPECT_TRUE(hiddenBehind);
    // The connection was closed before the notice showed.
    EXPECT_FALSE(stillExecuting);
    EXPECT_EQ(infoBehind, QStringLiteral("Disconnected"));
    EXPECT_TRUE(QDir(server->root() + QStringLiteral("/public_html")).isEmpty());
}

TEST_F(PublishWindowTest, EscClosesTheWindowAndF1OpensItsHelp)
{
    shell->networkAlive = true;
    frm_Pubblica_Vantomar_Domain w(&form);
    w.show();
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_EQ(shell->started.size(), 1);
    EXPECT_TRUE(shell->started[0].arguments.join(u' ').contains(QStringLiteral("_6_File Send Web.htm")));
    EXPECT_TRUE(shell->started[0].arguments.join(u' ').contains(QStringLiteral("Help - Publish on the Internet")));
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), int(QDialog::Rejected));
}

TEST_F(PublishWindowTest, ThePasswordSettingIsSealedAndARefusedOneConnectsNothing)
{
    const QByteArray clear = server->password().toUtf8();
    const auto storeBytes = [] {
        QFile file(registry_store::storeFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_TRUE(storeBytes().contains(clear)); // as the test wrote it
    {
        // The clear value logs in, and is sealed from the first read on.
        frm_Pubblica_Vantomar_Domain w(&form);
        EXPECT_FALSE(storeBytes().contains(clear));
        EXPECT_TRUE(connectWindow(&w)) << w.stack.Info.toStdString();
        w.OKButton_Click();
    }
    {
        frm_Pubblica_Vantomar_Domain w(&form);
        EXPECT_TRUE(connectWindow(&w)) << w.stack.Info.toStdString();
        w.OKButton_Click();
    }
    // Sealed under a key that is not the user's: refused before anything is sent.
    QFile::remove(drive.host(secrets::keyFile()));
    secrets::seal(QStringLiteral("another key"));
    frm_Pubblica_Vantomar_Domain w(&form);
    w.Collegati_Click();
    EXPECT_FALSE(w.stack.Is_Busy());
    EXPECT_FALSE(w.stack.isConnected());
    EXPECT_EQ(ui->boxTexts(),
              QStringList{QStringLiteral("The setting \"Web Space Password\" could not be read: it was changed, or "
                                         "sealed for another user. Set it again.")});
    EXPECT_FALSE(w.Info->toPlainText().contains(server->password()));
}

// A host saved before hosts were checked, as a user may rightly type it (a fully
// qualified name ends with a dot): Connect logs in, nothing is refused.
TEST_F(PublishWindowTest, ASavedFullyQualifiedHostConnects)
{
    set("Web Space Host", QStringLiteral("localhost."));
    frm_Pubblica_Vantomar_Domain w(&form);
    EXPECT_TRUE(connectWindow(&w)) << w.Info->toPlainText().toStdString();
    EXPECT_EQ(ui->boxTexts(), QStringList());
    w.OKButton_Click();
}

namespace {

// Sessions of the publish window for your own host, its files dated back.
class OwnHostSessionTest : public PublishWindowTest {
protected:
    void SetUp() override
    {
        PublishWindowTest::SetUp();
        settle();
    }

    void change(const QString &page, const QByteArray &text, int age)
    {
        QFile f(drive.host(site + page));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        test::setModified(f.fileName(), age);
    }

    QStringList publishOnce(bool update, const std::function<void(frm_Pubblica_Vantomar_Domain *)> &inWindow = {})
    {
        return PublishWindowTest::publishOnce(update, inWindow, mnu_your_domain_Click);
    }
};

} // namespace

// The account moved to another folder or another server, saved before the
// window opened or chosen in it: Update sends the whole website there.
TEST_F(OwnHostSessionTest, UpdateSendsTheWholeWebsiteWhereTheAccountNowPublishes)
{
    test::FtpTestServer other;
    ASSERT_TRUE(other.start()) << other.error().toStdString();
    struct Case {
        const char *name;
        QString destination;                                   // host folder the site must reach
        std::function<void()> saved;                           // the account changed before the window opens
        std::function<void(frm_Pubblica_Vantomar_Domain *)> inWindow; // ... or in the window, before Connect
    };
    const Case cases[] = {
        {"another folder", server->root() + QStringLiteral("/site_b/"),
         [] { set("Web Space Folder", QStringLiteral("site_b")); }, {}},
        {"another server", other.root() + QStringLiteral("/public_html/"),
         [&] {
             set("Web Space Host", other.host());
             set("Web Space Port", QString::number(other.port()));
             set("Web Space User", other.user());
             set("Web Space Password", other.password());
         },
         {}},
        {"another folder chosen in the window", server->root() + QStringLiteral("/site_c/"), {},
         [&](frm_Pubblica_Vantomar_Domain *w) {
             ui->onModal(QStringLiteral("WebHostDialog"), [](QDialog *d) {
                 auto *account = static_cast<WebHostDialog *>(d);
                 account->txtFolder->setText(QStringLiteral("site_c"));
                 account->cmdSave_Click();
                 return account->result();
             });
             w->cmdAccount_Click();
         }},
    };
    // Sorted, as the sends are compared.
    const QStringList all{QStringLiteral("_4_Page-0.htm"), QStringLiteral("_4_Page-1.htm"),
                          QStringLiteral("_4_Page-2.htm"), QStringLiteral("_4_Page-3.htm"),
                          QStringLiteral("_4_Page-4.htm"), QStringLiteral("a.jpg"),
                          QStringLiteral("index.htm")};
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        // Published whole to the first account's folder.
        set("Web Space Host", server->host());
        set("Web Space Port", QString::number(server->port()));
        set("Web Space User", server->user());
        set("Web Space Password", server->password());
        set("Web Space Folder", QStringLiteral("public_html"));
        QStringList sent = publishOnce(false);
        sent.sort();
        EXPECT_EQ(sent, all);
        ASSERT_FALSE(ui->boxTexts().isEmpty());
        ASSERT_EQ(ui->boxTexts().last(), QStringLiteral("Your Website has been published."));

        // The new place holds the host's placeholder page: Update is offered there.
        QDir().mkpath(c.destination);
        QFile placeholder(c.destination + QStringLiteral("index.html"));
        ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
        placeholder.write("<html>Coming soon</html>");
        placeholder.close();
        if (c.saved)
            c.saved();
        change(QStringLiteral("_4_Page 1.htm"), "<HTML><BODY>round " + QByteArray::number(round) + "</BODY></HTML>",
               -500 + round);
        const qsizetype boxes = ui->boxTexts().size();
        sent = publishOnce(true, c.inWindow);
        sent.sort();
        EXPECT_EQ(sent, all);
        EXPECT_EQ(ui->boxTexts().mid(boxes), QStringList{QStringLiteral("Your Website has been published.")});
        for (const char *name : {"index.htm", "Page-0.htm", "Page-1.htm", "Page-4.htm", "media/img/a.jpg"})
            EXPECT_TRUE(QFile::exists(c.destination + QString::fromLatin1(name))) << name;

        // From then on the new place is the one Update compares with.
        change(QStringLiteral("_4_Page 2.htm"), "<HTML><BODY>round " + QByteArray::number(round) + "</BODY></HTML>",
               -400 + round);
        EXPECT_EQ(publishOnce(true), QStringList{QStringLiteral("_4_Page-2.htm")});
        QFile page2(c.destination + QStringLiteral("Page-2.htm"));
        ASSERT_TRUE(page2.open(QIODevice::ReadOnly));
        EXPECT_TRUE(page2.readAll().contains("round " + QByteArray::number(round)));
        // The record of where it went holds no secret.
        const QByteArray record = files::readAllBytes(site + kPublicationTargetFile);
        EXPECT_TRUE(record.contains("site_") || record.contains(QByteArray::number(other.port()))) << record.data();
        EXPECT_FALSE(record.contains(server->password().toUtf8()));
    }
}

// Saves without a change, with the switches to Browse mode they make, and the
// publishing start itself leave every file as it was: Update Website sends
// nothing, neither the open page nor the search engine's pictures and script.
TEST_F(OwnHostSessionTest, UpdateAfterSavesWithoutAChangeSendsNothing)
{
    test::putSearchEngineFiles(drive);
    // The search engine on the open page: its files go into the website.
    ui->answer(mb::Yes);
    mnu_motore_ricerca_Click();
    ASSERT_TRUE(form.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("ChiamaMotore")));
    // Browse mode indexes the page as saved with the search form.
    pBrowse_Click();
    pEdit_Click();
    test::dateBack(drive.host(site));
    QStringList sent = publishOnce(false);
    for (const QString &name : kSearchEngineFiles)
        EXPECT_TRUE(sent.contains(name)) << name.toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("index.htm")));

    // What the server holds, dated back: a file it receives again gets a new date.
    QMap<QString, qint64> received;
    QDirIterator it(server->root() + QStringLiteral("/public_html"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        test::setModified(file, -900);
        received.insert(file, QFileInfo(file).lastModified().toSecsSinceEpoch());
    }
    ASSERT_GE(received.size(), 12);

    // Saved twice without a change (the Save command passes through Browse
    // mode), then once more in Browse mode.
    for (int i = 0; i < 2; ++i) {
        salva_Click();
        ASSERT_TRUE(form.surfaceVisible());
    }
    pBrowse_Click();
    ASSERT_FALSE(form.surfaceVisible());
    pEdit_Click();
    ASSERT_TRUE(form.surfaceVisible());
    const qsizetype boxes = ui->boxTexts().size();
    EXPECT_EQ(publishOnce(true).join(u' ').toStdString(), "");
    // Told as it is: nothing went up.
    EXPECT_EQ(ui->boxTexts().mid(boxes),
              QStringList{QStringLiteral("Nothing had changed since the last publication: no file was sent.")});
    int receivedAgain = 0;
    for (auto file = received.cbegin(); file != received.cend(); ++file)
        if (QFileInfo(file.key()).lastModified().toSecsSinceEpoch() != file.value())
            ++receivedAgain;
    EXPECT_EQ(receivedAgain, 0);

    // A change made after that goes up with the index of its words.
    Paste_At_Body_End(QStringLiteral("<P>new words</P>"));
    EXPECT_EQ(publishOnce(true).join(u' ').toStdString(), "index.htm SearchEngine.js");
}

// A save whose published copy was refused writes neither file and says so; the
// edit stays in the editor. Once the copy may be written again, Update saves
// and sends it: the server holds the edit, not the page published before.
TEST_F(OwnHostSessionTest, UpdateAfterAFailedSaveSendsTheEdit)
{
    publishOnce(false);
    ASSERT_FALSE(ui->boxTexts().isEmpty());
    ASSERT_EQ(ui->boxTexts().last(), QStringLiteral("Your Website has been published."));
    const QString published = site + QStringLiteral("index.htm");

    files::setReadOnly(published);
    Paste_At_Body_End(QStringLiteral("<P>fresh words</P>"));
    const qsizetype boxes = ui->boxTexts().size();
    EXPECT_FALSE(Salvataggio_Doc_Cor());
    ASSERT_EQ(ui->boxTexts().size(), boxes + 1);
    EXPECT_TRUE(ui->boxTexts().last().contains(published)) << ui->boxTexts().last().toStdString();
    EXPECT_FALSE(text(site + QStringLiteral("çindex.htm")).contains(QStringLiteral("fresh words")));
    EXPECT_FALSE(text(published).contains(QStringLiteral("fresh words")));
    EXPECT_TRUE(form.DHTMLEdit1->hasUnsavedChanges());

    files::setArchiveOnly(published);
    EXPECT_EQ(publishOnce(true).join(u' ').toStdString(), "index.htm");
    QFile onServer(remote(QStringLiteral("index.htm")));
    ASSERT_TRUE(onServer.open(QIODevice::ReadOnly));
    EXPECT_TRUE(onServer.readAll().contains("fresh words"));
}

// An edit published without Ctrl+S: publishing's own save builds the site
// search again, so the index that goes up holds the words that go up.
TEST_F(OwnHostSessionTest, AnEditPublishedWithoutSavingIsFoundByThePublishedSitesSearch)
{
    test::prepareWebEngine();
    test::putSearchEngineFiles(drive);
    form.txtMotoreRicerca = kTxtMotoreRicerca;
    page(site + QStringLiteral("çindex.htm"),
         QStringLiteral("<HTML><HEAD><TITLE>Shop - Home Page</TITLE></HEAD><BODY><P>Home</P></BODY></HTML>"));
    open(site + QStringLiteral("çindex.htm"));
    ui->answer(mb::Yes);
    mnu_motore_ricerca_Click();
    ASSERT_EQ(nTentativiIndice(), 0);
    publishOnce(false);

    Paste_At_Body_End(QStringLiteral("<P>Nowe drzewa w Gda&#324;sku</P>"));
    ASSERT_TRUE(form.DHTMLEdit1->hasUnsavedChanges());
    const QStringList sent = publishOnce(true);
    EXPECT_TRUE(sent.contains(QStringLiteral("index.htm"))) << sent.join(u' ').toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("SearchEngine.js"))) << sent.join(u' ').toStdString();

    test::OffscreenBrowser visitor;
    ASSERT_TRUE(visitor.open(remote(QStringLiteral("index.htm"))));
    for (const QString &word : {QStringLiteral("drzewa"), QString::fromUtf8("Gdańsku"), QStringLiteral("home")}) {
        SCOPED_TRACE(word.toStdString());
        EXPECT_EQ(test::visitorFinds(visitor.view, word), QStringList{QStringLiteral("index.htm")});
    }
}

// Delete whole Website: asked first; the local record of what was published
// goes, then every file and media folder of the website on the server; the
// host's own folders stay. What the pass could not remove is named at the end.
TEST_F(OwnHostSessionTest, DeleteWholeWebsiteEmptiesTheServerAndForgetsWhatWasPublished)
{
    const QString question = QStringLiteral("Do you want to delete all files contained in the remote server?");
    struct Case {
        const char *name;
        QString hostsOwn; // a folder the pass must leave
        QStringList foldersLeft;
        QStringList said; // at the end
    };
    const Case cases[] = {
        {"the website alone", QStringLiteral("cgi-bin"), {QStringLiteral("cgi-bin")}, {}},
        {"a folder of the host's own among the pictures", QStringLiteral("media/img/thumbs"),
         {QStringLiteral("cgi-bin"), QStringLiteral("media"), QStringLiteral("media/img"),
          QStringLiteral("media/img/thumbs")},
         {QStringLiteral("Some files could not be deleted from the server:\r\nmedia/img/\r\nmedia/\r\n"
                         "The server answered: \"550 Directory not empty.\"")}},
    };
    const QStringList records{kPublicationIndexFile, kChangeListFile, kPublicationTargetFile};
    const auto recordsLeft = [&] {
        QStringList left;
        for (const QString &name : records)
            if (files::fileExists(site + name))
                left << name;
        return left;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        publishOnce(false);
        ASSERT_EQ(recordsLeft(), records);
        QDir(remote(QString())).mkpath(c.hostsOwn);
        const qsizetype boxes = ui->boxTexts().size();
        QStringList folders, filesLeft, shown;
        bool updateOffered = true;
        ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
            auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
            EXPECT_TRUE(connectWindow(w)) << w->stack.Info.toStdString();
            // No and Cancel change nothing.
            for (const int answer : {mb::No, mb::Cancel}) {
                ui->answer(answer);
                w->cmdDesel_Click();
                EXPECT_FALSE(w->stack.Is_Busy());
            }
            EXPECT_EQ(recordsLeft(), records);
            EXPECT_TRUE(QFile::exists(remote(QStringLiteral("Page-0.htm"))));
            QSignalSpy ended(&w->stack, &FtpCommandStack::deleteFinished);
            ui->answer(mb::Yes);
            w->cmdDesel_Click();
            // The record goes before anything on the server.
            EXPECT_EQ(recordsLeft(), QStringList());
            EXPECT_TRUE(test::waitFor([&] { return !ended.isEmpty(); }));
            EXPECT_FALSE(w->stack.Is_Busy());
            updateOffered = w->cmdUpdate->isEnabled();
            for (int i = 0; i < w->Remoto->count(); ++i)
                shown << w->Remoto->item(i)->text();
            w->cmdAnnulla_Click();
            return int(QDialog::Rejected);
        });
        mnu_your_domain_Click();
        EXPECT_EQ(ui->boxTexts().mid(boxes), QStringList({question, question, question}) + c.said);
        QDirIterator it(remote(QString()), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir(remote(QString())).relativeFilePath(it.next());
            (it.fileInfo().isDir() ? folders : filesLeft) << path;
        }
        folders.sort();
        EXPECT_EQ(filesLeft, QStringList());
        EXPECT_EQ(folders, c.foldersLeft);
        EXPECT_FALSE(updateOffered);
        EXPECT_EQ(shown, QStringList()) << "the window still lists what was deleted";
    }
}
