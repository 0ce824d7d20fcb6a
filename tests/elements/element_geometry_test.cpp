/*
 * Checks the text-level geometry rewrites against tables of cases, calling them on plain HTML
 * strings without the editing surface. The rewrites covered are moving a tag found by name or by
 * its old LEFT and TOP, reading and writing the slide span's position, scoring tags to rewrite a
 * picture's size, writing one picture's ALT caption, and changing only the BODY tag's background.
 * Each row carries a description that is streamed into the failure message, so a failing row names
 * itself. The expected strings spell out the exact spacing, case and attribute order that each
 * rewrite produces.
 */
#include "elements/element_geometry.h"

#include <gtest/gtest.h>

namespace veld {
namespace {

// Both pictures share TOP 40, and their LEFT values share the prefix "23". A match that did not
// stop at the end of the number would therefore hit kImg238 first when it stands before kImg23.
const QString kImg23 = QStringLiteral("<IMG style=\"LEFT: 23px; POSITION: absolute; TOP: 40px; Z-INDEX: 3\" src=\"a.gif\">");
const QString kImg238 = QStringLiteral("<IMG style=\"LEFT: 238px; POSITION: absolute; TOP: 40px; Z-INDEX: 2\" src=\"b.gif\">");

// The picture tag with a name attribute after its source.
QString named(const QString &img, const char *name)
{
    // QString::replace changes every `">`, but these picture tags hold one only, at the end of
    // src. So named(kImg23, "mc1") ends in `src="a.gif" name=mc1>`.
    return QString(img).replace(QStringLiteral("\">"), QStringLiteral("\" name=") + QString::fromUtf8(name) + u'>');
}

// With an empty name, the first tag whose LEFT and TOP equal the old values gets LEFT 70 and TOP
// 90, keeping its units. With a name, only the tag holding that whole name moves, even where
// another tag stands at the old place. With no match or an unclosed tag, the text comes back
// unchanged.
TEST(ElementPosition, RewritesTheNamedTagOrTheTagStandingAtTheOldPlace)
{
    struct Case {
        const char *what;
        QString html;
        QString oldLeft, oldTop;
        QString expected;
        // Defaults to empty, so rows that give no name fall back to matching by place.
        QString name = {};
    };
    const QString moved23 = QStringLiteral("<IMG style=\"LEFT: 70px; POSITION: absolute; TOP: 90px; Z-INDEX: 3\" src=\"a.gif\">");
    const QString moved238 = QStringLiteral("<IMG style=\"LEFT: 70px; POSITION: absolute; TOP: 90px; Z-INDEX: 2\" src=\"b.gif\">");
    // In the quoted-name row, the old place 238,40 belongs to "other", yet the tag named "my pic"
    // at 23 is the one that moves. The name is passed without its quotes.
    const Case cases[] = {
        {"LEFT 23 is not LEFT 238", kImg238 + kImg23, QStringLiteral("23"), QStringLiteral("40"), kImg238 + moved23},
        {"of two tags at one place the first moves", kImg238 + QStringLiteral("<P>x</P>") + kImg238,
         QStringLiteral("238"), QStringLiteral("40"), moved238 + QStringLiteral("<P>x</P>") + moved238},
        {"a bare value ends at a blank", QStringLiteral("<IMG style=\"LEFT: 5; TOP: 6\" src=x.gif>"), QStringLiteral("5"),
         QStringLiteral("6"), QStringLiteral("<IMG style=\"LEFT: 70; TOP: 90\" src=x.gif>")},
        {"no tag at the place: unchanged", kImg23, QStringLiteral("24"), QStringLiteral("40"), kImg23},
        {"an unclosed tag: unchanged", QStringLiteral("<IMG style=\"LEFT: 23px; TOP: 40px\""), QStringLiteral("23"),
         QStringLiteral("40"), QStringLiteral("<IMG style=\"LEFT: 23px; TOP: 40px\"")},
        // Pictures inserted one after another stand at one place.
        {"a named picture moves, not the first at its place", named(kImg23, "mc1") + named(kImg23, "mc2"),
         QStringLiteral("23"), QStringLiteral("40"), named(kImg23, "mc1") + named(moved23, "mc2"), QStringLiteral("mc2")},
        {"a name is matched whole", named(kImg23, "mc12") + named(kImg23, "mc1"), QStringLiteral("23"),
         QStringLiteral("40"), named(kImg23, "mc12") + named(moved23, "mc1"), QStringLiteral("mc1")},
        {"a quoted name", named(kImg23, "\"my pic\"") + named(kImg238, "other"), QStringLiteral("238"),
         QStringLiteral("40"), named(moved23, "\"my pic\"") + named(kImg238, "other"), QStringLiteral("my pic")},
        {"a name no tag holds: unchanged", named(kImg23, "mc1"), QStringLiteral("23"), QStringLiteral("40"),
         named(kImg23, "mc1"), QStringLiteral("mc9")},
    };
    for (const Case &c : cases) {
        // New values are given, so the call writes. The test still checks that it leaves the
        // caller's left string as it was.
        QString left = QStringLiteral("70"), top = QStringLiteral("90");
        // The old top is passed before the old left, the reverse of the order of the new values.
        EXPECT_EQ(Set_Element_Position_Html(c.html, left, top, QStringLiteral("IMG"), c.oldTop, c.oldLeft, c.name), c.expected)
            << c.what;
        EXPECT_EQ(left, QStringLiteral("70")) << c.what;
    }
}

// With empty left and top, the call reads instead: it returns the text unchanged and fills left
// and top from the span carrying name=slide. The first span, at 5,5, has no name and is passed
// over. With values set, the same call writes them into that span only.
TEST(ElementPosition, ReadsAndWritesThePhotoShowPicture)
{
    const QString html = QStringLiteral("<SPAN style=\"LEFT: 5px; TOP: 5px\">text</SPAN>"
                                        "<SPAN name=slide style=\"LEFT: 238px; POSITION: absolute; TOP: 108px\">"
                                        "<IMG src=a.jpg></SPAN>");
    QString left, top;
    EXPECT_EQ(Set_Element_Position_Html(html, left, top, QStringLiteral("SPAN"), {}, {}), html);
    EXPECT_EQ(left, QStringLiteral("238"));
    EXPECT_EQ(top, QStringLiteral("108"));

    left = QStringLiteral("10");
    top = QStringLiteral("20");
    const QString written = Set_Element_Position_Html(html, left, top, QStringLiteral("SPAN"), {}, {});
    EXPECT_TRUE(written.contains(QStringLiteral("name=slide style=\"LEFT: 10px; POSITION: absolute; TOP: 20px\"")));
    EXPECT_TRUE(written.startsWith(QStringLiteral("<SPAN style=\"LEFT: 5px; TOP: 5px\">"))) << "other spans stay";
}

// Each tag is scored against the old top, left, height, width, name and z-index. The rows show
// that position alone (score 2) is too little, that position plus a matching z-index or a matching
// height is enough, that a differing z-index fails, and that a matching name suffices on its own.
// Sizes found in the style are replaced with px. A size kept as an attribute is rewritten, and the
// missing one is appended without px. With no size at all, both are appended with px.
TEST(ElementSize, ScoresTagsAndRewritesTheSize)
{
    struct Case {
        const char *what;
        QString html;
        // These follow the argument order of Set_Image_Size_Html. The new height 400 and width 300
        // are the same for every row.
        QString oldTop, oldLeft, oldHeight, oldWidth, name, zIndex;
        QString expected;
    };
    const Case cases[] = {
        {"style sizes replaced in place",
         QStringLiteral("<img style=\"LEFT: 10px; TOP: 20px; WIDTH: 30px; HEIGHT: 40px\" src=a.gif>"),
         QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("30"), {}, {},
         QStringLiteral("<IMG style=\"LEFT: 10px; TOP: 20px; WIDTH: 300px; HEIGHT: 400px\" src=a.gif >")},
        {"height attribute kept, width appended without px",
         QStringLiteral("<IMG style=\"LEFT: 10px; TOP: 20px\" height=40 src=a.gif>"), QStringLiteral("20"),
         QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("30"), {}, {},
         QStringLiteral("<IMG style=\"LEFT: 10px; TOP: 20px\" height=400 src=a.gif  width=300>")},
        {"no size at all: both appended",
         QStringLiteral("<IMG style=\"LEFT: 10px; TOP: 20px; Z-INDEX: 7\" src=a.gif>"), QStringLiteral("20"),
         QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("30"), {}, QStringLiteral("7"),
         QStringLiteral("<IMG style=\"LEFT: 10px; TOP: 20px; Z-INDEX: 7\" src=a.gif  height=400px width=300px>")},
        {"position alone (score 2) is not enough",
         QStringLiteral("<IMG style=\"LEFT: 10px; TOP: 20px\" src=a.gif>"), QStringLiteral("20"), QStringLiteral("10"),
         QStringLiteral("99"), QStringLiteral("30"), {}, {},
         QStringLiteral("<IMG style=\"LEFT: 10px; TOP: 20px\" src=a.gif>")},
        {"the name wins over a different place",
         QStringLiteral("<IMG name=logo style=\"LEFT: 1px; TOP: 2px\" src=a.gif>"), QStringLiteral("20"),
         QStringLiteral("10"), QStringLiteral("99"), QStringLiteral("30"), QStringLiteral("logo"), {},
         QStringLiteral("<IMG name=logo style=\"LEFT: 1px; TOP: 2px\" src=a.gif  height=400px width=300px>")},
        {"a size of 50 is not the 500 of another value",
         QStringLiteral("<IMG style=\"LEFT: 10px; TOP: 20px; WIDTH: 500px; HEIGHT: 50px\" src=a.gif>"),
         QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("50"), QStringLiteral("50"), {}, {},
         QStringLiteral("<IMG style=\"LEFT: 10px; TOP: 20px; WIDTH: 500px; HEIGHT: 400px\" src=a.gif  width=300>")},
        {"another z-index does not count",
         QStringLiteral("<IMG style=\"LEFT: 10px; TOP: 20px; Z-INDEX: 8\" src=a.gif>"), QStringLiteral("20"),
         QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("30"), {}, QStringLiteral("7"),
         QStringLiteral("<IMG style=\"LEFT: 10px; TOP: 20px; Z-INDEX: 8\" src=a.gif>")},
    };
    for (const Case &c : cases) {
        QString html = c.html;
        const QString out = Set_Image_Size_Html(html, c.oldTop, c.oldLeft, c.oldHeight, c.oldWidth, QStringLiteral("400"),
                                                QStringLiteral("300"), c.name, c.zIndex);
        EXPECT_EQ(out, c.expected) << c.what << " got " << out.toStdString();
        EXPECT_EQ(html, normaliseTagNames(c.html)) << c.what << ": the text is normalised in place";
    }
}

// The caption is written as an uppercase, quoted ALT, whether it replaces an existing ALT or is
// added. CR LF becomes &#13;&#10;, quotes and angle brackets become entities, and characters above
// Latin-1 become decimal references: Ł (U+0141) is &#321; and ź (U+017A) is &#378;, while ó stays
// literal.
TEST(ImageCaption, WritesOnlyTheChosenPicturesAlt)
{
    struct Case {
        const char *what;
        QString tag;
        QString oldCaption, newCaption;
        QString expected;
    };
    const QString pos = QStringLiteral("<IMG style=\"LEFT: 10px; TOP: 20px; Z-INDEX: 4\" src=a.gif");
    const Case cases[] = {
        {"no ALT yet", pos + u'>', {}, QStringLiteral("Our shop"), pos + QStringLiteral(" ALT=\"Our shop\">")},
        {"an empty ALT gives way", pos + QStringLiteral(" alt=\"\">"), {}, QStringLiteral("New"),
         pos + QStringLiteral(" ALT=\"New\">")},
        {"a caption is replaced", pos + QStringLiteral(" ALT=\"Old one\">"), QStringLiteral("Old one"),
         QStringLiteral("New"), pos + QStringLiteral(" ALT=\"New\">")},
        {"an unquoted caption is replaced", pos + QStringLiteral(" alt=Old>"), QStringLiteral("Old"),
         QStringLiteral("New"), pos + QStringLiteral(" ALT=\"New\">")},
        {"an empty caption stays an empty value", pos + QStringLiteral(" ALT=\"Old\">"), QStringLiteral("Old"), {},
         pos + QStringLiteral(" ALT=\"\">")},
        {"two lines", pos + u'>', {}, QStringLiteral("one\r\ntwo"), pos + QStringLiteral(" ALT=\"one&#13;&#10;two\">")},
        {"quotes and markup are escaped", pos + u'>', {}, QStringLiteral("say \"hi\" <b>"),
         pos + QStringLiteral(" ALT=\"say &quot;hi&quot; &lt;b&gt;\">")},
        {"Łódź", pos + u'>', {}, QStringLiteral("Łódź"), pos + QStringLiteral(" ALT=\"&#321;ódź\">").replace(QStringLiteral("ź"), QStringLiteral("&#378;"))},
    };
    // A positioned DIV at another place stands before every picture, so the search has to pass
    // over it and leave it untouched.
    const QString other = QStringLiteral("<DIV style=\"LEFT: 5px; TOP: 6px\">text</DIV>");
    for (const Case &c : cases) {
        bool found = false;
        const QString out = setImageCaptionHtml(other + c.tag, QStringLiteral("10"), QStringLiteral("20"),
                                                   QStringLiteral("4"), c.oldCaption, c.newCaption, &found);
        EXPECT_TRUE(found) << c.what;
        EXPECT_EQ(out, other + c.expected) << c.what;
    }
}

// The place is matched in both the "LEFT: 10px" and the "LEFT=10px" spelling, in either case, as
// whole numbers. A given z-index must equal the tag's own, and only IMG tags count.
TEST(ImageCaption, FindsThePictureByPlaceInEitherSpelling)
{
    struct Case {
        const char *what;
        QString html;
        QString left, top, zIndex;
        bool found;
    };
    const Case cases[] = {
        {"style spelling", QStringLiteral("<img style=\"left: 10px; top: 20px\" src=a.gif>"), QStringLiteral("10"),
         QStringLiteral("20"), {}, true},
        {"equals spelling", QStringLiteral("<IMG style=\"LEFT=10px; TOP=20px\" src=a.gif>"), QStringLiteral("10"),
         QStringLiteral("20"), {}, true},
        {"LEFT 1 is not LEFT 10", QStringLiteral("<IMG style=\"LEFT: 10px; TOP: 20px\" src=a.gif>"),
         QStringLiteral("1"), QStringLiteral("20"), {}, false},
        {"another z-index", QStringLiteral("<IMG style=\"LEFT: 10px; TOP: 20px; Z-INDEX: 3\" src=a.gif>"),
         QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("4"), false},
        {"no picture", QStringLiteral("<DIV style=\"LEFT: 10px; TOP: 20px\">x</DIV>"), QStringLiteral("10"),
         QStringLiteral("20"), {}, false},
    };
    for (const Case &c : cases) {
        // found starts as the opposite of the expected value, which proves the call writes it both
        // when it finds a picture and when it does not.
        bool found = !c.found;
        const QString out = setImageCaptionHtml(c.html, c.left, c.top, c.zIndex, {}, QStringLiteral("Cap"), &found);
        EXPECT_EQ(found, c.found) << c.what;
        EXPECT_EQ(out.contains(QStringLiteral("ALT=\"Cap\"")), c.found) << c.what;
        if (!c.found) {
            EXPECT_EQ(out, c.html) << c.what;
        }
    }
}

// Only the BODY tag changes. A colour writes bgcolor and drops any background, and a picture
// writes background in place of bgcolor. The new attribute goes straight after BODY, and other
// attributes such as text stay. The table cell's background is never touched, and text without a
// BODY tag comes back unchanged.
TEST(Background, OnlyTheBodyTagChanges)
{
    struct Case {
        const char *what;
        QString html;
        QString colour, picture;
        QString expected;
    };
    const QString cell = QStringLiteral("<TABLE><TR><TD background=\"cell.gif\">x</TD></TR></TABLE>");
    const Case cases[] = {
        {"bare body gets a colour", QStringLiteral("<BODY>") + cell, QStringLiteral("#ff0000"), {},
         QStringLiteral("<BODY bgcolor=\"#ff0000\">") + cell},
        {"a picture replaces a colour", QStringLiteral("<BODY bgcolor=\"#00ff00\" text=black>") + cell, {},
         QStringLiteral("..\\Shop\\media\\img\\b.gif"),
         QStringLiteral("<BODY background=\"..\\Shop\\media\\img\\b.gif\" text=black>") + cell},
        {"a colour replaces a picture and a colour",
         QStringLiteral("<BODY background=\"a.gif\" bgcolor=#00ff00>") + cell, QStringLiteral("#123456"), {},
         QStringLiteral("<BODY bgcolor=\"#123456\">") + cell},
        {"a body with other attributes gets one too", QStringLiteral("<BODY text=black>"), QStringLiteral("#ff0000"), {},
         QStringLiteral("<BODY bgcolor=\"#ff0000\" text=black>")},
        {"no body: unchanged", cell, QStringLiteral("#ff0000"), {}, cell},
        {"already right: unchanged", QStringLiteral("<BODY bgcolor=\"#ff0000\">"), QStringLiteral("#ff0000"), {},
         QStringLiteral("<BODY bgcolor=\"#ff0000\">")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(writeBackgroundHtml(c.html, c.colour, c.picture), c.expected) << c.what;
    // The tag name is uppercased and the bgcolor and background attribute names are lowercased,
    // while their values are kept.
    EXPECT_EQ(normaliseBackgroundNames(QStringLiteral("<body BGCOLOR=x><Body BackGround=y>")),
              QStringLiteral("<BODY bgcolor=x><BODY background=y>"));
}

} // namespace
} // namespace veld
