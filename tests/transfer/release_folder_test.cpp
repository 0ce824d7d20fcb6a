#include "editor/page_fixture.h"

#include "common/frm_progress.h"
#include "platform/files/install_root.h"
#include "transfer/export_commands.h"
#include "transfer/export_conversion.h"
#include "transfer/export_site.h"
#include "transfer/frm_connessione_remota2.h"
#include "transfer/staging_copy.h"
#include "support/small_disk.h"

#include <QDir>
#include <QMap>
#include <QTimer>

using namespace veld;

namespace {

// The File menu's release folder of a website "My Site" holding a page of every kind.
class ReleaseFolderTest : public test::PageFixture {
protected:
    ReleaseFolderTest() : PageFixture(QStringLiteral("My Site")) {}
    const QString release = QStringLiteral("C:\\Vantomar_Folder\\FTP_My_Site\\");

    // Every file under a folder with its bytes.
    QMap<QString, QByteArray> tree(const QString &folder) const
    {
        QMap<QString, QByteArray> bytes;
        for (const QString &path : drive.filesUnder(folder))
            bytes.insert(path, files::readAllBytes(folder + QString(path).replace(u'/', u'\\')));
        return bytes;
    }
    // What stands beside the release folder, hidden entries too.
    QStringList beside() const
    {
        QStringList names = QDir(drive.host(QStringLiteral("C:\\Vantomar_Folder")))
                                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("filler"));
        return names;
    }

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
    const auto before = tree(release);
    const QStringList besideBefore = beside();
    const QString access = site + QStringLiteral("media\\img\\Access.js");
    access::writeAccessFile(access, files::readAllText(access).remove(QStringLiteral("// a qui")));
    mnu_rilascio_ftp_Click();
    ASSERT_EQ(ui->boxTexts().size(), 2);
    EXPECT_TRUE(ui->boxTexts().last().startsWith(QStringLiteral("The copy of the Website could not be completed in '")
                                                 + release.chopped(1) + QStringLiteral("'.\r\nmedia\\img\\Access.js: ")))
        << ui->boxTexts().last().toStdString();
    // The last complete folder stays as it was; nothing of the failed copy is left.
    EXPECT_TRUE(ui->boxTexts().last().endsWith(QStringLiteral("\r\nThe earlier copy in that folder was left as it was.")));
    EXPECT_EQ(tree(release), before);
    EXPECT_EQ(beside(), besideBefore);
    EXPECT_FALSE(frmProgress::isLoaded());
}

// A disk that fills up during the run, while the pages are copied or while
// their names are made ready, keeps the last complete folder byte for byte and
// leaves nothing half-made beside it; the message names the full disk. With
// room the next run replaces the folder.
TEST_F(ReleaseFolderTest, AFullDiskKeepsTheLastCompleteFolder)
{
    // A large file whose name the run makes ready for the web at its end.
    drive.put(site + QStringLiteral("media\\audio\\long song.mp3"), QByteArray(120 * 1024, 'm'));
    mnu_rilascio_ftp_Click();
    ASSERT_EQ(ui->boxTexts().size(), 1);
    const auto disk = test::smallDiskOver(drive.host(QStringLiteral("C:\\Vantomar_Folder")), "size=8m,mode=0755");
    if (!disk->mounted())
        GTEST_SKIP() << "full-disk case skipped: " << disk->why();
    const auto before = tree(release);
    const QStringList besideBefore = beside();
    qint64 copySize = 0;
    for (const QByteArray &bytes : before)
        copySize += (bytes.size() + 4095) / 4096 * 4096;
    // What the next run brings.
    drive.put(site + QStringLiteral("news.txt"), QByteArray("fresh news"));

    const struct {
        qint64 room;
        const char *cause;
    } cases[] = {
        {0, ": The disk is full.\r\n"},
        {4 * 1024, ": The disk is full.\r\n"},
        {16 * 1024, ": The disk is full.\r\n"},
        {40 * 1024, ": The disk is full.\r\n"},
        // Room for the copy, not for the file renamed at its end.
        {copySize + 40 * 1024, "could not be made ready for the web: The disk is full.\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.room);
        disk->leaveFree(c.room);
        mnu_rilascio_ftp_Click();
        const QString told = ui->boxTexts().last();
        EXPECT_TRUE(told.startsWith(QStringLiteral("The copy of the Website could not be completed in '") + release.chopped(1)
                                    + QStringLiteral("'.\r\n")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QLatin1String(c.cause))) << told.toStdString();
        EXPECT_TRUE(told.endsWith(QStringLiteral("The earlier copy in that folder was left as it was.")));
        EXPECT_EQ(tree(release), before);
        EXPECT_EQ(beside(), besideBefore);
        EXPECT_FALSE(frmProgress::isLoaded());
    }

    disk->leaveFree(4 * 1024 * 1024);
    mnu_rilascio_ftp_Click();
    EXPECT_TRUE(ui->boxTexts().last().startsWith(QStringLiteral("The folder for FTP release is ready in '")))
        << ui->boxTexts().last().toStdString();
    EXPECT_EQ(files::readAllBytes(release + QStringLiteral("news.txt")), QByteArray("fresh news"));
    EXPECT_TRUE(files::fileExists(release + QStringLiteral("media\\audio\\long-song.mp3")));
    EXPECT_EQ(beside(), besideBefore);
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
