/*
 * Links made in the editor are checked to work for a visitor. The fixture puts two copies of a
 * Products page into a new website and answers the link picker by choosing that page's row. The
 * test links a word and the second picture of the home page. It then loads the published index.htm
 * in a web engine view, clicks the centre of each link with a real mouse event and checks that the
 * Products page opens.
 */
#include "pages/site_fixture.h"

#include "editor/page_save.h"
#include "links/frm_collegamento.h"
#include "links/page_links.h"
#include "platform/web_view_test_support.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace veld;
using test::runScript;
using test::waitFor;

namespace {

class LinksViewTest : public test::SiteFixture {
protected:
    void SetUp() override { test::prepareWebEngine(); }

    LinksViewTest()
    {
        newWebsite();
        // The § copy and the plain copy are written; the visitor's click lands on the plain one.
        for (const char *name : {"§_4_Products.htm", "_4_Products.htm"})
            put(QString::fromUtf8(name), QStringLiteral("<HTML><BODY><P id=products>Products</P></BODY></HTML>"));
        ui->onModal(QStringLiteral("frm_collegamento"), [](QDialog *d) {
            auto *picker = static_cast<frm_collegamento *>(d);
            // Exactly one row must match; OK is pressed even when none does, and the picker's
            // result is returned.
            const auto rows = picker->Elenco->findItems(QStringLiteral("Products  ;  [page]"), Qt::MatchExactly);
            EXPECT_EQ(rows.size(), 1);
            if (!rows.isEmpty())
                picker->Elenco->setCurrentItem(rows.first());
            picker->OKButton_Click();
            return picker->result();
        });
    }
};

TEST_F(LinksViewTest, TextAndPictureLinksLeadVisitorsToThePage)
{
    EditingSurface &surface = *form.DHTMLEdit1;
    TextRange range = surface.DOM().body().createTextRange();
    ASSERT_TRUE(range.findText(QStringLiteral("visitor"), true));
    range.select();
    Rendi_inter_Click();
    // The second IMG is taken; value() gives an empty element when it is missing, so the src check
    // fails.
    const HtmlElement photo = surface.DOM().getElementsByTagName(QStringLiteral("IMG")).value(1);
    ASSERT_TRUE(photo.src().contains(QStringLiteral("model_photo")));
    ASSERT_TRUE(surface.selectElement(photo));
    Rendi_inter_Click();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();

    QWebEngineProfile profile;
    QWebEngineView view;
    view.setPage(new QWebEnginePage(&profile, &view));
    view.resize(1000, 700);
    view.show();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    const QUrl home = QUrl::fromLocalFile(drive.host(site + QStringLiteral("index.htm")));
    // The same load and click are run once for the text link and once for the picture link.
    for (const char *target : {"text", "picture"}) {
        SCOPED_TRACE(target);
        // The spy is cleared before each load so the wait below sees this load only.
        loaded.clear();
        view.load(home);
        ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
        QWebEnginePage *p = view.page();
        ASSERT_TRUE(waitFor([&] {
            return runScript(p, QStringLiteral("Array.from(document.images).every(function(i){return i.complete;})")).toBool();
        }));
        // Where the visitor clicks: on the linked words or on the linked photo.
        const QVariantList at = runScript(p, QStringLiteral(
            "(function(){var l=Array.from(document.links).filter(function(a){return a.getAttribute('href')=='_4_Products.htm';});"
            "var e=%1; if(!e) return []; var r=e.getClientRects()[0]; return [r.left+r.width/2, r.top+r.height/2, l.length];})()")
            .arg(QLatin1String(qstrcmp(target, "text") == 0
                                   ? "l.filter(function(a){return a.textContent.indexOf('visitor')>=0;})[0]"
                                   : "(l.map(function(a){return a.querySelector('img');}).filter(function(i){return i;})[0])")))
                                      .toList();
        // The script keeps the links whose href is exactly _4_Products.htm and returns the centre
        // of the chosen element's first rect and how many such links exist; an empty array means
        // the element was not found.
        ASSERT_EQ(at.size(), 3) << text(QStringLiteral("index.htm")).toStdString();
        // Two links are expected: the word and the picture.
        EXPECT_EQ(at[2].toInt(), 2);
        // Cleared again so the next wait sees the navigation the click causes.
        loaded.clear();
        QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, QPoint(qRound(at[0].toDouble()), qRound(at[1].toDouble())));
        ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
        EXPECT_EQ(view.url().fileName(), QStringLiteral("_4_Products.htm"));
        EXPECT_EQ(runScript(view.page(), QStringLiteral("document.getElementById('products').textContent")).toString(),
                  QStringLiteral("Products"));
    }
}

} // namespace
