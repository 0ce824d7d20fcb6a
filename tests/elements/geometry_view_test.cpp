/*
 * Publishes pages and opens the published copies in an offscreen web engine browser to check what
 * a visitor sees. The cases are a picture placed and sized through the position and size dialogs,
 * a page background, and a background for the whole website. The fixture takes the site name, so a
 * derived fixture repeats the website test for a name with blanks and non-Latin letters.
 * answerBackgroundPicture scripts the picture chooser that the background commands open, and
 * backgroundWidth asks the browser how wide the body's background picture loaded.
 */
#include "elements_fixture.h"

#include "editor/page_save.h"
#include "elements/frm_did_imm.h"
#include "elements/frm_pos_imm.h"
#include "elements/geometry_commands.h"
#include "elements/image_inserts.h"
#include "platform/web_view_test_support.h"
#include "support/picture_dialogs_answer.h"

#include <QLineEdit>

using namespace veld;
using test::runScript;
using test::waitFor;

namespace {

class GeometryViewTest : public test::ElementsFixture {
protected:
    explicit GeometryViewTest(const QString &siteName = QStringLiteral("Shop")) : ElementsFixture(siteName) {}
    // Prepares the web engine before each test of this fixture and of the derived one.
    void SetUp() override { test::prepareWebEngine(); }

    // Shared body of the two website background tests, run once per site name.
    void websiteBackgroundShowsOnEveryPublishedPage();

    // The chooser of Insert Background answers with a picture from outside the website.
    void answerBackgroundPicture(const QString &path)
    {
        ui->onModal(QStringLiteral("Frm_Inserisci_Imm"), [this, path](QDialog *d) {
            auto *chooser = static_cast<Frm_Inserisci_Imm *>(d);
            // The file answer is queued before the chooser's picture option and OK are clicked;
            // the handler returns the chooser's own result.
            ui->answerOpenFile(path);
            chooser->optImmagine1_Click();
            chooser->cmdConferma_Click();
            return chooser->result();
        });
    }

    // The body's background picture as the engine loaded it: its natural width, 0 when none loaded.
    static int backgroundWidth(QWebEnginePage *p)
    {
        // The script extracts the URL from the computed background-image and loads it into a new
        // Image. bgWidth is -1 while loading, 0 when there is no background or the load fails, and
        // the natural width once it has loaded.
        runScript(p, QStringLiteral(
            "(function(){var m=/url\\(\"?([^\")]*)\"?\\)/.exec(getComputedStyle(document.body).backgroundImage);"
            "window.bgWidth=-1; if(!m) {window.bgWidth=0; return;}"
            "var i=new Image(); i.onload=function(){window.bgWidth=i.naturalWidth;};"
            "i.onerror=function(){window.bgWidth=0;}; i.src=m[1];})()"));
        int width = -1;
        // Polls until the script has settled; if waitFor gives up first, -1 is returned, which
        // fails any width check.
        waitFor([&] {
            width = runScript(p, QStringLiteral("window.bgWidth")).toInt();
            return width >= 0;
        });
        return width;
    }
};

// Position and size set through the dialogs, and a background picture chosen
// for the page, are what a visitor of the published copy sees.
TEST_F(GeometryViewTest, PositionSizeAndPageBackgroundInThePublishedCopy)
{
    choosePicture(QStringLiteral("C:\\pics\\Red Photo.png"));
    mnu_ins_marchio_Click();
    ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("mc1")));
    // Position 300, 220 and then a width of 128 are answered in advance; each command works on the
    // selected mc1.
    test::answerImagePosition(*ui, QStringLiteral("300"), QStringLiteral("220"));
    mnu_pos_imm_Click();
    ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("mc1")));
    test::answerImageSize(*ui, QStringLiteral("128"));
    mnu_dim_imm_Click();

    // A 24 by 24 background under a name with non-Latin letters; the name must survive into the
    // body's background attribute, compared without case.
    putPicture(QStringLiteral("C:\\pics\\Łódź tło.png"), 24, 24, Qt::blue, "PNG");
    answerBackgroundPicture(QStringLiteral("C:\\pics\\Łódź tło.png"));
    Mod_Fondo_Click();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    const QString background = form.DHTMLEdit1->DOM().body().getAttribute(QStringLiteral("background"));
    EXPECT_TRUE(background.contains(QStringLiteral("łódź"), Qt::CaseInsensitive)) << background.toStdString();
    EXPECT_TRUE(files::fileExists(background)) << background.toStdString();

    test::OffscreenBrowser browser;
    ASSERT_TRUE(browser.open(drive.host(site + QStringLiteral("_4_Products.htm"))));
    QWebEnginePage *p = browser.page();
    // Waits until every picture on the page has finished loading, so the measurements below see
    // real sizes.
    ASSERT_TRUE(waitFor([&] {
        return runScript(p, QStringLiteral("Array.from(document.images).every(function(i){return i.complete;})")).toBool();
    }));
    const QVariantList v = runScript(p, QStringLiteral(
        "(function(){var e=document.getElementsByName('mc1')[0]; if(!e) return [];"
        "var r=e.getBoundingClientRect(); return [r.left,r.top,r.width,r.height,e.naturalWidth];})()")).toList();
    // The script returns an empty list when mc1 is missing, and the page text is printed then.
    ASSERT_EQ(v.size(), 5) << text(site + QStringLiteral("_4_Products.htm")).toStdString();
    // The height follows the picture's proportion: Red Photo.png is 64 by 48, so a width of 128
    // gives 128 * 48 / 64 = 96.
    EXPECT_EQ(QRect(qRound(v[0].toDouble()), qRound(v[1].toDouble()), qRound(v[2].toDouble()), qRound(v[3].toDouble())),
              QRect(300, 220, 128, 96));
    EXPECT_EQ(v[4].toInt(), 64) << "the picture itself loaded";
    EXPECT_EQ(backgroundWidth(p), 24) << text(site + QStringLiteral("_4_Products.htm")).toStdString();
}

// A background picture for the whole website shows on every published page;
// a table cell keeps its own.
// A website whose name holds blanks and letters outside the western code page.
class GeometryViewNonLatinSiteTest : public GeometryViewTest {
protected:
    GeometryViewNonLatinSiteTest() : GeometryViewTest(QStringLiteral("Łódź Shop")) {}
};

TEST_F(GeometryViewTest, WebsiteBackgroundShowsOnEveryPublishedPage)
{
    websiteBackgroundShowsOnEveryPublishedPage();
}

TEST_F(GeometryViewNonLatinSiteTest, WebsiteBackgroundShowsOnEveryPublishedPage)
{
    websiteBackgroundShowsOnEveryPublishedPage();
}

void GeometryViewTest::websiteBackgroundShowsOnEveryPublishedPage()
{
    // Each of these pages holds a table cell with its own background, so the check can see that
    // the website background reaches the body without replacing the cell's.
    const QString cell = QStringLiteral("<TABLE><TR><TD id=cell background=\"media/img/cell.png\">x</TD></TR></TABLE>");
    putPicture(img + QStringLiteral("cell.png"), 8, 8, Qt::green, "PNG");
    QStringList published;
    for (int i = 0; i < 4; ++i) {
        const QString body = QStringLiteral("<HTML><BODY bgcolor=\"#00ff00\">") + cell + QStringLiteral("</BODY></HTML>");
        // Each page is written under two names, with and without §; only the one without § is
        // opened in the browser, along with the Products page.
        page(site + QStringLiteral("§_4_P%1.htm").arg(i), body);
        page(site + QStringLiteral("_4_P%1.htm").arg(i), body);
        published << site + QStringLiteral("_4_P%1.htm").arg(i);
    }
    published << site + QStringLiteral("_4_Products.htm");
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    putPicture(QStringLiteral("C:\\pics\\paper.png"), 40, 40, Qt::gray, "PNG");
    // The command's question is answered Yes in advance, and it must be the only box raised.
    ui->answer(mb::Yes);
    answerBackgroundPicture(QStringLiteral("C:\\pics\\paper.png"));
    mnu_sfondo_prog_Click();
    ASSERT_TRUE(ui->boxes().size() == 1) << ui->boxTexts().join(u'|').toStdString(); // the question only

    test::OffscreenBrowser browser;
    for (const QString &file : published) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(browser.open(drive.host(file)));
        // 40 is the width of paper.png, the website background chosen above.
        EXPECT_EQ(backgroundWidth(browser.page()), 40) << text(file).toStdString();
        if (!file.endsWith(QStringLiteral("Products.htm"))) {
            EXPECT_TRUE(runScript(browser.page(), QStringLiteral("getComputedStyle(document.getElementById('cell')).backgroundImage"))
                            .toString()
                            .contains(QStringLiteral("cell.png")));
        }
    }
}

} // namespace
