#include "editor/page_fixture.h"

#include "common/frm_progress.h"
#include "platform/files/install_root.h"
#include "transfer/export_commands.h"
#include "transfer/export_conversion.h"
#include "transfer/export_site.h"
#include "transfer/frm_connessione_remota2.h"
#include "transfer/staging_copy.h"

#include <QDir>
#include <QTimer>

using namespace veld;

namespace {

// The File menu's release folder of a website "My Site" holding a page of every kind.
class ReleaseFolderTest : public test::PageFixture {
protected:
    ReleaseFolderTest() : PageFixture(QStringLiteral("My Site")) {}
    const QString release = QStringLiteral("C:\\Vantomar_Folder\\FTP_My_Site\\");

    void SetUp() override
    {
        test::prepareWebEngine();
        test::writeEveryKindSite(drive, site, QStringLiteral("My Site"));
        open(site + QStringLiteral("çindex.htm"));
    }
};

} // namespace

TEST_F(ReleaseFolderTest, TheFolderWorksFromDiskWithEveryLinkAndPicture)
{
    mnu_rilascio_ftp_Click();
    ASSERT_EQ(ui->boxTexts(), QStringList{QStringLiteral("The folder for FTP release is ready in '") + release + u'\''
                                          + QStringLiteral("\r\n\r\nOn this computer: ") + QDir::cleanPath(drive.host(release))});
    EXPECT_FALSE(frmProgress::isLoaded());

    QStringList expected = test::everyKindExportedPages();
    expected << QStringLiteral("media/audio/song-one.mp3") << QStringLiteral("media/img/Access.js")
             << QStringLiteral("media/img/my-photo.png") << QStringLiteral("media/img/wide-view.png");
    for (const QString &top : files::list(site))
        if (!top.endsWith(QStringLiteral(".htm")))
            expected << top; // files the login area put beside the pages
    expected.sort();
    EXPECT_EQ(drive.filesUnder(release), expected);
    EXPECT_TRUE(files::readAllText(release + QStringLiteral("index.htm")).contains(releaseMarkerWord()));
    EXPECT_TRUE(files::readAllText(release + QStringLiteral("My-Page.htm")).contains(QStringLiteral("The _4_ page")));
    EXPECT_FALSE(files::readAllText(release + QStringLiteral("media\\img\\Access.js")).contains(QStringLiteral("Annette")));

    int references = 0;
    const QStringList broken = test::brokenReferences(drive.host(release), references);
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
    EXPECT_GE(references, 12);
}

// An edit put in the folder without Ctrl+S: the export's own save builds the
// site search again, so the folder's index holds the words its pages hold.
TEST_F(ReleaseFolderTest, AnEditExportedWithoutSavingIsInTheFoldersSearchIndex)
{
    test::searchEngineAndAnUnsavedEdit(drive, *ui, site);
    mnu_rilascio_ftp_Click();
    ASSERT_TRUE(files::readAllText(release + QStringLiteral("index.htm")).contains(QStringLiteral("Nowe drzewa")));
    EXPECT_TRUE(files::readAllText(release + QStringLiteral("media\\img\\SearchEngine.js")).contains(QStringLiteral("\"drzewa\"")));
}

TEST_F(ReleaseFolderTest, ASecondStartDuringARunDoesNothingAndARerunFollowsTheWebsite)
{
    // The run lets events through: a second start from them must not touch the folder.
    bool secondStarted = false;
    QTimer::singleShot(0, [&] {
        secondStarted = true;
        mnu_rilascio_ftp_Click();
    });
    mnu_rilascio_ftp_Click();
    ASSERT_TRUE(secondStarted);
    EXPECT_EQ(ui->boxTexts().size(), 1);
    EXPECT_TRUE(files::fileExists(release + QStringLiteral("My-Page.htm")));

    // A page deleted from the website is gone from the next folder; a stray file too.
    drive.putText(release + QStringLiteral("stray.htm"), QStringLiteral("old"));
    files::deleteFile(site + QStringLiteral("§_4_My Page.htm"));
    files::deleteFile(site + QStringLiteral("_4_My Page.htm"));
    mnu_rilascio_ftp_Click();
    EXPECT_EQ(ui->boxTexts().size(), 2);
    EXPECT_FALSE(files::exists(release + QStringLiteral("My-Page.htm")));
    EXPECT_FALSE(files::exists(release + QStringLiteral("stray.htm")));
    EXPECT_TRUE(files::fileExists(release + QStringLiteral("Pop.htm")));
}

TEST_F(ReleaseFolderTest, AFailedCopyIsReportedAndLeavesNoHalfMadeFolder)
{
    mnu_rilascio_ftp_Click();
    ASSERT_TRUE(files::folderExists(release));
    const QString access = site + QStringLiteral("media\\img\\Access.js");
    access::writeAccessFile(access, files::readAllText(access).remove(QStringLiteral("// a qui")));
    mnu_rilascio_ftp_Click();
    ASSERT_EQ(ui->boxTexts().size(), 2);
    EXPECT_TRUE(ui->boxTexts().last().startsWith(QStringLiteral("The copy of the Website could not be completed in '")
                                                 + release.chopped(1) + QStringLiteral("'.\r\nmedia\\img\\Access.js: ")))
        << ui->boxTexts().last().toStdString();
    EXPECT_FALSE(files::exists(release));
    EXPECT_FALSE(frmProgress::isLoaded());
}

TEST_F(ReleaseFolderTest, AMediaFolderLinkedOutsideTheWebsiteIsLeftOutAndNamed)
{
    ASSERT_TRUE(drive.linkOutside(site + QStringLiteral("media\\video"), QStringLiteral("private"),
                                  {QStringLiteral("diary.avi")}));
    mnu_rilascio_ftp_Click();
    ASSERT_EQ(ui->boxTexts().size(), 1);
    EXPECT_TRUE(ui->boxTexts().first().startsWith(QStringLiteral("The folder for FTP release is ready in '")));
    EXPECT_TRUE(ui->boxTexts().first().endsWith(
        QStringLiteral("\r\n\r\nThese links lead outside the Website and were left out:\r\nmedia\\video")))
        << ui->boxTexts().first().toStdString();
    EXPECT_TRUE(files::folderExists(release + QStringLiteral("media\\video")));
    EXPECT_FALSE(drive.filesUnder(release).join(u'|').contains(QStringLiteral("diary")));
}

TEST_F(ReleaseFolderTest, TheRunNeedsAWebsiteAndNamesItsFolderAfterIt)
{
    Frm_Connessione_Remota2 window;
    window.Website = QStringLiteral("My Site");
    window.OrigWebsite = QStringLiteral("My Site");
    EXPECT_EQ(window.fCaricaSoloCartella(), QString());
    EXPECT_FALSE(files::exists(release));

    window.percorso_PRJ = site.chopped(1);
    EXPECT_EQ(window.fCaricaSoloCartella(), release);
    EXPECT_EQ(window.percorso_PRJ, site);
}

TEST(ReleaseFolderPath, InTheProgramRootElseInDocuments)
{
    test::TempDrive drive;
    EXPECT_EQ(releaseFolderPath(QStringLiteral("A b c")), QStringLiteral("C:\\Documenti\\FTP_A_b_c"));
    files::makeFolder(QStringLiteral("C:\\Vantomar_Folder"));
    EXPECT_EQ(releaseFolderPath(QStringLiteral("A b c")), QStringLiteral("C:\\Vantomar_Folder\\FTP_A_b_c"));
}

TEST_F(ReleaseFolderTest, AWebsiteNamedOutsideTheWesternCodePageGetsItsFolder)
{
    const QString name = QStringLiteral("Łódź Café");
    const QString other = Install_Root + name + u'\\';
    test::writeEveryKindSite(drive, other, name);
    form.Titolo->setText(name);
    sPercorsoSito = other;
    open(other + QStringLiteral("çindex.htm"));
    mnu_rilascio_ftp_Click();
    const QString folder = QStringLiteral("C:\\Vantomar_Folder\\FTP_Łódź_Café\\");
    // Letters outside the code page stay in the host path too.
    ASSERT_EQ(ui->boxTexts(), QStringList{QStringLiteral("The folder for FTP release is ready in '") + folder + u'\''
                                          + QStringLiteral("\r\n\r\nOn this computer: ") + drive.root()
                                          + QStringLiteral("/C/Vantomar_Folder/FTP_Łódź_Café")});
    for (const QString &page : test::everyKindExportedPages())
        EXPECT_TRUE(files::fileExists(folder + page)) << page.toStdString();
    EXPECT_TRUE(files::fileExists(folder + QStringLiteral("media\\img\\my-photo.png")));
    int references = 0;
    const QStringList broken = test::brokenReferences(drive.host(folder), references);
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
    EXPECT_GE(references, 12);
}
