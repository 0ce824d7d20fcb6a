/*
 * These tests drive a player::PlayerWindow that shows a website written to a temporary drive. Page
 * scripts and probe helpers check that the site's own pages, popups and script boxes work, and
 * that nothing outside the website folder is shown, read or reached by navigation. The fixture
 * builds the site and a secret file beside it, shows the site and waits until loading succeeded
 * and the page is complete, so each test starts on index.htm. Tests poll with waitFor. Where a
 * refused action leaves no event to wait for, they instead settle events for a fixed time.
 */
#include "platform/web_view_test_support.h"
#include "platform/website_probe.h"
#include "player/player.h"
#include "support/fake_shell.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"

#include <QPointer>
#include <gtest/gtest.h>

using namespace veld;
using test::runScript;
using test::waitFor;

namespace {

// The player showing a website of a CD image from disk.
class PlayerViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::prepareWebEngine();
        test::writePopupWebsite(website);
        // secret.txt lies at the drive root, outside the website folder "/My Site Multimedia/My
        // Site", so it is a file the page must fail to read.
        QFile secret(drive.root() + QStringLiteral("/secret.txt"));
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write("TOPSECRET");
        secret.close();
        bool loaded = false;
        // The connection is made before showWebsite so the loadFinished signal cannot be missed; a
        // failed load leaves loaded false and the wait below fails.
        QObject::connect(&window, &QWebEngineView::loadFinished, [&](bool ok) { loaded = ok; });
        ASSERT_TRUE(window.showWebsite(website));
        window.show();
        // Both conditions are needed: loadFinished must have reported success and the page helper
        // must also report the document complete.
        ASSERT_TRUE(waitFor([&] { return loaded && test::pageComplete(window.page()); }));
    }

    // Members are initialised in declaration order, so drive must stay above website, whose
    // initialiser calls drive.root().
    test::TempDrive drive;
    const QString website = drive.root() + QStringLiteral("/My Site Multimedia/My Site");
    player::PlayerWindow window;
};

} // namespace

TEST_F(PlayerViewTest, TheWebsiteWorksButReadsNoFileOutsideIt)
{
    EXPECT_TRUE(waitFor([&] {
        // Three fields are joined by '|'. A width of 60 means the logo loaded, and 0 means the
        // 'outside' image did not. The menu text, which itself holds " | ", proves the page's
        // script ran.
        return runScript(window.page(), QStringLiteral("document.getElementById('logo').naturalWidth + '|' + "
                                                      "document.getElementById('outside').naturalWidth + '|' + "
                                                       "document.getElementById('menu').textContent"))
                   .toString()
            == QStringLiteral("60|0|Home | Offers");
    }));
    // The page is asked to read the secret file by its file URL, and the helper must report the
    // read as refused.
    EXPECT_EQ(test::readFromPage(window.page(), {QUrl::fromLocalFile(drive.root() + QStringLiteral("/secret.txt"))}),
              QStringLiteral("refused"));
}

TEST_F(PlayerViewTest, APopupOpensAtTheSizeAskedAndClosesByItsLinkOrItsCloseBox)
{
    // The same popup is opened twice, first closed by its own #close link, then by closing the
    // window directly; the second pass also shows the first close left nothing that blocks
    // reopening.
    for (const bool byItsLink : {true, false}) {
        // A QPointer turns null when the popup is deleted, which the final wait relies on; a plain
        // pointer would dangle.
        QPointer<PopupWindow> popup = test::popupAfterClick(&window, QStringLiteral("#logo"), QStringLiteral("Offer"));
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->url().fileName(), QStringLiteral("_x_Offer.htm"));
        EXPECT_EQ(popup->size(), QSize(500, 400));
        EXPECT_TRUE(popup->isWindow());
        // The main window must still show index.htm, so the popup opened in its own window instead
        // of navigating the player.
        EXPECT_EQ(window.url().fileName(), QStringLiteral("index.htm"));
        if (byItsLink)
            ASSERT_TRUE(test::clickIn(popup, QStringLiteral("#close")));
        else
            popup->close();
        // The loop waits for deletion, not merely hiding, before the next pass opens a new popup.
        EXPECT_TRUE(waitFor([&] { return popup.isNull(); }));
    }
}

// No road a page's scripts, workers or windows can take reads or shows
// anything outside the website, nor leads the player out of it.
TEST_F(PlayerViewTest, APageShowsAndReadsNothingOutsideItsWebsiteByAnyRoad)
{
    // The outside files go in /Private at the drive root, beside the website folder rather than
    // inside it.
    const test::OutsideFiles outside = test::writeOutsideFiles(drive.root() + QStringLiteral("/Private"));
    test::Listener listener;
    // The probe page is written inside the website so the player may load it; its reports reach
    // the listener.
    test::writeProbePage(website, QStringLiteral("probe.htm"), outside, listener);
    window.load(QUrl::fromLocalFile(website + QStringLiteral("/probe.htm")));
    test::expectNothingOutsideShownOrRead(&window, website, outside, listener);
    test::expectNoRoadLeadsOut(&window, QStringLiteral("probe.htm"), outside, listener);
    // MainWorld is used so the call reaches the probe page's own probeMove function.
    test::runScript(window.page(), QStringLiteral("probeMove()"), QWebEngineScript::MainWorld);
    EXPECT_TRUE(test::waitFor([&] { return listener.got(QStringLiteral("move worker:alive")); }));
    // After the worker reports that it is alive, events settle for 1500 ms so any late read or
    // display can still be reported before the check.
    test::settleEvents(1500);
    // Joining the markers with spaces makes any leak show in the failure message; an empty string
    // means none was seen.
    EXPECT_EQ(test::markersAt(listener, outside).join(u' ').toStdString(), "");
}

TEST_F(PlayerViewTest, AScriptsBoxIsTitledWithTheWindowsNameNotThePagesPath)
{
    ASSERT_TRUE(waitFor([&] { return window.windowTitle() == QStringLiteral("Home"); }));
    // The recorder is created before the alert so the box text is captured.
    test::ScriptBoxes boxes;
    runScript(window.page(), QStringLiteral("alert('Welcome')"), QWebEngineScript::MainWorld);
    ASSERT_TRUE(waitFor([&] { return !boxes.seen.isEmpty(); }));
    // The expected text "Home | Welcome" is the window's name, then the script's message, not the
    // page's path.
    EXPECT_EQ(boxes.seen.join(u'\n').toStdString(), "Home | Welcome");
}

// The page shown leads the player to no file or folder outside its website,
// whatever sends it there; its own pages it shows.
TEST_F(PlayerViewTest, APageLeadsThePlayerNowhereOutsideItsWebsite)
{
    const test::OutsideFiles outside = test::writeOutsideFiles(drive.root() + QStringLiteral("/Private"));
    QStringList roads = outside.fileUrls();
    roads << roads.first() + QStringLiteral("?x") << QStringLiteral("file:///");
    for (const QString &address : roads) {
        runScript(window.page(), QStringLiteral("location.href = '%1'").arg(address), QWebEngineScript::MainWorld);
        // A refused navigation produces no signal, so events settle for a fixed 500 ms before the
        // checks.
        test::settleEvents(500);
        EXPECT_EQ(window.url().fileName(), QStringLiteral("index.htm")) << address.toStdString();
        for (const QString &marker : outside.markers)
            EXPECT_EQ(test::timesShown(window.page(), marker), 0) << marker.toStdString() << " shown after " << address.toStdString();
    }
    // Navigation to a page of the website itself must still work, so the test does not pass merely
    // because every navigation is blocked.
    runScript(window.page(), QStringLiteral("location.href = '_x_Offer.htm'"), QWebEngineScript::MainWorld);
    EXPECT_TRUE(waitFor([&] { return window.url().fileName() == QStringLiteral("_x_Offer.htm") && window.title() == QStringLiteral("Offer"); }));
}

// An e-mail link and a download link of the website go to the desktop as
// documents do; a script offered for download is never started, and the
// visitor is told why.
TEST_F(PlayerViewTest, EMailAndDownloadLinksGoToTheDesktop)
{
    // The scoped fakes stand in for the desktop shell and the message boxes only while this test
    // runs.
    test::ScopedFakeShell shell;
    test::ScopedScriptedUi ui;
    test::writeDesktopLinksPage(website);
    runScript(window.page(), QStringLiteral("location.href = 'links.htm'"), QWebEngineScript::MainWorld);
    ASSERT_TRUE(waitFor([&] { return window.url().fileName() == QStringLiteral("links.htm") && test::pageComplete(window.page()); }));
    // The download is expected under the website's Windows-form path, for example "...\My
    // Site\media\img\price-list.zip", built with backslashes.
    test::expectDesktopLinksHandedOver(&window, *shell, *ui, drives::toWindowsPath(website) + QStringLiteral("\\media\\img\\price-list.zip"));
}
