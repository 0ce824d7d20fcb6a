/*
 * Checks the WebBrowser model's navigation events and location reporting without loading any page.
 * Navigate raises BeforeNavigate2 inside the call, where a handler may cancel the navigation or
 * start another. NavigateComplete2 and DocumentComplete arrive only when the event loop runs,
 * after which LocationURL, LocationName and GoBack reflect the new page. An EventLog records the
 * three events as strings in arrival order, and runPendingEvents pumps the loop between steps.
 * Addresses reach handlers in Windows form, and a local page is handed to the view as a site
 * address.
 */
#include "platform/browser/site_address.h"
#include "platform/browser/web_browser.h"
#include "support/temp_drive.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace veld;

namespace {

// Records the events of a browser view in the order they arrive.
struct EventLog {
    // Each entry is the event kind followed by the address exactly as the handler received it.
    explicit EventLog(WebBrowser &b)
    {
        QObject::connect(&b, &WebBrowser::BeforeNavigate2, [this](const QString &url, bool &cancel) {
            events << QStringLiteral("before ") + url;
            // cancelNext cancels exactly one navigation and then clears itself, so later
            // navigations go through.
            if (cancelNext) {
                cancel = true;
                cancelNext = false;
            }
        });
        QObject::connect(&b, &WebBrowser::NavigateComplete2,
                         [this](const QString &url) { events << QStringLiteral("navigated ") + url; });
        QObject::connect(&b, &WebBrowser::DocumentComplete,
                         [this](const QString &url) { events << QStringLiteral("document ") + url; });
    }
    // Returns the events since the last take and empties the log, so each check sees only one
    // step.
    QStringList take()
    {
        QStringList e = events;
        events.clear();
        return e;
    }
    QStringList events;
    bool cancelNext = false;
};

void runPendingEvents()
{
    // Two passes, so events posted while the first pass runs are also delivered before the test
    // looks at the log.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

const QString kPage = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My Site\\_4_Products.htm");

} // namespace

TEST(WebBrowser, CompletionArrivesThroughTheEventLoopAfterNavigateReturns)
{
    WebBrowser browser;
    EventLog log(browser);

    browser.Navigate(kPage);
    // Only the cancellable event is raised inside the call.
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("before ") + kPage});
    // LocationURL stays empty until the completion arrives.
    EXPECT_EQ(browser.LocationURL(), QString());

    runPendingEvents();
    EXPECT_EQ(log.take(), (QStringList{QStringLiteral("navigated ") + kPage,
                                       QStringLiteral("document ") + kPage}));
    // LocationURL writes the space as %20 but keeps the backslashes; LocationName is only the file
    // name.
    EXPECT_EQ(browser.LocationURL(),
              QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My%20Site\\_4_Products.htm"));
    EXPECT_EQ(browser.LocationName(), QStringLiteral("_4_Products.htm"));
}

TEST(WebBrowser, ACancelledNavigationKeepsThePageShown)
{
    WebBrowser browser;
    EventLog log(browser);
    browser.Navigate(kPage);
    runPendingEvents();
    log.take();

    // The cancelled navigation logs only its before event, and the earlier page stays current.
    log.cancelNext = true;
    browser.Navigate2(QStringLiteral("C:\\Docs\\manual.pdf"));
    runPendingEvents();
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("before C:\\Docs\\manual.pdf")});
    EXPECT_EQ(browser.LocationName(), QStringLiteral("_4_Products.htm"));
}

TEST(WebBrowser, AddressesReachTheHandlersInWindowsForm)
{
    test::TempDrive drive;
    // The host form of the C: folder under the drive root. Both its file URL and its plain path
    // must be handed back as a C: path.
    const QString hostFolder = drive.root() + QStringLiteral("/C/Vantomar_Folder/Vantomar/My Site");
    struct Case {
        QString given;
        QString handed;
    };
    // The cases also show that %20 in a file URL is decoded to a space, and that a file URL
    // outside the drive maps to the Z: drive.
    const Case cases[] = {
        {QUrl::fromLocalFile(hostFolder + QStringLiteral("/index.htm")).toString(),
         QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My Site\\index.htm")},
        {hostFolder + QStringLiteral("/_2_Photos.htm"),
         QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My Site\\_2_Photos.htm")},
        {QStringLiteral("file:///C:/Vantomar_Folder/a%20b.htm"), QStringLiteral("C:\\Vantomar_Folder\\a b.htm")},
        {QStringLiteral("file:///usr/share/doc/x.htm"), QStringLiteral("Z:\\usr\\share\\doc\\x.htm")},
        // Windows paths and web addresses stay as the caller wrote them.
        {kPage, kPage},
        {QStringLiteral("http://example.com/_Morvane Catalog/index.htm"),
         QStringLiteral("http://example.com/_Morvane Catalog/index.htm")},
    };
    for (const Case &c : cases) {
        // A fresh browser for each case, so no earlier navigation mixes into the log.
        WebBrowser browser;
        EventLog log(browser);
        browser.Navigate(c.given);
        runPendingEvents();
        EXPECT_EQ(log.take(), (QStringList{QStringLiteral("before ") + c.handed,
                                           QStringLiteral("navigated ") + c.handed,
                                           QStringLiteral("document ") + c.handed}))
            << c.given.toStdString();
    }
}

TEST(WebBrowser, ALaterNavigationReplacesOneNotYetComplete)
{
    WebBrowser browser;
    EventLog log(browser);
    const QString first = QStringLiteral("C:\\Site\\one.htm");
    const QString second = QStringLiteral("C:\\Site\\two.htm");

    // Two navigations are made before the loop runs: both raise their before event at once, but
    // only the second completes.
    browser.Navigate(first);
    browser.Navigate(second);
    runPendingEvents();
    EXPECT_EQ(log.take(), (QStringList{QStringLiteral("before ") + first, QStringLiteral("before ") + second,
                                       QStringLiteral("navigated ") + second,
                                       QStringLiteral("document ") + second}));

    // A handler that redirects from inside the before-event wins over the original target.
    bool redirected = false;
    // The handler runs for every navigation. redirected limits it to one redirect, since its own
    // Navigate raises the event again.
    QObject::connect(&browser, &WebBrowser::BeforeNavigate2, [&](const QString &url, bool &) {
        if (url == first && !redirected) {
            redirected = true;
            browser.Navigate(QStringLiteral("C:\\Site\\three.htm"));
        }
    });
    // The before event for first fires, the nested Navigate replaces it, and first never
    // completes.
    browser.Navigate(first);
    runPendingEvents();
    EXPECT_EQ(browser.LocationName(), QStringLiteral("three.htm"));
    EXPECT_FALSE(log.take().contains(QStringLiteral("navigated ") + first));
}

TEST(WebBrowser, GoBackReturnsToThePreviousPage)
{
    WebBrowser browser;
    EventLog log(browser);
    // With no history GoBack is false, and after only one page it is still false.
    EXPECT_FALSE(browser.GoBack());

    browser.Navigate(QStringLiteral("C:\\Site\\index.htm"));
    runPendingEvents();
    EXPECT_FALSE(browser.GoBack()); // nothing before the first page
    browser.Navigate(QStringLiteral("C:\\Site\\_4_Missing.htm"));
    runPendingEvents();
    log.take();

    // GoBack returns true and replays the full event sequence for the previous page. Afterwards
    // index.htm is again the first page, so the last GoBack is false.
    EXPECT_TRUE(browser.GoBack());
    runPendingEvents();
    EXPECT_EQ(log.take(), (QStringList{QStringLiteral("before C:\\Site\\index.htm"),
                                       QStringLiteral("navigated C:\\Site\\index.htm"),
                                       QStringLiteral("document C:\\Site\\index.htm")}));
    EXPECT_EQ(browser.LocationName(), QStringLiteral("index.htm"));
    EXPECT_FALSE(browser.GoBack());
}

TEST(WebBrowser, GoBackFromTheAfterNavigationHandler)
{
    // A page found missing after navigation sends the view one step back.
    WebBrowser browser;
    browser.Navigate(QStringLiteral("C:\\Site\\index.htm"));
    runPendingEvents();
    // A completion for an address ending in '/' calls GoBack from inside the handler.
    QObject::connect(&browser, &WebBrowser::NavigateComplete2, [&](const QString &url) {
        if (url.endsWith(QLatin1Char('/')))
            browser.GoBack();
    });
    browser.Navigate(QStringLiteral("http://example.com/"));
    // Pumped twice as often as a plain navigation: once for the web address, then again for the
    // GoBack it sets off.
    runPendingEvents();
    runPendingEvents();
    EXPECT_EQ(browser.LocationURL(), QStringLiteral("C:\\Site\\index.htm"));
}

TEST(WebBrowser, LocationNameOfWebAddressesAndTitles)
{
    WebBrowser browser;
    // The expected name is decoded and cut before the query: '_4_Subject 1.htm'.
    browser.Navigate(QStringLiteral("http://example.com/_M-V%200150/_4_Subject%201.htm?ricerca=a"));
    runPendingEvents();
    EXPECT_EQ(browser.LocationName(), QStringLiteral("_4_Subject 1.htm"));

    // An address with no file name gives the whole address as the name.
    browser.Navigate(QStringLiteral("http://example.com/"));
    runPendingEvents();
    EXPECT_EQ(browser.LocationName(), QStringLiteral("http://example.com/"));

    // A document title overrides the name until the next navigation replaces it.
    browser.setDocumentTitle(QStringLiteral("Home"));
    EXPECT_EQ(browser.LocationName(), QStringLiteral("Home"));
    browser.Navigate(QStringLiteral("C:\\Site\\vuota.htm"));
    runPendingEvents();
    EXPECT_EQ(browser.LocationName(), QStringLiteral("vuota.htm"));
}

TEST(WebBrowser, VisibilityAndTheViewFollowTheModel)
{
    test::TempDrive drive;
    WebBrowser browser;
    int visibleChanges = 0;
    QList<QUrl> shown;
    QObject::connect(&browser, &WebBrowser::visibleChanged, [&](bool) { ++visibleChanges; });
    QObject::connect(&browser, &WebBrowser::showRequested, [&](const QUrl &url) { shown << url; });

    EXPECT_TRUE(browser.Visible());
    // Setting the same value twice raises visibleChanged only once.
    browser.setVisible(false);
    browser.setVisible(false);
    EXPECT_FALSE(browser.Visible());
    EXPECT_EQ(visibleChanges, 1);

    // A local page is shown at its website's door, never as a file.
    browser.Navigate(QStringLiteral("C:\\Vantomar_Folder\\a b.htm"));
    // showRequested is emitted within Navigate itself, before any event loop pass. The view gets a
    // veld-site address whose path is the Windows path with slashes and a leading slash, with the
    // space left in place.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).scheme(), QStringLiteral("veld-site"));
    EXPECT_EQ(shown.at(0).path(), QStringLiteral("/C:/Vantomar_Folder/a b.htm"));
    // websiteOfSiteUrl recovers the page's folder from the address, in its host form under the
    // drive.
    EXPECT_TRUE(websiteOfSiteUrl(shown.at(0)).endsWith(QStringLiteral("/C/Vantomar_Folder")))
        << websiteOfSiteUrl(shown.at(0)).toStdString();
}
