/*
 * Tests element-id and text helpers. Next_Element_Id maps a kind word to a two-letter prefix and
 * finds the highest number directly after that prefix, either in the page text given or, when that
 * text is empty, across the editing pages in sPercorsoSito. It returns the prefix with that number
 * plus one. Color_To_Html writes a colour value as #RRGGBB with its bytes reversed, and
 * Find_Wrapped_Text looks for a phrase with one line break after a blank. Small string helpers are
 * tested at the end.
 */
#include "common/element_ids.h"
#include "common/shared_state.h"
#include "platform/files/file_error.h"
#include "support/temp_drive.h"

#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace veld;
using namespace Qt::StringLiterals;

namespace {

// ---- Next_Element_Id on a page text ----

TEST(NextElementId, ScansThePageText)
{
    struct Case {
        QString html;
        QString kind;
        QString expected;
    };
    // Worked cases: mc2 and mc7 give mc8 whatever their order, and a kind with no match gives 1.
    // mc0012 reads as 12, and numbers too large for any integer type still grow by one. mcx5 does
    // not count because a digit must follow the prefix directly, and MC9 or Mc9 are skipped
    // because the match is case-sensitive.
    const Case cases[] = {
        {u"<IMG name=mc2><IMG name=mc7>"_s, u"marchio"_s, u"mc8"_s},
        {u"<IMG name=mc2><IMG name=mc7>"_s, u"menu"_s, u"mn1"_s},
        {u"<IMG name=mc7><IMG name=mc2>"_s, u"marchio"_s, u"mc8"_s},
        {u"mcx5 mc"_s, u"marchio"_s, u"mc1"_s},
        {u"mc0"_s, u"marchio"_s, u"mc1"_s},
        // every digit counts, so ids keep growing past 999
        {u"mc0012"_s, u"marchio"_s, u"mc13"_s},
        {u"mc999"_s, u"marchio"_s, u"mc1000"_s},
        {u"mc1234 mc999"_s, u"marchio"_s, u"mc1235"_s},
        {u"mc99999999999999999999999"_s, u"marchio"_s, u"mc100000000000000000000000"_s},
        // anywhere in the text, case-sensitive, overlapping starts allowed
        {u"<a href=\"pa3.htm\">"_s, u"pulsante_ripetuto"_s, u"pa4"_s},
        {u"MC9 Mc9"_s, u"marchio"_s, u"mc1"_s},
        {u"mmc5"_s, u"marchio"_s, u"mc6"_s},
        {u"ia1 di2 ai3 pu4 pa5 ps6 mc7 mn8 mr9 sr10 rr11 me12"_s, u"menu_ripetuto"_s,
         u"me13"_s},
        {u"ia1"_s, u"immagine_attiva"_s, u"ia2"_s},
        {u"di1"_s, u"doppia_immagine"_s, u"di2"_s},
        {u"ai1"_s, u"area_interattiva"_s, u"ai2"_s},
        {u"pu1"_s, u"pulsante_attivo"_s, u"pu2"_s},
        {u"ps1"_s, u"pulsante_senza"_s, u"ps2"_s},
        {u"mr1"_s, u"marchio_ripetuto"_s, u"mr2"_s},
        {u"sr1"_s, u"stampa_ripetuto"_s, u"sr2"_s},
        {u"rr1"_s, u"senza_ripetuto"_s, u"rr2"_s},
    };
    // Each case checks that a non-empty page text passed in comes back unchanged.
    for (const Case &c : cases) {
        SCOPED_TRACE((c.html + u" / "_s + c.kind).toStdString());
        QString html = c.html;
        EXPECT_EQ(Next_Element_Id(html, c.kind), c.expected);
        EXPECT_EQ(html, c.html);
    }
}

TEST(NextElementId, RefusesAnUnknownKindWord)
{
    QString html = u"x"_s;
    // Kind words must match exactly. A capitalised word or an empty one throws
    // std::invalid_argument.
    EXPECT_THROW(Next_Element_Id(html, u"Marchio"_s), std::invalid_argument);
    EXPECT_THROW(Next_Element_Id(html, QString()), std::invalid_argument);
}

// ---- Next_Element_Id over the website ----

class SiteIds : public ::testing::Test {
protected:
    test::TempDrive drive;
    // The site folder, ending in a backslash, under which SiteIds puts its pages.
    const QString site = u"C:\\Vantomar_Folder\\Vantomar\\Shop\\"_s;
    void page(const QString &name, const QString &text) { drive.putText(site + name, text); }
};

TEST_F(SiteIds, ScansOnlyTheEditingPages)
{
    // The highest id counted is pa53, from §_y_News.html, so the result is pa54. The sub-folder's
    // pa54 and the hidden page's pa55 are not counted.
    page(u"\u00A7_4_Products.htm"_s, u"<img name=pa3>"_s);
    page(u"\u00E7index.htm"_s, u"<Img name=pa9>"_s);
    page(u"_4_Products.htm"_s, u"pa50"_s);         // published copy
    page(u"\u00A7_y_Other.HTM"_s, u"<img name=pa51>"_s);   // imported pages keep
    page(u"\u00A7_y_News.html"_s, u"<img name=pa53>"_s);   // their extension
    page(u"\u00A7_elenco.vant"_s, u"pa52"_s);
    page(u"sub\\\u00A7_4_Deep.htm"_s, u"pa54"_s);  // sub-folders are not entered
    page(u".\u00A7_4_Hidden.htm"_s, u"pa55"_s);
    // A path without the trailing backslash still works, and the function does not store the added
    // backslash back into sPercorsoSito.
    sPercorsoSito = site.chopped(1); // a missing backslash is added

    QString html;
    EXPECT_EQ(Next_Element_Id(html, u"pulsante_ripetuto"_s), u"pa54"_s);
    EXPECT_EQ(sPercorsoSito, site.chopped(1));
}

TEST_F(SiteIds, LeavesTheLastPageReadWithTagsUpperCased)
{
    page(u"\u00A7_4_A.htm"_s, u"<img name=mr1>"_s);
    page(u"\u00A7_4_B.htm"_s, u"<img src=x><Img name=mr4><a href=y>"_s);
    // The .txt page's mr9 is not counted, or the result would be mr10.
    page(u"\u00A7_4_C.txt"_s, u"mr9"_s);
    sPercorsoSito = site;
    QString html;
    EXPECT_EQ(Next_Element_Id(html, u"marchio_ripetuto"_s), u"mr5"_s);
    // The html argument ends up holding the last page read, with its tag names upper-cased (img
    // and Img become IMG, a becomes A) and its attributes unchanged.
    EXPECT_EQ(html, u"<IMG src=x><IMG name=mr4><A href=y>"_s);
}

TEST_F(SiteIds, EmptySiteGivesOne)
{
    // With no pages in the site the result is mn1, and html stays empty.
    sPercorsoSito = site;
    QString html;
    EXPECT_EQ(Next_Element_Id(html, u"menu"_s), u"mn1"_s);
    EXPECT_TRUE(html.isEmpty());
}

TEST_F(SiteIds, AnUnreadablePageIsRaised)
{
    // A page whose read fails whatever the rights of the test: a link to the
    // process's own memory, which answers an I/O error at offset 0.
    drive.put(site + u"\u00A7_4_A.htm"_s, "mc1");
    ASSERT_TRUE(QFile::link(u"/proc/self/mem"_s, drive.host(site) + u"/\u00E7index.htm"_s));
    sPercorsoSito = site;
    QString html;
    try {
        Next_Element_Id(html, u"marchio"_s);
        ADD_FAILURE() << "no error raised";
    } catch (const FileError &e) {
        // The read fault is raised as a FileError that carries the failing page's path, instead of
        // the page being skipped.
        EXPECT_TRUE(e.path().endsWith(u"\u00E7index.htm"_s)) << e.path().toStdString();
    }
}

// ---- Color_To_Html ----

TEST(ColorToHtml, ReversesTheByteOrder)
{
    // Worked cases: 255 (0x0000FF) has its low byte written first, giving #FF0000, and 0xC08040
    // gives #4080C0.
    const std::pair<qint32, QString> cases[] = {
        {255, u"#FF0000"_s},
        {0, u"#000000"_s},
        {16777215, u"#FFFFFF"_s},
        {0xFF0000, u"#0000FF"_s},
        {0x00FF00, u"#00FF00"_s},
        {0xC08040, u"#4080C0"_s},
        {0x0A0B0C, u"#0C0B0A"_s},
    };
    for (const auto &[colour, expected] : cases)
        EXPECT_EQ(Color_To_Html(colour), expected) << colour;
}

TEST(ColorToHtml, RefusesValuesOutsideTheColourRange)
{
    // Only 0 to 16777215 (0xFFFFFF) are accepted.
    EXPECT_THROW(Color_To_Html(16777216), std::invalid_argument);
    EXPECT_THROW(Color_To_Html(-1), std::invalid_argument);
}

// ---- Find_Wrapped_Text ----

TEST(FindWrappedText, FindsTheFormWithOneLineBreakAfterABlank)
{
    const QString phrase = u"Hello big world"_s;
    struct Case {
        QString text;
        QString expected;
    };
    // A break is tried after one blank at a time. When found, that wrapped form is returned and
    // also written into the phrase. Text with two breaks, a break without a blank before it, or a
    // different case leaves the phrase as given.
    const Case cases[] = {
        {u"<p>Hello big world</p>"_s, u"Hello big world"_s},
        {u"<p>Hello \r\nbig world</p>"_s, u"Hello \r\nbig world"_s},
        {u"<p>Hello big \r\nworld</p>"_s, u"Hello big \r\nworld"_s},
        {u"<p>Hello\r\nbig world</p>"_s, u"Hello big world"_s},
        {u"<p>Hello \r\nbig \r\nworld</p>"_s, u"Hello big world"_s}, // one break at a time
        {u"<p>hello big world</p>"_s, u"Hello big world"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString p = phrase;
        EXPECT_EQ(Find_Wrapped_Text(c.text, p), c.expected);
        EXPECT_EQ(p, c.expected);
    }
}

TEST(FindWrappedText, UnfoundPhraseComesBackWithoutLineBreaks)
{
    QString p = u"Hello\r\nbig\nworld"_s;
    // When nothing is found, the phrase's own \r\n and \n are removed.
    EXPECT_EQ(Find_Wrapped_Text(u"nothing"_s, p), u"Hellobigworld"_s);
    QString trailing = u"Hello "_s;
    EXPECT_EQ(Find_Wrapped_Text(u"nothing"_s, trailing), u"Hello \r\n"_s);
    // Traced: the break is removed, giving "Hello bigworld"; a break after its blank gives "Hello
    // \r\nbigworld", which the text holds.
    QString broken = u"Hello big\r\nworld"_s; // passed in wrapped, found unwrapped
    EXPECT_EQ(Find_Wrapped_Text(u"Hello \r\nbigworld"_s, broken), u"Hello \r\nbigworld"_s);
}

// ---- Text_After_Last, Cut_At_Nul, Is_Link_Target_Valid ----

TEST(TextHelpers, TextAfterLast)
{
    // Returns the part after the last separator. Text without the separator, or an empty
    // separator, gives the whole text, and text ending in the separator gives an empty string.
    const std::tuple<QString, QString, QString> cases[] = {
        {u"C:\\a\\b\\file.jpg"_s, u"\\"_s, u"file.jpg"_s},
        {u"\\file.jpg"_s, u"\\"_s, u"file.jpg"_s},
        {u"file.jpg"_s, u"\\"_s, u"file.jpg"_s},
        {u"C:\\a\\"_s, u"\\"_s, QString()},
        {u"http://host/dir/page.htm"_s, u"/"_s, u"page.htm"_s},
        {u"a--b--c"_s, u"--"_s, u"c"_s},
        {u"abc"_s, QString(), u"abc"_s},
    };
    for (const auto &[text, separator, expected] : cases)
        EXPECT_EQ(Text_After_Last(text, separator), expected) << text.toStdString();
}

TEST(TextHelpers, CutAtNul)
{
    // Cut_At_Nul truncates the argument in place at the first NUL and returns it. A NUL at the
    // start leaves an empty string.
    QString withNul = u"abc"_s + QChar(u'\0') + u"xyz"_s + QChar(u'\0');
    EXPECT_EQ(Cut_At_Nul(withNul), u"abc"_s);
    EXPECT_EQ(withNul, u"abc"_s);
    QString plain = u"abc"_s;
    EXPECT_EQ(Cut_At_Nul(plain), u"abc"_s);
    QString leading = QString(QChar(u'\0')) + u"abc"_s;
    EXPECT_EQ(Cut_At_Nul(leading), QString());
}

TEST(TextHelpers, EveryLinkTargetIsValid)
{
    // Both an empty target and an editing page's name are accepted.
    EXPECT_TRUE(Is_Link_Target_Valid(QString()));
    EXPECT_TRUE(Is_Link_Target_Valid(u"\u00A7_4_Products.htm"_s));
}

} // namespace
