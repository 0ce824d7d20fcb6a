// The document operations the editor calls on the open page: selection,
// pasting at the end of the body, outerHTML, element geometry, z-order and the
// events.
#include "platform/surface/editing_surface.h"
#include "surface_test_support.h"
#include "support/temp_drive.h"

#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace veld;
using veld::test::crlf;
using veld::test::settle;

namespace {

// The site folder holding the fixture page and its pictures. It ends in a backslash so file names
// append directly, and the expected markup below starts its absolute paths with it, for example
// "C:\\Site\\b.gif".
const QString kSite = QStringLiteral("C:\\Site\\");

// Each test gets a fresh temporary drive, the fixture page written to `page` on that drive, and an
// EditingSurface that has already loaded it.
class SurfaceDom : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The page must be on the drive before LoadDocument reads it. The ASSERT in SetUp stops
        // the test when the load fails, so no test runs on an empty surface.
        drive.putText(page, veld::test::fixturePage());
        ASSERT_EQ(s.LoadDocument(page), surface_error::Ok);
        settle();
    }
    // value(0) gives a null HtmlElement when no element has that name, so a missing name never
    // indexes past the list.
    HtmlElement named(const QString &name) { return s.DOM().getElementsByName(name).value(0); }
    // Returns only the body's inner markup. The offset 6 is the length of "<BODY>", so this works
    // only while the body tag has no attributes, as in the fixture.
    QString body() const
    {
        const QString html = s.DocumentHTML();
        const qsizetype from = html.indexOf(QLatin1String("<BODY>")) + 6;
        return html.mid(from, html.indexOf(QLatin1String("</BODY>")) - from);
    }
    // Selects the first occurrence of a text in the body.
    void selectWords(const QString &words)
    {
        // The range starts over the whole body, and findText narrows it to the first match.
        // select() makes it the document's selection, which is what selection().createRange()
        // reads back. An ASSERT failure returns from this helper only, not from the calling test.
        TextRange r = s.DOM().body().createTextRange();
        ASSERT_TRUE(r.findText(words));
        r.select();
    }

    // Declared before `s`, so the drive is built before the surface and outlives it. `page` reads
    // kSite, a namespace constant, so its order does not matter.
    test::TempDrive drive;
    const QString page = kSite + QStringLiteral("§_4_Fixture.htm");
    EditingSurface s;
};

} // namespace

TEST_F(SurfaceDom, ElementSelectionGivesTheElementAndItsGeometry)
{
    // The spy is attached after SetUp, so it counts only what this test causes.
    QSignalSpy display(&s, &EditingSurface::DisplayChanged);
    EXPECT_EQ(s.DOM().selection().type(), QStringLiteral("None"));
    ASSERT_TRUE(s.selectElementByName(QStringLiteral("mc2")));
    // Selecting an element by name gives a "Control" selection. Selecting words gives "Text".
    EXPECT_EQ(s.DOM().selection().type(), QStringLiteral("Control"));
    // For a control range, commonParentElement is the element itself and parentElement is null.
    // Text ranges below give the reverse.
    const HtmlElement e = s.DOM().selection().createRange().commonParentElement();
    EXPECT_EQ(e.name(), QStringLiteral("mc2"));
    EXPECT_EQ(e.src(), QStringLiteral("C:\\Site\\b.gif"));
    EXPECT_EQ(e.style().zIndex(), QStringLiteral("2"));
    // The expected left 50, top 60, width 80 and height 90 are the fixture's own values for mc2.
    EXPECT_EQ(e.offsetLeft(), 50);
    EXPECT_EQ(e.offsetTop(), 60);
    EXPECT_EQ(e.offsetWidth(), 80);
    EXPECT_EQ(e.offsetHeight(), 90);
    EXPECT_TRUE(s.DOM().selection().createRange().parentElement().isNull());
    // Once pending work has run, the element selection has raised DisplayChanged exactly once.
    settle();
    EXPECT_EQ(display.count(), 1);
    s.DOM().selection().empty();
    EXPECT_EQ(s.DOM().selection().type(), QStringLiteral("None"));
}

TEST_F(SurfaceDom, PictureWithoutSizeTakesItsNaturalSize)
{
    // A 17×9 picture saved as PNG under a .gif name. The expected sizes show the reader goes by
    // the file's content, not its extension.
    QImage picture(17, 9, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The file is first put on the temporary drive, then overwritten through its host path with
    // the PNG bytes.
    drive.put(kSite + QStringLiteral("a.gif"), QByteArray());
    ASSERT_TRUE(picture.save(drive.host(kSite + QStringLiteral("a.gif")), "PNG"));
    const HtmlElement e = named(QStringLiteral("mc1"));
    // mc1 has no size of its own, so it takes the picture's 17×9.
    EXPECT_EQ(e.offsetWidth(), 17);
    EXPECT_EQ(e.offsetHeight(), 9);
    // A size from the page wins; a missing picture gives 0.
    EXPECT_EQ(named(QStringLiteral("mc2")).offsetWidth(), 80);
    // The attribute is changed on the node directly. The next offsetWidth already sees the new
    // path, so the size is read again each time rather than kept.
    e.node()->attributes[e.node()->attributeIndex(u"src")].value = QStringLiteral("C:\\Site\\none.gif");
    EXPECT_EQ(e.offsetWidth(), 0);
    // A relative src (as the button dialogs write it) is read beside the page.
    drive.put(kSite + QStringLiteral("media\\img\\a.gif"), drive.bytes(kSite + QStringLiteral("a.gif")));
    e.node()->attributes[e.node()->attributeIndex(u"src")].value = QStringLiteral("media/img/a.gif");
    EXPECT_EQ(e.offsetWidth(), 17);
    EXPECT_EQ(e.offsetHeight(), 9);
}

TEST_F(SurfaceDom, TextSelectionHasAParentElementAndNoCommonParent)
{
    selectWords(QStringLiteral("big"));
    EXPECT_EQ(s.DOM().selection().type(), QStringLiteral("Text"));
    const TextRange r = s.DOM().selection().createRange();
    EXPECT_EQ(r.text(), QStringLiteral("big"));
    // Calls on the null element are harmless: name() gives an empty string.
    EXPECT_TRUE(r.commonParentElement().isNull());
    EXPECT_EQ(r.commonParentElement().name(), QString());
    // "big" lies inside the fixture's FONT.
    EXPECT_EQ(r.parentElement().tagName(), QStringLiteral("FONT"));
    // Across two elements the parent is the one holding both.
    selectWords(QStringLiteral("Plain link"));
    EXPECT_EQ(s.DOM().selection().createRange().parentElement().id(), QStringLiteral("Para"));
}

TEST_F(SurfaceDom, PasteAtTheEndOfTheBodyKeepsTheOrderOfPasting)
{
    // Each snippet goes in at the body's end. collapse(false) shrinks the range to its end, and
    // select() turns it into the caret.
    for (const QString &snippet : {QStringLiteral("<IMG name=mc3 src=\"C:\\Site\\c.gif\">"),
                                   QStringLiteral("<DIV id=second>two</DIV>")}) {
        TextRange r = s.DOM().body().createTextRange();
        r.collapse(false);
        r.select();
        ASSERT_TRUE(r.pasteHTML(snippet));
    }
    // The IMG comes before the DIV, so the second paste landed after the first, not before it.
    EXPECT_TRUE(body().endsWith(QStringLiteral("text</P>\r\n<IMG name=mc3 src=\"C:\\Site\\c.gif\"><DIV id=second>two</DIV>")))
        << body().toStdString();
    // The caret stands after what was pasted.
    TextRange caret = s.DOM().selection().createRange();
    // Pasting through the selection range inserts at the caret left by the last paste.
    ASSERT_TRUE(caret.pasteHTML(QStringLiteral("<BR>")));
    EXPECT_TRUE(body().endsWith(QStringLiteral("<DIV id=second>two</DIV><BR>")));
}

TEST_F(SurfaceDom, PasteReplacesTheSelectedTextAndSplitsATextNode)
{
    selectWords(QStringLiteral("big"));
    TextRange r = s.DOM().selection().createRange();
    // Replacing "big" splits the text node "Hello big world" into "Hello " and " world" around the
    // B element.
    ASSERT_TRUE(r.pasteHTML(QStringLiteral("<B>large</B>")));
    EXPECT_TRUE(body().contains(QStringLiteral("<FONT face=Arial size=3>Hello <B>large</B> world</FONT>")));
    // Across elements the whole elements inside the range go.
    selectWords(QStringLiteral("Plain link te"));
    r = s.DOM().selection().createRange();
    ASSERT_TRUE(r.pasteHTML(QStringLiteral("New")));
    EXPECT_TRUE(body().contains(QStringLiteral("<P id=Para>Newxt</P>"))) << body().toStdString();
}

TEST_F(SurfaceDom, OuterHtmlReadsAndReplacesAnElement)
{
    // The style is written first, with upper-case properties in the order Z-INDEX, LEFT, POSITION,
    // TOP, followed by name and src.
    EXPECT_EQ(named(QStringLiteral("mc1")).outerHTML(),
              QStringLiteral("<IMG style=\"Z-INDEX: 5; LEFT: 10px; POSITION: absolute; TOP: 20px\" name=mc1 src=\"C:\\Site\\a.gif\">"));

    // The text popup link: the element holding the selection goes inside the anchor.
    selectWords(QStringLiteral("big"));
    // The FONT is wrapped by replacing its outerHTML with an anchor around its own markup.
    HtmlElement font = s.DOM().selection().createRange().parentElement();
    const QString markup = font.outerHTML();
    ASSERT_TRUE(font.setOuterHTML(QStringLiteral("<A href=\"javascript:esempio('_x_Offers.htm');\">") + markup
                                  + QStringLiteral("</A>")));
    EXPECT_TRUE(body().contains(QStringLiteral("<DIV style=\"Z-INDEX: 7; LEFT: 30px; POSITION: absolute; TOP: 40px\">"
                                               "<A href=\"javascript:esempio('_x_Offers.htm');\"><FONT face=Arial size=3>Hello big world</FONT></A></DIV>")))
        << body().toStdString();
    // The old handle is out of the page now and changes nothing.
    const QString after = s.DocumentHTML();
    // The handle points at the replaced FONT, which is no longer in the page. Setting an attribute
    // on it does nothing, and setOuterHTML returns false.
    font.setAttribute(QStringLiteral("size"), QStringLiteral("7"));
    EXPECT_FALSE(font.setOuterHTML(QStringLiteral("<P>x</P>")));
    EXPECT_EQ(s.DocumentHTML(), after);

    // The body cannot be replaced; an id is found without regard to case.
    EXPECT_FALSE(s.DOM().body().setOuterHTML(QStringLiteral("<BODY></BODY>")));
    // "PARA" finds the element whose id is Para.
    HtmlElement para = s.DOM().getElementById(QStringLiteral("PARA"));
    ASSERT_FALSE(para.isNull());
    // One element can be replaced by several. The line end that followed Para stays after them.
    ASSERT_TRUE(para.setOuterHTML(QStringLiteral("<P>one</P><P>two</P>")));
    EXPECT_TRUE(body().contains(QStringLiteral("<P>one</P><P>two</P>\r\n")));
    EXPECT_TRUE(s.DOM().getElementById(QStringLiteral("para")).isNull());
}

TEST_F(SurfaceDom, BodyBackgroundAndAttributes)
{
    HtmlElement b = s.DOM().body();
    EXPECT_EQ(b.background(), QString());
    // A value containing a space is written in quotes.
    b.setBackground(QStringLiteral("C:\\Site\\media\\img\\back one.jpg"));
    EXPECT_TRUE(s.DocumentHTML().contains(QStringLiteral("<BODY background=\"C:\\Site\\media\\img\\back one.jpg\">")));
    // The lower-case tag name finds the A element.
    HtmlElement link = s.DOM().getElementsByTagName(QStringLiteral("a")).value(0);
    // href returns the relative value as the page wrote it.
    EXPECT_EQ(link.href(), QStringLiteral("_4_Other.htm"));
    link.setHref(QStringLiteral("C:\\Site\\§_4_Other.htm"));
    EXPECT_TRUE(s.DocumentHTML().contains(QStringLiteral("<A href=\"C:\\Site\\§_4_Other.htm\">link</A>")));
}

TEST_F(SurfaceDom, ZOrderCommandsOnTheSelectedElement)
{
    struct Case {
        const char *name;
        int command;
        // The order mc1, DIV, mc2 matches the list built in the loop below.
        QList<int> z; // mc1, DIV, mc2 afterwards
    };
    // The fixture starts at mc1 5, DIV 7, mc2 2. BRING_TO_FRONT on mc2 gives 7+1 = 8.
    // BRING_FORWARD on mc1 swaps it with the next higher element, the DIV (5↔7). SEND_BACKWARD on
    // mc1 swaps it with the next lower element, mc2 (5↔2). BRING_ABOVE_TEXT leaves mc2 at 2, since
    // it is already above the text.
    const Case cases[] = {
        {"mc2", decmd::BRING_TO_FRONT, {5, 7, 8}},
        {"mc1", decmd::SEND_TO_BACK, {1, 7, 2}},
        {"mc2", decmd::SEND_TO_BACK, {5, 7, 1}},
        {"mc1", decmd::BRING_FORWARD, {7, 5, 2}},
        {"mc1", decmd::SEND_BACKWARD, {2, 7, 5}},
        {"mc2", decmd::SEND_BELOW_TEXT, {5, 7, -1}},
        {"mc2", decmd::BRING_ABOVE_TEXT, {5, 7, 2}},
    };
    const QString original = s.DocumentHTML();
    for (const Case &c : cases) {
        // Each case starts again from the loaded page, so the cases do not depend on one another.
        s.setDocumentHTML(original);
        ASSERT_TRUE(s.selectElementByName(QString::fromLatin1(c.name)));
        EXPECT_EQ(s.QueryStatus(c.command), decmd::Enabled);
        s.ExecCommand(c.command, decmd::DoDefault);
        const QList<int> z = {named(QStringLiteral("mc1")).style().zIndex().toInt(),
                              s.DOM().getElementsByTagName(QStringLiteral("DIV")).value(0).style().zIndex().toInt(),
                              named(QStringLiteral("mc2")).style().zIndex().toInt()};
        EXPECT_EQ(z, c.z) << c.name << " " << c.command;
    }
    // Below the text, above again: the element goes over everything.
    s.setDocumentHTML(original);
    named(QStringLiteral("mc2")).style().setZIndex(QStringLiteral("-3"));
    ASSERT_TRUE(s.selectElementByName(QStringLiteral("mc2")));
    // Starting from -3, below the text, the element goes over everything: the highest value, 7,
    // plus 1 gives 8.
    s.ExecCommand(decmd::BRING_ABOVE_TEXT);
    EXPECT_EQ(named(QStringLiteral("mc2")).style().zIndex(), QStringLiteral("8"));
    // The new value stands first in the style, as the z-order rule reads it.
    EXPECT_TRUE(s.DocumentHTML().contains(QStringLiteral("<IMG style=\"Z-INDEX: 8; LEFT: 50px;")));
    // Nothing positioned selected: the commands are off and change nothing.
    selectWords(QStringLiteral("Plain"));
    EXPECT_EQ(s.QueryStatus(decmd::BRING_TO_FRONT), decmd::Disabled);
    const QString before = s.DocumentHTML();
    // A refused command returns an invalid QVariant and leaves the document as it was.
    EXPECT_FALSE(s.ExecCommand(decmd::BRING_TO_FRONT).isValid());
    EXPECT_EQ(s.DocumentHTML(), before);
}

TEST_F(SurfaceDom, LockPinsTheElement)
{
    ASSERT_TRUE(s.selectElementByName(QStringLiteral("mc1")));
    EXPECT_EQ(s.QueryStatus(decmd::LOCK_ELEMENT), decmd::Enabled);
    // LOCK_ELEMENT toggles: the first call locks (Latched), the second unlocks (Enabled).
    s.ExecCommand(decmd::LOCK_ELEMENT);
    EXPECT_EQ(s.QueryStatus(decmd::LOCK_ELEMENT), decmd::Latched);
    // A locked element refuses to move, and LEFT stays at 10.
    EXPECT_FALSE(s.moveElement(named(QStringLiteral("mc1")), 1, 2));
    EXPECT_EQ(named(QStringLiteral("mc1")).offsetLeft(), 10);
    // Moved with another element, the locked one holds the other back too.
    const QString held = s.DocumentHTML();
    // The move is all or nothing: mc2, listed first, stays where it was.
    EXPECT_FALSE(s.moveElements({{named(QStringLiteral("mc2")), 3, 4}, {named(QStringLiteral("mc1")), 1, 2}}));
    EXPECT_EQ(s.DocumentHTML(), held);
    s.ExecCommand(decmd::LOCK_ELEMENT);
    EXPECT_EQ(s.QueryStatus(decmd::LOCK_ELEMENT), decmd::Enabled);
    // The values are absolute positions, not offsets: LEFT goes from 10 to 1 and TOP to 2.
    EXPECT_TRUE(s.moveElement(named(QStringLiteral("mc1")), 1, 2));
    EXPECT_EQ(named(QStringLiteral("mc1")).outerHTML(),
              QStringLiteral("<IMG style=\"Z-INDEX: 5; LEFT: 1px; POSITION: absolute; TOP: 2px\" name=mc1 src=\"C:\\Site\\a.gif\">"));

    // Elements moved together come back together with one Undo.
    const QString apart = s.DocumentHTML();
    EXPECT_TRUE(s.moveElements({{named(QStringLiteral("mc2")), 30, 40}, {named(QStringLiteral("mc1")), 31, 42}}));
    EXPECT_EQ(named(QStringLiteral("mc2")).offsetLeft(), 30);
    EXPECT_EQ(named(QStringLiteral("mc1")).offsetTop(), 42);
    // Both elements moved together come back with this single undo step.
    s.ExecCommand(decmd::UNDO);
    EXPECT_EQ(s.DocumentHTML(), apart);
}

TEST_F(SurfaceDom, ViewOperationsChangeTheModelAndRaiseDisplayChanged)
{
    QSignalSpy display(&s, &EditingSurface::DisplayChanged);
    EXPECT_TRUE(s.resizeElement(named(QStringLiteral("mc1")), 40, 30));
    // WIDTH is placed after LEFT and HEIGHT after TOP, in the existing style text.
    EXPECT_EQ(named(QStringLiteral("mc1")).style().cssText(),
              QStringLiteral("Z-INDEX: 5; LEFT: 10px; WIDTH: 40px; POSITION: absolute; TOP: 20px; HEIGHT: 30px"));
    settle();
    EXPECT_EQ(display.count(), 1);

    selectWords(QStringLiteral("world"));
    // The first call replaces the selected "world", and the second adds "!" at the caret.
    EXPECT_TRUE(s.typeText(QStringLiteral("there")));
    EXPECT_TRUE(s.typeText(QStringLiteral("!")));
    EXPECT_TRUE(body().contains(QStringLiteral(">Hello big there!</FONT>")));
    settle();
    // Across both typeText calls the count rose by one only.
    EXPECT_EQ(display.count(), 2);

    // Undo and redo go back and forth over the changes; the typing is one of them.
    EXPECT_EQ(s.QueryStatus(decmd::UNDO), decmd::Enabled);
    // The first undo removes both typings at once and leaves the resize.
    s.ExecCommand(decmd::UNDO);
    EXPECT_TRUE(body().contains(QStringLiteral(">Hello big world</FONT>")));
    EXPECT_TRUE(body().contains(QStringLiteral("WIDTH: 40px")));
    s.ExecCommand(decmd::UNDO);
    EXPECT_FALSE(body().contains(QStringLiteral("WIDTH: 40px")));
    // With the resize also undone, nothing is left to undo.
    EXPECT_EQ(s.QueryStatus(decmd::UNDO), decmd::Disabled);
    s.ExecCommand(decmd::REDO);
    EXPECT_TRUE(body().contains(QStringLiteral("WIDTH: 40px")));
}

TEST_F(SurfaceDom, MouseAndContextMenuEvents)
{
    QSignalSpy over(&s, &EditingSurface::onmouseover);
    QSignalSpy out(&s, &EditingSurface::onmouseout);
    s.mouseOver();
    s.mouseOut();
    EXPECT_EQ(over.count(), 1);
    EXPECT_EQ(out.count(), 1);

    // The handler runs while requestContextMenu emits ShowContextMenu, so the menu is already set
    // when contextMenuTexts is read. The flags pair with the texts; Cut, given 2, cannot be
    // chosen.
    QObject::connect(&s, &EditingSurface::ShowContextMenu, &s, [this](int, int) {
        s.SetContextMenu({QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste")}, {2, 0, 0});
    });
    QSignalSpy action(&s, &EditingSurface::ContextMenuAction);
    s.requestContextMenu(5, 6);
    EXPECT_EQ(s.contextMenuTexts(), QStringList({"Cut", "Copy", "Paste"}));
    EXPECT_FALSE(s.chooseContextMenuItem(0)); // grayed
    // Index 3 is past the three items and is refused.
    EXPECT_FALSE(s.chooseContextMenuItem(3));
    EXPECT_TRUE(s.chooseContextMenuItem(2));
    ASSERT_EQ(action.count(), 1);
    // The signal carries the chosen index, 2 for Paste.
    EXPECT_EQ(action.at(0).at(0).toInt(), 2);
}
