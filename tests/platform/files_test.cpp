/*
 * Exercises a layer that lets code written against Windows paths run on a Unix host: drive letters
 * map to folders under a drive root, names are found without regard to case, text goes to disk in
 * a single-byte code page with CRLF line ends, and failures throw FileError carrying a numbered
 * error. Most tests make a fresh test::TempDrive, place files through it (put) or straight on the
 * host, call the files and drives functions with Windows paths, and then check the host file
 * system directly, often byte for byte. Beyond that they cover listing order and patterns,
 * FolderCopy, StagedFiles, and the folder listings kept for case-free lookup, including within a
 * ListingPass. They also cover full-disk failures on a SmallDisk, mapping host paths back to
 * Windows form, and where the drive root comes from. Tests that need a mounted SmallDisk skip
 * themselves when it cannot be mounted, and several steps sleep because kept listings are checked
 * against a folder's change time.
 */
#include "platform/files/drive_map.h"
#include "platform/files/ansi_text.h"
#include "platform/files/file_error.h"
#include "platform/files/listing_pass.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "support/small_disk.h"
#include "support/temp_drive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace veld;
using veld::test::SmallDisk;

// Readable failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
// gtest picks up these PrintTo overloads when it prints a failed comparison, so a QStringList
// shows as, for example, {a.htm, b.htm} instead of raw object bytes.
static void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace {

// The error number a call throws, 0 when it throws none.
int errorOf(const std::function<void()> &call)
{
    // Only FileError is caught; any other exception escapes and fails the test, so a 0 here means
    // the call returned normally.
    try {
        call();
    } catch (const FileError &e) {
        // The number is the one the tests compare against, such as 53 or 76; describe() below
        // turns numbers into text.
        return e.number();
    }
    return 0;
}

// Raw names of a host folder, as the file system stores them.
QList<QByteArray> rawNames(const QString &hostFolder)
{
    // Filled in readdir order, which is not sorted, so callers compare whole lists only when a
    // folder holds a single entry.
    QList<QByteArray> names;
    // Reads the folder with opendir/readdir rather than QDir, so names come back as the bytes
    // stored on disk, undecoded and with their exact case.
    DIR *dir = ::opendir(QFile::encodeName(hostFolder).constData());
    // A missing folder yields an empty list rather than an error.
    if (!dir)
        return names;
    while (dirent *e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        // readdir also reports the folder itself and its parent; both are dropped.
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    return names;
}

void makeFolders(const QString &path)
{
    // Expects a path such as "C:\Shop\A": left(2) keeps "C:" and mid(3) skips "C:\", so the loop
    // makes "C:\Shop" and then "C:\Shop\A", each only if it is missing.
    QString sofar = path.left(2);
    for (const QString &part : path.mid(3).split(u'\\', Qt::SkipEmptyParts)) {
        sofar += u'\\' + part;
        // The existence check is needed because makeFolder on an existing folder throws error 75
        // (see ErrorNumbers).
        if (!files::folderExists(sofar))
            files::makeFolder(sofar);
    }
}

} // namespace

TEST(Files, TwinLandsUnderTheDriveRootAndReadsUnderAnyCase)
{
    test::TempDrive drive;
    // The folders are made one level at a time, because makeFolder fails when a parent is missing.
    makeFolders(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop"));
    const QString text = QStringLiteral("<P>Price 5 € § ok</P>");
    // writeText appends CRLF to the text, which is why the host bytes and the read-back text below
    // end in "\r\n".
    files::writeText(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\§_4_Products.htm"), text);

    const QString hostFolder = drive.root() + QStringLiteral("/C/Vantomar_Folder/Vantomar/Shop");
    // The host name keeps the exact case it was given, in the host's file-name encoding, while the
    // contents below use one code-page byte per character.
    EXPECT_EQ(rawNames(hostFolder), QList<QByteArray>{QByteArray("\xC2\xA7_4_Products.htm")});
    QFile host(hostFolder + QStringLiteral("/§_4_Products.htm"));
    ASSERT_TRUE(host.open(QIODevice::ReadOnly));
    // Both the euro sign and the section sign become single code-page bytes in the contents.
    EXPECT_EQ(host.readAll(), QByteArray("<P>Price 5 \x80 \xA7 ok</P>\r\n"));

    // Every component is spelled in a different case from the stored names; the lookups below must
    // still find the one file.
    const QString otherCase = QStringLiteral("C:\\VANTOMAR_FOLDER\\vantomar\\shop\\§_4_products.htm");
    EXPECT_TRUE(files::fileExists(otherCase));
    EXPECT_EQ(files::readAllText(otherCase), text + QStringLiteral("\r\n"));
    // toHostPath resolves each component to its stored spelling, so it equals the name QFile was
    // opened with.
    EXPECT_EQ(drives::toHostPath(otherCase), host.fileName());

    // Rewriting under another spelling replaces the same file, keeping its name.
    files::writeAllText(otherCase, QStringLiteral("x"));
    EXPECT_EQ(rawNames(hostFolder), QList<QByteArray>{QByteArray("\xC2\xA7_4_Products.htm")});
    // writeAllText adds no line end, unlike writeText, so the file holds just "x".
    EXPECT_EQ(drive.bytes(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\§_4_Products.htm")),
              QByteArray("x"));
}

// A file that already holds the bytes is left as it is (its date too, so an
// Update does not send it); anything else standing there is replaced, a pipe
// included, without waiting on it.
TEST(Files, WriteIfChangedLeavesOnlyTheSameBytesAlone)
{
    test::TempDrive drive;
    makeFolders(QStringLiteral("C:\\Shop"));
    const QString path = QStringLiteral("C:\\Shop\\Łódź.htm");
    const QByteArray hostPath = QFile::encodeName(drive.root() + QStringLiteral("/C/Shop/Łódź.htm"));
    // Uses lstat, which reports the entry itself, and returns 0 when nothing stands at the path,
    // so in the "nothing" case old is 0 and any new file counts as a change.
    auto inode = [&] {
        struct stat st {};
        return ::lstat(hostPath.constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    struct Case {
        const char *what;
        std::function<void()> before; // what stands at the path
        bool written;
    };
    // The cases run in order, and each before() sets the state from scratch, because the previous
    // loop always leaves "<P>a\r\n" at the path.
    const Case cases[] = {
        {"nothing", [&] { ::unlink(hostPath.constData()); }, true},
        {"the same bytes", [&] { files::writeAllBytes(path, QByteArray("<P>a\r\n")); }, false},
        {"other bytes of the same length", [&] { files::writeAllBytes(path, QByteArray("<P>b\r\n")); }, true},
        {"a longer file", [&] { files::writeAllBytes(path, QByteArray("<P>a\r\n<P>b\r\n")); }, true},
        {"a shorter file", [&] { files::writeAllBytes(path, QByteArray("<P>")); }, true},
        {"a pipe", [&] {
             ::unlink(hostPath.constData());
             // ASSERT_EQ inside the lambda returns only from the lambda; the failure is still
             // recorded.
             ASSERT_EQ(::mkfifo(hostPath.constData(), 0644), 0);
         }, true},
    };
    for (const Case &c : cases) {
        c.before();
        const ino_t old = inode();
        // The text "<P>a" is compared in its stored form "<P>a\r\n", which is why the six-byte
        // "the same bytes" case is the one left unwritten.
        EXPECT_EQ(files::writeTextIfChanged(path, QStringLiteral("<P>a")), c.written) << c.what;
        EXPECT_EQ(drive.bytes(path), QByteArray("<P>a\r\n")) << c.what;
        // A write gives the path a new inode, so the file is replaced by a new one rather than
        // rewritten in place; an unchanged file keeps its inode, and with it its date.
        EXPECT_EQ(inode() == old, !c.written) << c.what;
    }
    // The name ends in ".htm" but is a folder; writeTextIfChanged throws rather than replacing it.
    files::makeFolder(QStringLiteral("C:\\Shop\\Folder.htm"));
    EXPECT_THROW(files::writeTextIfChanged(QStringLiteral("C:\\Shop\\Folder.htm"), QStringLiteral("x")), FileError);
}

TEST(Files, ErrorNumbers)
{
    test::TempDrive drive;
    // put makes the missing parent folders itself, including media\img below, so no makeFolder is
    // needed.
    drive.put(QStringLiteral("C:\\Site\\page.htm"), "page");
    drive.put(QStringLiteral("C:\\Site\\other.htm"), "other");
    drive.put(QStringLiteral("C:\\Site\\media\\img\\a.jpg"), "jpg");

    // Each case records the number its call throws; a table keeps one failing case from hiding the
    // rest.
    const struct {
        const char *what;
        std::function<void()> call;
        int number;
    } cases[] = {
        {"read a missing file", [] { files::readAllBytes(QStringLiteral("C:\\Site\\none.htm")); }, 53},
        {"read in a missing folder", [] { files::readAllText(QStringLiteral("C:\\Nope\\page.htm")); }, 76},
        {"read a folder", [] { files::readAllBytes(QStringLiteral("C:\\Site\\media")); }, 53},
        {"write in a missing folder", [] { files::writeText(QStringLiteral("C:\\Nope\\page.htm"), QStringLiteral("x")); }, 76},
        {"write over a folder", [] { files::writeText(QStringLiteral("C:\\Site\\media"), QStringLiteral("x")); }, 75},
        {"append in a missing folder", [] { files::appendText(QStringLiteral("C:\\Nope\\log.txt"), QStringLiteral("x")); }, 76},
        {"delete a missing file", [] { files::deleteFile(QStringLiteral("C:\\Site\\none.htm")); }, 53},
        {"delete in a missing folder", [] { files::deleteFile(QStringLiteral("C:\\Nope\\none.htm")); }, 76},
        {"rename onto an existing file", [] { files::renameFile(QStringLiteral("C:\\Site\\page.htm"), QStringLiteral("C:\\Site\\OTHER.htm")); }, 58},
        {"rename a missing file", [] { files::renameFile(QStringLiteral("C:\\Site\\none.htm"), QStringLiteral("C:\\Site\\new.htm")); }, 53},
        {"rename into a missing folder", [] { files::renameFile(QStringLiteral("C:\\Site\\page.htm"), QStringLiteral("C:\\Nope\\page.htm")); }, 76},
        {"make an existing folder", [] { files::makeFolder(QStringLiteral("C:\\site\\MEDIA")); }, 75},
        {"make a folder in a missing one", [] { files::makeFolder(QStringLiteral("C:\\Nope\\Sub")); }, 76},
        {"remove a folder that is not empty", [] { files::removeFolder(QStringLiteral("C:\\Site\\media\\img")); }, 75},
        {"remove a missing folder", [] { files::removeFolder(QStringLiteral("C:\\Site\\none")); }, 76},
        {"size of a missing file", [] { files::fileSize(QStringLiteral("C:\\Site\\none.htm")); }, 53},
        {"copy a missing file", [] { files::copyFile(QStringLiteral("C:\\Site\\none.htm"), QStringLiteral("C:\\Site\\x.htm")); }, 53},
        {"copy into a missing folder", [] { files::copyFile(QStringLiteral("C:\\Site\\page.htm"), QStringLiteral("C:\\Nope\\x.htm")); }, 76},
        {"copy a file onto itself", [] { files::copyFile(QStringLiteral("C:\\Site\\page.htm"), QStringLiteral("C:\\SITE\\PAGE.HTM")); }, 70},
        {"drive letter without a folder", [] { files::readAllBytes(QStringLiteral("Q:\\page.htm")); }, 68},
        {"relative path", [] { files::readAllBytes(QStringLiteral("page.htm")); }, 76},
        {"drive-relative path", [] { files::readAllBytes(QStringLiteral("C:page.htm")); }, 76},
        {"name Windows refuses", [] { files::writeText(QStringLiteral("C:\\Site\\a?b.htm"), QStringLiteral("x")); }, 52},
    };
    // Read against describe() below: 53 is file not found, 76 is path not found (missing folders,
    // relative and drive-relative paths), 75 is an access error (a folder in the way, or one that
    // is not empty), and 58 is a name clash found without regard to case ("OTHER.htm" against
    // "other.htm"). An unmapped drive letter gives 68, and copying a file onto itself under
    // another spelling gives 70, permission denied.
    for (const auto &c : cases)
        EXPECT_EQ(errorOf(c.call), c.number) << c.what;

    // Nothing was lost or made by the failures.
    EXPECT_EQ(files::readAllBytes(QStringLiteral("C:\\Site\\page.htm")), QByteArray("page"));
    EXPECT_EQ(files::readAllBytes(QStringLiteral("C:\\Site\\other.htm")), QByteArray("other"));
    // None of the failed writes, makes or renames into C:\Nope created that folder on the host.
    EXPECT_FALSE(QFileInfo::exists(drive.root() + QStringLiteral("/C/Nope")));

    try {
        files::readAllBytes(QStringLiteral("C:\\Site\\none.htm"));
        // FAIL() returns from the test, so the catch block runs only when the read threw.
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("File not found"));
        // path() keeps the Windows path as the caller spelled it, not the host path.
        EXPECT_EQ(e.path(), QStringLiteral("C:\\Site\\none.htm"));
    }
    // describe() is static and turns a number into its text without any failure being thrown.
    EXPECT_EQ(FileError::describe(58), QStringLiteral("File already exists"));
    EXPECT_EQ(FileError::describe(61), QStringLiteral("Disk full"));
    EXPECT_EQ(FileError::describe(68), QStringLiteral("Device unavailable"));
    EXPECT_EQ(FileError::describe(70), QStringLiteral("Permission denied"));
    EXPECT_EQ(FileError::describe(75), QStringLiteral("Path/File access error"));
    EXPECT_EQ(FileError::describe(76), QStringLiteral("Path not found"));
}

TEST(Files, AnsiCodePage)
{
    QByteArray all;
    // All 256 byte values go in; each decodes to exactly one character, and encoding gives the
    // same bytes back, the undefined ones included.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString decoded = files::decodeAnsi(all);
    ASSERT_EQ(decoded.size(), 256);
    EXPECT_EQ(files::encodeAnsi(decoded), all);

    EXPECT_EQ(files::decodeAnsi("\x80\xA7\xE7\x92\x9F"), QStringLiteral("€§ç’Ÿ"));
    // The whole block 0x80-0x9F, the defined bytes in order.
    QByteArray block;
    for (int b = 0x80; b <= 0x9F; ++b) {
        // 32 bytes in the range minus the five undefined ones leaves 27 bytes, matched one to one
        // by the 27 characters below.
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            block.append(char(b));
    }
    EXPECT_EQ(files::decodeAnsi(block), QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"));
    // The five bytes the code page leaves undefined keep their own code point.
    EXPECT_EQ(files::decodeAnsi("\x81\x8D\x8F\x90\x9D"), QStringLiteral("\u0081\u008D\u008F\u0090\u009D"));
    EXPECT_EQ(files::encodeAnsi(QStringLiteral("€ §")), QByteArray("\x80 \xA7"));
    // Latin-1 text alone, long enough to be converted many characters at a time.
    const QByteArray latin = QByteArray("caf\xE9 \xA7 \xFF \xA0 ").repeated(9);
    EXPECT_EQ(files::decodeAnsi(latin), QStringLiteral("café § ÿ \u00a0 ").repeated(9));
    EXPECT_EQ(files::encodeAnsi(QStringLiteral("café § ÿ \u00a0 ").repeated(9)), latin);
    // Outside the code page: one "?" per character, a surrogate pair included.
    EXPECT_EQ(files::encodeAnsi(QStringLiteral("a\u4E2Db\u0100\u0080") + QString::fromUtf8("\xF0\x9F\x98\x80") + u'c'),
              QByteArray("a?b???c"));

    test::TempDrive drive;
    // A "?" in the text is a real question mark and is written as one; only unmappable letters are
    // refused.
    files::writeAllText(QStringLiteral("C:\\t.txt"), QStringLiteral("€?"));
    EXPECT_EQ(drive.bytes(QStringLiteral("C:\\t.txt")), QByteArray("\x80?"));
    // Each appendText adds its own CRLF after the text, as the read-back on the next lines shows.
    files::appendText(QStringLiteral("C:\\t.txt"), QStringLiteral("§"));
    // appendText makes the file when it does not exist yet.
    files::appendText(QStringLiteral("C:\\new.txt"), QStringLiteral("x"));
    EXPECT_EQ(files::readAllText(QStringLiteral("C:\\t.txt")), QStringLiteral("€?§\r\n"));
    // A text writer never turns a letter into "?": such a write is refused,
    // naming the file, and the file stays as it was (or is not made).
    const struct {
        const char *what;
        std::function<void()> call;
    } lossy[] = {
        {"write", [] { files::writeText(QStringLiteral("C:\\t.txt"), QStringLiteral("Wrocław")); }},
        {"write whole", [] { files::writeAllText(QStringLiteral("C:\\t.txt"), QStringLiteral("? \u0100")); }},
        {"append", [] { files::appendText(QStringLiteral("C:\\t.txt"), QString::fromUtf8("\xF0\x9F\x98\x80")); }},
        {"write a new file", [] { files::writeText(QStringLiteral("C:\\none.txt"), QStringLiteral("Łódź")); }},
    };
    for (const auto &c : lossy) {
        try {
            c.call();
            // Reached only when the call did not throw.
            ADD_FAILURE() << c.what << " was not refused";
        } catch (const FileError &e) {
            EXPECT_EQ(e.number(), files::kOutsideCodePage) << c.what;
            // The description ends with the file's name, so it ends in ".txt" for every case here.
            EXPECT_TRUE(e.description().endsWith(QStringLiteral(".txt"))) << e.description().toStdString();
        }
    }
    // writeAllText would replace the file whole, yet the refusal comes before anything is written,
    // so the earlier contents survive.
    EXPECT_EQ(files::readAllText(QStringLiteral("C:\\t.txt")), QStringLiteral("€?§\r\n"));
    EXPECT_FALSE(files::exists(QStringLiteral("C:\\none.txt")));
    EXPECT_EQ(files::readAllBytes(QStringLiteral("C:\\new.txt")), QByteArray("x\r\n"));
    // A whole read keeps every byte, lone CRs and NULs included.
    const QByteArray raw("a\rb\0c\r\n", 7);
    files::writeAllBytes(QStringLiteral("C:\\raw.bin"), raw);
    EXPECT_EQ(files::readAllBytes(QStringLiteral("C:\\raw.bin")), raw);
    // Seven bytes on disk, so neither the write nor the size counts any line-end change.
    EXPECT_EQ(files::fileSize(QStringLiteral("C:\\raw.bin")), 7);
}

TEST(Files, ListingOrderHiddenFilesAndPatterns)
{
    test::TempDrive drive;
    // ".hidden" is hidden only because of its leading dot; no attribute is set on it.
    for (const char *name : {"b.htm", "a.htm", "Zeta.htm", ".hidden", "pic.JPG", "c.gif"})
        drive.put(QStringLiteral("C:\\Site\\") + QString::fromUtf8(name), "x");
    // A twin that differs only in case can exist on the host, not through the layer.
    QFile twin(drive.root() + QStringLiteral("/C/Site/A.htm"));
    // Made straight on the host, beside "a.htm", which the layer alone could not make.
    ASSERT_TRUE(twin.open(QIODevice::WriteOnly));
    twin.close();
    files::makeFolder(QStringLiteral("C:\\Site\\media"));
    files::makeFolder(QStringLiteral("C:\\Site\\.cache"));
    files::makeFolder(QStringLiteral("C:\\Site\\Archive"));
    // Being read-only does not drop b.htm from the listings below.
    files::setReadOnly(QStringLiteral("C:\\Site\\b.htm"));

    const QString site = QStringLiteral("C:\\Site\\");
    using L = QStringList;
    // The default kind leaves out hidden files and folders; names are sorted without regard to
    // case, and names equal but for case come in code order, so "A.htm" (0x41) comes before
    // "a.htm" (0x61).
    EXPECT_EQ(files::list(site), (L{"A.htm", "a.htm", "b.htm", "c.gif", "pic.JPG", "Zeta.htm"}));
    // The dot sorts before letters, so ".hidden" comes first.
    EXPECT_EQ(files::list(site, files::ListKind::AllFiles),
              (L{".hidden", "A.htm", "a.htm", "b.htm", "c.gif", "pic.JPG", "Zeta.htm"}));
    // Forward slashes, lower case and no trailing separator are all accepted; the hidden ".cache"
    // folder is left out.
    EXPECT_EQ(files::list(QStringLiteral("c:/site"), files::ListKind::Folders), (L{"Archive", "media"}));
    // Patterns match without regard to case, so "*.HTM" picks up every ".htm" file.
    EXPECT_EQ(files::list(site, QStringLiteral("*.HTM")), (L{"A.htm", "a.htm", "b.htm", "Zeta.htm"}));
    // A semicolon separates several patterns, and the results are merged into one sorted list.
    EXPECT_EQ(files::list(site, QStringLiteral("*.jpg;*.gif")), (L{"c.gif", "pic.JPG"}));
    // "?" matches exactly one character, so "Zeta.htm" is not matched.
    EXPECT_EQ(files::list(site, QStringLiteral("?.htm")), (L{"A.htm", "a.htm", "b.htm"}));
    EXPECT_EQ(files::list(site, QStringLiteral("*.*"), files::ListKind::AllFiles).size(), 7);
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(files::list(QStringLiteral("C:\\Missing\\")).isEmpty());

    EXPECT_TRUE(files::isHidden(QStringLiteral("C:\\Site\\.hidden")));
    EXPECT_FALSE(files::isHidden(QStringLiteral("C:\\Site\\a.htm")));
    EXPECT_TRUE(files::folderExists(QStringLiteral("C:\\Site\\MEDIA\\")));
    EXPECT_FALSE(files::fileExists(QStringLiteral("C:\\Site\\media")));
    EXPECT_TRUE(files::exists(QStringLiteral("C:\\Site\\media")));
    EXPECT_FALSE(files::exists(QStringLiteral("Q:\\Site")));
}

// Names are ordered without regard to case the way Unicode folds it (not only
// A to Z), and names equal but for case in code order.
TEST(Files, ListingOrderFoldsCaseBeyondAscii)
{
    test::TempDrive drive;
    // The expected order: "_4_" sorts before "apfel" because "_" (0x5F) falls below lower-case
    // letters once names are folded; "k" and U+212A fold alike and are split by code order;
    // "Ä"/"ä" and the U+10400/U+10428 pair fold alike as well.
    const QStringList ordered{
        QStringLiteral("[x].htm"),          QStringLiteral("_4_Page.htm"),    QStringLiteral("apfel.htm"),
        QStringLiteral("k.htm"),            QStringLiteral("\u212A.htm"),     QStringLiteral("Zeta.htm"),
        QStringLiteral("\u00A7_4_Page.htm"), QStringLiteral("\u00C4pfel.htm"), QStringLiteral("\u00E4pfel.htm"),
        QStringLiteral("\u00E7index.htm"),  QStringLiteral("\u00C7index2.htm"), QStringLiteral("\u03A9mega.htm"),
        QStringLiteral("\u03C9mega2.htm"),  QString::fromUtf8("\U00010400.htm"), QString::fromUtf8("\U00010428x.htm"),
        QStringLiteral("\uFB00.htm"),
    };
    // Putting a file and then removing it makes C:\Site through the drive and leaves it empty.
    drive.put(QStringLiteral("C:\\Site\\first.gif"), "x");
    const QString host = drive.host(QStringLiteral("C:\\Site"));
    ASSERT_TRUE(QFile::remove(host + QStringLiteral("/first.gif")));
    // Made on the host, in an order of their own: names equal but for case are
    // different files there.
    for (qsizetype i = ordered.size() - 1; i >= 0; i -= 2) {
        QFile f(host + u'/' + ordered.at(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ordered.at(i).toStdString();
    }
    for (qsizetype i = ordered.size() - 2; i >= 0; i -= 2) {
        QFile f(host + u'/' + ordered.at(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ordered.at(i).toStdString();
    }
    EXPECT_EQ(files::list(QStringLiteral("C:\\Site")), ordered);
    // listFolder's plain files come in the same order as list().
    EXPECT_EQ(files::listFolder(QStringLiteral("C:\\Site")).plainFiles, ordered);
}

TEST(Files, ReadOnlyAndArchiveOnly)
{
    test::TempDrive drive;
    const QString page = QStringLiteral("C:\\Site\\page.htm");
    drive.put(page, "old");
    files::setReadOnly(page);
    EXPECT_TRUE(files::isReadOnly(page));
    // A read-only file refuses delete, write and append alike with 75.
    EXPECT_EQ(errorOf([&] { files::deleteFile(page); }), 75);
    EXPECT_EQ(errorOf([&] { files::writeText(page, QStringLiteral("new")); }), 75);
    EXPECT_EQ(errorOf([&] { files::appendText(page, QStringLiteral("new")); }), 75);
    // Reading a read-only file to copy it is allowed.
    EXPECT_EQ(errorOf([&] { files::copyFile(QStringLiteral("C:\\Site\\page.htm"), QStringLiteral("C:\\Site\\copy.htm")); }), 0);
    // A copy keeps the source's attributes, so it is read-only too.
    EXPECT_TRUE(files::isReadOnly(QStringLiteral("C:\\Site\\copy.htm")));
    // The read-only copy refuses to be overwritten, and the page keeps "old".
    EXPECT_EQ(errorOf([&] { files::copyFile(QStringLiteral("C:\\Site\\copy.htm"), page); }), 75);
    EXPECT_EQ(files::readAllBytes(page), QByteArray("old"));

    // Archive-only clears the read-only flag, after which the write and delete go through.
    files::setArchiveOnly(page);
    EXPECT_FALSE(files::isReadOnly(page));
    files::writeText(page, QStringLiteral("new"));
    EXPECT_EQ(files::readAllBytes(page), QByteArray("new\r\n"));
    files::deleteFile(page);
    EXPECT_FALSE(files::fileExists(page));
    // For a missing file, isReadOnly throws 53 rather than returning false.
    EXPECT_EQ(errorOf([&] { files::isReadOnly(page); }), 53);
}

TEST(Files, CopyRenameAndFolders)
{
    test::TempDrive drive;
    drive.put(QStringLiteral("C:\\Site\\page.htm"), "new content");
    drive.put(QStringLiteral("C:\\Site\\target.htm"), "old, longer content");
    // Both paths differ in case from the stored names, and the target is longer than the source,
    // so any tail left over from an in-place write would show in the bytes compared below.
    files::copyFile(QStringLiteral("C:\\site\\PAGE.htm"), QStringLiteral("C:\\Site\\TARGET.htm"));
    EXPECT_EQ(drive.bytes(QStringLiteral("C:\\Site\\target.htm")), QByteArray("new content"));
    // No temporary file is left behind.
    EXPECT_EQ(files::list(QStringLiteral("C:\\Site"), files::ListKind::AllFiles),
              (QStringList{"page.htm", "target.htm"}));

    // A change of letter case only is a rename, not a clash.
    files::renameFile(QStringLiteral("C:\\Site\\page.htm"), QStringLiteral("C:\\Site\\Page.HTM"));
    EXPECT_EQ(files::list(QStringLiteral("C:\\Site")), (QStringList{"Page.HTM", "target.htm"}));
    files::makeFolder(QStringLiteral("C:\\Site\\New Folder"));
    // The old spelling still finds "Page.HTM", and "new folder" finds "New Folder"; the moved file
    // takes the name given in the call.
    files::renameFile(QStringLiteral("C:\\Site\\page.htm"), QStringLiteral("C:\\Site\\new folder\\moved.htm"));
    EXPECT_EQ(drive.bytes(QStringLiteral("C:\\Site\\New Folder\\moved.htm")), QByteArray("new content"));
    files::deleteFile(QStringLiteral("C:\\Site\\New Folder\\moved.htm"));
    // A trailing backslash and another case still name the folder, which must be empty at this
    // point.
    files::removeFolder(QStringLiteral("C:\\Site\\NEW FOLDER\\"));
    EXPECT_FALSE(files::folderExists(QStringLiteral("C:\\Site\\New Folder")));

    EXPECT_EQ(files::fileNameOf(QStringLiteral("C:\\Site\\media\\a b.jpg")), QStringLiteral("a b.jpg"));
    // parentOf keeps the trailing backslash, while a name with no separator has an empty parent.
    EXPECT_EQ(files::parentOf(QStringLiteral("C:\\Site\\media\\a b.jpg")), QStringLiteral("C:\\Site\\media\\"));
    EXPECT_EQ(files::fileNameOf(QStringLiteral("name")), QStringLiteral("name"));
    EXPECT_EQ(files::parentOf(QStringLiteral("name")), QString());
}

// One read of a folder gives what list() gives for its plain files and links.
TEST(Files, FolderListingAgreesWithTheListings)
{
    test::TempDrive drive;
    const QString folder = QStringLiteral("C:\\Site");
    // Putting "sub\x.gif" makes the folder sub as well.
    for (const char *name : {"b.htm", "A.htm", ".hidden", "sub\\x.gif"})
        drive.put(folder + u'\\' + QString::fromLatin1(name), "x");
    const QString host = drive.host(folder);
    QFile other(host + QStringLiteral("/a.htm")); // beside A.htm: the drive would find that one
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    // These links go to a file, to a folder and to nothing; only the first one counts as a plain
    // file below.
    ASSERT_TRUE(QFile::link(host + QStringLiteral("/b.htm"), host + QStringLiteral("/to file.htm")));
    ASSERT_TRUE(QFile::link(host + QStringLiteral("/sub"), host + QStringLiteral("/to folder")));
    ASSERT_TRUE(QFile::link(host + QStringLiteral("/gone"), host + QStringLiteral("/dangling")));

    const files::FolderListing listing = files::listFolder(folder);
    EXPECT_EQ(listing.plainFiles, files::list(folder, files::ListKind::PlainFiles));
    EXPECT_EQ(listing.links, files::list(folder, files::ListKind::Links));
    // The hidden file and the folder are left out, while the link to a file is both a plain file
    // and a link.
    EXPECT_EQ(listing.plainFiles, (QStringList{"A.htm", "a.htm", "b.htm", "to file.htm"}));
    EXPECT_EQ(listing.links, (QStringList{"dangling", "to file.htm", "to folder"}));
    // A missing folder gives an empty listing, not an error.
    EXPECT_TRUE(files::listFolder(QStringLiteral("C:\\Nowhere")).plainFiles.isEmpty());
}

// A folder copy makes new names directly and replaces the names the target
// holds (without regard to case) as a single copy does.
TEST(Files, FolderCopyMakesNewNamesAndReplacesHeldOnes)
{
    test::TempDrive drive;
    const QString from = QStringLiteral("C:\\Src\\");
    const QString to = QStringLiteral("C:\\Dst\\");
    drive.put(from + QStringLiteral("new.gif"), "picture");
    drive.put(from + QStringLiteral("page.htm"), "new page");
    drive.put(from + QStringLiteral("second.htm"), "second");
    drive.put(to + QStringLiteral("PAGE.HTM"), "old, longer page");
    // The third argument of copy() chooses between keeping this read-only attribute (false) and
    // making the copy writable (true).
    files::setReadOnly(from + QStringLiteral("new.gif"));

    struct Case {
        const char *what;
        std::function<void(files::FolderCopy &)> act;
        QString file; // in the target, as spelled there
        QByteArray bytes;
        bool readOnly;
    };
    const Case cases[] = {
        {"a new name, its source's attributes", [](files::FolderCopy &c) { c.copy("new.gif", "new.gif", false); },
         "new.gif", "picture", true},
        {"a new name made writable", [](files::FolderCopy &c) { c.copy("new.gif", "writable.gif", true); },
         "writable.gif", "picture", false},
        {"a held name in another case", [](files::FolderCopy &c) { c.copy("page.htm", "page.htm", true); },
         "PAGE.HTM", "new page", false},
        {"a name this copy made, in another case", [](files::FolderCopy &c) {
             c.copy("second.htm", "Second.htm", true);
             c.copy("page.htm", "SECOND.HTM", true);
         }, "Second.htm", "new page", false},
        {"a page text", [](files::FolderCopy &c) { c.writeText("text.htm", QStringLiteral("\u00E7a \u20AC")); },
         "text.htm", "\xE7" "a \x80\r\n", false},
    };
    // Each case makes a new FolderCopy over the same target, so later cases meet files that
    // earlier ones made.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        files::FolderCopy copy(from, to);
        c.act(copy);
        // The file is opened under the exact spelling expected in the target; had a second entry
        // been made under another spelling, its bytes would not be the ones read here.
        QFile file(drive.host(to) + u'/' + c.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "as spelled in the target";
        EXPECT_EQ(file.readAll(), c.bytes);
        EXPECT_EQ(files::isReadOnly(to + c.file), c.readOnly);
    }
    // One file per name: "page.htm" went into "PAGE.HTM" and "SECOND.HTM" into "Second.htm".
    EXPECT_EQ(files::list(to, files::ListKind::AllFiles),
              (QStringList{"new.gif", "PAGE.HTM", "Second.htm", "text.htm", "writable.gif"}))
        << "one file per name, no temporary file left";

    files::FolderCopy copy(from, to);
    // Errors match the single-file ones: a missing source gives 53 and a missing target folder
    // gives 76.
    EXPECT_EQ(errorOf([&] { copy.copy("none.htm", "none.htm", true); }), 53);
    files::FolderCopy nowhere(from, QStringLiteral("C:\\Nope\\"));
    EXPECT_EQ(errorOf([&] { nowhere.copy("page.htm", "page.htm", true); }), 76);
    EXPECT_EQ(errorOf([&] { copy.copy("page.htm", "a:b.htm", true); }), 52);
    // A letter the code page cannot hold is refused, not written as "?".
    EXPECT_EQ(errorOf([&] { copy.writeText("wide.htm", QStringLiteral("\u0141\u00F3d\u017A")); }), 1252);
    EXPECT_FALSE(files::exists(to + QStringLiteral("wide.htm")));
}

// A folder copy reads a page as the single-file road does, whole at every size,
// and copies a file larger than one read whole.
TEST(Files, FolderCopyReadsAndCopiesWholeFilesAsTheSingleFileRoadDoes)
{
    test::TempDrive drive;
    const QString from = QStringLiteral("C:\\Src\\");
    const QString to = QStringLiteral("C:\\Dst\\");
    QByteArray large;
    // Builds at least 300000 bytes, mixing in the code-page bytes 0xE7 and 0x80, so the source is
    // larger than one read.
    for (int i = 0; large.size() < 300000; ++i)
        large += QByteArray::number(i) + "\xE7\x80 ";
    const std::pair<const char *, QByteArray> pages[] = {
        {"empty.htm", ""}, {"code page.htm", "\xE7" "a \x80\r\n"}, {"large.htm", large}};
    for (const auto &[name, bytes] : pages)
        drive.put(from + QString::fromLatin1(name), bytes);
    drive.put(to + QStringLiteral("keep.htm"), "kept");

    files::FolderCopy copy(from, to);
    for (const auto &[name, bytes] : pages) {
        SCOPED_TRACE(name);
        const QString page = QString::fromLatin1(name);
        EXPECT_EQ(copy.readText(page), files::readAllText(from + page));
        // One character per byte, with no line end added or CRLF folded, so even the empty page
        // and the CRLF page keep their byte counts.
        EXPECT_EQ(copy.readText(page).size(), bytes.size());
        copy.copy(page, page, true);
        // The copy matches byte for byte at every size, the empty page included.
        EXPECT_EQ(files::readAllBytes(to + page), bytes);
    }
    EXPECT_EQ(errorOf([&] { copy.readText(QStringLiteral("none.htm")); }), 53);
    files::FolderCopy nowhere(QStringLiteral("C:\\Nope\\"), to);
    // A missing source folder gives 76 on reading.
    EXPECT_EQ(errorOf([&] { nowhere.readText(QStringLiteral("large.htm")); }), 76);
}

// A folder copy knows what its target holds, in any case, with or without its
// source folder: it makes no second entry beside one spelled otherwise.
TEST(Files, FolderCopyMakesNoSecondEntryBesideOneSpelledOtherwise)
{
    test::TempDrive drive;
    const QString to = QStringLiteral("C:\\Dst\\");
    drive.put(to + QStringLiteral("PAGE.HTM"), "old");
    drive.put(to + QStringLiteral("Media\\keep.gif"), "kept");

    // The source folder does not exist; writing text and making folders need only the target.
    files::FolderCopy noSource(QStringLiteral("C:\\Nope\\"), to);
    // "page.htm" finds the held "PAGE.HTM" and replaces its contents under that spelling.
    noSource.writeText(QStringLiteral("page.htm"), QStringLiteral("new"));
    // Returns false when a folder of that name exists in any case, and true only when it made one.
    EXPECT_FALSE(noSource.makeFolderIfNew(QStringLiteral("media")));
    EXPECT_TRUE(noSource.makeFolderIfNew(QStringLiteral("Audio")));
    EXPECT_FALSE(noSource.makeFolderIfNew(QStringLiteral("audio"))) << "made by this copy";
    // filesUnder lists files only, with "/" separators; no "page.htm" was made beside "PAGE.HTM".
    EXPECT_EQ(drive.filesUnder(to), (QStringList{"Media/keep.gif", "PAGE.HTM"}));
    EXPECT_EQ(files::readAllBytes(to + QStringLiteral("PAGE.HTM")), "new\r\n");
    EXPECT_TRUE(files::folderExists(to + QStringLiteral("audio")));
    EXPECT_EQ(files::list(to, files::ListKind::Folders), (QStringList{"Audio", "Media"}));
}

// Runs call as an unprivileged user when the test runs as root (whose rights
// would hide a folder it may not write into); the error number it threw.
int errorAsUser(const std::function<void()> &call)
{
    // A non-root user's own rights already apply, so the call runs in this process.
    if (::geteuid() != 0)
        return errorOf(call);
    // Only the exit status crosses back from the child, so a number must fit in 8 bits (61 and 75
    // here), and expectations that fail inside the child are not reported.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is dropped before the user, because after setuid the process can no longer
        // change its group; exit status 255 reports that dropping failed.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(255);
        ::_exit(errorOf(call));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A drive and a small disk beside it, named through Z: where an unprivileged
// user can reach it.
struct SmallDiskOnZ {
    // Members are built in declaration order, so the mount point exists before disk is given its
    // path.
    test::TempDrive drive;
    QTemporaryDir mountPoint{QStringLiteral("/tmp/veld-disk-XXXXXX")};
    SmallDisk disk{mountPoint.path()};
    // Z: followed by the host path with backslashes; for example /tmp/veld-disk-abc becomes
    // Z:\tmp\veld-disk-abc.
    QString folder() const { return QStringLiteral("Z:") + QString(mountPoint.path()).replace(u'/', u'\\'); }
};

TEST(Files, AFullDiskNeverDestroysTheOldFile)
{
    SmallDiskOnZ z;
    SmallDisk &disk = z.disk;
    test::TempDrive &drive = z.drive;
    const QTemporaryDir &mountPoint = z.mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    // Without a mounted disk none of these cases can run.
    if (!disk.mounted())
        GTEST_SKIP() << "full-disk cases skipped: " << disk.why();

    const QString folder = z.folder();
    const QString page = folder + QStringLiteral("\\page.htm");
    // 15 bytes repeated 100 times makes 1500 bytes, while the new text is 27 characters times
    // 2000, about 54000, so it can never fit once the disk is full.
    const QByteArray old = QByteArray("<P>old page</P>").repeated(100);
    const QString longer = QString(QStringLiteral("<P>the new, longer page</P>")).repeated(2000);
    struct Case {
        const char *what;
        std::function<void(SmallDisk &)> fill;
        bool asUser; // the folder is not the user's to write into, the page is
        int number;
    };
    const Case cases[] = {
        {"no room for the new text", [](SmallDisk &d) { d.fillBlocks(); }, false, 61},
        {"no room for one more file", [](SmallDisk &d) { d.fillInodes(); }, false, 61},
        {"a folder the user may not write into", [](SmallDisk &d) { d.fillBlocks(); }, true, 75},
    };
    // Each case starts again from an empty disk; the removal also takes the filler an earlier case
    // left behind.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An empty disk, the old page, then the filling.
        for (const QString &name : QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(mountPoint.path() + u'/' + name);
        files::writeAllBytes(page, old);
        // The page itself may be read and written by others, so in the user case only the folder
        // stands in the way.
        QFile::setPermissions(drive.host(page), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadOther | QFileDevice::WriteOther);
        c.fill(disk);
        const auto save = [&] { files::writeText(page, longer); };
        EXPECT_EQ(c.asUser ? errorAsUser(save) : errorOf(save), c.number);
        // The old page survives because a write goes through a new file, as the inode check in
        // WriteIfChanged showed, and the old one is replaced only after the new one is complete.
        EXPECT_EQ(files::readAllBytes(page), old);
        // Temporary names start with ".veld", so any half-written replacement would be listed
        // here.
        EXPECT_EQ(files::list(folder, QStringLiteral(".veld*"), files::ListKind::AllFiles), QStringList())
            << "no temporary file is left";
    }
}

// A folder copy that runs out of room removes the file it was making and
// leaves a file it was replacing whole.
TEST(Files, AFolderCopyOnAFullDiskLeavesNoPartOfAFile)
{
    SmallDiskOnZ z;
    ASSERT_TRUE(z.mountPoint.isValid());
    if (!z.disk.mounted())
        GTEST_SKIP() << "full-disk cases skipped: " << z.disk.why();

    const QString from = QStringLiteral("C:\\Src\\");
    // 64 KiB cannot fit on the disk once its blocks are filled below.
    z.drive.put(from + QStringLiteral("big.jpg"), QByteArray(64 * 1024, 'b'));
    const QString to = z.folder() + u'\\';
    files::writeAllBytes(to + QStringLiteral("held.jpg"), "old picture");
    z.disk.fillBlocks();

    files::FolderCopy copy(from, to);
    // Both copies fail with 61, whether the name is new or held.
    EXPECT_EQ(errorOf([&] { copy.copy("big.jpg", "new.jpg", true); }), 61);
    EXPECT_EQ(errorOf([&] { copy.copy("big.jpg", "held.jpg", true); }), 61);
    EXPECT_EQ(files::readAllBytes(to + QStringLiteral("held.jpg")), "old picture");
    // Only the filler and the held file remain: the partly made "new.jpg" was removed.
    EXPECT_EQ(files::list(to, files::ListKind::AllFiles), (QStringList{"filler", "held.jpg"}));
}

TEST(DriveMap, WindowsPathsToHostPaths)
{
    test::TempDrive drive;
    const QString root = drive.root();
    drive.put(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\x.htm"), "x");
    // D is made straight on the host; any folder under the root serves as a drive.
    QDir(root).mkpath(QStringLiteral("D/Data"));

    // driveRoot is given in cleaned form.
    EXPECT_EQ(drives::driveRoot(), QDir::cleanPath(root));
    const struct {
        QString windows;
        QString host;
    } cases[] = {
        {"C:\\", root + "/C"},
        {"c:", root + "/C"},
        {"C:\\VANTOMAR_FOLDER\\vantomar\\X.HTM", root + "/C/Vantomar_Folder/Vantomar/x.htm"},
        {"C:/Vantomar_Folder//Vantomar\\\\x.htm", root + "/C/Vantomar_Folder/Vantomar/x.htm"},
        // Missing components keep their spelling after the part that resolves.
        {"C:\\vantomar_folder\\New Site\\Media\\A.JPG", root + "/C/Vantomar_Folder/New Site/Media/A.JPG"},
        {"C:\\Vantomar_Folder\\.\\Vantomar\\..\\Vantomar\\x.htm", root + "/C/Vantomar_Folder/Vantomar/x.htm"},
        {"d:\\data\\f.txt", root + "/D/Data/f.txt"},
        {"Z:\\", "/"},
        {"z:/usr/share", "/usr/share"},
    };
    // "c:" alone names the drive's root, and "." and ".." are resolved; after the last component
    // that resolves (Vantomar_Folder), "New Site" and everything below keep the caller's spelling.
    for (const auto &c : cases)
        EXPECT_EQ(drives::toHostPath(c.windows), c.host) << c.windows.toStdString();
    // E has no folder under the root, so it is an unavailable device (68), while a UNC path and an
    // empty path give 76.
    EXPECT_EQ(errorOf([] { drives::toHostPath(QStringLiteral("E:\\x")); }), 68);
    EXPECT_EQ(errorOf([] { drives::toHostPath(QStringLiteral("\\\\server\\share")); }), 76);
    EXPECT_EQ(errorOf([] { drives::toHostPath(QString()); }), 76);
    // Z: reaches every host file, the drive root included.
    EXPECT_EQ(drives::toHostPath(QStringLiteral("Z:") + QString(root).replace(u'/', u'\\')
                                 + QStringLiteral("\\C\\Vantomar_Folder")),
              root + "/C/Vantomar_Folder");
}

TEST(DriveMap, NamesWindowsRefusesAreRefusedOnlyWhenMadeInsideTheDrives)
{
    test::TempDrive drive;
    const QString root = drive.root();
    // Files another program made, inside the drives and outside them.
    QDir(root).mkpath(QStringLiteral("C/Site"));
    // A folder under the root but outside every drive letter, reached below only through Z:.
    QDir(root).mkpath(QStringLiteral("host/Screens"));
    // The names hold characters that Windows refuses in file names.
    for (const QString &host : {root + "/C/Site/Shot 10:20.png", root + "/host/Screens/a:b?c*d\"<e>|f.png"}) {
        QFile f(host);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("png");
    }
    // The folder in Z: form, with the root's slashes turned into backslashes.
    const QString hostFolder = "Z:" + QString(root).replace(u'/', u'\\') + "\\host\\Screens\\";
    const struct {
        const char *what;
        std::function<void()> call;
        int number;
    } cases[] = {
        {"read a host file", [&] { files::readAllBytes(hostFolder + "a:b?c*d\"<e>|f.png"); }, 0},
        {"make a host file", [&] { files::writeText(hostFolder + "new: one?.txt", "x"); }, 0},
        {"copy a host file into a website", [&] { files::copyFile(hostFolder + "a:b?c*d\"<e>|f.png", "C:\\Site\\clean.png"); }, 0},
        {"read a file made inside the drives", [] { files::readAllBytes("C:\\Site\\SHOT 10:20.PNG"); }, 0},
        {"delete a file made inside the drives", [] { files::deleteFile("C:\\Site\\Shot 10:20.png"); }, 0},
        {"make a new one inside the drives", [] { files::writeText("C:\\Site\\Shot 10:21.png", "x"); }, 52},
        {"copy a host file under its own name", [&] { files::copyFile(hostFolder + "a:b?c*d\"<e>|f.png", "C:\\Site\\a:b.png"); }, 52},
        {"a new folder inside the drives", [] { files::makeFolder("C:\\Site\\a|b"); }, 52},
    };
    // Existing names inside the drives can be read and deleted, and host names can be made through
    // Z:, but new names inside the drives, copy targets and folders alike, are refused with 52.
    for (const auto &c : cases)
        EXPECT_EQ(errorOf(c.call), c.number) << c.what;
    EXPECT_EQ(drive.bytes("C:\\Site\\clean.png"), "png");
    EXPECT_TRUE(QFileInfo::exists(root + "/host/Screens/new: one?.txt"));
    EXPECT_FALSE(QFileInfo::exists(root + "/C/Site/Shot 10:20.png"));
    // The refused writes made nothing, and the deleted file is gone, so only clean.png is left.
    EXPECT_EQ(QDir(root + "/C/Site").entryList(QDir::Files), QStringList{"clean.png"});
}

// Folder listings kept for finding names without regard to case follow what
// this program makes and removes, and what other programs change; also within
// a pass (which keeps listings however slowly it goes), and whether each step
// follows the last at once or after a while.
TEST(DriveMap, NamesAreFoundWithoutRegardToCaseWhileAFolderChanges)
{
    // The same steps run both outside and inside a ListingPass, with and without a pause, because
    // kept listings have to stay right in every case.
    const struct {
        const char *how;
        bool inPass;
        int pauseMs; // after each step
    } runs[] = {
        {"one step after the other", false, 0},
        {"slow steps", false, 30},
        {"a pass", true, 0},
        {"a pass with slow steps", true, 30},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.how);
        test::TempDrive drive;
        const QString root = drive.root();
        QDir(root).mkpath(QStringLiteral("C/Site"));
        const QString site = root + QStringLiteral("/C/Site/");
        // When used, the pass lives until the end of this run's iteration, covering every step.
        std::optional<drives::ListingPass> pass;
        if (run.inPass)
            pass.emplace();
        // Another program's change is seen once the folder's change time moves on.
        const auto byAnotherProgram = [](const std::function<void()> &change) {
            // The pause gives the folder a newer change time than the one recorded when its
            // listing was kept.
            QThread::msleep(30);
            change();
        };
        // The steps depend on each other in order (n1 and n2 must exist before being renamed or
        // removed), and each lookup uses a case different from the stored name; a name that is not
        // found keeps the caller's spelling.
        const struct {
            const char *what;
            std::function<void()> step;
            QString windows;
            QString host;
        } steps[] = {
            {"a new file keeps its spelling", [] { files::writeText("C:\\Site\\Page.htm", "1"); }, "C:\\Site\\PAGE.HTM", site + "Page.htm"},
            {"many more new files", [] { for (int i = 0; i < 50; ++i) files::writeText(QStringLiteral("C:\\SITE\\n%1.htm").arg(i), "x"); },
             "C:\\Site\\N49.HTM", site + "n49.htm"},
            {"a file another program made", [&] { byAnotherProgram([&] { QFile f(site + "Other.Htm"); f.open(QIODevice::WriteOnly); }); },
             "C:\\site\\other.htm", site + "Other.Htm"},
            {"a file this program removed", [] { files::deleteFile("C:\\Site\\page.htm"); }, "C:\\Site\\PAGE.HTM", site + "PAGE.HTM"},
            {"a spelling another program changed",
             [&] { byAnotherProgram([&] { QFile::rename(site + "Other.Htm", site + "OTHER.htm"); }); },
             "C:\\Site\\other.HTM", site + "OTHER.htm"},
            {"a file renamed by this program", [] { files::renameFile("C:\\Site\\n1.htm", "C:\\Site\\Renamed.htm"); },
             "C:\\Site\\renamed.htm", site + "Renamed.htm"},
            {"the old name of a renamed file", [] {}, "C:\\Site\\N1.htm", site + "N1.htm"},
            {"a folder this program made", [] { files::makeFolder("C:\\Site\\Media"); }, "C:\\Site\\MEDIA\\x.gif", site + "Media/x.gif"},
            {"a folder this program removed", [] { files::removeFolder("C:\\Site\\media"); }, "C:\\Site\\MEDIA\\x.gif", site + "MEDIA/x.gif"},
            {"a change staged and put in place", [] {
                 // StagedFiles collects a write and a removal; commit() puts both in place, after
                 // which the listing must show both.
                 files::StagedFiles staged;
                 staged.writeText("C:\\Site\\Staged.htm", "s");
                 staged.remove("C:\\Site\\n2.htm");
                 staged.commit();
             }, "C:\\Site\\STAGED.htm", site + "Staged.htm"},
            {"a file a staged change removed", [] {}, "C:\\Site\\N2.htm", site + "N2.htm"},
        };
        for (const auto &s : steps) {
            s.step();
            QThread::msleep(run.pauseMs);
            // The Windows spelling must resolve to the spelling on disk, or to the spelling given
            // when the file is absent.
            EXPECT_EQ(drives::toHostPath(s.windows), s.host) << s.what;
        }
    }
}

// A pass that writes file after file lists their folder once, even when each
// write takes longer than a tick of the file system's clock (a busy machine).
TEST(DriveMap, APassReadsEachFolderOnceHoweverSlowlyItWrites)
{
    test::TempDrive drive;
    QDir(drive.root()).mkpath(QStringLiteral("C/Site/media"));
    for (int i = 0; i < 20; ++i)
        drive.put(QStringLiteral("C:\\Site\\p%1.htm").arg(i), "old");
    // folderReads counts folder listings read from disk; only the difference across the block
    // below matters.
    const quint64 before = drives::folderReads();
    {
        files::StagedFiles staged;
        for (int i = 0; i < 20; ++i) {
            staged.writeText(QStringLiteral("C:\\Site\\p%1.htm").arg(i), QStringLiteral("new"));
            staged.writeText(QStringLiteral("C:\\Site\\media\\m%1.js").arg(i), QStringLiteral("new"));
            // 20 pauses of 25 ms stretch the pass over about half a second, well past any clock
            // tick.
            QThread::msleep(25);
        }
        staged.commit();
    }
    // C:\Site and C:\Site\media are read once each, whatever the number of writes.
    EXPECT_EQ(drives::folderReads() - before, 2u) << "each of the two folders read once";
    EXPECT_EQ(drive.bytes(QStringLiteral("C:\\Site\\p19.htm")), "new\r\n");
    EXPECT_EQ(drive.bytes(QStringLiteral("C:\\Site\\media\\m19.js")), "new\r\n");
}

TEST(DriveMap, HostPathsToWindowsForm)
{
    test::TempDrive drive;
    const QString root = drive.root();
    QDir(root).mkpath(QStringLiteral("D"));
    // Even with a Z folder under the root, "/Z/f" is not given as drive Z:, because Z: already
    // names the host's root.
    QDir(root).mkpath(QStringLiteral("Z"));
    const struct {
        QString host;
        QString windows;
    } cases[] = {
        {root + "/C/Vantomar_Folder/pic one.jpg", "C:\\Vantomar_Folder\\pic one.jpg"},
        {root + "/C", "C:\\"},
        {root + "/C/Site/", "C:\\Site\\"},
        {root + "//C/./Site/../x.htm", "C:\\x.htm"},
        {root + "/D/f", "D:\\f"},
        {root + "/E/f", "Z:" + QString(root).replace(u'/', u'\\') + "\\E\\f"},
        {root + "/Z/f", "Z:" + QString(root).replace(u'/', u'\\') + "\\Z\\f"},
        {"/home/ann/pic.jpg", "Z:\\home\\ann\\pic.jpg"},
        {"/", "Z:\\"},
    };
    // Paths are cleaned first; the C and D folders become drive letters, and a folder under the
    // root with no drive (E) falls back to the Z: form of the full host path.
    for (const auto &c : cases)
        EXPECT_EQ(drives::toWindowsPath(c.host), c.windows) << c.host.toStdString();

    // What a dialog returns maps back to the same host file.
    drive.put(QStringLiteral("C:\\Site\\§_4_Page.htm"), "x");
    const QString host = drives::toHostPath(QStringLiteral("C:\\site\\§_4_page.htm"));
    // The round trip gives the stored spelling, not the spelling that was asked for.
    EXPECT_EQ(drives::toWindowsPath(host), QStringLiteral("C:\\Site\\§_4_Page.htm"));
}

TEST(DriveMap, RootComesFromTheEnvironment)
{
    const QByteArray drives = qgetenv("VELD_DRIVES");
    // The variables are saved and restored at the end, so later tests see the environment
    // unchanged.
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    // An empty root clears any set root, leaving the environment to decide.
    drives::setDriveRoot(QString());
    // The trailing slash is dropped.
    qputenv("VELD_DRIVES", "/srv/veld/drives/");
    EXPECT_EQ(drives::driveRoot(), QStringLiteral("/srv/veld/drives"));
    qunsetenv("VELD_DRIVES");
    qputenv("XDG_DATA_HOME", "/srv/data");
    // Without VELD_DRIVES, the root goes under XDG_DATA_HOME, and failing that under
    // ~/.local/share.
    EXPECT_EQ(drives::driveRoot(), QStringLiteral("/srv/data/morvane-veld/drives"));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(drives::driveRoot(), QDir::homePath() + QStringLiteral("/.local/share/morvane-veld/drives"));
    // A set root takes priority over the environment, again without the trailing slash.
    drives::setDriveRoot(QStringLiteral("/elsewhere/"));
    EXPECT_EQ(drives::driveRoot(), QStringLiteral("/elsewhere"));
    drives::setDriveRoot(QString());
    // isNull tells a variable that was unset from one that was set to nothing, so each is restored
    // to its own state.
    if (drives.isNull()) qunsetenv("VELD_DRIVES"); else qputenv("VELD_DRIVES", drives);
    if (data.isNull()) qunsetenv("XDG_DATA_HOME"); else qputenv("XDG_DATA_HOME", data);
}
