/*
 * Checks the rename-page command in two layers. First come the three text helpers on their own:
 * renamedPageFile for file names, renamePageInText for page text and renamePageInMenu for menu and
 * settings files, each driven by a table of input and expected output. Then the whole command runs
 * on a small website built by artSite. That site has a page "Art" with a follow-on page and a
 * near-namesake "Articles", so a match on a name prefix shows up as damage to Articles. Command
 * tests compare snapshot maps of every file before and after, so "nothing changed" is checked byte
 * for byte.
 */
#include "page_ops_fixture.h"

#include "pages/rename_page.h"
#include "support/small_disk.h"

#include <QProgressBar>
#include <QTreeWidget>

using namespace veld;

namespace {

// The website folder as it is written into absolute hrefs. The "twin link" case and the links
// artSite adds to the home page both put it before the page file name.
const QString kSite = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\");

TEST(RenamePageFiles, OnlyThePagesOwnFilesTakeTheName)
{
    // Each pair is a file name and what renamedPageFile gives for prefix _4_, old name Art and new
    // name Music. An empty result marks a file that is not the page's own: a longer name
    // (Articles), a suffix that is not the follow-on pattern (_pages), text before the name
    // (MyArt) or another prefix (_x_). The External HTML block is not renamed by this helper
    // either.
    const std::pair<const char *, const char *> cases[] = {
        {"§_4_Art.htm", "§_4_Music.htm"},
        {"_4_Art.htm", "_4_Music.htm"},
        {"§_4_Art_page 2_.htm", "§_4_Music_page 2_.htm"},
        {"_4_Art_page 12_.htm", "_4_Music_page 12_.htm"},
        {"§_4_Articles.htm", ""},
        {"§_4_Art_pages.htm", ""},
        {"§_4_MyArt.htm", ""},
        {"§_x_Art.htm", ""},
        {"External_HTML_Art1.txt", ""},
    };
    for (const auto &[file, renamed] : cases) {
        EXPECT_EQ(renamedPageFile(QString::fromUtf8(file), QStringLiteral("_4_"), QStringLiteral("Art"),
                                    QStringLiteral("Music")),
                  QString::fromUtf8(renamed))
            << file;
    }
}

TEST(RenamePageText, TheNameChangesWhereItNamesThePage)
{
    // old and now are the page's name before and after. own says whether the text is the renamed
    // page's own: titles and body text change only then, while links to the page change in any
    // page.
    struct Case {
        const char *name;
        const char *old;
        const char *now;
        bool own;
        const char *in;
        const char *out;
    };
    // Each case isolates one rule. Hrefs change only where the whole file name matches, so
    // _4_Articles and _4_My_4_Art stay. Body text changes only in the page's own text. The install
    // path keeps the folder "Vantomar" even while the visible text of that name changes. A name
    // split by a line break is joined into the new name. Script text is never touched. Letters
    // outside the code page become numeric character references, and renaming back must match that
    // referenced form.
    const Case cases[] = {
        {"twin link", "Art", "Music", false,
         "<A href=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\§_4_Art.htm\">Art</A>",
         "<A href=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\§_4_Music.htm\">Art</A>"},
        {"published link and a longer name", "Art", "Music", false,
         "<A href=\"../Shop/_4_Art.htm\">x</A><A href=\"../Shop/_4_Articles.htm\">y</A>",
         "<A href=\"../Shop/_4_Music.htm\">x</A><A href=\"../Shop/_4_Articles.htm\">y</A>"},
        {"follow-on link", "Art", "Music", false, "<A href=\"_4_Art_page 2_.htm\">",
         "<A href=\"_4_Music_page 2_.htm\">"},
        {"name ending the same way", "Art", "Music", false, "<A href=\"../Shop/_4_My_4_Art.htm\">",
         "<A href=\"../Shop/_4_My_4_Art.htm\">"},
        {"title of the page", "Art", "Music", true, "<TITLE>Shop - Art</TITLE><P>Art and Articles</P>",
         "<TITLE>Shop - Music</TITLE><P>Music and Articles</P>"},
        {"title of a follow-on page", "Art", "Music", true, "<title>Art Shop - Art_page 2_</title>",
         "<title>Art Shop - Music_page 2_</title>"},
        {"body text of another page", "Art", "Music", false, "<P>Art</P>", "<P>Art</P>"},
        {"install paths pass", "Vantomar", "Shop2", true,
         "<IMG src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\a.jpg\"><P>Vantomar</P>",
         "<IMG src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\a.jpg\"><P>Shop2</P>"},
        {"name broken over two lines", "My Page", "Your Page", true, "<P>My \r\nPage and My Page</P>",
         "<P>Your Page and Your Page</P>"},
        {"script left alone", "Art", "Music", true, "<SCRIPT>var Art = 1;</SCRIPT>",
         "<SCRIPT>var Art = 1;</SCRIPT>"},
        {"outside the code page", "Art", "Łódź", true,
         "<TITLE>Shop - Art</TITLE><A href=\"../Shop/_4_Art.htm\">",
         "<TITLE>Shop - &#321;ód&#378;</TITLE><A href=\"../Shop/_4_&#321;ód&#378;.htm\">"},
        {"back from outside the code page", "Łódź", "Art", false,
         "<A href=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\§_4_&#321;ód&#378;.htm\">",
         "<A href=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\§_4_Art.htm\">"},
    };
    for (const Case &c : cases) {
        // renamePageInText edits the string in place, so each case works on its own copy.
        QString text = QString::fromUtf8(c.in);
        const bool changed = renamePageInText(text, QStringLiteral("_4_"), QString::fromUtf8(c.old),
                                                 QString::fromUtf8(c.now), c.own);
        EXPECT_EQ(text.toStdString(), std::string(c.out)) << c.name;
        // The return value must be true exactly when the text changed, so the unchanged cases also
        // prove that no change is claimed.
        EXPECT_EQ(changed, std::string(c.in) != c.out) << c.name;
    }
}

TEST(RenamePageMenu, LinksAndCaptionsThatAreThePage)
{
    // Only a caption equal to the whole old name changes: "Art" becomes Music, while "Articles"
    // and "Art Gallery" keep their text. The link with the marked file name changes too.
    QString reference = QStringLiteral("txtVoce1.Text = Art\r\ntxtVoce2.Text = Articles\r\n"
                                       "txtVoce3.Text = Art Gallery\r\ntxtLink1.Text = §_4_Art.htm\r\n");
    EXPECT_TRUE(renamePageInMenu(reference, QStringLiteral("_4_"), QStringLiteral("Art"), QStringLiteral("Music")));
    EXPECT_EQ(reference, QStringLiteral("txtVoce1.Text = Music\r\ntxtVoce2.Text = Articles\r\n"
                                        "txtVoce3.Text = Art Gallery\r\ntxtLink1.Text = §_4_Music.htm\r\n"));
    // The quoted script form: the single-quoted caption and url change, and 'Articles' is left
    // alone.
    QString items = QStringLiteral("this.text1 = 'Art';\r\nthis.url1 = '_4_Art.htm';\r\nthis.text2 = 'Articles';\r\n");
    EXPECT_TRUE(renamePageInMenu(items, QStringLiteral("_4_"), QStringLiteral("Art"), QStringLiteral("Music")));
    EXPECT_EQ(items, QStringLiteral("this.text1 = 'Music';\r\nthis.url1 = '_4_Music.htm';\r\nthis.text2 = 'Articles';\r\n"));
    // Names outside Windows-1252 in the menu files' form, both ways.
    QString lodz = QStringLiteral("this.item0 = '\\u0141\u00f3d\\u017a';\rthis.url0 = '_4_\\u0141\u00f3d\\u017a.htm';\r");
    // These lines end in a bare \r rather than \r\n. Renaming from Łódź must find the backslash-u
    // escaped form that the plain ó sits between.
    EXPECT_TRUE(renamePageInMenu(lodz, QStringLiteral("_4_"), QStringLiteral("Łódź"), QStringLiteral("Art")));
    EXPECT_EQ(lodz, QStringLiteral("this.item0 = 'Art';\rthis.url0 = '_4_Art.htm';\r"));
    // The reverse rename must write the escapes again, giving back exactly the string the previous
    // rename started from.
    EXPECT_TRUE(renamePageInMenu(lodz, QStringLiteral("_4_"), QStringLiteral("Art"), QStringLiteral("Łódź")));
    EXPECT_EQ(lodz, QStringLiteral("this.item0 = '\\u0141\u00f3d\\u017a';\rthis.url0 = '_4_\\u0141\u00f3d\\u017a.htm';\r"));
}

// The settings the cascade menu's manager reads back: a button's link and a
// sub-item's page stand right after the key, as the page picker gave them.
TEST(RenamePageMenu, SettingsLinksAsTheManagerWroteThem)
{
    // The new name "About Us" contains the old one. The expected text has it once on each line, so
    // no line is replaced twice. "_4_About Town.htm" starts with the old name plus a space and
    // must stay. List3_1 shows the follow-on page keeping its _page 2_ suffix.
    QString reference = QStringLiteral("txtVoce1.Text = About\r\ntxtLink1.Text = _4_About.htm\r\n"
                                       "txtLink2.Text = _4_About Town.htm\r\nList3_0 = _4_About.htm\r\n"
                                       "List3_1 = _4_About_page 2_.htm\r\nlstSottoVoce3_0 = About\r\n");
    EXPECT_TRUE(renamePageInMenu(reference, QStringLiteral("_4_"), QStringLiteral("About"), QStringLiteral("About Us")));
    // Both sides are compared as std::string so a failure prints readable text.
    EXPECT_EQ(reference.toStdString(),
              QStringLiteral("txtVoce1.Text = About Us\r\ntxtLink1.Text = _4_About Us.htm\r\n"
                             "txtLink2.Text = _4_About Town.htm\r\nList3_0 = _4_About Us.htm\r\n"
                             "List3_1 = _4_About Us_page 2_.htm\r\nlstSottoVoce3_0 = About Us\r\n")
                  .toStdString());
}

// Adds to the page-operations fixture the Art site and a one-call rename that answers the name
// prompt.
class RenamePageTest : public test::PageOpsFixture {
protected:
    // "Art" with a follow-on page, "Articles", a home page linking to both,
    // menu files and External HTML blocks of both.
    void artSite()
    {
        newWebsite();
        newPage(QStringLiteral("Art"));
        addPages(1);
        newPage(QStringLiteral("Articles"));
        // Links to Art and Articles are added to the marked home page just before </BODY>. Art's
        // link text is "Art", so the later checks can see that the href changes while the visible
        // text does not.
        QString home = text(QStringLiteral("çindex.htm"));
        home.replace(QStringLiteral("</BODY>"),
                     QStringLiteral("<P><A href=\"") + kSite + QStringLiteral("§_4_Art.htm\">Art</A> <A href=\"")
                         + kSite + QStringLiteral("§_4_Articles.htm\">Articles</A></P></BODY>"));
        put(QStringLiteral("çindex.htm"), home);
        form.DHTMLEdit1->LoadDocument(site + QStringLiteral("çindex.htm"));
        QCoreApplication::processEvents();
        // The load and save go through the editor; later checks expect these links in index.htm as
        // well as in çindex.htm. ASSERT stops the test if the save fails.
        ASSERT_TRUE(Salvataggio_Doc_Cor());
        const QString img = site + QStringLiteral("media\\img\\");
        // Three menu file forms, each naming both Art and Articles. reference.js and menuitem.js
        // have no final line ending; the checks after a rename expect one, so the command writes
        // them back ending in \r\n.
        drive.putText(img + QStringLiteral("reference.js"),
                      QStringLiteral("txtVoce1.Text = Art\r\ntxtVoce2.Text = Articles\r\n"
                                     "txtLink1.Text = §_4_Art.htm\r\ntxtLink2.Text = §_4_Articles.htm"));
        drive.putText(img + QStringLiteral("menu_items.js"),
                      QStringLiteral("this.text1 = 'Art'; this.url1 = '_4_Art.htm';\r\n"
                                     "this.text2 = 'Articles'; this.url2 = '_4_Articles.htm';"));
        drive.putText(img + QStringLiteral("menuitem.js"),
                      QStringLiteral("var myMenu = new Array();\r\n"
                                     "myMenu[0] = new Array(\"L\",\"Art\",\"Art\",\"_4_Art.htm\");\r\n"
                                     "myMenu[1] = new Array(\"L\",\"Articles\",\"\",\"_4_Articles.htm\");"));
        // External HTML blocks for both pages. Only Art's block is expected to be renamed, and its
        // content is to stay the same.
        drive.putText(img + QStringLiteral("External_HTML_Art1.txt"), QStringLiteral("<B>art block</B>"));
        drive.putText(img + QStringLiteral("External_HTML_Articles1.txt"), QStringLiteral("<B>articles</B>"));
        // The command renames the page open in the editor; NotOfferedForTheHomePage opens
        // çindex.htm instead and expects nothing to happen. So Art is opened last and the tree
        // reloaded.
        form.DHTMLEdit1->LoadDocument(site + QStringLiteral("§_4_Art.htm"));
        QCoreApplication::processEvents();
        CaricaTree();
    }

    void rename(const QString &to)
    {
        // The command takes the new name from names once mnu_rinomina_pagina_Click asks for it.
        names = {to};
        mnu_rinomina_pagina_Click();
    }
};

TEST_F(RenamePageTest, ArtBecomesMusicEverywhereItNamesThePageAndArticlesStays)
{
    artSite();
    const auto before = snapshot();
    rename(QStringLiteral("Music"));
    // On failure this prints every message box text and the open page, showing why no Music file
    // appeared.
    ASSERT_TRUE(exists(QStringLiteral("§_4_Music.htm")))
        << ui->boxTexts().join(QStringLiteral(" | ")).toStdString() << " open: " << openPage().toStdString();

    // Every copy of the page moves: both the marked and unmarked main files, both follow-on files
    // and the External HTML block.
    for (const char *gone : {"§_4_Art.htm", "_4_Art.htm", "§_4_Art_page 2_.htm", "_4_Art_page 2_.htm",
                             "media\\img\\External_HTML_Art1.txt"})
        EXPECT_FALSE(exists(QString::fromUtf8(gone))) << gone;
    for (const char *made : {"§_4_Music.htm", "_4_Music.htm", "§_4_Music_page 2_.htm", "_4_Music_page 2_.htm",
                             "media\\img\\External_HTML_Music1.txt"})
        EXPECT_TRUE(exists(QString::fromUtf8(made))) << made;
    const auto after = snapshot();
    // Snapshot keys come from QDir::relativeFilePath, so the block's path uses '/' here while
    // exists takes the backslash form.
    for (const char *same : {"§_4_Articles.htm", "_4_Articles.htm", "media/img/External_HTML_Articles1.txt"})
        EXPECT_EQ(after.value(QString::fromUtf8(same)), before.value(QString::fromUtf8(same))) << same;

    for (const char *home : {"çindex.htm", "index.htm"}) {
        const QString t = text(QString::fromUtf8(home));
        // In both home files the href now names Music but the link text stays "Art", because this
        // is not the renamed page's own text.
        EXPECT_TRUE(t.contains(QStringLiteral("_4_Music.htm\">Art</A>"))) << home;
        EXPECT_TRUE(t.contains(QStringLiteral("_4_Articles.htm\">Articles</A>"))) << home;
    }
    EXPECT_TRUE(text(QStringLiteral("_4_Music.htm")).contains(QStringLiteral("Shop - Music</TITLE>"), Qt::CaseInsensitive));
    EXPECT_TRUE(text(QStringLiteral("§_4_Music_page 2_.htm"))
                    .contains(QStringLiteral("Shop - Music_page 2_</TITLE>"), Qt::CaseInsensitive));
    // The follow-on page's link back to its main page follows the rename.
    EXPECT_TRUE(text(QStringLiteral("§_4_Music_page 2_.htm")).contains(QStringLiteral("§_4_Music.htm\"")));
    EXPECT_EQ(text(QStringLiteral("media\\img\\reference.js")),
              QStringLiteral("txtVoce1.Text = Music\r\ntxtVoce2.Text = Articles\r\n"
                             "txtLink1.Text = §_4_Music.htm\r\ntxtLink2.Text = §_4_Articles.htm\r\n"));
    // startsWith, because only the first two entries of menu_items.js are being checked.
    EXPECT_TRUE(text(QStringLiteral("media\\img\\menu_items.js"))
                    .startsWith(QStringLiteral("this.text1 = 'Music'; this.url1 = '_4_Music.htm';\r\n"
                                               "this.text2 = 'Articles'; this.url2 = '_4_Articles.htm';")));
    EXPECT_EQ(text(QStringLiteral("media\\img\\menuitem.js")),
              QStringLiteral("var myMenu = new Array();\r\n"
                             "myMenu[0] = new Array(\"L\",\"Music\",\"Music\",\"_4_Music.htm\");\r\n"
                             "myMenu[1] = new Array(\"L\",\"Articles\",\"\",\"_4_Articles.htm\");\r\n"));
    // The renamed block keeps its content unchanged.
    EXPECT_EQ(text(QStringLiteral("media\\img\\External_HTML_Music1.txt")), QStringLiteral("<B>art block</B>"));

    EXPECT_EQ(openPage(), site + QStringLiteral("§_4_Music.htm"));
    // After the rename the editor has Music open, and status bar panel 4 shows the short name
    // without mark or prefix.
    EXPECT_EQ(form.StatusBar1->panelText(4), QStringLiteral("Music.htm"));
    EXPECT_FALSE(form.ProgressBar1->isVisible());
    const QStringList tree = test::treePages(form.Tree1);
    EXPECT_TRUE(tree.contains(QStringLiteral("_4_Music.htm=Music")));
    EXPECT_TRUE(tree.contains(QStringLiteral("_4_Articles.htm=Articles")));
    // No tree line may still contain "Art.htm". "_4_Articles.htm" does not contain that text, so
    // this catches only leftovers of the old page.
    EXPECT_EQ(tree.filter(QStringLiteral("Art.htm")), QStringList());
    EXPECT_EQ(brokenLinks().join(QStringLiteral(" | ")).toStdString(), std::string());
}

// Imported pages keep the extension they came with; their links to the
// renamed page change as any page's do.
TEST_F(RenamePageTest, ImportedPagesOfEveryExtensionFollowTheRename)
{
    artSite();
    // Imported pages with .html, .HTML and .HTM extensions. twin.mid(1) drops the leading mark to
    // give the unmarked copy, which links by a relative name.
    const QStringList imported = {QStringLiteral("§_y_news.html"), QStringLiteral("§_y_LOUD.HTML"),
                                  QStringLiteral("§_y_old.HTM")};
    for (const QString &twin : imported) {
        put(twin, QStringLiteral("<HTML><BODY><A href=\"") + kSite + QStringLiteral("§_4_Art.htm\">Art</A></BODY></HTML>"));
        put(twin.mid(1), QStringLiteral("<HTML><BODY><A href=\"_4_Art.htm\">Art</A></BODY></HTML>"));
    }
    rename(QStringLiteral("Music"));
    ASSERT_TRUE(exists(QStringLiteral("§_4_Music.htm")));
    for (const QString &twin : imported) {
        for (const QString &file : {twin, twin.mid(1)}) {
            const QString t = text(file);
            EXPECT_TRUE(t.contains(QStringLiteral("_4_Music.htm\">Art</A>"))) << file.toStdString() << ": " << t.toStdString();
            EXPECT_FALSE(t.contains(QStringLiteral("_4_Art.htm"))) << file.toStdString();
        }
    }
}

TEST_F(RenamePageTest, BadNamesAndFailedWritesChangeNoFile)
{
    artSite();
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    const auto before = snapshot();

    QString taken = QStringLiteral("Articles");
    // Articles already names a page, so the name check must refuse it before any file is touched.
    Rename_Page(taken);
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Page name already in use. Change Page name."));
    EXPECT_EQ(snapshot(), before);

    // The refusal message names the word in upper case, "BODY", whatever case was typed; the
    // second stream prints the dialogs shown on failure.
    rename(QStringLiteral("Body"));
    EXPECT_TRUE(ui->boxTexts().last().startsWith(QStringLiteral("Invalid name. Change BODY")))
        << ui->boxTexts().join(QStringLiteral(" | ")).toStdString() << ui->modals().join(QStringLiteral(",")).toStdString();
    EXPECT_EQ(snapshot(), before);

    // A page that links to it cannot be written: found while checking, it is
    // left as it was and listed; the page is renamed and the others follow.
    files::setReadOnly(site + QStringLiteral("index.htm"));
    // The locked file's bytes are kept to prove the rename leaves it exactly as it was.
    const QByteArray locked = drive.bytes(site + QStringLiteral("index.htm"));
    rename(QStringLiteral("Music"));
    // The listed file keeps the old name; the rename still completes for the page and the files
    // that could be written.
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("These files still name the page as it was called before, because "
                                                    "they could not be changed:\r\nindex.htm: the file is read-only"));
    EXPECT_EQ(drive.bytes(site + QStringLiteral("index.htm")), locked);
    EXPECT_EQ(openPage(), site + QStringLiteral("§_4_Music.htm"));
    EXPECT_TRUE(files::fileExists(site + QStringLiteral("_4_Music.htm")));
    EXPECT_FALSE(files::exists(site + QStringLiteral("§_4_Art.htm")));
    EXPECT_FALSE(form.ProgressBar1->isVisible());
}

TEST_F(RenamePageTest, AFullDiskLeavesEveryFileAsItWas)
{
    artSite();
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    // The website on a disk of its own with room for three files more.
    const auto disk = test::smallDiskOver(drive.host(site));
    if (!disk->mounted())
        GTEST_SKIP() << "full-disk case skipped: " << disk->why();
    // Renaming Art writes more than this: several page copies, the follow-on files and the menu
    // files. So the write fails partway and the command must roll back what it had already done.
    disk->leaveFree(3 * 4096);
    const auto before = snapshot();

    rename(QStringLiteral("Music"));
    EXPECT_EQ(snapshot(), before); // every file byte for byte, no temporary file left
    EXPECT_TRUE(ui->boxTexts().last().startsWith(QStringLiteral("The page could not be renamed: ")));
    EXPECT_TRUE(ui->boxTexts().last().endsWith(QStringLiteral("The disk is full.\r\nNothing was changed.")))
        << ui->boxTexts().last().toStdString();
    // After the rollback the editor still has the old page open.
    EXPECT_EQ(openPage(), site + QStringLiteral("§_4_Art.htm"));
    EXPECT_EQ(brokenLinks().join(QStringLiteral(" | ")).toStdString(), std::string());
}

TEST_F(RenamePageTest, ANameOutsideTheCodePageSurvivesBothWays)
{
    artSite();
    rename(QStringLiteral("Łódź"));
    EXPECT_TRUE(exists(QStringLiteral("§_4_Łódź.htm")));
    EXPECT_TRUE(exists(QStringLiteral("_4_Łódź_page 2_.htm")));
    // The file names on disk keep the real letters. The href in index.htm uses character
    // references instead, and the next check finds no broken link.
    EXPECT_TRUE(text(QStringLiteral("index.htm")).contains(QStringLiteral("_4_&#321;ód&#378;.htm")));
    EXPECT_EQ(brokenLinks().join(QStringLiteral(" | ")).toStdString(), std::string());
    EXPECT_EQ(openPage(), site + QStringLiteral("§_4_Łódź.htm"));
    EXPECT_TRUE(test::treePages(form.Tree1).contains(QStringLiteral("_4_Łódź.htm=Łódź")));

    // Renaming away from Łódź proves the referenced form in links is recognised as the page's
    // name.
    rename(QStringLiteral("Gallery"));
    EXPECT_TRUE(exists(QStringLiteral("§_4_Gallery_page 2_.htm")));
    EXPECT_FALSE(exists(QStringLiteral("§_4_Łódź.htm")));
    // The link text set by artSite is still "Art" after two renames; only the href has followed.
    EXPECT_TRUE(text(QStringLiteral("çindex.htm")).contains(QStringLiteral("§_4_Gallery.htm\">Art</A>")));
    EXPECT_EQ(brokenLinks().join(QStringLiteral(" | ")).toStdString(), std::string());
}

TEST_F(RenamePageTest, NotOfferedForTheHomePage)
{
    artSite();
    form.DHTMLEdit1->LoadDocument(site + QStringLiteral("çindex.htm"));
    QCoreApplication::processEvents();
    const auto before = snapshot();
    // Counting dialogs checks that the command did not even ask for a name while the home page was
    // open.
    const qsizetype dialogs = ui->modals().size();
    rename(QStringLiteral("Music"));
    EXPECT_EQ(ui->modals().size(), dialogs);
    EXPECT_EQ(snapshot(), before);
}

} // namespace
