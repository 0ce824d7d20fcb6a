/*
 * Tests the publication index, which records which site files were uploaded and when, and which is
 * compared with a fresh snapshot to decide what to send. compareWithIndex takes a SiteSnapshot and
 * an optional previous index and returns a ChangeIndex. Its changes list what to send, and its
 * pending index holds what would be recorded. indexAfterUpload merges only the confirmed uploads
 * into the previous index. The tests on a temporary drive go through takeSiteSnapshot and
 * Build_Change_Index. They cover editor files and outward links left out, names outside the code
 * page, the account an index belongs to, and a disk that fills up while the index is written.
 */
#include "temp_drive.h"

#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "support/small_disk.h"
#include "transfer/publication_index.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <functional>

using namespace veld;

namespace {

// A fixed stamp keeps the dates written in the index predictable.
const QDateTime kNoon = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// Every file gets the same stamp and is appended to its folder in the order given.
SiteSnapshot snapshot(std::initializer_list<std::pair<SiteFolder, QString>> files, const QDateTime &at = kNoon)
{
    SiteSnapshot s;
    for (const auto &[folder, name] : files)
        s.in(folder).append({name, at});
    return s;
}

// Flattens a change list into "HEADER/name" strings in folder order; the top folder's header is
// empty, so its entries read "/name".
QStringList listed(const ChangeList &changes)
{
    QStringList all;
    for (int f = 0; f < kSiteFolderCount; ++f)
        for (const QString &name : changes.names(SiteFolder(f)))
            all << siteFolderHeader(SiteFolder(f)) + u'/' + name;
    return all;
}

// One hour after the files' stamp, so a build at this time does not treat them as just changed.
const QDateTime kNow = kNoon.addSecs(3600);

} // namespace

TEST(PublicationIndex, FirstPublicationListsEverythingAndTheFormatsReadBack)
{
    const SiteSnapshot site = snapshot({{SiteFolder::Top, QStringLiteral("index.htm")},
                                        {SiteFolder::Top, QStringLiteral("_4_My Page.htm")},
                                        {SiteFolder::Img, QStringLiteral("my photo.jpg")},
                                        {SiteFolder::Audio, QStringLiteral("song.mp3")}});
    // With no previous index (nullptr) the build starts anew: bElencoNuovo is set and every file
    // is listed.
    const ChangeIndex built = compareWithIndex(site, nullptr, kNow);
    EXPECT_TRUE(built.bElencoNuovo);
    // Blanks become hyphens, as "my photo.jpg" becomes "my-photo.jpg". Each folder after the top
    // one gets a header line, even when it is empty, as VIDEO is.
    EXPECT_EQ(built.changes.text(),
              QStringLiteral(" index.htm \r\n _4_My-Page.htm \r\n \r\nIMG\r\n my-photo.jpg \r\n \r\nVIDEO\r\n \r\nAUDIO\r\n song.mp3 \r\n"));
    // The pending index adds each file's stamp to millisecond precision.
    EXPECT_EQ(built.pending.text(),
              QStringLiteral(" index.htm 2026-03-01 12:00:00.000\r\n _4_My-Page.htm 2026-03-01 12:00:00.000\r\n"
                             " \r\nIMG\r\n my-photo.jpg 2026-03-01 12:00:00.000\r\n \r\nVIDEO\r\n \r\nAUDIO\r\n"
                             " song.mp3 2026-03-01 12:00:00.000\r\n"));
    // Parsing the pending text and writing it out again must reproduce it exactly.
    const PublicationIndex back = PublicationIndex::parse(built.pending.text());
    EXPECT_EQ(back.text(), built.pending.text());
    EXPECT_EQ(back.dateOf(SiteFolder::Img, QStringLiteral("my-photo.jpg")), QStringLiteral("2026-03-01 12:00:00.000"));
    // Keyed by folder: the picture is not a top-level file.
    EXPECT_TRUE(back.dateOf(SiteFolder::Top, QStringLiteral("my-photo.jpg")).isNull());
}

TEST(PublicationIndex, ComparisonListsOnlyWhatChangedAndDropsWhatVanished)
{
    SiteSnapshot site = snapshot({{SiteFolder::Top, QStringLiteral("index.htm")},
                                  {SiteFolder::Top, QStringLiteral("Contacts.htm")},
                                  {SiteFolder::Img, QStringLiteral("old name.jpg")},
                                  {SiteFolder::Video, QStringLiteral("clip.avi")}});
    // The first publication's pending index serves as the published one for every case below.
    const PublicationIndex published = compareWithIndex(site, nullptr, kNow).pending;

    struct Case {
        const char *name;
        std::function<void(SiteSnapshot &)> change;
        QStringList expected;
    };
    // The last case shows that entries are keyed by folder: a name already published in the top
    // folder is new when it appears in IMG.
    const Case cases[] = {
        {"nothing changed", [](SiteSnapshot &) {}, {}},
        {"a page touched",
         [](SiteSnapshot &s) { s.in(SiteFolder::Top)[1].modified = kNoon.addSecs(60); },
         {QStringLiteral("/Contacts.htm")}},
        {"a picture renamed",
         [](SiteSnapshot &s) { s.in(SiteFolder::Img)[0].name = QStringLiteral("new name.jpg"); },
         {QStringLiteral("IMG/new-name.jpg")}},
        {"a video changed", [](SiteSnapshot &s) { s.in(SiteFolder::Video)[0].modified = kNoon.addDays(1); },
         {QStringLiteral("VIDEO/clip.avi")}},
        {"a page moved to the picture folder's name",
         [](SiteSnapshot &s) { s.in(SiteFolder::Img).append({QStringLiteral("Contacts.htm"), kNoon}); },
         {QStringLiteral("IMG/Contacts.htm")}},
    };
    for (const Case &c : cases) {
        // Each case changes its own copy of the site, so no case builds on the one before.
        SiteSnapshot now = site;
        c.change(now);
        // With a previous index the build is never new, whatever changed.
        const ChangeIndex built = compareWithIndex(now, &published, kNow);
        EXPECT_FALSE(built.bElencoNuovo);
        EXPECT_EQ(listed(built.changes), c.expected) << c.name;
    }
    // The renamed picture's old name is gone from the index to record.
    SiteSnapshot renamed = site;
    renamed.in(SiteFolder::Img)[0].name = QStringLiteral("new name.jpg");
    const PublicationIndex pending = compareWithIndex(renamed, &published, kNow).pending;
    EXPECT_EQ(pending.names(SiteFolder::Img), QStringList{QStringLiteral("new-name.jpg")});
}

TEST(PublicationIndex, AFileChangedJustBeforeTheBuildIsListedAgainNextTime)
{
    // The file was modified 300 ms before the build.
    const SiteSnapshot site = snapshot({{SiteFolder::Top, QStringLiteral("index.htm")}}, kNow.addMSecs(-300));
    const ChangeIndex first = compareWithIndex(site, nullptr, kNow);
    // Recorded after a confirmed upload, then compared with the same stamp.
    const PublicationIndex recorded = indexAfterUpload(nullptr, first.pending, first.changes);
    // Nothing changed on disk, yet the page is listed again, because it changed just before the
    // first build.
    const ChangeIndex second = compareWithIndex(site, &recorded, kNow.addSecs(5));
    EXPECT_EQ(listed(second.changes), QStringList{QStringLiteral("/index.htm")});
    // The second build came well after the file's stamp, so once it is recorded a third comparison
    // lists nothing.
    const PublicationIndex settled = indexAfterUpload(&recorded, second.pending, second.changes);
    EXPECT_TRUE(compareWithIndex(site, &settled, kNow.addSecs(10)).changes.isEmpty());
}

TEST(PublicationIndex, OnlyConfirmedUploadsAreRecorded)
{
    const SiteSnapshot before = snapshot({{SiteFolder::Top, QStringLiteral("a.htm")},
                                          {SiteFolder::Top, QStringLiteral("b.htm")},
                                          {SiteFolder::Top, QStringLiteral("gone.htm")}});
    // All three pages are published with the same stamp.
    const PublicationIndex published = compareWithIndex(before, nullptr, kNow).pending;

    // gone.htm has vanished and new.htm and lost.htm are new. Every stamp is 30 s later, so a.htm
    // and b.htm count as changed too: four changes.
    SiteSnapshot now = snapshot({{SiteFolder::Top, QStringLiteral("a.htm")},
                                 {SiteFolder::Top, QStringLiteral("b.htm")},
                                 {SiteFolder::Top, QStringLiteral("new.htm")},
                                 {SiteFolder::Top, QStringLiteral("lost.htm")}},
                                kNoon.addSecs(30));
    const ChangeIndex built = compareWithIndex(now, &published, kNow);
    ASSERT_EQ(built.changes.size(), 4);
    // a.htm and new.htm went up; b.htm and lost.htm failed.
    ChangeList confirmed;
    confirmed.add(SiteFolder::Top, QStringLiteral("a.htm"));
    confirmed.add(SiteFolder::Top, QStringLiteral("new.htm"));
    // a.htm and new.htm take their pending stamps, and b.htm keeps its earlier published one.
    // lost.htm is not recorded, and gone.htm drops out because the site no longer has it.
    const PublicationIndex after = indexAfterUpload(&published, built.pending, confirmed);
    EXPECT_EQ(after.names(SiteFolder::Top),
              (QStringList{QStringLiteral("a.htm"), QStringLiteral("b.htm"), QStringLiteral("new.htm")}));
    EXPECT_EQ(after.dateOf(SiteFolder::Top, QStringLiteral("b.htm")), QStringLiteral("2026-03-01 12:00:00.000"));
    // The next publication sends again exactly what failed.
    EXPECT_EQ(listed(compareWithIndex(now, &after, kNow).changes),
              (QStringList{QStringLiteral("/b.htm"), QStringLiteral("/lost.htm")}));
}

TEST(PublicationIndex, TheWebsiteOnDiskWithItsEditorFilesLeftOut)
{
    test::TempDrive drive;
    const QString site = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My Site\\");
    // Of these ten names, only _4_My Page.htm and index.htm may survive as top-level files; the
    // marked editor copies, vuota.htm, both card files, the list file and the hidden file are all
    // left out.
    for (const char *name : {"çindex.htm", "index.htm", "§_4_My Page.htm", "_4_My Page.htm", "_§_1_card.htm",
                             "vuota.htm", "Standard_Interface_card.htm", "Standard Interface_card.htm",
                             "§_elencotemp.vant", ".hidden"})
        drive.putText(site + QString::fromUtf8(name), QStringLiteral("x"));
    drive.putText(site + QStringLiteral("media\\img\\a b.jpg"), QStringLiteral("x"));
    drive.putText(site + QStringLiteral("media\\video\\v.avi"), QStringLiteral("x"));
    files::makeFolder(site + QStringLiteral("media\\audio"));
    // A link leading out of the website is not published.
    QFile::link(QStringLiteral("/etc/hostname"), drive.host(site + QStringLiteral("media\\img\\out.jpg")));

    const SiteSnapshot taken = takeSiteSnapshot(site);
    QStringList top;
    for (const SiteFile &f : taken.in(SiteFolder::Top))
        top << f.name;
    EXPECT_EQ(top, (QStringList{QStringLiteral("_4_My Page.htm"), QStringLiteral("index.htm")}));
    // The outward link in media\img must not appear, so only the one real picture remains.
    ASSERT_EQ(taken.in(SiteFolder::Img).size(), 1);
    EXPECT_EQ(taken.in(SiteFolder::Img)[0].name, QStringLiteral("a b.jpg"));
    // The stamp is read from the file on disk.
    EXPECT_TRUE(taken.in(SiteFolder::Img)[0].modified.isValid());

    // The change list is written; the index is not, until an upload ends.
    const auto later = [] { return QDateTime::currentDateTimeUtc().addSecs(5); };
    const ChangeIndex built = Build_Change_Index(site, PublicationTarget(), takeSiteSnapshot, later);
    EXPECT_TRUE(built.bElencoNuovo);
    // The change list file holds the list text followed by one more CRLF.
    EXPECT_EQ(files::readAllText(site + kChangeListFile), built.changes.text() + QStringLiteral("\r\n"));
    // The test records the index itself, as a completed upload does; only then does the next build
    // stop being new.
    writePublicationIndex(site, indexAfterUpload(nullptr, built.pending, built.changes), PublicationTarget());
    const ChangeIndex again = Build_Change_Index(site, PublicationTarget(), takeSiteSnapshot, later);
    EXPECT_FALSE(again.bElencoNuovo);
    EXPECT_TRUE(again.changes.isEmpty()) << again.changes.text().toStdString();
}

// A media folder that is a symbolic link is followed only while it stays
// inside the website; one leading outside is left out whole, and named.
TEST(PublicationIndex, ALinkedFolderCountsOnlyWhenItStaysInsideTheWebsite)
{
    test::TempDrive drive;
    // The outside folder lies on the temporary drive's host root, beside the website, not within
    // it.
    const QString outside = drive.root() + QStringLiteral("/outside");
    for (const char *name : {"secret.jpg", "img/secret.jpg", "video/secret.avi"}) {
        QDir().mkpath(QFileInfo(outside + u'/' + QLatin1String(name)).path());
        QFile file(outside + u'/' + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The ASSERT inside the lambda ends only the lambda, not the test.
    const auto link = [&](const QString &at, const QString &to) {
        ASSERT_TRUE(QFile::link(to, drive.host(at))) << at.toStdString();
    };
    // img and video give the expected names joined by "|", and leftOut gives what exportLeftOut
    // must name, as site-relative Windows paths.
    const struct {
        const char *site;
        std::function<void(const QString &)> arrange;
        const char *img, *video; // the files listed, joined by "|"
        QStringList leftOut;
    } cases[] = {
        {"Img Out",
         [&](const QString &s) {
             // The real folder is removed first, because the link is created under the same path.
             QDir(drive.host(s + QStringLiteral("media\\img"))).removeRecursively();
             link(s + QStringLiteral("media\\img"), outside);
         },
         "", "v.avi", {QStringLiteral("media\\img")}},
        {"Media Out",
         [&](const QString &s) {
             QDir(drive.host(s + QStringLiteral("media"))).removeRecursively();
             // A link on media itself takes every media subfolder out with it, so img and video
             // both list nothing.
             link(s + QStringLiteral("media"), outside);
         },
         "", "", {QStringLiteral("media")}},
        {"Video Inside",
         [&](const QString &s) {
             // Here the link points to another folder of the same website, so its file counts and
             // nothing is left out.
             drive.putText(s + QStringLiteral("clips\\c.avi"), QStringLiteral("x"));
             QDir(drive.host(s + QStringLiteral("media\\video"))).removeRecursively();
             link(s + QStringLiteral("media\\video"), drive.host(s + QStringLiteral("clips")));
         },
         "a.jpg", "c.avi", {}},
        {"File Out", [&](const QString &s) { link(s + QStringLiteral("media\\img\\out.jpg"), outside + QStringLiteral("/secret.jpg")); },
         "a.jpg", "v.avi", {QStringLiteral("media\\img\\out.jpg")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.site);
        // Each case builds its own site folder, so no case's links affect the next.
        const QString site = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\") + QLatin1String(c.site) + u'\\';
        drive.putText(site + QStringLiteral("index.htm"), QStringLiteral("x"));
        drive.putText(site + QStringLiteral("media\\img\\a.jpg"), QStringLiteral("x"));
        drive.putText(site + QStringLiteral("media\\video\\v.avi"), QStringLiteral("x"));
        c.arrange(site);

        const SiteSnapshot taken = takeSiteSnapshot(site);
        const auto names = [&](SiteFolder folder) {
            QStringList all;
            for (const SiteFile &f : taken.in(folder))
                all << f.name;
            return all.join(u'|');
        };
        EXPECT_EQ(names(SiteFolder::Top), QStringLiteral("index.htm"));
        EXPECT_EQ(names(SiteFolder::Img), QLatin1String(c.img));
        EXPECT_EQ(names(SiteFolder::Video), QLatin1String(c.video));
        EXPECT_EQ(names(SiteFolder::Audio), QString());
        // Audio was never made, so it lists nothing in every case.
        EXPECT_EQ(exportLeftOut(site), c.leftOut);
    }
}

// Names outside the code page of the list files ("Łódź") are recorded whole:
// the next publication finds them unchanged.
TEST(PublicationIndex, NamesOutsideTheCodePageAreRecordedWhole)
{
    test::TempDrive drive;
    const QString site = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Łódź Café\\");
    // One page name holds characters outside the code page, one holds only é, and the picture's
    // name is outside the code page too.
    for (const char *name : {"index.htm", "_4_Łódź Market.htm", "_4_Łódy.htm", "_4_Café.htm", "media\\img\\żółw.png"})
        drive.putText(site + QString::fromUtf8(name), QStringLiteral("x"));
    files::makeFolder(site + QStringLiteral("media\\video"));
    files::makeFolder(site + QStringLiteral("media\\audio"));

    const auto later = [] { return QDateTime::currentDateTimeUtc().addSecs(5); };
    // As in the earlier disk test, the clock runs five seconds ahead so that fresh files are not
    // listed as just changed.
    const ChangeIndex built = Build_Change_Index(site, PublicationTarget(), takeSiteSnapshot, later);
    writePublicationIndex(site, indexAfterUpload(nullptr, built.pending, built.changes), PublicationTarget());
    const QString stored = files::readAllText(site + kPublicationIndexFile);
    // In the stored file, characters outside the code page appear as numeric character references
    // while é stays as written; the blank still becomes a hyphen.
    EXPECT_TRUE(stored.contains(QStringLiteral(" _4_&#321;ód&#378;-Market.htm "))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral(" _4_Café.htm "))) << stored.toStdString();
    PublicationIndex read;
    // Reading the index back restores the original characters, so the names equal the pending ones
    // and the picture keeps its own letters.
    ASSERT_TRUE(readPublicationIndex(site, PublicationTarget(), read));
    EXPECT_EQ(read.names(SiteFolder::Top), built.pending.names(SiteFolder::Top));
    EXPECT_EQ(read.names(SiteFolder::Img), QStringList{QStringLiteral("żółw.png")});
    // Because the names come back whole, the next build matches every file and lists nothing.
    const ChangeIndex again = Build_Change_Index(site, PublicationTarget(), takeSiteSnapshot, later);
    EXPECT_TRUE(again.changes.isEmpty()) << again.changes.text().toStdString();
}

// The index answers only for the place it was published to; one made before
// the place was recorded answers for any, as it always did.
TEST(PublicationIndex, AnIndexCountsOnlyForTheAccountItWasMadeFor)
{
    test::TempDrive drive;
    const QString site = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\");
    drive.putText(site + QStringLiteral("index.htm"), QStringLiteral("x"));
    drive.putText(site + QStringLiteral("media\\img\\a.jpg"), QStringLiteral("x"));
    const auto later = [] { return QDateTime::currentDateTimeUtc().addSecs(5); };
    // The account the index is made for: host, port, user and remote folder.
    const PublicationTarget made{QStringLiteral("ftp.example.org"), 21, QStringLiteral("Łukasz"),
                                 QStringLiteral("www/Łódź")};
    struct Case {
        const char *name;
        std::function<void(PublicationTarget &)> now; // the account in use
        bool keepRecord;
        // A truncated record is written over the good one.
        QByteArray record; // written in place of the one made, when not empty
        bool bElencoNuovo;
    };
    // Host names are compared ignoring case; port, user and folder must match exactly, and an
    // empty folder differs from a named one. With no record the index answers for any account, and
    // a damaged record answers for none.
    const Case cases[] = {
        {"the same account", [](PublicationTarget &) {}, true, {}, false},
        {"the host written in capitals", [](PublicationTarget &t) { t.host = t.host.toUpper(); }, true, {}, false},
        {"another host", [](PublicationTarget &t) { t.host = QStringLiteral("ftp.example.com"); }, true, {}, true},
        {"another port", [](PublicationTarget &t) { t.port = 2121; }, true, {}, true},
        {"another user", [](PublicationTarget &t) { t.user = QStringLiteral("Lukasz"); }, true, {}, true},
        {"another folder", [](PublicationTarget &t) { t.folder = QStringLiteral("www/Lodz"); }, true, {}, true},
        {"the login folder", [](PublicationTarget &t) { t.folder.clear(); }, true, {}, true},
        {"an index older than the record", [](PublicationTarget &t) { t.host = QStringLiteral("elsewhere"); }, false,
         {}, false},
        {"a damaged record", [](PublicationTarget &) {}, true, "{\"host\": \"ftp.exa", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Everything published with the account made.
        writePublicationIndex(site, Build_Change_Index(site, made, takeSiteSnapshot, later).pending, made);
        // Deleting the record leaves an index written before accounts were recorded.
        if (!c.keepRecord)
            files::deleteFile(site + kPublicationTargetFile);
        if (!c.record.isEmpty())
            files::writeAllBytes(site + kPublicationTargetFile, c.record);
        PublicationTarget now = made;
        c.now(now);
        PublicationIndex index;
        // Reading succeeds exactly when the build is not expected to start anew.
        EXPECT_EQ(readPublicationIndex(site, now, index), !c.bElencoNuovo);
        const ChangeIndex built = Build_Change_Index(site, now, takeSiteSnapshot, later);
        EXPECT_EQ(built.bElencoNuovo, c.bElencoNuovo);
        // A new build lists both files, index.htm and a.jpg; a build against a matching index
        // lists nothing.
        EXPECT_EQ(built.changes.size(), c.bElencoNuovo ? 2 : 0) << built.changes.text().toStdString();
    }
    // The index file itself keeps its form: the record is a file of its own.
    const ChangeIndex built = Build_Change_Index(site, made, takeSiteSnapshot, later);
    writePublicationIndex(site, built.pending, made);
    // The index file has the same text, plus one final CRLF, as when no account is involved.
    EXPECT_EQ(files::readAllText(site + kPublicationIndexFile), built.pending.text() + QStringLiteral("\r\n"));
    // Removed together with the index.
    removePublicationIndex(site);
    // All three files go: the index, the change list and the account record.
    for (const QString &name : {kPublicationIndexFile, kChangeListFile, kPublicationTargetFile})
        EXPECT_FALSE(files::fileExists(site + name)) << name.toStdString();
}

// A disk that fills up while the index is written keeps the previous index and
// its record byte for byte, for the account it was made for and for another
// one; no index ever claims an account it was not made for, and once there is
// room the same write goes through.
TEST(PublicationIndex, AFullDiskKeepsThePreviousIndexAndItsRecord)
{
    test::TempDrive drive;
    const QString site = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\");
    drive.putText(site + QStringLiteral("index.htm"), QStringLiteral("x"));
    const auto later = [] { return QDateTime::currentDateTimeUtc().addSecs(5); };
    // The second account differs from the first only in its folder.
    const PublicationTarget first{QStringLiteral("ftp.example.org"), 21, QStringLiteral("shop"), QStringLiteral("public_html")};
    PublicationTarget second = first;
    second.folder = QStringLiteral("site_b");
    const ChangeIndex built = Build_Change_Index(site, first, takeSiteSnapshot, later);
    const PublicationIndex published = indexAfterUpload(nullptr, built.pending, built.changes);
    writePublicationIndex(site, published, first);

    // A small disk mounted over the site's host folder makes it possible to run out of room; where
    // none can be mounted the case is skipped.
    const auto disk = test::smallDiskOver(drive.host(site));
    if (!disk->mounted())
        GTEST_SKIP() << "full-disk case skipped: " << disk->why();
    const auto bytesOf = [&](const QString &name) { return files::readAllBytes(site + name); };
    // The exact bytes of both files, taken before any write attempt.
    const QByteArray indexBefore = bytesOf(kPublicationIndexFile), recordBefore = bytesOf(kPublicationTargetFile);
    // Lists the site folder's files, hidden ones included, without the file named filler; a file
    // left behind by a failed write would show as a difference.
    const auto entries = [&] {
        QStringList names = QDir(drive.host(site)).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("filler"));
        return names;
    };
    const QStringList entriesBefore = entries();
    // A new index far larger than the room left.
    PublicationIndex large = built.pending;
    for (int i = 0; i < 4000; ++i)
        large.set(SiteFolder::Top, QStringLiteral("_4_Page-number-%1-of-a-large-website.htm").arg(i),
                  QStringLiteral("2026-03-01 12:00:00.000"));

    for (const PublicationTarget &target : {first, second}) {
        // The room left runs from none up to 40 KiB, so the write fails at different points along
        // the way.
        for (const qint64 room : {0, 4096, 16 * 1024, 40 * 1024}) {
            SCOPED_TRACE(target.folder.toStdString() + " with " + std::to_string(room) + " bytes free");
            disk->leaveFree(room);
            try {
                // The write must throw FileError with DiskFull; reaching the next line means it
                // went through.
                writePublicationIndex(site, large, target);
                ADD_FAILURE() << "the write went through";
            } catch (const FileError &e) {
                EXPECT_EQ(e.number(), FileError::DiskFull);
            }
            // Whichever account the write was for, both files keep their exact bytes and no file
            // is added.
            EXPECT_EQ(bytesOf(kPublicationIndexFile), indexBefore);
            EXPECT_EQ(bytesOf(kPublicationTargetFile), recordBefore);
            EXPECT_EQ(entries(), entriesBefore);
            PublicationIndex read;
            // The kept record still names only the first account.
            EXPECT_FALSE(readPublicationIndex(site, second, read));
            ASSERT_TRUE(readPublicationIndex(site, first, read));
            EXPECT_EQ(read.text(), published.text());
        }
    }

    // One MiB is enough room, so the same write succeeds and the record moves to the second
    // account.
    disk->leaveFree(1024 * 1024);
    writePublicationIndex(site, large, second);
    PublicationIndex read;
    EXPECT_FALSE(readPublicationIndex(site, first, read));
    ASSERT_TRUE(readPublicationIndex(site, second, read));
    EXPECT_EQ(read.text(), large.text());
    // A successful write also leaves no extra file behind.
    EXPECT_EQ(entries(), entriesBefore);
}
