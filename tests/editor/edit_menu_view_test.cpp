// The Edit menu's and the editing view's context menu's Select All, Undo and
// Redo on a page shown in the real editing view, driven by real clicks and keys.
#include "editing_view_fixture.h"

#include "editor/menu_state.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <memory>

using namespace veld;
using test::elementRect;
using test::waitFor;

namespace {

QString textBoxPage()
{
    return QStringLiteral(
        "<HTML><HEAD><TITLE>Shop - Products</TITLE></HEAD>\r\n<BODY>\r\n"
        "<IMG style=\"Z-INDEX: 2; LEFT: 400px; WIDTH: 100px; POSITION: absolute; TOP: 20px; HEIGHT: 80px\" "
        "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\p.gif\" name=mc1>\r\n"
        "<DIV style=\"Z-INDEX: 3; LEFT: 20px; WIDTH: 300px; POSITION: absolute; TOP: 20px\" name=mt1>"
        "<FONT face=Verdana size=4>Our best products</FONT></DIV>\r\n"
        "<DIV style=\"Z-INDEX: 4; LEFT: 420px; POSITION: absolute; TOP: 300px\" name=mt2>"
        "<FONT face=Arial size=3>Open from seven</FONT></DIV>\r\n"
        "<P style=\"MARGIN-TOP: 200px\"><FONT face=Arial size=3>Hello visitors</FONT></P>\r\n</BODY></HTML>");
}

class EditMenuViewTest : public test::EditingViewFixture {
protected:
    void SetUp() override
    {
        test::prepareWebEngine();
        page(products, textBoxPage());
        // The view in the main window, as the program shows it: the window's
        // own keys (Ctrl+S) reach it.
        form.resize(1000, 800);
        view = std::make_unique<SurfaceView>(form.centralWidget());
        view->setGeometry(0, 0, 800, 600);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        view->attach(form.DHTMLEdit1);
        openInCreateMode(QStringLiteral("_4_Products.htm"));
        ASSERT_TRUE(waitFor([&] { return surface()->isLoaded() && view->showsModel(); }));
        loaded = surface()->DocumentHTML();
    }

    void clickInto(const QString &selector)
    {
        const QRect r = elementRect(view->page(), selector);
        ASSERT_FALSE(r.isEmpty()) << selector.toStdString();
        QTest::mouseClick(input(), Qt::LeftButton, {}, QPoint(r.left() + 20, r.center().y()));
        ASSERT_TRUE(waitFor([&] { return selection().isCollapsed() && selection().parentElement().tagName() == QLatin1String("FONT"); }))
            << selector.toStdString();
    }

    bool wholePageSelected() const
    {
        const TextRange r = selection();
        const surface::NodePtr body = surface()->DOM().body().node();
        return r.start().node == body && r.start().offset == 0 && r.end().node == body
               && r.end().offset == int(body->children.size());
    }

    // The Edit menu opens, then its "Select All" is clicked.
    void editMenuSelectAll()
    {
        Edit_Click();
        ASSERT_TRUE(form.EditSub[6]->isEnabled());
        ASSERT_EQ(form.EditSub[6]->text(), QStringLiteral("Select All"));
        form.EditSub[6]->trigger();
    }

    // Runs an item of the view's own right-click menu, opened on what the selector names.
    void contextItem(const QString &selector, const QString &text)
    {
        const QRect r = elementRect(view->page(), selector);
        QTest::mouseClick(input(), Qt::RightButton, {}, QPoint(r.left() + 20, r.center().y()));
        ASSERT_TRUE(waitFor([&] { return view->contextMenu() && view->contextMenu()->isVisible(); }));
        QAction *item = nullptr;
        for (QAction *a : view->contextMenu()->actions())
            if (a->text() == text)
                item = a;
        ASSERT_TRUE(item && item->isEnabled()) << text.toStdString();
        item->trigger();
        view->contextMenu()->close();
    }

    QString loaded;
};

} // namespace

TEST_F(EditMenuViewTest, SelectAllFromTheMenusTakesTheTextBoxOfTheCaretOrElseThePage)
{
    struct Case {
        const char *how;
        std::function<void(const QString &)> selectAll;
    };
    const Case cases[] = {
        {"Edit menu", [&](const QString &) { editMenuSelectAll(); }},
        {"context menu", [&](const QString &selector) { contextItem(selector, QStringLiteral("Select All")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        // The caret in a text box: that box's text.
        clickInto(QStringLiteral("div[name=mt1] font"));
        c.selectAll(QStringLiteral("div[name=mt1] font"));
        ASSERT_TRUE(waitFor([&] { return selection().text() == QLatin1String("Our best products"); }))
            << selection().text().toStdString();
        EXPECT_TRUE(waitFor([&] {
            return test::runScript(view->page(), QStringLiteral("String(document.getSelection())")).toString()
                   == QLatin1String("Our best products");
        }));

        // The caret in unpositioned text: the whole page, as before.
        clickInto(QStringLiteral("p font"));
        c.selectAll(QStringLiteral("p font"));
        EXPECT_TRUE(waitFor([&] { return wholePageSelected(); }));
    }

    // Typing replaces the box's text only; Undo and Redo of the Edit menu take
    // the whole replacement back and forth.
    clickInto(QStringLiteral("div[name=mt1] font"));
    editMenuSelectAll();
    ASSERT_TRUE(waitFor([&] { return selection().text() == QLatin1String("Our best products") && view->showsModel(); }));
    QTest::keyClicks(input(), QStringLiteral("New bread"));
    QString typed = loaded;
    typed.replace(QStringLiteral(">Our best products<"), QStringLiteral(">New bread<"));
    ASSERT_TRUE(waitFor([&] { return html() == typed && view->showsModel(); })) << html().toStdString();

    Edit_Click();
    ASSERT_TRUE(form.EditSub[0]->isEnabled());
    form.EditSub[0]->trigger();
    EXPECT_EQ(html(), loaded);
    Edit_Click();
    ASSERT_TRUE(form.EditSub[1]->isEnabled());
    form.EditSub[1]->trigger();
    EXPECT_EQ(html(), typed);
}

// Ctrl+S saves by way of Browse mode and reads the page again, and so does
// the right-click menu's Copy: the typing before stays undoable, from the keys
// and from the Edit menu.
TEST_F(EditMenuViewTest, CtrlSKeepsTheUndoHistoryOfThePageItSavedAndReadAgain)
{
    const QString box = QStringLiteral("div[name=mt1] font");
    struct Way {
        const char *what;
        std::function<void()> save;
    };
    const Way ways[] = {
        {"Ctrl+S", [&] { QTest::keyClick(input(), Qt::Key_S, Qt::ControlModifier); }},
        {"Copy of the right-click menu",
         [&] {
             QTest::keyClick(input(), Qt::Key_A, Qt::ControlModifier);
             ASSERT_TRUE(waitFor([&] { return !selection().isCollapsed() && view->showsModel(); }));
             contextItem(box, QStringLiteral("Copy"));
         }},
    };
    QSignalSpy complete(surface(), &EditingSurface::DocumentComplete);
    for (const Way &way : ways) {
        SCOPED_TRACE(way.what);
        const QString start = html();
        clickInto(box);
        QTest::keyClick(input(), Qt::Key_End);
        QTest::keyClicks(input(), QStringLiteral(" today"));
        QString typed = start;
        typed.insert(int(start.indexOf(QStringLiteral("</FONT>"), start.indexOf(QStringLiteral("name=mt1>")))),
                     QStringLiteral(" today"));
        ASSERT_TRUE(waitFor([&] { return html() == typed && view->showsModel(); })) << html().toStdString();

        complete.clear();
        way.save();
        ASSERT_TRUE(waitFor([&] { return !complete.isEmpty() && view->showsModel(); }));
        ASSERT_EQ(text(products).toStdString(), typed.toStdString());
        ASSERT_TRUE(form.Modo_edit->isChecked());

        Edit_Click();
        EXPECT_TRUE(form.EditSub[0]->isEnabled());
        QTest::keyClick(input(), Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&] { return html() == start && view->showsModel(); })) << html().toStdString();
        Edit_Click();
        ASSERT_TRUE(form.EditSub[1]->isEnabled());
        form.EditSub[1]->trigger();
        EXPECT_EQ(html(), typed);
        ASSERT_TRUE(waitFor([&] { return view->showsModel(); }));
    }

    // A page that comes back changed (another program wrote it) starts anew.
    page(products, textBoxPage());
    complete.clear();
    ASSERT_EQ(surface()->LoadDocument(products), 0u);
    ASSERT_TRUE(waitFor([&] { return !complete.isEmpty(); }));
    Edit_Click();
    EXPECT_FALSE(form.EditSub[0]->isEnabled());
}

// The status bar gives the size of the element selected; a moved element
// keeps its size through Undo and Redo of the move.
TEST_F(EditMenuViewTest, UndoAndRedoOfAMoveShowTheElementSizeInTheStatusBar)
{
    const QRect r = elementRect(view->page(), QStringLiteral("div[name=mt2]"));
    ASSERT_FALSE(r.isEmpty());
    const QPoint from(r.left() + 2, r.center().y());
    // The box has no size in its style: the view measured it.
    const HtmlElement shown = surface()->DOM().getElementsByName(QStringLiteral("mt2")).value(0);
    ASSERT_GT(shown.offsetWidth(), 0);
    ASSERT_GT(shown.offsetHeight(), 0);
    const QString size =
        QStringLiteral("Size: Width=%1  Height=%2  pixel").arg(shown.offsetWidth()).arg(shown.offsetHeight());
    const auto panel = [&] { return form.StatusBar1->panelText(3); };
    QTest::mousePress(input(), Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(input(), from + QPoint(10 * i, 5 * i));
    QTest::mouseRelease(input(), Qt::LeftButton, {}, from + QPoint(40, 20));
    const HtmlElement box = surface()->DOM().getElementsByName(QStringLiteral("mt2")).value(0);
    ASSERT_TRUE(waitFor([&] { return box.offsetLeft() == 460 && view->showsModel(); })) << html().toStdString();
    ASSERT_TRUE(waitFor([&] { return panel() == size; })) << panel().toStdString();

    for (const Qt::Key key : {Qt::Key_Z, Qt::Key_Y}) {
        SCOPED_TRACE(key == Qt::Key_Z ? "Undo" : "Redo");
        QTest::keyClick(input(), key, Qt::ControlModifier);
        const int left = key == Qt::Key_Z ? 420 : 460;
        ASSERT_TRUE(waitFor([&] {
            const HtmlElement e = surface()->DOM().getElementsByName(QStringLiteral("mt2")).value(0);
            return e.offsetLeft() == left && view->showsModel();
        })) << html().toStdString();
        EXPECT_TRUE(waitFor([&] { return panel() == size; })) << panel().toStdString();
        EXPECT_EQ(surface()->DOM().selection().type(), QStringLiteral("Control"));
    }

    // A move made as the page is read again, before the view measured it: the
    // page Undo brings back knows no size of the box until the view measures it,
    // and the status bar follows that measurement.
    ASSERT_EQ(surface()->LoadDocument(products), 0u);
    ASSERT_TRUE(surface()->moveElement(surface()->DOM().getElementsByName(QStringLiteral("mt2")).value(0), 460, 300));
    ASSERT_TRUE(waitFor([&] {
        const HtmlElement e = surface()->DOM().getElementsByName(QStringLiteral("mt2")).value(0);
        return e.offsetLeft() == 460 && e.offsetWidth() > 0 && view->showsModel();
    }));
    ASSERT_TRUE(surface()->selectElementByName(QStringLiteral("mt2")));
    ASSERT_TRUE(waitFor([&] { return panel() == size; })) << panel().toStdString();
    QTest::keyClick(input(), Qt::Key_Z, Qt::ControlModifier);
    // The box taken again as soon as the page is back, before the view measured it.
    ASSERT_TRUE(waitFor([&] {
        return surface()->DOM().getElementsByName(QStringLiteral("mt2")).value(0).offsetLeft() == 420;
    })) << html().toStdString();
    ASSERT_TRUE(surface()->selectElementByName(QStringLiteral("mt2")));
    ASSERT_TRUE(waitFor([&] {
        return surface()->DOM().getElementsByName(QStringLiteral("mt2")).value(0).offsetWidth() > 0 && view->showsModel();
    }));
    // Measured: the status bar shows it at once.
    EXPECT_TRUE(waitFor([&] { return panel() == size; }, 2000)) << "after Undo of the unmeasured move: " << panel().toStdString();
}
