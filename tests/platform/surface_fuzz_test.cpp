// Damaged and generated pages through load, save, load, save: the editor never
// crashes, always reopens what it saved, and the second save equals the first.
// The pages of the install tree and of the tests are the seeds; the random
// generator has a fixed seed, so a failure repeats.
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/surface/page_condense.h"
#include "platform/surface/page_parser.h"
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
};

QByteArray piece(std::mt19937 &rng)
{
    return QByteArray(kPieces[rng() % std::size(kPieces)]);
}

QByteArray randomPage(std::mt19937 &rng)
{
    QByteArray page;
    const int n = int(rng() % 120);
    for (int i = 0; i < n; ++i)
        page += piece(rng);
    return page;
}

QByteArray mutated(QByteArray page, const std::vector<QByteArray> &seeds, std::mt19937 &rng)
{
    const int rounds = 1 + int(rng() % 6);
    for (int r = 0; r < rounds; ++r) {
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
        case 0: page = randomPage(rng); break;
        case 1: { // a seed cut short
            const QByteArray &s = seeds[rng() % seeds.size()];
            page = s.left(qsizetype(rng() % quint32(s.size() + 1)));
            break;
        }
        default: page = mutated(seeds[rng() % seeds.size()], seeds, rng); break;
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
            bytes = randomPage(rng);
        else
            bytes = mutated(seeds[rng() % seeds.size()], seeds, rng);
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
