/*
 * Tests Expand_External_Html, which replaces block N's IMG placeholder, named html_extN, with that
 * block's HTML. It also tests the helpers that turn a typed block into page text and into file
 * bytes. A placeholder inside a SPAN keeps that SPAN's opening tag. A bare placeholder becomes a
 * SPAN positioned absolutely from its LEFT and TOP, with its other style dropped. The page
 * argument is changed in place and is also the returned value.
 */
#include "common/external_html.h"

#include <gtest/gtest.h>

using namespace veld;
using namespace Qt::StringLiterals;

namespace {

const QString kBlock = u"<form action=\"x\"><input type=submit></form>"_s;

// The placeholders as the dialogs insert them.
QString placeholder(int n, const QString &picture = u"EXT_HTML.JPG"_s)
{
    // The IMG that the dialogs insert for block n: absolutely positioned at 470,335 with Z-INDEX
    // 5, a picture under media/img, and the name html_extN.
    return u"<IMG style=\"Z-INDEX: 5; LEFT: 470px; POSITION: absolute; TOP: 335px\" "
           u"src=\"media/img/"_s + picture + u"\" name=html_ext"_s + QString::number(n) + u'>';
}
const QString kSpanOpen = u"<SPAN style=\"LEFT: 12px; POSITION: absolute; TOP: 34px\">"_s;
// The expected result for a bare placeholder(1): its LEFT and TOP, with POSITION, in a SPAN that
// has no Z-INDEX and wraps kBlock.
const QString kExpandedBare =
    u"<SPAN style=\"LEFT: 470px; POSITION: absolute; TOP: 335px\">"_s + kBlock + u"</SPAN>"_s;

struct Case {
    const char *what;
    QString page;
    int block;
    QString expected;
};

TEST(ExpandExternalHtml, ReplacesThePlaceholderOfTheBlock)
{
    const QString text = u"<P>Some text</P>"_s;
    const QString textSpan = u"<SPAN style=\"LEFT: 1px\">text</SPAN>"_s;
    // Cases: names are matched whole, so html_ext1 does not take html_ext12. Only placeholder
    // pictures such as EXT_HTML.JPG or a cart picture qualify, so photo.jpg is left alone. Every
    // identical copy is replaced, but a differing IMG with the same name is not. A SPAN that never
    // closes leaves its placeholder unchanged.
    const Case cases[] = {
        {"placeholder inside a SPAN keeps the SPAN's opening tag",
         u"<BODY>"_s + kSpanOpen + placeholder(2) + u"</SPAN></BODY>"_s, 2,
         u"<BODY>"_s + kSpanOpen + kBlock + u"</SPAN></BODY>"_s},
        {"bare placeholder becomes a positioned SPAN without its Z-INDEX",
         text + placeholder(1) + text, 1, text + kExpandedBare + text},
        {"cart pictures qualify",
         placeholder(3, u"add-to-cart.gif"_s), 3,
         u"<SPAN style=\"LEFT: 470px; POSITION: absolute; TOP: 335px\">"_s + kBlock
             + u"</SPAN>"_s},
        {"the name is found whatever its case",
         u"<img style=\"left: 5px; top: 6px\" src=\"EXT_HTML.JPG\" NAME=HTML_EXT1>"_s, 1,
         u"<SPAN style=\"LEFT: 5px; POSITION: absolute; TOP: 6px\">"_s + kBlock + u"</SPAN>"_s},
        {"attribute positions without px end at a blank or at the tag's end",
         u"<IMG src=\"cart.gif\" left=5 name=html_ext7 top=7>"_s, 7,
         u"<SPAN style=\"LEFT: 5px; POSITION: absolute; TOP: 7px\">"_s + kBlock + u"</SPAN>"_s},
        {"no position at all",
         u"<IMG src=\"cart.gif\" name=html_ext4>"_s, 4,
         u"<SPAN style=\"POSITION: absolute; \">"_s + kBlock + u"</SPAN>"_s},
        {"a SPAN that is no placeholder is passed over for the image",
         textSpan + placeholder(1), 1, textSpan + kExpandedBare},
        {"missing block: unchanged", text + placeholder(1), 2, text + placeholder(1)},
        {"block 1 does not take the placeholder of block 12",
         placeholder(12) + placeholder(1), 1, placeholder(12) + kExpandedBare},
        {"block 1 alone with block 12 present: unchanged",
         placeholder(12), 1, placeholder(12)},
        {"another picture is not touched",
         u"<IMG src=\"photo.jpg\" name=html_ext1>"_s, 1, u"<IMG src=\"photo.jpg\" name=html_ext1>"_s},
        {"an identical copy is replaced too, a different one is not",
         placeholder(1) + text + placeholder(1) + u"<IMG src=\"cart.gif\" name=html_ext1>"_s, 1,
         kExpandedBare + text + kExpandedBare + u"<IMG src=\"cart.gif\" name=html_ext1>"_s},
        {"a SPAN that never closes skips the occurrence",
         u"<SPAN style=\"TOP: 1px\">"_s + placeholder(1), 1,
         u"<SPAN style=\"TOP: 1px\">"_s + placeholder(1)},
        {"a name outside any IMG tag is no placeholder",
         u"<IMG src=\"EXT_HTML.JPG\"> name=html_ext1"_s, 1,
         u"<IMG src=\"EXT_HTML.JPG\"> name=html_ext1"_s},
        // An earlier SPAN holding another block's placeholder must not be taken
        // for this block's placeholder.
        {"a closed SPAN of another block before a bare placeholder",
         kSpanOpen + placeholder(2) + u"</SPAN>"_s + placeholder(1), 1,
         kSpanOpen + placeholder(2) + u"</SPAN>"_s + kExpandedBare},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString page = c.page;
        // The block number is passed as a qint16.
        const QString result = Expand_External_Html(page, kBlock, qint16(c.block));
        EXPECT_EQ(result, c.expected) << result.toStdString();
        EXPECT_EQ(page, result);
    }
}

TEST(ExpandExternalHtml, ExpandsEachBlockOfAPageInTurn)
{
    // Each call replaces only its own block. Later calls run on the page the earlier ones left,
    // which shows the expanded SPANs are not mistaken for placeholders.
    QString page = u"<BODY>"_s + placeholder(1) + kSpanOpen + placeholder(2) + u"</SPAN>"_s
                 + placeholder(12, u"cart.gif"_s) + u"</BODY>"_s;
    Expand_External_Html(page, u"<b>one</b>"_s, 1);
    Expand_External_Html(page, u"<b>two</b>"_s, 2);
    Expand_External_Html(page, u"<b>twelve</b>"_s, 12);
    EXPECT_EQ(page,
              u"<BODY><SPAN style=\"LEFT: 470px; POSITION: absolute; TOP: 335px\"><b>one</b></SPAN>"_s
                  + kSpanOpen + u"<b>two</b></SPAN>"_s
                  + u"<SPAN style=\"LEFT: 470px; POSITION: absolute; TOP: 335px\"><b>twelve</b>"
                    u"</SPAN></BODY>"_s);
}

} // namespace

namespace {

// Visitors see a block as typed: references are decoded in markup only.
TEST(ExternalHtmlForPage, EachPartTakesTheFormItsPlaceDecodes)
{
    const struct {
        const char *what;
        QString typed, page;
    } cases[] = {
        {"markup and attributes", u"<p title=\"Łódź\">Poznań é</p>"_s, u"<p title=\"&#321;ód&#378;\">Pozna&#324; é</p>"_s},
        {"script", u"<SCRIPT type=\"text/javascript\">alert(\"Poznań\");</SCRIPT><b>ń</b>"_s,
         u"<SCRIPT type=\"text/javascript\">alert(\"Pozna\\u0144\");</SCRIPT><b>&#324;</b>"_s},
        {"style", u"<style>p:after{content:\"ń\"}</style>ń"_s, u"<style>p:after{content:\"\\000144\"}</style>&#324;"_s},
        {"letter beyond the basic plane in a script", u"<script>x='😀'</script>"_s, u"<script>x='\\uD83D\\uDE00'</script>"_s},
        {"script left open", u"<script>var s='ń'"_s, u"<script>var s='\\u0144'"_s},
        {"code page letters and typed references stay", u"<script>s='é &#321;'</script>"_s, u"<script>s='é &#321;'</script>"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(externalHtmlForPage(c.typed), c.page) << c.what;
}

TEST(ExternalHtmlFile, HoldsTheTextExactlyAndReadsOlderFiles)
{
    for (const QString &typed : {u"<b>café</b>"_s, u"<b>Łódź &#321;</b>"_s, QString()}) {
        const QByteArray bytes = externalHtmlFileBytes(typed);
        EXPECT_FALSE(bytes.contains('?')) << typed.toStdString();
        // No letter is lost as '?', and reading the bytes back gives the typed text with a
        // trailing \r\n, even for empty text.
        EXPECT_EQ(externalHtmlFromFile(bytes), typed + u"\r\n"_s);
    }
    // Text that fits the code page is written in it, as before.
    EXPECT_EQ(externalHtmlFileBytes(u"<b>café</b>"_s), QByteArray("<b>caf\xE9</b>\r\n"));
    // A file of the earlier form, letters as references.
    EXPECT_EQ(externalHtmlFromFile("<b>&#321;\xF3" "d&#378;</b>\r\n"), u"<b>Łódź</b>\r\n"_s);
}

} // namespace
