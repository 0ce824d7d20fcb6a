/*
 * Tests the vertical menu of a website, from its pure helpers up to a browser. The first tests
 * cover entry checks and level moves, the menuitem.js arrays the menu script reads, and the
 * colours written into buildmenu.js and the style sheet and read back. A fixture builds a small
 * site with system files and pages, then drives the frmMenuVertical dialog through its click
 * handlers. Those tests check the files and the single hook the dialog writes, the stop on a
 * script without colours or on a page removed from disk, and that a full disk changes nothing. Two
 * tests load the result in an offscreen web engine to check what a visitor sees and that the
 * colour numbers cost the browser no CSS rule.
 */
#include "elements/elements_fixture.h"

#include "common/editor_html.h"
#include "editor/page_save.h"
#include "menus/frm_menu_vertical.h"
#include "menus/menu_vertical_support.h"
#include "menus/style_pictures.h"
#include "menus/menu_vertical.h"
#include "platform/files/install_root.h"
#include "platform/web_view_test_support.h"
#include "support/small_disk.h"

#include <QFile>
#include <QRegularExpression>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace veld;

namespace {

// Reads a file from the source tree whole; a failed open records a test failure naming the path,
// and the test goes on with the empty array readAll then gives.
QByteArray sourceFile(const QString &relative)
{
    QFile f(QStringLiteral(VELD_SOURCE_DIR "/") + relative);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
    return f.readAll();
}

// Builds entries from caption and link pairs, taking the second field from menuCaptionText, so
// tests write captions with their level dots as the dialog holds them.
QList<MenuEntry> menu(std::initializer_list<std::pair<const char *, const char *>> rows)
{
    QList<MenuEntry> out;
    for (const auto &[caption, link] : rows)
        out.append({QString::fromUtf8(caption), menuCaptionText(QString::fromUtf8(caption)), QString::fromUtf8(link)});
    return out;
}

// ---------------------------------------------------------------------------
// The entries and menuitem.js

TEST(MenuVerticalEntries, ChecksAndLevelMoves)
{
    EXPECT_TRUE(menuEntriesValid(menu({{"A", ""}, {"....A1", "a1"}})));   // a parent needs no link
    EXPECT_FALSE(menuEntriesValid(menu({{"A", ""}, {"........A1", "a1"}}))); // two levels down at once
    EXPECT_FALSE(menuEntriesValid(menu({{"A", "a"}, {"B", ""}})));          // the last entry is a leaf
    // Each four dots add one level below the top, which is level 1: eight dots give level 3.
    EXPECT_EQ(menuEntryLevel(QStringLiteral("........x")), 3);
    // The _4_ prefix and the .htm ending are dropped for display.
    EXPECT_EQ(menuLinkDisplay(QStringLiteral("_4_Shoes.htm")), QStringLiteral("Shoes"));

    // The moves below act in turn on this one list, so each expectation depends on the ones before
    // it.
    QList<MenuEntry> m = menu({{"A", "a"}, {"B", "b"}, {"C", "c"}});
    EXPECT_FALSE(menuEntryDeeper(m, 0)); // the first entry
    // B goes under A as "....B"; the next call would put it two levels below A and is refused.
    EXPECT_TRUE(menuEntryDeeper(m, 1));
    EXPECT_FALSE(menuEntryDeeper(m, 1)); // a second level right after a top entry
    // C goes to level 2 under B, then to level 3 under the now indented B.
    EXPECT_TRUE(menuEntryDeeper(m, 2));
    EXPECT_TRUE(menuEntryDeeper(m, 2));
    EXPECT_EQ(m[2].caption, QStringLiteral("........C"));
    EXPECT_FALSE(menuEntryDeeper(m, 2)); // no fourth level
    EXPECT_FALSE(menuEntryHigher(m, 1)); // its child would be left two levels down
    // C comes back to level 2, the level of B.
    EXPECT_TRUE(menuEntryHigher(m, 2));
    EXPECT_EQ(m[2].caption, QStringLiteral("....C"));
    EXPECT_TRUE(menuEntryHigher(m, 0));
    EXPECT_EQ(m[0].caption, QStringLiteral("A"));
}

TEST(MenuVerticalEntries, ArraysAreNumberedAsTheScriptReadsThem)
{
    const QString js = menuItemJs(menu({{"A", ""}, {"....A1 ....x", "index"}, {"B", ""}, {"....B1", ""},
                                          {"........B11", "x.html"}, {"....B2", ""}, {"........B21", "y.HTM"},
                                          {"C \"quoted\" ....dots", "c"}}));
    // Each expected line must appear verbatim; on failure the whole script is printed.
    for (const char *line : {
             "myMenu[0] = new Array(\"M\",\"A\",\"A\",\"menu20\");",
             "menu20[0] = new Array(\"L\",\"A1 x\",\"A1 x\",\"index.htm\");",
             "myMenu[2] = new Array(\"M\",\"B\",\"B\",\"menu21\");",
             "var menu21 = new Array();",
             "menu21[0] = new Array(\"M\",\"B1\",\"B1\",\"menu40\");",
             "menu40[0] = new Array(\"L\",\"B11\",\"B11\",\"x.html\");",
             "menu40[1]  = new Array(\"S\",\"\",\"\",\"\");",
             "menu21[2] = new Array(\"M\",\"B2\",\"B2\",\"menu41\");",
             "menu41[0] = new Array(\"L\",\"B21\",\"B21\",\"y.HTM\");",
             "myMenu[4] = new Array(\"L\",\"C \\\"quoted\\\" ....dots\",\"C \\\"quoted\\\" dots\",\"c.htm\");",
         })
        EXPECT_TRUE(js.contains(QString::fromUtf8(line))) << line << "\n" << js.toStdString();

    // Names outside the code page are written in ASCII and read back whole.
    const QString name = QStringLiteral("Łódź \"1\" \\ </script>");
    // Index 1 after splitting on CRLF is the only entry's row, the one after the array
    // declaration.
    const QString line = menuItemJs({{name, name, QStringLiteral("_4_Łódź.htm")}}).split(QStringLiteral("\r\n"))[1];
    // The row is pure ASCII even though the name holds letters beyond it.
    for (const QChar c : line)
        EXPECT_LT(c.unicode(), 0x7F) << line.toStdString();
    // menuItemValues undoes the encoding: all four fields come back as given, with the quotes,
    // backslash and </script> text intact.
    EXPECT_EQ(menuItemValues(line), (QStringList{QStringLiteral("L"), name, name, QStringLiteral("_4_Łódź.htm")}));
    // A declaration line yields no values.
    EXPECT_TRUE(menuItemValues(QStringLiteral("var menu20 = new Array();")).isEmpty());
}

TEST(MenuVerticalFiles, ColoursAreWrittenAndReadBack)
{
    // The buildmenu.js shipped in the data folder holds every key the colours need, so no key is
    // reported.
    const QString script = QString::fromUtf8(sourceFile(QStringLiteral("data/Vantomar/Vantomar_System/media/JavaScript/buildmenu.js")));
    EXPECT_EQ(buildMenuMissingKey(script), QString());
    // On a script lacking keys, a missing one is named with its " = ", here the one after
    // colorNormal.
    EXPECT_EQ(buildMenuMissingKey(QStringLiteral("var colorNormal = \"#fff\"; // menu\r\n")), QStringLiteral("colorHighlighted = "));

    MenuColours c;
    c.normal = QStringLiteral("#112233");
    // The numbers are the hex colour with its bytes reversed: #112233 gives 0x332211, which is
    // 3351057, as the written comment shows.
    c.normalNumber = QString::number(0x332211);
    c.topLine = QStringLiteral("#445566");
    c.topLineNumber = QString::number(0x665544);
    c.text = QStringLiteral("#000000");
    c.textNumber = QStringLiteral("0");
    // Each colour line keeps its value and gains a //number before its own comment; a colour with
    // no number, like highlighted here, is left as it was.
    QString written = setBuildMenuColours(script, c);
    EXPECT_TRUE(written.contains(QStringLiteral("var colorNormal = \"#112233\"; //3351057 // menu pad color")));
    EXPECT_TRUE(written.contains(QStringLiteral("var colorBottomLine = \"#445566\"; //6706500 // separator lower line color")));
    EXPECT_TRUE(written.contains(QStringLiteral("var colorHighlighted = \"#CCCCFF\"; // menu"))); // no number: left alone
    // Written twice, the comment holds the new number once.
    c.normal = QStringLiteral("#010203");
    c.normalNumber = QString::number(0x030201);
    // Writing over its own output replaces the number instead of adding a second one: #010203
    // gives 0x030201, which is 197121.
    written = setBuildMenuColours(written, c);
    EXPECT_TRUE(written.contains(QStringLiteral("var colorNormal = \"#010203\"; //197121 // menu pad color")));

    // The sheet keeps its own rules first and gets the a.menu rule, with the text colour and its
    // number, after them.
    const QString css = setMenuCssColours(QStringLiteral(".vm-bar { COLOR: 1 }\r\n"), c);
    EXPECT_TRUE(css.startsWith(QStringLiteral(".vm-bar { COLOR: 1 }")));
    EXPECT_TRUE(css.contains(QStringLiteral("a.menu {text-decoration:none; color:#000000} //0 ")));
    // Reading back takes colours and numbers from both texts; a colour line with no number gives
    // an empty number.
    const MenuColours back = readMenuColours(written, css);
    EXPECT_EQ(back.normal, QStringLiteral("#010203"));
    EXPECT_EQ(back.normalNumber, QStringLiteral("197121"));
    EXPECT_EQ(back.topLine, QStringLiteral("#445566"));
    EXPECT_EQ(back.highlighted, QStringLiteral("#CCCCFF"));
    EXPECT_EQ(back.highlightedNumber, QString());
    EXPECT_EQ(back.text, QStringLiteral("#000000"));
    EXPECT_EQ(back.textNumber, QStringLiteral("0"));
}

// ---------------------------------------------------------------------------
// The editor over a website

class MenuEditorTest : public test::ElementsFixture {
protected:
    // The page the editor opens; the tests also check index.htm, which receives the same hook and
    // is the page the view test loads.
    const QString home = site + QStringLiteral("çindex.htm");
    // The site's picture folder, where the dialog writes menuitem.js and copies the system files.
    const QString images = site + QStringLiteral("media\\img\\");

    // Puts buildmenu.js, the pictures and the sheet into the system folder, a home page and three
    // target pages into the site, and opens the home page in the editor.
    MenuEditorTest()
    {
        files::makeFolder(Vantomar_System + QStringLiteral("media\\JavaScript"));
        drive.put(Vantomar_System + QStringLiteral("media\\JavaScript\\buildmenu.js"),
                  dataFile(QStringLiteral("Vantomar/Vantomar_System/media/JavaScript/buildmenu.js")));
        for (const char *name : {"menuvert.gif", "subMenu.gif", "onePixel.gif", "vant.css"})
            drive.put(Vantomar_System + QStringLiteral("media\\img\\") + QString::fromLatin1(name),
                      dataFile(QStringLiteral("Vantomar/Vantomar_System/media/img/") + QString::fromLatin1(name)));
        page(home, QStringLiteral("<HTML><HEAD><TITLE>Shop - Home Page</TITLE></HEAD>\r\n<BODY>\r\n"
                                  "<P style=\"MARGIN-LEFT: 200px\">Welcome</P>\r\n</BODY></HTML>"));
        // One page per leaf, each with a paragraph id=page naming it, so a view test can tell
        // which page loaded.
        for (const char *name : {"Shoes", "Hats", "Contacts"})
            page(site + QStringLiteral("_4_%1.htm").arg(QString::fromLatin1(name)),
                 QStringLiteral("<HTML><BODY><P id=page>%1</P></BODY></HTML>").arg(QString::fromLatin1(name)));
        open(home);
    }

    // Five entries on two levels, typed into the dialog; every colour chosen.
    void fill(frmMenuVertical &d)
    {
        // Shoes and Hats, rows 2 and 3, sit under Products, which has no link; Contacts is given
        // without .htm so the ending must be added.
        test::fillVerticalMenu(d, *ui,
                               {{QStringLiteral("Home"), QStringLiteral("index.htm")},
                                {QStringLiteral("Products"), QString()},
                                {QStringLiteral("Shoes"), QStringLiteral("_4_Shoes.htm")},
                                {QStringLiteral("Hats"), QStringLiteral("_4_Hats.htm")},
                                {QStringLiteral("Contacts"), QStringLiteral("_4_Contacts")}},
                               {2, 3});
    }
};

TEST_F(MenuEditorTest, FiveEntriesOnTwoLevelsGiveTheExpectedScriptAndOneHook)
{
    {
        frmMenuVertical d(&form);
        // Nothing to write yet; a colour missing on the first run.
        d.cmdConferma_Click();
        fill(d);
        // Clearing the top line number leaves that colour unchosen, which the second OK reports.
        d.TopLine.number->clear();
        d.cmdConferma_Click();
        // Both refusals show their box in order and write nothing.
        EXPECT_EQ(ui->boxTexts(), (QStringList{QStringLiteral("Insert all required data"),
                                               QStringLiteral("Select the TopLine and BottomLine Color")}));
        EXPECT_FALSE(files::exists(images + QStringLiteral("menuitem.js")));
        // The next colour dialog answers white.
        ui->answerColor(QColor(Qt::white));
        d.cmdColour_Click(d.TopLine);
        d.cmdConferma_Click();
        EXPECT_EQ(d.result(), int(QDialog::Accepted)) << ui->boxTexts().join(u'|').toStdString();
    }
    // The script must match the golden file byte for byte.
    EXPECT_EQ(drive.bytes(images + QStringLiteral("menuitem.js")), sourceFile(QStringLiteral("tests/menus/golden/menuitem.js.golden")));
    // The system pictures, script and sheet are copied into the site's picture folder.
    for (const char *name : {"menuvert.gif", "subMenu.gif", "onePixel.gif", "buildmenu.js", "vant.css"})
        EXPECT_TRUE(files::fileExists(images + QString::fromLatin1(name))) << name;
    // #CCDDFF is written with 16768460, which is 0xFFDDCC, its bytes reversed.
    EXPECT_TRUE(text(images + QStringLiteral("buildmenu.js")).contains(QStringLiteral("var colorHighlighted = \"#CCDDFF\"; //16768460 // menu")));
    // #FF0000 gives 255 by the same reversal.
    EXPECT_TRUE(text(images + QStringLiteral("vant.css")).contains(QStringLiteral("color:#FF0000; font-size: 8pt} //255 ")));
    // The sheet taken from the system folder asks for no button picture the website lacks.
    EXPECT_EQ(test::missingStylePictures(images + QStringLiteral("vant.css")), QStringList());
    const QString twin = text(home);
    // The edited page holds exactly one hook and one menuHolder.
    EXPECT_EQ(twin.count(QStringLiteral("buildMenu('myMenu')")), 1) << twin.toStdString();
    EXPECT_EQ(twin.count(QStringLiteral("menuHolder")), 1);

    // OK again, from a fresh dialog: the menu is rewritten, the page keeps one hook.
    {
        frmMenuVertical d(&form);
        fill(d);
        // Row 4 is Contacts; deleting it before OK must drop it from the rewritten script.
        d.lstMenu->setCurrentRow(4);
        d.cmdDelete_Click();
        d.cmdConferma_Click();
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
    }
    EXPECT_FALSE(text(images + QStringLiteral("menuitem.js")).contains(QStringLiteral("Contacts")));
    // A second OK adds no second hook to either page.
    EXPECT_EQ(text(home).count(QStringLiteral("buildMenu('myMenu')")), 1);
    EXPECT_EQ(text(home).count(QStringLiteral("menuHolder")), 1);
    EXPECT_EQ(text(site + QStringLiteral("index.htm")).count(QStringLiteral("buildMenu('myMenu')")), 1);
}

TEST_F(MenuEditorTest, ScriptWithoutItsColoursStopsBeforeAnythingIsWritten)
{
    // A script without the colour keys is placed in the site's picture folder, where the dialog
    // reads it.
    drive.put(images + QStringLiteral("buildmenu.js"), QByteArray("function buildMenu(name) {}\r\n"));
    const auto before = snapshot();
    frmMenuVertical d(&form);
    fill(d);
    d.cmdConferma_Click();
    // The missing key is named in the last box, and neither menuitem.js nor a hook is written.
    EXPECT_NE(d.result(), int(QDialog::Accepted));
    ASSERT_FALSE(ui->boxTexts().isEmpty());
    EXPECT_TRUE(ui->boxTexts().last().contains(QStringLiteral("colorNormal ="))) << ui->boxTexts().last().toStdString();
    EXPECT_FALSE(files::exists(images + QStringLiteral("menuitem.js")));
    EXPECT_EQ(text(home).count(QStringLiteral("buildMenu")), 0);
}

// The open page removed on disk by another program and left removed when the
// save asks: the menu does not make it again behind the user's back.
TEST_F(MenuEditorTest, APageLeftRemovedOnDiskIsNotMadeAgainByTheMenu)
{
    // The open page no longer exists on disk, unknown to the editor.
    files::deleteFile(home);
    const auto before = snapshot();
    frmMenuVertical d(&form);
    fill(d);
    const qsizetype boxes = ui->boxes().size();
    // Both questions the save may ask are answered No.
    ui->answers({mb::No, mb::No});
    d.cmdConferma_Click();
    EXPECT_NE(d.result(), int(QDialog::Accepted));
    // At least one new box appears, and each new one is the removed-page warning.
    ASSERT_GT(ui->boxes().size(), boxes);
    for (const QString &told : ui->boxTexts().mid(boxes))
        EXPECT_TRUE(told.startsWith(QStringLiteral("This page was removed or renamed on disk"))) << told.toStdString();
    EXPECT_FALSE(files::exists(home));
    // No file on the drive changed.
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(MenuEditorTest, AFullDiskLeavesTheMenuFilesAndThePageAsTheyWere)
{
    ui->setDecline(true); // a save that meets the full disk is not tried again
    ASSERT_TRUE(saveUntilDone()); // the page as the editor writes it
    // A small disk is mounted over the site folder; where it cannot be mounted, the test is
    // skipped with the reason.
    const auto disk = test::smallDiskOver(drive.host(site));
    if (!disk->mounted())
        GTEST_SKIP() << "full-disk case skipped: " << disk->why();
    QDir().mkpath(drive.host(images)); // empty, so not copied onto the disk
    // OK with this many blocks free fails midway: nothing changes, the page
    // in the editor included, and the dialog stays open.
    const auto fullAt = [&](int blocks, const QString &file) {
        SCOPED_TRACE(file.toStdString());
        // The argument counts 4096-byte blocks: 2 leaves 8192 bytes free.
        disk->leaveFree(blocks * 4096);
        const auto before = snapshot();
        QString shown;
        // The editor's HTML before the click, compared with the result afterwards.
        Get_Editor_Html(shown);
        frmMenuVertical d(&form);
        fill(d);
        const int boxes = int(ui->boxes().size());
        d.cmdConferma_Click();
        EXPECT_NE(d.result(), int(QDialog::Accepted));
        EXPECT_EQ(snapshot(), before); // every file byte for byte, no temporary left
        QString html;
        EXPECT_EQ(Get_Editor_Html(html), shown);
        // The click adds exactly one box, the failure message.
        ASSERT_EQ(ui->boxes().size(), boxes + 1) << ui->boxTexts().join(u'|').toStdString();
        // The disk fills at `file`, or at a later one when the space of the
        // page the click saved first is freed meanwhile.
        static const QRegularExpression told(
            QStringLiteral("^The menu could not be written: (.+): The disk is full\\.\r\nNothing was changed\\.$"));
        const QRegularExpressionMatch m = told.match(ui->boxTexts().last());
        ASSERT_TRUE(m.hasMatch()) << ui->boxTexts().last().toStdString();
        EXPECT_TRUE(m.captured(1).startsWith(site)) << m.captured(1).toStdString();
    };
    // The first OK (after the save of the page): three pictures, the first of
    // five blocks, the hooked page, menuitem.js, buildmenu.js and vant.css.
    fullAt(2, QStringLiteral("menuvert.gif"));
    // More free blocks move the failure later, to menuitem.js and then to vant.css.
    fullAt(8, QStringLiteral("menuitem.js"));
    fullAt(10, QStringLiteral("vant.css"));

    // With room the menu is made; an update then meets the full disk.
    disk->leaveFree(64 * 4096);
    {
        frmMenuVertical d(&form);
        fill(d);
        d.cmdConferma_Click();
        ASSERT_EQ(d.result(), int(QDialog::Accepted)) << ui->boxTexts().join(u'|').toStdString();
    }
    EXPECT_EQ(text(home).count(QStringLiteral("buildMenu('myMenu')")), 1);
    // Once the menu exists, an update fails at menuitem.js with no block free and at later files
    // with one or two.
    fullAt(0, QStringLiteral("menuitem.js"));
    fullAt(1, QStringLiteral("buildmenu.js"));
    fullAt(2, QStringLiteral("vant.css"));
}

class MenuViewTest : public MenuEditorTest {
protected:
    // Each view test first readies the web engine; the fixture constructor, run before SetUp, has
    // already built the site.
    void SetUp() override { test::prepareWebEngine(); }
};

TEST_F(MenuViewTest, VisitorSeesTheMenuOpensASubmenuAndFollowsALink)
{
    {
        frmMenuVertical d(&form);
        fill(d);
        d.cmdConferma_Click();
        ASSERT_EQ(d.result(), int(QDialog::Accepted)) << ui->boxTexts().join(u'|').toStdString();
    }
    test::OffscreenBrowser browser;
    // The published index.htm is opened, not the edited page.
    ASSERT_TRUE(browser.open(drive.host(site + QStringLiteral("index.htm"))));
    QWebEnginePage *p = browser.page();
    // True when a link in #menuHolder with exactly this text is rendered; getClientRects is empty
    // for an element that is not displayed.
    const auto visible = [p](const QString &caption) {
        return test::runScript(p, QStringLiteral(
            "(function(){var a=Array.from(document.querySelectorAll('#menuHolder a')).filter(function(l){"
            "return l.textContent=='%1';})[0]; return !!a && a.getClientRects().length>0;})()").arg(caption)).toBool();
    };
    // The menu is built by script after the load, so the first button is awaited; on timeout both
    // pages are printed.
    ASSERT_TRUE(test::waitFor([&] { return visible(QStringLiteral("Home")); }))
        << text(site + QStringLiteral("index.htm")).toStdString() << text(home).toStdString();
    EXPECT_EQ(test::runScript(p, QStringLiteral("document.getElementById('menuHolder').tagName")).toString(), QStringLiteral("DIV"));
    EXPECT_TRUE(visible(QStringLiteral("Products")));
    EXPECT_TRUE(visible(QStringLiteral("Contacts")));
    // Shoes stays hidden until its parent is clicked.
    EXPECT_FALSE(visible(QStringLiteral("Shoes")));
    // Each link's title is "Go to" followed by its caption.
    EXPECT_EQ(test::runScript(p, QStringLiteral("Array.from(document.querySelectorAll('#menuHolder a')).filter(function(l){"
                                                "return l.textContent=='Contacts';})[0].title")).toString(),
              QStringLiteral("Go to Contacts"));

    // A click on the parent opens its children.
    test::runScript(p, QStringLiteral("Array.from(document.querySelectorAll('#menuHolder a')).filter(function(l){"
                                      "return l.textContent=='Products';})[0].click()"));
    EXPECT_TRUE(test::waitFor([&] { return visible(QStringLiteral("Shoes")) && visible(QStringLiteral("Hats")); }));

    // A click on a leaf opens its page.
    QSignalSpy loaded(&browser.view, &QWebEngineView::loadFinished);
    test::runScript(p, QStringLiteral("Array.from(document.querySelectorAll('#menuHolder a')).filter(function(l){"
                                      "return l.textContent=='Hats';})[0].click()"));
    ASSERT_TRUE(test::waitFor([&] { return !loaded.isEmpty(); }));
    EXPECT_TRUE(browser.view.url().toString().endsWith(QStringLiteral("_4_Hats.htm"))) << browser.view.url().toString().toStdString();
    // The loaded page is the Hats target, recognised by its paragraph.
    EXPECT_EQ(test::runScript(p, QStringLiteral("document.getElementById('page').textContent")).toString(), QStringLiteral("Hats"));
}

} // namespace

namespace {

// The colour numbers kept after the menu rules must not cost a browser the rules that follow.
TEST_F(MenuViewTest, ColourNumbersKeepEveryRuleForTheBrowser)
{
    MenuColours c;
    c.text = QStringLiteral("#000000");
    c.textNumber = QStringLiteral("0");
    c.textHighlighted = QStringLiteral("#FF0000");
    c.textHighlightedNumber = QStringLiteral("255");
    QString css = setMenuCssColours(QStringLiteral(".vm-bar { COLOR: 1 }\r\n"), c);
    c.textHighlighted = QStringLiteral("#00FF00");
    c.textHighlightedNumber = QStringLiteral("65280");
    css = setMenuCssColours(css, c); // written again: one number per rule, the new one
    // Two // markers remain, one each after the a.menu and a:hover rules, with the old 255 gone.
    EXPECT_EQ(css.count(QStringLiteral("//")), 2) << css.toStdString();
    EXPECT_EQ(readMenuColours(QString(), css).textHighlightedNumber, QStringLiteral("65280"));
    // A rule after the menu rules shows whether the numbers swallow what follows them.
    css += QStringLiteral("\r\n#after {color: rgb(1, 2, 3)}\r\n");

    // The sheet goes into a page in a temporary folder, away from the site, with one menu link.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("page.htm"));
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("<html><head><style>%1</style></head><body><a class=menu href=#>x</a></body></html>").arg(css).toUtf8());
    f.close();
    test::OffscreenBrowser browser;
    ASSERT_TRUE(browser.open(page));
    // Lists the selectors of every parsed rule, dropping rules that have no selectorText.
    const QString selectors = test::runScript(browser.page(), QStringLiteral(
        "Array.from(document.styleSheets[0].cssRules).map(function(r){return r.selectorText;}).filter(Boolean).join('|')")).toString();
    // All four rules survive, #after included.
    EXPECT_EQ(selectors.toStdString(), ".vm-bar|a.menu|a:hover|#after");
}

} // namespace
