// Damaged and generated pages through load, save, load, save: the editor never
// crashes, always reopens what it saved, and the second save equals the first.
// The pages of the install tree and of the tests are the seeds; the random
// generator has a fixed seed, so a failure repeats.
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/surface/page_condense.h"
#include "platform/surface/page_parser.h"
#include "platform/surface/page_plain.h"
#include "platform/surface/page_writer.h"
#include "surface_test_support.h"
#include "support/temp_drive.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>
#include <random>

using namespace veld;

namespace {

const QString kSite = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Fuzz\\");

// Pieces a page is made of, hostile ones included: every kind of tag the reader
// treats apart, references to characters a page cannot hold raw, server script
// markers, doctypes with quotes.
const char *const kPieces[] = {
    "<HTML>", "</HTML>", "<HEAD>", "</HEAD>", "<BODY>", "</BODY>", "<TITLE>", "</TITLE>",
    "<P>", "</P>", "<DIV style=\"left:1px;top:2px;position:absolute;z-index:3\">", "</DIV>",
    "<SPAN>", "</SPAN>", "<B>", "</B>", "<I>", "</I>", "<FONT face=Arial size=3>", "</FONT>",
    "<A href=\"x.htm\">", "</A>", "<IMG src=\"C:\\a.gif\" name=mc1>", "<BR>", "<HR>",
    "<TABLE>", "</TABLE>", "<TR>", "</TR>", "<TD>", "</TD>", "<TH>", "<TBODY>", "<CAPTION>",
    "<UL>", "<OL>", "<LI>", "</LI>", "</UL>", "<DL><DT>", "<DD>", "<SELECT>", "<OPTION>",
    "</SELECT>", "<FORM>", "</FORM>", "<INPUT value=\"a b\">", "<TEXTAREA>", "</TEXTAREA>",
    "<PRE>\n", "</PRE>", "<SCRIPT>", "</SCRIPT>", "<STYLE>", "</STYLE>", "<XMP>", "</XMP>",
    "<NOSCRIPT>", "</NOSCRIPT>", "<NOFRAMES>", "</NOFRAMES>", "<IFRAME>", "</IFRAME>",
    "<NOEMBED>", "</NOEMBED>", "<PLAINTEXT>", "<LISTING>", "<svg>", "</svg>", "<math>",
    "</math>", "<mi>", "<foreignObject>", "<image href=x>", "</image>", "<desc>",
    "<svg><script>a<b</script></svg>", "<![CDATA[x<y]]>", "<!-- c -->", "<!-->", "<!--",
    "-->", "--!>", "<!x>", "<?xml?>", "</ x>", "</>", "<%", "%>", "<% x %>", "&#4;",
    "&#11;", "&#127;", "&#129;", "&#128;", "&#0;", "&#65534;", "&#xD800;", "&#9786;", "&amp;",
    "&nbsp;", "&lt;", "&", "<", ">", "\"", "'", "`", "=", "/", " ", "\r\n", "\n", "\r",
    "\t", "text", "\xa7\xe7", "\x80", "\x81", "\x7f", "\x0b", "\x1b",
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">",
    "<!DOCTYPE html PUBLIC 'a\"b' 'c\"d'>", "<!DOCTYPE html SYSTEM \"x'y\">", "<!DOCTYPE>",
    "<P title='say \"hi\"' onclick=a<b>", "<P a=1 a=2 b>", "<BODY bgcolor=red>",
    "<FRAMESET>", "<TEMPLATE>", "<BUTTON>", "<NOBR>", "<H1>", "<H2>",
    "<T\xb5>", "</t\xb5>", "<x\xdf y\xff=1 style=\"\xb5: 1\">", "<!DOCTYPE html\xb5>",
};

QByteArray piece(std::mt19937 &rng)
{
    return QByteArray(kPieces[rng() % std::size(kPieces)]);
}

// SVG or MathML together with a table or a list box: the reader parses such a
// page in a child process first, which costs a process start per read. Only
// the pages the generators are asked for hold both, so the tests stay short.
bool foreignInTable(const QByteArray &page)
{
    const auto has = [&](const char *tag) { return page.contains(tag) || page.toLower().contains(tag); };
    return (has("<svg") || has("<math")) && (has("<table") || has("<select"));
}

QByteArray randomPage(std::mt19937 &rng, bool foreignWithTables)
{
    QByteArray page;
    const int n = int(rng() % 120);
    for (int i = 0; i < n; ++i) {
        QByteArray next = page + piece(rng);
        while (!foreignWithTables && foreignInTable(next))
            next = page + piece(rng);
        page = next;
    }
    return page;
}

QByteArray mutated(QByteArray page, const std::vector<QByteArray> &seeds, std::mt19937 &rng,
                   bool foreignWithTables)
{
    const int rounds = 1 + int(rng() % 6);
    for (int r = 0; r < rounds; ++r) {
        const QByteArray before = page;
        const qsizetype at = page.isEmpty() ? 0 : qsizetype(rng() % quint32(page.size() + 1));
        const qsizetype len = qsizetype(rng() % 40);
        switch (rng() % 6) {
        case 0: page.insert(at, piece(rng)); break;
        case 1: page.remove(at, len); break;
        case 2: page.insert(at, page.mid(at, len)); break;
        case 3: // a byte of any value
            if (at < page.size())
                page[at] = char(rng() % 256);
            break;
        case 4: { // a piece of another page
            const QByteArray &other = seeds[rng() % seeds.size()];
            const qsizetype from = qsizetype(rng() % quint32(other.size() + 1));
            page.insert(at, other.mid(from, qsizetype(rng() % 200)));
            break;
        }
        default: page.truncate(at); break;
        }
        if (!foreignWithTables && foreignInTable(page) && !foreignInTable(before))
            page = before;
    }
    return page;
}

std::vector<QByteArray> seedPages()
{
    std::vector<QByteArray> seeds;
    QDirIterator it(QStringLiteral(VELD_SOURCE_DIR "/data"), {QStringLiteral("*.htm"), QStringLiteral("*.html")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            seeds.push_back(f.readAll());
    }
    QFile golden(QStringLiteral(VELD_SOURCE_DIR "/tests/platform/golden/surface_page.golden"));
    if (golden.open(QIODevice::ReadOnly))
        seeds.push_back(golden.readAll());
    seeds.push_back(test::fixturePage().toLatin1());
    return seeds;
}

QString shown(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.left(3000).toPercentEncoding(" <>/=\"'!-:;.,()\\&#%?"));
}

} // namespace

TEST(SurfaceFuzz, EverySavedPageReopensAndSavesTheSame)
{
    test::TempDrive drive;
    const std::vector<QByteArray> seeds = seedPages();
    ASSERT_GT(seeds.size(), 50u) << "the install tree's pages are missing";

    std::mt19937 rng(20261214);
    const QString original = kSite + QStringLiteral("original.htm");
    const QString first = kSite + QStringLiteral("first.htm");
    int loaded = 0;
    int failures = 0;
    const int cases = 2000;
    for (int i = 0; i < cases && failures < 5; ++i) {
        QByteArray page;
        switch (i % 4) {
        case 0: page = randomPage(rng, i % 64 == 0); break;
        case 1: { // a seed cut short
            const QByteArray &s = seeds[rng() % seeds.size()];
            page = s.left(qsizetype(rng() % quint32(s.size() + 1)));
            break;
        }
        default: page = mutated(seeds[rng() % seeds.size()], seeds, rng, i % 64 == 2); break;
        }
        drive.put(original, page);

        EditingSurface s;
        if (s.LoadDocument(original) != surface_error::Ok)
            continue; // the editor may refuse what it did not write
        ++loaded;
        const quint32 saved = s.SaveDocument(first);
        EditingSurface again;
        const quint32 reopened = saved == surface_error::Ok ? again.LoadDocument(first) : saved;
        // The second save, compared in memory (a save writes the page's text encoded).
        const QByteArray secondSave = files::encodeAnsi(again.DocumentHTML());
        const bool same = reopened == surface_error::Ok && secondSave == drive.bytes(first);
        if (!same) {
            ++failures;
            ADD_FAILURE() << "case " << i << ": save " << saved << ", reopen " << reopened
                          << "\npage: " << shown(page).toStdString()
                          << "\nfirst save: " << shown(drive.bytes(first)).toStdString()
                          << "\nsecond save: " << shown(secondSave).toStdString();
        }
    }
    // Most damaged pages still load: the fuzzing reached the writer.
    EXPECT_GT(loaded, cases / 2);
}

// Pages that stopped the program in the parser, or changed on every save.
// Each must open without ending the program (refused is allowed only where
// noted), and save the same twice; `kept` must stand in the first save.
TEST(SurfaceFuzz, PagesThatStoppedTheParserOrMovedOnEverySave)
{
    struct Case {
        const char *page; // Windows-1252 bytes
        const char *kept;
        bool mayBeRefused = false;
    };
    const Case cases[] = {
        // a CDATA section in an SVG title inside a table, then text
        {"<HTML><BODY><table><svg><title/a><![CDATA[\xa2]]>\x97</table></BODY></HTML>", "<TITLE a=\"\">\xa2\x97</TITLE>"},
        {"<HTML><BODY><rp><table><dd></g><math><mi><![CDATA[x<y]]>]]></table></BODY></HTML>", "<MI>x&lt;y]]&gt;</MI>"},
        {"<HTML><BODY><th></g><object><path/></object><g><caption><table><table> <object><svg><title><![CDATA[x]]>\x97<svg>  </p>", "x\x97"},
        // a list box in a MathML token under a MathML element named "select", in a table
        {"<HTML><BODY><table><math><select><mo><select> </table></BODY></HTML>", "<MATH><SELECT><MO><SELECT>"},
        {"<HTML><BODY><table><tbody><mo><mo><math><select><mo><mo><select> </table><table></BODY></HTML>", "<SELECT>"},
        // found by the long run: caught by reading in a child process
        {"<table><table><table><table><table><table><table><option><table><table><table><table><tbody><table><table>"
         "<math><select></td><select><mo><mo><mo><mo><select><select><table><table></td><foreignObject><select>"
         "<mo><mo><mo><mo><mo><mo><mo><mo><mo><mo><mo><mo><select><select><select><select><select> </p>", "", true},
        {"</table><math><input><desc></table></title><colgroup><tbody><svg><mi><colgroup><font color=red><table>"
         "<table><a><body><font color=red><tr><svg><font></table></template><table></tbody><table><font>", "", true},
        // a template's content is read in table states too
        {"<HTML><BODY><template><tbody><math><title/a><mn><![CDATA[x]]>y</BODY></HTML>", "", true},
        // a script cut short inside "<!--<script": it grew by its end tags at each save
        {"<HTML><HEAD><SCRIPT><!--<script>var a = 1;", "var a = 1;\r\n--></SCRIPT>"},
        {"<HTML><BODY><P>x<SCRIPT>w('<!--'); <script type=x>", "<script type=x>\r\n--></SCRIPT>"},
        // text last in a form stays in it (the parser put it after the form)
        {"<HTML><BODY><DIV><FORM id=form1>\r\n==13)\xff</FORM></DIV></BODY></HTML>", "<FORM id=form1>\r\n==13)\xff</FORM>"},
        {"<HTML><BODY><FORM>abc<B>x</B>def</FORM>ghi</BODY></HTML>", "<FORM>abc<B>x</B>def</FORM>ghi"},
        {"<!DOCTYPE HTML g.jpg\" name=S101><DIV style=\"Z-OSITIOvent.keyCode:event.which;if(k==13)ChiamBODY></HTML>\r\n"
         "te; TOP: 536px\"><FORM id=form1 nChiamBODY></HTML>\r\n==13)\xff\xffmBODY></HTML></HTML>\r\n", "mBODY&gt;</FORM>"},
        // forms inside a form whose end tag came while an element in it was
        // open: each save ended the outer form at the next inner end tag
        {"<HTML><BODY><FORM id=a><DIV>1</FORM>2<FORM id=b>3</FORM>4<FORM id=c>5</FORM>6<FORM id=d>7</FORM>8</DIV></BODY></HTML>",
         "<FORM id=a><DIV>12345678</DIV></FORM>"},
        // an ignored "</>" before a tag of an unknown element: the parser
        // counts it in the tag's text, which gave the element a name no
        // reader gives back
        {"<HTML><BODY>a</></><x-y>b</x-y></BODY></HTML>", "<BODY>a<X-Y>b</X-Y></BODY>"},
        // a list item, a definition or a heading put in another one before a table:
        // each save closed the outer one at the next inner start tag
        {"<HTML><BODY><LI>a<TABLE><LI>b<TABLE><LI>c</TABLE></TABLE></BODY></HTML>", "<LI>a</LI><LI>b</LI>"},
        {"<HTML><BODY><DD>a<TABLE><DT>b<TABLE><DD>c</TABLE></TABLE></BODY></HTML>", "<DD>a</DD><DT>b</DT>"},
        {"<HTML><BODY><H2>a<TABLE><H3>b<TABLE><H4>c</TABLE></TABLE></BODY></HTML>", "<H2>a</H2><H3>b</H3>"},
        {"<HTML><BODY><NOBR>a<TABLE><NOBR>b</TABLE></NOBR></BODY></HTML>", "<NOBR>a</NOBR><NOBR>b</NOBR>"},
        {"<HTML><BODY><BUTTON>a<TABLE><BUTTON>b</TABLE></BUTTON></BODY></HTML>", "<BUTTON>a</BUTTON><BUTTON>b</BUTTON>"},
        {"<HTML><BODY><OPTION>a<TABLE><OPTION>b</TABLE></BODY></HTML>", "<OPTION>a</OPTION><OPTION>b</OPTION>"},
        {"<HTML><BODY><RUBY>a<RT>b<TABLE><RT>c</TABLE></RUBY></BODY></HTML>", "<RT>b</RT><RT>c</RT>"},
        // in a script, "<!--<script" makes the next "</script" text: a form end
        // after it is text too, and got a mark put in on every save
        {"<HTML><BODY><SCRIPT><!--<script></script></FORM>", "<SCRIPT><!--<script></script></FORM></SCRIPT>"},
        // a form made inside a template, or inside a form through MathML: a
        // reader drops its start tag
        {"<HTML><BODY><template><tr><isindex></BODY></HTML>", "<INPUT name=isindex>"},
        {"<HTML><BODY><form><math><mtext></form><isindex></BODY></HTML>", "<INPUT name=isindex>"},
        // a style value that took in markup: the declaration left open in a
        // quote went first and took in the others on every save
        {"<HTML><BODY><INPUT style='\"A: ;=\"b; TOP: 36px\">'></BODY></HTML>", "style=\"&quot;A: ;=&quot;b; TOP: 36px&quot;&gt;\""},
        {"<HTML><BODY><DIV style='y: \"a;b\"; TOP: 536px\"><FORM'>a</DIV></BODY></HTML>", "Y: &quot;a;b&quot;; TOP: 536px&quot;&gt;<FORM\""},
        // letters outside ASCII in names keep their case: upper-cased by
        // Unicode rules a µ became a Greek capital the file cannot hold ("?")
        {"<HTML><BODY><T\xb5>a</T\xb5><x\xdf>b</x\xdf><a\xff>c</a\xff></BODY></HTML>",
         "<T\xb5>a</T\xb5><X\xdf>b</X\xdf><A\xff>c</A\xff>"},
        {"<!DOCTYPE html\xb5><HTML><BODY><DIV style=\"\xb5: 1\">d</DIV></BODY></HTML>",
         "<!DOCTYPE HTML\xb5>"},
        {"<HTML><BODY><DIV style=\"\xb5: 1\">d</DIV></BODY></HTML>", "<DIV style=\"\xb5: 1\">d</DIV>"},
        // a link or a no-break run opened again under 24 or more blocks: each
        // reading moved it only some levels further down, so every save did
        {"<a>"
         "<div><div><div><div><div><div><div><div><div><div><div><div><div><div><div>"
         "<div><div><div><div><div><div><div><div><div><div>"
         "<a>x",
         "<A>x</A>"},
        {"<HTML><BODY><NOBR>"
         "<DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV>"
         "<DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV>"
         "<DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV><DIV>"
         "<NOBR>y</BODY></HTML>",
         "<NOBR>y</NOBR>"},
        // an element in a MathML title read as HTML closed the outer one on the second save
        {"<math><INPUT><title><INPUT></title>h", "</TITLE>h</INPUT>"},
    };
    test::TempDrive drive;
    const QString original = kSite + QStringLiteral("original.htm");
    const QString first = kSite + QStringLiteral("first.htm");
    int i = 0;
    for (const Case &c : cases) {
        const QByteArray page(c.page);
        drive.put(original, page);
        EditingSurface s;
        const quint32 loaded = s.LoadDocument(original);
        if (c.mayBeRefused && loaded != surface_error::Ok) {
            EXPECT_EQ(loaded, surface_error::Unexpected) << "case " << i;
            ++i;
            continue;
        }
        ASSERT_EQ(loaded, surface_error::Ok) << "case " << i;
        ASSERT_EQ(s.SaveDocument(first), surface_error::Ok);
        const QByteArray firstSave = drive.bytes(first);
        EXPECT_TRUE(firstSave.contains(c.kept)) << "case " << i << ": " << firstSave.toStdString();
        EditingSurface again;
        ASSERT_EQ(again.LoadDocument(first), surface_error::Ok) << "case " << i;
        EXPECT_EQ(files::encodeAnsi(again.DocumentHTML()).toStdString(), firstSave.toStdString()) << "case " << i;
        ++i;
    }
}

namespace {

// The page as the writer gives it back after reading it one way or the other.
QString readAndWritten(const QString &page, surface::PageReading reading)
{
    const surface::ParsedPage parsed = surface::parsePage(page, reading);
    if (parsed.tooDeep)
        return QStringLiteral("<too deep>");
    return surface::writeDocument(*parsed.document, parsed.doctype);
}

} // namespace

// Condensed reading stands runs of text in for the parser: every page must
// read into the same tree as when the parser gets the text as it stands.
TEST(SurfaceFuzz, CondensedReadingGivesTheSameTree)
{
    const QString cases[] = {
        // references next to text: "&copy2024" reads as a reference without ';'
        QStringLiteral("<P>Tom &amp;Jerry &copy2024 more text &#233;t&eacute; here &am words</P>"),
        // '>' and the other quote inside quoted values; a value with a reference
        QStringLiteral("<IMG alt='a > b \"c\" = d' src=\"x y z.gif\" title=\"a &amp; b\">after the picture"),
        QStringLiteral("<IMG alt=\"unquoted values\" title=plain words here>and text"),
        // raw text: end tags in other cases, with attributes, near misses
        QStringLiteral("<SCRIPT>var a = '</scriptx> text'; b = \"<p title='x'>\"</SCRIPT >words after it"),
        QStringLiteral("<SCRIPT>if (a<b) c = \"<!-- <script> x </script> -->\";</SCRIPT>tail of the page"),
        QStringLiteral("<TITLE>Fish &amp; Chips <b>bold</b></TITLE><TEXTAREA>Some <i>text</i> here</TEXTAREA>x"),
        QStringLiteral("<STYLE>p { color: red } </STYLE x=\"1\">styled text</STYLE>"),
        // text where the tree builder moves it: before the body, in a table
        QStringLiteral("Text before html <HTML>more text<HEAD>in the head</HEAD>after head<BODY>x</BODY></HTML>"),
        QStringLiteral("<TABLE>loose text in a table<TR>row text<TD>cell text</TD></TR>end text</TABLE>"),
        QStringLiteral("<B>bold <P>para text</B> after bold</P>"),
        // comments of every ending, doctype, processing instruction, bogus end tags
        QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.0//EN\"><!-- a -- b --!> c --> text one"),
        QStringLiteral("<!--->text two<!-->text three<?xml some thing?>text four</ x y z>text five</>end"),
        // where condensing stops
        QStringLiteral("<P>before the svg</P><svg><title>svg title words</title><p>after svg text</p></svg>"),
        QStringLiteral("<SELECT><OPTION>first option<STYLE>not raw here</STYLE><OPTION>second</SELECT>"),
        QStringLiteral("<FRAMESET>frameset text is dropped<FRAME src=\"a b.htm\"></FRAMESET>"),
        QStringLiteral("<PLAINTEXT>all the rest <b>is text</b>"),
        // characters a stand-in could be taken for, and ones read otherwise
        QStringLiteral("<P>a reference &#983041; and &#x100000; here</P>"),
        QString::fromUcs4(U"<P>a stand-in char \U000F0001 in the text</P>"),
        QStringLiteral("<P>line one\r\nline two\ttab \u00a0nbsp \u0080 c1 \ufeff bom \ufffe end</P>"),
        QStringView(u"<P>lone \xd800 surrogate words</P>").toString(),
        // formatting elements with equal attributes: only three of a kind stay open
        QStringLiteral("<P><B title=\"same words\"><B title='same words'><B title=same_words_x>"
                       "<B title=\"same words\"><B title=\"same w&#111;rds\">text<P>reopened text"),
        QStringLiteral("<DIV title=\"x y z\"><A href=\"a b.htm\"><A href=\"a b.htm\">link text</DIV>after"),
        QStringLiteral("<INPUT type=\"hidden value\" value=\"some value\"><INPUT TYPE=hidden name=long_name_x>"),
        // duplicate attributes (the second is dropped), attributes of end tags
        QStringLiteral("<DIV style=\"LEFT: 1px\" style=\"TOP: 2px\">box text</DIV title=\"end tag value\">"),
        QStringLiteral("<P>cut short in a tag <IMG src=\"never closed"),
    };
    int i = 0;
    for (const QString &page : cases) {
        EXPECT_EQ(readAndWritten(page, surface::PageReading::Condensed).toStdString(),
                  readAndWritten(page, surface::PageReading::AsItStands).toStdString())
            << "case " << i;
        ++i;
    }

    const std::vector<QByteArray> seeds = seedPages();
    std::mt19937 rng(20261215);
    int failures = 0;
    for (int k = 0; k < 3000 && failures < 5; ++k) {
        QByteArray bytes;
        if (k < int(seeds.size()))
            bytes = seeds[size_t(k)];
        else if (k % 2 == 0)
            bytes = randomPage(rng, k % 64 == 0);
        else
            bytes = mutated(seeds[rng() % seeds.size()], seeds, rng, k % 64 == 1);
        const QString page = files::decodeAnsi(bytes);
        const QString condensed = readAndWritten(page, surface::PageReading::Condensed);
        const QString plain = readAndWritten(page, surface::PageReading::AsItStands);
        if (condensed != plain) {
            ++failures;
            ADD_FAILURE() << "page " << k << ": " << shown(bytes).toStdString()
                          << "\ncondensed: " << condensed.left(3000).toStdString()
                          << "\nas it stands: " << plain.left(3000).toStdString();
        }
    }
}

// The install tree's pages condense to far less for the parser, and the runs
// put back give each page's text unchanged.
TEST(SurfaceFuzz, CondensedTextExpandsToThePage)
{
    qsizetype pageBytes = 0;
    qsizetype condensedBytes = 0;
    for (const QByteArray &bytes : seedPages()) {
        const QString page = files::decodeAnsi(bytes);
        const surface::CondensedPage condensed = surface::condensePage(page);
        surface::RunExpander expander(condensed.runs);
        EXPECT_EQ(expander.expand(condensed.utf8.constData(), size_t(condensed.utf8.size())), page);
        EXPECT_TRUE(expander.allSeen());
        pageBytes += page.toUtf8().size();
        condensedBytes += condensed.utf8.size();
    }
    EXPECT_LT(condensedBytes, pageBytes / 2);
}

namespace {

// The tree as text, line ends and all: a reading that differs anywhere differs here.
void dumpTree(const surface::Node &n, int depth, QString &out)
{
    out += QString(depth * 2, QLatin1Char(' '));
    switch (n.kind) {
    case surface::NodeKind::Document: out += QStringLiteral("#document"); break;
    case surface::NodeKind::Text: out += QStringLiteral("#text ") + n.text.toUtf8().toPercentEncoding(" "); break;
    case surface::NodeKind::Comment: out += QStringLiteral("#comment ") + n.text.toUtf8().toPercentEncoding(" "); break;
    case surface::NodeKind::Element:
        out += n.tag + (n.foreign ? QStringLiteral(" foreign") : QString());
        for (const surface::Attribute &a : n.attributes)
            out += QStringLiteral(" [") + a.name + QStringLiteral("=") + a.value.toUtf8().toPercentEncoding(" ") + QStringLiteral("]");
        break;
    }
    out += QLatin1Char('\n');
    for (const surface::NodePtr &c : n.children) {
        EXPECT_EQ(c->parent, &n);
        dumpTree(*c, depth + 1, out);
    }
}

QString readTree(const QString &page, surface::PageReading reading)
{
    const surface::ParsedPage parsed = surface::parsePage(page, reading);
    QString out = QStringLiteral("doctype ") + parsed.doctype + QStringLiteral(" frameset ")
                  + QString::number(parsed.frameset) + QStringLiteral(" deep ") + QString::number(parsed.tooDeep)
                  + QStringLiteral(" server ") + QString::number(parsed.serverScript) + QLatin1Char('\n');
    dumpTree(*parsed.document, 0, out);
    return out;
}

bool readsPlain(const QString &page)
{
    surface::ParsedPage parsed;
    return surface::readPlainPage(page, parsed);
}

// A page of the shape the editor writes, from a fixed list of parts: nested
// elements (some nestings the reader repairs), attributes in every quoting,
// references, comments, scripts, line ends of every kind.
class TidyPages {
public:
    explicit TidyPages(quint32 seed) : m_rng(seed) {}

    QString page()
    {
        static const char *const doctypes[] = {
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n", "<!doctype html>",
            "<!DOCTYPE html SYSTEM \"about:legacy-compat\">",
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">",
            "<!DOCTYPE html PUBLIC \"\" \"x.dtd\">", "<!DOCTYPE html PUBLIC 'a\"b'>", "<!DOCTYPE>",
            "<!DOCTYPE html SYSTEM \"a>b\">", "<!DOCTYPE html5>", "<!DOCTYPE html PUBLIC\"x\">"};
        QString p;
        if (pick(3) == 0)
            p += QString::fromLatin1(doctypes[pick(std::size(doctypes))]);
        if (pick(4) == 0)
            p += QStringLiteral("<!-- before -->\r\n");
        p += pick(2) ? QStringLiteral("<HTML>") : QStringLiteral("<html lang=en>");
        p += blanks();
        if (pick(3) == 0)
            p += QStringLiteral("<!-- c -->");
        p += QStringLiteral("<HEAD>") + blanks();
        p += QStringLiteral("<TITLE>") + words() + QStringLiteral("</TITLE>") + blanks();
        if (pick(2))
            p += QStringLiteral("<META content=\"text/html; charset=windows-1252\" http-equiv=Content-Type>") + blanks();
        if (pick(3) == 0)
            p += QStringLiteral("<SCRIPT language=JavaScript>if (a < b && c) d = \"</p>\";\r\n</SCRIPT>") + blanks();
        if (pick(3) == 0)
            p += QStringLiteral("<STYLE>p { color: red }</STYLE >") + blanks();
        p += QStringLiteral("</HEAD>") + blanks();
        if (pick(4) == 0)
            p += QStringLiteral("<!-- after head -->");
        p += pick(2) ? QStringLiteral("<BODY>") : QStringLiteral("<BODY bgcolor=#fff7ec background=\"a b.jpg\">");
        content(p, 0);
        switch (pick(4)) {
        case 0: p += QStringLiteral("</BODY></HTML>\r\n"); break;
        case 1: p += QStringLiteral("\r\n</BODY>\r\n</HTML>\r\n\r\n"); break;
        case 2: p += QStringLiteral("</BODY>"); break;
        default: p += QStringLiteral(" \r\n</HTML>"); break;
        }
        return p;
    }

private:
    std::mt19937 m_rng;

    int pick(int n) { return int(m_rng() % quint32(n)); }

    QString blanks()
    {
        static const char *const b[] = {"", "\r\n", "\n", " ", "\r\n\t", "\r"};
        return QString::fromLatin1(b[pick(std::size(b))]);
    }

    // Mostly parts a plain page may hold; now and then one the reader treats apart.
    template <size_t N, size_t M>
    const char *part(const char *const (&plain)[N], const char *const (&other)[M])
    {
        return pick(12) == 0 ? other[pick(int(M))] : plain[pick(int(N))];
    }

    QString words()
    {
        static const char *const plain[] = {
            "Home", "page", " ", "caf\xe9", "&amp;", "&gt;", "&lt;b&gt;", "&nbsp;", "&#233;",
            "&#x20AC;", "&#13;&#10;", "&#128512;", "& more", "&quot;x&quot;", "&copy;", "\r\n",
            "\r", "\t", "&AMP;", "\xa7", "a < b"};
        static const char *const other[] = {"a<b", "&#150;", "&eacute;", "&amp", "&#0;", "&#xD800;",
                                            "\x81", "<% x %>", "&#x110000;", "&#65535;"};
        QString s;
        for (int k = 1 + pick(4); k > 0; --k)
            s += QString::fromLatin1(part(plain, other));
        return s;
    }

    QString attributes()
    {
        static const char *const plain[] = {
            " style=\"z-index:3; left:10px;position:absolute;TOP: 20px\"",
            " style=\"Z-INDEX: 3201; LEFT: 50px; POSITION: absolute; TOP: 38px\"",
            " STYLE='color : red ;'", " src=\"../media/img/pic 1.jpg\"", " alt=\"\"", " alt",
            " border=0", " name=mc3", " href=\"_4_Menu.htm\"", " title='say \"hi\"'",
            " title=\"a &amp; b &#233; &#13;&#10;\"", " face=Arial size=3", " color=#ff0000",
            " onclick=\"go('x'); return false;\"", " HREF=x.htm", " value=a&b", " id=x  ",
            " width = 20", " t=\"a\r\nb\"", " u=&#x9;", " v=\"a&\"", " w=a&"};
        static const char *const other[] = {" a=1 A=2", " x=\"1\"y=2", " q=a'b", " r=&eacute;",
                                            " s=<", " =x", " \"y\"=1", " z=\"&#128;\""};
        QString s;
        for (int k = pick(4); k > 0; --k)
            s += QString::fromLatin1(part(plain, other));
        return s;
    }

    void content(QString &p, int depth)
    {
        static const char *const containers[] = {"SPAN", "DIV", "P", "FONT", "B", "A", "H2", "H1",
                                                 "CENTER", "STRONG", "UL", "LI", "I", "DL",
                                                 "DT", "DD", "U", "EM", "font", "Span", "SPAN", "FONT", "B", "TABLE"};
        static const char *const voids[] = {"<BR>", "<BR/>", "<IMG src=\"a.gif\" border=0>",
                                            "<IMG src=x.gif />", "<HR>", "<WBR>", "<INPUT type=hidden>"};
        for (int k = pick(5); k > 0; --k) {
            switch (pick(7)) {
            case 0:
            case 1: p += words(); break;
            case 2: p += blanks(); break;
            case 3: p += QString::fromLatin1(voids[pick(std::size(voids))]); break;
            case 4:
                if (pick(3) == 0)
                    p += QStringLiteral("<!-- note -- here -->");
                else
                    p += QStringLiteral("<SCRIPT>var a = 1 < 2;</SCRIPT>");
                break;
            default: {
                if (depth > 5)
                    break;
                const QString tag = QString::fromLatin1(containers[pick(std::size(containers))]);
                p += QLatin1Char('<') + tag + attributes() + QLatin1Char('>');
                content(p, depth + 1);
                switch (pick(16)) {
                case 0: break; // left open
                case 1: // closed with another's end tag
                    p += QStringLiteral("</") + QString::fromLatin1(containers[pick(std::size(containers))]) + QLatin1Char('>');
                    break;
                default: p += QStringLiteral("</") + (pick(5) == 0 ? tag.toLower() : tag) + QLatin1Char('>');
                }
            }
            }
        }
    }
};

} // namespace

// Plain pages are read in one pass of our own: every page must give the tree
// the parser gives, and the pages the editor writes must be read that way.
TEST(SurfaceFuzz, PlainReadingGivesTheParsersTree)
{
    const QString cases[] = {
        QStringLiteral("<HTML><HEAD><TITLE>A &amp; B</TITLE></HEAD>\r\n<BODY>\r\n<P>text</P>\r\n</BODY></HTML>\r\n"),
        // blanks and comments where the reader puts them apart
        QStringLiteral("<!-- a -->\r\n<HTML> <!-- b --> <HEAD>\r\n<TITLE>x\r\ny</TITLE>\r\n</HEAD>\r\n<!-- c -->\r\n<BODY>\r\n<P>t\rq</P></BODY></HTML>"),
        // nestings the reader repairs: a block in a paragraph, a link in a link, list items
        QStringLiteral("<HTML><HEAD></HEAD><BODY><P>one<DIV>two</DIV></P></BODY></HTML>"),
        QStringLiteral("<HTML><HEAD></HEAD><BODY><A href=a>one<A href=b>two</A></A></BODY></HTML>"),
        QStringLiteral("<HTML><HEAD></HEAD><BODY><UL><LI>one<LI>two</UL><LI>a<DIV><LI>b</DIV></LI></BODY></HTML>"),
        QStringLiteral("<HTML><HEAD></HEAD><BODY><H1>a<H2>b</H2></H1></BODY></HTML>"),
        QStringLiteral("<HTML><HEAD></HEAD><BODY><B><I>x</B></I></BODY></HTML>"),
        // end tags that do not close the current element, a body closed early
        QStringLiteral("<HTML><HEAD></HEAD><BODY><DIV><SPAN>x</DIV></SPAN></BODY></HTML>"),
        QStringLiteral("<HTML><HEAD></HEAD><BODY><DIV>x</BODY>after</HTML>"),
        QStringLiteral("<HTML><HEAD></HEAD><BODY></P><BR/><P/>x</BODY></HTML>"),
        // head and body implied, text in the head
        QStringLiteral("<HTML><BODY>x</BODY></HTML>"),
        QStringLiteral("<HTML><HEAD>text<TITLE>t</TITLE></HEAD><BODY>x</BODY></HTML>"),
        QStringLiteral("<P>no html element</P>"),
        // attributes: duplicates, case, quoting, references
        QStringLiteral("<HTML><HEAD></HEAD><BODY><IMG SRC=a.gif src=b.gif Alt='x \"y\"' border=0/></BODY></HTML>"),
        QStringLiteral("<HTML><HEAD></HEAD><BODY><A href=\"a&amp;b&#233;&#x1F600;&copy\">&#150;&#0;&eacute;</A></BODY></HTML>"),
        QStringLiteral("<HTML><HEAD></HEAD><BODY><FONT face=Arial size=3 title=\"a\tb\">x</FONT> &amp; &nbsp;</BODY></HTML>"),
        // scripts, comments of every ending
        QStringLiteral("<HTML><HEAD><SCRIPT>a = '</scriptx>'; b = \"<!-- x\";</SCRIPT></HEAD><BODY>x</BODY></HTML>"),
        QStringLiteral("<HTML><HEAD></HEAD><BODY><SCRIPT><!-- w('<script>a</script>') --></SCRIPT>b</BODY></HTML>"),
        QStringLiteral("<HTML><HEAD></HEAD><BODY><!--->x<!-->y<!-- a --!> b -->z<!-- c --->w</BODY></HTML>"),
        // the end of the page: blanks, a closing </HTML>, text after it
        QStringLiteral("<HTML><HEAD></HEAD><BODY>x \u00a0\r\n</HTML>\r\n"),
        QStringLiteral("<HTML><HEAD></HEAD><BODY>x</BODY>\r\n</HTML>\r\n<!-- after -->"),
        QStringLiteral("<HTML><HEAD></HEAD><BODY>x</BODY></HTML>y"),
        QStringLiteral("<HTML><HEAD></HEAD><BODY><TABLE><TR><TD>x</TD></TR></TABLE></BODY></HTML>"),
        QStringLiteral("<HTML><HEAD></HEAD><BODY>a <% x %> b < c</BODY></HTML>"),
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><HTML><HEAD></HEAD><BODY>x</BODY></HTML>"),
        QStringLiteral("<!doctype html>\r\n<!-- c --><HTML><HEAD></HEAD><BODY>x</BODY></HTML>"),
        QStringLiteral("<!DOCTYPE html PUBLIC \"\" \"x.dtd\"><HTML><HEAD></HEAD><BODY>x</BODY></HTML>"),
        QStringLiteral("<!DOCTYPE html SYSTEM \"a>b\"><HTML><HEAD></HEAD><BODY>x</BODY></HTML>"),
    };
    int i = 0;
    for (const QString &page : cases) {
        EXPECT_EQ(readTree(page, surface::PageReading::Quick).toStdString(),
                  readTree(page, surface::PageReading::AsItStands).toStdString())
            << "case " << i;
        ++i;
    }

    // The install tree's pages are plain, nearly all of them.
    const std::vector<QByteArray> seeds = seedPages();
    size_t plain = 0;
    for (const QByteArray &bytes : seeds)
        plain += readsPlain(files::decodeAnsi(bytes));
    EXPECT_GT(plain, seeds.size() * 9 / 10);

    // Generated pages, and damaged ones: some are plain, the rest go to the parser.
    TidyPages tidy(20261216);
    std::mt19937 rng(20261217);
    int generatedPlain = 0;
    int failures = 0;
    const int cases2 = 3000;
    for (int k = 0; k < cases2 && failures < 5; ++k) {
        QString page;
        if (k < int(seeds.size()))
            page = files::decodeAnsi(seeds[size_t(k)]);
        else if (k % 3 != 0)
            page = tidy.page();
        else
            page = files::decodeAnsi(mutated(files::encodeAnsi(tidy.page()), seeds, rng, true));
        generatedPlain += k >= int(seeds.size()) && readsPlain(page);
        const QString quick = readTree(page, surface::PageReading::Quick);
        const QString parser = readTree(page, surface::PageReading::AsItStands);
        if (quick != parser) {
            ++failures;
            ADD_FAILURE() << "page " << k << ": " << shown(page.toUtf8()).toStdString()
                          << "\nplain reading: " << quick.left(3000).toStdString()
                          << "\nparser: " << parser.left(3000).toStdString();
        }
    }
    EXPECT_GT(generatedPlain, cases2 / 5);
}
