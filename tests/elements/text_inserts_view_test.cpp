/*
 * Inserts every kind of element into the products page, publishes it, and loads the published copy
 * in a real web engine view to check what a visitor gets. The checks cover text positions, the
 * clock, the meta description, the download link and its picture, the player sources, and the
 * mailto a click opens. VisitorPage catches mailto navigations so the test can read them. The same
 * check runs for a plain site name and for one with blanks and non-Latin letters, each through
 * visitorSeesEveryInsert.
 */
#include "inserts_fixture.h"

#include "editor/page_save.h"
#include "elements/frm_download.h"
#include "elements/frm_email.h"
#include "elements/frm_metatag.h"
#include "elements/frm_video.h"
#include "elements/media_inserts.h"
#include "elements/text_inserts.h"
#include "platform/web_view_test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace veld;
using test::runScript;
using test::waitFor;

namespace {

// A visitor's page that records the mail addresses it is asked to open.
class VisitorPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    // Each mailto URL the page tried to open, in order.
    QList<QUrl> mailto;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        // Mailto requests are recorded and refused, so the view stays on the page. All other
        // navigation goes through the default handling.
        if (url.scheme() == QStringLiteral("mailto")) {
            mailto << url;
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
};

class TextInsertsViewTest : public test::InsertsFixture {
protected:
    // The site name the fixture builds on, which subclasses replace.
    explicit TextInsertsViewTest(const QString &siteName = QStringLiteral("Shop")) : InsertsFixture(siteName) {}
    void SetUp() override { test::prepareWebEngine(); }

    void visitorSeesEveryInsert();

    void insertAll()
    {
        // One Yes for each of the three ready-made text questions that follow.
        ui->answers({mb::Yes, mb::Yes, mb::Yes});
        Ins_Area_Click();
        Ins_Area_Scorr_Click();
        mnu_orologio_Click();

        insertMailAndDownloadLinks();

        ui->onModal(QStringLiteral("frm_MetaTag"), [](QDialog *d) {
            auto *dialog = static_cast<frm_MetaTag *>(d);
            dialog->txtDescr->setPlainText(QStringLiteral("Cheese & \"mice\"\n<fresh>"));
            dialog->txtParole->setPlainText(QStringLiteral("cheese mice"));
            dialog->cmdConferma_Click();
            return dialog->result();
        });
        mnu_metatag_Click();

        insertSoundAndFilm();
        // Rejects the resize dialog that the flash insert opens.
        ui->onModal(QStringLiteral("Frm_Ridim_Imm"), [](QDialog *d) { return int(QDialog::Rejected); });
        ui->answerOpenFile(QStringLiteral("C:\\files\\intro.swf"));
        mnu_flash_Click();
        // Exactly three boxes, the three questions, so no insert was refused along the way.
        ASSERT_TRUE(ui->boxes().size() == 3) << ui->boxTexts().join(u'|').toStdString();
        // Saving publishes the "_4_Products.htm" that the visitor loads.
        ASSERT_TRUE(Salvataggio_Doc_Cor());
    }
};

// A website whose name holds blanks and letters outside the western code page.
class TextInsertsViewNonLatinSiteTest : public TextInsertsViewTest {
protected:
    TextInsertsViewNonLatinSiteTest() : TextInsertsViewTest(QStringLiteral("Łódź Shop")) {}
};

TEST_F(TextInsertsViewTest, VisitorSeesTheTextsTheLinksAndThePlayers)
{
    visitorSeesEveryInsert();
}

TEST_F(TextInsertsViewNonLatinSiteTest, VisitorSeesTheTextsTheLinksAndThePlayers)
{
    visitorSeesEveryInsert();
}

void TextInsertsViewTest::visitorSeesEveryInsert()
{
    insertAll();

    // The profile is declared before the view, so it is destroyed after it. The page, a child of
    // the view, goes with the view.
    QWebEngineProfile profile;
    QWebEngineView view;
    auto *visitor = new VisitorPage(&profile, &view);
    view.setPage(visitor);
    view.resize(1000, 800);
    view.show();
    // The spy is attached before loading so the loadFinished signal cannot be missed.
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.load(QUrl::fromLocalFile(drive.host(site + QStringLiteral("_4_Products.htm"))));
    ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
    // The first argument of loadFinished tells whether the load succeeded.
    ASSERT_TRUE(loaded.first().first().toBool());
    QWebEnginePage *p = view.page();

    // The text field and the scrolling text at their places.
    const QVariantList field = runScript(p, QStringLiteral(
        "(function(){var d=Array.from(document.querySelectorAll('div')).filter(function(e){"
        "return e.textContent=='Insert Text...';})[0]; if(!d) return [];"
        "var r=d.getBoundingClientRect(); return [r.left, r.top];})()")).toList();
    ASSERT_EQ(field.size(), 2);
    // The rendered top-left corner must equal the LEFT and TOP given in the inserted style.
    EXPECT_EQ(QPoint(field[0].toInt(), field[1].toInt()), QPoint(238, 108));
    EXPECT_EQ(test::elementRect(p, QStringLiteral("textarea")).topLeft(), QPoint(238, 108));
    EXPECT_EQ(runScript(p, QStringLiteral("document.querySelector('textarea').value")).toString(), QStringLiteral("Insert Text..."));

    // The clock shows the date and time, not its placeholder.
    EXPECT_FALSE(runScript(p, QStringLiteral("document.body.innerHTML")).toString().contains(QStringLiteral("Date------and")));

    // The meta tags as typed, on one line.
    EXPECT_EQ(runScript(p, QStringLiteral("document.querySelector('meta[name=DESCRIPTION]').content")).toString(),
              QStringLiteral("Cheese & \"mice\" <fresh>"));

    // The download link leads to the copy in the website, its picture loaded.
    const QVariantList download = runScript(p, QStringLiteral(
        "(function(){var a=Array.from(document.links).filter(function(l){return l.href.indexOf('price-list.zip')>=0;})[0];"
        "if(!a) return []; var i=a.querySelector('img'); return [a.href, i && i.complete && i.naturalWidth>0];})()")).toList();
    ASSERT_EQ(download.size(), 2);
    // The link resolves to the copy in the site's picture folder on the host. The second value is
    // true only if the picture loaded with a width.
    EXPECT_EQ(QUrl(download[0].toString()).toLocalFile(), drive.host(img + QStringLiteral("price-list.zip")));
    EXPECT_TRUE(download[1].toBool());

    // The players stand in the page, naming their files.
    const QStringList players = runScript(p, QStringLiteral(
        "Array.from(document.querySelectorAll('embed, video, audio')).map(function(e){return e.getAttribute('src');})")).toStringList();
    // Backslashes are turned into slashes so either path spelling matches.
    const QString all = players.join(u'|').replace(u'\\', u'/');
    EXPECT_TRUE(all.contains(QStringLiteral("media/audio/song.mp3"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("media/video/clip.webm"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("media/video/intro.swf"))) << all.toStdString();

    // A click on the mail link asks for the address with the subject and message as typed.
    const QVariantList mail = runScript(p, QStringLiteral(
        "(function(){var a=Array.from(document.links).filter(function(l){return l.protocol=='mailto:';})[0];"
        "if(!a) return []; var r=a.getClientRects()[0]; return [a.textContent, r.left+r.width/2, r.top+r.height/2];})()")).toList();
    ASSERT_EQ(mail.size(), 3);
    EXPECT_EQ(mail[0].toString(), QStringLiteral("Write to <us> & \"them\""));
    // Clicks the middle of the link's first line box, as a visitor would.
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, QPoint(qRound(mail[1].toDouble()), qRound(mail[2].toDouble())));
    ASSERT_TRUE(waitFor([&] { return !visitor->mailto.isEmpty(); }));
    const QUrl address = visitor->mailto.first();
    EXPECT_EQ(address.path(), QStringLiteral("shop@example.com"));
    const QUrlQuery query(address);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("a&b \"c\""));
    // The decoded subject and body come back as typed, with the body trimmed of the trailing
    // blanks the link opening adds.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).trimmed(),
              QStringLiteral("first line?\r\nsecond & last #1"));
}

} // namespace
