// Loading and saving pages: the failure codes the editor turns into its
// messages, and a document that is either wholly loaded or left as it was.
#include "platform/surface/editing_surface.h"
#include "platform/surface/page_parser.h"
#include "platform/surface/page_writer.h"
#include "surface_test_support.h"
#include "support/temp_drive.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace veld;
using veld::test::crlf;
using veld::test::settle;

namespace {

// Backslash-separated site folder that every test page path is built on; the first load test
// expects a differently cased spelling of a path under it to reach the same file in the test
// drive.
const QString kSite = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\");

// Builds a page whose single text character sits inside depth unclosed DIVs; depth 2 gives
// "<HTML><BODY><DIV><DIV>x</BODY></HTML>", and the failure test expects 5000 of them to end in
// Unexpected.
QString deepPage(int depth)
{
    QString t = QStringLiteral("<HTML><BODY>");
    for (int i = 0; i < depth; ++i)
        t += QStringLiteral("<DIV>");
    return t + QStringLiteral("x</BODY></HTML>");
}

} // namespace

TEST(SurfaceLoad, LoadsRaisesCompletionAfterwardsAndKeepsThePathAsGiven)
{
    test::TempDrive drive;
    drive.putText(kSite + QStringLiteral("§_4_Products.htm"), veld::test::fixturePage());
    EditingSurface s;
    QSignalSpy complete(&s, &EditingSurface::DocumentComplete);
    QSignalSpy display(&s, &EditingSurface::DisplayChanged);

    // Same file as the one put on the drive, spelled with other letter cases, so the path check
    // below shows the surface keeps the caller's spelling rather than a normalised one.
    const QString asGiven = QStringLiteral("c:\\vantomar_folder\\VANTOMAR\\Shop\\§_4_Products.htm");
    ASSERT_EQ(s.LoadDocument(asGiven), surface_error::Ok);
    EXPECT_EQ(complete.count(), 0); // never inside the call
    EXPECT_EQ(s.CurrentDocumentPath(), asGiven);
    // Runs pending events; the completion is queued rather than sent, so the count goes from 0
    // before this call to exactly 1 after it.
    settle();
    EXPECT_EQ(complete.count(), 1);
    EXPECT_GE(display.count(), 1);
    EXPECT_EQ(s.DOM().selection().type(), QStringLiteral("None"));
    EXPECT_TRUE(s.DocumentHTML().contains(QStringLiteral("<FONT face=Arial size=3>Hello big world</FONT>")));
}

TEST(SurfaceLoad, FailuresEndInTheirCodeAndLeaveTheDocumentAsItWas)
{
    test::TempDrive drive;
    const QString good = kSite + QStringLiteral("çindex.htm");
    drive.putText(good, veld::test::fixturePage());
    drive.putText(kSite + QStringLiteral("§_4_Frames.htm"),
                  crlf(QStringLiteral("<HTML><HEAD></HEAD><FRAMESET cols=\"50%,50%\"><FRAME src=\"a.htm\"></FRAMESET></HTML>")));
    // The explicit length of 15 (6 + 3 + 6 bytes) keeps the embedded NUL and control bytes, which
    // a constructor reading up to the first NUL would drop.
    drive.put(kSite + QStringLiteral("§_4_Binary.htm"), QByteArray("<HTML>\0\x01\x02<BODY>", 15));
    drive.putText(kSite + QStringLiteral("§_4_Asp.htm"),
                  crlf(QStringLiteral("<%@ Language=VBScript %>\n<% Response.Write(\"<html><body>hello</body></html>\") %>\n")));
    drive.putText(kSite + QStringLiteral("§_4_Deep.htm"), deepPage(5000));
    // Writing a file under media\img makes media a folder, so the case that loads kSite + "media"
    // names a directory and is expected to give AccessDenied.
    drive.putText(kSite + QStringLiteral("media\\img\\x.txt"), QStringLiteral("x"));

    struct Case {
        QString path;
        quint32 code;
        const char *text;
    };
    // Each message is compared character for character, including the doubled spaces in the
    // server-script text; the empty path is expected to give InvalidArgument, while the bare name
    // "xxx" gives PathNotFound.
    const Case cases[] = {
        {kSite + QStringLiteral("§_4_Missing.htm"), surface_error::FileNotFound, "Error: File not found!"},
        {kSite + QStringLiteral("NoFolder\\§_4_X.htm"), surface_error::PathNotFound, "Error: invalid path!"},
        {QString(), surface_error::InvalidArgument, "Error: invalid subject!"},
        {QStringLiteral("xxx"), surface_error::PathNotFound, "Error: invalid path!"},
        {kSite + QStringLiteral("media"), surface_error::AccessDenied, "Error: Access denied!"},
        {kSite + QStringLiteral("§_4_Frames.htm"), surface_error::Frameset, "Error: the document contains a frameset!"},
        {kSite + QStringLiteral("§_4_Asp.htm"), surface_error::ServerScript,
         "Error:  the document is mainly a  'server side script'"},
        {kSite + QStringLiteral("§_4_Binary.htm"), surface_error::Unexpected, "Error: Unexpected Error!"},
        {kSite + QStringLiteral("§_4_Deep.htm"), surface_error::Unexpected, "Error: Unexpected Error!"},
    };

    EditingSurface s;
    ASSERT_EQ(s.LoadDocument(good), surface_error::Ok);
    settle();
    const QString before = s.DocumentHTML();
    // The spy is created only after the good page has settled, so its own completion is not
    // counted and any later count can come only from the failing loads.
    QSignalSpy complete(&s, &EditingSurface::DocumentComplete);
    // Each failed load must return its code and leave both the document text and the remembered
    // path exactly as they were after the good load.
    for (const Case &c : cases) {
        const quint32 code = s.LoadDocument(c.path);
        EXPECT_EQ(code, c.code) << c.path.toStdString();
        EXPECT_EQ(LoadFailureText(code), QString::fromUtf8(c.text)) << c.path.toStdString();
        EXPECT_EQ(s.DocumentHTML(), before) << c.path.toStdString();
        EXPECT_EQ(s.CurrentDocumentPath(), good);
    }
    // Any completion a failed load had queued would arrive here, so a count of zero shows that
    // failures queue none.
    settle();
    EXPECT_EQ(complete.count(), 0);
    // A code with no entry of its own falls through to the generic text.
    EXPECT_EQ(LoadFailureText(0x80004005u), QStringLiteral("Unknown Error!"));
}

TEST(SurfaceLoad, UnreadableFileIsAccessDenied)
{
    // Permission bits do not stop the superuser from reading, so clearing them would not make the
    // load fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    test::TempDrive drive;
    const QString page = kSite + QStringLiteral("§_4_Locked.htm");
    drive.putText(page, veld::test::fixturePage());
    // Clears every permission bit on the host file behind the backslash path, so opening it for
    // reading fails.
    QFile::setPermissions(drive.host(page), QFileDevice::Permissions());
    EditingSurface s;
    EXPECT_EQ(s.LoadDocument(page), surface_error::AccessDenied);
    // The surface had nothing loaded before, and the refused load must not mark it as loaded.
    EXPECT_FALSE(s.isLoaded());
}

TEST(SurfaceSave, WritesTheDialectToTheLoadedPathOrAnotherOne)
{
    test::TempDrive drive;
    const QString page = kSite + QStringLiteral("§_4_Products.htm");
    drive.putText(page, veld::test::fixturePage());
    EditingSurface s;
    ASSERT_EQ(s.LoadDocument(page), surface_error::Ok);
    // Changes the document so that the saved bytes differ from the fixture on the drive.
    s.DOM().getElementById(QStringLiteral("para")).setOuterHTML(QStringLiteral("<P>changed</P>"));

    ASSERT_EQ(s.SaveDocument(), surface_error::Ok);
    // With no argument the save goes to the loaded path, and the file holds the document text
    // encoded as Latin-1.
    EXPECT_EQ(drive.bytes(page), s.DocumentHTML().toLatin1());
    const QString other = kSite + QStringLiteral("_§_1_Model_card.htm");
    ASSERT_EQ(s.SaveDocument(other), surface_error::Ok);
    EXPECT_EQ(drive.bytes(other), drive.bytes(page));
    // Saving to another path writes a copy but does not retarget the document.
    EXPECT_EQ(s.CurrentDocumentPath(), page);
}

TEST(SurfaceSave, FailuresEndInTheirCode)
{
    test::TempDrive drive;
    EditingSurface empty;
    // With nothing loaded there is no path to save to, so the no-argument save is expected to give
    // InvalidArgument; given a path, the save is expected to give Unexpected instead.
    EXPECT_EQ(empty.SaveDocument(), surface_error::InvalidArgument);
    EXPECT_EQ(empty.SaveDocument(kSite + QStringLiteral("x.htm")), surface_error::Unexpected);

    const QString page = kSite + QStringLiteral("§_4_Products.htm");
    drive.putText(page, veld::test::fixturePage());
    drive.putText(kSite + QStringLiteral("media\\img\\x.txt"), QStringLiteral("x"));
    EditingSurface s;
    ASSERT_EQ(s.LoadDocument(page), surface_error::Ok);
    const quint32 noFolder = s.SaveDocument(kSite + QStringLiteral("NoFolder\\x.htm"));
    EXPECT_EQ(noFolder, surface_error::PathNotFound);
    EXPECT_EQ(SaveFailureText(noFolder), QStringLiteral("Path not found"));
    const quint32 folder = s.SaveDocument(kSite + QStringLiteral("media"));
    EXPECT_EQ(folder, surface_error::AccessDenied);
    EXPECT_EQ(SaveFailureText(folder), QStringLiteral("Access denied"));
    // Save texts are worded apart from the load texts, so codes that no save here produces are
    // checked against the table directly.
    EXPECT_EQ(SaveFailureText(surface_error::DiskFull), QStringLiteral("Disk is full"));
    EXPECT_EQ(SaveFailureText(surface_error::InvalidArgument), QStringLiteral("Invalid argument"));
    EXPECT_EQ(SaveFailureText(surface_error::Unexpected), QStringLiteral("Unexpected error"));
    EXPECT_EQ(SaveFailureText(0x80004005u), QStringLiteral("Unknown error"));
}

// A page read and written again finds the memory of the reads before still
// at hand: no fresh memory mapped in for it, page by page, whatever the
// size of the page (blocks of several megabytes included).
TEST(SurfaceLoad, ReadingAPageAgainTakesNoFreshMemoryFromTheSystem)
{
    // Shapes that stress the parser differently: 80000 small comments, 80000 small scripts, or one
    // text node of 3<<20, 10<<20 or 20<<20 characters.
    const std::pair<const char *, QString> pages[] = {
        {"many comments", [] {
             QString t = QStringLiteral("<HTML><BODY>");
             for (int i = 0; i < 80000; ++i)
                 t += QStringLiteral("<!-- note %1 -->").arg(i);
             return t + QStringLiteral("</BODY></HTML>");
         }()},
        {"many scripts", [] {
             QString t = QStringLiteral("<HTML><BODY>");
             for (int i = 0; i < 80000; ++i)
                 t += QStringLiteral("<SCRIPT>var a%1 = 1;</SCRIPT>").arg(i);
             return t + QStringLiteral("</BODY></HTML>");
         }()},
        {"one long text", QStringLiteral("<HTML><BODY><P>") + QString(3 << 20, u'x') + QStringLiteral("</P></BODY></HTML>")},
        // Its text just below the size the allocator maps afresh by default.
        {"one text of 10M characters", QStringLiteral("<HTML><BODY><P>") + QString(10 << 20, u'x') + QStringLiteral("</P></BODY></HTML>")},
        // And above it.
        {"one text of 20M characters", QStringLiteral("<HTML><BODY><P>") + QString(20 << 20, u'x') + QStringLiteral("</P></BODY></HTML>")},
    };
    // Minor page faults so far for this process; each one is a page mapped in without a disk read,
    // so a rise means the process touched memory it had not touched before.
    auto faults = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u.ru_minflt;
    };
    // Parses the page and writes it back, returning the written text so that only its hash is
    // compared between rounds.
    auto roundTrip = [](const QString &html) {
        const surface::ParsedPage page = surface::parsePage(html);
        return surface::writeDocument(*page.document, page.doctype, html.size());
    };
    for (const auto &[what, html] : pages) {
        // Its memory given back; a second read settles what the reading keeps.
        const size_t first = qHash(roundTrip(html));
        // Runs a second time so that whatever the reading keeps for later is already mapped before
        // faults are counted.
        EXPECT_EQ(qHash(roundTrip(html)), first) << what;
        const long before = faults();
        const size_t again = qHash(roundTrip(html));
        // Only the third round is measured; for the 20<<20-character page the limit below is
        // 20971520 * 2 / 4096 / 4 = 2560 faults, a quarter of the pages its UTF-16 text fills.
        const long taken = faults() - before;
        EXPECT_EQ(again, first) << what;
        // The page's own text alone takes more than four times this.
        EXPECT_LT(taken, long(html.size()) * 2 / 4096 / 4) << what;
    }
}
