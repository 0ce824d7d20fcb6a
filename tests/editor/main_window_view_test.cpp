// The main window on screen as the user has it: the keyboard after a save.
#include "editing_view_fixture.h"

#include "editor/command_tables.h"
#include "editor/menu_state.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QToolBar>
#include <functional>

using namespace veld;
using test::elementRect;
using test::waitFor;

namespace {

QString textBoxPage()
{
    return QStringLiteral(
        "<HTML><HEAD><TITLE>Shop - Products</TITLE></HEAD>\r\n<BODY>\r\n"
        "<IMG style=\"Z-INDEX: 2; LEFT: 400px; WIDTH: 100px; POSITION: absolute; TOP: 100px; HEIGHT: 80px\" "
        "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\p.gif\" name=mc1>\r\n"
        "<DIV style=\"Z-INDEX: 3; LEFT: 20px; WIDTH: 300px; POSITION: absolute; TOP: 20px\">"
        "<FONT face=Verdana size=4>Our vegetables</FONT></DIV>\r\n"
        "</BODY></HTML>");
}

class MainWindowViewTest : public test::MainWindowViewFixture {
protected:
    // The caret at the end of the text box's words, by a click and End.
    void caretAtEndOfTheBox()
    {
        click(elementRect(view->page(), QStringLiteral("div font")).topLeft() + QPoint(20, 8));
        ASSERT_TRUE(waitFor([&] { return selection().isCollapsed() && selection().parentElement().tagName() == QLatin1String("FONT"); }));
        key(Qt::Key_End);
    }
    QString withWords(const QString &words) const
    {
        QString page = loaded;
        return page.replace(QStringLiteral(">Our vegetables<"), QStringLiteral(">Our vegetables") + words + u'<');
    }
    bool shows(const QString &text) const { return html() == text && view->showsModel(); }

    QString loaded;
};

TEST_F(MainWindowViewTest, AfterASaveByKeyToolbarOrMenuTheKeysActOnThePage)
{
    showProducts(textBoxPage());
    loaded = html();
    struct Way {
        const char *what;
        std::function<void()> save;
    };
    const Way ways[] = {
        {"Ctrl+S", [&] { key(Qt::Key_S, Qt::ControlModifier); }},
        {"the toolbar's Save",
         [&] {
             QAction *button = toolbarButton(form, QStringLiteral("salva"));
             ASSERT_TRUE(button && button->isEnabled());
             QTest::mouseClick(form.Toolbar1->widgetForAction(button), Qt::LeftButton);
         }},
        {"File > Save", [&] { form.salva->trigger(); }},
    };
    QSignalSpy complete(surface(), &EditingSurface::DocumentComplete);
    QString words;
    for (const Way &way : ways) {
        SCOPED_TRACE(way.what);
        caretAtEndOfTheBox();
        type(QStringLiteral(" Peas"));
        words += QStringLiteral(" Peas");
        ASSERT_TRUE(waitFor([&] { return shows(withWords(words)); })) << html().toStdString();

        complete.clear();
        way.save();
        ASSERT_TRUE(waitFor([&] { return !complete.isEmpty() && view->showsModel(); }));
        ASSERT_EQ(text(products), withWords(words));
        EXPECT_EQ(QApplication::focusWidget(), input());

        // Typed where the caret was, taken back and done again by the keys.
        type(QStringLiteral(" Corn"));
        EXPECT_TRUE(waitFor([&] { return shows(withWords(words + QStringLiteral(" Corn"))); })) << html().toStdString();
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([&] { return shows(withWords(words)); })) << html().toStdString();
        key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([&] { return shows(withWords(words + QStringLiteral(" Corn"))); })) << html().toStdString();
        key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&] { return shows(withWords(words)); })) << html().toStdString();
    }
}

} // namespace
