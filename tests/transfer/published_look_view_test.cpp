#include "editor/editing_view_fixture.h"
#include "exported_copy_support.h"

#include "platform/views/browser_view.h"
#include "platform/website_probe.h"
#include "services/protected_pages.h"
#include "services/search_engine.h"

using namespace veld;
using test::waitFor;

namespace {

// Where the first occurrence of a text stands in a page shown by a view.
QRect textRect(QWebEnginePage *page, const QString &words, quint32 world = QWebEngineScript::ApplicationWorld)
{
    const QVariantList r = test::runScript(page, QStringLiteral(
        "(function(){var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT),n;"
        "while((n=w.nextNode())){var i=n.data.indexOf('%1');if(i<0)continue;"
        "var r=document.createRange();r.setStart(n,i);r.setEnd(n,i+%2);var b=r.getBoundingClientRect();"
        "return [b.left,b.top,b.width,b.height];}return [];})()").arg(words).arg(words.size()), world).toList();
    if (r.size() != 4)
        return {};
    return QRect(qRound(r[0].toDouble()), qRound(r[1].toDouble()), qRound(r[2].toDouble()), qRound(r[3].toDouble()));
}

// The area the login form's fields and button take.
QRect loginFieldsRect(QWebEnginePage *page)
{
    QRect all;
    for (const char *field : {"input[name=user]", "input[name=pw]", "form[name=form2] input[type=button]"})
        all |= test::elementRect(page, QString::fromLatin1(field));
    return all;
}

bool near(const QRect &a, const QRect &b)
{
    return !a.isEmpty() && !b.isEmpty() && qAbs(a.left() - b.left()) <= 2 && qAbs(a.top() - b.top()) <= 2;
}

std::string where(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()).toStdString();
}

// The Products page of the website "Shop" in the editing view, then in
// Browse mode, then in the copies for visitors opened in a browser of their own.
class PublishedLookTest : public test::EditingViewFixture {
protected:
    PublishedLookTest()
    {
        for (const char *f : {"media", "media\\img", "media\\audio", "media\\video"})
            files::makeFolder(site + QString::fromLatin1(f));
    }

    // Browse mode on the page open in the editor, as the Browse button shows it.
    void browse()
    {
        browser = std::make_unique<BrowserView>();
        browser->resize(800, 600);
        browser->show();
        browser->attach(form.WebBrowser1);
        pBrowse_Click();
        ASSERT_TRUE(waitFor([&] {
            return browser->url().fileName() == QStringLiteral("_4_Products.htm") && test::pageComplete(browser->page());
        })) << browser->url().toString().toStdString();
    }

    // The copies a visitor sees: the server's and the release folder.
    QStringList copies()
    {
        return {test::stagingCopy(site, QStringLiteral("Shop")),
                test::exportCopy(site, QStringLiteral("Shop"), ExportVariant::releaseFolder(),
                                 QStringLiteral("C:\\Vantomar_Folder\\FTP_Shop"))};
    }

    std::unique_ptr<BrowserView> browser;
};

} // namespace

// The text of a page stands where the editor shows it: in Browse mode and in
// every copy, its paragraphs follow each other as in the editor.
TEST_F(PublishedLookTest, ParagraphsStandWhereTheEditorShowsThemInBrowseModeAndInTheCopies)
{
    const QStringList words{QStringLiteral("Alpha words"), QStringLiteral("Beta words"), QStringLiteral("Gamma words")};
    showProducts(QStringLiteral(
        "<HTML><HEAD><TITLE>Shop - Products</TITLE></HEAD>\r\n<BODY>\r\n"
        "<DIV style=\"Z-INDEX: 3; LEFT: 40px; WIDTH: 300px; POSITION: absolute; TOP: 60px\">"
        "<FONT face=Arial size=3>Our shop<P>Alpha words</P><P>Beta words</P><P align=center>Gamma words</P></FONT></DIV>\r\n"
        "</BODY></HTML>"));
    QList<QRect> edited;
    for (const QString &w : words)
        edited << textRect(view->page(), w);
    // One paragraph under the other, as the text of the page runs.
    ASSERT_FALSE(edited[0].isEmpty());
    ASSERT_LT(edited[0].top(), edited[1].top());

    browse();
    for (int i = 0; i < words.size(); ++i)
        EXPECT_TRUE(near(textRect(browser->page(), words[i]), edited[i]))
            << words[i].toStdString() << ": Browse mode " << where(textRect(browser->page(), words[i])) << ", editor "
            << where(edited[i]);

    for (const QString &copy : copies()) {
        SCOPED_TRACE(copy.toStdString());
        ASSERT_FALSE(copy.isEmpty());
        test::CopyVisitor visitor(drive.host(copy));
        ASSERT_TRUE(visitor.open(drive.host(copy + QStringLiteral("Products.htm"))));
        for (int i = 0; i < words.size(); ++i) {
            const QRect shown = textRect(visitor.page(), words[i]);
            EXPECT_TRUE(near(shown, edited[i])) << words[i].toStdString() << ": copy " << where(shown) << ", editor "
                                                << where(edited[i]);
        }
    }
}

// The login area and the search, as their commands put them on a page: the
// fields of the login stay clear of the search's caption in Browse mode, as
// they do in the copies for visitors.
TEST_F(PublishedLookTest, TheLoginAreaLeavesTheSearchCaptionClearInBrowseModeAsInTheCopies)
{
    QString search = kTxtMotoreRicerca;
    search.remove(QStringLiteral("\r\n"));
    showProducts(QStringLiteral("<HTML><HEAD><TITLE>Shop - Products</TITLE></HEAD>\r\n<BODY>\r\n") + search
                 + loginAreaHtml() + QStringLiteral("\r\n</BODY></HTML>"));
    browse();
    const QRect caption = textRect(browser->page(), QStringLiteral("Search the word"));
    const QRect login = loginFieldsRect(browser->page());
    ASSERT_FALSE(caption.isEmpty());
    ASSERT_FALSE(login.isEmpty());
    EXPECT_FALSE(login.intersects(caption)) << "login " << where(login) << " over the caption " << where(caption);

    for (const QString &copy : copies()) {
        SCOPED_TRACE(copy.toStdString());
        ASSERT_FALSE(copy.isEmpty());
        test::CopyVisitor visitor(drive.host(copy));
        ASSERT_TRUE(visitor.open(drive.host(copy + QStringLiteral("Products.htm"))));
        const QRect copyCaption = textRect(visitor.page(), QStringLiteral("Search the word"));
        const QRect copyLogin = loginFieldsRect(visitor.page());
        EXPECT_TRUE(near(copyCaption, caption)) << "copy " << where(copyCaption) << ", Browse mode " << where(caption);
        EXPECT_TRUE(near(copyLogin, login) && qAbs(copyLogin.bottom() - login.bottom()) <= 2)
            << "copy " << where(copyLogin) << ", Browse mode " << where(login);
    }
}
