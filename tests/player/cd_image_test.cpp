/*
 * Tests the CD-ROM export that copiaprog_Click runs on a fixture website holding a page of every
 * kind. Each test checks three things: the message boxes the scripted UI records, the files laid
 * out under the image folder, and the export window left behind. SetUp copies the medium's kit
 * into the drive's tools folder and opens the site, so every test starts from the same kit and
 * pages. The first test also runs the image's installer, player window and uninstaller, and
 * compares the drive's full listing before and after. The other tests each spoil one input and
 * check the message, what stays on the image and whether the window is still shown.
 */
#include "editor/page_fixture.h"

#include "platform/files/drive_map.h"
#include "platform/files/install_root.h"
#include "platform/settings/registry_store.h"
#include "player/player.h"
#include "transfer/export_conversion.h"
#include "transfer/export_site.h"
#include "transfer/frm_player.h"
#include "uninstall/uninstall.h"

#include <QTest>
#include <QTimer>

using namespace veld;

namespace {

// Host folder of the medium's kit; SetUp copies every file under it, subfolders included, into the
// simulated drive's tools folder.
const QString kMediumTools = QStringLiteral(VELD_MEDIUM_DIR "/Vantomar_Tools");

// The CD-ROM export of a website "My Site" holding a page of every kind, with
// the player kit of the medium in the tools folder.
class CdImageTest : public test::PageFixture {
protected:
    CdImageTest() : PageFixture(QStringLiteral("My Site")) {}
    // Ends in a backslash, so tests build image paths by appending "My Site\\..." or a kit file
    // name directly.
    const QString image = QStringLiteral("C:\\My Site Multimedia\\");
    // The image's folder, also as the file manager shows it.
    QString success() const
    {
        // The exact success text names the image twice: as the Windows path without its trailing
        // backslash, then as the host folder under the temporary drive's root. Tests that compare
        // whole box lists depend on both forms.
        return QStringLiteral("Creation successfully completed in 'C:\\My Site Multimedia'\r\n\r\nOn this computer: ")
               + drive.root() + QStringLiteral("/C/My Site Multimedia");
    }

    void SetUp() override
    {
        test::prepareWebEngine();
        // Registers C:\Desktop in the fake shell under the key 16 and creates it, so that folder
        // exists on the drive before anything asks the shell for it.
        shell->folders.insert(16, QStringLiteral("C:\\Desktop"));
        files::makeFolder(QStringLiteral("C:\\Desktop"));
        QDirIterator it(kMediumTools, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // mid(kMediumTools.size()) keeps the leading "/" and any subfolder, so kMediumTools +
            // "/Player Setup/Player.exe" lands at the tools host folder + "/Player
            // Setup/Player.exe".
            const QString to = drive.host(Vantomar_Tools) + file.mid(kMediumTools.size());
            // QFile::copy makes no parent folders and fails if the target exists, so the folder is
            // created first on a fresh drive.
            QDir().mkpath(QFileInfo(to).path());
            ASSERT_TRUE(QFile::copy(file, to)) << to.toStdString();
        }
        // The site is written before it is opened, so the editor has the site loaded before any
        // test calls copiaprog_Click.
        test::writeEveryKindSite(drive, site, QStringLiteral("My Site"));
        open(site + QStringLiteral("çindex.htm"));
    }



    // The newest export window (an earlier one may wait for its deletion).
    frm_player *exportWindow() const
    {
        // Takes the last child found. A window already scheduled by deleteLater is still a child
        // until DeferredDelete events run, which is why tests flush them before expecting nullptr.
        const QList<frm_player *> windows = form.findChildren<frm_player *>();
        return windows.isEmpty() ? nullptr : windows.last();
    }
};

} // namespace

TEST_F(CdImageTest, TheImageHoldsKitAndSiteInstallsPlaysAndUninstallsExactly)
{
    // First export into a fresh image; exactly one box, the success text, is expected.
    copiaprog_Click();
    ASSERT_EQ(ui->boxTexts(), QStringList{success()});

    // Expected content of the image's site folder: the exported pages, four media files, and every
    // entry of the source site folder that does not end in .htm.
    QStringList expected = test::everyKindExportedPages();
    expected << QStringLiteral("media/audio/song-one.mp3") << QStringLiteral("media/img/Access.js")
             << QStringLiteral("media/img/my-photo.png") << QStringLiteral("media/img/wide-view.png");
    for (const QString &top : files::list(site))
        if (!top.endsWith(QStringLiteral(".htm")))
            expected << top;
    for (QString &file : expected)
        file.prepend(QStringLiteral("My Site/"));
    // The kit files at the image root and in "Install My Site", where the installer takes the
    // site's name.
    expected << QStringLiteral("AUTORUN.INF") << QStringLiteral("multimedia.exe") << QStringLiteral("vant.ico")
             << QStringLiteral("Install My Site/Inserisci_CD.gif") << QStringLiteral("Install My Site/My Site.exe")
             << QStringLiteral("Install My Site/Uninstall.exe") << QStringLiteral("Install My Site/vant.png");
    // filesUnder is compared as a whole list, so the expected names are sorted to match its order.
    expected.sort();
    EXPECT_EQ(drive.filesUnder(image), expected);
    for (const char *program : {"multimedia.exe", "Install My Site/My Site.exe", "Install My Site/Uninstall.exe"})
        EXPECT_TRUE(QFileInfo(drive.host(image) + u'/' + QLatin1String(program)).isExecutable()) << program;
    // The image's installer is a byte-for-byte copy of the kit's Player.exe, only renamed.
    EXPECT_EQ(drive.bytes(image + QStringLiteral("Install My Site\\My Site.exe")),
              drive.bytes(Vantomar_Tools + QStringLiteral("Player Setup\\Player.exe")));
    // The disc's copy carries no marker block and no path of this computer.
    const QString home = files::readAllText(image + QStringLiteral("My Site\\index.htm"));
    // The tools-folder name is matched case-insensitively, so any spelling of that local path
    // fails the check.
    EXPECT_FALSE(home.contains(publishingMarkerWord()));
    EXPECT_FALSE(home.contains(QStringLiteral("Vantomar_Folder"), Qt::CaseInsensitive));
    int references = 0;
    // brokenReferences also counts the references it followed. Requiring at least 12 keeps an
    // empty broken list from passing when no links were walked.
    const QStringList broken = test::brokenReferences(drive.host(image + QStringLiteral("My Site")), references);
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
    EXPECT_GE(references, 12);

    // The image's project installer, as the user runs it from the disc.
    EXPECT_EQ(player::findPlayerWebsite(drive.host(image)), drive.host(image + QStringLiteral("My Site")));
    // Snapshot taken after the export and before installing, so the uninstall below must restore
    // exactly this listing, image included.
    const QStringList before = drive.everything();
    // An empty list means the installer reported no failure.
    ASSERT_EQ(player::installProject(drive.host(image + QStringLiteral("Install My Site\\My Site.exe"))), QStringList());
    const uninstall::ProjectItems items = uninstall::projectItems(QStringLiteral("My Site"));
    // The first registry key must exist after installing; the last one must be gone after
    // uninstalling.
    EXPECT_TRUE(registry_store::keyExists(items.registryKeys.first()));
    {
        player::PlayerWindow window;
        bool loaded = false;
        // loaded holds only the ok flag of the most recent loadFinished.
        QObject::connect(&window, &QWebEngineView::loadFinished, [&](bool ok) { loaded = ok; });
        ASSERT_TRUE(window.showWebsite(drive.host(items.siteFolder)));
        window.show();
        ASSERT_TRUE(test::waitFor([&] { return loaded; }));
        // Polled, because the image with id "ph" may finish decoding after loadFinished; 40 is its
        // expected natural width.
        EXPECT_TRUE(test::waitFor([&] {
            return test::runScript(window.page(), QStringLiteral("document.title + '|' + document.getElementById('ph').naturalWidth"))
                       .toString()
                == QStringLiteral("Home|40");
        }));
    }

    // The OK answer is queued before the uninstaller runs, so its message box gets an answer
    // without user input.
    ui->answer(mb::OK);
    // Form_Load with the "/PROGETTO:" argument performs the removal; an empty returned list is
    // expected.
    EXPECT_EQ(uninstall::frmUnistall(QStringLiteral("/PROGETTO:My Site")).Form_Load(), QStringList());
    EXPECT_EQ(drive.everything(), before);
    EXPECT_FALSE(registry_store::keyExists(items.registryKeys.last()));
}

// The image is installed as a project named after the website: a name the
// uninstaller would refuse (or read as another project's) makes no image.
TEST_F(CdImageTest, AWebsiteNameNoProjectCanCarryMakesNoImage)
{
    // Each case pairs a name with the reason clause that the refusal message splices in after "its
    // name ".
    const struct {
        const char *name;
        const char *why;
    } cases[] = {
        {"My+Site", "holds '+'"},
        {"Vantomar", "is the name of the editor's own folder"},
    };
    // Boxes accumulate across cases, so each case counts against the size it found beforehand
    // rather than from zero.
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        form.Titolo->setText(name);
        const qsizetype shown = ui->boxTexts().size();
        copiaprog_Click();
        ASSERT_EQ(ui->boxTexts().size(), shown + 1) << c.name;
        EXPECT_EQ(ui->boxTexts().last(),
                  QStringLiteral("No CD-ROM can be made of the Website '") + name
                      + QStringLiteral("': its name ") + QLatin1String(c.why)
                      + QStringLiteral(", so the project installed from the CD-ROM could not be uninstalled.\r\n"
                                       "Save the Website under another name first."));
        // The refusal comes before any folder is made; the image name is the site name + "
        // Multimedia".
        EXPECT_FALSE(files::exists(QStringLiteral("C:\\") + name + QStringLiteral(" Multimedia"))) << c.name;
        // No export window was created, not even a hidden one.
        EXPECT_EQ(exportWindow(), nullptr);
    }
}

// A media folder linked outside the website stays off the image, and the
// message says so.
TEST_F(CdImageTest, AMediaFolderLinkedOutsideTheWebsiteIsLeftOffTheImage)
{
    // linkOutside turns media\video into a link to a folder named "private" outside the site,
    // holding diary.avi.
    ASSERT_TRUE(drive.linkOutside(site + QStringLiteral("media\\video"), QStringLiteral("private"),
                                  {QStringLiteral("diary.avi")}));
    copiaprog_Click();
    // The success text gains a list of the links left out, written with backslashes and relative
    // to the site.
    EXPECT_EQ(ui->boxTexts(), QStringList{success() + QStringLiteral("\r\n\r\nThese links lead outside the Website and "
                                                                    "were left out:\r\nmedia\\video")});
    // The link's folder is still made on the image, but none of the linked files are copied into
    // it.
    EXPECT_TRUE(files::folderExists(image + QStringLiteral("My Site\\media\\video")));
    // Joining all listed files lets one substring check cover every subfolder.
    EXPECT_FALSE(drive.filesUnder(image).join(u'|').contains(QStringLiteral("diary")));
}

// An edit put on the image without Ctrl+S: the export's own save builds the
// site search again, so the image's index holds the words its pages hold.
TEST_F(CdImageTest, AnEditExportedWithoutSavingIsInTheImagesSearchIndex)
{
    // Sets up a site with a search engine plus an edit that was never saved.
    test::searchEngineAndAnUnsavedEdit(drive, *ui, site);
    copiaprog_Click();
    // value(size - 1) gives an empty string when no box was shown, so the assertion fails cleanly
    // instead of indexing an empty list.
    ASSERT_EQ(ui->boxTexts().value(ui->boxTexts().size() - 1), success());
    const QString copy = image + QStringLiteral("My Site\\");
    ASSERT_TRUE(files::readAllText(copy + QStringLiteral("index.htm")).contains(QStringLiteral("Nowe drzewa")));
    // The quoted word in SearchEngine.js shows that the index was rebuilt from the unsaved text,
    // not from the last saved file.
    EXPECT_TRUE(files::readAllText(copy + QStringLiteral("media\\img\\SearchEngine.js")).contains(QStringLiteral("\"drzewa\"")));
}

TEST_F(CdImageTest, AMissingKitFileStopsTheExportAndNamesIt)
{
    // Removes one root kit file so the kit copy fails partway.
    files::deleteFile(Vantomar_Tools + QStringLiteral("AUTORUN.INF"));
    copiaprog_Click();
    // The error is the only box: no success text follows it.
    ASSERT_EQ(ui->boxTexts().size(), 1);
    EXPECT_EQ(ui->boxTexts().first(), QStringLiteral("Error occurred in the copy of file 'AUTORUN.INF': File not found"));
    // What came before stays; nothing after it was made.
    EXPECT_EQ(drive.filesUnder(image), (QStringList{QStringLiteral("Install My Site/Inserisci_CD.gif"),
                                              QStringLiteral("Install My Site/My Site.exe"),
                                              QStringLiteral("Install My Site/Uninstall.exe"),
                                              QStringLiteral("Install My Site/vant.png"),
                                              QStringLiteral("vant.ico")}));
    // The site folder already exists, though filesUnder lists none of its pages.
    EXPECT_TRUE(files::folderExists(image + QStringLiteral("My Site")));
    // Short-circuits, so a missing window also passes.
    EXPECT_FALSE(exportWindow() && exportWindow()->isVisible());
}

// A kit file whose copy in the image cannot be written: the message names that
// copy (the installer bears the website's name), not the kit's own file, and
// says that the image made before is still there, as it was.
TEST_F(CdImageTest, AKitCopyThatCannotBeWrittenIsNamedAndTheEarlierImageIsKept)
{
    // A full first export gives an earlier image to keep.
    copiaprog_Click();
    ASSERT_EQ(ui->boxTexts(), QStringList{success()});
    const QString installer = image + QStringLiteral("Install My Site\\My Site.exe");
    // A read-only installer on the image makes the second export's kit copy fail at that file.
    files::setReadOnly(installer);
    // Bytes of every file in the image's site folder, keyed by path, taken before the second
    // export.
    QMap<QString, QByteArray> before;
    for (const QString &file : drive.filesUnder(image + QStringLiteral("My Site")))
        before.insert(file, drive.bytes(image + QStringLiteral("My Site\\") + QString(file).replace(u'/', u'\\')));
    // A source page changes, so any rebuild of the site copy would show up in the comparison
    // below.
    files::writeText(site + QStringLiteral("_4_My Page.htm"), QStringLiteral("<P>changed since</P>"));

    copiaprog_Click();
    // Two boxes: the first export's success and the second export's error.
    ASSERT_EQ(ui->boxTexts().size(), 2);
    EXPECT_EQ(ui->boxTexts().last(),
              QStringLiteral("Error occurred in the copy of file 'C:\\My Site Multimedia\\Install My Site\\My Site.exe': "
                             "Path/File access error\r\nThe earlier image in 'C:\\My Site Multimedia' was left as it was."));
    QMap<QString, QByteArray> after;
    for (const QString &file : drive.filesUnder(image + QStringLiteral("My Site")))
        after.insert(file, drive.bytes(image + QStringLiteral("My Site\\") + QString(file).replace(u'/', u'\\')));
    // The changed source page did not reach the image: the failed export left the earlier site
    // copy untouched.
    EXPECT_EQ(after, before);
}

TEST_F(CdImageTest, AFailedWebsiteCopyIsReportedAndTheWindowStays)
{
    // Each case names itself for SCOPED_TRACE, spoils shared state, and gives the exact box text
    // expected.
    struct Case {
        const char *what;
        std::function<void()> spoil;
        QString message;
    };
    // Damaging this user file by removing its marker comment makes the site copy stop with a named
    // reason.
    const QString access = site + QStringLiteral("media\\img\\Access.js");
    const Case cases[] = {
        {"no website folder", [] { sPercorsoSito.clear(); }, QStringLiteral("Error while copying the files.")},
        {"a damaged user file",
         [&] { access::writeAccessFile(access, files::readAllText(access).remove(QStringLiteral("// a qui"))); },
         QStringLiteral("Error while copying the files.\r\nThe copy of the Website could not be completed in "
                        "'C:\\My Site Multimedia\\My Site'.\r\nmedia\\img\\Access.js: the markers of its data block are missing")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        const qsizetype shown = ui->boxTexts().size();
        copiaprog_Click();
        ASSERT_EQ(ui->boxTexts().size(), shown + 1);
        EXPECT_EQ(ui->boxTexts().last(), c.message);
        // The whole kit is on the image; the window waits at 10 of 17 for the user.
        EXPECT_TRUE(files::fileExists(image + QStringLiteral("multimedia.exe")));
        frm_player *window = exportWindow();
        ASSERT_TRUE(window && window->isVisible());
        // Progress halts at 10 of 17 steps: the kit is done and the site copy failed.
        EXPECT_EQ(window->ProgressBar1->value(), 10);
        EXPECT_EQ(window->ProgressBar1->maximum(), 17);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("My Site Multimedia for CD-ROM"));
        // Esc hides the window at once.
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
        // Deleting the window is deferred, so posted DeferredDelete events are flushed before
        // checking that it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(exportWindow(), nullptr);
        sPercorsoSito = site;
    }
    // A copy that failed keeps no clear user file on the disc.
    EXPECT_FALSE(files::exists(image + QStringLiteral("My Site\\media\\img\\Access.js")));
}

TEST_F(CdImageTest, ASecondExportRebuildsTheSiteKeepsForeignFilesAndEscLetsItFinish)
{
    // The first export builds the image that the second one rebuilds.
    copiaprog_Click();
    // Files the export never made, at the root and in the Install folder, which the rebuild must
    // keep.
    drive.putText(image + QStringLiteral("notes.txt"), QStringLiteral("mine"));
    drive.putText(image + QStringLiteral("Install My Site\\readme.txt"), QStringLiteral("mine"));
    // Both source files behind My-Page.htm are deleted, so the rebuilt site copy must drop that
    // page.
    files::deleteFile(site + QStringLiteral("§_4_My Page.htm"));
    files::deleteFile(site + QStringLiteral("_4_My Page.htm"));

    // Esc pressed while the export runs: the window goes, the export finishes.
    bool escPressed = false;
    QTimer watch;
    // Presses Esc once, the first time the export window is found visible.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        frm_player *window = exportWindow();
        if (!escPressed && window && window->isVisible()) {
            escPressed = true;
            QTest::keyClick(window, Qt::Key_Escape);
        }
    });
    // A 0 ms timer fires only from an event loop, so this relies on copiaprog_Click processing
    // events while it runs.
    watch.start(0);
    copiaprog_Click();
    watch.stop();
    EXPECT_TRUE(escPressed);
    // Two success boxes: Esc hid the window but did not stop the second export.
    EXPECT_EQ(ui->boxTexts(), (QStringList{success(), success()}));
    // The page whose sources were deleted is gone from the image, while other pages are rebuilt.
    EXPECT_FALSE(files::exists(image + QStringLiteral("My Site\\My-Page.htm")));
    EXPECT_TRUE(files::fileExists(image + QStringLiteral("My Site\\Pop.htm")));
    EXPECT_TRUE(files::fileExists(image + QStringLiteral("notes.txt")));
    EXPECT_TRUE(files::fileExists(image + QStringLiteral("Install My Site\\readme.txt")));
    // The window hidden by Esc is still a child until deferred deletes are flushed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(exportWindow(), nullptr);
}
