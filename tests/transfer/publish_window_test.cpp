#include "editor/page_fixture.h"

#include "common/registry.h"
#include "editor/neighbour_windows.h"
#include "platform/ftp_test_support.h"
#include "platform/web_view_test_support.h"
#include "transfer/frm_pubblica_vantomar_domain.h"

#include <QLabel>
#include <QPushButton>

using namespace veld;

namespace {

// The publishing command from the main window, against a real FTP server on
// loopback, with the user's clicks scripted in the publish window.
class PublishWindowTest : public test::PageFixture {
protected:
    test::FtpTestServer server;

    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        QDir(server.root()).mkpath(QStringLiteral("public_html"));
        const auto set = [](const char *name, const QString &value) {
            Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), QString::fromLatin1(name), value);
        };
        set("Web Space Host", server.host());
        set("Web Space Port", QString::number(server.port()));
        set("Web Space User", server.user());
        set("Web Space Password", server.password());
        set("Web Space Plain FTP", QStringLiteral("True"));
        set("Web Space Sub-domain", QStringLiteral("shop.example.org"));
        page(site + QStringLiteral("çindex.htm"), QStringLiteral("<HTML><BODY><P>Home</P></BODY></HTML>"));
        page(site + QStringLiteral("index.htm"), QStringLiteral("<HTML><BODY><P>Home</P></BODY></HTML>"));
        for (int i = 0; i < 5; ++i)
            page(site + QStringLiteral("_4_Page %1.htm").arg(i), QStringLiteral("<HTML><BODY>x</BODY></HTML>"));
        drive.put(site + QStringLiteral("media\\img\\a.jpg"), QByteArray(100, 'j'));
        open(site + QStringLiteral("çindex.htm"));
    }

    QString remote(const QString &name) const { return server.root() + QStringLiteral("/public_html/") + name; }
};

} // namespace

TEST_F(PublishWindowTest, PublishWholeWebsiteThroughTheWindow)
{
    QString notice;
    ui->onModal(QStringLiteral("frmApriSito"), [&](QDialog *d) {
        notice = static_cast<frmApriSito *>(d)->lblSito->text();
        return int(QDialog::Accepted);
    });
    bool sawPlainWarning = false;
    ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
        auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
        sawPlainWarning = w->lblSecurity->text().contains(QStringLiteral("not encrypted"));
        // Not connected yet: refused with the message.
        w->cmdUpdate_Click();
        w->Collegati_Click();
        EXPECT_TRUE(test::waitFor([&] { return w->stack.isConnected() && !w->stack.Is_Busy(); }, 20000));
        EXPECT_TRUE(w->cmdSel->isEnabled());
        EXPECT_FALSE(w->cmdUpdate->isEnabled()); // nothing published there yet
        w->cmdSel_Click();
        EXPECT_TRUE(test::waitFor([&] { return w->result() == QDialog::Accepted; }, 30000));
        return w->result();
    });
    mnu_our_domain_Click();
    EXPECT_TRUE(sawPlainWarning);
    EXPECT_EQ(ui->boxTexts().value(0), QStringLiteral("Connecting before or wait for the end of the operations"));
    EXPECT_EQ(notice, QStringLiteral("shop.example.org"));
    for (const char *name : {"index.htm", "Page-0.htm", "Page-4.htm", "media/img/a.jpg"})
        EXPECT_TRUE(QFile::exists(remote(QString::fromLatin1(name)))) << name;
    EXPECT_FALSE(QFile::exists(remote(QStringLiteral("çindex.htm"))));
    // The index holds what went up; the staging copies are gone.
    PublicationIndex index;
    ASSERT_TRUE(Read_Publication_Index(site, index));
    EXPECT_EQ(index.names(SiteFolder::Top).size(), 6);
    EXPECT_FALSE(files::folderExists(Install_Root + QStringLiteral("FTP_TOTALShop")));
    EXPECT_FALSE(files::folderExists(Install_Root + QStringLiteral("FTPShop")));
}

TEST_F(PublishWindowTest, AFailedUploadIsReportedAndNotAsPublished)
{
    QDir(server.root()).mkpath(QStringLiteral("public_html/Page-2.htm"));
    ui->onModal(QStringLiteral("frmApriSito"), [&](QDialog *) {
        ADD_FAILURE() << "a failed publication showed the completed notice";
        return int(QDialog::Accepted);
    });
    ui->onModal(QStringLiteral("frm_Pubblica_Vantomar_Domain"), [&](QDialog *d) {
        auto *w = static_cast<frm_Pubblica_Vantomar_Domain *>(d);
        w->Collegati_Click();
        EXPECT_TRUE(test::waitFor([&] { return w->stack.isConnected() && !w->stack.Is_Busy(); }, 20000));
        w->cmdSel_Click();
        EXPECT_TRUE(test::waitFor([&] { return !w->stack.Is_Busy() && w->stack.waiting() == 0; }, 30000));
        test::waitFor([&] { return !ui->boxTexts().isEmpty(); }, 5000);
        w->cmdAnnulla_Click();
        return int(QDialog::Rejected);
    });
    mnu_our_domain_Click();
    ASSERT_EQ(ui->boxTexts().size(), 1);
    EXPECT_TRUE(ui->boxTexts().first().startsWith(QStringLiteral("The publication was not completed.")));
    EXPECT_TRUE(ui->boxTexts().first().contains(QStringLiteral("SEND Page-2.htm")));
    PublicationIndex index;
    ASSERT_TRUE(Read_Publication_Index(site, index));
    EXPECT_TRUE(index.dateOf(SiteFolder::Top, QStringLiteral("_4_Page-2.htm")).isNull());
    EXPECT_FALSE(index.dateOf(SiteFolder::Top, QStringLiteral("_4_Page-3.htm")).isNull());
}
