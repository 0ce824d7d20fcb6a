/*
 * Tests the website folder routines Normalize_Site_Folder, Copy_Website_Folder,
 * Remove_Project_Site_Folder and Get_Special_Folder_Path against a TempDrive, which maps
 * Windows-form paths onto a host folder. Each test builds files below a fixed website folder
 * through the fixture helpers and runs one routine. It then checks the path variable the routine
 * took by reference, the files left behind, their read-only marks and the media flags bMediaImg,
 * bMediaAudio and bMediaVideo. A derived fixture, FolderLinks, adds symbolic links inside the
 * website that lead outside it. It compares snapshots of the outside folder to prove that none of
 * the routines changes that folder.
 */
#include "common/folder_ops.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "support/temp_drive.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace veld;
using namespace Qt::StringLiterals;

namespace {

// The website folder in Windows form with no trailing backslash; put() adds the separator itself,
// and several tests check that the routines append one to their copy.
const QString kSite = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop");

// gtest builds a new fixture for each test, so each test gets its own TempDrive member.
class FolderOps : public ::testing::Test {
protected:
    test::TempDrive drive;

    // The relative path is joined to kSite with one backslash, so "media\\img\\a.gif" lands at
    // kSite\media\img\a.gif; the default content is the single byte "x".
    void put(const QString &relative, const QByteArray &bytes = "x")
    {
        drive.put(kSite + u'\\' + relative, bytes);
    }
    // Makes the folder and its parents straight on the host side through drive.host, outside the
    // files layer the routines use.
    void mkdir(const QString &windowsPath) { QDir().mkpath(drive.host(windowsPath)); }
    bool has(const QString &windowsPath) const { return files::exists(windowsPath); }
    // Lists only the files of one folder, not its subfolders; the tests compare the result with
    // lists in a fixed order, so the order files::list returns matters.
    QStringList names(const QString &folder) const
    {
        return files::list(folder, files::ListKind::AllFiles);
    }
};

// ---- Normalize_Site_Folder ----

TEST_F(FolderOps, NormalizeAppendsBackslashClearsReadOnlyAndSetsFlagsByFolder)
{
    // A site named after a media folder sets flags only by where files lie.
    const QString site = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\audio img video");
    // One file at the top, one in media\img and a Thumbs.db in media\video; both real files are
    // made read-only so the pass must clear each of them.
    drive.put(site + u"\\index.htm"_s, "x");
    drive.put(site + u"\\media\\img\\logo.gif"_s, "x");
    drive.put(site + u"\\media\\video\\Thumbs.db"_s, "x");
    files::setReadOnly(site + u"\\index.htm"_s);
    files::setReadOnly(site + u"\\media\\img\\logo.gif"_s);

    // A copy without a trailing backslash; the call appends one in place, which the first check
    // confirms.
    QString folder = site;
    EXPECT_TRUE(Normalize_Site_Folder(folder, false));

    EXPECT_EQ(folder, site + u'\\');
    EXPECT_FALSE(files::isReadOnly(site + u"\\index.htm"_s));
    EXPECT_FALSE(files::isReadOnly(site + u"\\media\\img\\logo.gif"_s));
    // Only media\img holds a real media file, so only its flag goes true; "audio" and "video" in
    // the site's own name set nothing.
    EXPECT_TRUE(bMediaImg);
    EXPECT_FALSE(bMediaVideo); // Thumbs.db is no media file
    EXPECT_FALSE(bMediaAudio);
}

// Normalize only ever sets the media flags, and it skips Thumbs.db in upper or lower case alike.
TEST_F(FolderOps, NormalizeNeverClearsFlagsAndIgnoresThumbsInAnyCase)
{
    put(u"media\\audio\\THUMBS.DB"_s);
    put(u"media\\img\\thumbs.db"_s);
    // Set before the call and still true afterwards, although media\audio holds nothing but
    // THUMBS.DB.
    bMediaAudio = true; // the caller's reset is its own duty
    QString folder = kSite + u'\\';
    Normalize_Site_Folder(folder, false);
    EXPECT_TRUE(bMediaAudio);
    EXPECT_FALSE(bMediaImg);
    // A folder that already ends in a backslash gets no second one.
    EXPECT_EQ(folder, kSite + u'\\');
}

// Blanks in file names become hyphens only when the second argument is true, in the top folder and
// in each media folder.
TEST_F(FolderOps, NormalizeRenamesBlanksPerFolderOnlyWhenAsked)
{
    put(u"my song.mp3"_s, "top");
    put(u"media\\audio\\my song.mp3"_s, "audio");
    put(u"media\\img\\a b c.gif"_s, "img");

    QString folder = kSite;
    Normalize_Site_Folder(folder, false);
    // With false, both spaced names are still there after the pass.
    EXPECT_TRUE(has(kSite + u"\\my song.mp3"_s));
    EXPECT_TRUE(has(kSite + u"\\media\\audio\\my song.mp3"_s));

    Normalize_Site_Folder(folder, true);
    // Only the hyphenated name remains, so this is a rename, not a copy; "a b c.gif" turns into
    // "a-b-c.gif", one hyphen for each blank.
    EXPECT_EQ(names(kSite), QStringList{u"my-song.mp3"_s});
    EXPECT_EQ(names(kSite + u"\\media\\audio"_s), QStringList{u"my-song.mp3"_s});
    EXPECT_EQ(names(kSite + u"\\media\\img"_s), QStringList{u"a-b-c.gif"_s});
    // Both files become "my-song.mp3", so the distinct contents show that each was renamed within
    // its own folder rather than one replacing the other.
    EXPECT_EQ(drive.bytes(kSite + u"\\my-song.mp3"_s), "top");
    EXPECT_EQ(drive.bytes(kSite + u"\\media\\audio\\my-song.mp3"_s), "audio");
}

// Files whose names begin with a dot and folders other than the media ones are outside the pass;
// their read-only marks staying set show they were never visited.
TEST_F(FolderOps, NormalizeLeavesHiddenFilesAndOtherFoldersAlone)
{
    put(u".hidden file"_s);
    put(u"extra\\inner file.txt"_s);
    files::setReadOnly(kSite + u"\\.hidden file"_s);
    files::setReadOnly(kSite + u"\\extra\\inner file.txt"_s);
    QString folder = kSite;
    Normalize_Site_Folder(folder, true);
    EXPECT_TRUE(files::isReadOnly(kSite + u"\\.hidden file"_s));
    EXPECT_TRUE(files::isReadOnly(kSite + u"\\extra\\inner file.txt"_s));
}

TEST_F(FolderOps, NormalizeStopsSilentlyAtAFileItCannotRename)
{
    // Read-only "a b.gif": its copy is made, the delete fails, the pass ends.
    put(u"media\\img\\a b.gif"_s);
    // z.gif sorts after "a b.gif", so its read-only mark surviving shows that the pass ended at
    // the failure rather than moving on.
    put(u"media\\img\\z.gif"_s);
    files::setReadOnly(kSite + u"\\media\\img\\a b.gif"_s);
    files::setReadOnly(kSite + u"\\media\\img\\z.gif"_s);

    QString folder = kSite;
    // A failed rename gives false rather than an exception, and both the hyphenated copy and the
    // original stay behind.
    EXPECT_FALSE(Normalize_Site_Folder(folder, true));
    EXPECT_TRUE(has(kSite + u"\\media\\img\\a-b.gif"_s));
    EXPECT_TRUE(has(kSite + u"\\media\\img\\a b.gif"_s));
    EXPECT_TRUE(files::isReadOnly(kSite + u"\\media\\img\\z.gif"_s));
    // The flag stays false because the pass ended before the media flags were set.
    EXPECT_FALSE(bMediaImg);
}

// A folder that is not there throws FileError, and the variable keeps its value without an added
// backslash.
TEST_F(FolderOps, NormalizeRaisesAMissingFolderAndKeepsTheVariable)
{
    QString folder = kSite + u"\\Nowhere"_s;
    EXPECT_THROW(Normalize_Site_Folder(folder, false), FileError);
    EXPECT_EQ(folder, kSite + u"\\Nowhere"_s);
}

// ---- Copy_Website_Folder ----

TEST_F(FolderOps, CopyOnlyPagesTakesHtmPagesAndTheThreeMediaFoldersWhole)
{
    // Expected outcome: the three top-level pages below arrive, and vuota.htm, the .bak file,
    // page.html, script.js and sub\z.htm stay behind.
    const QString system = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Vantomar_System");
    const QString target = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\New");
    for (const QString &f : {u"\u00E7index.htm"_s, u"_\u00E7Menu.htm"_s, u"\u00A7_4_Page.HTM"_s,
                             u"vuota.htm"_s, u"VUOTA.HTM.bak"_s, u"page.html"_s,
                             u"script.js"_s, u"media\\img\\f_dex.gif"_s,
                             u"media\\img\\any name.txt"_s, u"media\\audio\\beep.wav"_s,
                             u"media\\img\\deep\\x.gif"_s, u"media\\other\\y.gif"_s,
                             u"sub\\z.htm"_s})
        drive.put(system + u'\\' + f, "x");
    // Made read-only so that the last check can prove the copy loses the attribute.
    files::setReadOnly(system + u"\\media\\img\\f_dex.gif"_s);
    // The target must exist beforehand; CopyIntoAMissingTargetDoesNothing shows that a missing
    // target gets nothing.
    mkdir(target);

    QString source = system;
    QString to = target;
    // The third argument false keeps the top-level files in the copy; the fourth, true, limits
    // them to pages.
    EXPECT_TRUE(Copy_Website_Folder(source, to, false, true));

    // Both the source and the target variables gain a trailing backslash.
    EXPECT_EQ(source, system + u'\\');
    EXPECT_EQ(to, target + u'\\');
    EXPECT_EQ(files::list(target, files::ListKind::AllFiles),
              (QStringList{u"_\u00E7Menu.htm"_s, u"\u00A7_4_Page.HTM"_s, u"\u00E7index.htm"_s}));
    // Only media is made at the top, holding audio, img and video; video is created although the
    // source has none, and media\other is not copied.
    EXPECT_EQ(files::list(target, files::ListKind::Folders), QStringList{u"media"_s});
    EXPECT_EQ(files::list(target + u"\\media"_s, files::ListKind::Folders),
              (QStringList{u"audio"_s, u"img"_s, u"video"_s}));
    // Media files are copied by name as they are, blank included, with no renaming.
    EXPECT_EQ(names(target + u"\\media\\img"_s),
              (QStringList{u"any name.txt"_s, u"f_dex.gif"_s}));
    EXPECT_EQ(names(target + u"\\media\\audio"_s), QStringList{u"beep.wav"_s});
    EXPECT_FALSE(files::isReadOnly(target + u"\\media\\img\\f_dex.gif"_s));
}

// No mkdir here: drive.put makes the target folder while placing the old index.htm, which the copy
// then overwrites.
TEST_F(FolderOps, CopyAllFilesOverwritesAndMakesNoMediaWithoutSource)
{
    const QString target = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Copy\\");
    put(u"index.htm"_s, "new");
    put(u"data.txt"_s, "data");
    drive.put(target + u"index.htm"_s, "old");

    QString source = kSite;
    QString to = target;
    Copy_Website_Folder(source, to, false, false);
    EXPECT_EQ(drive.bytes(target + u"index.htm"_s), "new");
    EXPECT_EQ(drive.bytes(target + u"data.txt"_s), "data");
    // The source has no media folder, so no media folder is made in the target.
    EXPECT_FALSE(has(target + u"media"_s));
}

// With the third argument true, top-level files are skipped and only the media folders are copied,
// with the missing audio folder created in the target.
TEST_F(FolderOps, CopySkippingRootFilesTakesOnlyMedia)
{
    const QString target = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Copy");
    put(u"index.htm"_s);
    put(u"media\\video\\clip.avi"_s);
    mkdir(target);
    QString source = kSite;
    QString to = target;
    Copy_Website_Folder(source, to, true, false);
    EXPECT_FALSE(has(target + u"\\index.htm"_s));
    EXPECT_TRUE(has(target + u"\\media\\video\\clip.avi"_s));
    EXPECT_TRUE(files::folderExists(target + u"\\media\\audio"_s));
}

// A missing target gives false and is not created, whichever way the skip flag is set.
TEST_F(FolderOps, CopyIntoAMissingTargetDoesNothing)
{
    put(u"index.htm"_s);
    put(u"media\\img\\a.gif"_s);
    const QString target = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Missing");
    for (bool skipRoot : {false, true}) {
        QString source = kSite;
        QString to = target;
        EXPECT_FALSE(Copy_Website_Folder(source, to, skipRoot, false));
        EXPECT_FALSE(has(target));
    }
}

TEST_F(FolderOps, NamesWindowsRefusesMadeByOtherProgramsAreCopiedAndRemoved)
{
    // Another program put files whose names Windows refuses into the website.
    put(u"index.htm"_s);
    put(u"media\\img\\a.gif"_s);
    // These names are written straight on the host with QFile, beside the files layer, which works
    // in Windows-form paths.
    const QString img = drive.host(kSite + u"\\media\\img"_s);
    for (const QString &name : {u"Shot 10:20:30.png"_s, u"why?.gif"_s}) {
        QFile f(img + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name.toUtf8());
    }
    // The listing reports such names unchanged.
    EXPECT_EQ(names(kSite + u"\\media\\img"_s), (QStringList{u"a.gif"_s, u"Shot 10:20:30.png"_s, u"why?.gif"_s}));

    struct Case {
        const char *what;
        QString target;
        QStringList images;
    };
    const QString hostTarget = drive.root() + u"/export"_s;
    QDir().mkpath(hostTarget);
    // A target in the Vantomar tree gets cleaned names: ':' and '?' each become '-' and letters
    // are lowered. A target given as the Windows form of a host folder keeps every name unchanged.
    const Case cases[] = {
        {"into a website: cleaned names", u"C:\\Vantomar_Folder\\Vantomar\\Copy"_s,
         {u"a.gif"_s, u"shot-10-20-30.png"_s, u"why-.gif"_s}},
        {"into a host folder: the names as they are", drives::toWindowsPath(hostTarget),
         {u"a.gif"_s, u"Shot 10:20:30.png"_s, u"why?.gif"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        mkdir(c.target);
        QString source = kSite;
        QString to = c.target;
        EXPECT_TRUE(Copy_Website_Folder(source, to, false, false));
        EXPECT_EQ(names(c.target + u"\\media\\img"_s), c.images);
        // images[1] is the screenshot entry in both rows; its bytes are the original name, which
        // ties the cleaned file to its source.
        EXPECT_EQ(drive.bytes(c.target + u"\\media\\img\\"_s + c.images[1]), "Shot 10:20:30.png");
    }

    // Removal must also get through the files whose names Windows refuses.
    QString folder = kSite;
    EXPECT_TRUE(Remove_Project_Site_Folder(folder));
    EXPECT_FALSE(has(kSite));
}

// ---- Remove_Project_Site_Folder ----

TEST_F(FolderOps, RemoveDeletesPagesMediaAndTheFolder)
{
    put(u"index.htm"_s);
    put(u"\u00E7index.htm"_s);
    put(u"media\\img\\a.gif"_s);
    put(u"media\\audio\\b.wav"_s);
    mkdir(kSite + u"\\media\\video"_s);
    QString folder = kSite;
    EXPECT_TRUE(Remove_Project_Site_Folder(folder));
    EXPECT_EQ(folder, kSite + u'\\');
    EXPECT_FALSE(has(kSite));
    EXPECT_TRUE(files::folderExists(QStringLiteral("C:\\Vantomar_Folder\\Vantomar")));
}

TEST_F(FolderOps, RemoveStopsWhereWindowsWould)
{
    struct Case {
        const char *what;
        QString extra; // what blocks the removal
        bool readOnly;
        bool topFilesGone; // b.htm deleted before the stop
        bool imgGone;
        bool mediaGone;
    };
    // Read-only a.htm sorts before b.htm, so the stop comes before anything is deleted. A folder
    // inside media leaves media but img is already gone. An extra top-level folder or a hidden
    // file blocks only the removal of the website folder itself.
    const Case cases[] = {
        {"extra sub-folder", u"extra\\x.txt"_s, false, true, true, true},
        {"hidden file", u".hidden"_s, false, true, true, true},
        {"read-only page listed first", u"a.htm"_s, true, false, false, false},
        {"folder inside media", u"media\\more\\x.gif"_s, false, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        put(u"b.htm"_s);
        put(u"media\\img\\a.gif"_s);
        put(c.extra);
        if (c.readOnly)
            files::setReadOnly(kSite + u'\\' + c.extra);
        QString folder = kSite;
        // Every row fails, and the website folder is still there afterwards.
        EXPECT_FALSE(Remove_Project_Site_Folder(folder));
        EXPECT_TRUE(has(kSite));
        EXPECT_EQ(!has(kSite + u"\\b.htm"_s), c.topFilesGone);
        EXPECT_EQ(!has(kSite + u"\\media\\img"_s), c.imgGone);
        EXPECT_EQ(!has(kSite + u"\\media"_s), c.mediaGone);
        // The same drive serves every row, so the host tree is cleared to let the next row start
        // empty.
        QDir(drive.host(kSite)).removeRecursively();
    }
}

// A missing folder counts as success, unlike Normalize, and the variable still gains its
// backslash.
TEST_F(FolderOps, RemoveOfAMissingFolderDoesNothing)
{
    QString folder = kSite + u"\\Nowhere"_s;
    EXPECT_TRUE(Remove_Project_Site_Folder(folder));
    EXPECT_EQ(folder, kSite + u"\\Nowhere\\"_s);
}

// ---- Symbolic links inside a website ----

// Every entry below a host folder: relative path -> kind, mode and content (or
// where a link leads), to prove a folder untouched.
QMap<QString, QString> snapshot(const QString &hostFolder)
{
    // Keys are paths relative to hostFolder, so snapshots of the same folder taken at different
    // times compare equal.
    QMap<QString, QString> out;
    // Hidden and System include dot files; without FollowSymlinks, linked folders are listed but
    // not entered.
    QDirIterator it(hostFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        struct stat st;
        ::lstat(QFile::encodeName(info.filePath()).constData(), &st);
        // lstat reports the entry's own mode, not the mode of what a link leads to, printed in
        // base 8; an owner and group readable regular file gives 100440.
        QString what = QString::number(st.st_mode, 8) + u' ';
        if (info.isSymLink()) {
            what += u"-> "_s + info.symLinkTarget();
        } else if (info.isFile()) {
            QFile f(info.filePath());
            f.open(QIODevice::ReadOnly);
            what += QString::fromUtf8(f.readAll());
        }
        out.insert(QDir(hostFolder).relativeFilePath(info.filePath()), what);
    }
    return out;
}

// Adds links to the website: three lead to an outside folder that the tests must leave untouched,
// one leads to a file inside the website.
class FolderLinks : public FolderOps {
protected:
    QString outside; // a host folder beside the drives that nothing may change

    void SetUp() override
    {
        // The outside folder sits below the drive root, so routines that only reach it through a
        // link.
        outside = drive.root() + u"/outside"_s;
        // Each file is made read-only after writing, and its content is "outside " followed by its
        // path, distinct for each file.
        for (const QString &f : {u"audio/song.mp3"_s, u"page.htm"_s, u"pic.gif"_s, u"media/img/o.gif"_s}) {
            QDir().mkpath(QFileInfo(outside + u'/' + f).path());
            QFile file(outside + u'/' + f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("outside " + f.toUtf8());
            file.close();
            // Read-only, so a pass that makes files writable shows up.
            ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
        put(u"index.htm"_s, "home");
        put(u"media\\img\\real.gif"_s, "real");
        mkdir(kSite + u"\\media\\video"_s);
        // Link paths are in host form with '/' separators.
        link(u"media/audio"_s, outside + u"/audio"_s);         // a linked media folder
        link(u"media/img/linked.gif"_s, outside + u"/pic.gif"_s); // a linked picture
        link(u"\u00A7_4_Twin.htm"_s, outside + u"/page.htm"_s);  // a linked twin
        // A relative target resolves against the link's own folder, here media/img.
        link(u"media/img/alias.gif"_s, u"real.gif"_s);           // a link inside the website
        before = snapshot(outside);
        // Seven entries: the four files plus the folders audio, media and media/img.
        ASSERT_EQ(before.size(), 7);
    }
    void link(const QString &relative, const QString &to)
    {
        // symlink returns 0 on success; a failed ASSERT in a void helper ends only this helper,
        // not SetUp.
        ASSERT_EQ(::symlink(QFile::encodeName(to).constData(),
                            QFile::encodeName(drive.host(kSite) + u'/' + relative).constData()), 0);
    }
    QMap<QString, QString> before;
};

// Even with renaming on, the outside folder keeps its contents and read-only modes, the links stay
// links, and a linked media folder does not count as the website's.
TEST_F(FolderLinks, NormalizeLeavesLinksAndWhatTheyLeadToAlone)
{
    QString folder = kSite;
    EXPECT_TRUE(Normalize_Site_Folder(folder, true));
    EXPECT_EQ(snapshot(outside), before);
    EXPECT_TRUE(files::isLink(kSite + u"\\media\\img\\linked.gif"_s));
    EXPECT_TRUE(files::isLink(kSite + u"\\\u00A7_4_Twin.htm"_s));
    EXPECT_FALSE(bMediaAudio) << "a linked media folder is not the website's";
}

// Outside links make the copy return false, yet files and inside links are still copied; the
// linked twin page, linked.gif and the linked audio folder are not.
TEST_F(FolderLinks, CopyKeepsInsideLinksAndRefusesOutsideOnes)
{
    const QString target = u"C:\\Vantomar_Folder\\Vantomar\\Copy"_s;
    mkdir(target);
    QString source = kSite;
    QString to = target;
    EXPECT_FALSE(Copy_Website_Folder(source, to, false, false)) << "outside links are refused";
    EXPECT_EQ(snapshot(outside), before);
    EXPECT_EQ(names(target), QStringList{u"index.htm"_s});
    EXPECT_FALSE(has(target + u"\\media\\audio"_s));
    EXPECT_EQ(names(target + u"\\media\\img"_s), (QStringList{u"alias.gif"_s, u"real.gif"_s}));
    // The inside link is a link in the copy, leading to the copy's own file.
    EXPECT_TRUE(files::isLink(target + u"\\media\\img\\alias.gif"_s));
    // canonicalFilePath resolves links, so equal paths show that the copied alias leads to the
    // copy's real.gif.
    EXPECT_EQ(QFileInfo(drive.host(target + u"\\media\\img\\alias.gif"_s)).canonicalFilePath(),
              QFileInfo(drive.host(target + u"\\media\\img\\real.gif"_s)).canonicalFilePath());
}

// A save through a link that leads outside replaces the link with a plain file, while a save
// through the inside link writes into real.gif and keeps the link.
TEST_F(FolderLinks, SavesReplaceALinkLeadingOutsideAndWriteThroughOneInside)
{
    files::writeText(kSite + u"\\\u00A7_4_Twin.htm"_s, u"typed"_s);
    files::writeAllBytes(kSite + u"\\media\\img\\linked.gif"_s, "new picture");
    files::writeAllBytes(kSite + u"\\media\\img\\alias.gif"_s, "through");
    EXPECT_EQ(snapshot(outside), before);
    EXPECT_FALSE(files::isLink(kSite + u"\\\u00A7_4_Twin.htm"_s));
    // writeText ends the text with CRLF.
    EXPECT_EQ(drive.bytes(kSite + u"\\\u00A7_4_Twin.htm"_s), "typed\r\n");
    EXPECT_EQ(drive.bytes(kSite + u"\\media\\img\\linked.gif"_s), "new picture");
    EXPECT_TRUE(files::isLink(kSite + u"\\media\\img\\alias.gif"_s));
    EXPECT_EQ(drive.bytes(kSite + u"\\media\\img\\real.gif"_s), "through");
}

// Removal deletes the links themselves and leaves whatever they lead to.
TEST_F(FolderLinks, RemoveRemovesTheLinksThemselves)
{
    QString folder = kSite;
    EXPECT_TRUE(Remove_Project_Site_Folder(folder));
    EXPECT_FALSE(QFileInfo::exists(drive.host(kSite)));
    EXPECT_EQ(snapshot(outside), before);

    // A website folder that is itself a link: the link goes, its folder stays.
    const QString linked = u"C:\\Vantomar_Folder\\Vantomar\\Linked"_s;
    // The website folder itself is a link to the outside folder.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(drive.host(linked)).constData()), 0);
    folder = linked;
    EXPECT_TRUE(Remove_Project_Site_Folder(folder));
    EXPECT_FALSE(QFileInfo(drive.host(linked)).isSymLink());
    EXPECT_EQ(snapshot(outside), before);
}

// ---- Get_Special_Folder_Path ----

TEST_F(FolderOps, SpecialFolderPathIsTheShellsFolderInWindowsForm)
{
    // The result for 5 must convert back to Qt's writable documents location, with no trailing
    // backslash or embedded NUL; an unknown id such as 9999 gives an empty string.
    const QString documents = Get_Special_Folder_Path(5);
    ASSERT_FALSE(documents.isEmpty());
    EXPECT_FALSE(documents.endsWith(u'\\'));
    EXPECT_FALSE(documents.contains(QChar(u'\0')));
    EXPECT_EQ(drives::toHostPath(documents),
              QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    EXPECT_EQ(Get_Special_Folder_Path(9999), QString());
}

} // namespace
