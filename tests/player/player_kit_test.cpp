/*
 * Tests the player kit shipped on the medium, first as files and then as a hand-built CD image
 * laid out the way the export lays it out for "My Site". The fixture copies the kit and a two-page
 * site onto a temporary drive, with a fake shell and a scripted UI. The tests install the image
 * with player::installProject, show it in a PlayerWindow, and remove it with the uninstaller.
 * Success is judged by the drive's full listing before and after, plus registry keys and the
 * launcher entries' text. Other tests force a full disk under the desktop folder and rename the
 * installer, and check the failures reported.
 */
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"
#include "platform/settings/registry_store.h"
#include "platform/web_view_test_support.h"
#include "player/player.h"
#include "support/fake_shell.h"
#include "support/scripted_ui.h"
#include "support/small_disk.h"
#include "support/temp_drive.h"
#include "uninstall/uninstall.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace veld;

// Lets gtest print QString values in failure messages as quoted text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Ends in "/", so kit file names are appended directly.
const QString kTools = QStringLiteral(VELD_MEDIUM_DIR "/Vantomar_Tools/");

// Reads a host file whole as UTF-8 text, for exact comparison.
QString readHost(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Creates the parent folders first, since QFile::copy makes none.
void copyHost(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).path());
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString() << " -> " << to.toStdString();
}

TEST(PlayerKit, TheMediumCarriesTheKit)
{
    // The autorun file starts multimedia.exe with vant.ico as the disc icon, with CRLF line ends
    // and a final CRLF.
    EXPECT_EQ(readHost(kTools + QStringLiteral("AUTORUN.INF")),
              QStringLiteral("[autorun]\r\nopen=multimedia.exe\r\nicon=vant.ico\r\n"));
    EXPECT_FALSE(QImage(kTools + QStringLiteral("vant.ico")).isNull());
    // 160 wide; the install test later reads this same picture, copied as disc.gif, through the
    // player.
    EXPECT_EQ(QImage(kTools + QStringLiteral("Player Setup/Inserisci_CD.gif")).size(), QSize(160, 64));
    for (const char *program : {"multimedia.exe", "Player Setup/Player.exe", "Player Setup/Uninstall.exe"}) {
        const QFileInfo info(kTools + QLatin1String(program));
        EXPECT_TRUE(info.isFile() && info.isExecutable()) << program;
    }
}

// A CD image as the CD-ROM export lays it out, from the medium's kit, for the
// website "My Site": the image is installed as a project, played, and uninstalled.
class PlayerKitTest : public ::testing::Test {
protected:
    test::TempDrive drive;
    test::ScopedScriptedUi ui;
    test::ScopedFakeShell shell;
    QString image;     // host path of the image's root
    QString installer; // host path of the project installer on the image

    void SetUp() override
    {
        test::prepareWebEngine();
        shell->folders.insert(16, QStringLiteral("C:\\Desktop"));
        QDir().mkpath(drive.host(QStringLiteral("C:\\Desktop")));
        image = drive.host(QStringLiteral("C:\\My Site Multimedia"));
        // The root of the image gets the three disc-level kit files.
        for (const char *file : {"vant.ico", "AUTORUN.INF", "multimedia.exe"})
            copyHost(kTools + QLatin1String(file), image + u'/' + QLatin1String(file));
        // The installer is named after the site. installProject takes the project name from the
        // file name, as the Lost.exe case below shows.
        installer = image + QStringLiteral("/Install My Site/My Site.exe");
        copyHost(kTools + QStringLiteral("Player Setup/Player.exe"), installer);
        copyHost(kTools + QStringLiteral("Player Setup/Uninstall.exe"),
                 image + QStringLiteral("/Install My Site/Uninstall.exe"));
        copyHost(kTools + QStringLiteral("Player Setup/Inserisci_CD.gif"),
                 image + QStringLiteral("/Install My Site/Inserisci_CD.gif"));
        copyHost(kTools + QStringLiteral("vant.png"), image + QStringLiteral("/Install My Site/vant.png"));
        // A minimal site: the home page refers to a picture and a second page, and both must work
        // after installing.
        drive.putText(QStringLiteral("C:\\My Site Multimedia\\My Site\\index.htm"),
                      QStringLiteral("<HTML><HEAD><TITLE>My Site - Home</TITLE></HEAD><BODY>"
                                     "<IMG src=\"media/img/disc.gif\"><A href=\"About-us.htm\">About</A>"
                                     "</BODY></HTML>\r\n"));
        drive.putText(QStringLiteral("C:\\My Site Multimedia\\My Site\\About-us.htm"),
                      QStringLiteral("<HTML><BODY>about</BODY></HTML>\r\n"));
        copyHost(kTools + QStringLiteral("Player Setup/Inserisci_CD.gif"),
                 image + QStringLiteral("/My Site/media/img/disc.gif"));
        // Empty media folders, so the layout matches an exported site.
        QDir().mkpath(image + QStringLiteral("/My Site/media/audio"));
        QDir().mkpath(image + QStringLiteral("/My Site/media/video"));
    }
};

// A launcher entry that finds the disk full: the entry written before stays
// byte for byte, and the installation names it with the cause.
TEST_F(PlayerKitTest, AFullDiskKeepsTheEntryWrittenBeforeAndNamesIt)
{
    // The paths for project "My Site" are known before installing, so the test can prepare the
    // entry to be overwritten.
    const uninstall::ProjectItems items = uninstall::projectItems(QStringLiteral("My Site"));
    ASSERT_FALSE(items.desktopEntry.isEmpty());
    // The desktop folder is backed by a small disk; where it cannot be mounted, the test is
    // skipped with the reason.
    const auto disk = test::smallDiskOver(drive.host(QStringLiteral("C:\\Desktop")));
    if (!disk->mounted())
        GTEST_SKIP() << disk->why();
    const QString entry = drives::toHostPath(items.desktopEntry);
    {
        QFile before(entry);
        ASSERT_TRUE(before.open(QIODevice::WriteOnly));
        before.write("an entry written before");
    }
    // No free space, so writing the entry fails.
    disk->leaveFree(0);
    // The only failure reported is the entry's path with the cause appended.
    EXPECT_EQ(player::installProject(installer), QStringList{items.desktopEntry + QStringLiteral(" (The disk is full.)")});
    EXPECT_EQ(readHost(entry), QStringLiteral("an entry written before"));
}

TEST_F(PlayerKitTest, InstalledFromTheImagePlayedAndUninstalledExactly)
{
    // The site is found as the image's "My Site" folder.
    EXPECT_EQ(player::findPlayerWebsite(image), image + QStringLiteral("/My Site"));
    // An unrelated key exists before the snapshot; otherKey records its state, which must be the
    // same after uninstalling.
    registry_store::createKey(QStringLiteral("Software\\Other"));
    const QStringList before = drive.everything();
    const bool otherKey = registry_store::keyExists(QStringLiteral("Software\\Other"));

    // An empty list means the installation reported no failure.
    ASSERT_EQ(player::installProject(installer), QStringList());

    const uninstall::ProjectItems items = uninstall::projectItems(QStringLiteral("My Site"));
    EXPECT_TRUE(files::fileExists(items.siteFolder + QStringLiteral("\\index.htm")));
    EXPECT_TRUE(files::fileExists(items.siteFolder + QStringLiteral("\\media\\img\\disc.gif")));
    EXPECT_TRUE(QFileInfo(drives::toHostPath(items.program)).isExecutable());
    EXPECT_TRUE(files::fileExists(items.programFolder + QStringLiteral("\\Inserisci_CD.gif")));
    EXPECT_TRUE(QFileInfo(drives::toHostPath(items.programFolder + QStringLiteral("\\Uninstall.exe"))).isExecutable());
    EXPECT_TRUE(registry_store::keyExists(items.registryKeys.first()));
    ASSERT_FALSE(items.desktopEntry.isEmpty());
    const QString entry = readHost(drives::toHostPath(items.desktopEntry));
    EXPECT_TRUE(entry.contains(QStringLiteral("Name=My Site\n")));
    // The entry runs the installed program with the installed site folder, both quoted host paths
    // separated by one space.
    EXPECT_TRUE(entry.contains(QLatin1Char('"') + drives::toHostPath(items.program) + QStringLiteral("\" \"")
                               + drives::toHostPath(items.siteFolder) + QLatin1Char('"')))
        << entry.toStdString();
    // The menu group's entry is identical to the desktop entry.
    EXPECT_EQ(readHost(drives::toHostPath(items.menuGroup + QStringLiteral("\\My Site.desktop"))), entry);
    const QString remove = readHost(drives::toHostPath(items.menuGroup + QStringLiteral("\\Uninstall.desktop")));
    EXPECT_TRUE(remove.contains(QStringLiteral("Name=Uninstall\n")));
    // Both entries carry the PNG icon installed with the project (the entry
    // format lists no GIF).
    const QString iconFile = drives::toHostPath(items.programFolder + QStringLiteral("\\vant.png"));
    // Bounded by newlines, so a longer path that starts with iconFile does not match.
    const QString icon = QStringLiteral("\nIcon=") + iconFile + u'\n';
    EXPECT_TRUE(entry.contains(icon)) << entry.toStdString();
    EXPECT_TRUE(remove.contains(icon)) << remove.toStdString();
    // QImageReader checks the file's content, not its extension.
    EXPECT_EQ(QImageReader(iconFile).format(), QByteArray("png"));
    EXPECT_FALSE(QImage(iconFile).isNull());
    EXPECT_TRUE(remove.contains(QLatin1Char('"') + drives::toHostPath(items.programFolder + QStringLiteral("\\Uninstall.exe"))
                                + QStringLiteral("\" \"/PROGETTO:My Site\"")))
        << remove.toStdString();

    // The installed player shows the home page with its picture.
    {
        player::PlayerWindow window;
        bool loaded = false;
        QObject::connect(&window, &QWebEngineView::loadFinished, [&](bool ok) { loaded = ok; });
        ASSERT_TRUE(window.showWebsite(drives::toHostPath(items.siteFolder)));
        window.show();
        ASSERT_TRUE(test::waitFor([&] { return loaded; }));
        // 160 is the GIF's width checked in TheMediumCarriesTheKit.
        EXPECT_EQ(test::runScript(window.page(), QStringLiteral("document.title + '|' + document.images[0].naturalWidth"))
                      .toString(),
                  QStringLiteral("My Site - Home|160"));
        // The window title follows the page title once it is known, so it is polled.
        EXPECT_TRUE(test::waitFor([&] { return window.windowTitle() == QStringLiteral("My Site - Home"); }));
        // A folder that does not exist on the drive is refused.
        EXPECT_FALSE(window.showWebsite(drive.host(QStringLiteral("C:\\Nothing"))));
    }

    // Uninstall removes what was installed and nothing else.
    ui->answer(mb::OK);
    // Same removal as in the export test, answered OK through the scripted UI.
    EXPECT_EQ(uninstall::frmUnistall(QStringLiteral("/PROGETTO:My Site")).Form_Load(), QStringList());
    // The program root the installer made for a computer without the editor stays.
    QStringList expected = before;
    // Everything goes back to the snapshot except the program root the installer created, which
    // the uninstaller leaves.
    expected << drive.host(QStringLiteral("C:\\Vantomar_Folder"));
    expected.sort();
    EXPECT_EQ(drive.everything(), expected);
    EXPECT_FALSE(files::exists(items.menuGroup));
    EXPECT_FALSE(registry_store::keyExists(items.registryKeys.last()));
    EXPECT_EQ(registry_store::keyExists(QStringLiteral("Software\\Other")), otherKey);
}

TEST_F(PlayerKitTest, InstallerRefusesWhatIsNotAProjectImage)
{
    // An installer renamed to a name no project may have, and one without its website.
    const QString odd = image + QStringLiteral("/Install My Site/..x.exe");
    // "..x.exe" gives a project name the installer refuses outright.
    QFile::copy(installer, odd);
    EXPECT_EQ(player::installProject(odd), QStringList{QStringLiteral("Incorrect installation.")});
    const QString lost = image + QStringLiteral("/Install My Site/Lost.exe");
    QFile::copy(installer, lost);
    // A valid name whose website folder is not on the image.
    EXPECT_EQ(player::installProject(lost),
              QStringList{QStringLiteral("The website Lost is not on this CD-ROM.")});
    // Neither refusal created anything on the drive for "Lost".
    EXPECT_FALSE(files::exists(QStringLiteral("C:\\Lost")));
    EXPECT_FALSE(files::exists(QStringLiteral("C:\\Vantomar_Folder\\Lost")));
}

} // namespace
