// A page the editor saves always reopens, and reads back as it was saved:
// characters a page cannot hold raw, elements whose text runs to the end of the
// page, scripts holding server markers, doctypes with quotes, misnested markup
// and hostile nesting.
#include "platform/surface/editing_surface.h"
#include "surface_test_support.h"
#include "support/temp_drive.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace veld;
using veld::test::crlf;

namespace {

// Every page and save path in this file is this folder plus a file name, and each case gets its
// own TempDrive, so cases reuse the same names without seeing each other's files.
const QString kSite = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\");

// The bytes no page text holds raw (what the reader refuses as binary or
// takes for damage).
bool holdsRawControl(const QByteArray &bytes)
{
    // Walks every byte and stops at the first offending one; an empty array holds none and gives
    // false.
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Offending bytes are C0 controls other than tab, line feed, carriage return and form
        // feed, DEL, and the five bytes Windows-1252 leaves undefined. For example, "a\x04b" is
        // caught at 0x04, while "\xA7\xE7\x80" passes because none of those bytes is in the list.
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F || c == 0x81
            || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
            return true;
    }
    return false;
}

// Loads `page`, saves it, reopens the saved copy and saves that: returns the
// first save, with failures recorded.
QByteArray saveTwice(test::TempDrive &drive, const QString &page, const char *what)
{
    EditingSurface s;
    const quint32 loaded = s.LoadDocument(page);
    // EXPECT records the failure without stopping. The explicit return below then hands back an
    // empty array, so the caller's contains check fails instead of reading a save that was never
    // made.
    EXPECT_EQ(loaded, surface_error::Ok) << what;
    if (loaded != surface_error::Ok)
        return {};
    // Two distinct names, so the second save cannot overwrite the first before the two are
    // compared.
    const QString first = kSite + QStringLiteral("§_4_First.htm");
    const QString second = kSite + QStringLiteral("§_4_Second.htm");
    EXPECT_EQ(s.SaveDocument(first), surface_error::Ok) << what;
    // A fresh surface, so nothing kept from the first load can shape the second save.
    EditingSurface again;
    EXPECT_EQ(again.LoadDocument(first), surface_error::Ok) << what;
    EXPECT_EQ(again.SaveDocument(second), surface_error::Ok) << what;
    // Byte-equal saves mean a saved page is a fixed point: reopening and saving it again changes
    // nothing.
    EXPECT_EQ(drive.bytes(second), drive.bytes(first)) << what;
    return drive.bytes(first);
}

} // namespace

TEST(SurfaceReopen, CharactersAPageCannotHoldRawAreWrittenAsReferencesOrDropped)
{
    struct Case {
        const char *what;
        QString typed;        // typed at the end of the paragraph, or
        const char *inPage;   // written in the page's paragraph
        const char *written;  // what the save holds for it
        QString reopened;     // the paragraph's text after reopening
    };
    const Case cases[] = {
        {"pasted manual line break", QStringLiteral("a\u000Bb"), nullptr, "a&#11;b", QStringLiteral("a\u000Bb")},
        {"typed control character", QStringLiteral("a\u0004b"), nullptr, "a&#4;b", QStringLiteral("a\u0004b")},
        {"typed DEL", QStringLiteral("a\u007Fb"), nullptr, "a&#127;b", QStringLiteral("a\u007Fb")},
        {"reference to a control character", {}, "a&#4;b", "a&#4;b", QStringLiteral("a\u0004b")},
        {"reference to DEL", {}, "a&#127;b", "a&#127;b", QStringLiteral("a\u007Fb")},
        {"code point the code page leaves undefined", {}, "a&#129;b", "a&#129;b", QStringLiteral("a\u0081b")},
        {"NUL has no form that reads back", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), nullptr, "ab", QStringLiteral("ab")},
        {"nor has a C1 control", QStringLiteral("a\u0085b"), nullptr, "ab", QStringLiteral("ab")},
        {"nor has a lone surrogate", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), nullptr, "ab", QStringLiteral("ab")},
        {"noncharacter", {}, "a&#65534;b", "a&#65534;b", QStringLiteral("a\uFFFEb")},
        {"Windows-1252 stays raw", QStringLiteral("\u00a7\u00e7\u20ac"), nullptr, "\xA7\xE7\x80", QStringLiteral("\u00a7\u00e7\u20ac")},
    };
    for (const Case &c : cases) {
        test::TempDrive drive;
        const QString page = kSite + QStringLiteral("§_4_Page.htm");
        // A null inPage gives an empty text, leaving the paragraph empty and the alt value just
        // "xy".
        const QString text = c.inPage ? QString::fromLatin1(c.inPage) : QString();
        drive.putText(page, crlf(QStringLiteral("<HTML><BODY><P id=para>") + text
                                 + QStringLiteral("</P><IMG id=pic alt=\"x") + text
                                 + QStringLiteral("y\" src=\"a.gif\"></BODY></HTML>\n")));
        EditingSurface s;
        ASSERT_EQ(s.LoadDocument(page), surface_error::Ok) << c.what;
        if (!c.typed.isNull()) {
            // collapse(false) collapses the range to its end, putting the caret after the
            // paragraph's last character before typing.
            TextRange r = s.DOM().getElementById(QStringLiteral("para")).createTextRange();
            r.collapse(false);
            r.select();
            ASSERT_TRUE(s.typeText(c.typed)) << c.what;
        }
        const QString saved = kSite + QStringLiteral("§_4_Saved.htm");
        ASSERT_EQ(s.SaveDocument(saved), surface_error::Ok) << c.what;
        const QByteArray bytes = drive.bytes(saved);
        // Scans the whole file, the alt attribute included, not only the paragraph.
        EXPECT_FALSE(holdsRawControl(bytes)) << c.what << "\n" << bytes.toStdString();
        // The closing and opening tags pin the text exactly. For "typed DEL" the save must hold
        // "<P id=para>a&#127;b</P>", with no raw 0x7F byte anywhere.
        EXPECT_TRUE(bytes.contains(QByteArray("<P id=para>") + c.written + "</P>"))
            << c.what << "\n" << bytes.toStdString();

        EditingSurface again;
        ASSERT_EQ(again.LoadDocument(saved), surface_error::Ok) << c.what;
        EXPECT_EQ(again.DOM().getElementById(QStringLiteral("para")).innerText(), c.reopened) << c.what;
        // Only inPage rows put the character into alt; typed rows change the paragraph alone, so
        // their alt stays "xy".
        if (c.inPage) { // the same character in an attribute value
            EXPECT_EQ(again.DOM().getElementById(QStringLiteral("pic")).alt(),
                      QStringLiteral("x") + c.reopened + QStringLiteral("y"))
                << c.what;
        }
    }
}

TEST(SurfaceReopen, PagesReadBackAsTheyWereSaved)
{
    struct Case {
        const char *what;
        const char *page;
        const char *firstSaveHolds;
    };
    // firstSaveHolds is only a substring of the first save; saveTwice separately requires the
    // second save to equal it byte for byte.
    const Case cases[] = {
        {"text to the end of the page", "<HTML><BODY><P>a</P><PLAINTEXT>x <B>y</B>\n</BODY></HTML>",
         "<P>a</P><PLAINTEXT>x <B>y</B>\r\n</BODY></HTML>\r\n"},
        {"markup for visitors without scripts",
         "<HTML><HEAD><NOSCRIPT><LINK rel=x></NOSCRIPT></HEAD><BODY><NOSCRIPT><P>a &amp; b</P></NOSCRIPT></BODY></HTML>",
         "<BODY><NOSCRIPT><P>a &amp; b</P></NOSCRIPT></BODY>"},
        {"a server marker in a script",
         "<HTML><BODY><SCRIPT>var open = \"<%\";</SCRIPT><P>x</P></BODY></HTML>",
         "<SCRIPT>var open = \"<%\";</SCRIPT>"},
        {"a server marker in an attribute and a comment",
         "<HTML><BODY><P title=\"<%\">x</P><!-- <% --></BODY></HTML>", "<P title=\"<%\">x</P><!-- <% -->"},
        {"doctype identifiers holding quotes",
         "<!DOCTYPE html PUBLIC '-//a\"b//EN' 'c\"d.dtd'>\n<HTML><BODY>x</BODY></HTML>",
         "<!DOCTYPE HTML PUBLIC '-//a\"b//EN' 'c\"d.dtd'>"},
        {"a system identifier holding an apostrophe",
         "<!DOCTYPE html SYSTEM \"it's.dtd\">\n<HTML><BODY>x</BODY></HTML>", "<!DOCTYPE HTML SYSTEM \"it's.dtd\">"},
        {"a script and a picture in a drawing",
         "<HTML><BODY><svg><script>if (a &lt; b) f();</script><image href=\"a.png\"></image><rect/></svg></BODY></HTML>",
         "<SVG><SCRIPT>if (a &lt; b) f();</SCRIPT><IMAGE href=\"a.png\"></IMAGE><RECT></RECT></SVG>"},
        {"a table inside a paragraph", "<HTML><BODY><P>a<TABLE><TR><TD>b</TD></TR></TABLE>c</P></BODY></HTML>", "b</TD>"},
        {"text moved out of a table", "<HTML><BODY><TABLE>x<TR><TD>b</TD></TR></TABLE></BODY></HTML>", "x<TABLE>"},
        {"misnested formatting", "<HTML><BODY><B><P>a</B>b</P><A href=\"x\">c<A href=\"y\">d</BODY></HTML>", "d</A>"},
    };
    for (const Case &c : cases) {
        test::TempDrive drive;
        const QString page = kSite + QStringLiteral("§_4_Page.htm");
        // The page is read as UTF-8 so the quotes and apostrophes in the doctype rows come through
        // as written.
        drive.putText(page, crlf(QString::fromUtf8(c.page)));
        // Failures inside saveTwice carry c.what, so a failing row can be told apart.
        const QByteArray first = saveTwice(drive, page, c.what);
        EXPECT_TRUE(first.contains(c.firstSaveHolds)) << c.what << "\n" << first.toStdString();
    }
}

TEST(SurfaceReopen, AServerScriptPageIsStillRefused)
{
    test::TempDrive drive;
    const QString page = kSite + QStringLiteral("§_4_Asp.htm");
    // Unlike the rows above, where "<%" sits inside a script, an attribute value or a comment,
    // here server markers open the page and wrap markup. The load must return ServerScript.
    drive.putText(page, crlf(QStringLiteral("<%@ Language=VBScript %>\n<HTML><BODY>\n"
                                            "<% For i = 1 To 10 : Response.Write(\"<P>\" & i & \"</P>\") : Next %>\n"
                                            "</BODY></HTML>\n")));
    EditingSurface s;
    EXPECT_EQ(s.LoadDocument(page), surface_error::ServerScript);
}

TEST(SurfaceReopen, HostileNestingIsRefusedAndWideMarkupLoads)
{
    // Each copy of piece has "%1" replaced by its index, so "<p><b id=%1>x</p>" yields ids 0, 1, 2
    // and so on. Pieces without "%1" are copied unchanged. For example, repeat("<div>", 100000) is
    // 500,000 characters, the "500 KB" row.
    auto repeat = [](const char *piece, int n) {
        QString t;
        for (int i = 0; i < n; ++i)
            t += QString::fromLatin1(piece).replace(QLatin1String("%1"), QString::number(i));
        return t;
    };
    // One paragraph carrying a0=1 through a49999=1.
    QString attributes = QStringLiteral("<P");
    for (int i = 0; i < 50000; ++i)
        attributes += QStringLiteral(" a%1=1").arg(i);
    attributes += QStringLiteral(">x</P>");
    struct Case {
        const char *what;
        QString body;
        quint32 code;
    };
    // Rows expecting Unexpected must be refused; rows expecting Ok must load even though their tag
    // count runs into the thousands.
    const Case cases[] = {
        {"500 KB of nested blocks", repeat("<div>", 100000), surface_error::Unexpected},
        {"nested lists", repeat("<ul><li>", 40000), surface_error::Unexpected},
        {"50,000 attributes", attributes, surface_error::Unexpected},
        {"nested cells", repeat("<table><tr><td>", 20000), surface_error::Unexpected},
        {"formatting closed around blocks", repeat("<b><div>x</b>", 20000), surface_error::Unexpected},
        {"formatting reopened in every paragraph", repeat("<p><b id=%1>x</p>", 20000), surface_error::Unexpected},
        {"nested drawings", repeat("<svg><g>", 20000), surface_error::Unexpected},
        // Well past the depth limit if each stayed open, but the reader closes them.
        {"unclosed paragraphs", repeat("<p>x", 3000), surface_error::Ok},
        {"unclosed list items", QStringLiteral("<ul>") + repeat("<li>x", 3000), surface_error::Ok},
        {"unclosed rows and cells", QStringLiteral("<table>") + repeat("<tr><td>x<td>y", 3000), surface_error::Ok},
        {"unclosed cells ended by their table", repeat("<table><tr><td>x</table>", 3000), surface_error::Ok},
        {"unclosed links", repeat("<a href=x>y", 3000), surface_error::Ok},
        {"cells outside a table", repeat("<td>x", 3000), surface_error::Ok},
        {"closed blocks", repeat("<div><span>x</span></div>", 3000), surface_error::Ok},
        {"one equal formatting element per paragraph", repeat("<p><font face=Arial>x</p>", 3000), surface_error::Ok},
    };
    for (const Case &c : cases) {
        test::TempDrive drive;
        const QString page = kSite + QStringLiteral("§_4_Page.htm");
        // No crlf here: the body goes in as built, with no line breaks to convert.
        drive.putText(page, QStringLiteral("<HTML><BODY>") + c.body + QStringLiteral("</BODY></HTML>"));
        EditingSurface s;
        QElapsedTimer timer;
        // The timer starts just before LoadDocument, so the elapsed time covers only the load.
        timer.start();
        EXPECT_EQ(s.LoadDocument(page), c.code) << c.what;
        // Refused before the parse. (The benchmark holds the budget of a second
        // for each page; this only catches a stall.)
        if (c.code != surface_error::Ok) {
            // Only refused rows are timed, against 5000 ms; loads that succeed are not bounded
            // here.
            EXPECT_LT(timer.elapsed(), 5000) << c.what;
        }
    }
}
