#include "elements/elements_fixture.h"
#include "editor/editing_view_fixture.h"

#include "common/frm_progress.h"
#include "editor/modes.h"
#include "editor/page_save.h"
#include "elements/geometry_commands.h"
#include "elements/positioned_elements.h"
#include "elements/text_inserts.h"
#include "platform/web_view_test_support.h"
#include "search_visitor.h"
#include "services/search_engine.h"
#include "support/page_picker_answer.h"
#include "support/picture_dialogs_answer.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

using namespace veld;
using test::putSearchEngineFiles;
using test::visitorFinds;
using test::waitFor;

namespace {

QVariant run(QWebEnginePage *page, const QString &script)
{
    return test::runScript(page, script, QWebEngineScript::MainWorld);
}

// A site of 50 pages: page i holds "common", "page<i>", and "even" or "odd";
// every tenth page also "Łódź". The home page holds the search form.
class SearchViewTest : public test::ElementsFixture {
protected:
    void SetUp() override { test::prepareWebEngine(); }
    void visitorSearches();

    explicit SearchViewTest(const QString &siteName = QStringLiteral("Shop")) : ElementsFixture(siteName)
    {
        nTentativiIndice() = 0;
        putSearchEngineFiles(drive);
        form.txtMotoreRicerca = kTxtMotoreRicerca;
        for (int i = 1; i <= 50; ++i) {
            const QString name = QStringLiteral("Page%1").arg(i, 2, 10, QLatin1Char('0'));
            QString words = QStringLiteral("Common words of page%1 and %2").arg(i).arg(i % 2 ? QStringLiteral("odd") : QStringLiteral("even"));
            if (i % 10 == 0)
                words += QStringLiteral(" near &#321;&oacute;d&#378;");
            const QString html = QStringLiteral("<HTML><HEAD><TITLE>") + name + QStringLiteral("</TITLE></HEAD><BODY><FONT face=Arial>")
                                 + words + QStringLiteral("</FONT><P id=which>") + name + QStringLiteral("</P></BODY></HTML>");
            page(site + QStringLiteral("_4_") + name + QStringLiteral(".htm"), html);
        }
        page(site + QStringLiteral("çindex.htm"), QStringLiteral("<HTML><HEAD><TITLE>Home</TITLE></HEAD><BODY></BODY></HTML>"));
        open(site + QStringLiteral("çindex.htm"));
    }
    ~SearchViewTest() override { frmProgress::unload(); }
};

// A website whose name holds blanks and letters outside the western code page.
class SearchViewNonLatinSiteTest : public SearchViewTest {
protected:
    SearchViewNonLatinSiteTest() : SearchViewTest(QStringLiteral("Łódź Shop")) {}
};

TEST_F(SearchViewTest, TypingAWordAndGoListsThePagesThatHoldItAndEachLinkOpensItsPage)
{
    visitorSearches();
}

TEST_F(SearchViewNonLatinSiteTest, TypingAWordAndGoListsThePagesThatHoldItAndEachLinkOpensItsPage)
{
    visitorSearches();
}

// Words added to the open page and saved once with Ctrl+S are in the index at
// once, and a visitor's search finds them.
TEST_F(SearchViewTest, AWordSavedOnceIsFoundByTheVisitorsSearch)
{
    // The home page open in Create mode, as the website commands open it.
    Modalità_edit(QStringLiteral("index.htm"));
    test::settleEvents(50);
    ui->answer(mb::Yes);
    mnu_motore_ricerca_Click();
    ASSERT_EQ(nTentativiIndice(), 0);
    const QString script = site + QStringLiteral("media\\img\\SearchEngine.js");
    ASSERT_FALSE(text(script).contains(QStringLiteral("\"nowe\"")));

    Paste_At_Body_End(QStringLiteral("<FONT face=Arial>Nowe drzewa w Gda&#324;sku</FONT>"));
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(createModeOn(form));
    EXPECT_TRUE(text(site + QStringLiteral("index.htm")).contains(QStringLiteral("Nowe drzewa")));
    const QString index = text(script);
    EXPECT_TRUE(index.contains(QStringLiteral("\"nowe\"")));
    EXPECT_TRUE(index.contains(QStringLiteral("\"gda\\u0144sku\"")));

    test::OffscreenBrowser visitor;
    ASSERT_TRUE(visitor.open(drive.host(site + QStringLiteral("index.htm"))));
    for (const QString &word : {QStringLiteral("nowe"), QString::fromUtf8("Gdańsku")}) {
        SCOPED_TRACE(word.toStdString());
        EXPECT_EQ(visitorFinds(visitor.view, word), QStringList{QStringLiteral("index.htm")});
    }
}

// A page made with the program's own commands and the user's keys: a text box
// with a link and words typed after it, words typed on the page itself, a picture's caption, the date
// and time, the search form. After Ctrl+S the visitor's search finds every
// word the visitor sees and none that only the clock's script holds.
class SearchWordsViewTest : public test::EditingViewFixture {
protected:
    void SetUp() override
    {
        nTentativiIndice() = 0;
        putSearchEngineFiles(drive);
        form.txtMotoreRicerca = kTxtMotoreRicerca;
        files::makeFolder(site + QStringLiteral("media"));
        files::makeFolder(site + QStringLiteral("media\\img"));
        // The page's text only in a text box as Insert > Text-Field makes it,
        // widened and written in.
        showProducts(QString(productsPage())
                         .remove(QStringLiteral("<P><FONT face=Arial size=3>Hello visitors</FONT></P>\r\n"))
                         .replace(QStringLiteral("</BODY>"),
                                  QStringLiteral("<DIV style=\"Z-INDEX: 6; LEFT: 238px; WIDTH: 500px; POSITION: absolute; "
                                                 "TOP: 108px\"><FONT color=#ff0000 face=Arial size=6>Visit the harbour "
                                                 "now</FONT></DIV>\r\n"
                                                 // A script of the page's own, not hidden in a comment.
                                                 "<SCRIPT language=javascript>var ferryTimes = \"zanzibar departures\";</SCRIPT>\r\n"
                                                 "</BODY>")));
    }

    // Waits until the view shows the model and it holds the text.
    bool holds(const QString &text) const
    {
        return waitFor([&] { return html().contains(text) && view->showsModel(); });
    }
};

TEST_F(SearchWordsViewTest, TheVisitorsSearchFindsEveryWordShownAndNoWordOfAScript)
{
    // A text box: one of its words linked, then words typed at its end.
    test::answerPagePicker(*ui, QStringLiteral("HOME PAGE  ; [index]"));
    selectWord(QStringLiteral("harbour"));
    form.Rendi_inter->trigger();
    ASSERT_TRUE(holds(QStringLiteral("<A href=\"index.htm\">harbour</A> now</FONT>"))) << html().toStdString();
    const QRect now = wordRect(QStringLiteral("now"));
    ASSERT_FALSE(now.isEmpty());
    QTest::mouseClick(input(), Qt::LeftButton, {}, now.center());
    ASSERT_TRUE(waitFor([&] { return selection().isCollapsed() && !selection().isControlRange(); }));
    QTest::keyClick(input(), Qt::Key_End);
    QTest::keyClicks(input(), QStringLiteral(" and today"));
    ASSERT_TRUE(holds(QStringLiteral("</A> now and today</FONT>"))) << html().toStdString();

    // Words typed on the page itself, outside every element.
    QTest::mouseClick(input(), Qt::LeftButton, {}, QPoint(700, 300));
    QTest::keyClicks(input(), QStringLiteral("Lighthouse"));
    ASSERT_TRUE(holds(QStringLiteral("Lighthouse<IMG"))) << html().toStdString();

    // A caption for the picture.
    ASSERT_TRUE(surface()->selectElementByName(QStringLiteral("mc1")));
    test::answerImageCaption(*ui, QStringLiteral("Seagulls over the pier"));
    mnu_didascalia_Click();
    ASSERT_TRUE(holds(QStringLiteral("Seagulls over the pier")));

    // The date and time, and the search form.
    ui->answer(mb::Yes);
    mnu_orologio_Click();
    ui->answer(mb::Yes);
    mnu_motore_ricerca_Click();
    ASSERT_TRUE(holds(QStringLiteral("ChiamaMotore")));

    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(nTentativiIndice(), 0);
    const QString published = text(site + QStringLiteral("_4_Products.htm"));
    ASSERT_TRUE(published.contains(QStringLiteral("1900"))) << published.toStdString();
    ASSERT_TRUE(published.contains(QStringLiteral("zanzibar departures"))) << published.toStdString();

    test::OffscreenBrowser visitor;
    ASSERT_TRUE(visitor.open(drive.host(site + QStringLiteral("_4_Products.htm"))));
    struct Case {
        const char *typed;
        QStringList pages;
    };
    const Case cases[] = {
        {"today", {QStringLiteral("_4_Products.htm")}},      // after the text box's last link
        {"harbour", {QStringLiteral("_4_Products.htm")}},    // the link's own word
        {"lighthouse", {QStringLiteral("_4_Products.htm")}}, // on the page itself
        {"seagulls", {QStringLiteral("_4_Products.htm")}},   // the picture's caption
        {"document", {}},                                    // only in the clock's script
        {"1900", {}},
        {"else", {}},
        {"zanzibar", {}},                                    // only in the page's own script
        {"departures", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(visitorFinds(visitor.view, QString::fromLatin1(c.typed)), c.pages);
    }
}

void SearchViewTest::visitorSearches()
{
    ui->answer(mb::Yes);
    mnu_motore_ricerca_Click();
    ASSERT_EQ(nTentativiIndice(), 0);
    ASSERT_TRUE(files::fileExists(site + QStringLiteral("index.htm")));

    QWebEngineProfile profile;
    QWebEngineView view;
    view.setPage(new QWebEnginePage(&profile, &view));
    view.resize(1000, 800);
    view.show();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    auto openHome = [&] {
        loaded.clear();
        view.load(QUrl::fromLocalFile(drive.host(site + QStringLiteral("index.htm"))));
        return waitFor([&] { return !loaded.isEmpty(); }) && loaded.first().first().toBool();
    };
    ASSERT_TRUE(openHome());
    QWebEnginePage *p = view.page();

    struct Case {
        QString typed;
        QStringList pages;
    };
    QStringList even, tenth;
    for (int i = 2; i <= 50; i += 2)
        even << QStringLiteral("_4_Page%1.htm").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 10; i <= 50; i += 10)
        tenth << QStringLiteral("_4_Page%1.htm").arg(i, 2, 10, QLatin1Char('0'));
    const Case cases[] = {
        {QStringLiteral("page7"), {QStringLiteral("_4_Page07.htm")}},
        {QStringLiteral("EVEN"), even},
        {QString::fromUtf8("Łódź"), tenth},
        {QStringLiteral("nowhere"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(visitorFinds(view, c.typed), c.pages);
    }

    // A result link opens its page.
    run(p, QStringLiteral("document.getElementsByName('ricerca')[0].value='page7'; ChiamaMotore();"));
    const QRect link = test::elementRect(p, QStringLiteral(".RisultatoRicerca a"), QWebEngineScript::MainWorld);
    ASSERT_FALSE(link.isEmpty());
    loaded.clear();
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, link.center());
    ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
    EXPECT_EQ(run(p, QStringLiteral("document.getElementById('which').textContent")).toString(), QStringLiteral("Page07"));

    // Enter in the box searches too, without leaving the page.
    ASSERT_TRUE(openHome());
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, test::elementRect(p, QStringLiteral("input[name=ricerca]")).center());
    QTest::keyClicks(view.focusProxy(), QStringLiteral("odd"));
    loaded.clear();
    QTest::keyClick(view.focusProxy(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return run(p, QStringLiteral("document.querySelectorAll('.RisultatoRicerca').length")).toInt() == 25; }));
    EXPECT_TRUE(loaded.isEmpty());
}

} // namespace
