// Select All and Undo as the user meets them in the editing view: real keys
// and clicks on a page of many elements, the page file checked after saving.
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/views/surface_view.h"
#include "support/temp_drive.h"
#include "surface_test_support.h"
#include "web_view_test_support.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using namespace veld;
using veld::test::elementRect;
using veld::test::runScript;
using veld::test::waitFor;

namespace {

const QString kFolder = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Bakery\\");
const QString kPage = kFolder + QStringLiteral("\u00a7_4_News.htm");

// A page as the editor builds it: a banner, a picture, a button, a menu, two
// text boxes and a line of unpositioned text.
QString newsPage()
{
    return test::crlf(QStringLiteral(
        "<HTML><HEAD><TITLE>Bakery - News</TITLE></HEAD>\n"
        "<BODY>\n"
        "<IMG style=\"Z-INDEX: 1; LEFT: 0px; WIDTH: 600px; POSITION: absolute; TOP: 0px; HEIGHT: 60px\" name=banner src=\"%1banner.png\">\n"
        "<IMG style=\"Z-INDEX: 2; LEFT: 420px; WIDTH: 60px; POSITION: absolute; TOP: 90px; HEIGHT: 40px\" name=mc1 src=\"%1bread.png\">\n"
        "<A href=\"_4_Shop.htm\"><IMG style=\"Z-INDEX: 3; LEFT: 420px; POSITION: absolute; TOP: 160px\" name=pu1 src=\"%1bread.png\"></A>\n"
        "<DIV style=\"Z-INDEX: 4; LEFT: 10px; WIDTH: 120px; POSITION: absolute; TOP: 300px\" name=menu1><A href=\"_4_Shop.htm\">Shop</A><BR><A href=\"\u00e7index.htm\">Home</A></DIV>\n"
        "<DIV style=\"Z-INDEX: 5; LEFT: 20px; WIDTH: 300px; POSITION: absolute; TOP: 90px\" name=mt1><FONT face=Arial size=5>Fresh bread every morning</FONT></DIV>\n"
        "<DIV style=\"Z-INDEX: 6; LEFT: 20px; WIDTH: 300px; POSITION: absolute; TOP: 200px\" name=mt2><FONT face=Arial size=3>Open from seven</FONT></DIV>\n"
        "<P id=plain style=\"MARGIN-TOP: 420px\">Plain words below</P>\n"
        "</BODY></HTML>\n")).arg(kFolder);
}

class SurfaceEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::prepareWebEngine();
        drive.put(kFolder + QStringLiteral("banner.png"), test::pngBytes(600, 60));
        drive.put(kFolder + QStringLiteral("bread.png"), test::pngBytes(60, 40, Qt::yellow));
        drive.putText(kPage, newsPage());
        view = std::make_unique<SurfaceView>();
        view->resize(800, 600);
        view->show();
        view->attach(&surface);
        QSignalSpy pictures(view.get(), &SurfaceView::picturesLoaded);
        ASSERT_EQ(surface.LoadDocument(kPage), 0u);
        ASSERT_TRUE(waitFor([&] { return view->showsModel() && !pictures.isEmpty(); }));
        loaded = surface.DocumentHTML();
    }

    QWebEnginePage *page() const { return view->page(); }
    QWidget *input() const { return view->focusProxy(); }
    QString html() const { return surface.DocumentHTML(); }

    // Clicks into the text of an element and waits until the model has the caret there.
    void clickInto(const QString &selector, const QString &parentTag)
    {
        const QRect r = elementRect(page(), selector);
        ASSERT_FALSE(r.isEmpty()) << selector.toStdString();
        QTest::mouseClick(input(), Qt::LeftButton, {}, QPoint(r.left() + 20, r.center().y()));
        ASSERT_TRUE(waitFor([&] {
            const TextRange caret = surface.DOM().selection().createRange();
            return !caret.isControlRange() && caret.isCollapsed() && caret.parentElement().tagName() == parentTag;
        })) << selector.toStdString();
    }

    // The page text shows `text` and the view shows the model again.
    bool shows(const QString &text)
    {
        return waitFor([&] { return html().contains(text) && view->showsModel(); });
    }

    test::TempDrive drive;
    EditingSurface surface;
    std::unique_ptr<SurfaceView> view;
    QString loaded;
};

} // namespace

TEST_F(SurfaceEditingTest, CtrlAInATextBoxSelectsItsTextAndTypingKeepsEveryOtherElementInTheSavedPage)
{
    clickInto(QStringLiteral("div[name=mt1] font"), QStringLiteral("FONT"));
    QTest::keyClick(input(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] {
        return surface.DOM().selection().createRange().text() == QLatin1String("Fresh bread every morning");
    })) << surface.DOM().selection().createRange().text().toStdString();
    // The view shows the box's text selected, and nothing beyond it.
    EXPECT_TRUE(waitFor([&] {
        return runScript(page(), QStringLiteral("String(document.getSelection())")).toString()
               == QLatin1String("Fresh bread every morning");
    }));

    QTest::keyClicks(input(), QStringLiteral("Cakes too"));
    const QString typed = QStringLiteral("<FONT face=Arial size=5>Cakes too</FONT>");
    ASSERT_TRUE(shows(typed)) << html().toStdString();

    ASSERT_EQ(surface.SaveDocument(), 0u);
    QString expected = loaded;
    expected.replace(QStringLiteral("<FONT face=Arial size=5>Fresh bread every morning</FONT>"), typed);
    EXPECT_EQ(files::decodeAnsi(drive.bytes(kPage)).toStdString(), expected.toStdString());
}

TEST_F(SurfaceEditingTest, CtrlAOutsideAnyElementSelectsThePageAndOneUndoGivesItBack)
{
    clickInto(QStringLiteral("#plain"), QStringLiteral("P"));
    QTest::keyClick(input(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] {
        const TextRange r = surface.DOM().selection().createRange();
        const surface::NodePtr body = surface.DOM().body().node();
        return r.start().node == body && r.start().offset == 0 && r.end().node == body
               && r.end().offset == int(body->children.size());
    }));
    EXPECT_TRUE(waitFor([&] {
        const QString shown = runScript(page(), QStringLiteral("String(document.getSelection())")).toString();
        return shown.contains(QLatin1String("Fresh bread")) && shown.contains(QLatin1String("Plain words"));
    }));

    // Typing over it empties the page; one Ctrl+Z brings all of it back.
    QTest::keyClicks(input(), QStringLiteral("Oops"));
    ASSERT_TRUE(waitFor([&] { return surface.DOM().getElementsByTagName(QStringLiteral("IMG")).isEmpty()
                                     && html().contains(QLatin1String("Oops")) && view->showsModel(); }));
    QTest::keyClick(input(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return html() == loaded; })) << html().toStdString();
    EXPECT_TRUE(waitFor([&] {
        return runScript(page(), QStringLiteral("document.querySelectorAll('img').length")).toInt() == 3;
    }));
}

// A typed word (a Backspace in it too), and a selection replaced by typed
// letters, are one step each; Redo gives each back as one step.
TEST_F(SurfaceEditingTest, OneUndoTakesBackOneTypedRunAndRedoMirrorsIt)
{
    clickInto(QStringLiteral("div[name=mt2] font"), QStringLiteral("FONT"));
    QTest::keyClick(input(), Qt::Key_End);
    QTest::keyClicks(input(), QStringLiteral(" til latx"));
    QTest::keyClick(input(), Qt::Key_Backspace);
    QTest::keyClicks(input(), QStringLiteral("e"));
    const QString word = QStringLiteral(">Open from seven til late</FONT>");
    ASSERT_TRUE(shows(word)) << html().toStdString();
    const QString afterWord = html();

    QTest::keyClick(input(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return html() == loaded && view->showsModel(); })) << html().toStdString();
    QTest::keyClick(input(), Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return html() == afterWord && view->showsModel(); })) << html().toStdString();

    // "seven" selected with the keyboard and typed over.
    clickInto(QStringLiteral("div[name=mt2] font"), QStringLiteral("FONT"));
    QTest::keyClick(input(), Qt::Key_Home);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(input(), Qt::Key_Right);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(input(), Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([&] { return surface.DOM().selection().createRange().text() == QLatin1String("seven"); }))
        << surface.DOM().selection().createRange().text().toStdString();
    QTest::keyClicks(input(), QStringLiteral("eight"));
    const QString replaced = QStringLiteral(">Open from eight til late</FONT>");
    ASSERT_TRUE(shows(replaced)) << html().toStdString();
    const QString afterReplace = html();

    QTest::keyClick(input(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return html() == afterWord && view->showsModel(); })) << html().toStdString();
    QTest::keyClick(input(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([&] { return html() == afterReplace && view->showsModel(); })) << html().toStdString();
    // Two undos: the replacement, then the word; the page as it was loaded.
    QTest::keyClick(input(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(input(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return html() == loaded && view->showsModel(); })) << html().toStdString();
    EXPECT_EQ(surface.QueryStatus(decmd::UNDO), decmd::Disabled);
}

// Undo gives back the selection the user had with the page: after typing over
// a text box's text and one Ctrl+Z, that text is selected again, so a second
// Ctrl+A stays in the box instead of taking the whole page.
TEST_F(SurfaceEditingTest, UndoAfterTypingOverATextBoxSelectsItsTextAgainAndCtrlAStaysInTheBox)
{
    const QString boxText = QStringLiteral("Fresh bread every morning");
    const auto selected = [&] { return surface.DOM().selection().createRange().text(); };
    clickInto(QStringLiteral("div[name=mt1] font"), QStringLiteral("FONT"));
    QTest::keyClick(input(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return selected() == boxText; })) << selected().toStdString();
    QTest::keyClicks(input(), QStringLiteral("Cakes"));
    ASSERT_TRUE(shows(QStringLiteral(">Cakes</FONT>"))) << html().toStdString();

    QTest::keyClick(input(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return html() == loaded && view->showsModel(); })) << html().toStdString();
    EXPECT_EQ(selected().toStdString(), boxText.toStdString());
    EXPECT_TRUE(waitFor([&] {
        return runScript(page(), QStringLiteral("String(document.getSelection())")).toString() == boxText;
    }));

    QTest::keyClick(input(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(input(), QStringLiteral("Pies"));
    const QString typed = QStringLiteral("<FONT face=Arial size=5>Pies</FONT>");
    ASSERT_TRUE(shows(typed)) << html().toStdString();
    QString expected = loaded;
    expected.replace(QStringLiteral("<FONT face=Arial size=5>Fresh bread every morning</FONT>"), typed);
    EXPECT_EQ(html().toStdString(), expected.toStdString());

    // Redo after an Undo puts the caret back behind the typed letters.
    QTest::keyClick(input(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return html() == loaded && view->showsModel(); })) << html().toStdString();
    QTest::keyClick(input(), Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return html() == expected && view->showsModel(); })) << html().toStdString();
    const TextRange caret = surface.DOM().selection().createRange();
    EXPECT_TRUE(caret.isCollapsed());
    EXPECT_EQ(caret.parentElement().tagName().toStdString(), "FONT");
    EXPECT_EQ(caret.start().offset, 4);
}

// A text box emptied with Ctrl+A and Backspace keeps its font for what is
// typed next, whether or not Ctrl+A is pressed again in it.
TEST_F(SurfaceEditingTest, CtrlAInAnEmptiedTextBoxKeepsItsFontForTheLettersTypedNext)
{
    for (const bool againCtrlA : {false, true}) {
        SCOPED_TRACE(againCtrlA ? "Ctrl+A again" : "typing at once");
        clickInto(QStringLiteral("div[name=mt2] font"), QStringLiteral("FONT"));
        QTest::keyClick(input(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&] {
            return surface.DOM().selection().createRange().text() == QLatin1String("Open from seven");
        }));
        QTest::keyClick(input(), Qt::Key_Backspace);
        ASSERT_TRUE(shows(QStringLiteral("name=mt2><FONT face=Arial size=3></FONT></DIV>"))) << html().toStdString();
        if (againCtrlA)
            QTest::keyClick(input(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(input(), QStringLiteral("Soon"));
        const QString typed = QStringLiteral("<FONT face=Arial size=3>Soon</FONT>");
        ASSERT_TRUE(shows(typed)) << html().toStdString();
        QString expected = loaded;
        expected.replace(QStringLiteral("<FONT face=Arial size=3>Open from seven</FONT>"), typed);
        EXPECT_EQ(html().toStdString(), expected.toStdString());

        // Select All between them ends the step of the Backspace.
        for (int undo = againCtrlA ? 2 : 1; undo > 0; --undo)
            ASSERT_TRUE(surface.ExecCommand(decmd::UNDO).isValid());
        ASSERT_TRUE(waitFor([&] { return html() == loaded && view->showsModel(); })) << html().toStdString();
    }
}

// A click on the page beside every element puts the caret into the page's own
// text, whatever element the file holds first (the e-mail and download
// dialogs write theirs right after <BODY>): what is typed shows and is saved
// there, never inside a link or a positioned element.
TEST_F(SurfaceEditingTest, TypingAfterAClickOnEmptyPageLandsInThePageTextOutsideTheFirstElement)
{
    struct Case {
        const char *what;
        const char *first; // %1: the website's folder
    };
    const Case cases[] = {
        {"e-mail picture link",
         "<A href=\"mailto:ann@example.com\"><IMG style=\"Z-INDEX: 7; LEFT: 30px; POSITION: absolute; TOP: 448px\" "
         "border=0 src=\"%1email1.gif\"></A>"},
        {"download picture link",
         "<A href=\"%1Price list.pdf\"><IMG style=\"Z-INDEX: 7; LEFT: 30px; POSITION: absolute; TOP: 448px\" "
         "border=0 src=\"%1down2.gif\"></A>"},
        {"e-mail text link",
         "<DIV style=\"Z-INDEX: 3200; LEFT: 30px; POSITION: absolute; TOP: 448px\"><FONT color=#ff0000 face=Arial "
         "size=6><A href=\"mailto:ann@example.com\">Write to us</A>...</FONT></DIV>"},
        {"text box", "<DIV style=\"Z-INDEX: 3200; LEFT: 30px; POSITION: absolute; TOP: 448px\"><FONT color=#ff0000 "
                     "face=Arial size=6>Insert Text...</FONT></DIV>"},
    };
    drive.put(kFolder + QStringLiteral("email1.gif"), test::pngBytes(40, 30, Qt::blue));
    drive.put(kFolder + QStringLiteral("down2.gif"), test::pngBytes(40, 30, Qt::green));
    const QString other = kFolder + QStringLiteral("\u00a7_4_Contact.htm");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString first = QString::fromLatin1(c.first).arg(kFolder);
        const QString page = test::crlf(QStringLiteral(
            "<HTML><HEAD><TITLE>Bakery - Contact</TITLE></HEAD>\n"
            "<BODY bgcolor=#f4f1ea style=\"MARGIN: 0px\">%1\n"
            "<IMG style=\"Z-INDEX: 1; LEFT: 0px; WIDTH: 600px; POSITION: absolute; TOP: 0px; HEIGHT: 60px\" "
            "name=banner src=\"%2banner.png\">\n"
            "<DIV style=\"Z-INDEX: 2; LEFT: 300px; WIDTH: 200px; POSITION: absolute; TOP: 100px\" name=mt1>"
            "<FONT face=Arial size=3>Open from seven</FONT></DIV>\n"
            "</BODY></HTML>\n")).arg(first, kFolder);
        drive.putText(other, page);
        QSignalSpy complete(&surface, &EditingSurface::DocumentComplete);
        ASSERT_EQ(surface.LoadDocument(other), 0u);
        ASSERT_TRUE(waitFor([&] { return !complete.isEmpty() && view->showsModel(); }));
        const QString before = html();

        // The caret somewhere else first, as the user had it.
        clickInto(QStringLiteral("div[name=mt1] font"), QStringLiteral("FONT"));
        QTest::mouseClick(input(), Qt::LeftButton, {}, QPoint(700, 300));
        QTest::keyClicks(input(), QStringLiteral("Luzem"));
        ASSERT_TRUE(shows(QStringLiteral("Luzem"))) << html().toStdString();

        // In the model and in the view: a text of the body itself, the page otherwise as it was.
        const HtmlElement body = surface.DOM().body();
        const auto typedInBody = [&] {
            for (const surface::NodePtr &n : body.node()->children)
                if (n->kind == surface::NodeKind::Text && n->text.contains(QLatin1String("Luzem")))
                    return true;
            return false;
        };
        EXPECT_TRUE(typedInBody()) << html().toStdString();
        EXPECT_EQ(QString(html()).remove(QStringLiteral("Luzem")).toStdString(), before.toStdString());
        EXPECT_TRUE(waitFor([&] {
            return runScript(view->page(), QStringLiteral(
                "(function(){var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT),t;"
                "while((t=w.nextNode())&&t.data.indexOf('Luzem')<0);"
                "return !!t && t.parentNode===document.body;})()")).toBool();
        }));
        ASSERT_EQ(surface.SaveDocument(), 0u);
        EXPECT_EQ(files::decodeAnsi(drive.bytes(other)).toStdString(), html().toStdString());
        // The word is one step.
        QTest::keyClick(input(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([&] { return html() == before && view->showsModel(); })) << html().toStdString();
    }
}
