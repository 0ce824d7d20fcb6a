/*
 * Publishes a cascade menu and checks it in a live web engine view. The menu files are written, an
 * edited twin page with a placeholder picture is saved, and the published page is loaded. The test
 * checks that the bar takes the placeholder's place and the builder's height, that hovering Shop
 * opens its sub-items and leaving closes them, and that clicks on sub-items load their pages, a
 * non-ASCII name included. It also checks that Tab and Enter work through the opened list.
 * Positions come from centreOf and pointToSubItem, which give (-1, -1) while an item is not shown.
 */
#include "menu_fixture.h"

#include "editor/page_save.h"
#include "menu_view_support.h"

#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace veld;
using test::runScript;
using test::waitFor;
using test::centreOf;

namespace {

// Fixture with the menu site; SetUp readies the web engine before each test.
class CascadeMenuViewTest : public test::MenuFixture {
protected:
    void SetUp() override { test::prepareWebEngine(); }

    // Writes a target page whose paragraph id=target names it.
    void targetPage(const QString &name)
    {
        page(site + name, QStringLiteral("<HTML><BODY><P id=target>%1</P></BODY></HTML>").arg(name));
    }
};

} // namespace

TEST_F(CascadeMenuViewTest, PublishedPageShowsTheMenuThatOpensOnHoverFollowsClicksAndTakesTheKeyboard)
{
    // Menu files for the three-button menu with an item height of 24, later checked as the
    // computed 24px.
    writeMenuFiles(site, test::threeButtonMenu(), 24);
    for (const char *name : {"index.htm", "_4_Books.htm", "_4_Music.htm", "_4_Contacts.htm"})
        targetPage(QString::fromLatin1(name));
    // A target whose name lies outside Windows-1252.
    targetPage(QStringLiteral("_4_Łódź.htm"));
    // The § page is the edited twin; saving it writes the published _4_Products.htm that the view
    // loads.
    const QString twin = site + QStringLiteral("§_4_Products.htm");
    page(twin, QStringLiteral("<HTML><HEAD><TITLE>Products</TITLE></HEAD>\r\n<BODY>\r\n"
                              "<P>Our products</P>\r\n"
                              "<IMG style=\"Z-INDEX: 3; LEFT: 20px; POSITION: absolute; TOP: 60px\" "
                              "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\cascade-menu.jpg\" name=mn1>\r\n"
                              "</BODY></HTML>\r\n"));
    open(twin);
    ASSERT_TRUE(Salvataggio_Doc_Cor()) << ui->boxTexts().join(u'|').toStdString();
    // The twin keeps its placeholder for editing.
    EXPECT_TRUE(text(twin).contains(QStringLiteral("cascade-menu.jpg")));

    // The profile is declared before the view, so it is destroyed after the page that uses it; the
    // page itself is owned by the view.
    QWebEngineProfile profile;
    QWebEngineView view;
    view.setPage(new QWebEnginePage(&profile, &view));
    view.resize(900, 600);
    view.show();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    const QUrl published = QUrl::fromLocalFile(drive.host(site + QStringLiteral("_4_Products.htm")));
    view.load(published);
    ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
    // The first argument of loadFinished tells whether the load succeeded.
    ASSERT_TRUE(loaded.first().first().toBool());
    QWebEnginePage *p = view.page();

    // The bar stands where the placeholder stood, with the three buttons.
    ASSERT_TRUE(waitFor([&] { return centreOf(p, QStringLiteral(".vm-item"), QStringLiteral("Home")).x() >= 0; }))
        << text(site + QStringLiteral("_4_Products.htm")).toStdString();
    const QVariantList bar = runScript(p, QStringLiteral(
        "(function(){var b=document.querySelector('.vm-bar').getBoundingClientRect();"
        "return [b.left, b.top, Array.from(document.querySelectorAll('.vm-item')).map(function(a){"
        "return a.textContent;}).join('|'), getComputedStyle(document.querySelector('.vm-item')).height];})()")).toList();
    ASSERT_EQ(bar.size(), 4);
    // The bar's top-left corner matches the placeholder's LEFT 20px and TOP 60px within one pixel.
    EXPECT_NEAR(bar[0].toDouble(), 20, 1);
    EXPECT_NEAR(bar[1].toDouble(), 60, 1);
    EXPECT_EQ(bar[2].toString(), QStringLiteral("Home|Shop|Contacts"));
    EXPECT_EQ(bar[3].toString(), QStringLiteral("24px")); // the height from the builder
    // The sub-items are hidden until the pointer comes.
    EXPECT_EQ(centreOf(p, QStringLiteral(".vm-sub-item"), QStringLiteral("Books")), QPoint(-1, -1));

    const QPoint shop = centreOf(p, QStringLiteral(".vm-item"), QStringLiteral("Shop"));
    // Mouse events go to the view's focus proxy, the widget that receives its input.
    QTest::mouseMove(view.focusProxy(), shop);
    ASSERT_TRUE(waitFor([&] { return centreOf(p, QStringLiteral(".vm-sub-item"), QStringLiteral("Books")).x() >= 0; }));
    EXPECT_GE(centreOf(p, QStringLiteral(".vm-sub-item"), QStringLiteral("Łódź maps")).x(), 0);
    // Leaving closes it again.
    QTest::mouseMove(view.focusProxy(), QPoint(850, 550));
    EXPECT_TRUE(waitFor([&] { return centreOf(p, QStringLiteral(".vm-sub-item"), QStringLiteral("Books")).x() < 0; }));

    // A click on a sub-item reaches its page; the name outside Windows-1252 too.
    for (const QString &caption : {QStringLiteral("Music players"), QStringLiteral("Łódź maps")}) {
        SCOPED_TRACE(caption.toStdString());
        // Each caption starts from a fresh load, so a list left open by the previous round does
        // not carry over.
        loaded.clear();
        view.load(published);
        ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
        ASSERT_TRUE(waitFor([&] { return centreOf(p, QStringLiteral(".vm-item"), QStringLiteral("Shop")).x() >= 0; }));
        const QPoint item = test::pointToSubItem(view.focusProxy(), p, QStringLiteral("Shop"), caption);
        ASSERT_GE(item.x(), 0);
        // Cleared again so that only the load the click starts is counted.
        loaded.clear();
        QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, item);
        ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
        EXPECT_EQ(view.url().fileName(), caption == QStringLiteral("Music players") ? QStringLiteral("_4_Music.htm")
                                                                                    : QStringLiteral("_4_Łódź.htm"));
    }

    // The keyboard: Tab reaches each button and, through the opened menu, its sub-items; Enter follows.
    loaded.clear();
    view.load(published);
    ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
    ASSERT_TRUE(waitFor([&] { return centreOf(p, QStringLiteral(".vm-item"), QStringLiteral("Home")).x() >= 0; }));
    view.setFocus();
    // The pointer is moved off the menu so that only the keyboard opens it.
    QTest::mouseMove(view.focusProxy(), QPoint(850, 550));
    const auto focused = [&] { return runScript(p, QStringLiteral("document.activeElement.textContent")).toString(); };
    QStringList reached;
    // Each of the four Tabs waits for focus to leave the last caption and then records the newly
    // focused text; the wait's result is not checked, so a Tab that moves nothing records the same
    // caption twice and the comparison below fails.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(view.focusProxy(), Qt::Key_Tab);
        const QString before = reached.isEmpty() ? QString() : reached.last();
        waitFor([&] { return focused() != before; });
        reached << focused();
    }
    EXPECT_EQ(reached, (QStringList{QStringLiteral("Home"), QStringLiteral("Shop"), QStringLiteral("Books"),
                                    QStringLiteral("Music players")}));
    loaded.clear();
    // Return on the focused sub-item follows its link.
    QTest::keyClick(view.focusProxy(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
    EXPECT_EQ(view.url().fileName(), QStringLiteral("_4_Music.htm"));
}
