// A link made on some words of a text box, and a new line typed after it, as
// the user makes them in the editing view: real clicks and keys, the page file
// checked after the save.
#include "editor/editing_view_fixture.h"
#include "support/page_picker_answer.h"

#include <QAction>

using namespace veld;
using test::runScript;
using test::waitFor;

namespace {

const QString kBox = QStringLiteral("<FONT face=Verdana size=4>Home / <A href=\"_4_Menu.htm\">Our Menu</A> / Contacts / Wine list</FONT>");

QString menuPage()
{
    return QStringLiteral("<HTML><HEAD><TITLE>Shop - Products</TITLE></HEAD>\r\n<BODY>\r\n"
                          "<DIV style=\"Z-INDEX: 3; LEFT: 20px; WIDTH: 600px; POSITION: absolute; TOP: 20px\" name=mt1>%1</DIV>\r\n"
                          "</BODY></HTML>")
        .arg(kBox);
}

class LinkWordsViewTest : public test::EditingViewFixture {
protected:
    void SetUp() override
    {
        showProducts(menuPage());
        test::answerPagePicker(*ui, QStringLiteral("HOME PAGE  ; [index]"));
    }

    QString saved() const { return text(products); }
};

} // namespace

TEST_F(LinkWordsViewTest, LinkToPageOnOneWordKeepsTheOtherLinksAndANewLineAfterItIsNotLinked)
{
    selectWord(QStringLiteral("Contacts"));
    form.Rendi_inter->trigger();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    const QString linked = QStringLiteral("<FONT face=Verdana size=4>Home / <A href=\"_4_Menu.htm\">Our Menu</A> / "
                                          "<A href=\"index.htm\">Contacts</A> / Wine list</FONT>");
    ASSERT_TRUE(waitFor([&] { return saved().contains(linked) && view->showsModel(); })) << saved().toStdString();
    // The view shows both links.
    EXPECT_TRUE(waitFor([&] {
        return runScript(view->page(), QStringLiteral("document.querySelectorAll('a[href]').length")).toInt() == 2;
    }));

    // The caret at the end of the linked word, then Enter and a word typed.
    const QRect word = wordRect(QStringLiteral("Contacts"));
    ASSERT_FALSE(word.isEmpty());
    QTest::mouseClick(input(), Qt::LeftButton, {}, word.center());
    const auto atLinkEnd = [&] {
        const TextRange caret = selection();
        return caret.isCollapsed() && caret.parentElement().tagName() == QLatin1String("A")
               && caret.start().offset == 8;
    };
    for (int i = 0; i < 8 && !waitFor(atLinkEnd, 300); ++i)
        QTest::keyClick(input(), Qt::Key_Right);
    ASSERT_TRUE(atLinkEnd()) << "the caret did not reach the end of the link";
    QTest::keyClick(input(), Qt::Key_Return);
    QTest::keyClicks(input(), QStringLiteral("Map"));
    const QString typed = QStringLiteral("<A href=\"index.htm\">Contacts</A><BR>Map / Wine list</FONT>");
    ASSERT_TRUE(waitFor([&] { return html().contains(typed) && view->showsModel(); })) << html().toStdString();
    ASSERT_EQ(surface()->SaveDocument(), 0u);
    EXPECT_TRUE(saved().contains(typed)) << saved().toStdString();
    EXPECT_TRUE(saved().contains(QStringLiteral("<A href=\"_4_Menu.htm\">Our Menu</A>")));
}
