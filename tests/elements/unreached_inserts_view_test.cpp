/*
 * A picture picked through the file dialog and the offer component added to a page are checked as
 * a visitor would see them. The test edits the page through the fixture's handlers, saves it, then
 * loads the written file in its own web engine view. Scripts measure the picture and the component
 * there. A real mouse click on the component's check box closes the test.
 */
#include "inserts_fixture.h"

#include "editor/page_save.h"
#include "elements/image_inserts.h"
#include "elements/media_inserts.h"
#include "platform/web_view_test_support.h"

#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace veld;
using test::runScript;
using test::waitFor;

namespace {

class UnreachedInsertViewTest : public test::InsertsFixture {
protected:
    void SetUp() override { test::prepareWebEngine(); }
};

TEST_F(UnreachedInsertViewTest, VisitorSeesTheCornerPictureAndTicksTheOfferComponent)
{
    const QString offer = site + QStringLiteral("§_4_Offer.htm");
    // The page already holds a FORM named ordine; the component check below expects the check
    // box's form to be that one, so the component has to be written inside it.
    page(offer, QStringLiteral("<HTML><BODY>\r\n<FORM name=ordine><P>Our offer</P><BR></FORM>\r\n</BODY></HTML>\r\n"));
    open(offer);
    // The answer is queued before the insert so the file dialog it opens receives this path; the
    // script below looks for the lowercase, dashed name red-photo.png in the written src.
    ui->answerOpenFile(QStringLiteral("C:\\pics\\Red Photo.png"));
    Insert_Interface_Image();
    // The component is written from the page as edited: the picture stays.
    Agg_Comp_Click();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    ASSERT_TRUE(Salvataggio_Doc_Cor());

    // The profile is declared before the view so it is destroyed after it, since a QWebEnginePage
    // must not outlive its profile; the page is parented to the view and goes with it.
    QWebEngineProfile profile;
    QWebEngineView view;
    view.setPage(new QWebEnginePage(&profile, &view));
    view.resize(800, 700);
    view.show();
    // The spy is attached before load() so a quickly emitted loadFinished is not missed.
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.load(QUrl::fromLocalFile(drive.host(site + QStringLiteral("_4_Offer.htm"))));
    ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
    // loadFinished carries an ok flag as its only argument; false means the file did not load.
    ASSERT_TRUE(loaded.first().first().toBool());
    QWebEnginePage *p = view.page();
    // Rects and naturalWidth are only meaningful once every image has finished loading.
    ASSERT_TRUE(waitFor([&] {
        return runScript(p, QStringLiteral("Array.from(document.images).every(function(i){return i.complete;})")).toBool();
    }));

    // The script returns an empty array when no image has that src, so the size check fails and
    // prints the saved page.
    const QVariantList picture = runScript(p, QStringLiteral(
        "(function(){var i=Array.from(document.images).filter(function(e){"
        "return e.getAttribute('src').indexOf('red-photo.png')>=0;})[0]; if(!i) return [];"
        "var r=i.getBoundingClientRect(); return [r.left,r.top,r.width,r.height,i.naturalWidth>0];})()")).toList();
    ASSERT_EQ(picture.size(), 5) << text(site + QStringLiteral("_4_Offer.htm")).toStdString();
    EXPECT_EQ(QRect(picture[0].toInt(), picture[1].toInt(), picture[2].toInt(), picture[3].toInt()), QRect(0, 0, 64, 48));
    // A naturalWidth above zero means the file was decoded, not shown as a broken image.
    EXPECT_TRUE(picture[4].toBool());

    // Seven values come back: the check box's form name, its enclosing div's left and top, the
    // importo value, whether it is read-only, and the check box's centre.
    const QVariantList component = runScript(p, QStringLiteral(
        "(function(){var c=document.getElementsByName('CHECK')[0], v=document.getElementsByName('importo')[0];"
        "if(!c||!v) return []; var d=c.closest('div').getBoundingClientRect(), r=c.getBoundingClientRect();"
        "return [c.form ? c.form.getAttribute('name') : '', d.left, d.top, v.value, v.readOnly,"
        "r.left+r.width/2, r.top+r.height/2];})()")).toList();
    ASSERT_EQ(component.size(), 7) << text(site + QStringLiteral("_4_Offer.htm")).toStdString();
    EXPECT_EQ(component[0].toString(), QStringLiteral("ordine"));
    EXPECT_EQ(component[1].toInt(), 60);
    EXPECT_EQ(component[2].toInt(), 500);
    EXPECT_EQ(component[3].toString(), QStringLiteral("0"));
    EXPECT_TRUE(component[4].toBool());

    const QPoint box(qRound(component[5].toDouble()), qRound(component[6].toDouble()));
    // The click goes to the view's focus proxy, the widget that receives input for a
    // QWebEngineView.
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, box);
    // The checked state is polled because the click is handled asynchronously by the engine.
    EXPECT_TRUE(waitFor([&] {
        return runScript(p, QStringLiteral("document.getElementsByName('CHECK')[0].checked")).toBool();
    }));
}

} // namespace
