#include "elements/inserts_fixture.h"

#include "common/frm_progress.h"
#include "editor/page_publish.h"
#include "elements/frm_did_imm.h"
#include "elements/frm_video.h"
#include "elements/media_inserts.h"
#include "elements/text_inserts.h"
#include "services/frm_html.h"
#include "services/frm_paypal.h"
#include "services/access_file.h"
#include "services/protected_pages.h"
#include "services/search_engine.h"
#include "exported_copy_support.h"

#include <QPlainTextEdit>

using namespace veld;
using test::waitFor;

namespace {

// A website "My Shop" (a blank in its name, as users write them) whose pages
// are written and published by the editor; each test exports it and opens the
// exported copy as a visitor would.
class ExportedSiteTest : public test::InsertsFixture {
protected:
    ExportedSiteTest() : InsertsFixture(QStringLiteral("My Shop")) { test::prepareWebEngine(); }
    ~ExportedSiteTest() override
    {
        frmProgress::unload();
    }

    // Twin and published copy, as a save leaves them.
    void savePage(const QString &twin, const QString &title, const QString &body)
    {
        const QString text = QStringLiteral("<HTML><HEAD><TITLE>") + title + QStringLiteral("</TITLE></HEAD>\r\n<BODY>")
            + body + QStringLiteral("</BODY></HTML>\r\n");
        page(site + twin, text);
        const Publication published = publishPage(site + twin, text, siteName);
        ASSERT_TRUE(published.published()) << published.reason.toStdString();
        page(publishedPathOf(site + twin), published.text);
    }

    QString stagingCopy() { return test::stagingCopy(site, siteName); }
    QString exportCopy(const ExportVariant &variant, const QString &target)
    {
        return test::exportCopy(site, siteName, variant, target);
    }
    QString releaseFolder()
    {
        return exportCopy(ExportVariant::releaseFolder(), QStringLiteral("C:\\Vantomar_Folder\\FTP_My_Shop"));
    }
};

TEST_F(ExportedSiteTest, TheSearchOfAnExportedCopyListsThePagesHoldingTheWordAndOpensThem)
{
    putSystemScripts(kSearchEngineFiles);
    form.txtMotoreRicerca = kTxtMotoreRicerca;
    for (int i = 1; i <= 12; ++i) {
        const QString name = QStringLiteral("Page%1").arg(i, 2, 10, QLatin1Char('0'));
        savePage(QStringLiteral("§_4_") + name + QStringLiteral(".htm"), name,
                 QStringLiteral("<FONT face=Arial>Common words of page%1 and %2</FONT><P id=which>%3</P>")
                     .arg(i)
                     .arg(i % 2 ? QStringLiteral("odd") : QStringLiteral("even"), name));
    }
    savePage(QStringLiteral("§_4_Our Page.htm"), QStringLiteral("Our Page"),
             QStringLiteral("<FONT face=Arial>Our gallery</FONT><P id=which>Our Page</P>"));
    // A page name outside the code page of the page files.
    savePage(QString::fromUtf8("§_4_Łódź Market.htm"), QStringLiteral("&#321;&oacute;d&#378; Market"),
             QStringLiteral("<FONT face=Arial>Fresh market</FONT><P id=which>&#321;&oacute;d&#378; Market</P>"));
    // The user puts the search on the home page.
    open(site + QStringLiteral("çindex.htm"));
    ui->answer(mb::Yes);
    mnu_motore_ricerca_Click();
    ASSERT_EQ(nTentativiIndice(), 0);
    ASSERT_TRUE(text(site + QStringLiteral("index.htm")).contains(QStringLiteral("SearchEngine.js")));

    QStringList even;
    for (int i = 2; i <= 12; i += 2)
        even << QStringLiteral("Page%1.htm").arg(i, 2, 10, QLatin1Char('0'));
    struct Case {
        QString typed;
        QStringList pages;
    };
    const Case cases[] = {
        {QStringLiteral("page7"), {QStringLiteral("Page07.htm")}},
        {QStringLiteral("gallery"), {QStringLiteral("Our-Page.htm")}},
        {QStringLiteral("market"), {QString::fromUtf8("Łódź-Market.htm")}},
        {QStringLiteral("EVEN"), even},
        {QStringLiteral("nowhere"), {}},
    };
    const QString copies[] = {stagingCopy(), releaseFolder(),
                              exportCopy(ExportVariant::cdImage(), QStringLiteral("C:\\Vantomar_Folder\\CD_My_Shop"))};
    for (const QString &copy : copies) {
        SCOPED_TRACE(copy.toStdString());
        ASSERT_FALSE(copy.isEmpty());
        test::CopyVisitor visitor(drive.host(copy));
        ASSERT_TRUE(visitor.open(drive.host(copy + QStringLiteral("index.htm"))));
        ASSERT_TRUE(waitFor([&] { return visitor.js(QStringLiteral("typeof ChiamaMotore")).toString() == QStringLiteral("function"); }))
            << "the search script did not load in the exported copy";
        QWebEnginePage *p = visitor.page();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            const QRect box = test::elementRect(p, QStringLiteral("input[name=ricerca]"));
            const QRect go = test::elementRect(p, QStringLiteral("input[type=button]"));
            ASSERT_FALSE(box.isEmpty());
            QTest::mouseClick(visitor.view.focusProxy(), Qt::LeftButton, {}, box.center());
            visitor.js(QStringLiteral("document.getElementsByName('ricerca')[0].value='';"));
            QTest::keyClicks(visitor.view.focusProxy(), c.typed);
            ASSERT_TRUE(waitFor([&] { return visitor.js(QStringLiteral("document.getElementsByName('ricerca')[0].value")).toString() == c.typed; }));
            visitor.js(QStringLiteral("var old=document.getElementById('RisultatiRicerca'); if(old) old.remove();"));
            QTest::mouseClick(visitor.view.focusProxy(), Qt::LeftButton, {}, go.center());
            ASSERT_TRUE(waitFor([&] { return visitor.js(QStringLiteral("!!document.getElementById('RisultatiRicerca')")).toBool(); }));
            QStringList found = visitor.js(QStringLiteral(
                "Array.from(document.querySelectorAll('.RisultatoRicerca a')).map(function(a){return a.getAttribute('href');})"))
                                    .toStringList();
            found.sort();
            EXPECT_EQ(found, c.pages);
        }
        // A result opens its exported page.
        const struct {
            QString typed, file, shown;
        } results[] = {{QStringLiteral("gallery"), QStringLiteral("Our-Page.htm"), QStringLiteral("Our Page")},
                       {QStringLiteral("market"), QString::fromUtf8("Łódź-Market.htm"), QString::fromUtf8("Łódź Market")}};
        for (const auto &result : results) {
            ASSERT_TRUE(visitor.open(drive.host(copy + QStringLiteral("index.htm"))));
            visitor.js(QStringLiteral("document.getElementsByName('ricerca')[0].value='%1'; ChiamaMotore();").arg(result.typed));
            const QRect link = visitor.rectOf(QStringLiteral(".RisultatoRicerca a"));
            ASSERT_FALSE(link.isEmpty());
            QSignalSpy loaded(&visitor.view, &QWebEngineView::loadFinished);
            QTest::mouseClick(visitor.view.focusProxy(), Qt::LeftButton, {}, link.center());
            ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
            EXPECT_EQ(visitor.view.url().fileName(), result.file);
            EXPECT_EQ(visitor.js(QStringLiteral("document.getElementById('which').textContent")).toString(), result.shown);
        }
        EXPECT_TRUE(visitor.guard.blocked.isEmpty()) << visitor.guard.blocked.join(u' ').toStdString();
    }
}

// Both site scripts count their entries in a variable of one name; whichever
// loads last must not take the other's count.
TEST_F(ExportedSiteTest, SearchAndLoginOnOnePageBothWorkWhicheverScriptLoadsFirst)
{
    putSystemScripts(QStringList(kSearchEngineFiles) << QStringLiteral("Access.js"));
    form.txtMotoreRicerca = kTxtMotoreRicerca;
    form.txtAreaAccesso = kTxtAreaAccesso;
    for (int i = 1; i <= 12; ++i) {
        const QString name = QStringLiteral("Page%1").arg(i, 2, 10, QLatin1Char('0'));
        savePage(QStringLiteral("§_4_") + name + QStringLiteral(".htm"), name,
                 QStringLiteral("<FONT face=Arial>Common words of page%1</FONT>").arg(i));
    }
    savePage(QStringLiteral("§_0_MEMBERS.htm"), QStringLiteral("MEMBERS"), QStringLiteral("<P id=inside>Members only</P>"));
    savePage(QStringLiteral("§_4_Hub.htm"), QStringLiteral("Hub"), QStringLiteral("<P>Hub</P>"));
    savePage(QStringLiteral("çindex.htm"), QStringLiteral("Home"), QStringLiteral("<P>Home</P>"));
    // Each insert puts its script first in the head: on the home page the
    // search's script comes before the login's, on the hub after it.
    const auto insert = [&](const QString &twin, std::initializer_list<void (*)()> commands) {
        open(site + twin);
        for (auto *command : commands) {
            ui->answer(mb::Yes);
            command();
        }
    };
    insert(QStringLiteral("çindex.htm"), {mnu_login_Click, mnu_motore_ricerca_Click});
    insert(QStringLiteral("§_4_Hub.htm"), {mnu_motore_ricerca_Click, mnu_login_Click});
    const QString login = QStringLiteral("Would you like to insert a Login Area?");
    const QString search = QStringLiteral("Would you like to insert the Internal Search Engine?");
    ASSERT_EQ(ui->boxTexts(), (QStringList{login, search, search, login}));
    ASSERT_EQ(nTentativiIndice(), 0);
    const QString accessFile = site + QStringLiteral("media\\img\\Access.js");
    QString users = access::readAccessFile(accessFile);
    ASSERT_EQ(access::addAccessRecord(users, QStringLiteral("Annette"), QStringLiteral("Secret1"), QStringLiteral("MEMBERS")),
              access::Outcome::Done);
    access::writeAccessFile(accessFile, users);
    const auto order = [&](const QString &file) {
        const QString t = text(site + file);
        return t.indexOf(QStringLiteral("SearchEngine.js")) < t.indexOf(QStringLiteral("Access.js"));
    };
    ASSERT_TRUE(order(QStringLiteral("index.htm"))) << text(site + QStringLiteral("index.htm")).left(900).toStdString();
    ASSERT_FALSE(order(QStringLiteral("_4_Hub.htm")));

    struct Copy {
        QString folder, hub, members;
    };
    const Copy copies[] = {
        {site, QStringLiteral("_4_Hub.htm"), QStringLiteral("_0_MEMBERS.htm")},
        {stagingCopy(), QStringLiteral("Hub.htm"), QStringLiteral("MEMBERS.htm")},
        {releaseFolder(), QStringLiteral("Hub.htm"), QStringLiteral("MEMBERS.htm")},
        {exportCopy(ExportVariant::cdImage(), QStringLiteral("C:\\Vantomar_Folder\\CD_My_Shop")), QStringLiteral("Hub.htm"),
         QStringLiteral("MEMBERS.htm")},
    };
    for (const Copy &copy : copies) {
        ASSERT_FALSE(copy.folder.isEmpty());
        for (const QString &file : {QStringLiteral("index.htm"), copy.hub}) {
            SCOPED_TRACE((copy.folder + file).toStdString());
            test::CopyVisitor visitor(drive.host(copy.folder));
            ASSERT_TRUE(visitor.open(drive.host(copy.folder + file)));
            ASSERT_TRUE(waitFor([&] {
                return visitor.js(QStringLiteral("typeof ChiamaMotore + typeof ClickArea")).toString()
                    == QStringLiteral("functionfunction");
            }));
            // The search lists every page holding the word.
            visitor.js(QStringLiteral("document.getElementsByName('ricerca')[0].value='common'; ChiamaMotore();"));
            EXPECT_EQ(visitor.js(QStringLiteral("document.querySelectorAll('.RisultatoRicerca').length")).toInt(), 12);

            // A refused login says so; a later error of the page is the page's
            // own business again, and nothing offers a download.
            visitor.js(QStringLiteral("window.onerror = function () { window.ownErrors = (window.ownErrors || 0) + 1; return true; };"
                                      "document.forms.form2.user.value='annette'; document.forms.form2.pw.value='wrong';"
                                      "ClickArea();"));
            ASSERT_TRUE(waitFor([&] { return !visitor.alerts.isEmpty(); }));
            visitor.js(QStringLiteral("setTimeout(function () { noSuchFunction(); }, 0);"));
            EXPECT_TRUE(waitFor([&] { return visitor.js(QStringLiteral("window.ownErrors || 0")).toInt() == 1; }));
            QTest::qWait(200);
            EXPECT_EQ(visitor.alerts.size(), 1) << visitor.alerts.join(u'|').toStdString();
            EXPECT_FALSE(visitor.alerts.join(u'|').contains(QStringLiteral("Java")));

            // The right user opens the protected page.
            visitor.js(QStringLiteral("document.forms.form2.user.value='ANNETTE'; document.forms.form2.pw.value='Secret1';"
                                      "ClickArea();"));
            ASSERT_TRUE(waitFor([&] { return visitor.view.url().fileName() == copy.members; }))
                << visitor.view.url().toString().toStdString() << visitor.alerts.join(u'|').toStdString();
            EXPECT_TRUE(waitFor([&] {
                return visitor.js(QStringLiteral("document.getElementById('inside') ? document.getElementById('inside').textContent : ''"))
                           .toString()
                    == QStringLiteral("Members only");
            }));
            EXPECT_TRUE(visitor.guard.blocked.isEmpty()) << visitor.guard.blocked.join(u' ').toStdString();
        }
    }
}

TEST_F(ExportedSiteTest, TheUsersOwnHtmlAndCartButtonsWorkInThePublishedCopyAndSendNothingByThemselves)
{
    for (const char *name : {"EXT_HTML.JPG", "cart.gif", "add-to-cart.gif"})
        drive.put(Vantomar_System + QStringLiteral("media\\img\\") + QString::fromLatin1(name),
                  dataFile(QStringLiteral("Vantomar/Vantomar_System/media/img/") + QString::fromLatin1(name)));
    ui->onModal(QStringLiteral("frmHTML"), [](QDialog *d) {
        auto *dialog = static_cast<frmHTML *>(d);
        dialog->txtHtml->setPlainText(QStringLiteral(
            "<div id=\"own\" style=\"width:120px;height:30px;background:rgb(0, 128, 0)\">Map & widget</div>\n"
            "<script>document.getElementById('own').setAttribute('data-ran', 'yes');</script>"));
        dialog->OKButton_Click();
        return dialog->result();
    });
    form.mnu_external_html->trigger();

    // The cart buttons go on another page, as pasted from the payment service.
    open(site + QStringLiteral("§_4_Next.htm"));
    const QString action = QStringLiteral("https://www.example.com/cgi-bin/webscr");
    ui->onModal(QStringLiteral("frmPayPal"), [&](QDialog *d) {
        auto *dialog = static_cast<frmPayPal *>(d);
        dialog->txtAdd->setPlainText(QStringLiteral(
            "<form id=add target=\"paypal\" action=\"%1\" method=\"post\">\n"
            "<input type=\"hidden\" name=\"cmd\" value=\"_cart\"><input type=\"hidden\" name=\"add\" value=\"1\">\n"
            "<input type=\"hidden\" name=\"item_name\" value=\"Blue_4_Mug\">\n"
            "<input id=addbutton type=\"submit\" value=\"Add to Cart\"></form>").arg(action));
        dialog->txtView->setPlainText(QStringLiteral(
            "<a id=view target=\"paypal\" href=\"%1?cmd=_cart&amp;display=1\">View Cart</a>").arg(action));
        dialog->OKButton_Click();
        return dialog->result();
    });
    form.mnu_ecommerce->trigger();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();

    const QString copy = stagingCopy();
    ASSERT_FALSE(copy.isEmpty());
    test::CopyVisitor visitor(drive.host(copy));
    ASSERT_TRUE(visitor.open(drive.host(copy + QStringLiteral("Products.htm"))));
    const QVariantList own = visitor.js(QStringLiteral(
        "(function(){var e=document.getElementById('own'); if(!e) return [];"
        "return [getComputedStyle(e).backgroundColor, e.textContent, e.getAttribute('data-ran')];})()")).toList();
    ASSERT_EQ(own.size(), 3) << files::readAllText(copy + QStringLiteral("Products.htm")).toStdString();
    EXPECT_EQ(visitor.rectOf(QStringLiteral("#own")), QRect(470, 335, 120, 30));
    EXPECT_EQ(own[0].toString(), QStringLiteral("rgb(0, 128, 0)"));
    EXPECT_EQ(own[1].toString(), QStringLiteral("Map & widget"));
    EXPECT_EQ(own[2].toString(), QStringLiteral("yes"));
    EXPECT_TRUE(visitor.guard.blocked.isEmpty()) << visitor.guard.blocked.join(u' ').toStdString();

    ASSERT_TRUE(visitor.open(drive.host(copy + QStringLiteral("Next.htm"))));
    const QRect add = visitor.rectOf(QStringLiteral("#addbutton"));
    const QRect view = visitor.rectOf(QStringLiteral("#view"));
    ASSERT_FALSE(add.isEmpty()) << files::readAllText(copy + QStringLiteral("Next.htm")).toStdString();
    ASSERT_FALSE(view.isEmpty());
    EXPECT_EQ(add.topLeft(), QPoint(470, 335));
    EXPECT_EQ(view.topLeft(), QPoint(270, 235));
    // The buttons keep their targets as pasted; nothing was fetched to show them.
    EXPECT_EQ(visitor.js(QStringLiteral("document.getElementById('add').action")).toString(), action);
    EXPECT_EQ(visitor.js(QStringLiteral("document.getElementById('add').target")).toString(), QStringLiteral("paypal"));
    EXPECT_EQ(visitor.js(QStringLiteral("document.getElementById('add').item_name.value")).toString(), QStringLiteral("Blue_4_Mug"));
    EXPECT_EQ(visitor.js(QStringLiteral("document.getElementById('view').href")).toString(), action + QStringLiteral("?cmd=_cart&display=1"));
    EXPECT_TRUE(visitor.guard.blocked.isEmpty()) << visitor.guard.blocked.join(u' ').toStdString();
    // A press on the button goes to the service only (and is stopped there).
    QTest::mouseClick(visitor.view.focusProxy(), Qt::LeftButton, {}, add.center());
    ASSERT_TRUE(waitFor([&] { return !visitor.guard.blocked.isEmpty(); }));
    EXPECT_EQ(visitor.guard.blocked, QStringList{action});
}

TEST_F(ExportedSiteTest, FilmsOfAnExportedCopyPlayFromTheCopysOwnMediaFolder)
{
    ui->onModal(QStringLiteral("frm_video"), [](QDialog *d) {
        auto *dialog = static_cast<frm_video *>(d);
        dialog->OKButton_Click();
        return dialog->result();
    });
    ui->answerOpenFile(QStringLiteral("C:\\files\\talk.mov"));
    Ins_Video_Cd_Click();
    ui->onModal(QStringLiteral("Frm_Ridim_Imm"), [](QDialog *d) {
        static_cast<Frm_Ridim_Imm *>(d)->cmd_Annulla_Click();
        return d->result();
    });
    ui->answerOpenFile(QStringLiteral("C:\\files\\intro.swf"));
    mnu_flash_Click();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    // The editor's own copy plays the film from the website folder.
    ASSERT_TRUE(text(site + QStringLiteral("_4_Products.htm")).contains(site + QStringLiteral("media\\video\\talk.mov")));

    const QString copies[] = {stagingCopy(), releaseFolder()};
    for (const QString &copy : copies) {
        SCOPED_TRACE(copy.toStdString());
        ASSERT_FALSE(copy.isEmpty());
        const QString page = files::readAllText(copy + QStringLiteral("Products.htm"));
        EXPECT_FALSE(page.contains(QStringLiteral("Vantomar_Folder"), Qt::CaseInsensitive)) << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("My Shop"))) << page.toStdString();
        test::CopyVisitor visitor(drive.host(copy));
        ASSERT_TRUE(visitor.open(drive.host(copy + QStringLiteral("Products.htm"))));
        const QStringList sources = visitor.js(QStringLiteral(
            "Array.from(document.querySelectorAll('embed')).map(function(e){return e.src;})")).toStringList();
        QStringList found;
        for (const QString &source : sources)
            found << QDir(drive.host(copy)).relativeFilePath(QUrl(source).toLocalFile());
        found.sort();
        EXPECT_EQ(found, (QStringList{QStringLiteral("media/video/intro.swf"), QStringLiteral("media/video/talk.mov")}));
        for (const QString &film : found)
            EXPECT_TRUE(QFile::exists(drive.host(copy) + u'/' + film)) << film.toStdString();
        EXPECT_TRUE(visitor.guard.blocked.isEmpty()) << visitor.guard.blocked.join(u' ').toStdString();
    }
}

} // namespace
