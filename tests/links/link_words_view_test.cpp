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

    // Where the word stands in the view.
    QRect wordRect(const QString &word) const
    {
        const QVariantList r = runScript(view->page(), QStringLiteral(
            "(function(){var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT),n;"
            "while((n=w.nextNode())){var i=n.data.indexOf('%1');if(i<0)continue;"
            "var r=document.createRange();r.setStart(n,i);r.setEnd(n,i+%2);var b=r.getBoundingClientRect();"
            "return [b.left,b.top,b.width,b.height];}return [];})()").arg(word).arg(word.size())).toList();
        if (r.size() != 4)
            return {};
        return QRect(qRound(r[0].toDouble()), qRound(r[1].toDouble()), qRound(r[2].toDouble()), qRound(r[3].toDouble()));
    }

    // A click just before the word's first letter, then Shift+Right over it.
    void selectWord(const QString &word)
    {
        const QRect r = wordRect(word);
        ASSERT_FALSE(r.isEmpty()) << word.toStdString();
        QTest::mouseClick(input(), Qt::LeftButton, {}, QPoint(r.left() + 1, r.center().y()));
        ASSERT_TRUE(waitFor([&] { return selection().isCollapsed() && !selection().isControlRange(); }));
        for (int i = 0; i < word.size(); ++i)
            QTest::keyClick(input(), Qt::Key_Right, Qt::ShiftModifier);
        ASSERT_TRUE(waitFor([&] { return selection().text() == word; })) << selection().text().toStdString();
    }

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
