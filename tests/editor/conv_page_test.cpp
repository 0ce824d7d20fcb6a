/*
 * Publishes whole pages through Conv_Page and compares them with exact expected text. Each body
 * fragment is wrapped in a fixed head and foot with CR LF line ends, converted for the site
 * "Shop", and compared with the expected body in the same wrapping. runCases does this for a table
 * of cases under one scripted UI and fails if any message box appeared, while the failure tests
 * require an empty result and exactly one OK-only box. Further tests cover the clean-up step on
 * its own, the style helpers, the clock script under a JavaScript engine, the limit on positioned
 * images, progress calls, and a golden file of published copies.
 */
#include "common/shared_state.h"
#include "editor/conv_engine.h"
#include "editor/conv_page.h"
#include "editor/template_boxes.h"
#include "platform/files/win_files.h"
#include "page_texts.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace veld;

namespace {

// The head and foot around every body; they are part of every comparison.
const QString kHead = QStringLiteral("<HTML><HEAD><TITLE>Products</TITLE></HEAD>\r\n<BODY>\r\n");
const QString kFoot = QStringLiteral("\r\n</BODY></HTML>");

QString page(const QString &body)
{
    return kHead + body + kFoot;
}

QString convertBody(const QString &body)
{
    return Conv_Page(page(body), QStringLiteral("Shop"));
}

// One table row: what the row checks, the editing body as UTF-8 source bytes, and the expected
// published body.
struct Case {
    const char *what;
    const char *body;
    const char *published;
};

// All rows share one scripted UI, and the boxes are checked once at the end. A box shown by any
// row therefore fails the test without naming that row; a mismatch prints the converted page.
void runCases(const std::vector<Case> &cases)
{
    test::ScopedScriptedUi ui;
    for (const Case &c : cases) {
        const QString out = convertBody(QString::fromUtf8(c.body));
        EXPECT_EQ(out, page(QString::fromUtf8(c.published))) << c.what << "\n" << out.toStdString();
    }
    EXPECT_TRUE(ui->boxes().isEmpty());
}

} // namespace

TEST(ConvPage, WorkedExample)
{
    test::ScopedScriptedUi ui;
    const QString body = QStringLiteral(
        "<IMG style=\"Z-INDEX: 100; LEFT: 238px; WIDTH: 100px; POSITION: absolute; TOP: 108px; HEIGHT: 50px\" "
        "alt=\"\" src=\"media\\img\\a.jpg\" border=0>");
    // The style leaves the IMG for a SPAN, with its properties in alphabetical order and each
    // ended by "; ", the last one included. WIDTH: 100px and HEIGHT: 50px give the IMG WIDTH="100"
    // HEIGHT="50" at its end, and backslashes in the source become slashes.
    EXPECT_EQ(convertBody(body),
              page(QStringLiteral("<SPAN style=\"HEIGHT: 50px; LEFT: 238px; POSITION: absolute; TOP: 108px; "
                                  "WIDTH: 100px; Z-INDEX: 100; \"><IMG alt=\"\" src=\"media/img/a.jpg\" border=0 "
                                  "WIDTH=\"100\" HEIGHT=\"50\"></SPAN>")));
}

// The install path is matched regardless of case and becomes "../Shop/". The escaped characters
// vanish from link targets, scripts, styles and comments, but become numeric entities in visible
// text, titles and alt texts. Two backslashes in a script become two slashes.
TEST(ConvPage, CleanUp)
{
    // In the kind-code row, "'_4", "?_4", "'_2", "?_2", "'_3", "'_y" and "?_y" each lose their
    // first character while "?_3" stays; "open('_4_A.htm')" loses only the apostrophe before _4.
    // The search handler gets quotes around its whole value, and "ClickArea();" gains a closing
    // quote.
    runCases({
        {"install path without case, backslashes, markers leave the link, the letter stays in the text",
         "<A href=\"C:\\VANTOMAR_FOLDER\\Vantomar\\Shop\\\xC2\xA7_4_Products.htm\">\xC3\xA7index</A>",
         "<A href=\"../Shop/_4_Products.htm\">&#231;index</A>"},
        {"visible text, titles and alt texts keep their letters",
         "<P title=\"Fran\xC2\xA7" "ais\">Fran\xC3\xA7" "ais \xC2\xA7 2</P><IMG alt='Gar\xC3\xA7on' "
         "src=\"media\\img\\\xC3\xA7" "a.gif\">",
         "<P title=\"Fran&#167;ais\">Fran&#231;ais &#167; 2</P><IMG alt='Gar&#231;on' src=\"media/img/a.gif\">"},
        {"scripts, styles and comments are no text",
         "<SCRIPT>go(\"\xC2\xA7_4_A.htm\")</SCRIPT><STYLE>.\xC3\xA7{}</STYLE><!-- \xC3\xA7 -->",
         "<SCRIPT>go(\"_4_A.htm\")</SCRIPT><STYLE>.{}</STYLE><!--  -->"},
        {"backslashes in scripts too", "<SCRIPT>a = 'b\\\\c';</SCRIPT>", "<SCRIPT>a = 'b//c';</SCRIPT>"},
        {"tag broken after <A", "<A \r\nhref=\"a.htm\">x</A>", "<A href=\"a.htm\">x</A>"},
        {"question mark after a slash", "go('x/?_4_A.htm')", "go('x/_4_A.htm')"},
        {"marker removal makes the slash rule apply", "<A href=\"x/\xC2\xA7?_4\">", "<A href=\"x/_4\">"},
        {"apostrophes and question marks before kind codes",
         "open('_4_A.htm') ?_4 '_2 ?_2 '_3 ?_3 '_y ?_y", "open(_4_A.htm') _4 _2 _2 _3 ?_3 _y _y"},
        {"file addresses", "file://C:\\Vantomar_Folder\\Vantomar\\Shop\\a.htm file:\\\\b", "../Shop/a.htm b"},
        {"search and login handlers get their quotes",
         "<INPUT onkeypress=k=(document.all) onclick=ChiamaMotore();> <INPUT onclick=ClickArea();>",
         "<INPUT onkeypress=\"k=(document.all) onclick=ChiamaMotore();\"> <INPUT onclick=ClickArea();\">"},
    });
}

// Long pages are searched in blocks: a step's text is found wherever it
// stands, across the edges of the blocks too, and so is a marker.
TEST(ConvPage, CleanUpFindsEveryStepWhereverItStandsInALongPage)
{
    struct Step {
        const char16_t *what;
        const char16_t *with;
        conv::CleanUpSteps which;
    };
    // Each step's text, the text it must become, and the step set it is run under.
    const Step steps[] = {
        {u"A \r", u"A ", conv::CleanUpSteps::Short},
        {u"'_4", u"_4", conv::CleanUpSteps::Full},
        {u"file://", u"", conv::CleanUpSteps::Short},
        {u"ClickArea();", u"ClickArea();\"", conv::CleanUpSteps::Full},
        {u"\u00a7", u"&#167;", conv::CleanUpSteps::Full},
    };
    const QString filler(200, u'x');
    for (const Step &step : steps) {
        // before and after always add up to 200 filler characters, so the step's text moves
        // through every offset from 0 to 140 of a text of the same length, and the filler must
        // come out unchanged.
        for (int at = 0; at <= 140; ++at) {
            const QString before = filler.left(at);
            const QString after = filler.left(200 - at);
            EXPECT_EQ(conv::cleanUp(before + QString::fromUtf16(step.what) + after, step.which),
                      before + QString::fromUtf16(step.with) + after)
                << QString::fromUtf16(step.what).toStdString() << " at " << at;
        }
    }
}

// A "640x480" video picture without alt gets WIDTH=640 HEIGHT=480; any other video picture gets
// 320 by 240, and one with alt gets no size. An image inside a link takes a copy of the link tag
// into its SPAN, and text after the image is wrapped in another copy. With two images, the second
// SPAN ends "</SPAN></A>".
TEST(ConvPage, ImageCases)
{
    // A fixed name such as mc2 leaves the IMG where it is. A sized style with a name but no alt
    // gives a SPAN and puts HEIGHT and WIDTH at the front of the IMG, dropping a repeated height
    // attribute; without a name those attributes are not added. A name before the style becomes
    // the SPAN's id. A Width attribute leaves the style unsorted, and an IMG with neither src nor
    // alt is removed.
    runCases({
        {"A: a fixed name keeps the element as written",
         "<IMG style=\"Z-INDEX: 5; LEFT: 10px; POSITION: absolute; TOP: 20px\" src=\"media\\img\\logo.gif\" name=mc2>",
         "<IMG style=\"Z-INDEX: 5; LEFT: 10px; POSITION: absolute; TOP: 20px\" src=\"media/img/logo.gif\" name=mc2>"},
        {"B1: sized, named, no alt",
         "<IMG style=\"Z-INDEX: 7; LEFT: 10px; WIDTH: 80px; POSITION: absolute; TOP: 20px; HEIGHT: 60px\" "
         "src=\"media\\img\\b.jpg\" name=ia3>",
         "<SPAN style=\"HEIGHT: 60px; LEFT: 10px; POSITION: absolute; TOP: 20px; WIDTH: 80px; Z-INDEX: 7; \">"
         "<IMG  HEIGHT=\"60\" WIDTH=\"80\" src=\"media/img/b.jpg\" name=ia3> </SPAN>"},
        {"B1: a duplicate height attribute goes",
         "<IMG style=\"Z-INDEX: 7; LEFT: 10px; WIDTH: 80px; POSITION: absolute; TOP: 20px; HEIGHT: 60px\" "
         "height=60 src=\"media\\img\\b.jpg\" name=ia3>",
         "<SPAN style=\"HEIGHT: 60px; LEFT: 10px; POSITION: absolute; TOP: 20px; WIDTH: 80px; Z-INDEX: 7; \">"
         "<IMG  HEIGHT=\"60\" WIDTH=\"80\" src=\"media/img/b.jpg\" name=ia3> </SPAN>"},
        {"B2: sized, no name, no alt",
         "<IMG style=\"Z-INDEX: 8; LEFT: 1px; WIDTH: 30px; POSITION: absolute; TOP: 2px; HEIGHT: 40px\" "
         "src=\"media\\img\\c.jpg\" border=0>",
         "<SPAN style=\"HEIGHT: 40px; LEFT: 1px; POSITION: absolute; TOP: 2px; WIDTH: 30px; Z-INDEX: 8; \">"
         "<IMG src=\"media/img/c.jpg\" border=0> </SPAN>"},
        {"B3: name before the style becomes the SPAN's id",
         "<IMG name=di4 src=\"media\\img\\h.jpg\" style=\"Z-INDEX: 3; LEFT: 1px; WIDTH: 30px; POSITION: absolute; "
         "TOP: 2px; HEIGHT: 40px\" alt=\"x\">",
         "<SPAN  id=di4 style=\"HEIGHT: 40px; LEFT: 1px; POSITION: absolute; TOP: 2px; WIDTH: 30px; Z-INDEX: 3; \">"
         "<IMG name=di4 src=\"media/img/h.jpg\" alt=\"x\" WIDTH=\"30\" HEIGHT=\"40\"></SPAN>"},
        {"C1: a width attribute the size keys do not read",
         "<IMG style=\"Z-INDEX: 9; LEFT: 5px; POSITION: absolute; TOP: 6px\" Width=120 src=\"media\\img\\d.jpg\">",
         "<SPAN style=\"Z-INDEX: 9; LEFT: 5px; POSITION: absolute; TOP: 6px\" ><IMG Width=120 "
         "src=\"media/img/d.jpg\"></SPAN>"},
        {"C2: no size, no alt",
         "<IMG style=\"Z-INDEX: 4; LEFT: 3px; POSITION: absolute; TOP: 4px\" src=\"media\\img\\e.gif\">",
         "<SPAN style=\"LEFT: 3px; POSITION: absolute; TOP: 4px; Z-INDEX: 4; \"><IMG src=\"media/img/e.gif\" > "
         "</SPAN>"},
        {"C2: an image with neither source nor alt goes",
         "<IMG style=\"Z-INDEX: 4; LEFT: 3px; POSITION: absolute; TOP: 4px\" border=0>", ""},
        {"C3: no size, alt",
         "<IMG style=\"Z-INDEX: 2; LEFT: 7px; POSITION: absolute; TOP: 8px\" alt=\"Hi\" src=\"media\\img\\f.gif\">",
         "<SPAN style=\"LEFT: 7px; POSITION: absolute; TOP: 8px; Z-INDEX: 2; \"><IMG alt=\"Hi\" "
         "src=\"media/img/f.gif\"  ></SPAN>"},
        {"C2: a 640x480 video picture gets its size",
         "<IMG style=\"Z-INDEX: 3; LEFT: 144px; POSITION: absolute; TOP: 88px\" "
         "src=\"clips\\video\\640x480movholiday.jpg\" name=S101>",
         "<SPAN style=\"LEFT: 144px; POSITION: absolute; TOP: 88px; Z-INDEX: 3; \"><IMG "
         "src=\"clips/video/640x480movholiday.jpg\" name=S101 WIDTH=640 HEIGHT=480> </SPAN>"},
        {"C2: any other video picture gets 320x240",
         "<IMG style=\"Z-INDEX: 3; LEFT: 0px; POSITION: absolute; TOP: 0px\" src=\"clips\\video\\160x160flashx.jpg\">",
         "<SPAN style=\"LEFT: 0px; POSITION: absolute; TOP: 0px; Z-INDEX: 3; \"><IMG "
         "src=\"clips/video/160x160flashx.jpg\" WIDTH=320 HEIGHT=240> </SPAN>"},
        {"C3: a video picture with alt gets no size",
         "<IMG style=\"Z-INDEX: 3; LEFT: 0px; POSITION: absolute; TOP: 0px\" alt=\"\" src=\"clips\\video\\640x480a.jpg\">",
         "<SPAN style=\"LEFT: 0px; POSITION: absolute; TOP: 0px; Z-INDEX: 3; \"><IMG alt=\"\" "
         "src=\"clips/video/640x480a.jpg\"  ></SPAN>"},
        {"a sound player without its panel ticked stays where it was put: its controls start and stop it",
         "<IMG style=\"Z-INDEX: 6; LEFT: 144px; POSITION: absolute; TOP: 144px\" src=\"sounds\\100x100mp3song.jpg\" "
         "name=S100>",
         "<SPAN style=\"LEFT: 144px; POSITION: absolute; TOP: 144px; Z-INDEX: 6; \"><IMG "
         "src=\"sounds/100x100mp3song.jpg\" name=S100 > </SPAN>"},
        {"an image in a link: the link moves into the SPAN, text after the image stays linked",
         "<A href=\"\xC2\xA7_4_P.htm\"><IMG style=\"Z-INDEX: 2; LEFT: 7px; POSITION: absolute; TOP: 8px\" alt=\"\" "
         "src=\"media\\img\\g.gif\"> more</A> after",
         "<SPAN style=\"LEFT: 7px; POSITION: absolute; TOP: 8px; Z-INDEX: 2; \"><A href=\"_4_P.htm\"><IMG alt=\"\" "
         "src=\"media/img/g.gif\"  ></A></SPAN><A href=\"_4_P.htm\"> more</A> after"},
        {"two images in one link: both stay, each in its SPAN and linked",
         "<A href=\"a.htm\"><IMG style=\"Z-INDEX: 2; LEFT: 7px; POSITION: absolute; TOP: 8px\" alt=\"1\" src=\"a.gif\">"
         "<IMG style=\"Z-INDEX: 3; LEFT: 9px; POSITION: absolute; TOP: 8px\" alt=\"2\" src=\"b.gif\"></A>",
         "<SPAN style=\"LEFT: 7px; POSITION: absolute; TOP: 8px; Z-INDEX: 2; \"><A href=\"a.htm\"><IMG alt=\"1\" "
         "src=\"a.gif\"  ></A></SPAN><SPAN style=\"LEFT: 9px; POSITION: absolute; TOP: 8px; Z-INDEX: 3; \">"
         "<A href=\"a.htm\"><IMG alt=\"2\" src=\"b.gif\"  ></SPAN></A>"},
        {"a picture without a style leaves the next element's style alone",
         "<IMG src=\"x.gif\"><P>text</P><IMG style=\"Z-INDEX: 2; LEFT: 7px; POSITION: absolute; TOP: 8px\" alt=\"\" "
         "src=\"y.gif\">",
         "<IMG src=\"x.gif\"><P>text</P><SPAN style=\"LEFT: 7px; POSITION: absolute; TOP: 8px; Z-INDEX: 2; \"><IMG "
         "alt=\"\" src=\"y.gif\"  ></SPAN>"},
        {"a style attribute written in capitals keeps its position",
         "<IMG STYLE=\"Z-INDEX: 2; LEFT: 7px; POSITION: absolute; TOP: 8px\" alt=\"\" src=\"y.gif\">",
         "<SPAN style=\"LEFT: 7px; POSITION: absolute; TOP: 8px; Z-INDEX: 2; \"><IMG alt=\"\" src=\"y.gif\"  ></SPAN>"},
        {"a \">\" inside a quoted value does not end the tag",
         "<IMG style=\"Z-INDEX: 2; LEFT: 7px; POSITION: absolute; TOP: 8px\" alt=\"Price > 10\" src=\"y.gif\"> after",
         "<SPAN style=\"LEFT: 7px; POSITION: absolute; TOP: 8px; Z-INDEX: 2; \"><IMG alt=\"Price > 10\" "
         "src=\"y.gif\"  ></SPAN> after"},
        {"\"alt\" inside the source path is no alt attribute",
         "<IMG style=\"Z-INDEX: 4; LEFT: 3px; POSITION: absolute; TOP: 4px\" "
         "src=\"C:\\Vantomar_Folder\\Vantomar\\Malta\\media\\img\\e.gif\">",
         "<SPAN style=\"LEFT: 3px; POSITION: absolute; TOP: 4px; Z-INDEX: 4; \"><IMG src=\"../Malta/media/img/e.gif\" > "
         "</SPAN>"},
        {"MAX-WIDTH is no width",
         "<IMG style=\"Z-INDEX: 4; LEFT: 3px; POSITION: absolute; TOP: 4px; MAX-WIDTH: 100%\" alt=\"\" src=\"e.gif\">",
         "<SPAN style=\"LEFT: 3px; POSITION: absolute; TOP: 4px; Z-INDEX: 4; \"><IMG alt=\"\" src=\"e.gif\"  ></SPAN>"},
        {"a link that closes before the image is passed by",
         "<A href=\"a.htm\">t</A><IMG style=\"Z-INDEX: 2; LEFT: 7px; POSITION: absolute; TOP: 8px\" alt=\"\" "
         "src=\"a.gif\">",
         "<A href=\"a.htm\">t</A><SPAN style=\"LEFT: 7px; POSITION: absolute; TOP: 8px; Z-INDEX: 2; \"><IMG "
         "alt=\"\" src=\"a.gif\"  ></SPAN>"},
        {"an image without style is left alone", "<IMG src=\"media\\img\\x.gif\">", "<IMG src=\"media/img/x.gif\">"},
    });
}

// These rows run the link-order repair as part of the page conversion, the same repair the engine
// test compares with plainRepair.
TEST(ConvPage, LinkOrderRepair)
{
    // The SPAN tag moves in front of the link tag, which leaves "</SPAN></A>" crossed. In the
    // third row the first pass stops at the paragraph link without a SPAN. The later pass, like
    // plainRepair, ends the second link tag at the ">" inside "a>b", so the two tags are not
    // adjacent and nothing is swapped.
    runCases({
        {"a SPAN right after a link's start tag goes in front of it",
         "<A href=\"p.htm\"><SPAN style=\"color: red\">Hi</SPAN></A>",
         "<SPAN style=\"color: red\"><A href=\"p.htm\">Hi</SPAN></A>"},
        {"a paragraph link whose tag holds a \">\" is mended by the first pass",
         "<P><A href=\"b.htm\" title=\"a>b\"><SPAN style=\"x\">B</SPAN></A></P>",
         "<P><SPAN style=\"x\"><A href=\"b.htm\" title=\"a>b\">B</SPAN></A></P>"},
        {"a paragraph link without SPAN ends the first pass",
         "<P><A href=\"a.htm\">A</A></P><P><A href=\"b.htm\" title=\"a>b\"><SPAN style=\"x\">B</SPAN></A></P>",
         "<P><A href=\"a.htm\">A</A></P><P><A href=\"b.htm\" title=\"a>b\"><SPAN style=\"x\">B</SPAN></A></P>"},
    });
    test::ScopedScriptedUi ui;
    // The SPAN tag has no quote before its ">", so the repair fails, the page is not published and
    // one box is shown.
    EXPECT_TRUE(convertBody(QStringLiteral("<P><A href=\"x.htm\"><SPAN class=a>T</SPAN></A>")).isEmpty());
    ASSERT_EQ(ui->boxes().size(), 1);
    EXPECT_TRUE(ui->boxes()[0].text.startsWith(QStringLiteral("The page cannot be published: ")));
}

TEST(ConvPage, ClockPlaceholderBecomesTheScript)
{
    test::ScopedScriptedUi ui;
    // The placeholder text inside the DIV is replaced by the whole clock script.
    EXPECT_EQ(convertBody(QStringLiteral("<DIV>Date------and-------Time</DIV>")),
              page(QStringLiteral("<DIV>") + txtScriptOrologio + QStringLiteral("</DIV>")));

    // Every line of the script ends with CR LF, so splitting gives 71 parts with an empty last
    // one.
    const QStringList lines = txtScriptOrologio.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.size(), 71);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("<SCRIPT language=JavaScript type=text/javascript>")));
    EXPECT_EQ(lines.mid(66), (QStringList{QStringLiteral("// -->"), QStringLiteral("</SCRIPT>"), QString(),
                                          QStringLiteral("</SCRIPT>"), QString()}));
    EXPECT_FALSE(txtScriptOrologio.contains(u'\n' + QString(u'\n'))); // every line end is CR LF
}

// The clock script runs in a real JavaScript engine with a fixed date.
TEST(ConvPage, ClockScriptWritesTheDate)
{
    // The test is skipped when no node executable is on the search path.
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        GTEST_SKIP() << "node is not installed";
    // The script's code between the first ">" and the first "</SCRIPT>", without its opening tag.
    const qsizetype open = txtScriptOrologio.indexOf(u'>') + 1;
    const QString body = txtScriptOrologio.mid(open, txtScriptOrologio.indexOf(QStringLiteral("</SCRIPT>")) - open);
    // Runs that code in node with replacements: document.write collects the output,
    // navigator.appName chooses the script's branch, and Date always returns the given moment. The
    // output therefore depends only on the two arguments.
    auto run = [&](const QString &appName, const QString &date) {
        QProcess p;
        p.start(node, {QStringLiteral("-")});
        const QString script = QStringLiteral(
            "var out = ''; var document = { write: function (s) { out += s; } };\n"
            "var navigator = { appName: '%1' };\n"
            "var RealDate = Date; Date = function () { return new RealDate(%2); };\n")
                                   .arg(appName, date)
            + body + QStringLiteral("\nprocess.stdout.write(out);\n");
        p.write(script.toUtf8());
        p.closeWriteChannel();
        // Waits up to 60 seconds for node to finish.
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // JavaScript months count from 0, so month 2 prints as march and month 11 as december. Minutes
    // are padded, so 7 gives "9:07".
    EXPECT_EQ(run(QStringLiteral("Netscape"), QStringLiteral("2024, 2, 5, 9, 7")),
              QStringLiteral("5&nbsp;march&nbsp;2024&nbsp;9:07"));
    EXPECT_EQ(run(QStringLiteral("Netscape"), QStringLiteral("1998, 11, 24, 18, 30")),
              QStringLiteral("24&nbsp;december&nbsp;1998&nbsp;18:30"));
    // The other branch writes the browser's own year value (above 99 since 2000).
    EXPECT_EQ(run(QStringLiteral("Microsoft Internet Explorer"), QStringLiteral("2024, 0, 31, 23, 59")),
              QStringLiteral("31&nbsp;january&nbsp;124,&nbsp;23:59"));
    // In this branch the comma stands before the space for 124 and after it for 1998.
    EXPECT_EQ(run(QStringLiteral("Microsoft Internet Explorer"), QStringLiteral("1998, 0, 1, 8, 5")),
              QStringLiteral("1&nbsp;january&nbsp;1998&nbsp;,&nbsp;8:05"));
}

namespace {

QString images(int count)
{
    return test::positionedImages(count);
}

} // namespace

// Exactly 100 positioned images publish, and image 100 keeps its own SPAN. One more makes
// Conv_Page return an empty string and show one box with the given text and title.
TEST(ConvPage, AHundredImagesConvertAndOneMoreIsReported)
{
    test::ScopedScriptedUi ui;
    const QString out = convertBody(images(100));
    EXPECT_EQ(out.count(QStringLiteral("<SPAN style=\"LEFT: ")), 100);
    EXPECT_TRUE(out.contains(QStringLiteral("<SPAN style=\"LEFT: 300px; POSITION: absolute; TOP: 10px; Z-INDEX: "
                                            "100; \"><IMG alt=\"\" src=\"media/img/p100.gif\"  ></SPAN>")));
    EXPECT_TRUE(ui->boxes().isEmpty());

    EXPECT_TRUE(convertBody(images(101)).isEmpty());
    ASSERT_EQ(ui->boxes().size(), 1);
    EXPECT_EQ(ui->boxes()[0].text,
              QStringLiteral("The page cannot be published: it holds more than 100 positioned images."));
    EXPECT_EQ(ui->boxes()[0].title, QStringLiteral("Vantomar "));
}

TEST(ConvPage, FailuresAreReportedAndGiveNothing)
{
    struct Failure {
        const char *what;
        QString html;
        QString box;
    };
    // The first box holds its message followed by the whole page. The second input is a bare tag
    // without head or foot whose quoted style never ends.
    const std::vector<Failure> failures{
        {"a link without its end before an image",
         page(QStringLiteral("<A href=\"a.htm\">x <IMG style=\"LEFT: 1px\" src=\"a.gif\">")),
         QStringLiteral("ERROR: </A> not found!") + page(QStringLiteral("<A href=\"a.htm\">x <IMG style=\"LEFT: 1px\" "
                                                                        "src=\"a.gif\">"))},
        {"an image tag without its end", QStringLiteral("<IMG style=\"LEFT: 1px"),
         QStringLiteral("ERROR NOT FOUND: >")},
        {"a style property that cannot be cut",
         page(QStringLiteral("<IMG style=\"Z-INDEX: 5\" src=\"a.gif\">")),
         QStringLiteral("The page cannot be published: the style of an image cannot be read (a property without "
                        "its end).")},
        {"a name before the style without a source after it",
         page(QStringLiteral("<IMG name=x1 style=\"LEFT: 1px; TOP: 2px\" src=\"a.gif\">")),
         QStringLiteral("The page cannot be published: the name of an image is not followed by its source "
                        "(\"src=\").")},
    };
    for (const Failure &f : failures) {
        test::ScopedScriptedUi ui;
        EXPECT_TRUE(Conv_Page(f.html, QStringLiteral("Shop")).isEmpty()) << f.what;
        ASSERT_EQ(ui->boxes().size(), 1) << f.what;
        EXPECT_EQ(ui->boxes()[0].text, f.box) << f.what;
        // Every failure box offers only an OK button.
        EXPECT_EQ(ui->boxes()[0].buttons, int(mb::OKOnly)) << f.what;
    }
}

// Style_Property takes the upper- and lower-case spelling of a key and returns "key: value"
// without the ";". It matches whole names only, so MARGIN-TOP and MAX-WIDTH do not count, and it
// returns nothing when the key is absent. "TOP: 9", with nothing after the number, throws
// ConvError.
TEST(ConvPage, StyleGeometryAndProperty)
{
    EXPECT_EQ(Style_Property(QStringLiteral("style=\"LEFT: 238px; TOP: 9px\""), QStringLiteral("LEFT:"),
                             QStringLiteral("left:")),
              QStringLiteral("LEFT: 238px"));
    EXPECT_EQ(Style_Property(QStringLiteral("style=\"top: 1px; POSITION: absolute; \""), QStringLiteral("POSITION:"),
                             QStringLiteral("position:")),
              QStringLiteral("POSITION: absolute"));
    // Only whole property names count.
    EXPECT_EQ(Style_Property(QStringLiteral("style=\"MARGIN-TOP: 5px; TOP: 9px\""), QStringLiteral("TOP:"),
                             QStringLiteral("top:")),
              QStringLiteral("TOP: 9px"));
    EXPECT_EQ(Style_Property(QStringLiteral("style=\"MAX-WIDTH: 100%; width: 30px\""), QStringLiteral("WIDTH:"),
                             QStringLiteral("width:")),
              QStringLiteral("width: 30px"));
    EXPECT_TRUE(Style_Property(QStringLiteral("style=\"MAX-WIDTH: 100%\""), QStringLiteral("WIDTH:"),
                               QStringLiteral("width:"))
                    .isEmpty());
    EXPECT_TRUE(Style_Property(QStringLiteral("style=\"\""), QStringLiteral("TOP:"), QStringLiteral("top:")).isEmpty());
    EXPECT_THROW(Style_Property(QStringLiteral("style=\"TOP: 9\""), QStringLiteral("TOP:"), QStringLiteral("top:")),
                 conv::ConvError);
    // Every style of the text, each up to its alt or ">"; lower-case keys too.
    EXPECT_EQ(Style_Geometry(QStringLiteral("style=\"top: 2px; left: 1px\" alt=\"a\" style=\"Z-INDEX: 3;\">")),
              QStringLiteral("left: 1px; top: 2px; Z-INDEX: 3; "));
    // Style_Geometry gathers the properties of every style, in alphabetical order regardless of
    // case and each ended by "; ": top, left, Z-INDEX give left, top, Z-INDEX. A style followed by
    // neither alt nor ">" gives nothing.
    EXPECT_TRUE(Style_Geometry(QStringLiteral("style=\"LEFT: 1px\"")).isEmpty());
}

// TempDrive provides the files for this test, and the site path is set under Install_Root. The
// menu picture is replaced by a table at its position either way.
TEST(ConvPage, CascadeMenuTakesItsFontStyleFromTheSettingsFile)
{
    test::TempDrive drive;
    test::ScopedScriptedUi ui;
    sPercorsoSito = Install_Root + QStringLiteral("Shop\\");
    const QString body = QStringLiteral(
        "<IMG style=\"Z-INDEX: 5; LEFT: 0px; POSITION: absolute; TOP: 60px\" src=\"media\\img\\cascade-menu.jpg\" "
        "name=mn1>");
    const QString table = QStringLiteral("  <TABLE style=\"Z-INDEX: 5; LEFT: 0px; WIDTH: 0px; TOP: 60px; "
                                         "position: absolute; HEIGHT: 0px;\" cellSpacing=0 cellPadding=0 "
                                         "border=0>\r\n");
    const QString italic = QStringLiteral("        <EM><SCRIPT language=JavaScript>caricamy(0)</SCRIPT></EM>\r\n");

    // Without the settings file the menu is still converted, without the italic wrapping.
    QString out = convertBody(body);
    EXPECT_FALSE(out.contains(QStringLiteral("cascade-menu.jpg")));
    EXPECT_TRUE(out.contains(table));
    EXPECT_FALSE(out.contains(italic));

    // Once the settings file beside the pictures holds the Italic line, the menu's script call is
    // also wrapped in EM.
    drive.putText(sPercorsoSito + QStringLiteral("media\\img\\reference.js"),
                  QStringLiteral("txtFontStile.Text = Italic\r\n"));
    out = convertBody(body);
    EXPECT_TRUE(out.contains(table));
    EXPECT_TRUE(out.contains(italic));
    EXPECT_TRUE(ui->boxes().isEmpty());
}

// The recorder requires each progress value to rise above the last one and stay within the last
// range set.
TEST(ConvPage, ProgressIsShownAndHiddenAgain)
{
    struct Recorder : ConvProgress {
        QStringList log;
        int last = 0;
        int maximum = 0;
        void showPanels(const QString &a, const QString &b, const QString &c) override
        {
            log << QStringLiteral("panels %1|%2|%3").arg(a, b, c);
        }
        void setRange(int mn, int mx) override
        {
            maximum = mx;
            last = mn;
            log << QStringLiteral("range %1..%2").arg(mn).arg(mx);
        }
        void setValue(int v) override
        {
            EXPECT_GT(v, last);
            EXPECT_LE(v, maximum);
            last = v;
        }
        void finish() override { log << QStringLiteral("finish"); }
    } recorder;
    const QString html = page(images(2));
    Conv_Page(html, QStringLiteral("Shop"), &recorder);
    const QString cleaned = QString(html).replace(u'\\', u'/');
    // The first range runs to the page length minus 3, measured after backslashes become slashes;
    // the second is always 1 to 4, and finish comes last.
    EXPECT_EQ(recorder.log, (QStringList{QStringLiteral("panels Wait|Save of page|in progress..."),
                                         QStringLiteral("range 1..%1").arg(cleaned.size() - 3),
                                         QStringLiteral("range 1..4"), QStringLiteral("finish")}));
}

namespace {

// A page of many elements of every kind the conversion rebuilds: fixed and
// plain pictures with and without sizes, alt texts and links, text boxes with
// editing markers, links, scripts and the late clean-up's texts.
QString mixedPage(int count)
{
    // i % 8 picks the element kind, so 160 elements give 20 of each. Every %1 takes the element
    // number, so z-indexes, positions, names and links differ from element to element.
    QString body;
    for (int i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        switch (i % 8) {
        case 0:
            body += QStringLiteral("<IMG style=\"Z-INDEX: %1; LEFT: %1px; WIDTH: 120px; POSITION: absolute; TOP: 5px; "
                                   "HEIGHT: 90px\" name=mc%1 alt=\"\" border=0 "
                                   "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\p%1.jpg\">\r\n").arg(n);
            break;
        case 1:
            body += QStringLiteral("<IMG style=\"Z-INDEX: %1; LEFT: %1px; WIDTH: 80px; POSITION: absolute; TOP: 9px; "
                                   "HEIGHT: 60px\" height=60 src=\"media\\img\\b%1.jpg\" name=ia%1>\r\n").arg(n);
            break;
        case 2:
            body += QStringLiteral("<A href=\"C:\\VANTOMAR_FOLDER\\Vantomar\\Shop\\\u00a7_4_Page%1.htm\"><IMG "
                                   "style=\"Z-INDEX: %1; LEFT: 7px; POSITION: absolute; TOP: %1px\" alt='Gar\u00e7on %1' "
                                   "src=\"media\\img\\\u00e7a%1.gif\" width=40></A>\r\n").arg(n);
            break;
        case 3:
            body += QStringLiteral("<DIV style=\"Z-INDEX: %1; LEFT: 3px; POSITION: absolute; TOP: %1px\"><FONT "
                                   "color=#ff0000 face=Arial size=3>Caption \u00a7 %1 &amp; \u00e7 text</FONT></DIV>\r\n")
                        .arg(n);
            break;
        case 4:
            body += QStringLiteral("<P><A href=\"x/?_4_A%1.htm\"><SPAN class=\"s%1\">link %1</SPAN></A></P>\r\n").arg(n);
            break;
        case 5:
            body += QStringLiteral("<SCRIPT>go('\u00a7_4_A%1.htm', 'file://C:\\\\b'); open('_2_x') ?_y '_3</SCRIPT>\r\n")
                        .arg(n);
            break;
        case 6:
            body += QStringLiteral("<INPUT onkeypress=k=(document.all) onclick=ChiamaMotore();> <A \r\nhref=\"a%1.htm\">"
                                   "<IMG style=\"Z-INDEX: %1; LEFT: 2px; POSITION: absolute; TOP: 3px\" "
                                   "src=\"media\\img\\l%1.gif\" name=pic%1></A>\r\n").arg(n);
            break;
        default:
            body += QStringLiteral("<IMG style=\"Z-INDEX: %1; LEFT: %1px; POSITION: absolute; TOP: 4px\" alt=\"\" "
                                   "src=\"media\\img\\p%1.gif\" title=\"T\u00a7%1\">\r\n").arg(n);
        }
    }
    return page(body);
}

} // namespace

// The published copies of a page of every kind of element and of the editor's
// own page model stay byte for byte what they were.
TEST(ConvPage, PublishedCopiesStayAsTheyWere)
{
    test::ScopedScriptedUi ui;
    QFile model(QStringLiteral(VELD_SOURCE_DIR "/tests/platform/golden/surface_page.golden"));
    ASSERT_TRUE(model.open(QIODevice::ReadOnly));
    // Two pages: the mixed page of 160 elements and the editor's page model, read from its file
    // with the ANSI decoder.
    const QString pages[] = {mixedPage(160), files::decodeAnsi(model.readAll())};
    QByteArray published;
    for (const QString &p : pages) {
        const QString out = Conv_Page(p, QStringLiteral("Shop"));
        // An empty result means a failure; the first 200 characters show which page failed.
        ASSERT_FALSE(out.isEmpty()) << p.left(200).toStdString();
        // Both outputs are joined as UTF-8, each followed by a separator line, into one byte
        // string.
        published += out.toUtf8() + "\n----\n";
    }
    EXPECT_TRUE(ui->boxes().isEmpty());
    const QString golden = QStringLiteral(VELD_SOURCE_DIR "/tests/editor/golden/published_copies.golden");
    // With VELD_UPDATE_GOLDEN set, the golden file is first rewritten from this run, so the
    // comparison below passes for that run. Without it, a missing file fails the test.
    if (qEnvironmentVariableIsSet("VELD_UPDATE_GOLDEN")) {
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(published);
    }
    QFile expected(golden);
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << "missing " << golden.toStdString();
    EXPECT_EQ(published, expected.readAll());
}
