/*
 * Tests makeStagingCopy and writeExportCopy on a fixture website. StagingTest builds the site: an
 * Access.js with one login record, four pages saved through test::saveExportPage, editor-only
 * files, and a picture and a song with blanks in their names. The tests check the staged folder's
 * file names and that every reference resolves, that the user file is coded, that a full disk
 * keeps the last complete export, and that update copies take only changed files. They also cover
 * a damaged user file, a browser visit to each copy, and two files that would share one name. A
 * ChangeIndex passed by reference collects the pending changes. writePublicationIndex with
 * indexAfterUpload then records an upload, and later update runs compare against it.
 */
#include "temp_drive.h"
#include "transfer/export_site.h"

#include "common/access_codes.h"
#include "common/folder_ops.h"
#include "editor/page_publish.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "services/access_file.h"
#include "services/protected_pages.h"
#include "exported_copy_support.h"
#include "transfer/staging_copy.h"
#include "support/small_disk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QWebEngineView>

using namespace veld;
using test::waitFor;

namespace {


// Reads from the source tree's data folder. A missing file fails the current test but still
// returns empty bytes, so the caller goes on with empty text.
QByteArray dataFile(const QString &relative)
{
    QFile f(QStringLiteral(VELD_SOURCE_DIR "/data/") + relative);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
    return f.readAll();
}

// A website "My Shop" as the editor leaves it: twins and their published
// copies (made by the editor's own conversion), a protected page with its
// user, a popup page, pictures with blanks in their names.
class StagingTest : public ::testing::Test {
protected:
    test::TempDrive drive;
    const QString site = Install_Root + QStringLiteral("My Shop\\");
    const QString name = QStringLiteral("My Shop");

    // Order matters: the settings key and folders come first, then files are put into them.
    // Access.js is built from the shipped template plus one record and written into media\img,
    // where the copies look for it.
    StagingTest()
    {
        drive.createSettingsKey();
        files::makeFolder(QStringLiteral("C:\\Vantomar_Folder"));
        files::makeFolder(Install_Root);
        for (const char *f : {"", "media", "media\\img", "media\\audio", "media\\video"})
            files::makeFolder(site + QString::fromLatin1(f));
        drive.put(site + QStringLiteral("media\\img\\my photo.png"), test::pngBytes(40, 30));
        drive.put(site + QStringLiteral("media\\audio\\song one.mp3"), QByteArray("ID3"));
        QString access = QString::fromLatin1(dataFile(QStringLiteral("Vantomar/Vantomar_System/media/JavaScript/Access.js")));
        // The record links to the "MEMBERS" page, whose protected twin is saved below.
        EXPECT_EQ(access::addAccessRecord(access, QStringLiteral("Annette"), QStringLiteral("Secret1"),
                                          QStringLiteral("MEMBERS")),
                  access::Outcome::Done);
        access::writeAccessFile(site + QStringLiteral("media\\img\\Access.js"), access);

        const QString root = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My Shop\\");
        // An absolutely positioned picture whose src is absolute and has a blank in its file name.
        // Its 40 by 30 size is checked in the browser test.
        const QString picture = QStringLiteral("<SPAN style=\"Z-INDEX: 101; LEFT: 20px; WIDTH: 40px; POSITION: absolute; TOP: 10px; HEIGHT: 30px\">"
                                               "<IMG id=ph alt=\"\" src=\"") + root + QStringLiteral("media\\img\\my photo.png\" border=0></SPAN>\r\n");
        // The index twin is saved with login set, so it carries the login form the visitor test
        // fills in.
        savePage(QStringLiteral("çindex.htm"),
                 QStringLiteral("<BODY>\r\n") + picture
                     + QStringLiteral("<A href=\"") + root + QStringLiteral("_4_My Page.htm\">My Page</A>\r\n")
                     + QStringLiteral("<!--area-->\r\n</BODY>"),
                 QStringLiteral("index"), true);
        // My Page links home, to the popup and to the protected page. Its visible "The _4_ page"
        // must survive the code stripping.
        savePage(QStringLiteral("§_4_My Page.htm"),
                 QStringLiteral("<BODY>\r\n<P>The _4_ page</P><A href=\"") + root + QStringLiteral("index.htm\">Home</A>\r\n<A href=\"")
                     + root + QStringLiteral("_x_Pop.htm\">Pop</A>\r\n<A href=\"") + root
                     + QStringLiteral("_0_MEMBERS.htm\">Members</A>\r\n") + picture + QStringLiteral("</BODY>"),
                 QStringLiteral("My Page"));
        savePage(QStringLiteral("§_x_Pop.htm"), QStringLiteral("<BODY><P id=pop>Popup</P></BODY>"), QStringLiteral("Pop"));
        savePage(QStringLiteral("§_0_MEMBERS.htm"), QStringLiteral("<BODY><P id=inside>Members only</P></BODY>"),
                 QStringLiteral("MEMBERS"));
        // These three are editor files, and the expected staged list has none of them.
        drive.putText(site + QStringLiteral("_§_1_card.htm"), QStringLiteral("<HTML></HTML>"));
        drive.putText(site + QStringLiteral("vuota.htm"), QStringLiteral("<HTML></HTML>"));
        drive.putText(site + QStringLiteral("Standard_Interface_card.htm"), QStringLiteral("<HTML></HTML>"));
    }

    // Delegates to the shared helper, which saves both the twin and its published copy.
    void savePage(const QString &twin, const QString &body, const QString &title, bool login = false)
    {
        test::saveExportPage(drive, site, name, twin, body, title, login);
    }

    QString host(const QString &path) const { return drive.host(path); }
};


} // namespace

TEST_F(StagingTest, WholeCopyNamesEveryFileAndEveryReferenceResolves)
{
    // update set to false asks for a whole copy.
    ChangeIndex pending;
    const ExportOutcome staged = makeStagingCopy(site, name, false, PublicationTarget(), pending);
    ASSERT_TRUE(staged.ok) << staged.failure.toStdString();
    // A whole copy goes to "FTP_TOTAL" plus the site name, with its blank turned into an
    // underscore and a trailing backslash.
    EXPECT_EQ(staged.folder, Install_Root + QStringLiteral("FTP_TOTALMy_Shop\\"));
    // Twins and editor files are gone, page codes are stripped, and blanks become hyphens in both
    // page and media names.
    EXPECT_EQ(drive.filesUnder(staged.folder),
              (QStringList{QStringLiteral("MEMBERS.htm"), QStringLiteral("My-Page.htm"), QStringLiteral("Pop.htm"),
                           QStringLiteral("index.htm"), QStringLiteral("media/audio/song-one.mp3"),
                           QStringLiteral("media/img/Access.js"), QStringLiteral("media/img/my-photo.png")}));

    // Every href and src of the staged pages leads to a staged file.
    const QRegularExpression reference(QStringLiteral(R"~((?:href|src)="([^"]*)")~"), QRegularExpression::CaseInsensitiveOption);
    // Counts the references actually checked, so the test cannot pass with none followed.
    int followed = 0;
    for (const QString &page : drive.filesUnder(staged.folder)) {
        if (!page.endsWith(QStringLiteral(".htm")))
            continue;
        const QString text = files::readAllText(staged.folder + page);
        for (auto m = reference.globalMatch(text); m.hasNext();) {
            QString target = m.next().captured(1);
            // External and mail links are not files of the copy.
            if (target.startsWith(QStringLiteral("mailto:")) || target.startsWith(QStringLiteral("http")))
                continue;
            ++followed;
            // Targets are percent-decoded before the lookup, so an encoded blank or letter still
            // has to match a staged file name.
            EXPECT_TRUE(QFile::exists(host(staged.folder) + u'/' + QUrl::fromPercentEncoding(target.toUtf8())))
                << page.toStdString() << " -> " << target.toStdString();
        }
        // No absolute editor path may remain in any staged page.
        EXPECT_FALSE(text.contains(QStringLiteral("Vantomar_Folder"), Qt::CaseInsensitive)) << page.toStdString();
    }
    EXPECT_GE(followed, 8);
    // Visible words keep what looks like a code.
    EXPECT_TRUE(files::readAllText(staged.folder + QStringLiteral("My-Page.htm")).contains(QStringLiteral("The _4_ page")));

    // The user file travels only coded.
    const QString access = files::readAllText(staged.folder + QStringLiteral("media\\img\\Access.js"));
    // Expected coded values, built one character at a time as the export codes them.
    QString user, pw, link;
    for (const QChar c : QStringLiteral("ANNETTE"))
        user += Encode_Access_Text(QString(c));
    for (const QChar c : QStringLiteral("secret1"))
        pw += Encode_Access_Password(QString(c));
    for (const QChar c : QStringLiteral("MEMBERS"))
        link += Encode_Access_Text(QString(c));
    EXPECT_TRUE(access.contains(QStringLiteral("Utente [1] = \"") + user + u'"'));
    EXPECT_TRUE(access.contains(QStringLiteral("Pw [1] = \"") + pw + u'"'));
    EXPECT_TRUE(access.contains(QStringLiteral("Link [1] = \"") + link + u'"'));
    // Neither the user name nor the password may appear in clear, whatever the case.
    EXPECT_FALSE(access.contains(QStringLiteral("annette"), Qt::CaseInsensitive));
    EXPECT_FALSE(access.contains(QStringLiteral("secret1"), Qt::CaseInsensitive));
    // The login functions of the exported site are appended after the block.
    EXPECT_TRUE(access.contains(QStringLiteral("function ChiamaAccesso2")));

    // The website itself is untouched but for the change list.
    EXPECT_TRUE(files::readAllText(site + QStringLiteral("media\\img\\Access.js")).contains(QStringLiteral("annette")));
    // A whole copy writes the change list but not the publication index. The index is written only
    // after an upload, as the update test does explicitly.
    EXPECT_TRUE(files::fileExists(site + kChangeListFile));
    EXPECT_FALSE(files::fileExists(site + kPublicationIndexFile));
}

// Every export that keeps its copy for the user (the release folder, the CD
// image's website) keeps the last complete one when the disk fills up during
// the next run, byte for byte and with nothing half-made beside it, and names
// the full disk; with room the next run replaces it.
TEST_F(StagingTest, AFullDiskKeepsTheLastCompleteCopyOfEveryExport)
{
    // 120 KiB is larger than every free room tried below, so each of those runs must run out of
    // space.
    drive.put(site + QStringLiteral("media\\audio\\long song.mp3"), QByteArray(120 * 1024, 'm'));
    const QString disk = QStringLiteral("C:\\Exports");
    files::makeFolder(disk);
    // Mounts a 1 MiB file system at the host path of C:\Exports. Where mounting is impossible the
    // test is skipped, not failed.
    test::SmallDisk small(host(disk), "size=1m,mode=0755");
    if (!small.mounted())
        GTEST_SKIP() << "full-disk case skipped: " << small.why();
    // Snapshot of every file under a folder, keyed by relative path, so two snapshots compare byte
    // for byte.
    const auto tree = [&](const QString &folder) {
        QMap<QString, QByteArray> bytes;
        for (const QString &path : drive.filesUnder(folder))
            bytes.insert(path, files::readAllBytes(folder + u'\\' + QString(path).replace(u'/', u'\\')));
        return bytes;
    };
    // Entries in the disk folder other than "filler". A half-made folder or temporary file left by
    // a failed run would show up here.
    const auto beside = [&] {
        QStringList names = QDir(host(disk)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("filler"));
        return names;
    };
    const struct {
        const char *name;
        ExportVariant variant;
    } variants[] = {{"release folder", ExportVariant::releaseFolder()}, {"CD image", ExportVariant::cdImage()}};
    for (const auto &v : variants) {
        SCOPED_TRACE(v.name);
        const ExportRun run{site, name, disk + QStringLiteral("\\") + QString::fromLatin1(v.name), v.variant, nullptr, {}};
        // 512 KiB of room is enough for a first complete copy.
        small.leaveFree(512 * 1024);
        ASSERT_TRUE(writeExportCopy(run).ok);
        const auto before = tree(run.target);
        const QStringList besideBefore = beside();
        // Each amount of room runs out at a different point of the copy. Every one must fail, name
        // the full disk, leave the earlier copy unchanged and leave nothing new beside it.
        for (const qint64 room : {0, 4096, 16 * 1024, 40 * 1024}) {
            SCOPED_TRACE(room);
            small.leaveFree(room);
            const ExportOutcome out = writeExportCopy(run);
            EXPECT_FALSE(out.ok);
            EXPECT_TRUE(out.failure.contains(QStringLiteral(": The disk is full.\r\n"))) << out.failure.toStdString();
            EXPECT_EQ(tree(run.target), before);
            EXPECT_EQ(beside(), besideBefore);
        }
        // A new file makes the next successful run distinguishable from the earlier copy. It is
        // deleted at the end so the next variant starts from the same site.
        drive.put(site + QStringLiteral("news.txt"), QByteArray("fresh news"));
        small.leaveFree(512 * 1024);
        const ExportOutcome out = writeExportCopy(run);
        ASSERT_TRUE(out.ok) << out.failure.toStdString();
        EXPECT_EQ(files::readAllBytes(out.folder + QStringLiteral("news.txt")), QByteArray("fresh news"));
        EXPECT_EQ(beside(), besideBefore);
        files::deleteFile(site + QStringLiteral("news.txt"));
    }
}

TEST_F(StagingTest, UpdateCopyTakesOnlyWhatChanged)
{
    ChangeIndex pending;
    ASSERT_TRUE(makeStagingCopy(site, name, false, PublicationTarget(), pending).ok);
    // Records the whole copy as uploaded, so later runs compare against it.
    writePublicationIndex(site, indexAfterUpload(nullptr, pending.pending, pending.changes), PublicationTarget());
    // Stamps of the last second count as unsettled: age the files first.
    QDirIterator it(host(site), QDir::Files, QDirIterator::Subdirectories);
    // One minute back is well clear of the unsettled last second.
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-60);
    while (it.hasNext()) {
        QFile f(it.next());
        // The file is opened read-write because setFileTime needs an open file.
        f.open(QIODevice::ReadWrite);
        f.setFileTime(old, QFileDevice::FileModificationTime);
    }
    // A second whole copy and index after aging, so the index holds the aged stamps.
    ASSERT_TRUE(makeStagingCopy(site, name, false, PublicationTarget(), pending).ok);
    writePublicationIndex(site, indexAfterUpload(nullptr, pending.pending, pending.changes), PublicationTarget());

    // update set to true uses the "FTP" plus name folder. It must be empty, since nothing is newer
    // than the index.
    ExportOutcome update = makeStagingCopy(site, name, true, PublicationTarget(), pending);
    ASSERT_TRUE(update.ok) << update.failure.toStdString();
    EXPECT_EQ(update.folder, Install_Root + QStringLiteral("FTPMy_Shop\\"));
    EXPECT_EQ(drive.filesUnder(update.folder), QStringList());

    // One page touched: only it is staged.
    QFile page(host(site + QStringLiteral("_4_My Page.htm")));
    page.open(QIODevice::ReadWrite);
    // Thirty seconds after the aged stamp: newer than the index yet still in the past.
    page.setFileTime(old.addSecs(30), QFileDevice::FileModificationTime);
    page.close();
    update = makeStagingCopy(site, name, true, PublicationTarget(), pending);
    ASSERT_TRUE(update.ok);
    EXPECT_EQ(drive.filesUnder(update.folder), QStringList{QStringLiteral("My-Page.htm")});
}

TEST_F(StagingTest, ADamagedUserFileFailsTheCopyAndLeavesNoClearCopy)
{
    // Removing the "// a qui" end marker gives the same error as the "no markers" case of
    // exportAccessScript, prefixed with the file's path.
    const QString access = site + QStringLiteral("media\\img\\Access.js");
    QString text = files::readAllText(access);
    text.remove(QStringLiteral("// a qui"));
    access::writeAccessFile(access, text);
    ChangeIndex pending;
    const ExportOutcome staged = makeStagingCopy(site, name, false, PublicationTarget(), pending);
    EXPECT_FALSE(staged.ok);
    EXPECT_TRUE(staged.failure.contains(QStringLiteral("media\\img\\Access.js: the markers of its data block are missing")))
        << staged.failure.toStdString();
    // The failure is not reported as a lost connection.
    EXPECT_FALSE(staged.failure.contains(QStringLiteral("Disconnection")));
    // No clear Access.js may be left in the staged folder.
    EXPECT_FALSE(files::fileExists(Install_Root + QStringLiteral("FTP_TOTALMy_Shop\\media\\img\\Access.js")));
}

TEST_F(StagingTest, EveryExportedCopyWorksForAVisitor)
{
    // Prepares WebEngine before any view is built.
    test::prepareWebEngine();
    // The cascade menu's style sheet, in the face the menu dialog offers first.
    drive.putText(site + QStringLiteral("media\\img\\vant.css"),
                  QStringLiteral(".vm-bar { DISPLAY: inline-block; FONT-FAMILY: Verdana; FONT-SIZE: 11px }"));
    const QString copies[] = {
        test::stagingCopy(site, name),
        test::exportCopy(site, name, ExportVariant::releaseFolder(), QStringLiteral("C:\\Vantomar_Folder\\FTP_My_Shop")),
        test::exportCopy(site, name, ExportVariant::cdImage(), QStringLiteral("C:\\Vantomar_Folder\\CD_My_Shop")),
    };
    for (const QString &copy : copies) {
        SCOPED_TRACE(copy.toStdString());
        ASSERT_FALSE(copy.isEmpty());
        test::CopyVisitor visitor(host(copy));
        QWebEngineView &view = visitor.view;
        // Opens a file of the copy by its host path.
        const auto open = [&](const QString &file) { return visitor.open(host(copy) + u'/' + file); };
        const auto run = [&](const QString &script) { return visitor.js(script); };

        ASSERT_TRUE(open(QStringLiteral("index.htm")));
        // naturalWidth becomes 40 only once the picture, made 40 by 30 by pngBytes, has loaded
        // from the copy.
        EXPECT_TRUE(waitFor([&] { return run(QStringLiteral("document.getElementById('ph').naturalWidth")).toInt() == 40; }));
        // Where the visitor lacks the face, the menu keeps a sans-serif one.
        EXPECT_TRUE(files::readAllText(copy + QStringLiteral("media\\img\\vant.css"))
                        .contains(QStringLiteral("FONT-FAMILY: Verdana, sans-serif; FONT-SIZE: 11px")));

        // A wrong password stays; the right one opens the protected page, which lets the visitor in.
        run(QStringLiteral("document.forms.form2.user.value='annette';document.forms.form2.pw.value='wrong';ClickArea();"));
        EXPECT_TRUE(waitFor([&] { return !visitor.alerts.isEmpty(); }));
        EXPECT_EQ(visitor.alerts.value(0), QStringLiteral("Have entered an invalid UserID name or Password. Please try again"));
        EXPECT_EQ(view.url().fileName(), QStringLiteral("index.htm"));
        // An upper-cased user name with the password as it was added logs in and leads to the
        // protected page.
        run(QStringLiteral("document.forms.form2.user.value='ANNETTE';document.forms.form2.pw.value='Secret1';ClickArea();"));
        ASSERT_TRUE(waitFor([&] { return view.url().fileName() == QStringLiteral("MEMBERS.htm"); }))
            << view.url().toString().toStdString();
        // After half a second the visitor is still on the protected page, so it did not bounce a
        // visitor who came through the login.
        QTest::qWait(500);
        EXPECT_EQ(view.url().fileName(), QStringLiteral("MEMBERS.htm"));
        EXPECT_EQ(run(QStringLiteral("document.getElementById('inside').textContent")).toString(), QStringLiteral("Members only"));

        // Opened without the codes, the protected page sends the visitor home.
        ASSERT_TRUE(open(QStringLiteral("MEMBERS.htm")));
        EXPECT_TRUE(waitFor([&] { return view.url().fileName() == QStringLiteral("index.htm"); }));

        // The links of the copied pages lead to the copied pages.
        ASSERT_TRUE(open(QStringLiteral("My-Page.htm")));
        // Follows the relative "Pop.htm" link that the copy made out of the editor's absolute one.
        run(QStringLiteral("document.querySelector('a[href=\"Pop.htm\"]').click();"));
        EXPECT_TRUE(waitFor([&] { return run(QStringLiteral("document.getElementById('pop') ? 1 : 0")).toInt() == 1; }));
        // guard.blocked must be empty: the visit made no request the guard blocked.
        EXPECT_TRUE(visitor.guard.blocked.isEmpty()) << visitor.guard.blocked.join(u' ').toStdString();
    }
}

TEST_F(StagingTest, TwoFilesThatWouldShareOneNameStopTheCopyAndAreBothNamed)
{
    // One file that clashes with a fixture file once names are converted.
    struct Case {
        QString extra;    // a file of the website beside those of the fixture
        QString existing; // the file it clashes with
        QString shared;   // the name both would get in the copy
    };
    // Two pages whose codes differ but whose converted names match, and a picture named as another
    // picture's converted name.
    const Case cases[] = {
        {QStringLiteral("_x_My Page.htm"), QStringLiteral("_4_My Page.htm"), QStringLiteral("My-Page.htm")},
        {QStringLiteral("_4_Pop.htm"), QStringLiteral("_x_Pop.htm"), QStringLiteral("Pop.htm")},
        {QStringLiteral("media\\img\\my-photo.png"), QStringLiteral("media\\img\\my photo.png"), QStringLiteral("media\\img\\my-photo.png")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.extra.toStdString());
        drive.putText(site + c.extra, QStringLiteral("<HTML><BODY>other</BODY></HTML>"));
        ChangeIndex pending;
        // Both a whole copy and an update copy must detect the clash.
        for (const bool update : {false, true}) {
            const ExportOutcome staged = makeStagingCopy(site, name, update, PublicationTarget(), pending);
            EXPECT_FALSE(staged.ok);
            // The failure quotes both source names and the name they would share.
            EXPECT_TRUE(staged.failure.contains(u'\'' + c.extra + u'\'')) << staged.failure.toStdString();
            EXPECT_TRUE(staged.failure.contains(u'\'' + c.existing + u'\'')) << staged.failure.toStdString();
            EXPECT_TRUE(staged.failure.contains(QStringLiteral("would both become '") + c.shared + u'\''))
                << staged.failure.toStdString();
        }
        // Nothing of the website was lost on the way.
        EXPECT_TRUE(files::fileExists(site + c.extra));
        EXPECT_TRUE(files::fileExists(site + c.existing));
        files::deleteFile(site + c.extra);
    }
    ChangeIndex pending;
    // With the extra files removed the whole copy succeeds again, so the failures came from the
    // clashes alone.
    EXPECT_TRUE(makeStagingCopy(site, name, false, PublicationTarget(), pending).ok);
}
