// The main window on screen as the user has it: the keyboard after a save, and
// the status bar after menu commands and at every window width.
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

// A page with one absolutely positioned image named mc1 at left 400, top 100, 100 by 80 pixels,
// and a positioned DIV whose FONT holds the words "Our vegetables". The tests below depend on
// these coordinates and on that text.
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
        // The click lands 20 px right of and 8 px below the FONT box's top-left corner, so it
        // falls within the text. The wait requires a collapsed selection whose parent element is
        // the FONT before End moves the caret.
        click(elementRect(view->page(), QStringLiteral("div font")).topLeft() + QPoint(20, 8));
        ASSERT_TRUE(waitFor([&] { return selection().isCollapsed() && selection().parentElement().tagName() == QLatin1String("FONT"); }));
        key(Qt::Key_End);
    }
    QString withWords(const QString &words) const
    {
        // Builds the expected HTML by inserting the given words right after "Our vegetables" in
        // loaded. loaded must be set from html() first; on an empty loaded the result is empty and
        // no wait on it can pass.
        QString page = loaded;
        return page.replace(QStringLiteral(">Our vegetables<"), QStringLiteral(">Our vegetables") + words + u'<');
    }
    // An exact match of the serialized HTML is required, and view->showsModel() must also hold.
    bool shows(const QString &text) const { return html() == text && view->showsModel(); }

    // The tests read panel 2 as the position, panel 3 as the size and panel 4 as the page name.
    QString panel(int i) const { return form.StatusBar1->panelText(i); }
    static QString position(int left, int top)
    {
        // The two spaces between fields are part of the expected text, e.g. position(440, 120)
        // gives "Position: Horizontal=440  Vertical=120  pixel".
        return QStringLiteral("Position: Horizontal=%1  Vertical=%2  pixel").arg(left).arg(top);
    }

    // The pointer leaves the page for the menus, as it does on the way to one.
    void pointerToTheMenus()
    {
        // A synthetic Leave goes to the input widget and the mouse moves over Tree1. The wait then
        // holds until form.bMouseOverEditor is false, so the menu commands that follow run with
        // the pointer off the page.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(input(), &leave);
        QTest::mouseMove(form.Tree1, form.Tree1->rect().center());
        ASSERT_TRUE(waitFor([&] { return !form.bMouseOverEditor; }));
    }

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
    // The three save routes run in turn on the same page. Each pass appends " Peas" again, so
    // after the n-th pass the box holds n copies of it.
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
    // The spy is cleared before each save, so the wait below sees only the DocumentComplete that
    // follows that save.
    QSignalSpy complete(surface(), &EditingSurface::DocumentComplete);
    QString words;
    for (const Way &way : ways) {
        SCOPED_TRACE(way.what);
        caretAtEndOfTheBox();
        type(QStringLiteral(" Peas"));
        words += QStringLiteral(" Peas");
        // An ASSERT inside the loop ends the whole test, and any save routes still to come are
        // skipped.
        ASSERT_TRUE(waitFor([&] { return shows(withWords(words)); })) << html().toStdString();

        complete.clear();
        way.save();
        ASSERT_TRUE(waitFor([&] { return !complete.isEmpty() && view->showsModel(); }));
        // The file products must hold exactly the expected HTML. Focus must be back on input() so
        // that the keys that follow reach the page.
        ASSERT_EQ(text(products), withWords(words));
        EXPECT_EQ(QApplication::focusWidget(), input());

        // Typed where the caret was, taken back and done again by the keys.
        type(QStringLiteral(" Corn"));
        EXPECT_TRUE(waitFor([&] { return shows(withWords(words + QStringLiteral(" Corn"))); })) << html().toStdString();
        // Ctrl+Z, Ctrl+Y, then Ctrl+Z again leave the box as it was after the save, which is the
        // state the next pass builds on.
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([&] { return shows(withWords(words)); })) << html().toStdString();
        key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([&] { return shows(withWords(words + QStringLiteral(" Corn"))); })) << html().toStdString();
        key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&] { return shows(withWords(words)); })) << html().toStdString();
    }
}

TEST_F(MainWindowViewTest, MenuUndoAndRedoShowWhereTheElementIsNow)
{
    showProducts(textBoxPage());
    const QPoint from = centreOf(QStringLiteral("img[name=mc1]"));
    // The press is at the image centre, then four moves in steps of (10, 5), then the release at
    // +(40, 20). The image ends at left 400 + 40 = 440 and top 100 + 20 = 120, which panel 2 must
    // then show.
    QTest::mousePress(input(), Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(input(), from + QPoint(10 * i, 5 * i));
    QTest::mouseRelease(input(), Qt::LeftButton, {}, from + QPoint(40, 20));
    ASSERT_TRUE(waitFor([&] { return named(QStringLiteral("mc1")).offsetLeft() == 440 && view->showsModel(); }));
    ASSERT_TRUE(waitFor([&] { return panel(2) == position(440, 120); })) << panel(2).toStdString();

    // The pointer is taken off the page before Edit_Click, as it would be when reaching for the
    // menu.
    pointerToTheMenus();
    Edit_Click();
    ASSERT_TRUE(form.EditSub[0]->isEnabled());
    // The undo must move mc1 back to left 400 at once. The status panel is waited for, since it
    // may update later.
    form.EditSub[0]->trigger();
    EXPECT_EQ(named(QStringLiteral("mc1")).offsetLeft(), 400);
    EXPECT_TRUE(waitFor([&] { return panel(2) == position(400, 100); })) << panel(2).toStdString();
    // The size panel keeps 100 by 80 from the image's style, because the move did not resize it.
    EXPECT_EQ(panel(3), QStringLiteral("Size: Width=100  Height=80  pixel"));

    Edit_Click();
    ASSERT_TRUE(form.EditSub[1]->isEnabled());
    form.EditSub[1]->trigger();
    EXPECT_TRUE(waitFor([&] { return panel(2) == position(440, 120); })) << panel(2).toStdString();
}

TEST_F(MainWindowViewTest, EveryPanelShowsWholeAtEveryWindowWidth)
{
    // The window starts at 1600 by 900. Selecting the image fills panel 2 with its original
    // position and panel 4 with the page name.
    showProducts(textBoxPage(), QSize(1600, 900));
    click(centreOf(QStringLiteral("img[name=mc1]")));
    ASSERT_TRUE(waitFor([&] { return panel(2) == position(400, 100); })) << panel(2).toStdString();
    ASSERT_EQ(panel(4), QStringLiteral("Products.htm"));
    // Only the direct QLabel children are taken, and exactly four are required. Panel i maps to
    // panels.at(i - 1), so panels 2 to 4 are the second to fourth labels.
    const QList<QLabel *> panels = form.StatusBar1->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 4);
    // The widths rise and then fall, so the layout is checked both when growing and when
    // shrinking.
    for (const int width : {1600, 1920, 1280, 1000, 800}) {
        SCOPED_TRACE(width);
        form.resize(width, 900);
        ASSERT_TRUE(waitFor([&] { return form.width() == width; }));
        // Once the width has reached the target, pending events are processed so the layout is
        // applied before any geometry is read.
        QCoreApplication::processEvents();
        for (int i = 2; i <= 4; ++i) {
            const QLabel *label = panels.at(i - 1);
            // The label's rectangle in form coordinates must lie inside the form, and the label
            // must be at least as wide as its size hint, so its text is not cut off.
            const QRect shown(label->mapTo(&form, QPoint()), label->size());
            EXPECT_TRUE(label->isVisible()) << i;
            EXPECT_TRUE(form.rect().contains(shown)) << i << ": " << shown.x() << "+" << shown.width();
            EXPECT_GE(label->width(), label->sizeHint().width()) << i;
        }
        // The page name ends at the window's right edge.
        EXPECT_EQ(panels.at(3)->mapTo(&form, QPoint()).x() + panels.at(3)->width(), form.width());
    }
}

TEST_F(MainWindowViewTest, ANewPopupAsksForItsLinkAtTheFirstElementSelected)
{
    // The twin "§_x_Offer.htm" is written before Create mode opens "_x_Offer.htm".
    page(site + QStringLiteral("\u00A7_x_Offer.htm"), textBoxPage());
    showProducts(textBoxPage());
    openInCreateMode(QStringLiteral("_x_Offer.htm"));
    ASSERT_TRUE(waitFor([&] { return surface()->CurrentDocumentPath().endsWith(QStringLiteral("_x_Offer.htm")) && view->showsModel(); }));
    // The popup sizes are set to "0" so the checks below prove they were filled in by the first
    // selection. 100 and 80 are mc1's width and height.
    form.PLarghezzaPop = QStringLiteral("0");
    form.PAltezzaPop = QStringLiteral("0");
    // An empty size panel shows that no element is selected yet.
    ASSERT_TRUE(panel(3).isEmpty());

    click(centreOf(QStringLiteral("img[name=mc1]")));
    ASSERT_TRUE(waitFor([&] { return !ui->boxes().isEmpty(); })) << "no message at the first element selected";
    EXPECT_EQ(ui->boxTexts().first(), QStringLiteral("This new popup must be linked.\r\nWe suggest you to link it now."));
    EXPECT_EQ(form.PLarghezzaPop, QStringLiteral("100"));
    EXPECT_EQ(form.PAltezzaPop, QStringLiteral("80"));
}

} // namespace
