/*
 * Checks the export rewrite of page text by passing fixed source strings through exportPageText,
 * exportTargetName and isExportPage and comparing the output with expected text, often for each of
 * the three variants: publishing, release folder and CD image. One helper binds a single site
 * context, so a case varies only the text, the variant, the target name and the protected flag.
 * Each table case streams its name or source, so a failure names the case. The cases cover target
 * file names, path and link rewrites, the home page marker, the protected page script, the range
 * of numbered codes per variant, repeat runs and generic font families.
 */
#include "transfer/export_conversion.h"

#include <gtest/gtest.h>

using namespace veld;

namespace {

// The site folder ends in a backslash. The first publishing case writes it as "VANTOMAR_FOLDER"
// and still expects a relative result, so this folder is matched regardless of letter case.
const ExportPageContext kShop{QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My Site\\"), QStringLiteral("My Site"), {}};

// The default target is an ordinary, unprotected page named About.htm. The marker test relies on
// such a page being returned unchanged.
QString exported(const QString &text, const ExportVariant &variant, const QString &target = QStringLiteral("About.htm"),
                 bool isProtected = false)
{
    return exportPageText(text, target, isProtected, variant, kShop);
}

} // namespace

TEST(ExportConversion, TargetNames)
{
    struct Case {
        const char *source, *target;
        bool isProtected;
    };
    // The numbered prefix is dropped, blanks become hyphens ("_x_Pop up.htm" gives "Pop-up.htm"),
    // and only the "_0_" prefix marks a page as protected. Names without a prefix, and the class
    // file, keep their names.
    const Case cases[] = {
        {"_4_Products.htm", "Products.htm", false}, {"_0_AREA.htm", "AREA.htm", true},
        {"_x_Pop up.htm", "Pop-up.htm", false},     {"_y_Ext.htm", "Ext.htm", false},
        {"index.htm", "index.htm", false},          {"_2_Photo show.htm", "Photo-show.htm", false},
        {"Accesso.class", "Accesso.class", false},
    };
    for (const Case &c : cases) {
        // The flag starts as the opposite of the expected value, so the check below passes only if
        // exportTargetName sets it.
        bool isProtected = !c.isProtected;
        EXPECT_EQ(exportTargetName(QString::fromUtf8(c.source), &isProtected), QString::fromUtf8(c.target)) << c.source;
        EXPECT_EQ(isProtected, c.isProtected) << c.source;
    }
    // The class file and the PDF are exported but are not treated as pages, so their text is never
    // rewritten.
    EXPECT_TRUE(isExportPage(QStringLiteral("index.htm")));
    EXPECT_FALSE(isExportPage(QStringLiteral("Accesso.class")));
    EXPECT_FALSE(isExportPage(QStringLiteral("notes.pdf")));
}

TEST(ExportConversion, PageRewritesOfPublishing)
{
    const ExportVariant v = ExportVariant::publishing(false);
    struct Case {
        const char *name, *source, *expected;
    };
    // What the cases show: the site's own folder, written relative or absolute, reduces to a
    // relative path. Another site's folder keeps its prefix, and only its media part gets forward
    // slashes. A numbered code is removed from attribute values but not from visible text, and
    // "_100_" goes while "_101_" stays. Doubled references collapse for pa3, mc150 and HOME but
    // not for pa151. Only real P tags become DIV, so "<Pre>", "</P >" and "<P\t>" stay.
    const Case cases[] = {
        {"own folder in either form",
         R"~(<IMG src="../My Site/media/img/logo.jpg"><IMG src="C:\VANTOMAR_FOLDER\Vantomar\My Site\media\img\b.jpg"><IMG src="..\Other\media\img\c.jpg">)~",
         R"~(<IMG src="media/img/logo.jpg"><IMG src="media/img/b.jpg"><IMG src="..\Other\media/img/c.jpg">)~"},
        {"links mapped as their files",
         R"~(<A href="../My Site/_4_My Page.htm">My Page</A><A href="_4_Contacts.htm">x</A><A href="_0_AREA.htm" target=_top>y</A><A href="_y_Ext.htm">z</A><A href="mailto:a b">m</A>)~",
         R"~(<A href="My-Page.htm">My Page</A><A href="Contacts.htm">x</A><A href="AREA.htm" target=_top>y</A><A href="Ext.htm">z</A><A href="mailto:a b">m</A>)~"},
        {"codes leave values, not text",
         R"~(<DIV title="_12_x">Call _12_ or _x_ now</DIV><A onclick="window.open('_x_Pop.htm')">Our _4_ offer</A>)~",
         R"~(<DIV title="x">Call _12_ or _x_ now</DIV><A onclick="window.open('Pop.htm')">Our _4_ offer</A>)~"},
        {"numbered codes within the range only", "<A title=\"_100_ _101_ _0_ _01_\">", "<A title=\" _101_ _0_ _01_\">"},
        {"doubled references",
         R"~(<IMG onmouseover="Cambia('document.pa3.document.pa3')" onclick="f('Document.mc150.Document.mc150','document.pa151.document.pa151','document.HOME.document.HOME')">)~",
         R"~(<IMG onmouseover="Cambia('document.pa3')" onclick="f('document.mc150','document.pa151.document.pa151','document.HOME')">)~"},
        {"script text keeps visible words",
         "<SCRIPT>Document.write(x.subjectx);</SCRIPT><P>Document.write stays</P>",
         "<SCRIPT>document.write(x.Subjectx);</SCRIPT><DIV>Document.write stays</DIV>"},
        {"paragraphs", "<P align=center>a</P><p>b</p>", "<DIV align=center>a</DIV><DIV>b</DIV>"},
        {"paragraph tags only", "<P><p ></p></P><Pre>x</Pre></P ><P\t>", "<DIV><DIV ></DIV></DIV><Pre>x</Pre></P ><P\t>"},
        {"media folders side by side",
         R"~(<IMG src="..\Other\media\media\img\c.jpg"><EMBED src="..\Other\media\audio\media\video\v.avi">)~",
         R"~(<IMG src="..\Other\media\media/img/c.jpg"><EMBED src="..\Other\media/audio/media/video/v.avi">)~"},
        {"a removed folder that brings the other spelling together",
         R"~(<IMG src="..../My Site//my site/pic.jpg"><IMG src="..\..\My Site\My Site\b.jpg">)~",
         R"~(<IMG src="pic.jpg"><IMG src="..\My-Site\b.jpg">)~"},
        {"login page's script named relative, with no applet",
         R"~(<SCRIPT language=javascript src="C:\Vantomar_Folder\Vantomar\My Site\media\img\Access.js"></SCRIPT>)~",
         R"~(<SCRIPT language=javascript src="media/img/Access.js"></SCRIPT>)~"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(exported(QString::fromUtf8(c.source), v), QString::fromUtf8(c.expected)) << c.name;
}

// Only the home page of the publishing and release copies gets a marker word, placed inside a FONT
// before the closing tags.
TEST(ExportConversion, HomeMarkerAndProtectedPageByVariant)
{
    const QString home = QStringLiteral("<HTML><BODY>Hi</body></HTML>");
    const QString published = exported(home, ExportVariant::publishing(false), QStringLiteral("index.htm"));
    EXPECT_TRUE(published.endsWith(QStringLiteral("size=2>") + publishingMarkerWord()
                                   + QStringLiteral("</FONT>\r\n</DIV></DIV>\r\n</BODY>\r\n</HTML>")));
    // The body's closing tag is upper-cased and written exactly once, even though the marker is
    // inserted before it.
    EXPECT_EQ(published.count(QStringLiteral("</BODY>")), 1);
    EXPECT_EQ(publishingMarkerWord().size(), 10);
    EXPECT_EQ(releaseMarkerWord().size(), 7);
    EXPECT_TRUE(exported(home, ExportVariant::releaseFolder(), QStringLiteral("index.htm")).contains(releaseMarkerWord()));
    // The CD image adds no marker but still upper-cases "</body>".
    EXPECT_EQ(exported(home, ExportVariant::cdImage(), QStringLiteral("index.htm")), QStringLiteral("<HTML><BODY>Hi</BODY></HTML>"));
    EXPECT_EQ(exported(home, ExportVariant::publishing(false), QStringLiteral("About.htm")), home);

    const QString area = QStringLiteral("<HTML><HEAD><TITLE>AREA</title></HEAD><BODY></BODY></HTML>");
    const QString staged = exported(area, ExportVariant::publishing(false), QStringLiteral("AREA.htm"), true);
    // On a protected page the title tag is upper-cased and the redirect script follows it
    // directly. Only the script's first 40 characters are compared.
    EXPECT_TRUE(staged.startsWith(QStringLiteral("<HTML><HEAD><TITLE>AREA</TITLE>\r\n") + kProtectedPageRedirectScript.left(40)));
    // The login script's coding is the site's Access.js: no export names an applet.
    for (const ExportVariant &v : {ExportVariant::publishing(false), ExportVariant::releaseFolder(), ExportVariant::cdImage()})
        EXPECT_FALSE(exported(area, v, QStringLiteral("AREA.htm"), true).contains(QStringLiteral("<APPLET")));
    const QString noTitle = QStringLiteral("<HTML><BODY></BODY></HTML>");
    // A protected page without a TITLE gets no script and is returned as it came.
    EXPECT_EQ(exported(noTitle, ExportVariant::publishing(false), QStringLiteral("AREA.htm"), true), noTitle);
}

// Numbered codes above 100 depend on the variant: publishing keeps "_150_" and "_999_", while the
// release folder and the CD image remove them. Every variant keeps "_1001_" and renames the popup
// link.
TEST(ExportConversion, KindCodeRangeAndPopupOrderByVariant)
{
    const QString text = QStringLiteral("<A title=\"_150_ _999_ _1001_\" href=\"_x_My Pop.htm\">");
    EXPECT_EQ(exported(text, ExportVariant::publishing(false)), QStringLiteral("<A title=\"_150_ _999_ _1001_\" href=\"My-Pop.htm\">"));
    EXPECT_EQ(exported(text, ExportVariant::releaseFolder()), QStringLiteral("<A title=\"  _1001_\" href=\"My-Pop.htm\">"));
    EXPECT_EQ(exported(text, ExportVariant::cdImage()), QStringLiteral("<A title=\"  _1001_\" href=\"My-Pop.htm\">"));
    // Running the rewrite on its own result changes nothing more.
    const QString once = exported(text, ExportVariant::publishing(false));
    // A second pass over the output changes nothing more, so text that was already exported is
    // stable.
    EXPECT_EQ(exported(once, ExportVariant::publishing(false)), once);
}

// A face Linux lacks gets its generic family after it in every copy for
// visitors, so a browser without it shows the same kind of face as the editor.
TEST(ExportConversion, FacesLinuxLacksNameTheirGenericFamily)
{
    struct Case {
        const char *name, *source, *expected;
    };
    // An unquoted face gains quotes when its family is added, and a list gains a family after its
    // last face. CSS shorthand and STYLE elements get the same treatment. A list that already ends
    // in a generic family, faces such as Arial, script text and visible words are left alone. A
    // declaration that ends in "!important" is also left unchanged.
    const Case cases[] = {
        {"font tag", "<FONT face=Verdana size=2>a</FONT>", R"~(<FONT face="Verdana, sans-serif" size=2>a</FONT>)~"},
        {"quoted list", R"~(<FONT color=red face="Georgia, Book Antiqua">a</FONT>)~",
         R"~(<FONT color=red face="Georgia, Book Antiqua, serif">a</FONT>)~"},
        {"style attribute", R"~(<DIV style="FONT-FAMILY: Verdana; COLOR: red">a</DIV>)~",
         R"~(<DIV style="FONT-FAMILY: Verdana, sans-serif; COLOR: red">a</DIV>)~"},
        {"shorthand", R"~(<INPUT style="FONT: 10pt Lucida Console">)~", R"~(<INPUT style="FONT: 10pt Lucida Console, monospace">)~"},
        {"style element", "<STYLE>.m { font-family: 'Trebuchet MS' }</STYLE>",
         "<STYLE>.m { font-family: 'Trebuchet MS', sans-serif }</STYLE>"},
        {"a generic already named", R"~(<DIV style="FONT: 10pt verdana, arial, sans-serif">)~",
         R"~(<DIV style="FONT: 10pt verdana, arial, sans-serif">)~"},
        {"faces every computer shows alike", "<FONT face=Arial>a</FONT><FONT face=\"Times New Roman\">b</FONT>",
         "<FONT face=Arial>a</FONT><FONT face=\"Times New Roman\">b</FONT>"},
        {"scripts and words stay", "<SCRIPT>document.write(\"<FONT face=Verdana>\");</SCRIPT><P>face=Verdana</P>",
         "<SCRIPT>document.write(\"<FONT face=Verdana>\");</SCRIPT><DIV>face=Verdana</DIV>"},
        {"important stays last", R"~(<DIV style="font-family: Tahoma !important">)~",
         R"~(<DIV style="font-family: Tahoma !important">)~"},
    };
    // All three variants must give the same font rewrites.
    for (const ExportVariant &v : {ExportVariant::publishing(false), ExportVariant::releaseFolder(), ExportVariant::cdImage()})
        for (const Case &c : cases)
            EXPECT_EQ(exported(QString::fromUtf8(c.source), v), QString::fromUtf8(c.expected)) << c.name;
}
