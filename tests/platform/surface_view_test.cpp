/*
 * Drives an EditingSurface through a live SurfaceView and checks that the page on screen and the
 * surface's document model stay in step. The fixture writes a small twin page and a 60x40 picture
 * to a TempDrive, then creates and shows an 800x600 view and attaches it to the surface. Each test
 * then loads a page through the surface and waits for the view. Input goes in as Qt test mouse and
 * key events on the view's focus proxy. Results are read from the model (DOM, styles,
 * DocumentHTML) and from the page by running scripts, mostly polled with waitFor because the web
 * engine answers asynchronously.
 */
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/views/surface_view.h"
#include "support/temp_drive.h"
#include "surface_test_support.h"
#include "web_view_test_support.h"
#include "website_probe.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

using namespace veld;
using veld::test::elementRect;
using veld::test::runScript;
using veld::test::waitFor;

namespace {

// Folder of the edited website on the drive. It ends in a backslash so file names can be appended
// directly, and its space is what appears as %20 in the view's picture addresses.
const QString kFolder = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My Shop\\");
// Path of the twin that loadTwin opens; some tests overwrite this file with their own markup
// before loading it themselves.
const QString kTwin = kFolder + QStringLiteral("\u00a7index.htm");

// An editing twin as the editor stores it: a positioned logo, a text field and
// a paragraph of plain text.
QString twinPage()
{
    // The logo's address is absolute, filled in from kFolder through %1. The DIV states a position
    // but no width or height, so its size can only come from the view's layout.
    return test::crlf(QStringLiteral(
        "<HTML><HEAD><TITLE>Shop</TITLE></HEAD>\n"
        "<BODY>\n"
        "<IMG style=\"Z-INDEX: 5; LEFT: 40px; POSITION: absolute; TOP: 50px\" name=logo src=\"%1logo.png\">\n"
        "<DIV style=\"Z-INDEX: 7; LEFT: 238px; POSITION: absolute; TOP: 108px\"><FONT color=#ff0000 face=Arial size=6>Insert Text...</FONT></DIV>\n"
        "<P id=para style=\"Z-INDEX: 8; LEFT: 20px; POSITION: absolute; TOP: 300px\">Plain words here</P>\n"
        "</BODY></HTML>\n")).arg(kFolder);
}

// Each test gets a fresh drive, surface and view. Members are destroyed in reverse order of
// declaration, so the view goes before the surface it is attached to, and the drive goes last.
class SurfaceViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::prepareWebEngine();
        // 60x40 is the size the tests later read back, both as naturalWidth 60 and as the element
        // rect.
        drive.put(kFolder + QStringLiteral("logo.png"), test::pngBytes(60, 40));
        drive.putText(kTwin, twinPage());
        view = std::make_unique<SurfaceView>();
        view->resize(800, 600);
        view->show();
        // From here on the view reflects whatever the surface loads; tests still call loadTwin or
        // LoadDocument before touching the page.
        view->attach(&surface);
    }

    // Loads the twin and waits until the view shows it with its pictures.
    void loadTwin()
    {
        // The spy exists before LoadDocument is called, so a picturesLoaded signal emitted during
        // or right after the load is not missed.
        QSignalSpy pictures(view.get(), &SurfaceView::picturesLoaded);
        // LoadDocument returns 0 on success. The wait needs both the model shown and the pictures
        // loaded, so callers can measure element rects at once.
        ASSERT_EQ(surface.LoadDocument(kTwin), 0u);
        ASSERT_TRUE(waitFor([&] { return view->showsModel() && !pictures.isEmpty(); }));
    }

    QWebEnginePage *page() const { return view->page(); }
    // Mouse and key events go to the focus proxy, the widget that receives the page's input,
    // rather than to the view itself.
    QWidget *input() const { return view->focusProxy(); }
    // value(0) yields a null element when nothing is named logo; the delete test relies on this
    // through isNull.
    HtmlElement logo() const { return surface.DOM().getElementsByName(QStringLiteral("logo")).value(0); }
    // Read fresh on each call, so polling lambdas see the model's latest inline style.
    QString style() const { return logo().style().cssText(); }

    test::TempDrive drive;
    EditingSurface surface;
    std::unique_ptr<SurfaceView> view;
};

} // namespace

// Covers three paths: a click on a picture makes a Control selection of it, a click in text gives
// a collapsed caret, and the view supplies a size for an element whose markup has none.
TEST_F(SurfaceViewTest, ClickingAPictureSelectsItAndThePictureComesThroughTheDriveMap)
{
    loadTwin();
    // The picture was read from the drive through the scheme handler.
    ASSERT_TRUE(waitFor([&] {
        // A naturalWidth of 60 shows that the bytes came from the drive, since SetUp wrote the PNG
        // 60 pixels wide.
        return runScript(page(), QStringLiteral("document.querySelector('img').naturalWidth")).toInt() == 60;
    }));
    // Checked with startsWith because more may follow the file name. Backslashes become slashes,
    // and the space becomes %20.
    EXPECT_TRUE(runScript(page(), QStringLiteral("document.querySelector('img').src"))
                    .toString()
                    .startsWith(QLatin1String("veld-file:///C:/Vantomar_Folder/Vantomar/My%20Shop/logo.png")));

    const QRect r = elementRect(page(), QStringLiteral("img"));
    // The rect equals the picture's own size, so its center lies on the picture.
    ASSERT_EQ(r.size(), QSize(60, 40));
    QTest::mouseClick(input(), Qt::LeftButton, {}, r.center());
    ASSERT_TRUE(waitFor([&] { return surface.DOM().selection().type() == QLatin1String("Control"); }));
    EXPECT_EQ(surface.DOM().selection().createRange().commonParentElement().name(), QStringLiteral("logo"));

    // A click in text places the caret in that text (a caret alone counts as no selection).
    const QRect para = elementRect(page(), QStringLiteral("#para"));
    // 30 pixels in from the paragraph's left edge, at mid-height, lands inside the words of the
    // paragraph.
    QTest::mouseClick(input(), Qt::LeftButton, {}, QPoint(para.left() + 30, para.center().y()));
    ASSERT_TRUE(waitFor([&] {
        const TextRange caret = surface.DOM().selection().createRange();
        return !caret.isControlRange() && caret.parentElement().id() == QLatin1String("para");
    }));
    // A caret with nothing selected reports the type None, not Text.
    EXPECT_EQ(surface.DOM().selection().type(), QStringLiteral("None"));
    EXPECT_TRUE(surface.DOM().selection().createRange().isCollapsed());

    // The text field's size, which its page text does not give, was measured by the view.
    const HtmlElement field = surface.DOM().getElementsByTagName(QStringLiteral("DIV")).value(0);
    // Both values must become positive. The model's markup gives this DIV no size, so the numbers
    // can only come from the view.
    EXPECT_TRUE(waitFor([&] { return field.offsetWidth() > 0 && field.offsetHeight() > 0; }));
}

// Moves the picture, resizes it, then tries to move it while locked, checking the style text, the
// serialized HTML and the page each time.
TEST_F(SurfaceViewTest, DraggingAndPullingAHandleChangeTheStyleAndTheViewFollowsTheModel)
{
    loadTwin();
    // The spy is set before the drag, so the DisplayChanged raised by the move is recorded.
    QSignalSpy changes(&surface, &EditingSurface::DisplayChanged);
    const QRect r = elementRect(page(), QStringLiteral("img"));

    // Two moves of 15 pixels make a drag of 30. The logo starts at LEFT 40, so the model should
    // end at 40 + 30 = 70, with TOP still 50.
    QTest::mousePress(input(), Qt::LeftButton, {}, r.center());
    QTest::mouseMove(input(), r.center() + QPoint(15, 0));
    QTest::mouseMove(input(), r.center() + QPoint(30, 0));
    QTest::mouseRelease(input(), Qt::LeftButton, {}, r.center() + QPoint(30, 0));
    ASSERT_TRUE(waitFor([&] { return style().contains(QLatin1String("LEFT: 70px")); })) << style().toStdString();
    EXPECT_TRUE(style().contains(QLatin1String("TOP: 50px")));
    // The serialized twin keeps the property order of the original attribute: Z-INDEX, LEFT,
    // POSITION, TOP.
    EXPECT_TRUE(surface.DocumentHTML().contains(
        QStringLiteral("<IMG style=\"Z-INDEX: 5; LEFT: 70px; POSITION: absolute; TOP: 50px\" name=logo")));
    EXPECT_TRUE(waitFor([&] { return !changes.isEmpty(); }));
    // The page follows the model: the picture's left edge moved by the same 30 pixels.
    EXPECT_TRUE(waitFor([&] { return elementRect(page(), QStringLiteral("img")).left() == r.left() + 30; }));

    // The bottom-right handle sizes the picture.
    ASSERT_TRUE(waitFor([&] { return view->showsModel(); }));
    // The handle is found by its class and data-dir attribute, and it is only looked up once the
    // view shows the model again after the move.
    const QRect handle = elementRect(page(), QStringLiteral(".veld-handle[data-dir=se]"));
    ASSERT_FALSE(handle.isEmpty());
    QTest::mousePress(input(), Qt::LeftButton, {}, handle.center());
    // Pulling the handle by (10, 5) should grow the 60x40 picture to 70x45, while its LEFT stays
    // at 70.
    QTest::mouseMove(input(), handle.center() + QPoint(10, 5));
    QTest::mouseRelease(input(), Qt::LeftButton, {}, handle.center() + QPoint(10, 5));
    ASSERT_TRUE(waitFor([&] { return style().contains(QLatin1String("WIDTH: 70px")); })) << style().toStdString();
    EXPECT_TRUE(style().contains(QLatin1String("HEIGHT: 45px")));
    EXPECT_TRUE(style().contains(QLatin1String("LEFT: 70px")));

    // A locked element refuses the move: the view puts it back where the model has it.
    ASSERT_TRUE(surface.ExecCommand(decmd::LOCK_ELEMENT).isValid());
    ASSERT_TRUE(waitFor([&] { return view->showsModel(); }));
    const QRect locked = elementRect(page(), QStringLiteral("img"));
    QTest::mousePress(input(), Qt::LeftButton, {}, locked.center());
    // A (25, 25) drag on the locked picture must leave both its page rect and its LEFT value
    // unchanged.
    QTest::mouseMove(input(), locked.center() + QPoint(25, 25));
    QTest::mouseRelease(input(), Qt::LeftButton, {}, locked.center() + QPoint(25, 25));
    EXPECT_TRUE(waitFor([&] { return view->showsModel() && elementRect(page(), QStringLiteral("img")) == locked; }));
    EXPECT_TRUE(style().contains(QLatin1String("LEFT: 70px")));
}

// Dragged out past the page's left and top edges, an element stops at them:
// out of sight it could not be taken again.
TEST_F(SurfaceViewTest, AnElementDraggedPastThePageEdgesStopsAtThem)
{
    loadTwin();
    const QPoint from = elementRect(page(), QStringLiteral("img")).center();
    QTest::mousePress(input(), Qt::LeftButton, {}, from);
    // Moving by (-60, -70) from the center would put the picture at LEFT 40 - 60 = -20 and TOP 50
    // - 70 = -20. Both values are expected to stop at 0.
    QTest::mouseMove(input(), from + QPoint(-30, -35));
    QTest::mouseMove(input(), from + QPoint(-60, -70));
    QTest::mouseRelease(input(), Qt::LeftButton, {}, from + QPoint(-60, -70));
    ASSERT_TRUE(waitFor([&] { return style().contains(QLatin1String("LEFT: 0px")); })) << style().toStdString();
    EXPECT_TRUE(style().contains(QLatin1String("TOP: 0px")));
    // The page shows the picture in the top-left corner as well.
    EXPECT_TRUE(waitFor([&] { return elementRect(page(), QStringLiteral("img")).topLeft() == QPoint(0, 0); }));
}

// Keys typed into the view must reach the model, survive SaveDocument, and then appear on the page
// as the model holds them.
TEST_F(SurfaceViewTest, TypingIntoATextFieldReachesTheSavedTwin)
{
    loadTwin();
    const QRect field = elementRect(page(), QStringLiteral("font"));
    QTest::mouseClick(input(), Qt::LeftButton, {}, field.center());
    ASSERT_TRUE(waitFor([&] {
        return surface.DOM().selection().createRange().parentElement().tagName() == QLatin1String("FONT");
    }));
    // End must move the caret to the end of the field's text node; a caret left anywhere else
    // fails the offset check below.
    QTest::keyClick(input(), Qt::Key_End);
    ASSERT_TRUE(waitFor([&] {
        const TextRange caret = surface.DOM().selection().createRange();
        return caret.start().node && caret.start().offset == 14; // after "Insert Text..."
    }));

    // Typing ' Hellox' and then Backspace leaves ' Hello', and ' & co' follows. The model
    // serializes the ampersand as &amp;.
    QTest::keyClicks(input(), QStringLiteral(" Hellox"));
    QTest::keyClick(input(), Qt::Key_Backspace);
    QTest::keyClicks(input(), QStringLiteral(" & co"));
    const QString typed = QStringLiteral("<FONT color=#ff0000 face=Arial size=6>Insert Text... Hello &amp; co</FONT>");
    ASSERT_TRUE(waitFor([&] { return surface.DocumentHTML().contains(typed); }))
        << surface.DocumentHTML().toStdString();

    // SaveDocument returns 0 on success; the file on the drive must then hold the same escaped
    // text.
    ASSERT_EQ(surface.SaveDocument(), 0u);
    EXPECT_TRUE(files::readAllText(kTwin).contains(typed));
    // The view shows what the model holds.
    EXPECT_TRUE(waitFor([&] {
        // textContent decodes the entity, so the page shows a plain ampersand.
        return runScript(page(), QStringLiteral("document.querySelector('font').textContent")).toString()
               == QLatin1String("Insert Text... Hello & co");
    }));
}

// A word is selected with the keyboard in the view, Bold is applied through the model, and Ctrl+B
// in the view toggles it off again.
TEST_F(SurfaceViewTest, FormattingActsOnTheWordTheUserSelected)
{
    loadTwin();
    // The user puts the caret in the paragraph and selects "words" with the keyboard.
    const QRect para = elementRect(page(), QStringLiteral("#para"));
    QTest::mouseClick(input(), Qt::LeftButton, {}, QPoint(para.left() + 30, para.center().y()));
    ASSERT_TRUE(waitFor([&] { return surface.DOM().selection().createRange().parentElement().id() == QLatin1String("para"); }));
    // Home and then six Right presses skip 'Plain ', which is six characters. Five Shift+Right
    // presses then select the five letters of 'words'.
    QTest::keyClick(input(), Qt::Key_Home);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(input(), Qt::Key_Right);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(input(), Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([&] {
        return surface.DOM().selection().type() == QLatin1String("Text")
               && surface.DOM().selection().createRange().text() == QLatin1String("words");
    })) << surface.DOM().selection().createRange().text().toStdString();

    // The toolbar's Bold.
    ASSERT_TRUE(surface.ExecCommand(decmd::BOLD).isValid());
    // BOLD wraps the selected text in STRONG in the model's HTML.
    EXPECT_TRUE(surface.DocumentHTML().contains(QStringLiteral("<STRONG>words")));
    EXPECT_TRUE(waitFor([&] {
        // The '||{}' keeps the script from throwing while no STRONG exists on the page yet.
        // textContent is then undefined, so the check simply fails until the page catches up.
        return runScript(page(), QStringLiteral("(document.querySelector('#para strong')||{}).textContent"))
                   .toString()
                   .startsWith(QLatin1String("words"));
    }));

    // The same from the keyboard, on the view's selection: Ctrl+B toggles it off.
    ASSERT_TRUE(waitFor([&] { return view->showsModel(); }));
    // Ctrl+B acts on the selection the view holds; the toggle is seen as the STRONG tag leaving
    // the model.
    QTest::keyClick(input(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return !surface.DocumentHTML().contains(QLatin1String("<STRONG>")); }))
        << surface.DocumentHTML().toStdString();
}

// The ShowContextMenu handler fills the menu, the view shows it, and the index of the chosen item
// comes back through ContextMenuAction.
TEST_F(SurfaceViewTest, RightClickRaisesShowContextMenuAndShowsTheMenuTheHandlerSet)
{
    loadTwin();
    QList<int> chosen;
    QObject::connect(&surface, &EditingSurface::ShowContextMenu, [&](int, int) {
        // Labels and flags are parallel lists. The flag 2 on Paste is the one the test expects to
        // appear as a disabled item.
        surface.SetContextMenu({QStringLiteral("Cut"), QStringLiteral("Paste"), QStringLiteral("Image Size")},
                               {0, 2, 0});
    });
    QObject::connect(&surface, &EditingSurface::ContextMenuAction, [&](int i) { chosen << i; });

    const QRect r = elementRect(page(), QStringLiteral("img"));
    QTest::mouseClick(input(), Qt::RightButton, {}, r.center());
    // contextMenu is tested for null before isVisible is read, since no menu may exist until the
    // first one is built.
    ASSERT_TRUE(waitFor([&] { return view->contextMenu() && view->contextMenu()->isVisible(); }));
    // The right press selected the picture first, as the handler expects.
    EXPECT_EQ(surface.DOM().selection().createRange().commonParentElement().name(), QStringLiteral("logo"));

    const QList<QAction *> actions = view->contextMenu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Paste"));
    EXPECT_FALSE(actions[1]->isEnabled());
    // The item runs once the menu is done with the click.
    actions[2]->trigger();
    // The reported index is the item's position in the list given to SetContextMenu: 2 for the
    // third label.
    EXPECT_TRUE(waitFor([&] { return chosen == QList<int>{2}; })) << chosen.size();
}

// Delete removes a picture held as a Control selection, and Ctrl+Z pressed in the view brings it
// back into the model.
TEST_F(SurfaceViewTest, DeleteRemovesTheElementPickedAsAWholeAndUndoBringsItBack)
{
    loadTwin();
    QTest::mouseClick(input(), Qt::LeftButton, {}, elementRect(page(), QStringLiteral("img")).center());
    ASSERT_TRUE(waitFor([&] { return surface.DOM().selection().type() == QLatin1String("Control"); }));
    QTest::keyClick(input(), Qt::Key_Delete);
    // The element leaves the model, where the named lookup turns null, and then the page.
    ASSERT_TRUE(waitFor([&] { return logo().isNull(); }));
    EXPECT_TRUE(waitFor([&] { return runScript(page(), QStringLiteral("document.querySelectorAll('img').length")).toInt() == 0; }));

    // Ctrl+Z reaches the model's undo through the view.
    const QRect para = elementRect(page(), QStringLiteral("#para"));
    // A click in the paragraph leaves the view with a text caret before Ctrl+Z is sent.
    QTest::mouseClick(input(), Qt::LeftButton, {}, QPoint(para.left() + 30, para.center().y()));
    ASSERT_TRUE(waitFor([&] { return surface.DOM().selection().createRange().parentElement().id() == QLatin1String("para"); }));
    QTest::keyClick(input(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return !logo().isNull(); }));
}

// Edits made on the model directly, not through the view, must still appear on the page, and a
// relative picture address must resolve against the loaded page's folder.
TEST_F(SurfaceViewTest, ChangesMadeByTheSystemAreShown)
{
    loadTwin();
    // collapse(false) moves the range to the body's end, so pasteHTML appends the new picture
    // there.
    TextRange end = surface.DOM().body().createTextRange();
    end.collapse(false);
    ASSERT_TRUE(end.pasteHTML(QStringLiteral("<IMG style=\"Z-INDEX: 9; LEFT: 5px; POSITION: absolute; TOP: 5px\" "
                                             "name=mc2 src=\"logo.png\">")));
    // A style change made on the model moves the logo to top 80 on the page.
    logo().style().setProperty(QStringLiteral("TOP"), QStringLiteral("80px"));
    EXPECT_TRUE(waitFor([&] {
        return runScript(page(), QStringLiteral("document.querySelectorAll('img').length")).toInt() == 2
               && elementRect(page(), QStringLiteral("img[name=logo]")).top() == 80;
    }));
    // A relative address is read beside the page.
    EXPECT_TRUE(waitFor([&] {
        // mc2 names logo.png relatively, so it should resolve to the 60-wide picture in kFolder.
        return runScript(page(), QStringLiteral("document.querySelector('img[name=mc2]').naturalWidth")).toInt() == 60;
    }));

    // Two pages alike but for their folder: the same relative address names each folder's picture.
    const QString relativePage = QStringLiteral("<HTML><BODY><IMG name=rel src=\"logo.png\"><P>Other page</P></BODY></HTML>");
    const QString other = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Other\\");
    // The other folder's picture is 30x20, so the loaded width tells which folder the relative
    // address reached.
    drive.put(other + QStringLiteral("logo.png"), test::pngBytes(30, 20));
    drive.putText(kFolder + QStringLiteral("\u00a7_4_Rel.htm"), relativePage);
    drive.putText(other + QStringLiteral("\u00a7_4_Rel.htm"), relativePage);
    // The two pages are loaded in turn into the same surface; the expected width is 60 for kFolder
    // and 30 for the other folder.
    for (const auto &[page, width] : {std::pair{kFolder, 60}, std::pair{other, 30}}) {
        ASSERT_EQ(surface.LoadDocument(page + QStringLiteral("\u00a7_4_Rel.htm")), 0u);
        // width is captured by copy because structured bindings cannot be captured in C++17.
        // this->page() calls the fixture method, which the loop variable page hides.
        EXPECT_TRUE(waitFor([&, width = width] {
            return view->showsModel()
                   && runScript(this->page(), QStringLiteral("document.querySelector('img').naturalWidth")).toInt() == width;
        })) << page.toStdString();
    }
}

// Not a timing assertion: the time is written to the test log.
TEST_F(SurfaceViewTest, APageOfAHundredPositionedPicturesAppears)
{
    // A hundred different picture files, each read through the drive map.
    QString body;
    // Lays out a ten-by-ten grid: picture i goes to column i % 10 and row i / 10. For example, i =
    // 23 lands at LEFT 210px and TOP 100px. Each file gets its own hue, i * 3, so no two files are
    // alike.
    for (int i = 0; i < 100; ++i) {
        const QString picture = kFolder + QStringLiteral("media\\img\\pic%1.png").arg(i);
        drive.put(picture, test::pngBytes(60, 40, QColor::fromHsv(i * 3, 200, 200)));
        // %1 appears twice, so the Z-index and the name share the value i + 1, which names the
        // pictures mc1 to mc100.
        body += QStringLiteral("<IMG style=\"Z-INDEX: %1; LEFT: %2px; POSITION: absolute; TOP: %3px\" name=mc%1 "
                               "src=\"%4\">\r\n")
                    .arg(i + 1)
                    .arg((i % 10) * 70)
                    .arg((i / 10) * 50)
                    .arg(picture);
    }
    const QString big = kFolder + QStringLiteral("\u00a7_4_Gallery.htm");
    drive.putText(big, QStringLiteral("<HTML><HEAD></HEAD><BODY>\r\n") + body + QStringLiteral("</BODY></HTML>\r\n"));
    // The twin is loaded first, so the clock measures only the switch to the gallery and not the
    // view's first start.
    loadTwin(); // the view is up and showing a page

    // The spies are created after loadTwin, so signals from the twin's load are not counted.
    QSignalSpy shown(view.get(), &SurfaceView::rendered);
    QSignalSpy pictures(view.get(), &SurfaceView::picturesLoaded);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(surface.LoadDocument(big), 0u);
    ASSERT_TRUE(waitFor([&] { return view->showsModel() && !shown.isEmpty(); }));
    const qint64 shownMs = clock.elapsed();
    ASSERT_TRUE(waitFor([&] { return view->showsModel() && !pictures.isEmpty(); }));
    const qint64 picturesMs = clock.elapsed();
    // All 100 pictures must report the width 60 they were written with, so none was missed.
    EXPECT_EQ(runScript(page(), QStringLiteral("Array.prototype.filter.call(document.body.getElementsByTagName('img'),"
                                               "function(i){return i.naturalWidth===60;}).length"))
                  .toInt(),
              100);
    std::cout << "[ timing   ] 100 positioned pictures: page shown " << shownMs << " ms, pictures loaded "
              << picturesMs << " ms after LoadDocument" << std::endl;
    // RecordProperty puts both times into the gtest report as well as onto standard output.
    RecordProperty("shown_ms", int(shownMs));
    RecordProperty("pictures_ms", int(picturesMs));
}

// Show-borders and show-details are display aids: they outline table cells and positioned elements
// on the page only, and the model's HTML must not change.
TEST_F(SurfaceViewTest, TheViewPropertiesShowTableBordersAndPositionedElements)
{
    drive.putText(kTwin, test::crlf(QStringLiteral(
                             "<HTML><BODY>\n"
                             "<TABLE id=grid border=0><TR><TD id=cell>One</TD></TR></TABLE>\n"
                             "<P id=para style=\"Z-INDEX: 8; LEFT: 20px; POSITION: absolute; TOP: 300px\">Plain</P>\n"
                             "</BODY></HTML>\n")));
    ASSERT_EQ(surface.LoadDocument(kTwin), 0u);
    ASSERT_TRUE(waitFor([&] { return view->showsModel(); }));
    // Snapshot of the model, compared at the end to show that the outlines never reached the
    // document.
    const QString page0 = surface.DocumentHTML();
    const auto outline = [&](const char *id) {
        return runScript(page(), QStringLiteral("getComputedStyle(document.getElementById('%1')).outlineStyle")
                                     .arg(QLatin1String(id)))
            .toString();
    };
    // With both properties off, neither element has an outline.
    EXPECT_EQ(outline("cell"), QStringLiteral("none"));
    EXPECT_EQ(outline("para"), QStringLiteral("none"));

    // Borders alone outline the borderless table's cell with dots and leave the positioned
    // paragraph untouched.
    surface.setShowBorders(true);
    EXPECT_TRUE(waitFor([&] { return outline("cell") == QStringLiteral("dotted"); })) << outline("cell").toStdString();
    EXPECT_EQ(outline("para"), QStringLiteral("none"));
    // Details add a dashed outline to the absolutely positioned paragraph.
    surface.setShowDetails(true);
    EXPECT_TRUE(waitFor([&] { return outline("para") == QStringLiteral("dashed"); })) << outline("para").toStdString();
    // Turning borders off removes the cell outline while details stay on.
    surface.setShowBorders(false);
    EXPECT_TRUE(waitFor([&] { return outline("cell") == QStringLiteral("none"); }));
    EXPECT_EQ(surface.DocumentHTML(), page0);
}

// The editing view shows the page's own pictures and nothing outside its
// website: not a picture, not a file or a folder in a frame.
TEST_F(SurfaceViewTest, TheEditedPageShowsNothingOutsideItsWebsite)
{
    // A marker text and a picture are placed in a folder beside the website's own folder. Any
    // sight of them on the page would mean an outside file was shown.
    drive.putText(QStringLiteral("C:\\Vantomar_Folder\\Private\\diary.txt"), QStringLiteral("OUTSIDE-FILE-7731"));
    drive.put(QStringLiteral("C:\\Vantomar_Folder\\Private\\face.png"), test::pngBytes(30, 20));
    drive.putText(kTwin, test::crlf(QStringLiteral(
        "<HTML><HEAD><TITLE>Shop</TITLE></HEAD>\n<BODY>\n"
        "<IMG style=\"Z-INDEX: 5; LEFT: 40px; POSITION: absolute; TOP: 50px\" name=logo src=\"%1logo.png\">\n"
        "<IMG style=\"Z-INDEX: 6; LEFT: 140px; POSITION: absolute; TOP: 50px\" name=face src=\"C:\\Vantomar_Folder\\Private\\face.png\">\n"
        "<IFRAME style=\"Z-INDEX: 7; LEFT: 40px; POSITION: absolute; TOP: 150px\" src=\"C:\\Vantomar_Folder\\Private\\diary.txt\"></IFRAME>\n"
        "<IFRAME style=\"Z-INDEX: 8; LEFT: 340px; POSITION: absolute; TOP: 150px\" src=\"C:\\Vantomar_Folder\\Private\\\"></IFRAME>\n"
        "</BODY></HTML>\n")).arg(kFolder));
    ASSERT_EQ(surface.LoadDocument(kTwin), 0u);
    // Both images must be complete, whether loaded or failed, before their widths are compared.
    ASSERT_TRUE(waitFor([&] {
        return view->showsModel()
            && runScript(page(), QStringLiteral("document.images.length == 2 && document.images[0].complete "
                                                "&& document.images[1].complete")).toBool();
    }));
    // Gives the frames time to load, since an absence can only be asserted after they had a chance
    // to appear.
    test::settleEvents(500);
    // 60 for the site's own logo, and 0 for the outside picture, which must stay unloaded.
    EXPECT_EQ(runScript(page(), QStringLiteral("document.images[0].naturalWidth + '|' + document.images[1].naturalWidth")).toString(),
              QStringLiteral("60|0"));
    EXPECT_EQ(test::timesShown(page(), QStringLiteral("OUTSIDE-FILE-7731")), 0);
    // No folder listing may appear either, since a listing would show the picture's file name.
    EXPECT_EQ(test::timesShown(page(), QStringLiteral("face.png")), 0);
}
