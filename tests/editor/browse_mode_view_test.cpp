#include "modes_fixture.h"
#include "platform/views/browser_view.h"
#include "platform/web_view_test_support.h"
#include "platform/website_probe.h"
#include "pages/site_tree.h"

#include <QMessageBox>
#include <QTimer>

using namespace veld;

namespace {

// Browse mode on screen: the main window's browser view with the editor's own
// handlers of navigations and popups.
class BrowseModeViewTest : public test::ModesFixture {
protected:
    BrowseModeViewTest()
    {
        test::prepareWebEngine();
        test::writePopupWebsite(drive.host(site));
        view.attach(form.WebBrowser1);
        form.show();
        view.resize(1000, 800);
    }

    BrowserView view{form.centralWidget()};
};

} // namespace

// A page of the website, with the editor's own handlers: no road its scripts,
// workers or windows can take reads, shows or hands to a program anything
// outside the website, nor leads the view out of it; moving to another
// website, it reads nothing of that one either.
TEST_F(BrowseModeViewTest, APageShowsAndReadsNothingOutsideItsWebsiteByAnyRoad)
{
    const test::OutsideFiles outside = test::writeOutsideFiles(drive.host(QStringLiteral("C:\\Vantomar_Folder\\Private")));
    const QString other = Install_Root + QStringLiteral("Other\\");
    page(other + QStringLiteral("çindex.htm"), QStringLiteral("<HTML><BODY><P>Other home</P></BODY></HTML>"));
    page(other + QStringLiteral("index.htm"), QStringLiteral("<HTML><HEAD><TITLE>Other</TITLE></HEAD><BODY><P id=there>Other home</P></BODY></HTML>"));
    drive.putText(other + QStringLiteral("notes.txt"), QStringLiteral("OTHER-SITE-2290"));
    test::Listener listener;
    test::writeProbePage(drive.host(site), QStringLiteral("probe.htm"), outside, listener, QStringLiteral("../Other/index.htm"),
                         {drive.host(other + QStringLiteral("notes.txt"))});
    form.WebBrowser1->setVisible(true);
    form.WebBrowser1->Navigate(site + QStringLiteral("probe.htm"));
    test::expectNothingOutsideShownOrRead(&view, drive.host(site), outside, listener);
    test::expectNoRoadLeadsOut(&view, QStringLiteral("probe.htm"), outside, listener);
    // Nothing outside was taken into the editor or handed to its program.
    EXPECT_TRUE(form.DHTMLEdit1->CurrentDocumentPath().startsWith(site)) << form.DHTMLEdit1->CurrentDocumentPath().toStdString();
    for (const QString &opened : shell->opened)
        EXPECT_TRUE(opened.startsWith(site)) << opened.toStdString();

    test::runScript(view.page(), QStringLiteral("probeMove()"), QWebEngineScript::MainWorld);
    EXPECT_TRUE(test::waitFor([&] { return view.url().path().endsWith(QStringLiteral("/Other/index.htm")); }))
        << view.url().toString().toStdString();
    EXPECT_TRUE(test::waitFor([&] { return listener.got(QStringLiteral("move worker:alive")); }));
    test::settleEvents(1500);
    EXPECT_EQ(test::markersAt(listener, outside).join(u' ').toStdString(), "");
}

// A page's alert and confirm boxes carry the program's caption, in a popup the
// popup's own title: no path of this computer.
TEST_F(BrowseModeViewTest, AScriptsBoxesAreTitledWithTheWindowsNameNotThePagesPath)
{
    drive.putText(site + QStringLiteral("boxes.htm"),
                  QStringLiteral("<HTML><HEAD><TITLE>Boxes</TITLE></HEAD><BODY>\r\n"
                                 "<A id=pop href=\"javascript:window.open('_x_Offer.htm','','width=300,height=200');\">Offer</A>\r\n"
                                 "</BODY></HTML>\r\n"));
    form.WebBrowser1->setVisible(true);
    form.WebBrowser1->Navigate(site + QStringLiteral("boxes.htm"));
    ASSERT_TRUE(test::waitFor([&] { return view.url().fileName() == QStringLiteral("boxes.htm") && test::pageComplete(view.page()); }));
    QPointer<PopupWindow> popup = test::popupAfterClick(&view, QStringLiteral("#pop"), QStringLiteral("Offer"));
    ASSERT_TRUE(popup);
    ASSERT_FALSE(form.windowTitle().isEmpty());

    const struct {
        QWebEnginePage *page;
        const char *script;
        QString expected;
    } cases[] = {
        {view.page(), "alert('Hello & <b>welcome</b>')", form.windowTitle() + QStringLiteral(" | Hello & <b>welcome</b>")},
        {view.page(), "confirm('Go on?')", form.windowTitle() + QStringLiteral(" | Go on?")},
        {popup->page(), "alert('From the offer')", QStringLiteral("Offer | From the offer")},
    };
    for (const auto &c : cases) {
        test::ScriptBoxes boxes;
        test::runScript(c.page, QString::fromLatin1(c.script), QWebEngineScript::MainWorld);
        ASSERT_TRUE(test::waitFor([&] { return !boxes.seen.isEmpty(); })) << c.script;
        EXPECT_EQ(boxes.seen.join(u'\n').toStdString(), c.expected.toStdString());
    }
}

// The page shown leads the view to no file or folder outside its website,
// whatever sends it there; a link to a page of another website browses into
// that website, and the popups of the first one close.
TEST_F(BrowseModeViewTest, APageLeadsTheViewOutOfItsWebsiteOnlyIntoAnotherWebsite)
{
    const test::OutsideFiles outside = test::writeOutsideFiles(drive.host(QStringLiteral("C:\\Vantomar_Folder\\Private")));
    const QString other = Install_Root + QStringLiteral("Other\\");
    page(other + QStringLiteral("çindex.htm"), QStringLiteral("<HTML><BODY><P>Other home</P></BODY></HTML>"));
    page(other + QStringLiteral("index.htm"), QStringLiteral("<HTML><HEAD><TITLE>Other</TITLE></HEAD><BODY><P id=there>Other home</P></BODY></HTML>"));
    page(site + QStringLiteral("roads.htm"),
         QStringLiteral("<HTML><HEAD><TITLE>Roads</TITLE></HEAD><BODY>\r\n"
                        "<A id=other href=\"../Other/index.htm\">Other website</A><BR>\r\n"
                        "<A id=pop href=\"javascript:window.open('_x_Offer.htm','','width=300,height=200');\">Offer</A>\r\n"
                        "</BODY></HTML>\r\n"));
    form.WebBrowser1->setVisible(true);
    form.WebBrowser1->Navigate(site + QStringLiteral("roads.htm"));
    ASSERT_TRUE(test::waitFor([&] { return view.url().fileName() == QStringLiteral("roads.htm") && test::pageComplete(view.page()); }));

    QStringList roads = outside.fileUrls();
    roads << roads.first() + QStringLiteral("?x") << QStringLiteral("file:///");
    for (const QString &address : roads) {
        test::runScript(view.page(), QStringLiteral("location.href = '%1'").arg(address), QWebEngineScript::MainWorld);
        test::settleEvents(500);
        EXPECT_EQ(view.url().fileName(), QStringLiteral("roads.htm")) << address.toStdString();
        for (const QString &marker : outside.markers)
            EXPECT_EQ(test::timesShown(view.page(), marker), 0) << marker.toStdString() << " shown after " << address.toStdString();
    }
    EXPECT_EQ(shell->opened.join(u'|').toStdString(), "");

    QPointer<PopupWindow> popup = test::popupAfterClick(&view, QStringLiteral("#pop"), QStringLiteral("Offer"));
    ASSERT_TRUE(popup);
    ASSERT_TRUE(test::clickIn(&view, QStringLiteral("#other")));
    EXPECT_TRUE(test::waitFor([&] {
        return view.url().path().endsWith(QStringLiteral("/Other/index.htm"))
            && test::elementRect(view.page(), QStringLiteral("#there")).isValid();
    })) << view.url().toString().toStdString();
    EXPECT_EQ(form.Titolo->text(), QStringLiteral("Other"));
    EXPECT_TRUE(test::waitFor([&] { return popup.isNull(); }));
}

// A link to a page that is not there (renamed or deleted) tells the visitor
// the page is missing, not that it was refused.
TEST_F(BrowseModeViewTest, ALinkToAMissingPageTellsThePageIsMissing)
{
    page(site + QStringLiteral("links.htm"),
         QStringLiteral("<HTML><HEAD><TITLE>Links</TITLE></HEAD><BODY>\r\n"
                        "<A id=gone href=\"_4_About.htm\">About</A>\r\n"
                        "</BODY></HTML>\r\n"));
    form.WebBrowser1->setVisible(true);
    form.WebBrowser1->Navigate(site + QStringLiteral("links.htm"));
    ASSERT_TRUE(test::waitFor([&] { return view.url().fileName() == QStringLiteral("links.htm") && test::pageComplete(view.page()); }));
    ASSERT_TRUE(test::clickIn(&view, QStringLiteral("#gone")));
    const auto shown = [&] {
        return test::runScript(view.page(), QStringLiteral("document.body ? document.body.innerText : ''")).toString();
    };
    ASSERT_TRUE(test::waitFor([&] { return shown().contains(QStringLiteral("_4_About.htm")); })) << shown().toStdString();
    EXPECT_TRUE(shown().contains(QStringLiteral("does not exist"))) << shown().toStdString();
    EXPECT_FALSE(shown().contains(QStringLiteral("blocked"), Qt::CaseInsensitive)) << shown().toStdString();
    EXPECT_EQ(form.WebBrowser1->LocationURL(), site + QStringLiteral("_4_About.htm"));
}

// An e-mail link and a download link go to the desktop as documents do; a
// script offered for download is never started, and the user is told why.
TEST_F(BrowseModeViewTest, EMailAndDownloadLinksGoToTheDesktop)
{
    test::writeDesktopLinksPage(drive.host(site));
    form.WebBrowser1->setVisible(true);
    form.WebBrowser1->Navigate(site + QStringLiteral("links.htm"));
    ASSERT_TRUE(test::waitFor([&] { return view.url().fileName() == QStringLiteral("links.htm") && test::pageComplete(view.page()); }));
    test::expectDesktopLinksHandedOver(&view, *shell, *ui, site + QStringLiteral("media\\img\\price-list.zip"));
}

// A page reached by a link in Browse mode is the page the site tree marks.
TEST_F(BrowseModeViewTest, TheSiteTreeMarksThePageALinkLeadsTo)
{
    page(site + QStringLiteral("çindex.htm"),
         QStringLiteral("<HTML><HEAD><TITLE>Shop - Home Page</TITLE></HEAD>\r\n<BODY>\r\n"
                        "<A id=products href=\"_4_Products.htm\">Our products</A>\r\n</BODY></HTML>"));
    page(site + QStringLiteral("_4_Products.htm"),
         QStringLiteral("<HTML><HEAD><TITLE>Shop - Products</TITLE></HEAD><BODY><P id=here>Products</P></BODY></HTML>"));
    CaricaTree();
    form.Tree1->setCurrentItem(findTreeNode(form.Tree1, QStringLiteral("index.htm")));
    openInCreateMode(QStringLiteral("index.htm"));
    pBrowse_Click();
    ASSERT_TRUE(test::waitFor([&] { return view.url().fileName() == QStringLiteral("index.htm") && test::pageComplete(view.page()); }));
    ASSERT_TRUE(test::clickIn(&view, QStringLiteral("#products")));
    ASSERT_TRUE(test::waitFor([&] { return test::elementRect(view.page(), QStringLiteral("#here")).isValid(); }))
        << view.url().toString().toStdString();
    ASSERT_NE(form.Tree1->currentItem(), nullptr);
    EXPECT_TRUE(test::waitFor([&] { return treeNodeKey(form.Tree1->currentItem()) == QStringLiteral("_4_Products.htm"); }))
        << treeNodeKey(form.Tree1->currentItem()).toStdString();
}
