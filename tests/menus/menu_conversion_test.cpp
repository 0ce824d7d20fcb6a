/*
 * Tests how a cascade-menu placeholder picture becomes the block that links the menu's style sheet
 * and item script and calls the start function inside a positioned table. convertMenuPlaceholder
 * takes the page, the font style from the settings and a move flag. Without the flag, each
 * placeholder IMG, or a SPAN wrapping one, is replaced where it stands. With the flag, the page's
 * old block is removed and a new one is built from the moved placeholder. A page with nothing to
 * convert gives an empty string. normaliseMenuTags and the site-level Conv_MenuOrizzont, which
 * reads the font style from reference.js, are covered as well.
 */
#include "menu_fixture.h"

#include "editor/conversion_services.h"
#include "menus/menu_conversion.h"

using namespace veld;

namespace {

// The block for a placeholder; lines 4 and 7 carry the table style and the start call.
QString block(const QString &tableStyle, bool italic = false)
{
    // Only the call is wrapped in EM for italic, so the table style and the file links are the
    // same in both forms.
    const QString call = QStringLiteral("<SCRIPT language=JavaScript>caricamy(0)</SCRIPT>");
    return QStringLiteral("  <LINK  href='media/img/vant.css' type=text/css rel=stylesheet></LINK>\r\n"
                          "  <SCRIPT language=JavaScript1.2  src='media/img/menu_items.js'></SCRIPT>\r\n"
                          "  <DIV>\r\n  <TABLE style=\"")
        + tableStyle
        + QStringLiteral("\" cellSpacing=0 cellPadding=0 border=0>\r\n    <TR>\r\n      <TD>\r\n        ")
        + (italic ? QStringLiteral("<EM>") + call + QStringLiteral("</EM>") : call)
        + QStringLiteral("\r\n      </TD>\r\n    </TR>\r\n   </TABLE>\r\n   </DIV>\r\n");
}

// The default placeholder has z-index 5, left 0, top 60 and no size, so kDefault writes width and
// height as 0px.
const QString kImg = QStringLiteral(
    "<IMG style=\"Z-INDEX: 5; LEFT: 0px; POSITION: absolute; TOP: 60px\" src=\"media\\img\\cascade-menu.jpg\" name=mn1>");
// Properties come out in the fixed order Z-INDEX, LEFT, WIDTH, TOP, position, HEIGHT, whatever
// order the picture's style used.
const QString kDefault = QStringLiteral("Z-INDEX: 5; LEFT: 0px; WIDTH: 0px; TOP: 60px; position: absolute; HEIGHT: 0px;");

} // namespace

TEST(MenuConversion, PlaceholderBecomesTheMenuBlock)
{
    // Italic is matched by case, so "Italic" and "Bold Italic" wrap the call and "italic" does
    // not. A missing Z-INDEX comes out as 0, and MAX-WIDTH or BORDER-TOP are never read as WIDTH
    // or TOP. Size attributes such as height=30 become 30px.
    const struct {
        const char *what;
        QString page;
        QString style; // font style in the settings
        QString expected;
    } cases[] = {
        {"the worked example", QStringLiteral("<BODY>") + kImg + QStringLiteral("</BODY>"), QStringLiteral("Regular"),
         QStringLiteral("<BODY>") + block(kDefault) + QStringLiteral("</BODY>")},
        {"italic wraps the call", kImg, QStringLiteral("Italic"), block(kDefault, true)},
        {"bold italic too", kImg, QStringLiteral("Bold Italic"), block(kDefault, true)},
        {"lower-case italic does not", kImg, QStringLiteral("italic"), block(kDefault)},
        {"no settings: no wrapping", kImg, QString(), block(kDefault)},
        {"z-index last, ended by the quote",
         QStringLiteral("<img style=\"LEFT: 3px; TOP: 4px; Z-INDEX: 7\" src=\"cascade-menu.jpg\">"), QString(),
         block(QStringLiteral("Z-INDEX: 7; LEFT: 3px; WIDTH: 0px; TOP: 4px; position: absolute; HEIGHT: 0px;"))},
        {"width and height from the style, lower case",
         QStringLiteral("<IMG style=\"width: 500px; LEFT: 0px; TOP: 60px; height: 30px; Z-INDEX: 2\" src=\"cascade-menu.jpg\">"),
         QString(), block(QStringLiteral("Z-INDEX: 2; LEFT: 0px; WIDTH: 500px; TOP: 60px; position: absolute; HEIGHT: 30px;"))},
        {"attributes become CSS",
         QStringLiteral("<IMG height=30 style=\"LEFT: 1px; TOP: 2px; Z-INDEX: 3\" WIDTH=\"400\" src=\"cascade-menu.jpg\">"),
         QString(), block(QStringLiteral("Z-INDEX: 3; LEFT: 1px; WIDTH: 400px; TOP: 2px; position: absolute; HEIGHT: 30px;"))},
        {"an end marker counts only in its own property",
         QStringLiteral("<IMG style=\"MAX-WIDTH: 9px; BORDER-TOP: 1px solid; LEFT: -4px; TOP: 8px\" src=\"cascade-menu.jpg\">"),
         QString(), block(QStringLiteral("Z-INDEX: 0; LEFT: -4px; WIDTH: 0px; TOP: 8px; position: absolute; HEIGHT: 0px;"))},
        {"a SPAN around the picture is replaced whole with its own values",
         QStringLiteral("<P>a</P><span style=\"LEFT: 10px; TOP: 20px; Z-INDEX: 9\"><IMG style=\"LEFT: 1px\" "
                        "src=\"cascade-menu.jpg\"></span><P>b</P>"),
         QString(),
         QStringLiteral("<P>a</P>")
             + block(QStringLiteral("Z-INDEX: 9; LEFT: 10px; WIDTH: 0px; TOP: 20px; position: absolute; HEIGHT: 0px;"))
             + QStringLiteral("<P>b</P>")},
        {"two identical placeholders", kImg + QStringLiteral("<P>x</P>") + kImg, QString(),
         block(kDefault) + QStringLiteral("<P>x</P>") + block(kDefault)},
        {"mentioned only in a link and in text",
         QStringLiteral("<A href=\"cascade-menu.jpg\">see cascade-menu.jpg</A>"), QString(), QString()},
        {"an IMG without its end", QStringLiteral("<P>x</P><IMG src=\"cascade-menu.jpg\""), QString(), QString()},
    };
    // False selects plain conversion. An empty expected string means there is nothing to convert:
    // the name appears only in a link or in text, or the IMG never closes.
    for (const auto &c : cases)
        EXPECT_EQ(convertMenuPlaceholder(c.page, c.style, false), c.expected) << c.what;
}

TEST(MenuConversion, OnlyTagsAreNormalised)
{
    // Expected: the body, div, span and img tags are upper-cased along with the WIDTH property and
    // attribute. The style block, the script, the text, the title value, max-width and the comment
    // keep their case.
    const QString page = QStringLiteral(
        "<html><head><style>p { width: 3px }</style><script>var s = el.style; s.width=1; if (a<b) {}</script></head>"
        "<body><div style=\"width: 5px; max-width: 9px\" title=\"height: 2\"><span>height: width= a<2</span>"
        "<img width=4 src=\"x.gif\"></div><!-- <span> --></body></html>");
    EXPECT_EQ(normaliseMenuTags(page),
              QStringLiteral("<html><head><style>p { width: 3px }</style><script>var s = el.style; s.width=1; "
                             "if (a<b) {}</script></head><BODY><DIV style=\"WIDTH: 5px; max-width: 9px\" "
                             "title=\"height: 2\"><SPAN>height: width= a<2</SPAN><IMG WIDTH=4 src=\"x.gif\"></DIV>"
                             "<!-- <span> --></body></html>"));
}

// In move mode the old block goes and a new one is built from the moved picture's values (left
// 100, top 200, z-index 6). The two spaces and the line end left before the new block are part of
// the expected result.
TEST(MenuConversion, MoveModeReplacesOnlyTheMenusOwnBlock)
{
    const QString head = QStringLiteral("<HTML><HEAD><LINK href=\"site.css\" rel=stylesheet></HEAD><BODY>");
    const QString old = block(QStringLiteral("Z-INDEX: 5; LEFT: 0px; WIDTH: 0px; TOP: 60px; position: absolute; HEIGHT: 0px;"));
    const QString moved = QStringLiteral("<IMG style=\"Z-INDEX: 6; LEFT: 100px; POSITION: absolute; TOP: 200px\" "
                                         "src=\"cascade-menu.jpg\" name=me1>");
    const QString page = head + QStringLiteral("<P>a</P>") + old + moved + QStringLiteral("</BODY></HTML>");
    EXPECT_EQ(convertMenuPlaceholder(page, QString(), true),
              head + QStringLiteral("<P>a</P>  \r\n")
                  + block(QStringLiteral("Z-INDEX: 6; LEFT: 100px; WIDTH: 0px; TOP: 200px; position: absolute; HEIGHT: 0px;"))
                  + QStringLiteral("</BODY></HTML>"));
    // An old block without a placeholder, or a placeholder without an old block: nothing.
    EXPECT_EQ(convertMenuPlaceholder(head + old, QString(), true), QString());
    EXPECT_EQ(convertMenuPlaceholder(head + moved, QString(), true), QString());
}

// MenuFixture supplies the site and its img folder, where reference.js is read from.
class MenuConversionSiteTest : public test::MenuFixture {};

TEST_F(MenuConversionSiteTest, FontStyleComesFromTheWebsitesSettings)
{
    EXPECT_EQ(Conv_MenuOrizzont(kImg, false), block(kDefault)); // no reference.js: not italic, no failure
    // Settings are "key = value" lines ended by CRLF; the Bold Italic style line makes the next
    // conversion wrap the call.
    drive.putText(img + QStringLiteral("reference.js"), QStringLiteral("txtFontName.Text = Arial\r\n"
                                                                       "txtFontStile.Text = Bold Italic\r\n"));
    EXPECT_EQ(Conv_MenuOrizzont(kImg, false), block(kDefault, true));
    // A page without a placeholder still gives an empty result through the site-level call.
    EXPECT_EQ(Conv_MenuOrizzont(QStringLiteral("<P>nothing</P>"), false), QString());
}
