// The builder end to end: a menu designed through the dialogs, made with OK,
// the page saved and its published copy opened in the web engine, where every
// item leads to its target; the builder opened again shows what was entered.
#include "menu_builder_fixture.h"

#include "editor/page_save.h"
#include "menu_view_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace veld;
using test::runScript;
using test::waitFor;

namespace {

// A page that records where each navigation goes and lets no outside address load.
class RecordingPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    // Every address asked for, in order, including those refused.
    QList<QUrl> requested;

protected:
    // Only local files load: an outside address is recorded and refused, so the test reads where a
    // click led without going to the network.
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        requested.append(url);
        return url.isLocalFile();
    }
};

class MenuBuilderViewTest : public test::MenuBuilderFixture {
protected:
    // The web engine is prepared before each test of this suite.
    void SetUp() override { test::prepareWebEngine(); }
};

// A website and button pictures named outside the code page of its files.
class OutsideCodePageMenuTest : public test::MenuBuilderFixture {
protected:
    // The fixture gets a site name with letters outside the code page of the site's files.
    OutsideCodePageMenuTest() : MenuBuilderFixture(QStringLiteral("Łódź Café")) {}
    void SetUp() override { test::prepareWebEngine(); }
};

} // namespace

TEST_F(MenuBuilderViewTest, DesignedMenuWorksInTheBrowserAndComesBackInTheBuilder)
{
    ui->onModal(QStringLiteral("frmMenuOrizzont"), [this](QDialog *d) {
        auto *menu = static_cast<frmMenuOrizzont *>(d);
        // mnu_crea_menu_Click opens the builder in create mode.
        EXPECT_FALSE(menu->bManag);
        designMenu(*menu);
        menu->OKButton_Click();
        return menu->result();
    });
    mnu_crea_menu_Click();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    // The placeholder is on the page and, repeated, on every page; every published copy carries the menu.
    EXPECT_TRUE(form.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("cascade-menu.jpg")));
    // Each page's copy whose name starts with § carries the placeholder, and its copy with the _4_
    // prefix carries caricamy(0) exactly once.
    for (const char *name : {"Books", "Music", "Contacts"}) {
        EXPECT_TRUE(text(site + QStringLiteral("§_4_") + QLatin1String(name) + QStringLiteral(".htm"))
                        .contains(QStringLiteral("cascade-menu.jpg"))) << name;
        EXPECT_EQ(text(site + QStringLiteral("_4_") + QLatin1String(name) + QStringLiteral(".htm"))
                      .count(QStringLiteral("caricamy(0)")), 1) << name;
    }
    EXPECT_EQ(text(site + QStringLiteral("index.htm")).count(QStringLiteral("caricamy(0)")), 1);
    for (const char *name : {"button.png", "button-on.png", "vant.css", "menu_items.js", "reference.js", "java_file_fire.js"})
        EXPECT_TRUE(files::fileExists(img + QLatin1String(name))) << name;
    const QString css = text(img + QStringLiteral("vant.css"));
    EXPECT_TRUE(css.contains(QStringLiteral("BACKGROUND-COLOR: #000000; TEXT-ALIGN: center"))) << css.toStdString();
    EXPECT_TRUE(css.contains(QStringLiteral("url(button.png)")));
    // Saving makes _4_Products.htm match the editor page that now carries the menu.
    ASSERT_TRUE(Salvataggio_Doc_Cor()) << ui->boxTexts().join(u'|').toStdString();

    QWebEngineProfile profile;
    QWebEngineView view;
    // The page gets its own profile and has the view as parent, which deletes it with the view.
    auto *page = new RecordingPage(&profile, &view);
    view.setPage(page);
    view.resize(900, 600);
    view.show();
    const QUrl published = QUrl::fromLocalFile(drive.host(site + QStringLiteral("_4_Products.htm")));
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    const struct {
        const char *top;
        const char *sub; // "" for the button itself
        QString target;  // the file name reached, or the outside address asked for
    } targets[] = {
        {"Home", "", QStringLiteral("index.htm")},
        {"Shop", "Our books", QStringLiteral("_4_Books.htm")},
        {"Shop", "Music players", QStringLiteral("_4_Music.htm")},
        {"Partner", "", QStringLiteral("http://www.example.org/shop")},
        {"Info", "Contacts", QStringLiteral("_4_Contacts.htm")},
        {"Info", "Łódź office", QStringLiteral("_4_Łódź.htm")},
    };
    // The page is loaded again for each target, since the previous click navigated away from it.
    for (const auto &t : targets) {
        SCOPED_TRACE(std::string(t.top) + " / " + t.sub);
        loaded.clear();
        view.load(published);
        ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
        // cascadeItemPoint finds where a button or sub-item is drawn; a negative x means it was
        // not found, and the page text is printed.
        const QPoint at = test::cascadeItemPoint(view.focusProxy(), page, QString::fromUtf8(t.top), QString::fromUtf8(t.sub));
        ASSERT_GE(at.x(), 0) << text(site + QStringLiteral("_4_Products.htm")).toStdString();
        // Cleared before the click, so the last request can only be the click's.
        page->requested.clear();
        loaded.clear();
        QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(waitFor([&] { return !page->requested.isEmpty(); }));
        const QUrl reached = page->requested.last();
        // An outside address is compared in full; a local target only by file name, which may hold
        // letters like "Łódź".
        if (t.target.startsWith(QStringLiteral("http")))
            EXPECT_EQ(reached.toString(), t.target);
        else
            EXPECT_EQ(reached.fileName(), t.target);
    }

    // Management mode shows every caption, link, colour and font as entered.
    frmMenuOrizzont again;
    // bManag true makes Form_Load read back the menu written above.
    again.bManag = true;
    again.Form_Load();
    const QStringList captions = {QStringLiteral("Home"), QStringLiteral("Shop"), QStringLiteral("Partner"),
                                  QStringLiteral("Info"), {}, {}, {}, {}};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(again.txtVoce[n]->text(), captions[n]) << n;
    EXPECT_EQ(again.txtLinkNascosto[0]->text(), QStringLiteral("index.htm"));
    EXPECT_EQ(again.txtLink[0]->text(), QStringLiteral("index"));
    EXPECT_TRUE(again.txtLink[0]->isVisibleTo(&again));
    // Column 2 holds the outside address as its own link, while column 1, which has sub-items, has
    // none.
    EXPECT_EQ(again.txtLinkNascosto[2]->text(), QStringLiteral("http://www.example.org/shop"));
    EXPECT_TRUE(again.txtLinkNascosto[1]->text().isEmpty());
    EXPECT_EQ(again.lstSottoVoce[1]->count(), 2);
    EXPECT_EQ(again.lstSottoVoce[1]->item(0)->text(), QStringLiteral("Our books"));
    EXPECT_EQ(again.lstSottoVoce[3]->item(1)->text(), QStringLiteral("Łódź office"));
    EXPECT_EQ(again.List[1], (QStringList{QStringLiteral("_4_Books.htm"), QStringLiteral("_4_Music.htm")}));
    EXPECT_EQ(again.List[3], (QStringList{QStringLiteral("_4_Contacts.htm"), QStringLiteral("_4_Łódź.htm")}));
    EXPECT_EQ(again.txtColour[frmMenuOrizzont::Normal]->text(), QStringLiteral("#000000"));
    EXPECT_EQ(again.backColor[frmMenuOrizzont::Normal], 0);
    EXPECT_EQ(again.txtColour[frmMenuOrizzont::TextColor]->text(), QStringLiteral("#123456"));
    EXPECT_EQ(again.txtColour[frmMenuOrizzont::Highlighted]->text(), QStringLiteral("#BFBFBF"));
    EXPECT_EQ(again.txtFontName->text(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(again.txtFontSize->text(), QStringLiteral("12"));
    EXPECT_EQ(again.txtFontStile->text(), QStringLiteral("Italic"));
    EXPECT_EQ(again.txtHeight->text(), QStringLiteral("26"));
    // The pictures come back as copies in the image folder under the names the builder gave them.
    EXPECT_EQ(again.sPicLocal1, img + QStringLiteral("button.png"));
    EXPECT_EQ(again.sPicLocal2, img + QStringLiteral("button-on.png"));
    // Unchecked because this menu uses button pictures.
    EXPECT_FALSE(again.Check1->isChecked());

    // OK in management mode rewrites the same files and leaves the page alone.
    const QString pageBefore = text(site + QStringLiteral("§_4_Products.htm"));
    const QByteArray reference = drive.bytes(img + QStringLiteral("reference.js"));
    again.OKButton_Click();
    EXPECT_EQ(drive.bytes(img + QStringLiteral("reference.js")), reference);
    EXPECT_EQ(text(site + QStringLiteral("§_4_Products.htm")), pageBefore);
}

TEST_F(OutsideCodePageMenuTest, ButtonPicturesShowOnThePageAndComeBackInTheBuilder)
{
    // The test pictures are copied under names outside the code page.
    drive.put(QStringLiteral("C:\\pics\\Żółw.png"), drive.bytes(QStringLiteral("C:\\pics\\Button.png")));
    drive.put(QStringLiteral("C:\\pics\\Żółw On.png"), drive.bytes(QStringLiteral("C:\\pics\\Button On.png")));
    ui->onModal(QStringLiteral("frmMenuOrizzont"), [this](QDialog *d) {
        auto *menu = static_cast<frmMenuOrizzont *>(d);
        designMenu(*menu);
        // Each open-file answer is queued before the click that opens the chooser.
        ui->answerOpenFile(QStringLiteral("C:\\pics\\Żółw.png"));
        menu->Check2_Click();
        ui->answerOpenFile(QStringLiteral("C:\\pics\\Żółw On.png"));
        menu->Check3_Click();
        menu->OKButton_Click();
        return menu->result();
    });
    mnu_crea_menu_Click();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    ASSERT_TRUE(Salvataggio_Doc_Cor()) << ui->boxTexts().join(u'|').toStdString();

    // Both pictures of a button load in the published page.
    test::OffscreenBrowser browser;
    ASSERT_TRUE(browser.open(drive.host(site + QStringLiteral("_4_Products.htm"))));
    for (const char *rule : {".vm-item", ".vm-item:hover"}) {
        SCOPED_TRACE(rule);
        // The script finds the rule by its first selector, loads its background picture relative
        // to the style sheet, and sets shownWidth: -1 while pending, 0 on error, or the picture's
        // width.
        runScript(browser.page(), QStringLiteral(
            "window.shownWidth = -1;"
            "var rule = Array.from(document.styleSheets).flatMap(s => Array.from(s.cssRules))"
            "  .find(r => r.selectorText && r.selectorText.split(',')[0].trim() == '%1');"
            "var picture = new Image();"
            "picture.onload = function() { window.shownWidth = picture.naturalWidth; };"
            "picture.onerror = function() { window.shownWidth = 0; };"
            "picture.src = new URL(rule.style.backgroundImage.slice(5, -2), rule.parentStyleSheet.href).href;")
                                     .arg(QLatin1String(rule)),
                  QWebEngineScript::MainWorld);
        ASSERT_TRUE(waitFor([&] { return runScript(browser.page(), QStringLiteral("window.shownWidth"), QWebEngineScript::MainWorld).toInt() >= 0; }));
        // The loaded picture must have its natural width of 40; on failure the address that was
        // tried is printed.
        EXPECT_EQ(runScript(browser.page(), QStringLiteral("window.shownWidth"), QWebEngineScript::MainWorld).toInt(), 40)
            << runScript(browser.page(), QStringLiteral("picture.src"), QWebEngineScript::MainWorld).toString().toStdString();
    }

    frmMenuOrizzont again;
    again.bManag = true;
    again.Form_Load();
    // The copies are named in lower case with " On" turned into "-on": "Żółw On.png" becomes
    // "żółw-on.png".
    EXPECT_EQ(again.sPicLocal1, img + QStringLiteral("żółw.png"));
    EXPECT_EQ(again.sPicLocal2, img + QStringLiteral("żółw-on.png"));
}
