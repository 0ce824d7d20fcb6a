/*
 * Tests the helpers used when positioned elements go into a page: the next Z-INDEX read from text
 * or from the open page, pasting at the end of the body, the open-page guard, per-page element
 * names, unit-less style lengths, name cleaning, forgetting popup sizes, markup escaping and
 * copying a set of media files. Pure text functions are checked from tables. ElementsPageTest
 * writes a Products page into the site and opens it in the editor for the other checks.
 */
#include "editor/page_fixture.h"

#include "common/markup_escape.h"
#include "common/media_copy.h"
#include "elements/positioned_elements.h"

using namespace veld;

namespace {

struct ZCase {
    const char *text;
    const char *expected;
};

TEST(FzIndex, ReadsEveryWholeValueAndSkipsWhatIsNoNumber)
{
    // The answer is one more than the largest whole Z-INDEX, matched in any letter case and after
    // any whitespace including CR LF, or 1 when there is none. Values with units, decimals or auto
    // are skipped, so 5px beside 2 gives 3. A lone -5 gives -4, but 0 beside -5 gives 1, and
    // 99999999999 ends at 2147483647, the largest int.
    const ZCase cases[] = {
        {"", "1"},
        {"<P>no positioned element</P>", "1"},
        {"style=\"Z-INDEX: 100; LEFT: 1px\"><X style=\"Z-INDEX: 3200; TOP: 2px\">", "3201"},
        {"style=\"Z-INDEX: 7; LEFT: 3px; TOP: 4px\"", "8"},
        {"style=\"Z-INDEX: 12000; LEFT: 0px\" style=\"Z-INDEX: 1500; TOP: 0px\"", "12001"},
        {"style=\"Z-INDEX: 9999; LEFT: 0px\"", "10000"},
        {"style=\"z-index: 5\"", "6"},
        {"style=\"z-index:899\"", "900"},
        {"style=\"Z-index: 40; z-Index: 41\"", "42"},
        {"style=\"Z-Index: 50; Z-INDEX: 3\"", "4"},
        {"style=\"LEFT: 1px; Z-INDEX: 5\"", "6"},
        {"style=\"Z-INDEX: auto\" style=\"Z-INDEX: 4\"", "5"},
        {"<P>The Z-INDEX is what stacks elements</P><I style=\"Z-INDEX: 2\">", "3"},
        {"style=\"Z-INDEX: 5px\" style=\"Z-INDEX: 2\"", "3"},
        {"style=\"Z-INDEX: 1.5\"", "1"},
        {"style=\"Z-INDEX: 0\" style=\"Z-INDEX: -5\"", "1"},
        {"style=\"Z-INDEX: -5\"", "-4"},
        {"style=\"Z-INDEX: 99999999999\"", "2147483647"},
        {"style=\"Z-INDEX:\r\n 20\"", "21"},
        {"Z-INDEX", "1"},
    };
    for (const ZCase &c : cases)
        EXPECT_EQ(fzIndexOfText(QString::fromUtf8(c.text)), QString::fromLatin1(c.expected)) << c.text;
}

class ElementsPageTest : public test::PageFixture {
protected:
    // The page file lies inside the site folder, which makes it a page that requireOpenPage
    // accepts.
    const QString path = site + QStringLiteral("§_4_Products.htm");

    // Writes a minimal page around the given body and then opens it in the editor.
    void openProducts(const QString &body)
    {
        page(path, QStringLiteral("<HTML><HEAD><TITLE>Products</TITLE></HEAD>\r\n<BODY>\r\n") + body
                 + QStringLiteral("\r\n</BODY></HTML>\r\n"));
        open(path);
    }
};

TEST_F(ElementsPageTest, FzIndexReadsTheOpenPageUnlessGivenAText)
{
    openProducts(QStringLiteral("<IMG style=\"Z-INDEX: 12000; LEFT: 5px; POSITION: absolute; TOP: 5px\" src=\"a.gif\">"));
    // With no argument FzIndex reads the open page, so 12000 gives 12001. A text that is given
    // replaces the page entirely, even one with no Z-INDEX at all.
    EXPECT_EQ(FzIndex(), QStringLiteral("12001"));
    EXPECT_EQ(FzIndex(QStringLiteral("<P>other page</P>")), QStringLiteral("1"));
    EXPECT_EQ(FzIndex(QStringLiteral("<P style=\"Z-INDEX: 3\">")), QStringLiteral("4"));
}

TEST_F(ElementsPageTest, PastedSnippetsStandAfterEverythingInPasteOrder)
{
    openProducts(QStringLiteral("<P>first</P><DIV><P>inner</P></DIV>"));
    // Each paste goes after the body's last content, outside the nested DIV, so the second snippet
    // follows the first and both stay before </BODY>.
    ASSERT_TRUE(Paste_At_Body_End(QStringLiteral("<SPAN id=one>A</SPAN>")));
    ASSERT_TRUE(Paste_At_Body_End(QStringLiteral("<SPAN id=two>B</SPAN>")));
    const QString html = form.DHTMLEdit1->DocumentHTML();
    const qsizetype inner = html.indexOf(QStringLiteral("inner"));
    const qsizetype one = html.indexOf(QStringLiteral("id=one"));
    const qsizetype two = html.indexOf(QStringLiteral("id=two"));
    ASSERT_GT(inner, 0);
    EXPECT_GT(one, html.indexOf(QStringLiteral("</DIV>"))) << html.toStdString();
    EXPECT_GT(two, one);
    EXPECT_LT(two, html.indexOf(QStringLiteral("</BODY>")));
}

TEST_F(ElementsPageTest, NothingIsPastedWithoutAPageAndTheGuardSaysSo)
{
    // With no page open both calls fail, yet only one message is raised, and that message is the
    // guard's.
    EXPECT_FALSE(Paste_At_Body_End(QStringLiteral("<P>x</P>")));
    EXPECT_FALSE(requireOpenPage());
    EXPECT_EQ(ui->boxTexts(), QStringList{kNoPageOpenMessage});

    // A page outside the open website (the start page, a catalogue page) is no place to insert.
    page(QStringLiteral("C:\\Elsewhere\\start.htm"), QStringLiteral("<HTML><BODY><P>start</P></BODY></HTML>"));
    open(QStringLiteral("C:\\Elsewhere\\start.htm"));
    EXPECT_FALSE(requireOpenPage());
    openProducts(QStringLiteral("<P>x</P>"));
    EXPECT_TRUE(requireOpenPage());
    // Only the refusal for the page outside the site adds a box; accepting the Products page adds
    // none.
    EXPECT_EQ(ui->boxes().size(), 2);
}

TEST_F(ElementsPageTest, NamesCountOnlyTheOpenPage)
{
    page(site + QStringLiteral("§_4_Other.htm"), QStringLiteral("<HTML><BODY><IMG name=mc9 src=\"x.gif\"></BODY></HTML>"));
    openProducts(QStringLiteral("<IMG name=mc1 src=\"a.gif\"><IMG name=mc4 src=\"b.gif\">"));
    // Numbering follows the highest number on the open page only: mc1 and mc4 give mc5, the mc9 on
    // the other page is ignored, and a kind with no element yet starts at 1.
    EXPECT_EQ(pageElementName(QStringLiteral("marchio")), QStringLiteral("mc5"));
    EXPECT_EQ(pageElementName(QStringLiteral("pulsante_attivo")), QStringLiteral("pu1"));
}

TEST(StyleLengths, LengthsWithoutUnitBecomePixelsOnlyInsideStyles)
{
    // Only left, top, width and height values without a unit inside a style attribute gain px,
    // negative and decimal values included. line-height, em and % values, text content and other
    // attributes such as title stay as they are.
    const std::pair<const char *, const char *> cases[] = {
        {"<img style=\"position:absolute; left:100; top:100; z-index:899\"src=\"a.gif\">",
         "<img style=\"position:absolute; left:100px; top:100px; z-index:899\"src=\"a.gif\">"},
        {"<img style=\"width:  120; height: -4; LEFT: 10px; TOP: 2.5\">",
         "<img style=\"width:  120px; height: -4px; LEFT: 10px; TOP: 2.5px\">"},
        {"<div style='line-height: 2; top:3em; left:5%'>left: 7</div>",
         "<div style='line-height: 2; top:3em; left:5%'>left: 7</div>"},
        {"<a title=\"left:100\"><img style=\"left:1\"></a>", "<a title=\"left:100\"><img style=\"left:1px\"></a>"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(styleLengthsInPixels(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(ElementNames, CleaningKeepsMadeNamesAndReplacesWhatWouldBreakAReference)
{
    // Spaces, punctuation, operators and line breaks each become one x, so CR LF gives two. The
    // word style becomes stile in its own letter case.
    const std::pair<const char *, const char *> cases[] = {
        {"mc12", "mc12"},
        {"my logo_1", "myxlogox1"},
        {"a!b,c.d?e;f:g", "axbxcxdxexfxg"},
        {"style STYLE", "stilexSTILE"},
        {"a*b/c+d-e", "axbxcxdxe"},
        {"x\r\ny", "xxxy"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(cleanElementName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST_F(ElementsPageTest, OddPopupSizesAreForgotten)
{
    struct Size {
        const char *width, *height;
        bool kept;
    };
    // A size is forgotten only when it is exactly 640 by 480 or 0 by 0; if only one side matches,
    // both sides are kept.
    for (const Size s : {Size{"800", "600", true}, Size{"640", "480", false}, Size{"800", "480", true},
                         Size{"640", "600", true}, Size{"0", "0", false}}) {
        form.PLarghezzaPop = QString::fromLatin1(s.width);
        form.PAltezzaPop = QString::fromLatin1(s.height);
        forgetOddPopupSize(form);
        EXPECT_EQ(form.PLarghezzaPop, s.kept ? QString::fromLatin1(s.width) : QString()) << s.width << "x" << s.height;
        EXPECT_EQ(form.PAltezzaPop, s.kept ? QString::fromLatin1(s.height) : QString()) << s.width << "x" << s.height;
    }
}

TEST(MarkupEscape, UserTextCannotLeaveItsPlace)
{
    // The same text goes through each escaper. HTML text leaves quotes alone, attributes also
    // encode both quote kinds, and JS strings backslash quotes, backslashes and the slash of a
    // closing tag and write CR LF as \r\n. Non-ASCII letters pass through unchanged.
    const QString typed = QStringLiteral("Tom & \"Jerry\" <b>'s</b> \\ </script>\r\n");
    EXPECT_EQ(escapeHtmlText(typed), QStringLiteral("Tom &amp; \"Jerry\" &lt;b&gt;'s&lt;/b&gt; \\ &lt;/script&gt;\r\n"));
    EXPECT_EQ(escapeHtmlAttribute(typed),
              QStringLiteral("Tom &amp; &quot;Jerry&quot; &lt;b&gt;&#39;s&lt;/b&gt; \\ &lt;/script&gt;\r\n"));
    EXPECT_EQ(escapeJsString(typed), QStringLiteral("Tom & \\\"Jerry\\\" <b>\\'s<\\/b> \\\\ <\\/script>\\r\\n"));
    EXPECT_EQ(escapeJsInAttribute(QStringLiteral("a'b\"c")), QStringLiteral("a\\&#39;b\\&quot;c"));
    EXPECT_EQ(escapeHtmlAttribute(QStringLiteral("Łódź.gif")), QStringLiteral("Łódź.gif"));
}

TEST_F(ElementsPageTest, AFailedCopyInASetRemovesTheNewCopiesAndKeepsOlderFiles)
{
    drive.put(QStringLiteral("C:\\pics\\new.gif"), "GIF89a-new");
    drive.put(QStringLiteral("C:\\pics\\old.gif"), "GIF89a-newer");
    drive.put(site + QStringLiteral("media\\img\\old.gif"), "GIF89a-old");
    // The missing third source fails the whole set: nothing is returned, one error box is raised,
    // and the new.gif made in this run is removed.
    const QStringList copied = copyMediaSet({QStringLiteral("C:\\pics\\new.gif"), QStringLiteral("C:\\pics\\old.gif"),
                                               QStringLiteral("C:\\pics\\missing.gif")});
    EXPECT_TRUE(copied.isEmpty());
    ASSERT_EQ(ui->boxes().size(), 1);
    EXPECT_TRUE(ui->boxes().first().text.startsWith(QStringLiteral("Error in copy of file!!! Code:")));
    EXPECT_FALSE(files::fileExists(site + QStringLiteral("media\\img\\new.gif")));
    // A picture the website had before stays (with what was copied over it).
    EXPECT_TRUE(files::fileExists(site + QStringLiteral("media\\img\\old.gif")));

    // With every source present, the set returns the site paths in input order.
    const QStringList both = copyMediaSet({QStringLiteral("C:\\pics\\new.gif"), QStringLiteral("C:\\pics\\old.gif")});
    EXPECT_EQ(both, (QStringList{site + QStringLiteral("media\\img\\new.gif"), site + QStringLiteral("media\\img\\old.gif")}));
}

} // namespace
