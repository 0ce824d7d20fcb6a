/*
 * Tests files::StagedFiles, which writes each new file as a hidden .veld* temporary beside its
 * target and changes the real files only on commit. A commit that fails midway puts every file
 * back, and dropping the object or calling discard removes the temporaries. A refused step throws
 * FileError and empties the whole change. The fixture seeds three pages on a TempDrive, and
 * stage() adds a fixed change, so each test can compare bytes before and after.
 */
#include "platform/files/file_error.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "support/small_disk.h"
#include "support/temp_drive.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace veld;

namespace {

const QString kSite = QStringLiteral("C:\\Site\\");

// The hidden files a change may leave behind.
QStringList leftovers(const QString &folder)
{
    // Lists the hidden .veld* files a change may leave in a folder.
    return files::list(folder, QStringLiteral(".veld*"), files::ListKind::AllFiles);
}

class StagedFilesTest : public ::testing::Test {
protected:
    test::TempDrive drive;
    StagedFilesTest()
    {
        drive.put(kSite + QStringLiteral("a.htm"), "old a");
        drive.put(kSite + QStringLiteral("b.htm"), "old b");
        drive.put(kSite + QStringLiteral("gone.htm"), "old gone");
    }
    // Stages a new a, a new file c, and the removal of gone.
    void stage(files::StagedFiles &staged)
    {
        // writeText adds a CR LF line end, as the bytes after commit show.
        staged.writeText(kSite + QStringLiteral("a.htm"), QStringLiteral("new \u00e7a"));
        staged.write(kSite + QStringLiteral("c.htm"), "new c");
        // The removal is only recorded; gone.htm stays until commit.
        staged.remove(kSite + QStringLiteral("gone.htm"));
    }
    void expectAsBefore()
    {
        EXPECT_EQ(drive.bytes(kSite + QStringLiteral("a.htm")), "old a");
        EXPECT_EQ(drive.bytes(kSite + QStringLiteral("b.htm")), "old b");
        EXPECT_EQ(drive.bytes(kSite + QStringLiteral("gone.htm")), "old gone");
        EXPECT_FALSE(files::exists(kSite + QStringLiteral("c.htm")));
        // No temporary may be left behind.
        EXPECT_EQ(leftovers(kSite), QStringList());
    }
};

TEST_F(StagedFilesTest, FilesChangeOnlyWhenTheWholeChangeIsCommitted)
{
    files::StagedFiles staged;
    stage(staged);
    // Written beside the files, out of every listing, nothing changed yet.
    EXPECT_EQ(leftovers(kSite).size(), 2);
    // files::list hides the temporaries, and c doesn't exist yet.
    EXPECT_EQ(files::list(kSite), (QStringList{QStringLiteral("a.htm"), QStringLiteral("b.htm"), QStringLiteral("gone.htm")}));
    EXPECT_EQ(drive.bytes(kSite + QStringLiteral("a.htm")), "old a");

    staged.commit();
    EXPECT_EQ(drive.bytes(kSite + QStringLiteral("a.htm")), "new \xe7" "a\r\n");
    EXPECT_EQ(drive.bytes(kSite + QStringLiteral("b.htm")), "old b");
    EXPECT_EQ(drive.bytes(kSite + QStringLiteral("c.htm")), "new c");
    EXPECT_FALSE(files::exists(kSite + QStringLiteral("gone.htm")));
    EXPECT_EQ(leftovers(kSite), QStringList());
    // After commit the object holds nothing, so destroying it undoes nothing.
    EXPECT_TRUE(staged.isEmpty());
}

TEST_F(StagedFilesTest, ADroppedOrRefusedChangeLeavesEverythingAsItWas)
{
    {
        files::StagedFiles staged;
        stage(staged);
    } // never committed
    expectAsBefore();

    files::StagedFiles discarded;
    stage(discarded);
    discarded.discard();
    expectAsBefore();

    // A read-only file or a file that is not there stops the change at once.
    const struct {
        const char *what;
        std::function<void(files::StagedFiles &)> step;
        int number;
    } refusals[] = {
        {"write over a read-only file", [](files::StagedFiles &s) { s.write(kSite + QStringLiteral("b.htm"), "x"); }, 75},
        {"remove a missing file", [](files::StagedFiles &s) { s.remove(kSite + QStringLiteral("none.htm")); }, 53},
        {"write over a folder", [](files::StagedFiles &s) { s.write(kSite + QStringLiteral("media"), "x"); }, 75},
    };
    // b is made read-only and media a folder only now, so the first two dropped changes above are
    // unaffected.
    files::setReadOnly(kSite + QStringLiteral("b.htm"));
    files::makeFolder(kSite + QStringLiteral("media"));
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.what);
        files::StagedFiles staged;
        stage(staged);
        try {
            // The refused step follows stage(), so the changes staged earlier must be thrown away
            // too, as isEmpty and expectAsBefore check.
            r.step(staged);
            ADD_FAILURE() << "not refused";
        } catch (const FileError &e) {
            // Each refusal carries the FileError number listed in its table row.
            EXPECT_EQ(e.number(), r.number);
        }
        EXPECT_TRUE(staged.isEmpty());
        expectAsBefore();
    }
}

TEST_F(StagedFilesTest, ACommitThatFailsMidwayPutsEveryFileBack)
{
    files::StagedFiles staged;
    stage(staged);
    // b becomes the third temporary.
    staged.write(kSite + QStringLiteral("b.htm"), "new b");
    // The last staged file vanishes before the commit reaches it.
    const QStringList temporaries = leftovers(kSite);
    ASSERT_EQ(temporaries.size(), 3);
    // The temporaries' names aren't known, so b's is found by its content.
    for (const QString &name : temporaries)
        if (drive.bytes(kSite + name) == "new b")
            files::deleteFile(kSite + name);
    try {
        staged.commit();
        ADD_FAILURE() << "the commit went through";
    } catch (const FileError &e) {
        // The vanished temporary fails the commit with the same number as removing a missing file
        // above.
        EXPECT_EQ(e.number(), 53);
    }
    expectAsBefore();
}

TEST_F(StagedFilesTest, AReplacedFileKeepsItsPermissionsAndANewOneGetsTheUsualOnes)
{
    // Reads the host file's permission bits; the 07777 mask drops the file-type bits.
    const auto mode = [&](const QString &path) {
        struct stat st;
        EXPECT_EQ(::stat(QFile::encodeName(drive.host(path)).constData(), &st), 0) << path.toStdString();
        return st.st_mode & 07777;
    };
    // What the ordinary save gives a new file.
    files::writeAllBytes(kSite + QStringLiteral("usual.htm"), "x");
    // The mode the ordinary save gives a new file, used as the baseline for c below.
    const mode_t usual = mode(kSite + QStringLiteral("usual.htm"));

    const struct {
        const char *name;
        mode_t before;
    } pages[] = {{"a.htm", 0600}, {"b.htm", 0640}, {"gone.htm", 0751}};
    files::StagedFiles staged;
    for (const auto &p : pages) {
        const QString path = kSite + QLatin1String(p.name);
        ASSERT_EQ(::chmod(QFile::encodeName(drive.host(path)).constData(), p.before), 0);
        staged.write(path, "new");
    }
    staged.write(kSite + QStringLiteral("c.htm"), "new c");
    staged.commit();
    for (const auto &p : pages) {
        const QString path = kSite + QLatin1String(p.name);
        EXPECT_EQ(drive.bytes(path), "new") << p.name;
        EXPECT_EQ(mode(path), p.before) << p.name;
    }
    EXPECT_EQ(mode(kSite + QStringLiteral("c.htm")), usual);
}

TEST_F(StagedFilesTest, AFolderMadeForTheChangeGoesWithIt)
{
    const QString media = kSite + QStringLiteral("media\\");
    const QString img = media + QStringLiteral("img\\");
    {
        files::StagedFiles staged;
        stage(staged);
        // Neither folder exists yet, so the staged change owns both.
        staged.makeFolder(media);
        staged.makeFolder(img);
        staged.write(img + QStringLiteral("menu.js"), "new menu");
    } // never committed
    expectAsBefore();
    EXPECT_FALSE(files::exists(media));

    // A folder that is there already stays when the change is dropped.
    files::makeFolder(media);
    {
        files::StagedFiles staged;
        staged.makeFolder(media);
        staged.makeFolder(img);
        staged.write(img + QStringLiteral("menu.js"), "new menu");
    }
    EXPECT_TRUE(files::folderExists(media));
    // media existed before and stays; img was made by the dropped change and goes with it.
    EXPECT_FALSE(files::exists(img));

    files::StagedFiles staged;
    stage(staged);
    // media now exists, so only img is made.
    staged.makeFolder(img);
    staged.write(img + QStringLiteral("menu.js"), "new menu");
    staged.commit();
    EXPECT_EQ(drive.bytes(img + QStringLiteral("menu.js")), "new menu");
    EXPECT_EQ(leftovers(img), QStringList());
}

TEST(StagedFiles, AFullDiskLeavesEveryFileAsItWas)
{
    test::TempDrive drive;
    // A scratch mount point for a 4 MB disk; the case is skipped where it cannot be mounted.
    QTemporaryDir mountPoint(QStringLiteral("/tmp/veld-disk-XXXXXX"));
    ASSERT_TRUE(mountPoint.isValid());
    test::SmallDisk disk(mountPoint.path(), "size=4m,mode=0755");
    if (!disk.mounted())
        GTEST_SKIP() << "full-disk case skipped: " << disk.why();

    // Turns the host mount path into its Z: form by swapping slashes for backslashes.
    const QString folder = QStringLiteral("Z:") + QString(mountPoint.path()).replace(u'/', u'\\') + u'\\';
    QMap<QString, QByteArray> before;
    for (int i = 1; i <= 10; ++i) {
        const QString path = folder + QStringLiteral("page%1.htm").arg(i);
        // Each old page is 10 bytes times 800 + i, about 8 KB.
        before.insert(path, QByteArray("<P>old</P>").repeated(800 + i));
        files::writeAllBytes(path, before.value(path));
    }
    disk.leaveFree(40 * 1024); // room for about four of the new pages
    files::StagedFiles staged;
    int written = 0;
    try {
        // written counts the writeText calls that returned, so it shows where the disk filled.
        // Each new page is 19 characters times 600, about 11 KB.
        for (auto it = before.cbegin(); it != before.cend(); ++it, ++written)
            staged.writeText(it.key(), QStringLiteral("<P>the new page</P>").repeated(600));
        staged.commit();
        ADD_FAILURE() << "the disk did not fill up";
    } catch (const FileError &e) {
        EXPECT_EQ(e.number(), FileError::DiskFull);
        EXPECT_TRUE(before.contains(e.path())) << e.path().toStdString(); // the page, not a temporary
        EXPECT_TRUE(files::failureReason(e).endsWith(QStringLiteral("The disk is full.")));
    }
    // More than one page but not all of them were staged: the disk filled in the middle of the
    // change.
    EXPECT_GT(written, 1);
    EXPECT_LT(written, 10);
    // Every page, including those staged before the failure, keeps its old bytes.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(files::readAllBytes(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(leftovers(folder), QStringList());
}

} // namespace
