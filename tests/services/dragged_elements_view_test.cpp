#include "elements/inserts_fixture.h"

#include "editor/page_save.h"
#include "menus/menu_commands.h"
#include "platform/surface/page_dom.h"
#include "platform/views/surface_view.h"
#include "platform/web_view_test_support.h"
#include "services/protected_pages.h"
#include "services/search_engine.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <memory>

using namespace veld;
using test::runScript;
using test::waitFor;

namespace {

class DraggedElementsViewTest : public test::InsertsFixture {
protected:
    DraggedElementsViewTest()
    {
        putSystemScripts(QStringList(kSearchEngineFiles) << QStringLiteral("Access.js"));
        drive.put(img + QStringLiteral("cascade-menu.jpg"),
                  dataFile(QStringLiteral("Vantomar/Vantomar_System/media/img/cascade-menu.jpg")));
    }
    void SetUp() override { test::prepareWebEngine(); }

    // Every kind of element, each through its own Insert command.
    void insertEveryKind()
    {
        ui->answers({mb::Yes, mb::Yes, mb::Yes});
        Ins_Area_Click();
        Ins_Area_Scorr_Click();
        mnu_orologio_Click();
        choosePicture(QStringLiteral("C:\\pics\\Red Photo.png"));
        mnu_ins_marchio_Click();
        choosePicture(QStringLiteral("C:\\pics\\green.jpg"));
        mnu_ins_marchio1_Click();
        ASSERT_NO_FATAL_FAILURE(insertButtonsAreaAndImages(QStringLiteral("Next")));
        mnu_menu_existing_Click();
        ui->answers({mb::Yes});
        mnu_login_Click();
        ui->answers({mb::Yes});
        mnu_motore_ricerca_Click();
        insertMailAndDownloadLinks();
        insertSoundAndFilm();
        ui->onModal(QStringLiteral("Frm_Ridim_Imm"), [](QDialog *) { return int(QDialog::Rejected); });
        ui->answerOpenFile(QStringLiteral("C:\\files\\intro.swf"));
        mnu_flash_Click();
        ASSERT_TRUE(Salvataggio_Doc_Cor()) << ui->boxTexts().join(u'|').toStdString();
        ASSERT_EQ(ui->boxTexts().size(), 5) << ui->boxTexts().join(u'|').toStdString(); // the five questions
    }

    // The one positioned element of the tag whose markup holds the marker.
    HtmlElement positioned(const QString &tag, const QString &marker) const
    {
        QList<HtmlElement> found;
        for (const HtmlElement &e : form.DHTMLEdit1->DOM().getElementsByTagName(tag))
            if (!e.style().position().isEmpty() && e.outerHTML().contains(marker))
                found << e;
        return found.size() == 1 ? found.first() : HtmlElement();
    }

    // The element's place in the view: where the view shows the node at its
    // path (or what of it a selector names).
    QRect shown(const HtmlElement &e, const QString &inside = QString()) const
    {
        QStringList steps;
        const surface::Node *body = form.DHTMLEdit1->DOM().body().node().get();
        for (const surface::Node *n = e.node().get(); n && n != body; n = n->parent)
            steps.prepend(QString::number(n->indexInParent()));
        const QVariantList r = runScript(view->page(), QStringLiteral(
            "(function(){var e=veldSurface.nodeAt([%1]); if(e && '%2') e=e.querySelector('%2'); if(!e) return [];"
            "var r=e.getBoundingClientRect(); return [r.left,r.top,r.width,r.height];})()")
                                                             .arg(steps.join(u','), inside)).toList();
        if (r.size() != 4)
            return {};
        return QRect(qRound(r[0].toDouble()), qRound(r[1].toDouble()), qRound(r[2].toDouble()), qRound(r[3].toDouble()));
    }

    // The user presses, moves the mouse in steps and lets go.
    void drag(QPoint from, QPoint by)
    {
        QWidget *input = view->focusProxy();
        QTest::mousePress(input, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(input, from + QPoint(by.x() * i / 4, by.y() * i / 4));
        QTest::mouseRelease(input, Qt::LeftButton, {}, from + by);
    }

    // The view showing the open page, every picture loaded.
    void showPage()
    {
        view = std::make_unique<SurfaceView>();
        view->resize(1100, 800);
        view->show();
        QSignalSpy pictures(view.get(), &SurfaceView::picturesLoaded);
        view->attach(form.DHTMLEdit1);
        ASSERT_TRUE(waitFor([&] { return view->showsModel() && !pictures.isEmpty(); }));
    }

    std::unique_ptr<SurfaceView> view;
};

// The style attribute as the page file writes it.
QString styleText(const HtmlElement &e)
{
    static const QRegularExpression style(QStringLiteral("^<[^>]*? style=\"([^\"]*)\""));
    return style.match(e.outerHTML()).captured(1);
}

QString movedStyle(QString style, QPoint from, QPoint by)
{
    style.replace(QStringLiteral("LEFT: %1px").arg(from.x()), QStringLiteral("LEFT: %1px").arg(from.x() + by.x()));
    style.replace(QStringLiteral("TOP: %1px").arg(from.y()), QStringLiteral("TOP: %1px").arg(from.y() + by.y()));
    return style;
}

enum class Grab {
    Body,  // pressed in its middle
    Frame, // a text box: pressed at its left edge
};

struct Kind {
    const char *what;
    const char *tag;
    const char *marker; // what only this element's markup holds
    QPoint place;       // where it stands before the drag
    Grab grab = Grab::Body;
    const char *pressOn = ""; // the part pressed, when not the whole
    const char *partner = ""; // what only the markup of an element that moves with it holds
    const char *partnerTag = "IMG";
    int partnerAbove = 0; // how far above it the partner stands
};

// Apart from each other and from the page's own text box (500, 400; 100 x 50),
// also once moved.
const Kind kKinds[] = {
    {"picture", "IMG", "name=mc1", {20, 20}},
    {"logo", "IMG", "name=mc2", {140, 20}},
    {"button without name", "IMG", "name=ps1", {240, 20}},
    {"print button", "IMG", "name=Tasto_Stampa", {340, 20}},
    {"double image", "IMG", "name=di1", {440, 20}},
    {"active image", "IMG", "name=ia1", {540, 20}},
    {"download link", "IMG", "down2.gif", {760, 20}},
    {"cascade menu placeholder", "IMG", "cascade-menu.jpg", {20, 100}},
    {"text box", "DIV", "Insert Text...", {20, 180}, Grab::Frame},
    {"date and time", "DIV", "Date------and", {320, 180}, Grab::Frame},
    {"e-mail link", "DIV", "mailto:", {560, 180}, Grab::Body, "a"},
    {"scrolling text", "TEXTAREA", "Insert Text...", {20, 260}},
    {"interactive area", "IMG", "name=ai1", {340, 260}},
    // Each with its caption just above it.
    {"search box", "DIV", "form1", {880, 260}, Grab::Body, "", "Search the word", "DIV", 21},
    {"login area", "DIV", "form2", {600, 330}, Grab::Body, "", "Reserved Area", "DIV", 21},
    {"audio", "IMG", "mp3song", {20, 480}},
    {"video", "IMG", "webmclip", {180, 480}},
    {"flash", "IMG", "flashintro", {560, 480}},
    // Its text lies over its picture: the user takes the text.
    {"button with name", "DIV", "Cambia_Imm(", {640, 20}, Grab::Body, "", "name=pu1"},
};

TEST_F(DraggedElementsViewTest, EveryInsertedKindMovesWithTheMouseAndStaysThereAfterSaveAndReopening)
{
    ASSERT_NO_FATAL_FAILURE(insertEveryKind());
    // The inserts put many at the same places: the user spreads them first.
    for (const Kind &k : kKinds) {
        const HtmlElement e = positioned(QLatin1String(k.tag), QLatin1String(k.marker));
        ASSERT_FALSE(e.isNull()) << k.what;
        ASSERT_TRUE(form.DHTMLEdit1->moveElement(e, k.place.x(), k.place.y())) << k.what;
        if (*k.partner) {
            ASSERT_TRUE(form.DHTMLEdit1->moveElement(positioned(QLatin1String(k.partnerTag), QLatin1String(k.partner)),
                                                      k.place.x(), k.place.y() - k.partnerAbove));
        }
    }
    ASSERT_TRUE(Salvataggio_Doc_Cor()) << ui->boxTexts().join(u'|').toStdString();
    const QString before = text(products);
    showPage();

    // A drag across a text box's text selects text: the box stays.
    {
        const HtmlElement box = positioned(QStringLiteral("DIV"), QStringLiteral("Insert Text..."));
        const QRect r = shown(box);
        drag(QPoint(r.left() + 40, r.center().y()), QPoint(40, 30));
        ASSERT_TRUE(waitFor([&] { return form.DHTMLEdit1->DOM().selection().type() == QLatin1String("Text"); }));
        EXPECT_EQ(box.offsetLeft(), 20);
        EXPECT_EQ(box.offsetTop(), 180);
        // Its frame shows, to be taken by; the pointer tells where a press moves it.
        EXPECT_TRUE(waitFor([&] { return test::elementRect(view->page(), QStringLiteral("#veld-overlay > div")) == r; }));
        const auto pointerAt = [&](QPoint at, const QString &shape) {
            QTest::mouseMove(view->focusProxy(), at);
            return waitFor([&] {
                return runScript(view->page(), QStringLiteral("document.documentElement.style.cursor")).toString() == shape;
            });
        };
        EXPECT_TRUE(pointerAt(QPoint(r.left() + 2, r.center().y()), QStringLiteral("move")));
        EXPECT_TRUE(pointerAt(QPoint(r.left() + 40, r.center().y()), QString()));
    }
    // A click on the link of a text box puts the caret into the link's text; a drag moves the box.
    {
        const HtmlElement mail = positioned(QStringLiteral("DIV"), QStringLiteral("mailto:"));
        QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, shown(mail, QStringLiteral("a")).center());
        EXPECT_TRUE(waitFor([&] {
            const TextRange caret = form.DHTMLEdit1->DOM().selection().createRange();
            return !caret.isControlRange() && caret.isCollapsed() && caret.parentElement().tagName() == QLatin1String("A");
        }));
        EXPECT_EQ(QPoint(mail.offsetLeft(), mail.offsetTop()), QPoint(560, 180));
    }

    const QPoint by(40, 30);
    QString expected = before;
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(waitFor([&] { return view->showsModel(); }));
        QList<HtmlElement> moving{positioned(QLatin1String(k.tag), QLatin1String(k.marker))};
        if (*k.partner)
            moving << positioned(QLatin1String(k.partnerTag), QLatin1String(k.partner));
        QStringList styles;
        QList<QPoint> places;
        for (const HtmlElement &e : moving) {
            const QString old = QStringLiteral("style=\"") + styleText(e) + u'"';
            ASSERT_EQ(expected.count(old), 1) << old.toStdString();
            styles << styleText(e);
            places << QPoint(e.offsetLeft(), e.offsetTop());
            expected.replace(old, QStringLiteral("style=\"") + movedStyle(styleText(e), places.last(), by) + u'"');
        }

        const QRect r = shown(moving.first(), QLatin1String(k.pressOn));
        ASSERT_FALSE(r.isEmpty());
        drag(k.grab == Grab::Frame ? QPoint(r.left() + 2, r.center().y()) : r.center(), by);
        for (int i = 0; i < moving.size(); ++i) {
            EXPECT_TRUE(waitFor([&] { return styleText(moving[i]) == movedStyle(styles[i], places[i], by); }))
                << styleText(moving[i]).toStdString();
        }
    }

    // One Undo puts the button back whole, Redo moves it again.
    const auto buttonAt = [&](QPoint p) {
        const HtmlElement text = positioned(QStringLiteral("DIV"), QStringLiteral("Cambia_Imm("));
        const HtmlElement picture = positioned(QStringLiteral("IMG"), QStringLiteral("name=pu1"));
        return text.offsetLeft() == p.x() && text.offsetTop() == p.y() && picture.offsetLeft() == p.x()
               && picture.offsetTop() == p.y();
    };
    ASSERT_TRUE(waitFor([&] { return view->showsModel(); }));
    QTest::keyClick(view->focusProxy(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return buttonAt({640, 20}); }));
    ASSERT_TRUE(waitFor([&] { return view->showsModel(); }));
    QTest::keyClick(view->focusProxy(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return buttonAt({680, 50}); }));

    ASSERT_TRUE(Salvataggio_Doc_Cor()) << ui->boxTexts().join(u'|').toStdString();
    // Nothing else of the page changed.
    EXPECT_EQ(text(products).toStdString(), expected.toStdString());

    // Opened again, the page has and shows each at its new place.
    QSignalSpy complete(form.DHTMLEdit1, &EditingSurface::DocumentComplete);
    open(products);
    ASSERT_TRUE(waitFor([&] { return !complete.isEmpty() && view->showsModel(); }));
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.what);
        const HtmlElement e = positioned(QLatin1String(k.tag), QLatin1String(k.marker));
        EXPECT_EQ(QPoint(e.offsetLeft(), e.offsetTop()), k.place + by);
        EXPECT_TRUE(waitFor([&] { return shown(e).topLeft() == k.place + by; })) << shown(e).topLeft().x() << ","
                                                                                  << shown(e).topLeft().y();
    }
}


// The search box and the login area are a form with its caption above it: a
// drag of either moves both (one Undo puts both back), a click on the caption
// puts the caret into its text, and the caption's frame holds its text.
TEST_F(DraggedElementsViewTest, TheSearchBoxAndTheLoginAreaMoveWithTheirCaptionsAsOneThing)
{
    ui->answers({mb::Yes});
    mnu_login_Click();
    ui->answers({mb::Yes});
    mnu_motore_ricerca_Click();
    struct Pair {
        const char *what;
        const char *form;
        const char *caption;
        QPoint place; // of the caption
    };
    const Pair pairs[] = {
        {"login area", "form2", "Reserved Area", {40, 100}},
        {"search box", "form1", "Search the word", {500, 100}},
    };
    const auto box = [&](const Pair &p) { return positioned(QStringLiteral("DIV"), QLatin1String(p.form)); };
    const auto caption = [&](const Pair &p) { return positioned(QStringLiteral("DIV"), QLatin1String(p.caption)); };
    for (const Pair &p : pairs) {
        ASSERT_FALSE(box(p).isNull() || caption(p).isNull()) << p.what;
        ASSERT_TRUE(form.DHTMLEdit1->moveElements(
            {{caption(p), p.place.x(), p.place.y()}, {box(p), p.place.x(), p.place.y() + 21}}));
    }
    ASSERT_TRUE(Salvataggio_Doc_Cor()) << ui->boxTexts().join(u'|').toStdString();
    showPage();

    const auto pairAt = [&](const Pair &p, QPoint at) {
        return caption(p).offsetLeft() == at.x() && caption(p).offsetTop() == at.y() && box(p).offsetLeft() == at.x()
               && box(p).offsetTop() == at.y() + 21;
    };
    const QPoint by(40, 30);
    for (const Pair &p : pairs) {
        SCOPED_TRACE(p.what);
        // A click on the caption's words: the caret goes there, the frame goes round them.
        const QRect words = shown(caption(p), QStringLiteral("font"));
        ASSERT_FALSE(words.isEmpty());
        QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, words.center());
        EXPECT_TRUE(waitFor([&] {
            const TextRange caret = form.DHTMLEdit1->DOM().selection().createRange();
            return !caret.isControlRange() && caret.isCollapsed() && caret.parentElement().tagName() == QLatin1String("FONT");
        }));
        EXPECT_TRUE(waitFor([&] {
            const QRect frame = test::elementRect(view->page(), QStringLiteral("#veld-overlay > div"));
            return frame.contains(words) && frame.contains(shown(caption(p)));
        })) << words.top() << "," << words.bottom();

        // A drag from the caption's words, then one from the form.
        drag(words.center(), by);
        EXPECT_TRUE(waitFor([&] { return pairAt(p, p.place + by); }));
        EXPECT_EQ(form.DHTMLEdit1->DOM().selection().type(), QStringLiteral("Control"));
        ASSERT_TRUE(waitFor([&] { return view->showsModel(); }));
        drag(shown(box(p)).center(), by);
        EXPECT_TRUE(waitFor([&] { return pairAt(p, p.place + by + by); }));

        // Each drag is one step.
        ASSERT_TRUE(waitFor([&] { return view->showsModel(); }));
        QTest::keyClick(view->focusProxy(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([&] { return pairAt(p, p.place + by); }));
        ASSERT_TRUE(waitFor([&] { return view->showsModel(); }));
        QTest::keyClick(view->focusProxy(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([&] { return pairAt(p, p.place); }));
        ASSERT_TRUE(waitFor([&] { return view->showsModel(); }));
    }
}


} // namespace
