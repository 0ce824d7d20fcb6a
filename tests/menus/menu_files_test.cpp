/*
 * Checks the writer of a website's menu files. writeMenuFiles fills reference.js, vant.css and
 * menu_items.js in the site's image folder from the system templates and copies the other system
 * files unchanged. menuItemBlock builds the item script from the eight button slots, and the block
 * is placed after the marker in the items template. Captions and links are escaped for
 * single-quoted script strings. Further tests cover the text and path encodings in those files,
 * reading a setting from its line, filling the style sheet's placeholders, and putting every file
 * back when a write fails or a template is missing.
 */
#include "menu_fixture.h"

#include "platform/files/file_error.h"
#include "platform/surface/page_writer.h"

#include <QDir>

using namespace veld;

namespace {

class MenuFilesTest : public test::MenuFixture {};

// Compares with a golden file; a mismatch leaves the text beside the build for review.
void expectGolden(const QByteArray &actual, const char *name)
{
    // Writing the .actual file is best effort: if it cannot be opened, the comparison still runs
    // and reports the mismatch.
    const QByteArray expected = test::sourceFile(QStringLiteral("tests/menus/golden/") + QLatin1String(name));
    if (actual != expected) {
        QFile out(QStringLiteral(VELD_BINARY_DIR "/") + QLatin1String(name) + QStringLiteral(".actual"));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual);
    }
    EXPECT_EQ(actual, expected) << name;
}

} // namespace

TEST_F(MenuFilesTest, ThreeButtonMenuIsWrittenByteForByte)
{
    const MenuSettings s = test::threeButtonMenu();
    // 24 is the menu height handed to the writer, the same as the settings' own height text.
    writeMenuFiles(site, s, 24);

    expectGolden(drive.bytes(img + QStringLiteral("reference.js")), "reference.js");
    expectGolden(drive.bytes(img + QStringLiteral("vant.css")), "vant.css");
    const QString items = text(img + QStringLiteral("menu_items.js"));
    // The block is rebuilt from the same buttons and compared as Latin-1 bytes with its golden
    // file.
    const QString block = menuItemBlock(s.buttons);
    expectGolden(block.toLatin1(), "menu_items_block.txt");
    // The block stands right after the marker; the rest of the template is unchanged.
    const QString templ = files::decodeAnsi(drive.bytes(menuSystemFile(QStringLiteral("menu_items.js"))));
    // The written items file is the template with the block inserted, plus one trailing CRLF.
    EXPECT_EQ(items, menuItemsScript(templ, block) + QStringLiteral("\r\n"));
    EXPECT_TRUE(items.contains(kMenuItemsMarker + QStringLiteral("\r\n\r\nthis.item0 = 'Home';\r")));
    // Every system file other than the two filled templates must be copied byte for byte.
    for (const QString &name : menuSystemFiles()) {
        if (name != QStringLiteral("vant.css") && name != QStringLiteral("menu_items.js")) {
            EXPECT_EQ(drive.bytes(img + name), drive.bytes(menuSystemFile(name))) << name.toStdString();
        }
    }

    // Writing again gives the same files: each starts again from its template.
    const auto before = snapshot();
    writeMenuFiles(site, s, 24);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(MenuFilesTest, WorkedExampleBlockAndWidths)
{
    // Lines end with a bare CR. Each button writes its caption, its link and its width for both
    // branches of the document.all test. A button with sub-items writes an empty url even though
    // "ignored.htm" is set, then a sub-menu section with its offset, its width and one item/url
    // pair per sub-item. Both four-letter captions give 66, and the sub-menu holding "Music
    // players" gives 130.
    std::array<MenuButton, 8> buttons;
    buttons[0] = {QStringLiteral("Home"), QStringLiteral("index.htm"), {}};
    buttons[1] = {QStringLiteral("Shop"), QStringLiteral("ignored.htm"),
                  {{QStringLiteral("Books"), QStringLiteral("_4_Books.htm")},
                   {QStringLiteral("Music players"), QStringLiteral("_4_Music.htm")}}};
    const QString expected = QStringLiteral(
        "this.item0 = 'Home';\rthis.url0 = 'index.htm';\rif (document.all)\rthis.menu_width_item0 = 66;\relse\r"
        "this.menu_width_item0 = 66;\rthis.item1 = 'Shop';\rthis.url1 = '';\rif (document.all)\r"
        "this.menu_width_item1 = 66;\relse\rthis.menu_width_item1 = 66;\r//Sub Menu 1\r"
        "this.menu_xy1 = '-'+this.menu_width_item1+',21';\rthis.menu_width1 = 130;\r"
        "this.item1_0 = 'Books';\rthis.url1_0 = '_4_Books.htm';\rthis.item1_1 = 'Music players';\r"
        "this.url1_1 = '_4_Music.htm';\r");
    EXPECT_EQ(menuItemBlock(buttons), expected);

    // Short sub-items give 80; a ten-character caption 120 in both branches.
    buttons = {};
    buttons[0] = {QStringLiteral("Collection"), QString(), {{QStringLiteral("abc"), QStringLiteral("a.htm")}}};
    const QString block = menuItemBlock(buttons);
    EXPECT_EQ(block.count(QStringLiteral("this.menu_width_item0 = 120;")), 2);
    EXPECT_TRUE(block.contains(QStringLiteral("this.menu_width0 = 80;\r")));
}

TEST(MenuFiles, CaptionsAndLinksCannotBreakTheScript)
{
    std::array<MenuButton, 8> buttons;
    // The caption holds a quote and a backslash, and the link holds quotes and a closing script
    // tag. Each quote and backslash gains a backslash, and </ becomes <\/, so neither can end the
    // string or the script element.
    buttons[0] = {QStringLiteral("It's \\"), QStringLiteral("http://x.org/?a='b'</script>"), {}};
    const QString block = menuItemBlock(buttons);
    EXPECT_TRUE(block.contains(QStringLiteral("this.item0 = 'It\\'s \\\\';\r")));
    EXPECT_TRUE(block.contains(QStringLiteral("this.url0 = 'http://x.org/?a=\\'b\\'<\\/script>';\r")));
    // The width counts the caption as typed.
    EXPECT_TRUE(block.contains(QStringLiteral("this.menu_width_item0 = 84;")));

    const struct {
        QString text;
        QString file;
    } cases[] = {
        {QStringLiteral("Home"), QStringLiteral("Home")},
        {QStringLiteral("Łódź"), QStringLiteral("\\u0141ód\\u017a")},
        {QStringLiteral("a'b\"c\\"), QStringLiteral("a\\'b\\\"c\\\\")},
        {QStringLiteral("€ é"), QStringLiteral("€ é")},
    };
    // Each case is checked both ways, so the encoding must round-trip exactly.
    for (const auto &c : cases) {
        EXPECT_EQ(menuTextForFile(c.text), c.file) << c.text.toStdString();
        EXPECT_EQ(menuTextFromFile(c.file), c.text) << c.text.toStdString();
    }
}

TEST(MenuFiles, PicturePathsKeepNamesOutsideTheCodePage)
{
    const struct {
        QString path;
        QString file;
    } cases[] = {
        {QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\button.gif"),
         QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\button.gif")},
        {QStringLiteral("C:\\V\\Łódź Café\\media\\img\\żółw.png"),
         QStringLiteral("C:\\V\\&#321;ód&#378; Café\\media\\img\\&#380;ó&#322;w.png")},
        {QStringLiteral("C:\\V\\€ é\\u0141.png"), QStringLiteral("C:\\V\\€ é\\u0141.png")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(surface::withReferencesOutsideCodePage(c.path), c.file) << c.path.toStdString();
        EXPECT_EQ(surface::withoutReferencesOutsideCodePage(c.file), c.path) << c.path.toStdString();
    }
    // Only references of characters the file cannot hold are read back.
    EXPECT_EQ(surface::withoutReferencesOutsideCodePage(QStringLiteral("a&#65;b&#233;c&#x141;&#;&#321")),
              QStringLiteral("a&#65;b&#233;c&#x141;&#;&#321"));
}

TEST(MenuFiles, SettingValueIsReadFromTheStartOfItsLine)
{
    // Keys match only at a line start, so the txtDividers1 and pDividers1 lines never answer for
    // the shorter keys. A key text inside another value is ignored, and the value runs to the line
    // end with trailing spaces kept.
    const QString text = QStringLiteral("pDividers1.BackColor = 5\r\ntxtDividers1.Text = #111111\r\n"
                                        "txtDividers.Text = #222222\r\ntxtVoce1.Text = txtVoce2.Text = x\r\n"
                                        "txtVoce2.Text = Shop  \r\npDividers.BackColor = -2147483633\r\n"
                                        "txtLink1.Text = \r\ntxtFontStile.Text = Italic");
    // A missing key and an empty value both give an empty string.
    const struct {
        const char *key;
        QString value;
    } cases[] = {
        {"txtDividers.Text = ", QStringLiteral("#222222")},
        {"pDividers.BackColor = ", QStringLiteral("-2147483633")},
        {"txtVoce2.Text = ", QStringLiteral("Shop  ")},
        {"txtVoce1.Text = ", QStringLiteral("txtVoce2.Text = x")},
        {"txtLink1.Text = ", QString()},
        {"txtVoce3.Text = ", QString()},
        {"txtFontStile.Text = ", QStringLiteral("Italic")}, // the last line, without its line end
    };
    for (const auto &c : cases)
        EXPECT_EQ(Get_Setting_Value(text, QLatin1String(c.key)), c.value) << c.key;
}

TEST(MenuFiles, StyleSheetHoldsValidColoursHeightAndFont)
{
    // The real template is used, so the counts below compare against its own HEIGHT: 20px and
    // url(Immagine occurrences.
    const QString css = QString::fromLatin1(test::sourceFile(
        QStringLiteral("data/Vantomar/Vantomar_System/media/img/vant.css")));
    MenuSettings s = test::threeButtonMenu();
    s.normalTransparent = true;
    s.normal.html.clear();
    s.dividers = {-2147483633, QString(), QStringLiteral("-2147483633")}; // the system button face
    s.textColour = {255, QString(), QStringLiteral("255")};
    s.fontStyle = QStringLiteral("Italic");
    // A font name carrying a brace and a new rule; its semicolons, brace and colon are dropped, so
    // it stays inside FONT-FAMILY.
    s.fontName = QStringLiteral("Times New Roman; } body { display: none");
    s.withoutImages = true;
    // 35 must replace every 20px height of the template.
    const QString out = fillVantCss(css, s, 35);
    EXPECT_FALSE(out.contains(QStringLiteral("20px")));
    EXPECT_EQ(out.count(QStringLiteral("HEIGHT: 35px")), css.count(QStringLiteral("HEIGHT: 20px")));
    // Transparent normal buttons get a transparent background.
    EXPECT_TRUE(out.contains(QStringLiteral("BACKGROUND-COLOR: transparent; TEXT-ALIGN: center")));
    // The dividers' system-colour value is written as ButtonFace.
    EXPECT_TRUE(out.contains(QStringLiteral("FONT-FAMILY: Times New Roman  body  display none; BACKGROUND-COLOR: ButtonFace")));
    // Text colour 255 comes out as #FF0000, so the low byte of the number is written as red.
    EXPECT_TRUE(out.contains(QStringLiteral("COLOR: #FF0000;")));
    EXPECT_TRUE(out.contains(QStringLiteral("COLOR: #000000;"))); // black as "&000000"
    // Without pictures no rule asks for one.
    EXPECT_FALSE(out.contains(QStringLiteral("Immagine")));
    EXPECT_EQ(out.count(QStringLiteral("BACKGROUND-IMAGE: none")), css.count(QStringLiteral("url(Immagine")));
    // Italic without Bold leaves FONT-WEIGHT empty, and no BORDER-TOP-STYLE remains in these
    // settings.
    EXPECT_TRUE(out.contains(QStringLiteral("FONT-WEIGHT: ;")));
    EXPECT_FALSE(out.contains(QStringLiteral("BORDER-TOP-STYLE")));
    EXPECT_EQ(out.count(u'{'), out.count(u'}'));
    // Every placeholder is filled.
    for (const char *left : {"COLOR: 1;", "COLOR: 2;", "COLOR: 4;", "COLOR: 5;", "COLOR: 6;", "COLOR: 7;", "COLOR: 8;",
                             "COLOR: 9;", "COLOR: 10", "COLOR: 11"})
        EXPECT_FALSE(out.contains(QLatin1String(left))) << left;
}

// A failed write must put back every file the call had changed, matching the snapshot taken with
// the folder in place.
TEST_F(MenuFilesTest, FailedWritePutsEveryFileBack)
{
    drive.putText(img + QStringLiteral("reference.js"), QStringLiteral("old settings"));
    drive.putText(img + QStringLiteral("vant.css"), QStringLiteral("old sheet"));
    // reference.js is written last: a folder in its place makes that write fail.
    files::deleteFile(img + QStringLiteral("reference.js"));
    files::makeFolder(img + QStringLiteral("reference.js"));
    const auto withFolder = snapshot();
    // FileError reaches the caller after the files are restored.
    EXPECT_THROW(writeMenuFiles(site, test::threeButtonMenu(), 24), FileError);
    EXPECT_EQ(snapshot(), withFolder);

    // A missing template stops before anything is written.
    files::removeFolder(img + QStringLiteral("reference.js"));
    // A system template is removed, so the writer must fail before touching the image folder.
    files::deleteFile(menuSystemFile(QStringLiteral("spacer.gif")));
    const auto still = snapshot();
    EXPECT_THROW(writeMenuFiles(site, test::threeButtonMenu(), 24), FileError);
    EXPECT_EQ(snapshot(), still);
}
