// A picture copied and pasted in the main window on screen, and pages that
// already hold two pictures of one name: the element commands act on the
// picture the user selected, each as one step Undo takes back.
#include "editor/editing_view_fixture.h"

#include "editor/menu_state.h"
#include "support/picture_dialogs_answer.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <functional>

using namespace veld;
using test::waitFor;

namespace {

QString pictureTag(int left, int top, const QString &name, int z)
{
    return QStringLiteral("<IMG style=\"Z-INDEX: %1; LEFT: %2px; WIDTH: 100px; POSITION: absolute; TOP: %3px; HEIGHT: 80px\" "
                          "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\p.gif\" name=%4>\r\n")
        .arg(z)
        .arg(left)
        .arg(top)
        .arg(name);
}

QString pageOf(const QString &pictures)
{
    return QStringLiteral("<HTML><HEAD><TITLE>Shop - Products</TITLE></HEAD>\r\n<BODY>\r\n") + pictures
           + QStringLiteral("<P style=\"MARGIN-TOP: 400px\"><FONT face=Arial size=3>Hello visitors</FONT></P>\r\n</BODY></HTML>");
}

class PastedElementViewTest : public test::MainWindowViewFixture {
protected:
    QList<HtmlElement> pictures() const { return surface()->DOM().getElementsByTagName(QStringLiteral("IMG")); }
    static QRect box(const HtmlElement &e)
    {
        return QRect(e.offsetLeft(), e.offsetTop(), e.offsetWidth(), e.offsetHeight());
    }

    void select(const QString &selector)
    {
        click(centreOf(selector));
        ASSERT_TRUE(waitFor([&] { return surface()->DOM().selection().type() == QLatin1String("Control") && view->showsModel(); }))
            << selector.toStdString();
    }

    // Edit > Image Size with the width typed (the height keeps the proportion).
    void imageSize(const QString &width)
    {
        test::answerImageSize(*ui, width);
        menuItem(form.mnu_dim_imm);
    }
    void imagePosition(const QString &left, const QString &top)
    {
        test::answerImagePosition(*ui, left, top);
        menuItem(form.mnu_pos_imm);
    }
    // The Edit menu opened, then the item clicked.
    void menuItem(QAction *item)
    {
        Edit_Click();
        ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
        item->trigger();
    }
};

TEST_F(PastedElementViewTest, APastedPictureIsNewAndTheCommandsChangeThePictureSelected)
{
    struct Case {
        const char *what;
        QString page;
        std::function<void()> makeSecond; // leaves the second picture on the page
        QString second;                   // its selector in the view
        QRect secondAt;                   // where it stands
    };
    const Case cases[] = {
        {"a copy pasted on the page", pageOf(pictureTag(100, 100, QStringLiteral("mc1"), 2)),
         [&] {
             select(QStringLiteral("img[name=mc1]"));
             key(Qt::Key_C, Qt::ControlModifier);
             click(QPoint(600, 380)); // empty page
             ASSERT_TRUE(waitFor([&] { return surface()->DOM().selection().type() != QLatin1String("Control"); }));
             key(Qt::Key_V, Qt::ControlModifier);
             ASSERT_TRUE(waitFor([&] { return pictures().size() == 2 && view->showsModel(); })) << html().toStdString();
             // Its own name, the next free one, above the original and beside it.
             const HtmlElement copy = named(QStringLiteral("mc2"));
             ASSERT_FALSE(copy.isNull()) << html().toStdString();
             EXPECT_EQ(surface()->DOM().getElementsByName(QStringLiteral("mc1")).size(), 1);
             EXPECT_GT(copy.style().zIndex().toInt(), 2);
         },
         QStringLiteral("img[name=mc2]"), QRect(120, 120, 100, 80)},
        {"a page already holding two pictures of one name",
         pageOf(pictureTag(100, 100, QStringLiteral("mc1"), 2) + pictureTag(300, 100, QStringLiteral("mc1"), 3)),
         [] {}, QStringLiteral("img:nth-of-type(2)"), QRect(300, 100, 100, 80)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (!view) {
            showProducts(c.page);
        } else {
            page(products, c.page);
            openInCreateMode(QStringLiteral("_4_Products.htm"));
        }
        ASSERT_TRUE(waitFor([&] { return html().contains(QStringLiteral("LEFT: 100px")) && view->showsModel(); }));
        c.makeSecond();
        // Where the second stands in the page text does not matter: it is told by its place.
        const auto second = [&] {
            for (const HtmlElement &e : pictures())
                if (box(e).topLeft() != QPoint(100, 100))
                    return box(e);
            return QRect();
        };
        const auto first = [&] {
            for (const HtmlElement &e : pictures())
                if (box(e).topLeft() == QPoint(100, 100))
                    return box(e);
            return QRect();
        };
        ASSERT_EQ(second(), c.secondAt) << html().toStdString();
        const QRect original = first();
        ASSERT_EQ(original, QRect(100, 100, 100, 80));

        select(c.second);
        const QString before = html();
        imageSize(QStringLiteral("50"));
        EXPECT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
        EXPECT_EQ(second(), QRect(c.secondAt.topLeft(), QSize(50, 40)));
        EXPECT_EQ(first(), original);
        EXPECT_EQ(text(products), html()) << "saved as shown";

        // One step back, whole; the same command works again.
        menuItem(form.EditSub[0]);
        EXPECT_EQ(html(), before);
        EXPECT_EQ(surface()->DOM().selection().type(), QStringLiteral("Control"));
        imageSize(QStringLiteral("60"));
        EXPECT_EQ(second(), QRect(c.secondAt.topLeft(), QSize(60, 48)));
        EXPECT_EQ(first(), original);

        const QString sized = html();
        imagePosition(QStringLiteral("500"), QStringLiteral("250"));
        EXPECT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
        EXPECT_EQ(second(), QRect(500, 250, 60, 48));
        EXPECT_EQ(first(), original);
        menuItem(form.EditSub[0]);
        EXPECT_EQ(html(), sized);
        ASSERT_TRUE(waitFor([&] { return view->showsModel(); }));
    }
}

// A picture with a rollover pasted from the clipboard (as copied from another
// page): in the published copy the pointer over the copy swaps the copy's
// picture, and over the original the original's.
TEST_F(PastedElementViewTest, APastedRolloverSwapsItsOwnPictureInThePublishedCopy)
{
    for (const auto &[name, colour] : {std::pair{"off.png", Qt::gray}, std::pair{"on.png", Qt::green}})
        drive.put(site + QStringLiteral("media\\img\\") + QLatin1String(name), test::pngBytes(100, 80, colour));
    const QString rollover = QStringLiteral(
        "<A href=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\\u00E7index.htm\" "
        "onmouseover=\"document.di1.src='media/img/on.png'\" onmouseout=\"document.di1.src='media/img/off.png'\">"
        "<IMG style=\"Z-INDEX: 4; LEFT: 100px; WIDTH: 100px; POSITION: absolute; TOP: 100px; HEIGHT: 80px\" border=0 "
        "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\off.png\" name=di1></A>");
    showProducts(pageOf(rollover + QStringLiteral("\r\n")));
    auto *copied = new QMimeData;
    copied->setHtml(rollover);
    QGuiApplication::clipboard()->setMimeData(copied);
    click(QPoint(600, 380));
    ASSERT_TRUE(waitFor([&] { return surface()->DOM().selection().type() != QLatin1String("Control"); }));
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !named(QStringLiteral("di2")).isNull() && view->showsModel(); })) << html().toStdString();
    EXPECT_EQ(box(named(QStringLiteral("di2"))), QRect(120, 120, 100, 80));
    EXPECT_EQ(box(named(QStringLiteral("di1"))), QRect(100, 100, 100, 80));
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return text(products) == html(); }));

    // The visitor's browser alone on the screen, under the pointer.
    form.hide();
    test::OffscreenBrowser visitor;
    ASSERT_TRUE(visitor.open(drive.host(site + QStringLiteral("_4_Products.htm"))));
    QWebEnginePage *p = visitor.page();
    const auto src = [&](const char *picture) {
        return test::runScript(p, QStringLiteral("(document.getElementsByName('%1')[0]||{}).src||''").arg(QLatin1String(picture)))
            .toString();
    };
    ASSERT_TRUE(src("di2").endsWith(QStringLiteral("off.png"))) << text(site + QStringLiteral("_4_Products.htm")).toStdString();
    ASSERT_TRUE(waitFor([&] {
        return test::runScript(p, QStringLiteral("Array.from(document.images).every(function(i){return i.complete;})")).toBool();
    }));
    const QPoint away(900, 700);
    QTest::mouseMove(visitor.view.focusProxy(), away);
    QTest::mouseMove(visitor.view.focusProxy(), QPoint(170, 160)); // over the copy only
    EXPECT_TRUE(waitFor([&] { return src("di2").endsWith(QStringLiteral("on.png")); })) << src("di2").toStdString();
    EXPECT_TRUE(src("di1").endsWith(QStringLiteral("off.png"))) << src("di1").toStdString();
    QTest::mouseMove(visitor.view.focusProxy(), away);
    EXPECT_TRUE(waitFor([&] { return src("di2").endsWith(QStringLiteral("off.png")); }));
    QTest::mouseMove(visitor.view.focusProxy(), QPoint(110, 105)); // over the original only
    EXPECT_TRUE(waitFor([&] { return src("di1").endsWith(QStringLiteral("on.png")); })) << src("di1").toStdString();

    EXPECT_TRUE(src("di2").endsWith(QStringLiteral("off.png")));
}

TEST_F(PastedElementViewTest, CommandsOnSomethingElseThanAPictureSaySo)
{
    showProducts(pageOf(pictureTag(100, 100, QStringLiteral("mc1"), 2)));
    // The caret in text: the menu item is off; reached another way (the
    // right-click menu), the command says why it does nothing.
    click(centreOf(QStringLiteral("p font")));
    ASSERT_TRUE(waitFor([&] { return surface()->DOM().selection().type() != QLatin1String("Control"); }));
    const QString before = html();
    for (QAction *item : {form.mnu_dim_imm, form.mnu_pos_imm}) {
        SCOPED_TRACE(item->text().toStdString());
        const qsizetype told = ui->boxes().size();
        emit item->triggered(false);
        ASSERT_EQ(ui->boxes().size(), told + 1);
        EXPECT_TRUE(ui->boxTexts().last().startsWith(QStringLiteral("No picture is selected.")))
            << ui->boxTexts().last().toStdString();
        EXPECT_EQ(html(), before);
    }
}

} // namespace
