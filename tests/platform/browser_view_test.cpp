/*
 * Checks the browse-mode view that shows published pages through a WebBrowser model, and the
 * address rules that confine a page to its own website. publishSite writes a small site to a
 * temporary drive, the fixture shows a BrowserView attached to the model, and open() navigates and
 * waits for loadFinished. Events records the model's BeforeNavigate2 and NavigateComplete2 signals
 * in arrival order and can cancel the next navigation. Plain TEST cases call pageMayLoad,
 * isPageOfAWebsite and the veld-file and veld-site URL mappings directly, with Windows paths
 * mapped onto the drive by host().
 */
#include "platform/browser/site_address.h"
#include "platform/browser/web_browser.h"
#include "platform/views/browser_view.h"
#include "platform/views/veld_scheme.h"
#include "platform/views/web_engine_start.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"
#include "web_view_test_support.h"
#include "website_probe.h"

#include <QSignalSpy>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

using namespace veld;
using veld::test::elementRect;
using veld::test::runScript;
using veld::test::waitFor;

namespace {

// The website folder as a Windows path; host() maps such paths onto the temporary drive, and the
// trailing backslash lets file names be appended.
const QString kSite = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My Site\\");

// The published copies of two pages: relative pictures and links, as the save writes them.
void publishSite(test::TempDrive &drive)
{
    // logo.png is 60 by 40 pixels, and the tests read a naturalWidth of 60 to prove the picture
    // loaded.
    drive.put(kSite + QStringLiteral("logo.png"), test::pngBytes(60, 40));
    // Each link is absolutely positioned so a test can click the centre of its rectangle, and the
    // search link carries a query that must survive navigation.
    drive.putText(kSite + QStringLiteral("index.htm"),
                  QStringLiteral("<HTML><HEAD><TITLE>Home</TITLE></HEAD><BODY>\r\n"
                                 "<SPAN style=\"LEFT: 40px; POSITION: absolute; TOP: 50px\"><IMG src=\"logo.png\" name=logo></SPAN>\r\n"
                                 "<A id=products href=\"_4_Products.htm\" style=\"LEFT: 10px; POSITION: absolute; TOP: 200px\">Products</A>\r\n"
                                 "<A id=search href=\"_4_Products.htm?ricerca=shoe\" style=\"LEFT: 10px; POSITION: absolute; TOP: 240px\">Search</A>\r\n"
                                 "</BODY></HTML>\r\n"));
    // Products is the page that link clicks land on; showing() checks for its file name.
    drive.putText(kSite + QStringLiteral("_4_Products.htm"),
                  QStringLiteral("<HTML><BODY><P id=here>Products page</P></BODY></HTML>\r\n"));
}

// The events of the model in the order they arrive.
struct Events {
    explicit Events(WebBrowser &b)
    {
        // cancel is set from cancelNext, so a test decides before a click whether the model
        // refuses the navigation.
        QObject::connect(&b, &WebBrowser::BeforeNavigate2, [this](const QString &url, bool &cancel) {
            log << QStringLiteral("before ") + url;
            cancel = cancelNext;
        });
        QObject::connect(&b, &WebBrowser::NavigateComplete2, [this](const QString &url) { log << QStringLiteral("navigated ") + url; });
    }
    // Entries read "before <path>" or "navigated <path>".
    QStringList log;
    bool cancelNext = false;
};

class BrowserViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh drive, site and view.
        test::prepareWebEngine();
        publishSite(drive);
        view = std::make_unique<BrowserView>();
        view->resize(800, 600);
        view->show();
        // Once attached, the tests drive the view through browser.Navigate and observe the model's
        // signals.
        view->attach(&browser);
    }

    // Navigates the model and waits until the view shows the page.
    void open(const QString &windowsPath)
    {
        // The spy exists before Navigate so that a load finishing at once is not missed; its first
        // argument is the load's success flag.
        QSignalSpy loaded(view.get(), &QWebEngineView::loadFinished);
        browser.Navigate(windowsPath);
        ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
        ASSERT_TRUE(loaded.first().first().toBool());
    }

    bool showing(const QString &fileName)
    {
        // A matching URL alone is not enough; readyState complete means the page has loaded before
        // a test reads it or clicks in it.
        return view->url().fileName() == fileName
               && runScript(view->page(), QStringLiteral("document.readyState")).toString() == QLatin1String("complete");
    }

    test::TempDrive drive;
    WebBrowser browser;
    // Declared last, so the view is destroyed before the model it is attached to and before the
    // drive.
    std::unique_ptr<BrowserView> view;
};

} // namespace

TEST_F(BrowserViewTest, BrowseModeShowsThePublishedCopyWithItsPictures)
{
    open(kSite + QStringLiteral("index.htm"));
    // The view serves the page through its own address, and fileServedAt must resolve that address
    // to the very file on the drive, compared as canonical paths.
    EXPECT_EQ(fileServedAt(view->url()), QFileInfo(drive.host(kSite + QStringLiteral("index.htm"))).canonicalFilePath());
    EXPECT_TRUE(waitFor([&] {
        return runScript(view->page(), QStringLiteral("document.images[0].naturalWidth")).toInt() == 60;
    }));
    // LocationURL gives the Windows path with the space encoded as %20; LocationName gives only
    // the file name.
    EXPECT_EQ(view->LocationURL(), QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My%20Site\\index.htm"));
    EXPECT_EQ(view->LocationName(), QStringLiteral("index.htm"));
}

TEST_F(BrowserViewTest, AClickOnALinkRaisesTheEventsInWindowsFormAndGoBackReturns)
{
    Events events(browser);
    open(kSite + QStringLiteral("index.htm"));
    // The events of the first load are cleared so that only those of the click are compared.
    events.log.clear();

    // An empty rectangle would mean the link was not laid out, and the click would miss.
    const QRect link = elementRect(view->page(), QStringLiteral("#products"));
    ASSERT_FALSE(link.isEmpty());
    // The click goes to focusProxy, the widget that takes the view's input, at the link's centre.
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, link.center());
    const QString target = kSite + QStringLiteral("_4_Products.htm");
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("_4_Products.htm")); })) << events.log.join(" | ").toStdString();
    // Exactly one before event and one navigated event, in that order, both carrying the target's
    // Windows path.
    EXPECT_EQ(events.log, (QStringList{QStringLiteral("before ") + target, QStringLiteral("navigated ") + target}));
    EXPECT_EQ(view->LocationURL(), QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My%20Site\\_4_Products.htm"));
    EXPECT_EQ(view->LocationName(), QStringLiteral("_4_Products.htm"));

    events.log.clear();
    ASSERT_TRUE(view->GoBack());
    EXPECT_TRUE(waitFor([&] { return showing(QStringLiteral("index.htm")); }));
    // Going back raises a before event for the previous page first; only that first entry is
    // checked.
    EXPECT_EQ(events.log.value(0), QStringLiteral("before ") + kSite + QStringLiteral("index.htm"));
    EXPECT_EQ(view->LocationName(), QStringLiteral("index.htm"));
}

TEST_F(BrowserViewTest, ACancelledNavigationKeepsThePageAndASearchKeepsItsQuery)
{
    Events events(browser);
    open(kSite + QStringLiteral("index.htm"));
    events.log.clear();

    // A handler cancels (as for a file it opens with its own program): the page stays.
    events.cancelNext = true;
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, elementRect(view->page(), QStringLiteral("#products")).center());
    ASSERT_TRUE(waitFor([&] { return !events.log.isEmpty(); }));
    // A short wait after the before event gives a navigation that was not really stopped time to
    // show.
    QTest::qWait(200);
    EXPECT_EQ(events.log, QStringList{QStringLiteral("before ") + kSite + QStringLiteral("_4_Products.htm")});
    EXPECT_TRUE(showing(QStringLiteral("index.htm")));
    EXPECT_EQ(view->LocationName(), QStringLiteral("index.htm"));

    // A search result address keeps its query all the way.
    events.cancelNext = false;
    events.log.clear();
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, elementRect(view->page(), QStringLiteral("#search")).center());
    const QString result = kSite + QStringLiteral("_4_Products.htm?ricerca=shoe");
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("_4_Products.htm")); }));
    // The query stays on the Windows path in both events and on the view's URL.
    EXPECT_EQ(events.log, (QStringList{QStringLiteral("before ") + result, QStringLiteral("navigated ") + result}));
    EXPECT_EQ(view->url().query(), QStringLiteral("ricerca=shoe"));
}

TEST_F(BrowserViewTest, AWebsitePageReadsNoFileOutsideItsWebsiteAndKeepsItsOwnFiles)
{
    // The index of this site has elements the scripts below query by id.
    test::writePopupWebsite(drive.host(kSite));
    const QString secret = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\secret.txt");
    drive.putText(secret, QStringLiteral("TOPSECRET"));
    open(kSite + QStringLiteral("index.htm"));

    // Its picture, style sheet and script are the website's own: they work; a
    // picture from outside it does not load.
    EXPECT_TRUE(waitFor([&] {
        // A single script joins all the values so that one wait checks them together. The own logo
        // must be 60 wide, the outside picture 0, the menu text as the site's script sets it, and
        // the menu colour rgb(0, 128, 0) from the site's style sheet.
        return runScript(view->page(), QStringLiteral("document.getElementById('logo').naturalWidth + '|' + "
                                                      "document.getElementById('outside').naturalWidth + '|' + "
                                                      "document.getElementById('menu').textContent + '|' + "
                                                      "getComputedStyle(document.getElementById('menu')).color"))
                   .toString()
            == QStringLiteral("60|0|Home | Offers|rgb(0, 128, 0)");
    }));
    // A script of it reads no file: not by its file address, not through the
    // address the editing view uses.
    const QString got = test::readFromPage(view->page(), {QUrl::fromLocalFile(drive.host(secret)), veldFileUrl(secret)});
    // Both attempts from the page's script must be refused: the plain file address and the
    // veld-file address.
    EXPECT_EQ(got, QStringLiteral("refused | refused"));
}

// A page that names its picture by the address the editing view uses still
// shows it; the same address of a file outside the website shows nothing.
TEST_F(BrowserViewTest, AVeldFileAddressInAPageShowsThePictureOfItsWebsiteOnly)
{
    test::writePopupWebsite(drive.host(kSite));
    drive.put(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\other.png"), test::pngBytes(30, 20));
    // Both pictures are named by veld-file addresses: one inside the website, and one 30 by 20
    // picture in the folder above it.
    drive.putText(kSite + QStringLiteral("stored.htm"),
                  QStringLiteral("<HTML><BODY><IMG id=own src=\"%1\"><IMG id=outside src=\"%2\"></BODY></HTML>")
                      .arg(veldFileUrl(kSite + QStringLiteral("media\\img\\logo.png")).toString(QUrl::FullyEncoded),
                           veldFileUrl(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\other.png")).toString(QUrl::FullyEncoded)));
    open(kSite + QStringLiteral("stored.htm"));
    // complete being true with a naturalWidth of 0 shows the outside picture finished and was
    // refused, rather than still loading.
    EXPECT_TRUE(waitFor([&] {
        return runScript(view->page(), QStringLiteral("document.getElementById('own').naturalWidth + '|' + "
                                                      "document.getElementById('outside').complete + '|' + "
                                                      "document.getElementById('outside').naturalWidth"))
                   .toString()
            == QStringLiteral("60|true|0");
    })) << runScript(view->page(), QStringLiteral("document.getElementById('own').naturalWidth")).toString().toStdString();
}

TEST_F(BrowserViewTest, APopupOpensAtTheSizeAskedAndClosesByItsLinkOrItsCloseBox)
{
    test::writePopupWebsite(drive.host(kSite));
    QStringList asked;
    // The handler records each popup address and cancels only the ones ending in .pdf.
    QObject::connect(&browser, &WebBrowser::BeforePopupNavigate, [&](const QString &url, bool &cancel) {
        asked << url;
        cancel = url.endsWith(QStringLiteral(".pdf"));
    });
    open(kSite + QStringLiteral("index.htm"));
    ASSERT_TRUE(waitFor([&] { return test::pageComplete(view->page()); }));

    // The popup is opened twice: once it is closed by its own #close link, and once by closing the
    // window.
    for (const bool byItsLink : {true, false}) {
        asked.clear();
        // QPointer turns null when the popup window is destroyed, which is what the closing wait
        // below relies on.
        QPointer<PopupWindow> popup = test::popupAfterClick(view.get(), QStringLiteral("#logo"), QStringLiteral("Offer"));
        ASSERT_TRUE(popup);
        EXPECT_EQ(asked, QStringList{kSite + QStringLiteral("_x_Offer.htm")});
        EXPECT_EQ(popup->url().fileName(), QStringLiteral("_x_Offer.htm"));
        // The popup must be a top-level window of 500 by 400, the size the page asks for.
        EXPECT_EQ(popup->size(), QSize(500, 400));
        EXPECT_TRUE(popup->isWindow());
        EXPECT_EQ(runScript(popup->page(), QStringLiteral("document.getElementById('offer').textContent")).toString(),
                  QStringLiteral("Two for one"));
        // The page under it stays where it was.
        EXPECT_EQ(view->url().fileName(), QStringLiteral("index.htm"));
        if (byItsLink)
            ASSERT_TRUE(test::clickIn(popup, QStringLiteral("#close")));
        else
            popup->close();
        EXPECT_TRUE(waitFor([&] { return popup.isNull(); }));
    }

    // A popup of a file that is no page follows the handlers' rule for links:
    // here they keep it out, and no window shows.
    asked.clear();
    // The handler cancels the #prices popup, so no PopupWindow child and no shown popup may
    // remain.
    ASSERT_TRUE(test::clickIn(view.get(), QStringLiteral("#prices")));
    ASSERT_TRUE(waitFor([&] { return !asked.isEmpty(); }));
    // The popup address reaches the handler as a Windows path with backslashes.
    EXPECT_EQ(asked, QStringList{kSite + QStringLiteral("media\\img\\prices.pdf")});
    EXPECT_TRUE(waitFor([&] { return view->findChildren<PopupWindow *>().isEmpty(); }));
    EXPECT_TRUE(test::shownPopups(view.get()).isEmpty());
}

TEST(WebsiteConfinement, APageLoadsFromItsOwnFolderOnly)
{
    test::TempDrive drive;
    drive.putText(kSite + QStringLiteral("index.htm"), QStringLiteral("<HTML></HTML>"));
    drive.put(kSite + QStringLiteral("media\\img\\logo.png"), test::pngBytes(4, 4));
    drive.putText(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Other\\index.htm"), QStringLiteral("<HTML></HTML>"));
    // A folder of the website that is a link to a folder outside it.
    ASSERT_TRUE(QFile::link(drive.host(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Other")),
                            drive.host(kSite + QStringLiteral("media\\linked"))));
    // Every resource is judged against this page, the website's index.
    const QUrl page = QUrl::fromLocalFile(drive.host(kSite + QStringLiteral("index.htm")));
    const auto file = [&](const char *windowsPath) { return QUrl::fromLocalFile(drive.host(QString::fromUtf8(windowsPath))); };
    // Files inside the website, by file or veld-file address, and web addresses may load. Anything
    // resolving outside the website may not: by a .. step, through the linked folder, in a sibling
    // whose name starts the same, on another drive, a system file, or via view-source.
    const struct {
        QUrl resource;
        bool allowed;
    } cases[] = {
        {file("C:\\Vantomar_Folder\\Vantomar\\My Site\\media\\img\\logo.png"), true},
        {file("C:\\Vantomar_Folder\\Vantomar\\My Site\\_4_Products.htm"), true},
        {veldFileUrl(kSite + QStringLiteral("media\\img\\logo.png")), true},
        {QUrl(QStringLiteral("https://www.example.com/logo.png")), true},
        {file("C:\\Vantomar_Folder\\Vantomar\\Other\\index.htm"), false},
        {file("C:\\Vantomar_Folder\\Vantomar\\My Site\\..\\Other\\index.htm"), false},
        {file("C:\\Vantomar_Folder\\Vantomar\\My Site\\media\\linked\\index.htm"), false},
        {file("C:\\Vantomar_Folder\\Vantomar\\My Site2\\index.htm"), false},
        {QUrl::fromLocalFile(QStringLiteral("/etc/passwd")), false},
        {veldFileUrl(QStringLiteral("Z:\\etc\\passwd")), false},
        // A query changes nothing; folders show listings, the website's own too.
        {QUrl(file("C:\\Vantomar_Folder\\Vantomar\\My Site\\_4_Products.htm").toString() + QStringLiteral("?ricerca=shoe")), true},
        {QUrl(file("C:\\Vantomar_Folder\\Vantomar\\Other\\index.htm").toString() + QStringLiteral("?x")), false},
        {file("C:\\Vantomar_Folder\\Vantomar\\My Site\\media\\img"), false},
        {file("C:\\Vantomar_Folder\\Vantomar\\My Site"), false},
        {QUrl(QStringLiteral("file:///")), false},
        {QUrl(QStringLiteral("view-source:file:///etc/passwd")), false},
    };
    // pageMayLoad takes the requesting page first and the resource second.
    for (const auto &c : cases)
        EXPECT_EQ(pageMayLoad(page, c.resource), c.allowed) << c.resource.toString().toStdString();
    // A page of the web reads no local file at all, and a folder shown as a
    // page (its listing) is no website: it reads nothing, not even its files.
    for (const QUrl &notAPage : {QUrl(QStringLiteral("https://www.example.com/")), file("C:\\Vantomar_Folder\\Vantomar\\My Site\\media"),
                                 QUrl(QStringLiteral("file:///"))})
        EXPECT_FALSE(pageMayLoad(notAPage, file("C:\\Vantomar_Folder\\Vantomar\\My Site\\media\\img\\logo.png")))
            << notAPage.toString().toStdString();
}

TEST(WebsiteConfinement, OnlyAPageOfAWebsiteLeadsOutOfTheWebsiteShown)
{
    test::TempDrive drive;
    // Other holds index.htm and çindex.htm. Its page index.htm is a page of a website; its text
    // file, a missing page, the folder itself, diary.htm in Private and the root are not.
    drive.putText(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Other\\index.htm"), QStringLiteral("<HTML></HTML>"));
    drive.putText(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Other\\\u00e7index.htm"), QStringLiteral("<HTML></HTML>"));
    drive.putText(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Other\\notes.txt"), QStringLiteral("notes"));
    drive.putText(QStringLiteral("C:\\Private\\diary.htm"), QStringLiteral("<HTML></HTML>"));
    const auto file = [&](const QString &windowsPath) { return QUrl::fromLocalFile(drive.host(windowsPath)); };
    const struct {
        QUrl url;
        bool page;
    } cases[] = {
        {file(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Other\\index.htm")), true},
        {file(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Other\\notes.txt")), false},
        {file(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Other\\missing.htm")), false},
        {file(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Other")), false},
        {file(QStringLiteral("C:\\Private\\diary.htm")), false},
        {QUrl(QStringLiteral("file:///")), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isPageOfAWebsite(c.url), c.page) << c.url.toString().toStdString();
}

TEST(VeldScheme, WindowsPathsAndTheirUrlsMapBothWays)
{
    // The path mixes a non-ASCII §, a space, # and %, each of which must be encoded and then
    // decoded back to the same path.
    const QString path = QStringLiteral("C:\\Vantomar_Folder\\My Site\\\u00a7logo #1%.gif");
    const QUrl url = veldFileUrl(path);
    // Backslashes become slashes after an empty host, § becomes its UTF-8 bytes %C2%A7, and # and
    // % are escaped so they are not read as a fragment or an escape.
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              QStringLiteral("veld-file:///C:/Vantomar_Folder/My%20Site/%C2%A7logo%20%231%25.gif"));
    EXPECT_EQ(windowsPathOfVeldUrl(url), path);
    // A relative path gives an invalid URL; a veld-file URL without a drive letter, or a URL of
    // another scheme, maps back to an empty path.
    EXPECT_FALSE(veldFileUrl(QStringLiteral("images\\logo.gif")).isValid());
    EXPECT_EQ(windowsPathOfVeldUrl(QUrl(QStringLiteral("veld-file:///etc/passwd"))), QString());
    EXPECT_EQ(windowsPathOfVeldUrl(QUrl(QStringLiteral("file:///C:/x.gif"))), QString());
}

// A website's address names a file of that website by its Windows path; an
// address that smuggles a step in by encoding, or names a folder, names none.
TEST(SiteAddress, PathsMapBothWaysAndNoEncodedStepPasses)
{
    test::TempDrive drive;
    // The folder must exist, because websiteOfSiteUrl is compared with its canonical path.
    const QString folder = drive.host(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My Site\\"));
    QDir().mkpath(folder);
    const QString path = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My Site\\\u00a7logo #1%.gif");
    const QUrl url = siteUrl(folder, path);
    EXPECT_EQ(url.scheme(), QStringLiteral("veld-site"));
    EXPECT_EQ(url.path(QUrl::FullyEncoded), QStringLiteral("/C:/Vantomar_Folder/Vantomar/My%20Site/%C2%A7logo%20%231%25.gif"));
    EXPECT_EQ(windowsPathOfSiteUrl(url), path);
    EXPECT_EQ(websiteOfSiteUrl(url), QDir(folder).canonicalPath());
    EXPECT_EQ(siteUrl(folder, QStringLiteral("C:\\a.htm")).host(), url.host()) << "one origin per website";
    // A page given without its folder gets a different host from the website's URL.
    EXPECT_NE(siteUrlOfPage(QStringLiteral("C:\\a.htm")).host(), url.host());
    EXPECT_EQ(siteUrlOfPage(path + QStringLiteral("?ricerca=x")).query(), QStringLiteral("ricerca=x"));

    // Relative addresses are resolved against the index page and then mapped back; an empty
    // expected path means the mapping rejects the result. Encoded slashes or backslashes, a null
    // byte, a folder, a double slash, a colon, and a rooted path without a drive are all rejected,
    // while %2e%2e maps like a plain ../ step.
    const QUrl base = siteUrl(folder, QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My Site\\index.htm"));
    const struct {
        const char *relative;
        const char *windowsPath;
    } cases[] = {
        {"media/img/logo.gif", "C:\\Vantomar_Folder\\Vantomar\\My Site\\media\\img\\logo.gif"},
        {"../Other/index.htm", "C:\\Vantomar_Folder\\Vantomar\\Other\\index.htm"},
        {"..%5C..%5CPrivate%5Cpage.htm", ""},
        {"..%2F..%2FPrivate%2Fpage.htm", ""},
        {"%2e%2e/x.htm", "C:\\Vantomar_Folder\\Vantomar\\x.htm"},
        {"a%5C..%5C..%5Cb.htm", ""},
        {"..%00.htm", ""},
        {"media/", ""},
        {"media//logo.gif", ""},
        {"x:y.htm", ""},
        {"/Z:/etc/passwd", "Z:\\etc\\passwd"},
        {"/etc/passwd", ""},
        {"/", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(windowsPathOfSiteUrl(base.resolved(QUrl(QString::fromLatin1(c.relative)))), QString::fromLatin1(c.windowsPath))
            << c.relative;
    // A veld-file URL is not a site URL and maps to nothing.
    EXPECT_EQ(windowsPathOfSiteUrl(QUrl(QStringLiteral("veld-file:///C:/x.gif"))), QString());
}

TEST_F(BrowserViewTest, FacesPagesNameShowInAnInstalledFaceOfTheSameKind)
{
    // Each family a page names, side by side with the face it must show in.
    QString body;
    // Each named family is paired with the installed face it must be drawn in, and each pair gets
    // two spans with the same text at the same size.
    const struct {
        const char *family;
        const char *face;
    } cases[] = {
        {"Verdana", "DejaVu Sans"},          {"Tahoma", "DejaVu Sans"},
        {"Arial", "Liberation Sans"},        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},  {"Georgia", "DejaVu Serif"},
    };
    // n numbers the spans f0, f1 and onward: even ids carry the named family and odd ids the
    // installed face.
    int n = 0;
    for (const auto &c : cases) {
        for (const char *family : {c.family, c.face})
            body += QStringLiteral("<SPAN id=f%1 style=\"font-family: '%2'; font-size: 20px; white-space: nowrap\">"
                                   "Welcome to my Website 0123</SPAN><BR>\r\n")
                        .arg(n++)
                        .arg(QString::fromLatin1(family));
    }
    body += QStringLiteral("<SPAN id=serif style=\"font-family: serif; font-size: 20px; white-space: nowrap\">"
                           "Welcome to my Website 0123</SPAN>\r\n");
    drive.putText(kSite + QStringLiteral("fonts.htm"),
                  QStringLiteral("<HTML><BODY>") + body + QStringLiteral("</BODY></HTML>\r\n"));
    open(kSite + QStringLiteral("fonts.htm"));
    n = 0;
    for (const auto &c : cases) {
        // Equal widths for the same text show the named family is drawn in its mapped face.
        const int named = elementRect(view->page(), QStringLiteral("#f%1").arg(n++)).width();
        const int installed = elementRect(view->page(), QStringLiteral("#f%1").arg(n++)).width();
        EXPECT_GT(named, 0) << c.family;
        EXPECT_EQ(named, installed) << c.family << " is not shown in " << c.face;
    }
    // Without the mapping a sans face would fall back to the serif default.
    EXPECT_NE(elementRect(view->page(), QStringLiteral("#f0")).width(),
              elementRect(view->page(), QStringLiteral("#serif")).width());
}

TEST_F(BrowserViewTest, AWebEngineProcessThatDiesIsReportedInAMessageBoxOnce)
{
    // The scripted UI collects message boxes instead of showing them.
    test::ScopedScriptedUi ui;
    open(kSite + QStringLiteral("index.htm"));
    for (int round = 0; round < 2; ++round) {
        // Each round kills the current render process, and the wait needs both a box and a
        // different process id.
        const qint64 pid = view->page()->renderProcessPid();
        ASSERT_GT(pid, 0);
        ::kill(pid_t(pid), SIGKILL);
        ASSERT_TRUE(waitFor([&] { return !ui->boxes().isEmpty() && view->page()->renderProcessPid() != pid; }));
        // After the first kill the page is opened again, and the second kill must add no second
        // box.
        if (round == 0)
            open(kSite + QStringLiteral("index.htm")); // the page comes back
    }
    // Remaining events are allowed to run so that a late second box would be counted.
    test::settleEvents(500);
    ASSERT_EQ(ui->boxes().size(), 1);
    EXPECT_EQ(ui->boxes().first().text, webEngineFailureText(QStringLiteral("its process was killed")));
}

// A picture shown on its own (the e-mail and download dialogs' previews) stands
// on a white ground as a visitor's browser shows it, not on a dark one.
TEST_F(BrowserViewTest, APictureShownAloneStandsOnAWhiteGround)
{
    // Opening the PNG file itself makes the view show a lone picture, and the computed background
    // of the body must be white.
    open(kSite + QStringLiteral("logo.png"));
    EXPECT_TRUE(waitFor([&] {
        return runScript(view->page(), QStringLiteral("getComputedStyle(document.body).backgroundColor")).toString()
            == QLatin1String("rgb(255, 255, 255)");
    })) << runScript(view->page(), QStringLiteral("getComputedStyle(document.body).backgroundColor")).toString().toStdString();
}

