/*
 * Tests the renaming of a website's pages from an old name to a new one, first on the string
 * helpers and then on whole folders. The helpers replace whole words, fill title placeholders,
 * derive a page's name from its file name and rewrite one page's title and paths. The
 * TemplateRenameFolder fixture builds files on a temporary drive and runs Rename_Website_Pages or
 * renameMenuSettings over them. It checks the files afterwards, along with the shared frmProgress
 * bar and any message box raised.
 */
#include "common/frm_progress.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"
#include "websites/rename_website_pages.h"

#include <QProgressBar>
#include <gtest/gtest.h>

using namespace veld;

namespace {

// Old names and placeholders are split across lines with this pair, and every page the pass
// rewrites is expected to end with it.
const QString kCrLf = QStringLiteral("\r\n");
// The new website's folder with its trailing backslash, so file names are joined onto it directly.
const QString kSite = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Store\\");

struct WordCase {
    const char *text;
    const char *expected;
};

TEST(TemplateRename, OldNameIsReplacedOnlyAsAWholeWord)
{
    // A neighbouring letter, digit or "_" blocks the match, so "Shop2", "MyShop", "Shopping" and
    // "_4_Shop.htm" keep "Shop". A backslash, slash, blank or comma does not block it. Matching is
    // case-sensitive, so "shop" and "SHOP" stay.
    const WordCase cases[] = {
        {"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\a.jpg",
         "C:\\Vantomar_Folder\\Vantomar\\Store\\media\\img\\a.jpg"},
        {"../Shop/_4_Products.htm", "../Store/_4_Products.htm"},
        {"<title>Shop - Home Page</title>", "<title>Store - Home Page</title>"},
        {"Shopping at Shop, Shop2 and MyShop", "Shopping at Store, Shop2 and MyShop"},
        {"C:\\Vantomar_Folder\\Vantomar\\Shop\\\u00A7_4_Shop.htm",
         "C:\\Vantomar_Folder\\Vantomar\\Store\\\u00A7_4_Shop.htm"},
        {"Shop", "Store"},
        {"shop SHOP", "shop SHOP"},
    };
    for (const WordCase &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // The failing input is streamed after the check so the message names the case.
        EXPECT_EQ(replaceWholeName(text, QStringLiteral("Shop"), QStringLiteral("Store")),
                  QString::fromUtf8(c.expected))
            << c.text;
    }
    EXPECT_TRUE(containsWholeName(QStringLiteral("a Shop."), QStringLiteral("Shop")));
    EXPECT_FALSE(containsWholeName(QStringLiteral("Shopping"), QStringLiteral("Shop")));
    // An empty old name is never found, so nothing would be replaced.
    EXPECT_FALSE(containsWholeName(QStringLiteral("anything"), QString()));
    // A template name: "_" and "-" inside it, a path separator around it.
    EXPECT_EQ(replaceWholeName(QStringLiteral("..\\_M-V_0150\\index.htm _M-V_01501"),
                                 QStringLiteral("_M-V_0150"), QStringLiteral("My Place")),
              QStringLiteral("..\\My Place\\index.htm _M-V_01501"));
}

TEST(TemplateRename, TitlePlaceholdersAndLineBrokenOldNames)
{
    // QString members are used because several cases are built by joining kCrLf, which plain
    // literals cannot do.
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("<B>Title of HOME PAGE</B>"), QStringLiteral("<B>Store</B>")},
        {QStringLiteral("Title of") + kCrLf + QStringLiteral(" HOME PAGE!"), QStringLiteral("Store!")},
        {QStringLiteral("Title ") + kCrLf + QStringLiteral("of PORTAL"), QStringLiteral("Store")},
        {QStringLiteral("Welcome to Title of PORTAL"), QStringLiteral("Welcome to Store")},
        {QStringLiteral("News of Portal"), QStringLiteral("News Store")},
        {QStringLiteral("News of Web ") + kCrLf + QStringLiteral("Site"), QStringLiteral("News Store")},
        // The old name broken at its blank, in both forms the editor writes.
        {QStringLiteral("at My") + kCrLf + QStringLiteral(" Shop now"), QStringLiteral("at Store now")},
        {QStringLiteral("at My ") + kCrLf + QStringLiteral("Shop now"), QStringLiteral("at Store now")},
        {QStringLiteral("at My ") + kCrLf + QStringLiteral("Shopping"),
         QStringLiteral("at My ") + kCrLf + QStringLiteral("Shopping")},
    };
    // The second argument is the new name and the third the old one, "My Shop", whose blank may
    // fall at a line break. Placeholders are matched in any case, with a break on either side of a
    // blank: "Title of\r\n HOME PAGE!" gives "Store!". "My \r\nShopping" stays, because "Shop" is
    // not a whole word there.
    for (const auto &c : cases)
        EXPECT_EQ(Replace_Title_Placeholders(c.text, QStringLiteral("Store"), QStringLiteral("My Shop")),
                  c.expected)
            << c.text.toStdString();
}

TEST(TemplateRename, PageNamesFromFileNames)
{
    const struct {
        const char *file;
        const char *name;
    } cases[] = {
        {"\u00A7_4_Products.htm", "Products"}, {"_4_Products.htm", "Products"},
        {"\u00E7index.htm", "\u00E7index"},    {"index.htm", "index"},
        {"\u00A7_2_Photos.htm", "Photos"},     {"_0_Private.htm", "Private"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(renamePageName(QString::fromUtf8(c.file)), QString::fromUtf8(c.name)) << c.file;
}

TEST(TemplateRename, TitlesOfPagesByKind)
{
    const QString head = QStringLiteral("<HTML><HEAD>");
    const QString body = QStringLiteral("</HEAD><BODY><IMG src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\"
                                        "media\\img\\a.jpg\"></BODY></HTML>");
    // The body's only occurrence of the old name is the "\Shop\" folder in the picture path, so
    // this is its whole expected rewrite.
    const QString bodyNew = QString(body).replace(QStringLiteral("\\Shop\\"), QStringLiteral("\\Store\\"));
    const struct {
        const char *file;
        QString text;
        QString expected;
    } cases[] = {
        {"\u00E7index.htm", head + QStringLiteral("<TITLE>index</TITLE>") + body,
         QStringLiteral("<HTML><head><title>Store - Home Page</title>") + bodyNew},
        {"\u00A7_4_Products.htm", head + QStringLiteral("<Title>MODELLO</Title>") + body,
         QStringLiteral("<HTML><head><title>Store - Products</title>") + bodyNew},
        {"_4_Products.htm", head + body,
         QStringLiteral("<HTML><head><title>Store - Products</title>") + bodyNew},
        {"_\u00A7_1_card.htm", head + QStringLiteral("<TITLE>MODELLO</TITLE>") + body,
         QStringLiteral("<HTML><head><title>MODELLO</title>") + bodyNew},
        {"_\u00E7menu.htm", head + QStringLiteral("<TITLE>index</TITLE>") + body,
         QStringLiteral("<HTML><head><title>index</title>") + bodyNew},
        // Only the lower-case name is excepted.
        {"_\u00E7Menu.htm", head + QStringLiteral("<TITLE>index</TITLE>") + body,
         QStringLiteral("<HTML><head><title>Store - Home Page</title>") + bodyNew},
        {"\u00A7_y_Partner.htm", head + QStringLiteral("<TITLE>MODELLO</TITLE>") + body,
         QStringLiteral("<HTML><head><title>MODELLO</title>") + bodyNew},
        // No head: no place for a title.
        {"_4_Bare.htm", QStringLiteral("<BODY>Shop</BODY>"), QStringLiteral("<BODY>Store</BODY>")},
    };
    for (const auto &c : cases) {
        QString text = c.text;
        // renamePageText edits the string in place and returns whether it changed anything.
        EXPECT_TRUE(renamePageText(text, QString::fromUtf8(c.file), QStringLiteral("Shop"),
                                     QStringLiteral("Store")))
            << c.file;
        EXPECT_EQ(text, c.expected) << c.file;
    }
}

TEST(TemplateRename, PageWithoutTheOldNameIsLeftAlone)
{
    // "Shopping" holds the old name only as part of a word, so the result is false. Even the title
    // and its upper-case tags stay as they were.
    const QString original = QStringLiteral("<HEAD><TITLE>MODELLO</TITLE></HEAD><BODY>Shopping</BODY>");
    QString text = original;
    EXPECT_FALSE(renamePageText(text, QStringLiteral("_4_A.htm"), QStringLiteral("Shop"),
                                  QStringLiteral("Store")));
    EXPECT_EQ(text, original);
}

TEST(TemplateRename, NewNameHoldingTheOldOneIsNotReplacedTwice)
{
    QString text = QStringLiteral("<HEAD><TITLE>index</TITLE></HEAD><BODY>"
                                  "<A href=\"..\\Shop\\_4_A.htm\">Shop</A></BODY>");
    // "Shop Two" contains "Shop", yet each occurrence is replaced exactly once. The plain
    // "index.htm" is also titled as a home page, and the closing "</HEAD>" keeps its case.
    ASSERT_TRUE(renamePageText(text, QStringLiteral("index.htm"), QStringLiteral("Shop"),
                                 QStringLiteral("Shop Two")));
    EXPECT_EQ(text, QStringLiteral("<head><title>Shop Two - Home Page</title></HEAD><BODY>"
                                   "<A href=\"..\\Shop Two\\_4_A.htm\">Shop Two</A></BODY>"));
}

// A new name with a blank would split an unquoted attribute value. Each unquoted background value
// is therefore wrapped in quotes up to the next blank or ">", and bgcolor values stay unquoted.
TEST(TemplateRename, UnquotedBackgroundsAreQuotedBeforeTheNameGetsABlank)
{
    const QString bg = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\bg.jpg");
    const QString bgNew = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My Store\\media\\img\\bg.jpg");
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("<BODY background=") + bg + QStringLiteral(">"),
         QStringLiteral("<BODY background=\"") + bgNew + QStringLiteral("\">")},
        // The attributes after the value stay attributes.
        {QStringLiteral("<BODY background=") + bg + QStringLiteral(" bgcolor=#ffffff>"),
         QStringLiteral("<BODY background=\"") + bgNew + QStringLiteral("\" bgcolor=#ffffff>")},
        // Every unquoted background; a quoted one and a quoted src are left as they are.
        {QStringLiteral("<BODY background=\"") + bg + QStringLiteral("\"><TD background=") + bg
             + QStringLiteral("><IMG src=\"") + bg + QStringLiteral("\">"),
         QStringLiteral("<BODY background=\"") + bgNew + QStringLiteral("\"><TD background=\"") + bgNew
             + QStringLiteral("\"><IMG src=\"") + bgNew + QStringLiteral("\">")},
        {QStringLiteral("<BODY bgcolor=#fff><IMG src=\"") + bg + QStringLiteral("\">"),
         QStringLiteral("<BODY bgcolor=#fff><IMG src=\"") + bgNew + QStringLiteral("\">")},
    };
    for (const auto &c : cases) {
        QString text = c.text;
        ASSERT_TRUE(renamePageText(text, QStringLiteral("_4_A.htm"), QStringLiteral("Shop"),
                                     QStringLiteral("My Store")));
        EXPECT_EQ(text, c.expected) << c.text.toStdString();
    }
}

class TemplateRenameFolder : public ::testing::Test {
protected:
    // A fresh temporary drive for each test, on which the kSite paths are created and read back.
    test::TempDrive drive;
    // Tests call frmProgress::instance(), which leaves the form loaded, so each test unloads it
    // here.
    ~TemplateRenameFolder() override { frmProgress::unload(); }

    QString page(const QString &name) const { return files::readAllText(kSite + name); }
};

TEST_F(TemplateRenameFolder, PassRewritesPagesDeletesListFilesAndKeepsTheRest)
{
    // The file name contains "Shopping", which must survive, while the "\Shop\" folder in the link
    // and the "Title of PORTAL" placeholder both become "Store".
    const QString twin = QStringLiteral("<HTML><HEAD><TITLE>MODELLO</TITLE></HEAD><BODY><A href=\""
                                        "C:\\Vantomar_Folder\\Vantomar\\Shop\\\u00A7_4_Shopping.htm\">"
                                        "Title of PORTAL</A></BODY></HTML>");
    // This page holds no whole-word old name. Its bytes, trailing CRLF included, must come back
    // identical, so an unchanged page is never rewritten.
    const QByteArray untouched = "<HTML><HEAD><TITLE>MODELLO</TITLE></HEAD><BODY>Shopping</BODY></HTML>\r\n";
    drive.putText(kSite + QStringLiteral("\u00A7_4_Shopping.htm"), twin);
    drive.put(kSite + QStringLiteral("_4_Other.htm"), untouched);
    // List files ending in ".vant" are deleted in any letter case. Text files, files under media
    // and names starting with "." are kept, even though they hold "Shop".
    drive.put(kSite + QStringLiteral("INDEX.VANT"), "a");
    drive.put(kSite + QStringLiteral("changes.vant"), "b");
    drive.put(kSite + QStringLiteral("notes.txt"), "Shop");
    drive.put(kSite + QStringLiteral("media\\img\\inner.htm"), "Shop");
    drive.put(kSite + QStringLiteral(".hidden.htm"), "Shop");

    // The bar starts at 1 of 200. Only pages actually written advance it, so the one rewritten
    // page leaves it at 2.
    frmProgress::instance()->ProgressBar1->setRange(0, 200);
    frmProgress::instance()->ProgressBar1->setValue(1);
    // The folder is given here without a trailing backslash, and with one in the next tests. Both
    // forms are accepted.
    Rename_Website_Pages(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Store"), QStringLiteral("Shop"),
                         QStringLiteral("Store"));

    EXPECT_EQ(page(QStringLiteral("\u00A7_4_Shopping.htm")),
              QStringLiteral("<HTML><head><title>Store - Shopping</title></HEAD><BODY><A href=\""
                             "C:\\Vantomar_Folder\\Vantomar\\Store\\\u00A7_4_Shopping.htm\">"
                             "Store</A></BODY></HTML>\r\n"));
    EXPECT_EQ(drive.bytes(kSite + QStringLiteral("_4_Other.htm")), untouched);
    EXPECT_FALSE(files::exists(kSite + QStringLiteral("INDEX.VANT")));
    EXPECT_FALSE(files::exists(kSite + QStringLiteral("changes.vant")));
    EXPECT_EQ(drive.bytes(kSite + QStringLiteral("notes.txt")), QByteArray("Shop"));
    EXPECT_EQ(drive.bytes(kSite + QStringLiteral("media\\img\\inner.htm")), QByteArray("Shop"));
    EXPECT_EQ(drive.bytes(kSite + QStringLiteral(".hidden.htm")), QByteArray("Shop"));
    // One step for the one page written.
    EXPECT_EQ(frmProgress::instance()->ProgressBar1->value(), 2);
}

// Imported pages keep the extension they came with; their paths into the
// website take its new name as every page's do.
TEST_F(TemplateRenameFolder, ImportedPagesOfEveryExtensionTakeTheNewName)
{
    const QString link = QStringLiteral("<A href=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\\u00A7_4_Shopping.htm\">x</A>");
    // Extensions are matched in any case and include ".html", so all three imported pages are
    // rewritten.
    const QStringList imported = {QStringLiteral("\u00A7_y_News.html"), QStringLiteral("\u00A7_y_LOUD.HTML"),
                                  QStringLiteral("\u00A7_y_Old.HTM")};
    for (const QString &name : imported)
        drive.putText(kSite + name, link);
    frmProgress::instance()->ProgressBar1->setRange(0, 200);
    Rename_Website_Pages(kSite, QStringLiteral("Shop"), QStringLiteral("Store"));
    for (const QString &name : imported)
        EXPECT_TRUE(page(name).contains(QStringLiteral("Vantomar\\Store\\\u00A7_4_Shopping.htm")))
            << name.toStdString() << ": " << page(name).toStdString();
}

TEST_F(TemplateRenameFolder, APageThatCannotBeWrittenKeepsTheOldNameAndIsListed)
{
    // Records the message boxes the pass shows instead of displaying them.
    test::ScopedScriptedUi ui;
    for (int i = 0; i < 3; ++i)
        drive.putText(kSite + QStringLiteral("_4_P%1.htm").arg(i), QStringLiteral("<HEAD></HEAD>Shop"));
    // The read-only page fails to be written. Its bytes stay the same and the pass continues with
    // the rest, listing the failed name and its reason in a single box at the end.
    files::setReadOnly(kSite + QStringLiteral("_4_P1.htm"));
    const QByteArray kept = drive.bytes(kSite + QStringLiteral("_4_P1.htm"));
    frmProgress::instance()->ProgressBar1->setRange(0, 200);
    Rename_Website_Pages(kSite, QStringLiteral("Shop"), QStringLiteral("Store"));
    EXPECT_EQ(drive.bytes(kSite + QStringLiteral("_4_P1.htm")), kept);
    for (int i : {0, 2})
        EXPECT_EQ(page(QStringLiteral("_4_P%1.htm").arg(i)),
                  QStringLiteral("<head><title>Store - P%1</title></HEAD>Store\r\n").arg(i));
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("These pages of the new Website keep the old name, because "
                                                         "they could not be changed:\r\n_4_P1.htm: the file is read-only")});
}

TEST_F(TemplateRenameFolder, ProgressStopsAtItsMaximum)
{
    for (int i = 0; i < 5; ++i)
        drive.putText(kSite + QStringLiteral("_4_P%1.htm").arg(i), QStringLiteral("<HEAD></HEAD>Shop"));
    QProgressBar *bar = frmProgress::instance()->ProgressBar1;
    // Five written pages would take the bar from 1 to 6, but its value stops at the maximum of 3.
    // All five pages are still rewritten.
    bar->setRange(0, 3);
    bar->setValue(1);
    Rename_Website_Pages(kSite, QStringLiteral("Shop"), QStringLiteral("Store"));
    EXPECT_EQ(bar->value(), 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(page(QStringLiteral("_4_P%1.htm").arg(i)),
                  QStringLiteral("<head><title>Store - P%1</title></HEAD>Store\r\n").arg(i));
}

TEST_F(TemplateRenameFolder, MenuSettingsNameTheNewWebsite)
{
    const QString ref = kSite + QStringLiteral("media\\img\\reference.js");
    // The settings file stores backslashes doubled. "\\Shop\\" is replaced while "Shopping" stays,
    // and the rewritten text gains a further CRLF at its end.
    drive.putText(ref, QStringLiteral("Path = C:\\\\Vantomar_Folder\\\\Vantomar\\\\Shop\\\\\r\n"
                                      "Item1 = Shopping\r\n"));
    renameMenuSettings(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Store"), QStringLiteral("Shop"),
                         QStringLiteral("My Store"));
    EXPECT_EQ(files::readAllText(ref),
              QStringLiteral("Path = C:\\\\Vantomar_Folder\\\\Vantomar\\\\My Store\\\\\r\n"
                             "Item1 = Shopping\r\n\r\n"));

    // Names outside the western code page stand there as script escapes.
    drive.putText(ref, QStringLiteral("txtLink1.Text = C:\\\\Vantomar_Folder\\\\Vantomar\\\\\\u0141\u00F3d\\u017a\\\\_4_A.htm"));
    renameMenuSettings(kSite, QStringLiteral("\u0141\u00F3d\u017A"), QStringLiteral("Krak\u00F3w \u0141\u0119g"));
    EXPECT_EQ(files::readAllText(ref),
              QStringLiteral("txtLink1.Text = C:\\\\Vantomar_Folder\\\\Vantomar\\\\Krak\u00F3w \\u0141\\u0119g\\\\_4_A.htm\r\n"));

    // Settings that cannot be written keep their old text; the failure goes to the caller.
    drive.putText(ref, QStringLiteral("Path = C:\\\\Vantomar_Folder\\\\Vantomar\\\\Shop\\\\\r\n"));
    // The write then fails, so renameMenuSettings throws FileError and leaves the file's bytes as
    // they were.
    files::setReadOnly(ref);
    const QByteArray kept = drive.bytes(ref);
    EXPECT_THROW(renameMenuSettings(kSite, QStringLiteral("Shop"), QStringLiteral("Store")), FileError);
    EXPECT_EQ(drive.bytes(ref), kept);
    // Clears the read-only mark so the file can be deleted below.
    files::setArchiveOnly(ref);

    // A website without a cascade menu has nothing to rename.
    files::deleteFile(ref);
    // With no settings file present the call does nothing and creates no file.
    renameMenuSettings(kSite, QStringLiteral("Shop"), QStringLiteral("Store"));
    EXPECT_FALSE(files::exists(ref));
}

} // namespace
