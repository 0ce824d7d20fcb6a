/*
 * Checks on screen, in a Qt WebEngine browser, that a published page shows every picture insert
 * where the editor put it, stacked above the page, with working rollovers, print button and page
 * link. The editor's model is read first for each named element's box and z-index. The page is
 * then saved, and its published copy is loaded into a fresh view. The boxes, stacking order and
 * picture sources the browser reports are compared with the model. The same run is repeated for a
 * site whose name holds blanks and non-Latin letters.
 */
#include "elements_fixture.h"

#include "editor/page_files.h"
#include "editor/page_save.h"
#include "elements/image_inserts.h"
#include "platform/web_view_test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace veld;
using test::runScript;
using test::waitFor;

namespace {

class InsertsViewTest : public test::ElementsFixture {
protected:
    explicit InsertsViewTest(const QString &siteName = QStringLiteral("Shop")) : ElementsFixture(siteName) {}
    // WebEngine is prepared before each test; the base constructor has already built the site by
    // then.
    void SetUp() override { test::prepareWebEngine(); }

    void visitorSeesEveryInsert();

    void insertEverything()
    {
        // choosePicture queues the picture answer before each mark command. The second picture is
        // made here at 32 by 32, which is the size the later check expects of mc2.
        choosePicture(QStringLiteral("C:\\pics\\Red Photo.png"));
        mnu_ins_marchio_Click();
        // A name outside Windows-1252 reaches the visitor too.
        putPicture(QStringLiteral("C:\\pics\\Łódź.png"), 32, 32, Qt::yellow, "PNG");
        choosePicture(QStringLiteral("C:\\pics\\Łódź.png"));
        mnu_ins_marchio1_Click();

        // The caption holds &, quotes and <b>, so the published link text can be checked to read
        // exactly as typed rather than as markup.
        insertButtonsAreaAndImages(QStringLiteral("Tom & \"Jerry\" <b>"));
        // Any message box means a command refused or warned; their texts are printed when the
        // check fails.
        ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    }

    HtmlElement named(const QString &name) const
    {
        const QList<HtmlElement> found = form.DHTMLEdit1->DOM().getElementsByName(name);
        // Only the first element with the name is returned, or a null HtmlElement when there is
        // none.
        return found.isEmpty() ? HtmlElement() : found.first();
    }

    // The user spreads the elements the dialogs all put at the same places.
    void spreadOut()
    {
        struct Move {
            const char *name;
            int left, top;
        };
        // Each element moves to its own spot, so the browser can hover over or click each one
        // without touching another. A failed lookup or move stops the test, naming the element.
        for (const Move m : {Move{"pu1", 300, 200}, Move{"Tasto_Stampa", 400, 300}, Move{"ai1", 600, 10},
                             Move{"di1", 10, 300}, Move{"ia1", 150, 420}}) {
            const HtmlElement e = named(QString::fromLatin1(m.name));
            ASSERT_FALSE(e.isNull()) << m.name;
            ASSERT_TRUE(form.DHTMLEdit1->moveElement(e, m.left, m.top)) << m.name;
        }
        // The named button's text goes with its picture.
        for (const HtmlElement &div : form.DHTMLEdit1->DOM().getElementsByTagName(QStringLiteral("DIV"))) {
            // The caption's DIV is recognised by the Cambia_Imm text in its markup. It goes to
            // 300,200, the same spot as pu1, so that it lies over pu1's picture.
            if (div.innerHTML().contains(QStringLiteral("Cambia_Imm"))) {
                ASSERT_TRUE(form.DHTMLEdit1->moveElement(div, 300, 200));
            }
        }
    }
};

// What a visitor's browser shows of an element: its box, z-index and whether its picture loaded.
struct Shown {
    // Rounded from the page's client rectangle, in CSS pixels from the top left of the viewport.
    QRect box;
    // Taken from the element itself or from its nearest ancestor that is not statically
    // positioned.
    int z = 0;
    bool pictureShown = false;
    QString src;
};

// One script returns seven values: left, top, width, height, the z-index, whether the picture
// finished loading with a natural width above zero, and the raw src attribute. A missing element
// makes the script return an empty list, which gives a default Shown with a null box and z 0.
Shown shownElement(QWebEnginePage *page, const QString &name)
{
    const QVariantList v = runScript(page, QStringLiteral(
        "(function(){var e=document.getElementsByName('%1')[0]; if(!e) return [];"
        "var r=e.getBoundingClientRect();"
        // The z-index of the positioned box that holds the picture (the published copy may wrap it).
        "var b=e; while(b.parentElement && getComputedStyle(b).position=='static') b=b.parentElement;"
        "return [r.left,r.top,r.width,r.height,parseInt(getComputedStyle(b).zIndex,10),"
        "e.complete && e.naturalWidth>0, e.getAttribute('src')];})()").arg(name)).toList();
    if (v.size() != 7)
        return {};
    // Rounding is needed because the bounding rectangle can report fractions of a pixel.
    return {QRect(qRound(v[0].toDouble()), qRound(v[1].toDouble()), qRound(v[2].toDouble()), qRound(v[3].toDouble())),
            v[4].toInt(), v[5].toBool(), v[6].toString()};
}

// A website whose name holds blanks and letters outside the western code page.
class InsertsViewNonLatinSiteTest : public InsertsViewTest {
protected:
    // The blank and the letters Ł, ó and ź must all survive into the paths the published page
    // uses.
    InsertsViewNonLatinSiteTest() : InsertsViewTest(QStringLiteral("Łódź Shop")) {}
};

TEST_F(InsertsViewTest, PublishedPageShowsEveryInsertAtItsPlaceAboveThePage)
{
    visitorSeesEveryInsert();
}

TEST_F(InsertsViewNonLatinSiteTest, PublishedPageShowsEveryInsertAtItsPlaceAboveThePage)
{
    visitorSeesEveryInsert();
}

void InsertsViewTest::visitorSeesEveryInsert()
{
    // This target page is where the button without a name links; the last check reads the URL
    // after that click.
    page(site + QStringLiteral("_4_Next.htm"), QStringLiteral("<HTML><BODY><P id=next>Next page</P></BODY></HTML>"));
    insertEverything();
    spreadOut();

    // What the editor placed, read back from its own model.
    const QStringList names = {QStringLiteral("mc1"), QStringLiteral("mc2"), QStringLiteral("pu1"), QStringLiteral("ps1"),
                               QStringLiteral("Tasto_Stampa"), QStringLiteral("ai1"), QStringLiteral("di1"),
                               QStringLiteral("ia1")};
    QMap<QString, QRect> placed;
    for (const QString &n : names) {
        const HtmlElement e = named(n);
        ASSERT_FALSE(e.isNull()) << n.toStdString();
        placed.insert(n, QRect(e.offsetLeft(), e.offsetTop(), e.offsetWidth(), e.offsetHeight()));
        // Every insert must sit above z-index 12000, the same floor the browser check below starts
        // from.
        EXPECT_GT(e.style().zIndex().toInt(), 12000) << n.toStdString();
    }
    // mc1 keeps the spot the dialog gave it, and ai1 keeps its 149 by 110 size after being moved
    // to 600,10.
    EXPECT_EQ(placed.value(QStringLiteral("mc1")), QRect(10, 10, 64, 48));
    EXPECT_EQ(placed.value(QStringLiteral("mc2")), QRect(238, 108, 32, 32));
    EXPECT_EQ(placed.value(QStringLiteral("ps1")), QRect(100, 100, 32, 32));
    EXPECT_EQ(placed.value(QStringLiteral("ai1")), QRect(600, 10, 149, 110));

    // The save must succeed with no message, because the published copy loaded below is written by
    // it.
    ASSERT_TRUE(Salvataggio_Doc_Cor()) << ui->boxTexts().join(u'|').toStdString();

    // The view gets its own profile. At 1000 by 800 it is large enough to hold the point (980,780)
    // used below as the spot away from every element.
    QWebEngineProfile profile;
    QWebEngineView view;
    view.setPage(new QWebEnginePage(&profile, &view));
    view.resize(1000, 800);
    view.show();
    // The spy is made before load so the loadFinished signal cannot be missed.
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.load(QUrl::fromLocalFile(drive.host(site + QStringLiteral("_4_Products.htm"))));
    ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
    // loadFinished carries true only when the page loaded without error.
    ASSERT_TRUE(loaded.first().first().toBool());
    QWebEnginePage *p = view.page();
    // Waiting until every image is complete makes the boxes and pictureShown reflect pictures that
    // have really loaded.
    ASSERT_TRUE(waitFor([&] {
        return runScript(p, QStringLiteral("Array.from(document.images).every(function(i){return i.complete;})")).toBool();
    }));

    // The names are listed in insertion order, so each z must exceed the one before it. Starting
    // from 12000 also requires mc1 to lie above that floor.
    int previousZ = 12000;
    for (const QString &n : names) {
        SCOPED_TRACE(n.toStdString());
        const Shown s = shownElement(p, n);
        // The published page text is printed if a box differs from the editor's.
        EXPECT_EQ(s.box, placed.value(n)) << text(site + QStringLiteral("_4_Products.htm")).toStdString();
        EXPECT_TRUE(s.pictureShown) << s.src.toStdString();
        // Each new element went above all that was there before it.
        EXPECT_GT(s.z, previousZ);
        previousZ = s.z;
    }

    // The named button's text reads as typed and lies over its picture.
    const QVariantList caption = runScript(p, QStringLiteral(
        "(function(){var a=Array.from(document.links).filter(function(l){"
        "return (l.getAttribute('onmouseover')||'').indexOf('pu1')>=0;})[0]; if(!a) return [];"
        "var r=a.getClientRects()[0]; return [a.textContent, r.left+r.width/2, r.top+r.height/2];})()")).toList();
    ASSERT_EQ(caption.size(), 3);
    EXPECT_EQ(caption[0].toString(), QStringLiteral("Tom & \"Jerry\" <b>"));
    // Its first line starts on the picture, one line down.
    const QPoint captionPoint(qRound(caption[1].toDouble()), qRound(caption[2].toDouble()));
    // The picture's box is widened by 4 pixels on the left, the right and the bottom, so a caption
    // line that sits just past its edge still counts.
    EXPECT_TRUE(placed.value(QStringLiteral("pu1")).adjusted(-4, 0, 4, 4).contains(captionPoint))
        << captionPoint.x() << "," << captionPoint.y();

    // The pointer over a rollover swaps its picture; leaving brings the first one back.
    const QPoint away(980, 780);
    struct Rollover {
        const char *name;
        QPoint at;
        const char *over, *out;
    };
    const QPoint ps1 = placed.value(QStringLiteral("ps1")).center();
    // Each entry gives where the pointer goes and the endings expected of src while the pointer is
    // over it and after it leaves. pu1 is hovered at its caption's point, and ai1 at 3 pixels in
    // and 55 down from its corner.
    const Rollover rollovers[] = {
        {"pu1", captionPoint, "media/img/green.jpg", "media/img/blue.gif"},
        {"ps1", ps1, "media/img/green.jpg", "media/img/blue.gif"},
        {"Tasto_Stampa", placed.value(QStringLiteral("Tasto_Stampa")).center(), "printon.gif", "print.gif"},
        {"ai1", placed.value(QStringLiteral("ai1")).topLeft() + QPoint(3, 55), "media/img/a_ova_on.gif", "media/img/a_ova.gif"},
        {"di1", placed.value(QStringLiteral("di1")).center(), "media/img/red-photo.png", "media/img/green.jpg"},
        {"ia1", placed.value(QStringLiteral("ia1")).center(), "media/img/red-photo.png", "media/img/green.jpg"},
    };
    for (const Rollover &r : rollovers) {
        SCOPED_TRACE(r.name);
        // src is read again on each poll, because the swap happens in the page after the mouse
        // event.
        auto src = [&] { return shownElement(p, QString::fromLatin1(r.name)).src; };
        // Mouse events go to the focus proxy, the widget inside the view that receives input.
        QTest::mouseMove(view.focusProxy(), r.at);
        EXPECT_TRUE(waitFor([&] { return src().endsWith(QString::fromLatin1(r.over)); })) << src().toStdString();
        QTest::mouseMove(view.focusProxy(), away);
        EXPECT_TRUE(waitFor([&] { return src().endsWith(QString::fromLatin1(r.out)); })) << src().toStdString();
    }

    // The print button prints.
    runScript(p, QStringLiteral("window.print = function () { window.printed = (window.printed || 0) + 1; };"),
              QWebEngineScript::MainWorld);
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, placed.value(QStringLiteral("Tasto_Stampa")).center());
    EXPECT_TRUE(waitFor([&] {
        return runScript(p, QStringLiteral("window.printed || 0"), QWebEngineScript::MainWorld).toInt() == 1;
    }));

    // The button without name leads to its page.
    loaded.clear();
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, ps1);
    ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
    EXPECT_EQ(view.url().fileName(), QStringLiteral("_4_Next.htm"));
}

} // namespace
