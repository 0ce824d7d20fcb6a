/*
 * Tests how a new page's model text gets its title and subject, and how Set_Page_Title rewrites a
 * page file on the temporary drive. It also checks how the status bar names a page by its kind
 * code, and how Is_Page_Linked decides whether other site pages link to a page. Title building is
 * first checked as pure text through pageTitleText and pageNameOfFile. It is then checked through
 * a file, and finally in a real web engine page, which proves the character references render. The
 * link tests share a fixture that sets the shared site path and unloads the progress form when
 * each test ends.
 */
#include "common/frm_progress.h"
#include "common/page_title.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_files.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/web_view_test_support.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"

#include <QLabel>
#include <QSignalSpy>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QProgressBar>
#include <gtest/gtest.h>

using namespace veld;
using namespace Qt::StringLiterals;

namespace {

const QString CRLF = QStringLiteral("\r\n");

TEST(PageTitle, SubjectAndTitleOfANewPage)
{
    struct Case {
        const char *what;
        QString model;
        QString file;
        QString expected;
    };
    // Each row holds a description, the model text, a file name and the expected result. The title
    // becomes "<site> - <page name>", and "Subject..." placeholders in any case or spacing are
    // replaced by the page name. A model whose title is "index" gets "Home Page" instead. When
    // there is no title, one is inserted right after a lower-case <head>. A character just before
    // a kind code such as "_4_" or "_2_" is dropped.
    const QList<Case> cases{
        {"model title and subject", "<head><title>MODELLO</title></head><P>Subject...</P>", "§_4_Products.htm",
         "<head><title>Shop - Products</title></head><P>Products</P>"},
        {"home-page model", "<head><title>index</title></head>", "çindex.htm",
         "<head><title>Shop - Home Page</title></head>"},
        {"upper-case title is replaced, not doubled", "<HEAD><TITLE>Old one</TITLE></HEAD>", "§_4_Products.htm",
         "<HEAD><title>Shop - Products</title></HEAD>"},
        {"no title: after <head>, its line end kept", "<html><head>\r\n<P>x</P>", "§_4_Products.htm",
         "<html><head><title>Shop - Products</title>\r\n<P>x</P>"},
        {"placeholder broken over a line", "<title>MODELLO</title>SUBJECT\r\n...", "§_4_Products.htm",
         "<title>Shop - Products</title>Products"},
        {"lower-case and blank variants", "<title>a</title>subject ... Subject ...", "§_2_Trip.htm",
         "<title>Shop - Trip</title>Trip Trip"},
        {"stray marks before kind codes go", "<title>a</title><A href='_4_x.htm'>?_2_y", "§_4_P.htm",
         "<title>Shop - P</title><A href=_4_x.htm'>_2_y"},
        {"a title without its end is left alone", "<head><title>half", "§_4_P.htm", "<head><title>half"},
        {"no title and no <head> so spelled: no title", "<HEAD></HEAD>", "§_4_P.htm", "<HEAD></HEAD>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pageTitleText(c.model, pageNameOfFile(c.file), QStringLiteral("Shop")), c.expected)
            << c.what;
    // The rows bear out that the page name drops the first four characters of the file name and
    // its extension. "çindex.htm" therefore gives "ex", and the home page is recognised from the
    // model's title, not from this name.
    EXPECT_EQ(pageNameOfFile(QStringLiteral("çindex.htm")), QStringLiteral("ex"));
}

TEST(PageTitle, FileIsRewrittenWithOneLineEndAndTheWebsiteNameOfTheWindow)
{
    test::TempDrive drive;
    MainForm form;
    form.Titolo->setText(QStringLiteral("Shop"));
    const QString path = QStringLiteral("C:\\Shop\\§_4_Products.htm");
    drive.putText(path, QStringLiteral("<head><title>MODELLO</title></head>Subject..."));
    Set_Page_Title(path, form.Titolo->text());
    // The rewritten file ends with one CRLF added after the text.
    EXPECT_EQ(drive.bytes(path), QByteArray("<head><title>Shop - Products</title></head>Products\r\n"));
    // A page missing from the drive throws FileError instead of being created.
    EXPECT_THROW(Set_Page_Title(QStringLiteral("C:\\Shop\\§_4_None.htm"), form.Titolo->text()), FileError);
}

TEST(PageTitle, NamesOutsideTheCodePageBecomeCharacterReferences)
{
    struct Case {
        const char *what;
        QString site;
        QString file;
        QString expected;
    };
    const QString model = QStringLiteral("<head><title>MODELLO</title></head><H1>Subject...</H1>");
    // Characters the code page cannot hold become decimal references such as &#321;, while letters
    // it holds (ó, é, ü) stay literal. A character beyond the basic plane becomes one reference
    // for its whole code point, not one per UTF-16 half.
    const QList<Case> cases{
        {"Polish letters, one of them in the code page", u"Łódź"_s, u"§_4_Wrocław.htm"_s,
         u"<head><title>&#321;ód&#378; - Wroc&#322;aw</title></head><H1>Wroc&#322;aw</H1>"_s},
        {"Japanese", u"Shop"_s, u"§_4_日本.htm"_s,
         u"<head><title>Shop - &#26085;&#26412;</title></head><H1>&#26085;&#26412;</H1>"_s},
        {"a letter beyond the basic plane", u"Shop"_s, u"§_4_😀.htm"_s,
         u"<head><title>Shop - &#128512;</title></head><H1>&#128512;</H1>"_s},
        {"code-page letters stay as they are", u"Café"_s, u"§_4_Menü.htm"_s,
         u"<head><title>Café - Menü</title></head><H1>Menü</H1>"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pageTitleText(model, pageNameOfFile(c.file), c.site), c.expected) << c.what;
    // The home-page title escapes the site name the same way.
    EXPECT_EQ(pageTitleText(QStringLiteral("<title>index</title>"), QStringLiteral("index"), u"日"_s),
              QStringLiteral("<title>&#26085; - Home Page</title>"));
}

TEST(PageTitle, BrowserShowsTheTitleAndHeadingOfAPageNamedOutsideTheCodePage)
{
    // Lets the web engine start inside the test process without sandbox or GPU; these are set
    // before any profile or page is made.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    test::TempDrive drive;
    test::ScopedScriptedUi ui;
    MainForm form;
    form.Titolo->setText(u"\u0141\u00F3d\u017A"_s);
    // Both the page name and the site name hold characters outside the code page, so title and
    // heading are written as references.
    const QString path = u"C:\\Vantomar_Folder\\Vantomar\\x\\§_4_\u65E5\u672C \u0141\u00F3d\u017A.htm"_s;
    drive.putText(path, QStringLiteral("<html><head><title>MODELLO</title></head><body><H1>Subject...</H1></body></html>"));
    Set_Page_Title(path, form.Titolo->text());

    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    // drive.host maps the drive path to the real file that the engine can open.
    page.load(QUrl::fromLocalFile(drive.host(path)));
    // Polls until loadFinished fires; the first argument of the first emission is the success flag
    // checked next.
    ASSERT_TRUE(test::waitFor([&] { return !loaded.isEmpty(); }));
    ASSERT_TRUE(loaded.first().first().toBool());
    // The browser decodes the references, so title and heading read as the original letters.
    EXPECT_EQ(page.title(), u"\u0141\u00F3d\u017A - \u65E5\u672C \u0141\u00F3d\u017A"_s);
    const QString heading = test::runScript(&page, QStringLiteral("document.querySelector('h1').textContent")).toString();
    EXPECT_EQ(heading, u"\u65E5\u672C \u0141\u00F3d\u017A"_s);
}

TEST(PageTitle, StatusTextCarriesTheKindTag)
{
    struct Case {
        QString name;
        QString shown;
        QString argument;
    };
    // Each row holds the name given, the status text expected, and what the argument must become.
    // pageStatusText changes its argument in place, adding ".htm" when it is missing, as
    // "§_x_Offer" shows. The rows show a leading "§" or "ç" dropped. They also show the tags for
    // _2_, _x_, _0_ and _y_, and no tag for _4_. "§_1_vuota.htm" keeps its "_1_".
    const QList<Case> cases{
        {"§_2_Gallery.htm", "Gallery.htm  [photo-show]", "§_2_Gallery.htm"},
        {"§_x_Offer", "Offer.htm  [popup]", "§_x_Offer.htm"},
        {"çindex.htm", "index.htm", "çindex.htm"},
        {"§_1_vuota.htm", "_1_vuota.htm", "§_1_vuota.htm"},
        {"_0_Club.htm", "Club.htm  [protected page]", "_0_Club.htm"},
        {"_y_News.htm", "News.htm  [external web page]", "_y_News.htm"},
        {"§_4_Products.htm", "Products.htm", "§_4_Products.htm"},
        {"_4_a.HTM", "a.HTM", "_4_a.HTM"},
        {"§_y_extpage.html", "extpage.html  [external web page]", "§_y_extpage.html"},
    };
    for (Case c : cases) {
        QString arg = c.name;
        EXPECT_EQ(pageStatusText(arg), c.shown) << c.name.toStdString();
        EXPECT_EQ(arg, c.argument);
    }

    MainForm form;
    QString name = QStringLiteral("§_x_Offer");
    // Writes the same text into panel 4 of the main form's status bar and completes the caller's
    // name with ".htm".
    Show_Page_Name_In_Status(name);
    EXPECT_EQ(form.StatusBar1->panelText(4), QStringLiteral("Offer.htm  [popup]"));
    EXPECT_EQ(name, QStringLiteral("§_x_Offer.htm"));
}

// Each link test gets a fresh temporary drive, scripted UI and main form. The constructor points
// the shared sPercorsoSito at the site folder, and the destructor unloads the progress form so it
// does not carry into the next test.
class PageLinkTest : public ::testing::Test {
protected:
    test::TempDrive drive;
    test::ScopedScriptedUi ui;
    MainForm form;
    const QString site = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\");

    PageLinkTest()
    {
        sPercorsoSito = site;
        form.Titolo->setText(QStringLiteral("Shop"));
    }
    ~PageLinkTest() override { frmProgress::unload(); }

    // Writes a page with the given text into the site folder on the temporary drive.
    void file(const QString &name, const QString &text) { drive.putText(site + name, text); }
};

TEST_F(PageLinkTest, LinksInOtherPublishedPagesCount)
{
    const QString Q = QStringLiteral("\"");
    struct Case {
        const char *what;
        QString name;
        QString text; // written into index.htm
        bool linked;
    };
    // Only a real href counts, in any case and also through "../Shop/". A popup page (_x_) counts
    // only when named in the esempio script call. Names outside the code page match as decimal or
    // hexadecimal references or percent-escaped UTF-8, but a similar name with plain letters does
    // not.
    const QList<Case> cases{
        {"plain href", "_4_Contacts.htm", "<A href=" + Q + "_4_Contacts.htm" + Q + ">", true},
        {"upper-case href and name", "_4_Contacts.htm", "<A HREF=" + Q + "_4_contacts.htm" + Q + ">", true},
        {"href through the website folder", "_4_Contacts.htm",
         "<A href=" + Q + "../Shop/_4_Contacts.htm" + Q + ">", true},
        {"a mere mention is no link", "_4_Contacts.htm", "_4_Contacts.htm", false},
        {"popup needs its opening script", "_x_Offer.htm", "<A href=" + Q + "_x_Offer.htm" + Q + ">", false},
        {"popup opened by script", "_x_Offer.htm", "javascript:esempio('_x_Offer.htm',300,200)", true},
        {"name outside the code page, as the page writer writes it", u"_4_\u0141\u00F3d\u017A.htm"_s,
         "<A href=" + Q + "_4_&#321;\u00F3d&#378;.htm" + Q + ">", true},
        {"hexadecimal references", u"_4_\u0141\u00F3d\u017A.htm"_s,
         "<A href=" + Q + "_4_&#X141;&#xf3;d&#x17a;.htm" + Q + ">", true},
        {"percent-escaped UTF-8", u"_4_\u65E5\u672C.htm"_s,
         "<A href=" + Q + "../Shop/_4_%E6%97%A5%E6%9C%AC.htm" + Q + ">", true},
        {"another page with a similar name", u"_4_\u0141\u00F3d\u017A.htm"_s,
         "<A href=" + Q + "_4_&#321;odz.htm" + Q + ">", false},
        {"popup named outside the code page", u"_x_\u65E5.htm"_s,
         "javascript:esempio('_x_&#26085;.htm',300,200)", true},
    };
    for (const Case &c : cases) {
        // index.htm is overwritten for each row, so it is the only other page searched.
        file(QStringLiteral("index.htm"), c.text);
        EXPECT_EQ(Is_Page_Linked(c.name, form.Titolo->text()), c.linked) << c.what;
    }
    // After the runs the progress form stays loaded but hidden, with its bar left at 6.
    EXPECT_TRUE(frmProgress::isLoaded());
    EXPECT_EQ(frmProgress::instance()->ProgressBar1->value(), 6);
    EXPECT_TRUE(frmProgress::instance()->isHidden());
}

TEST_F(PageLinkTest, TwinsGroupPagesAndSkippedFilesDoNotCount)
{
    const QString link = QStringLiteral("<A href=\"_4_Products.htm\">");
    file(QStringLiteral("§_4_Home.htm"), link);
    file(QStringLiteral("çindex.htm"), link);
    file(QStringLiteral("_4_Products_page 2_.htm"), link);
    file(QStringLiteral("§_1_vuota.htm"), link);
    file(QStringLiteral("Applet.CLASS"), link);
    file(QStringLiteral("_4_Products.htm"), link);
    file(QStringLiteral(".hidden.htm"), link);
    // Every file holds the link, yet none of them counts. They are a "§" twin, the "ç" home page,
    // a "_page 2_" group page, the "_1_" page, a non-page file, the page itself and a dot file.
    EXPECT_FALSE(Is_Page_Linked(QStringLiteral("_4_Products.htm"), form.Titolo->text()));
    file(QStringLiteral("_4_Other.htm"), link);
    // One ordinary page holding the link is enough to make the page count as linked.
    EXPECT_TRUE(Is_Page_Linked(QStringLiteral("_4_Products.htm"), form.Titolo->text()));
}

TEST_F(PageLinkTest, MenuNamesAPageWhenAnotherPageIsThere)
{
    drive.putText(site + QStringLiteral("media\\img\\menu_items.js"),
                  QStringLiteral("[\"Offers\",\"_4_Offers.htm\"]"));
    file(QStringLiteral("_4_Offers.htm"), QString());
    // Only the page's own file: the menu test never runs.
    EXPECT_FALSE(Is_Page_Linked(QStringLiteral("_4_Offers.htm"), form.Titolo->text()));
    // With another page present, the menu list naming the page counts as a link; a name absent
    // from the menu stays unlinked.
    file(QStringLiteral("index.htm"), QStringLiteral("no links"));
    EXPECT_TRUE(Is_Page_Linked(QStringLiteral("_4_Offers.htm"), form.Titolo->text()));
    EXPECT_FALSE(Is_Page_Linked(QStringLiteral("_4_offers2.htm"), form.Titolo->text()));
}

TEST_F(PageLinkTest, DoubtMeansLinked)
{
    // A site folder that does not exist cannot be searched, so the page is taken as linked.
    sPercorsoSito = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Nowhere\\");
    EXPECT_TRUE(Is_Page_Linked(QStringLiteral("_4_A.htm"), form.Titolo->text()));
    sPercorsoSito = site;
    file(QStringLiteral("index.htm"), QStringLiteral("x"));
    // An unreadable page (no read bit) cannot be judged.
    QFile::setPermissions(drive.host(site + QStringLiteral("index.htm")), QFileDevice::Permissions());
    // Checked only when the host really refuses the read, since a privileged user may still open
    // the file.
    if (!QFile(drive.host(site + QStringLiteral("index.htm"))).open(QIODevice::ReadOnly)) {
        EXPECT_TRUE(Is_Page_Linked(QStringLiteral("_4_A.htm"), form.Titolo->text()));
    }
}

} // namespace
