// Damaged and generated pages through load, save, load, save: the editor never
// crashes, always reopens what it saved, and the second save equals the first.
// The pages of the install tree and of the tests are the seeds; the random
// generator has a fixed seed, so a failure repeats.
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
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
