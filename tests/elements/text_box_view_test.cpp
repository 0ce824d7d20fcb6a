// A text box just made by Insert > Text-Field, written into with real clicks
// and keys in the editing view.
#include "editor/editing_view_fixture.h"

#include "elements/text_inserts.h"

#include <functional>

using namespace veld;
using test::waitFor;

namespace {

class TextBoxViewTest : public test::EditingViewFixture {
protected:
    void SetUp() override
    {
        showProducts(productsPage());
        ui->answer(mb::Yes);
        Ins_Area_Click();
        ASSERT_TRUE(holds(QStringLiteral(">Insert Text...</FONT>")));
        ASSERT_TRUE(waitFor([&] { return !wordRect(QStringLiteral("Insert")).isEmpty(); }));
    }

    bool holds(const QString &text) const
    {
        return waitFor([&] { return html().contains(text) && view->showsModel(); });
    }

    // A click just before the box's first letter, where its text meets its frame.
    QPoint beforeFirstLetter() const
    {
        const QRect r = wordRect(QStringLiteral("Insert"));
        return QPoint(r.left() + 1, r.center().y());
    }

    bool caretInText() const
    {
        return waitFor([&] {
            const TextRange r = selection();
            return r.isCollapsed() && !r.isControlRange() && r.parentElement().tagName() == QLatin1String("FONT");
        });
    }

    void takeBoxWhole()
    {
        const QList<HtmlElement> divs = surface()->DOM().getElementsByTagName(QStringLiteral("DIV"));
        ASSERT_EQ(divs.size(), 1);
        ASSERT_TRUE(surface()->selectElement(divs.first()));
        ASSERT_TRUE(waitFor([&] { return selection().isControlRange() && view->showsModel(); }));
    }
};

// The new box's whole text selected, then typed over: the typing replaces it
// and nothing else.
TEST_F(TextBoxViewTest, TheWholeTextSelectedIsReplacedByWhatIsTyped)
{
    struct Case {
        const char *how;
        std::function<void()> selectAll;
    };
    const Case cases[] = {
        {"from its first letter", [&] {
             QTest::mouseClick(input(), Qt::LeftButton, {}, beforeFirstLetter());
             ASSERT_TRUE(caretInText());
             QTest::keyClick(input(), Qt::Key_End, Qt::ShiftModifier);
         }},
        {"Ctrl+A on the box taken whole", [&] {
             takeBoxWhole();
             QTest::keyClick(input(), Qt::Key_A, Qt::ControlModifier);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        c.selectAll();
        ASSERT_TRUE(waitFor([&] { return selection().text() == QLatin1String("Insert Text...") && view->showsModel(); }))
            << selection().text().toStdString();
        // The keys go where the view shows the selection.
        ASSERT_TRUE(waitFor([&] {
            return test::runScript(view->page(), QStringLiteral("String(document.getSelection())")).toString()
                   == QLatin1String("Insert Text...");
        }));
        QTest::keyClicks(input(), QStringLiteral("Welcome"));
        EXPECT_TRUE(holds(QStringLiteral("size=6>Welcome</FONT></DIV>"))) << html().toStdString();
        EXPECT_TRUE(html().contains(QStringLiteral("Hello visitors"))) << html().toStdString();
        QTest::keyClick(input(), Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(holds(QStringLiteral("size=6>Insert Text...</FONT></DIV>"))) << html().toStdString();
    }
}

// A box taken as a whole: a click on its text puts the caret there; a drag
// from its text still moves it.
TEST_F(TextBoxViewTest, AClickOnTheTextOfABoxTakenWholePutsTheCaretThere)
{
    takeBoxWhole();
    QTest::mouseClick(input(), Qt::LeftButton, {}, beforeFirstLetter());
    ASSERT_TRUE(caretInText());
    QTest::keyClicks(input(), QStringLiteral("Big "));
    EXPECT_TRUE(holds(QStringLiteral(">Big Insert Text...</FONT>"))) << html().toStdString();

    const QRect big = wordRect(QStringLiteral("Big"));
    const QPoint from(big.left() + 1, big.center().y());
    QTest::mousePress(input(), Qt::LeftButton, {}, from);
    for (int dx = 10; dx <= 50; dx += 10)
        QTest::mouseMove(input(), from + QPoint(dx, 0));
    QTest::mouseRelease(input(), Qt::LeftButton, {}, from + QPoint(50, 0));
    EXPECT_TRUE(holds(QStringLiteral("LEFT: 288px"))) << html().toStdString();
}

} // namespace
