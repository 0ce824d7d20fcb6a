// The Edit menu's and the editing view's context menu's Select All, Undo and
// Redo on a page shown in the real editing view, driven by real clicks and keys.
#include "editing_view_fixture.h"

#include "editor/menu_state.h"

#include <QAction>
#include <QMenu>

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
        "<P style=\"MARGIN-TOP: 200px\"><FONT face=Arial size=3>Hello visitors</FONT></P>\r\n</BODY></HTML>");
}

class EditMenuViewTest : public test::EditingViewFixture {
protected:
    void SetUp() override
    {
        showProducts(textBoxPage());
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

    // Runs the "Select All" of the view's own right-click menu.
    void contextSelectAll(const QString &selector)
    {
        const QRect r = elementRect(view->page(), selector);
        QTest::mouseClick(input(), Qt::RightButton, {}, QPoint(r.left() + 20, r.center().y()));
        ASSERT_TRUE(waitFor([&] { return view->contextMenu() && view->contextMenu()->isVisible(); }));
        QAction *item = nullptr;
        for (QAction *a : view->contextMenu()->actions())
            if (a->text() == QLatin1String("Select All"))
                item = a;
        ASSERT_TRUE(item && item->isEnabled());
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
        {"context menu", [&](const QString &selector) { contextSelectAll(selector); }},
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
