/*
 * Checks that popup links made in the editor open their pages in windows of the size asked, that a
 * new popup page fits its window without scrolling, and that in Browse mode popups go through the
 * main window's handler. The fixture builds a website, loads its tree and makes the popups
 * "Offers" and "Map". Its helpers queue an answer for each modal dialog, keyed by the dialog's
 * object name, and then run the menu command that shows it. RecordingPage stands in for the view's
 * page so that each window a click opens can be caught together with the geometry its page
 * requests.
 */
#include "pages/site_fixture.h"

#include "editor/page_save.h"
#include "elements/frm_did_imm.h"
#include "links/frm_collegamento.h"
#include "links/popup_commands.h"
#include "pages/frm_nuova_scheda.h"
#include "platform/browser/web_browser.h"
#include "platform/views/browser_view.h"
#include "platform/web_view_test_support.h"
#include "platform/website_probe.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

using namespace veld;
using test::runScript;
using test::waitFor;

namespace {

// A page that keeps the windows the visitor's clicks ask for, with the size asked.
class RecordingPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    // One window opened by the page. The geometry stays a default, invalid QRect until the new
    // page sends geometryChangeRequested.
    struct Opened {
        QWebEnginePage *page;
        QRect geometry;
    };
    QList<Opened> opened;

protected:
    // Returning the new page makes the web engine load the requested window into it. Parenting it
    // to this page ties its lifetime to the recording page.
    QWebEnginePage *createWindow(WebWindowType) override
    {
        auto *page = new QWebEnginePage(profile(), this);
        opened.append(Opened{page, QRect()});
        // The lambda captures this index rather than a reference to the entry, because later
        // appends to the QList may move its elements.
        const int index = int(opened.size()) - 1;
        connect(page, &QWebEnginePage::geometryChangeRequested, this,
                [this, index](const QRect &geometry) { opened[index].geometry = geometry; });
        return page;
    }
};

class PopupViewTest : public test::SiteFixture {
protected:
    void SetUp() override { test::prepareWebEngine(); }

    PopupViewTest()
    {
        newWebsite();
        CaricaTree();
        // These names give the picker rows "Offers  ;  [popup]" and "Map  ;  [popup]" that link()
        // searches for.
        for (const char *name : {"Offers", "Map"})
            createPopup(QString::fromLatin1(name), QStringLiteral("300"), QStringLiteral("200"));
    }

    // Create Popup: the name, then the size of its window.
    void createPopup(const QString &name, const QString &width, const QString &height)
    {
        // The answer closes the name dialog as accepted after OK, so the command goes on to the
        // size dialog answered by sizeDialog.
        ui->onModal(QStringLiteral("Frm_Nuova_Scheda"), [name](QDialog *d) {
            auto *dialog = static_cast<Frm_Nuova_Scheda *>(d);
            dialog->Text1->setText(name);
            dialog->OKButton_Click();
            return int(QDialog::Accepted);
        });
        sizeDialog(width, height);
        mnu_create_popup_Click();
    }

    void sizeDialog(const QString &width, const QString &height)
    {
        ui->onModal(QStringLiteral("Frm_Ridim_Imm"), [width, height](QDialog *d) {
            auto *dialog = static_cast<Frm_Ridim_Imm *>(d);
            dialog->txtLarghezza->setText(width);
            dialog->txtAltezza->setText(height);
            dialog->cmd_Ok_Click();
            return int(QDialog::Accepted);
        });
    }

    // Links the current selection to the popup shown as row, at the given window size. The picker
    // must list exactly one matching row; if none matches, OK is still pressed with nothing
    // selected, and the picker's own result is returned. The closing message box must confirm the
    // link.
    void link(const QString &row, const QString &width, const QString &height)
    {
        ui->onModal(QStringLiteral("frm_collegamento_popup"), [row](QDialog *d) {
            auto *picker = static_cast<frm_collegamento *>(d);
            const auto rows = picker->Elenco->findItems(row, Qt::MatchExactly);
            EXPECT_EQ(rows.size(), 1);
            if (!rows.isEmpty())
                picker->Elenco->setCurrentItem(rows.first());
            picker->OKButton_Click();
            return picker->result();
        });
        sizeDialog(width, height);
        mnu_link_popup_Click();
        EXPECT_EQ(lastBox(), QStringLiteral("Popup correctly linked"));
    }
};

// The second image is linked to Offers at 300x200 and the text "visitor" to Map at 420x260. The
// page is saved, loaded in a real view and clicked, and each click must open its popup page with
// that size.
TEST_F(PopupViewTest, EachPopupLinkOpensItsPageAtTheSizeAsked)
{
    EditingSurface &surface = *form.DHTMLEdit1;
    // LoadDocument gives 0 when the document loads.
    ASSERT_EQ(surface.LoadDocument(site + QString::fromUtf8("çindex.htm")), 0u);
    // value(1) is the second IMG. If there are fewer, it gives a null element and the selection
    // assertion fails.
    ASSERT_TRUE(surface.selectElement(surface.DOM().getElementsByTagName(QStringLiteral("IMG")).value(1)));
    link(QStringLiteral("Offers  ;  [popup]"), QStringLiteral("300"), QStringLiteral("200"));
    TextRange range = surface.DOM().body().createTextRange();
    ASSERT_TRUE(range.findText(QStringLiteral("visitor"), true));
    range.select();
    link(QStringLiteral("Map  ;  [popup]"), QStringLiteral("420"), QStringLiteral("260"));
    ASSERT_TRUE(Salvataggio_Doc_Cor());

    QWebEngineProfile profile;
    QWebEngineView view;
    auto *page = new RecordingPage(&profile, &view);
    // Without this attribute the page's scripts cannot open windows, and createWindow would never
    // be called.
    page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    view.setPage(page);
    view.resize(1000, 700);
    view.show();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.load(QUrl::fromLocalFile(drive.host(site + QStringLiteral("index.htm"))));
    ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
    // Waiting for every image keeps the layout from shifting after the click points are measured.
    ASSERT_TRUE(waitFor([&] {
        return runScript(page, QStringLiteral("Array.from(document.images).every(function(i){return i.complete;})")).toBool();
    }));

    const struct {
        const char *find; // script giving the element the visitor clicks
        const char *popup;
        QSize size;
    } clicks[] = {
        {"document.getElementsByName('pop')[0]", "_x_Offers.htm", {300, 200}},
        {"Array.from(document.links).filter(function(a){return a.textContent.indexOf('visitor')>=0;})[0]", "_x_Map.htm",
         {420, 260}},
    };
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.popup);
        // Gives the centre of the element's first client rectangle in viewport coordinates, or an
        // empty list when the script finds no element. In that case the assertion prints the saved
        // page.
        const QVariantList at = runScript(page, QStringLiteral("(function(){var e=%1; if(!e) return [];"
                                                               "var r=e.getClientRects()[0]; return [r.left+r.width/2, r.top+r.height/2];})()")
                                                    .arg(QLatin1String(c.find)))
                                    .toList();
        ASSERT_EQ(at.size(), 2) << text(QStringLiteral("index.htm")).toStdString();
        // The count before the click lets the wait tell a newly opened window from ones opened
        // earlier.
        const int before = int(page->opened.size());
        QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, QPoint(qRound(at[0].toDouble()), qRound(at[1].toDouble())));
        // A window counts only once it has asked for a geometry and loaded the expected popup
        // file. On failure the message shows its address or "no window".
        ASSERT_TRUE(waitFor([&] {
            return page->opened.size() > before && page->opened.last().geometry.isValid()
                && page->opened.last().page->url().fileName() == QLatin1String(c.popup);
        })) << (page->opened.size() > before ? page->opened.last().page->url().toString().toStdString() : "no window");
        // Only the size is compared. The position the popup asks for is not checked.
        EXPECT_EQ(page->opened.last().geometry.size(), c.size);
    }
}

// A new popup page opened in a window of the size it was made for shows whole,
// without scroll bars, whatever the size.
TEST_F(PopupViewTest, ANewPopupPageFitsTheWindowItOpensIn)
{
    // One wide and one tall size, so a fit that only works in one direction is caught.
    for (const QSize size : {QSize(500, 350), QSize(320, 400)}) {
        SCOPED_TRACE(size.width());
        const QString name = QStringLiteral("Note%1").arg(size.width());
        createPopup(name, QString::number(size.width()), QString::number(size.height()));
        test::OffscreenBrowser window;
        window.view.resize(size);
        ASSERT_TRUE(window.open(drive.host(site + QStringLiteral("_x_") + name + QStringLiteral(".htm"))));
        ASSERT_TRUE(waitFor([&] {
            return runScript(window.page(), QStringLiteral("Array.from(document.images).every(function(i){return i.complete;})")).toBool();
        }));
        // The scroll extents and the viewport must match the window size; the scroll extents may
        // not exceed it, which would mean scroll bars. The last entry checks that the page shows
        // its name.
        const QVariantList extent = runScript(window.page(), QStringLiteral(
            "[document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight, window.innerWidth, window.innerHeight,"
            " document.body.innerText.indexOf('%1') >= 0]").arg(name)).toList();
        ASSERT_EQ(extent.size(), 5);
        EXPECT_EQ(extent[2].toInt(), size.width());
        EXPECT_EQ(extent[3].toInt(), size.height());
        EXPECT_LE(extent[0].toInt(), size.width());
        EXPECT_LE(extent[1].toInt(), size.height());
        EXPECT_TRUE(extent[4].toBool()); // the page's own name heads it
    }
}

} // namespace

// In Browse mode a visitor's popup goes through the main window's own handler
// of the popup event: a page opens in a popup window, a document goes to the
// program that opens it and no window shows.
TEST_F(PopupViewTest, BrowseModePopupsGoThroughTheMainWindowsHandler)
{
    // Writes a website whose index has a #logo link to the popup page "Offer" and a #prices link
    // to a PDF document.
    test::writePopupWebsite(drive.host(site));
    BrowserView view;
    view.attach(form.WebBrowser1);
    view.resize(800, 600);
    view.show();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    form.WebBrowser1->Navigate(site + QStringLiteral("index.htm"));
    ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty() && test::pageComplete(view.page()); }));

    QPointer<PopupWindow> popup = test::popupAfterClick(&view, QStringLiteral("#logo"), QStringLiteral("Offer"));
    ASSERT_TRUE(popup) << "no popup window for the popup page";
    EXPECT_EQ(popup->url().fileName(), QStringLiteral("_x_Offer.htm"));
    // A popup page must not also be handed to the program that opens documents.
    EXPECT_TRUE(shell->opened.isEmpty()) << shell->opened.join(u'|').toStdString();
    popup->close();
    // Waiting for the QPointer to clear shows the popup window is destroyed after close, so it
    // cannot count as a shown popup in the document check below.
    ASSERT_TRUE(waitFor([&] { return popup.isNull(); }));

    // The path is written the way the handler records it, with backslashes under the site folder.
    const QString prices = site + QStringLiteral("media\\img\\prices.pdf");
    ASSERT_TRUE(test::clickIn(&view, QStringLiteral("#prices")));
    // Either outcome ends the wait, so a document shown in a window fails the checks below instead
    // of timing out.
    ASSERT_TRUE(waitFor([&] { return shell->opened.contains(prices) || !test::shownPopups(&view).isEmpty(); }))
        << "the document went nowhere";
    EXPECT_TRUE(shell->opened.contains(prices)) << "opened: " << shell->opened.join(u'|').toStdString();
    EXPECT_TRUE(test::shownPopups(&view).isEmpty())
        << "a window shows the document: " << test::shownPopups(&view).value(0)->url().toString().toStdString();
}

