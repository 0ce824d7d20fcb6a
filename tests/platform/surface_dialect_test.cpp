// The page dialect: what the editing surface writes is what every conversion
// searches, so a page built from the insert templates is pinned byte for byte.
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/surface/page_dom.h"
#include "surface_test_support.h"
#include "support/temp_drive.h"

#include <QFile>
#include <gtest/gtest.h>
#include <random>

using namespace veld;
using veld::test::crlf;
using veld::test::settle;

namespace {

// The site folder on the temporary drive. The test page, its saves and the retargeted picture
// sources all live under it.
const QString kSite = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\");

// The picture template as its box stores it: attributes broken over lines.
const QString TAG_IMG = QStringLiteral(
    "<IMG align=baseline alt=\"\" border=0 hspace=0 \r\n"
    "src=\"C:\\Vantomar\\Vantomar_System\\gif\\1.gif\"  \r\n"
    "style=\"LEFT: 238px; POSITION: absolute; TOP: 108px; \r\n"
    "Z-INDEX: 100\">\r\n");

// The text box template. A line break falls inside the style value and inside the FONT tag, and
// the saved page must still hold the box on one line.
const QString TAG_TESTO = QStringLiteral(
    "<DIV style=\"LEFT: 238px; POSITION: absolute; TOP: \r\n"
    "108px; Z-INDEX: 3200\"><FONT \r\n"
    "color=#ff0000 face=Arial  \r\n"
    "size=6>Insert Text...</FONT></DIV>\r\n");

// A linked picture template with mouse handlers and the id f_sin, which the test later looks up as
// F_SIN.
const QString TAG_BUT_SIN = QStringLiteral(
    "<A href=\"Precedente.htm\" id=f_sin target=_parent \r\n"
    "onmouseout=\"document.FRECCIAxSINISTRA.src='media/img/f_sin.gif'\" \r\n"
    "onmouseover=\"document.FRECCIAxSINISTRA.src='media/img/f_sin_on.gif'\"><IMG border=0 \r\n"
    "name=FRECCIAxSINISTRA src=\"media/img/f_sin.gif\" \r\n"
    "style=\"HEIGHT: 12px; LEFT: 709px; POSITION: absolute; TOP: 554px; WIDTH: 30px; Z-INDEX: 1010\"></A>\r\n");

// A one-line template with a space before a ';' in its style and before '>'. The saved page must
// show these tidied.
const QString TAG_IMG_VIDEOFULL = QStringLiteral(
    "<IMG src=\"C:\\Vantomar\\Vantomar_System\\media\\video\\video.jpg\"  name=\"S000\" "
    "style=\"LEFT: 144px ;POSITION: absolute; TOP: 88px; Z-INDEX: 901\" >");

// Search form and login area, joined as their users paste them (CR LF removed).
const QString txtMotoreRicerca = QStringLiteral(
    "<DIV style=\"LEFT: 5px; POSITION: absolute; TOP: 536px; Z-INDEX: 1200\">"
    "<FORM id=form1 name=form1 onkeydown=\"k=(document.all)?event.keyCode:event.which;if(k==13)ChiamaMotore();\">"
    "<FONT face=arial size=3><INPUT name=ricerca size=9 style=\"FONT-SIZE: 10pt; FONT-FAMILY: verdana, arial, helvetica\"> "
    "<INPUT onclick=ChiamaMotore() style=\"WIDTH: 40px; HEIGHT: 22px\" type=button value=GO></FONT></FORM></DIV>"
    "<DIV style=\"LEFT: 5px; WIDTH: 116px; POSITION: absolute; TOP: 515px; HEIGHT: 16px; Z-INDEX: 3200\">"
    "<DIV align=center><FONT face=Arial color=#000000 size=2>Search the word...</FONT></DIV></DIV>");

// The login area. Its onkeydown value is unquoted and contains ';', '?' and '(' characters, which
// is why publishedCleanUp exists.
const QString txtAreaAccesso = QStringLiteral(
    "<DIV align=left><DIV style=\"Z-INDEX: 3201; LEFT: -8px; WIDTH: 207px; POSITION: absolute; TOP: 451px; HEIGHT: 86px\">"
    "<FORM id=form2 name=form2 onkeydown=k=(document.all)?event.keyCode:event.which;if(k==13)ClickArea();>"
    "<P align=center><FONT face=Arial color=#000000 size=2>userID:</FONT> "
    "<INPUT name=user size=9 style=\"FONT: 10pt verdana, arial, helvetica\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
    "<FONT face=Arial color=#000000 size=2>password:</FONT> <INPUT name=pw size=9 type=password>&nbsp;"
    "<INPUT onclick=ClickArea() size=19 style=\"WIDTH: 38px; HEIGHT: 22px\" type=button value=GO></P></FORM></DIV></DIV>"
    "<DIV align=center><DIV style=\"Z-INDEX: 3201; LEFT: -8px; WIDTH: 207px; POSITION: absolute; TOP: 430px; HEIGHT: 16px\">"
    "<P align=center><FONT face=Arial color=#000000 size=2>Reserved Area</FONT></P></DIV></DIV>");

// The starting page. It declares windows-1252, has a background path with backslashes, and has a
// paragraph holding letters outside ASCII and an &amp; entity.
QString blankPage()
{
    return crlf(QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
        "<html>\n<head>\n<title>MODELLO</title>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n"
        "</head>\n"
        "<body background=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\back.jpg\">\n"
        "<p>Prezzi: §ç &amp; più</p>\n"
        "</body>\n</html>\n"));
}

// Collapses a body range to its end before pasting, so snippets appear in the order of the calls.
// A failed ASSERT returns from this helper only.
void pasteAtBodyEnd(EditingSurface &s, const QString &snippet)
{
    TextRange r = s.DOM().body().createTextRange();
    r.collapse(false);
    r.select();
    ASSERT_TRUE(r.pasteHTML(snippet));
}

// VELD_SOURCE_DIR is joined to the path by string literal concatenation, so the golden file is
// read from the source tree, not the build tree.
QString goldenPath()
{
    return QStringLiteral(VELD_SOURCE_DIR "/tests/platform/golden/surface_page.golden");
}

// The clean-up of the published copy that adds quotes around the two key handlers.
QString publishedCleanUp(QString t)
{
    // Adds the opening quote where a handler value starts as =k=(document.all). The closing quotes
    // below only follow "ChiamaMotore();" and "ClickArea();". The onclick values lack the ';' and
    // stay untouched.
    t.replace(QLatin1String("=k=(document.all)"), QLatin1String("=\"k=(document.all)"));
    t.replace(QLatin1String("ChiamaMotore();"), QLatin1String("ChiamaMotore();\""));
    t.replace(QLatin1String("ClickArea();"), QLatin1String("ClickArea();\""));
    return t;
}

} // namespace

TEST(SurfaceDialect, PageBuiltFromTemplatesIsPinnedAndRoundTrips)
{
    // Files are written and read back through the temporary drive. Names under kSite start with a
    // letter outside ASCII.
    test::TempDrive drive;
    const QString page = kSite + QStringLiteral("§_4_Test.htm");
    drive.putText(page, blankPage());

    EditingSurface s;
    ASSERT_EQ(s.LoadDocument(page), surface_error::Ok);
    settle();

    // The picture template is adjusted before pasting: Z-INDEX 100 becomes 5, the source points
    // into the site, and name mc1 is inserted right after "<IMG".
    QString img = TAG_IMG;
    img.replace(QLatin1String("Z-INDEX: 100"), QLatin1String("Z-INDEX: 5"));
    img.replace(QLatin1String("C:\\Vantomar\\Vantomar_System\\gif\\1.gif"), kSite + QStringLiteral("media\\img\\logo.gif"));
    img.replace(QLatin1String("<IMG"), QLatin1String("<IMG name=\"mc1\""));
    pasteAtBodyEnd(s, img);
    pasteAtBodyEnd(s, TAG_TESTO);
    pasteAtBodyEnd(s, TAG_BUT_SIN);
    // The video template is pointed at another picture in the site, and its name changes from S000
    // to S101.
    QString audio = TAG_IMG_VIDEOFULL;
    audio.replace(QLatin1String("C:\\Vantomar\\Vantomar_System\\media\\video\\video.jpg"),
                  kSite + QStringLiteral("media\\audio\\100x100mp3song.jpg"));
    audio.replace(QLatin1String("\"S000\""), QLatin1String("\"S101\""));
    pasteAtBodyEnd(s, audio);
    pasteAtBodyEnd(s, txtMotoreRicerca);
    pasteAtBodyEnd(s, txtAreaAccesso);
    // A character outside Windows-1252 and a link with a popup call.
    pasteAtBodyEnd(s, QStringLiteral("<P><A href=\"javascript:esempio('_x_Offers.htm',640,480);\">Offerte \u263A €</A></P>"));
    // The template's id is f_sin, and here it is found by F_SIN, so this lookup is expected to
    // ignore case.
    s.DOM().getElementById(QStringLiteral("F_SIN")).setHref(kSite + QStringLiteral("§_4_Products.htm"));

    const QString saved = kSite + QStringLiteral("§_4_Saved.htm");
    ASSERT_EQ(s.SaveDocument(saved), surface_error::Ok);
    const QByteArray bytes = drive.bytes(saved);

    // With VELD_UPDATE_GOLDEN set, the saved bytes are written to the golden file first, so the
    // comparison below then passes by construction.
    if (qEnvironmentVariableIsSet("VELD_UPDATE_GOLDEN")) {
        QFile f(goldenPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QFile golden(goldenPath());
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "missing " << goldenPath().toStdString();
    EXPECT_EQ(bytes, golden.readAll());

    // Single bytes for the markers, a character reference for the rest.
    EXPECT_TRUE(bytes.contains("Prezzi: \xA7\xE7 &amp; pi\xF9"));
    EXPECT_TRUE(bytes.contains("Offerte &#9786; \x80</A>"));
    // The saved page has no empty lines, and every LF in it belongs to a CR LF pair.
    EXPECT_FALSE(bytes.contains("\n\n"));
    EXPECT_FALSE(QByteArray(bytes).replace("\r\n", "").contains('\n'));

    // What the conversions search for.
    const QString text = files::decodeAnsi(drive.bytes(saved));
    // The template's attributes were align, alt, border, hspace, src and style, with name inserted
    // first. The saved order puts style in front, then name, and the rest keep their order.
    EXPECT_TRUE(text.contains(QStringLiteral("<IMG style=\"Z-INDEX: 5; LEFT: 238px; POSITION: absolute; TOP: 108px\" name=mc1 align=baseline alt=\"\" border=0 hspace=0 src=\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("<IMG style=\"Z-INDEX: 901; LEFT: 144px; POSITION: absolute; TOP: 88px\" src=\"")));
    EXPECT_TRUE(text.contains(QStringLiteral(" name=S101>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<DIV style=\"Z-INDEX: 3200; LEFT: 238px; POSITION: absolute; TOP: 108px\"><FONT color=#ff0000 face=Arial size=6>Insert Text...</FONT></DIV>")));
    EXPECT_TRUE(text.contains(QStringLiteral("href=\"") + kSite + QStringLiteral("§_4_Products.htm\" id=f_sin target=_parent")));
    EXPECT_TRUE(text.contains(QStringLiteral("onclick=ChiamaMotore()")));
    EXPECT_TRUE(text.contains(QStringLiteral("onclick=ClickArea()")));
    // The body's background path is written without quotes.
    EXPECT_TRUE(text.contains(QStringLiteral("<BODY background=C:\\Vantomar_Folder\\")));
    const QString cleaned = publishedCleanUp(text);
    EXPECT_TRUE(cleaned.contains(QStringLiteral("onkeydown=\"k=(document.all)?event.keyCode:event.which;if(k==13)ChiamaMotore();\">")));
    EXPECT_TRUE(cleaned.contains(QStringLiteral("onkeydown=\"k=(document.all)?event.keyCode:event.which;if(k==13)ClickArea();\">")));

    // Loading the saved page and saving it again changes nothing.
    EditingSurface again;
    ASSERT_EQ(again.LoadDocument(saved), surface_error::Ok);
    const QString resaved = kSite + QStringLiteral("§_4_Resaved.htm");
    ASSERT_EQ(again.SaveDocument(resaved), surface_error::Ok);
    EXPECT_EQ(drive.bytes(resaved), drive.bytes(saved));
}

TEST(SurfaceDialect, StyleIsWrittenInCanonicalOrder)
{
    struct Case {
        const char *in;
        const char *out;
    };
    // The cases show the rules. Names become upper case. Z-INDEX, LEFT, WIDTH, POSITION, TOP and
    // HEIGHT come first in that order, and other properties follow in their own order. A ';'
    // inside url() does not split. The last duplicate wins. Extra spaces, tabs, NBSP and a
    // trailing ';' vanish.
    const Case cases[] = {
        {"LEFT: 238px; POSITION: absolute; TOP: 108px; Z-INDEX: 100",
         "Z-INDEX: 100; LEFT: 238px; POSITION: absolute; TOP: 108px"},
        {"height:50px;width:100px;z-index:100;left:238px;top:108px;position:absolute",
         "Z-INDEX: 100; LEFT: 238px; WIDTH: 100px; POSITION: absolute; TOP: 108px; HEIGHT: 50px"},
        {"LEFT: 144px ;POSITION: absolute; TOP: \r\n 88px; Z-INDEX: 901; ",
         "Z-INDEX: 901; LEFT: 144px; POSITION: absolute; TOP: 88px"},
        {"FONT-SIZE: 10pt; FONT-FAMILY: verdana, arial, helvetica",
         "FONT-SIZE: 10pt; FONT-FAMILY: verdana, arial, helvetica"},
        {"background-image: url(a;b.gif); top: 1px", "TOP: 1px; BACKGROUND-IMAGE: url(a;b.gif)"},
        {"TOP: 1px; TOP: 2px", "TOP: 2px"},
        {"", ""},
        // Written styles read back as they are; near misses are rewritten.
        {"Z-INDEX: 5; LEFT: 1px; COLOR: red; FONT: 10pt x", "Z-INDEX: 5; LEFT: 1px; COLOR: red; FONT: 10pt x"},
        {"Z-INDEX: 5;LEFT: 1px", "Z-INDEX: 5; LEFT: 1px"},
        {"Z-INDEX: 5; LEFT:  1px", "Z-INDEX: 5; LEFT: 1px"},
        {"Z-INDEX: 5; LEFT: 1px;", "Z-INDEX: 5; LEFT: 1px"},
        {"Z-INDEX: 5; Left: 1px", "Z-INDEX: 5; LEFT: 1px"},
        {"LEFT: 1px; Z-INDEX: 5", "Z-INDEX: 5; LEFT: 1px"},
        {"COLOR: red; Z-INDEX: 1", "Z-INDEX: 1; COLOR: red"},
        {"COLOR: red; COLOR: blue", "COLOR: blue"},
        {"Z-INDEX:\u00a05", "Z-INDEX: 5"},
        {"Z-INDEX: 5 ", "Z-INDEX: 5"},
        {"TOP: \t1px", "TOP: 1px"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(surface::normalizeStyle(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Styles of every shape: the quick ways of writing a style give what the
// declarations read one by one and written again give.
TEST(SurfaceDialect, StyleQuickWritingMatchesTheDeclarations)
{
    // Fragments are joined at random into test styles. They include separators, quotes,
    // parentheses, letters outside ASCII and every kind of space the normalizer handles.
    const char *const parts[] = {"z-index", "Z-INDEX", "left", "Top", "WIDTH", "height", "position",
                                 "color", "font-family", "x y", "\u00df", "\u00e9t\u00e9", ":", ";", " ",
                                 "  ", "\t", "\r\n", "\u00a0", "1px", "absolute", "'a;b'", "\"c:d\"",
                                 "url(a;b)", "(", ")", "red", "10pt x", ": ", "; "};
    // A fixed seed makes the same 5000 styles come up on every run, so a failure can be repeated.
    // Each style joins between 0 and 13 fragments.
    std::mt19937 rng(20261218);
    for (int k = 0; k < 5000; ++k) {
        QString style;
        for (int n = int(rng() % 14); n > 0; --n)
            style += QString::fromUtf8(parts[rng() % std::size(parts)]);
        // Both ways of writing a style must agree for every generated input, including the empty
        // one.
        EXPECT_EQ(surface::normalizeStyle(style), surface::writeStyle(surface::parseStyle(style)))
            << style.toStdString();
    }
}

TEST(SurfaceDialect, AttributeQuoting)
{
    struct Case {
        const char *snippet;
        const char *written;
    };
    // In these cases, plain values lose their quotes, while empty values and values with a space
    // keep double quotes. Single quotes become double, a double quote inside becomes &quot;, and a
    // bare attribute is written with an empty value. src and href stay quoted even for one word.
    const Case cases[] = {
        {"<IMG name=\"mc3\" border=\"0\">", "<IMG name=mc3 border=0>"},
        {"<IMG alt=\"\" src='a b.gif'>", "<IMG alt=\"\" src=\"a b.gif\">"},
        // A picture's alt goes in front of its src (the published copy keeps what follows alt).
        {"<IMG src=\"a.gif\" border=0 alt=\"x\" style=\"top:1px\">",
         "<IMG style=\"TOP: 1px\" alt=x src=\"a.gif\" border=0>"},
        {"<A href=x.htm title=\"two words\">t</A>", "<A href=\"x.htm\" title=\"two words\">t</A>"},
        {"<INPUT value=\"it's\" checked>", "<INPUT value=\"it's\" checked=\"\">"},
        {"<INPUT value='say \"hi\"'>", "<INPUT value=\"say &quot;hi&quot;\">"},
        {"<IMG alt=\"a&#13;&#10;b\" title=\"x&amp;y\">", "<IMG alt=\"a&#13;&#10;b\" title=x&amp;y>"},
        {"<TD NoWrap bgColor=#ffffff>x</TD>", "<TD NoWrap=\"\" bgColor=#ffffff>x</TD>"},
        {"<P>a &lt; b &gt; c&nbsp;d</P>", "<P>a &lt; b &gt; c&nbsp;d</P>"},
    };
    for (const Case &c : cases) {
        const QString snippet = QString::fromUtf8(c.snippet);
        // A TD snippet is wrapped in TABLE and TR so the parser keeps it as a cell.
        const bool cell = snippet.startsWith(QLatin1String("<TD"));
        EditingSurface page;
        page.setDocumentHTML(cell ? QStringLiteral("<HTML><BODY><TABLE><TR>") + snippet + QStringLiteral("</TR></TABLE></BODY></HTML>")
                                  : QStringLiteral("<HTML><BODY>") + snippet + QStringLiteral("</BODY></HTML>"));
        EXPECT_TRUE(page.DocumentHTML().contains(QString::fromUtf8(c.written)))
            << c.snippet << "\n" << page.DocumentHTML().toStdString();
    }
}

namespace {

// A snippet in a page's body: the page as written holds `expected`, and what
// was written reads back to the same page.
void expectWrittenAndReadBack(const char *snippet, const char *expected)
{
    EditingSurface page;
    page.setDocumentHTML(QStringLiteral("<HTML><BODY>") + QString::fromUtf8(snippet) + QStringLiteral("</BODY></HTML>"));
    const QString written = page.DocumentHTML();
    EXPECT_TRUE(written.contains(QString::fromUtf8(expected))) << snippet << "\n" << written.toStdString();
    // A second surface reads the written text. Writing it again must give the same page, so the
    // escapes chosen read back as the same letters.
    EditingSurface again;
    again.setDocumentHTML(written);
    EXPECT_EQ(again.DocumentHTML(), written) << snippet;
}

} // namespace

// Letters outside the code page take the form their place reads: references in
// markup and comments, escapes in scripts and style sheets, where a reference
// would reach the visitor as it stands.
TEST(SurfaceDialect, LettersOutsideTheCodePageInEachPlace)
{
    const struct {
        const char *snippet;
        const char *written;
    } cases[] = {
        {"<P title=\"\u0141\">\u0141\u00f3d\u017a</P>", "<P title=&#321;>&#321;\u00f3d&#378;</P>"},
        {"<SCRIPT>alert(\"Pozna\u0144 \U0001F600\")</SCRIPT>", "<SCRIPT>alert(\"Pozna\\u0144 \\uD83D\\uDE00\")</SCRIPT>"},
        {"<STYLE>p:before { content: \"\u0141\u20ac\" }</STYLE>", "<STYLE>p:before { content: \"\\000141\u20ac\" }</STYLE>"},
        {"<!-- \u0141 -->", "<!-- &#321; -->"},
    };
    for (const auto &c : cases)
        expectWrittenAndReadBack(c.snippet, c.written);
}

// Tag, attribute and style property names change case by ASCII rules only, as
// every HTML reader does: a letter outside ASCII keeps its case and matches
// only itself ("ß" is no "SS", a long s is no "s").
TEST(SurfaceDialect, NamesChangeCaseByAsciiRulesOnly)
{
    // Only ASCII letters change case, so µx becomes µX and sorts after TOP as an unknown property.
    // The long s makes a separate attribute that is not normalized and is written unquoted. In a
    // script it is escaped, so the text never reads as a closing </script>.
    const struct {
        const char *snippet;
        const char *written;
    } cases[] = {
        {"<t\u00b5>a</t\u00b5>", "<T\u00b5>a</T\u00b5>"},
        {"<x\u00df>b</x\u00df>", "<X\u00df>b</X\u00df>"},
        {"<a\u00ff>c</a\u00ff>", "<A\u00ff>c</A\u00ff>"},
        {"<p-\u00e9>d</p-\u00e9>", "<P-\u00e9>d</P-\u00e9>"},
        {"<DIV style=\"\u00b5x: 1; top: 2px\">e</DIV>", "<DIV style=\"TOP: 2px; \u00b5X: 1\">e</DIV>"},
        // a long s makes another attribute, neither a second style nor one
        // written quoted as a style is
        {"<P \u017ftyle=\"top:1px\" style=\"left:2px\">f</P>", "<P \u017ftyle=top:1px style=\"LEFT: 2px\">f</P>"},
        // nor does it end a script
        {"<SCRIPT>a</\u017fcript>b</SCRIPT>", "<SCRIPT>a</\\u017Fcript>b</SCRIPT>"},
    };
    for (const auto &c : cases)
        expectWrittenAndReadBack(c.snippet, c.written);
}

// Soup that the parser has to repair. The checks are that the script text stays raw, the comment
// and the trailing text survive, and a second pass writes the same page.
TEST(SurfaceDialect, TagSoupLoadsAndWritesStably)
{
    // Unclosed and stray tags, text after the end of the page, a script with markup.
    const QString soup = crlf(QStringLiteral(
        "<html><body><div><p>one<p>two</div></span><b><i>x</b></i>\n"
        "<script>if (a<b && c>d) document.write('<p>');</script>\n"
        "<!-- a comment --><pre>\nline</pre>\n"
        "</body></html>\n  \ntrailing"));
    EditingSurface a;
    a.setDocumentHTML(soup);
    const QString first = a.DocumentHTML();
    EXPECT_TRUE(first.contains(QStringLiteral("<SCRIPT>if (a<b && c>d) document.write('<p>');</SCRIPT>")));
    EXPECT_TRUE(first.contains(QStringLiteral("<!-- a comment -->")));
    EXPECT_TRUE(first.contains(QStringLiteral("trailing")));
    EditingSurface b;
    b.setDocumentHTML(first);
    EXPECT_EQ(b.DocumentHTML(), first);
}
