/*
 * Checks that a website written and published in the editor still works when exported: each test
 * builds pages of the "My Shop" site, exports them and opens the copies in a web engine view as a
 * visitor would. The fixture's savePage writes a page's twin and its published copy, and the
 * export helpers return each copy's folder, with an empty path on failure. A CopyVisitor loads a
 * copy from its host folder, gathers the page's alerts, and keeps in guard.blocked the requests it
 * stopped. Pages and inserts must be in place before an export helper runs, because calling one
 * exports the site as it stands. Two helpers make media in memory: a WebM film recorded by the
 * engine and a WAV tone.
 */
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
#include "editor/modes.h"
#include "platform/views/browser_view.h"

#include <QPlainTextEdit>

#include <cmath>
#include <memory>

using namespace veld;
using test::waitFor;

namespace {

// A small WebM film made by the web engine itself: a canvas whose colours
// change, recorded for about a second. Empty when the engine could not.
QByteArray recordedFilm()
{
    // The film is made in a view of its own, so the test needs no media file beforehand.
    test::OffscreenBrowser browser;
    // The spy is made before setHtml so that a quick loadFinished is not missed.
    QSignalSpy loaded(&browser.view, &QWebEngineView::loadFinished);
    browser.view.setHtml(QStringLiteral("<html><body><canvas id=c width=64 height=48></canvas></body></html>"));
    // An empty result makes the caller's size check fail with its own message.
    if (!waitFor([&] { return !loaded.isEmpty(); }))
        return {};
    // The canvas is captured at 25 frames per second and redrawn every 40 ms: n runs 0..40, so 41
    // frames, each a new hue with an 8 px black bar at n % 56, which keeps the bar inside the 64
    // px width. start(100) hands over a chunk every 100 ms. On stop the chunks become one Blob,
    // read as a data URL, and window.film keeps only the base64 part after the comma.
    test::runScript(browser.page(), QStringLiteral(
        "(function () {"
        "  var c = document.getElementById('c'), g = c.getContext('2d'), parts = [], n = 0;"
        "  var r = new MediaRecorder(c.captureStream(25), {mimeType: 'video/webm;codecs=vp8'});"
        "  r.ondataavailable = function (e) { parts.push(e.data); };"
        "  r.onstop = function () {"
        "    var f = new FileReader();"
        "    f.onload = function () { window.film = f.result.split(',')[1]; };"
        "    f.readAsDataURL(new Blob(parts, {type: 'video/webm'}));"
        "  };"
        "  var t = setInterval(function () {"
        "    g.fillStyle = 'hsl(' + (n * 37 % 360) + ',80%,50%)'; g.fillRect(0, 0, 64, 48);"
        "    g.fillStyle = '#000'; g.fillRect(n % 56, 0, 8, 48);"
        "    if (++n > 40) { clearInterval(t); r.stop(); }"
        "  }, 40);"
        "  r.start(100);"
        "})()"), QWebEngineScript::MainWorld);
    // Polled until the FileReader's onload has stored the film. waitFor's result is not checked
    // here; on timeout film stays empty and so does the returned array.
    QString film;
    waitFor([&] {
        film = test::runScript(browser.page(), QStringLiteral("window.film || ''"), QWebEngineScript::MainWorld).toString();
        return !film.isEmpty();
    });
    return QByteArray::fromBase64(film.toLatin1());
}

// A second of a 440 Hz tone, as a WAV file.
QByteArray toneWav()
{
    // 8000 samples per second of mono 16-bit sound, so the data is 16000 bytes.
    const int rate = 8000;
    QByteArray samples;
    for (int i = 0; i < rate; ++i) {
        // An amplitude of 8000 keeps the wave well inside the qint16 range. For i = 1,
        // sin(2π·440/8000) ≈ 0.3387, giving 2709 after truncation.
        const qint16 v = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
        // Samples are written little-endian, low byte first, as WAV expects.
        samples.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
    }
    QByteArray wav;
    // Both lambdas append to wav in little-endian order; u32(16036) gives the bytes A4 3E 00 00.
    const auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) wav.append(char((v >> (8 * i)) & 0xff)); };
    const auto u16 = [&](quint16 v) { wav.append(char(v & 0xff)).append(char(v >> 8)); };
    wav.append("RIFF");
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 of the fmt chunk and
    // 8 of the data header make 36, plus 16000 sample bytes, so 16036.
    u32(quint32(36 + samples.size()));
    wav.append("WAVEfmt ");
    // fmt chunk: 16 bytes long, format 1 (PCM), 1 channel, 8000 Hz, 16000 bytes per second, 2
    // bytes per frame, 16 bits per sample.
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    wav.append("data");
    u32(quint32(samples.size()));
    return wav + samples;
}

// A website "My Shop" (a blank in its name, as users write them) whose pages
// are written and published by the editor; each test exports it and opens the
// exported copy as a visitor would.
class ExportedSiteTest : public test::InsertsFixture {
protected:
    // The blank in the site name lets the last test check that no copy's page carries the name.
    ExportedSiteTest() : InsertsFixture(QStringLiteral("My Shop")) { test::prepareWebEngine(); }
    ~ExportedSiteTest() override
    {
        frmProgress::unload();
    }

    // Twin and published copy, as a save leaves them.
    void savePage(const QString &twin, const QString &title, const QString &body)
    {
        // The page is built with upper-case tags and CRLF line ends, with the body placed between
        // the BODY tags unchanged.
        const QString text = QStringLiteral("<HTML><HEAD><TITLE>") + title + QStringLiteral("</TITLE></HEAD>\r\n<BODY>")
            + body + QStringLiteral("</BODY></HTML>\r\n");
        page(site + twin, text);
        const Publication published = publishPage(site + twin, text, siteName);
        // An ASSERT in a helper returns only from savePage; the calling test goes on with the next
        // page.
        ASSERT_TRUE(published.published()) << published.reason.toStdString();
        // The published text is written to the path publishedPathOf gives for the twin, next to
        // the editor's own copy.
        page(publishedPathOf(site + twin), published.text);
    }

    // Each helper returns a copy's folder; file names are appended to it directly, and an empty
    // path means the export failed.
    QString stagingCopy() { return test::stagingCopy(site, siteName); }
    QString exportCopy(const ExportVariant &variant, const QString &target)
    {
        return test::exportCopy(site, siteName, variant, target);
    }
    QString releaseFolder()
    {
        // The release folder is exported to a fixed target under the program folder.
        return exportCopy(ExportVariant::releaseFolder(), QStringLiteral("C:\\Vantomar_Folder\\FTP_My_Shop"));
    }
    QString cdImageSite() { return exportCopy(ExportVariant::cdImage(), QStringLiteral("C:\\Vantomar_Folder\\CD_My_Shop")); }
    // Every copy meant for visitors: the server's, the release folder a user
    // uploads by hand, and the CD image's website.
    QStringList visitorCopies() { return {stagingCopy(), releaseFolder(), cdImageSite()}; }

    // Browse mode on the open page, as the Browse button shows it.
    std::unique_ptr<BrowserView> browse(const QString &published = QStringLiteral("_4_Products.htm"))
    {
        // The view is sized and shown before Browse mode starts, so element positions match the
        // ones the tests expect.
        auto browser = std::make_unique<BrowserView>();
        browser->resize(1000, 800);
        browser->show();
        // The view is attached to the form's browser before pBrowse_Click, so the page Browse mode
        // loads appears in it.
        browser->attach(form.WebBrowser1);
        pBrowse_Click();
        // Ready means the published file name matches and the document has finished loading.
        // EXPECT rather than ASSERT lets the view be returned on timeout; the caller's own checks
        // then fail.
        EXPECT_TRUE(waitFor([&] {
            return browser->url().fileName() == published
                && test::runScript(browser->page(), QStringLiteral("document.readyState")).toString() == QStringLiteral("complete");
        })) << browser->url().toString().toStdString();
        return browser;
    }
};

// What a visitor meets of the page's film and sound in a view: the film shows
// at its place with its controls and plays on a click; the sound waits for its
// play button, then plays.
void expectFilmAndSoundPlayOnRequest(QWebEngineView &view, quint32 world)
{
    // world is the script world the checks run in: Browse mode passes ApplicationWorld, an
    // exported copy MainWorld.
    QWebEnginePage *page = view.page();
    const auto js = [&](const QString &script) { return test::runScript(page, script, world); };
    // readyState 2 or more means a frame is at hand, and videoWidth 64 is the width of the
    // recorded canvas. Without a video element the script gives 0, so the wait goes on until
    // timeout.
    ASSERT_TRUE(waitFor([&] { return js(QStringLiteral("(function(){var v=document.querySelector('video');"
                                                       "return v ? v.readyState >= 2 && v.videoWidth : 0;})()")).toInt() == 64; }))
        << "the film did not load: "
        << js(QStringLiteral("document.body.innerHTML")).toString().toStdString();
    EXPECT_TRUE(js(QStringLiteral("document.querySelector('video').controls")).toBool());
    // The player box is 320x240, larger than the 64x48 film it shows.
    EXPECT_EQ(test::elementRect(page, QStringLiteral("video"), world), QRect(144, 88, 320, 240));
    const QString soundState = QStringLiteral("(function(){var a=document.querySelector('audio');"
                                              "return a ? [a.paused, a.currentTime, a.controls] : [];})()");
    // readyState 1 means the sound's metadata has loaded, so its controls can act.
    ASSERT_TRUE(waitFor([&] { return js(QStringLiteral("document.querySelector('audio') && document.querySelector('audio').readyState")).toInt() >= 1; }));
    // Gives any autoplay time to start before the paused state is checked.
    QTest::qWait(600);
    // Nothing plays by itself.
    EXPECT_TRUE(js(QStringLiteral("document.querySelector('video').paused")).toBool());
    // The list is [paused, currentTime, controls]: paused, at the start, with controls shown.
    EXPECT_EQ(js(soundState).toList(), (QVariantList{true, 0, true}));

    // The film's own play button, at the left of its control bar.
    const QRect film = test::elementRect(page, QStringLiteral("video"), world);
    // The point is 24 px in from the left edge and 30 px above the bottom, inside the player's
    // control bar.
    const QPoint play(film.left() + 24, film.bottom() - 30);
    QTest::mouseMove(view.focusProxy(), play);
    QTest::qWait(300); // the bar shows under the pointer
    // Clicks go to the focus proxy, the widget that takes the view's input events.
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, play);
    // More than 0.2 seconds played shows the click started the film rather than just moved it.
    EXPECT_TRUE(waitFor([&] { return js(QStringLiteral("document.querySelector('video').currentTime")).toDouble() > 0.2; }))
        << "the film does not play";
    // The sound's own button starts it, and stops it again.
    const QRect sound = test::elementRect(page, QStringLiteral("audio"), world);
    // 20 px in from the left at mid height is where the sound player's play button sits.
    const QPoint button(sound.left() + 20, sound.center().y());
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, button);
    EXPECT_TRUE(waitFor([&] { return js(QStringLiteral("document.querySelector('audio').currentTime")).toDouble() > 0.1; }))
        << "the sound does not play";
    // The same point now works as the pause button, so a second click stops the sound.
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, button);
    EXPECT_TRUE(waitFor([&] { return js(QStringLiteral("document.querySelector('audio').paused")).toBool(); }))
        << "the sound does not stop";
}

TEST_F(ExportedSiteTest, TheSearchOfAnExportedCopyListsThePagesHoldingTheWordAndOpensThem)
{
    // The search engine's system scripts and the form's text are set before the insert command
    // runs.
    putSystemScripts(kSearchEngineFiles);
    form.txtMotoreRicerca = kTxtMotoreRicerca;
    for (int i = 1; i <= 12; ++i) {
        // The number is padded to two digits, so i = 7 gives "Page07" and the pages sort in number
        // order.
        const QString name = QStringLiteral("Page%1").arg(i, 2, 10, QLatin1Char('0'));
        // .arg(i) fills %1; the two-string .arg fills %2 and %3, so page 7 reads "Common words of
        // page7 and odd" with "Page07" in its P element.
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
    // The Yes is queued before the command, which asks whether to insert the search.
    ui->answer(mb::Yes);
    mnu_motore_ricerca_Click();
    ASSERT_EQ(nTentativiIndice(), 0);
    // The published home page must now load the search script.
    ASSERT_TRUE(text(site + QStringLiteral("index.htm")).contains(QStringLiteral("SearchEngine.js")));

    // Page02 to Page12 step two, already in the sorted order the results are compared in.
    QStringList even;
    for (int i = 2; i <= 12; i += 2)
        even << QStringLiteral("Page%1.htm").arg(i, 2, 10, QLatin1Char('0'));
    struct Case {
        QString typed;
        QStringList pages;
    };
    // "page7" matches one page only; "EVEN" in capitals must find the even pages, so matching
    // ignores case. Exported file names lose the twin's prefix, get a hyphen for each blank and
    // keep non-Latin letters. "nowhere" must list nothing.
    const Case cases[] = {
        {QStringLiteral("page7"), {QStringLiteral("Page07.htm")}},
        {QStringLiteral("gallery"), {QStringLiteral("Our-Page.htm")}},
        {QStringLiteral("market"), {QString::fromUtf8("Łódź-Market.htm")}},
        {QStringLiteral("EVEN"), even},
        {QStringLiteral("nowhere"), {}},
    };
    // The copies are exported here, after every page and the search insert are in place.
    for (const QString &copy : visitorCopies()) {
        SCOPED_TRACE(copy.toStdString());
        ASSERT_FALSE(copy.isEmpty());
        test::CopyVisitor visitor(drive.host(copy));
        ASSERT_TRUE(visitor.open(drive.host(copy + QStringLiteral("index.htm"))));
        // ChiamaMotore being defined shows the search script of this copy has loaded.
        ASSERT_TRUE(waitFor([&] { return visitor.js(QStringLiteral("typeof ChiamaMotore")).toString() == QStringLiteral("function"); }))
            << "the search script did not load in the exported copy";
        QWebEnginePage *p = visitor.page();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            const QRect box = test::elementRect(p, QStringLiteral("input[name=ricerca]"));
            const QRect go = test::elementRect(p, QStringLiteral("input[type=button]"));
            ASSERT_FALSE(box.isEmpty());
            QTest::mouseClick(visitor.view.focusProxy(), Qt::LeftButton, {}, box.center());
            // The box is cleared by script before typing, so the keys typed make the whole value;
            // the wait below checks they all arrived.
            visitor.js(QStringLiteral("document.getElementsByName('ricerca')[0].value='';"));
            QTest::keyClicks(visitor.view.focusProxy(), c.typed);
            ASSERT_TRUE(waitFor([&] { return visitor.js(QStringLiteral("document.getElementsByName('ricerca')[0].value")).toString() == c.typed; }));
            // Without removing the previous results, the wait below would succeed at once on the
            // last case's list.
            visitor.js(QStringLiteral("var old=document.getElementById('RisultatiRicerca'); if(old) old.remove();"));
            QTest::mouseClick(visitor.view.focusProxy(), Qt::LeftButton, {}, go.center());
            ASSERT_TRUE(waitFor([&] { return visitor.js(QStringLiteral("!!document.getElementById('RisultatiRicerca')")).toBool(); }));
            QStringList found = visitor.js(QStringLiteral(
                "Array.from(document.querySelectorAll('.RisultatoRicerca a')).map(function(a){return a.getAttribute('href');})"))
                                    .toStringList();
            // Only which pages are found is checked, not their order.
            found.sort();
            EXPECT_EQ(found, c.pages);
        }
        // A result opens its exported page.
        const struct {
            QString typed, file, shown;
        } results[] = {{QStringLiteral("gallery"), QStringLiteral("Our-Page.htm"), QStringLiteral("Our Page")},
                       {QStringLiteral("market"), QString::fromUtf8("Łódź-Market.htm"), QString::fromUtf8("Łódź Market")}};
        for (const auto &result : results) {
            // The home page is opened again for each result, because the click before left it.
            ASSERT_TRUE(visitor.open(drive.host(copy + QStringLiteral("index.htm"))));
            // The search is started by calling ChiamaMotore directly; the typed words hold no
            // quote that could break the script.
            visitor.js(QStringLiteral("document.getElementsByName('ricerca')[0].value='%1'; ChiamaMotore();").arg(result.typed));
            const QRect link = visitor.rectOf(QStringLiteral(".RisultatoRicerca a"));
            ASSERT_FALSE(link.isEmpty());
            // The spy is made before the click so the new page's load is caught.
            QSignalSpy loaded(&visitor.view, &QWebEngineView::loadFinished);
            QTest::mouseClick(visitor.view.focusProxy(), Qt::LeftButton, {}, link.center());
            ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
            EXPECT_EQ(visitor.view.url().fileName(), result.file);
            // The P element with id "which" shows the page really opened, with its letters intact.
            EXPECT_EQ(visitor.js(QStringLiteral("document.getElementById('which').textContent")).toString(), result.shown);
        }
        // Across all loads of this copy, no request was stopped.
        EXPECT_TRUE(visitor.guard.blocked.isEmpty()) << visitor.guard.blocked.join(u' ').toStdString();
    }
}

// Both site scripts count their entries in a variable of one name; whichever
// loads last must not take the other's count.
TEST_F(ExportedSiteTest, SearchAndLoginOnOnePageBothWorkWhicheverScriptLoadsFirst)
{
    // Access.js joins the search scripts, so both inserts find their files.
    putSystemScripts(QStringList(kSearchEngineFiles) << QStringLiteral("Access.js"));
    form.txtMotoreRicerca = kTxtMotoreRicerca;
    form.txtAreaAccesso = kTxtAreaAccesso;
    for (int i = 1; i <= 12; ++i) {
        const QString name = QStringLiteral("Page%1").arg(i, 2, 10, QLatin1Char('0'));
        savePage(QStringLiteral("§_4_") + name + QStringLiteral(".htm"), name,
                 QStringLiteral("<FONT face=Arial>Common words of page%1</FONT>").arg(i));
    }
    // The members page is the protected one the login leads to; exported copies name it
    // MEMBERS.htm.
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
    // The questions come in the order the commands ran: login and search on the home page, then
    // search and login on the hub.
    ASSERT_EQ(ui->boxTexts(), (QStringList{login, search, search, login}));
    ASSERT_EQ(nTentativiIndice(), 0);
    // The user Annette with password Secret1, allowed on MEMBERS, goes into the site's Access.js
    // before any export, so every copy carries it.
    const QString accessFile = site + QStringLiteral("media\\img\\Access.js");
    QString users = access::readAccessFile(accessFile);
    ASSERT_EQ(access::addAccessRecord(users, QStringLiteral("Annette"), QStringLiteral("Secret1"), QStringLiteral("MEMBERS")),
              access::Outcome::Done);
    access::writeAccessFile(accessFile, users);
    // True when the search script is named before the login script in the page.
    const auto order = [&](const QString &file) {
        const QString t = text(site + file);
        return t.indexOf(QStringLiteral("SearchEngine.js")) < t.indexOf(QStringLiteral("Access.js"));
    };
    ASSERT_TRUE(order(QStringLiteral("index.htm"))) << text(site + QStringLiteral("index.htm")).left(900).toStdString();
    ASSERT_FALSE(order(QStringLiteral("_4_Hub.htm")));

    struct Copy {
        QString folder, hub, members;
    };
    // The editor's own folder is checked too, where file names keep their prefixes; the exported
    // copies drop them.
    const Copy copies[] = {
        {site, QStringLiteral("_4_Hub.htm"), QStringLiteral("_0_MEMBERS.htm")},
        {stagingCopy(), QStringLiteral("Hub.htm"), QStringLiteral("MEMBERS.htm")},
        {releaseFolder(), QStringLiteral("Hub.htm"), QStringLiteral("MEMBERS.htm")},
        {exportCopy(ExportVariant::cdImage(), QStringLiteral("C:\\Vantomar_Folder\\CD_My_Shop")), QStringLiteral("Hub.htm"),
         QStringLiteral("MEMBERS.htm")},
    };
    for (const Copy &copy : copies) {
        ASSERT_FALSE(copy.folder.isEmpty());
        // Home and hub are both opened, so each load order is tried in every copy.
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
            // Only the twelve numbered pages hold "common"; home, hub and members do not.
            EXPECT_EQ(visitor.js(QStringLiteral("document.querySelectorAll('.RisultatoRicerca').length")).toInt(), 12);

            // A refused login says so; a later error of the page is the page's
            // own business again, and nothing offers a download.
            visitor.js(QStringLiteral("window.onerror = function () { window.ownErrors = (window.ownErrors || 0) + 1; return true; };"
                                      "document.forms.form2.user.value='annette'; document.forms.form2.pw.value='wrong';"
                                      "ClickArea();"));
            ASSERT_TRUE(waitFor([&] { return !visitor.alerts.isEmpty(); }));
            // A deliberate error from a timer must reach the page's own handler, making its count
            // 1.
            visitor.js(QStringLiteral("setTimeout(function () { noSuchFunction(); }, 0);"));
            EXPECT_TRUE(waitFor([&] { return visitor.js(QStringLiteral("window.ownErrors || 0")).toInt() == 1; }));
            // The pause lets any further alert arrive before the count is checked.
            QTest::qWait(200);
            EXPECT_EQ(visitor.alerts.size(), 1) << visitor.alerts.join(u'|').toStdString();
            EXPECT_FALSE(visitor.alerts.join(u'|').contains(QStringLiteral("Java")));

            // The right user opens the protected page.
            visitor.js(QStringLiteral("document.forms.form2.user.value='ANNETTE'; document.forms.form2.pw.value='Secret1';"
                                      "ClickArea();"));
            // Success is a navigation to the copy's file of the members page.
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

TEST_F(ExportedSiteTest, TheUsersOwnHtmlAndCartButtonsWorkInEveryCopyForVisitorsAndSendNothingByThemselves)
{
    // The three pictures the inserts use are copied from the test data into the system's image
    // folder.
    for (const char *name : {"EXT_HTML.JPG", "cart.gif", "add-to-cart.gif"})
        drive.put(Vantomar_System + QStringLiteral("media\\img\\") + QString::fromLatin1(name),
                  dataFile(QStringLiteral("Vantomar/Vantomar_System/media/img/") + QString::fromLatin1(name)));
    // The handler stands ready before the menu command: it fills the dialog with a green div and a
    // script that marks it, presses OK and returns the dialog's result.
    ui->onModal(QStringLiteral("frmHTML"), [](QDialog *d) {
        auto *dialog = static_cast<frmHTML *>(d);
        dialog->txtHtml->setPlainText(QStringLiteral(
            "<div id=\"own\" style=\"width:120px;height:30px;background:rgb(0, 128, 0)\">Map & widget</div>\n"
            "<script>document.getElementById('own').setAttribute('data-ran', 'yes');</script>"));
        dialog->OKButton_Click();
        return dialog->result();
    });
    // This HTML goes on the page open at the start; the copies check it in Products.htm.
    form.mnu_external_html->trigger();

    // The cart buttons go on another page, as pasted from the payment service.
    open(site + QStringLiteral("§_4_Next.htm"));
    // The form action is an outside address, so the visitor's guard stops any request to it.
    const QString action = QStringLiteral("https://www.example.com/cgi-bin/webscr");
    ui->onModal(QStringLiteral("frmPayPal"), [&](QDialog *d) {
        auto *dialog = static_cast<frmPayPal *>(d);
        dialog->txtAdd->setPlainText(QStringLiteral(
            "<form id=add target=\"paypal\" action=\"%1\" method=\"post\">\n"
            "<input type=\"hidden\" name=\"cmd\" value=\"_cart\"><input type=\"hidden\" name=\"add\" value=\"1\">\n"
            "<input type=\"hidden\" name=\"item_name\" value=\"Blue_4_Mug\">\n"
            "<input id=addbutton type=\"submit\" value=\"Add to Cart\"></form>").arg(action));
        // The "&amp;" in the link must reach the visitor as a plain "&".
        dialog->txtView->setPlainText(QStringLiteral(
            "<a id=view target=\"paypal\" href=\"%1?cmd=_cart&amp;display=1\">View Cart</a>").arg(action));
        dialog->OKButton_Click();
        return dialog->result();
    });
    form.mnu_ecommerce->trigger();
    // No message box may appear while the cart buttons are inserted.
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    {
        // Browse mode shows the pictures, and says where the buttons show.
        const std::unique_ptr<BrowserView> browser = browse(QStringLiteral("_4_Next.htm"));
        // The two inserts each show as a picture titled with where the real content appears.
        EXPECT_EQ(test::runScript(browser->page(), QStringLiteral(
                      "Array.from(document.querySelectorAll('img')).map(function(i){return i.title;}).join('|')")).toString(),
                  QStringLiteral("Your own HTML: the release folder, the CD and the published website show it here|"
                                 "Your own HTML: the release folder, the CD and the published website show it here"));
    }

    for (const QString &copy : visitorCopies()) {
        SCOPED_TRACE(copy.toStdString());
        ASSERT_FALSE(copy.isEmpty());
        test::CopyVisitor visitor(drive.host(copy));
        ASSERT_TRUE(visitor.open(drive.host(copy + QStringLiteral("Products.htm"))));
        // The list holds the div's computed background, its text and the mark its own script sets;
        // an empty list means the div is missing.
        const QVariantList own = visitor.js(QStringLiteral(
            "(function(){var e=document.getElementById('own'); if(!e) return [];"
            "return [getComputedStyle(e).backgroundColor, e.textContent, e.getAttribute('data-ran')];})()")).toList();
        // On failure the copy's page text is printed to show what the export wrote.
        ASSERT_EQ(own.size(), 3) << files::readAllText(copy + QStringLiteral("Products.htm")).toStdString();
        EXPECT_EQ(visitor.rectOf(QStringLiteral("#own")), QRect(470, 335, 120, 30));
        EXPECT_EQ(own[0].toString(), QStringLiteral("rgb(0, 128, 0)"));
        EXPECT_EQ(own[1].toString(), QStringLiteral("Map & widget"));
        // "yes" shows the user's script ran in the exported page.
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
        // The href comes back with "&amp;" decoded to "&".
        EXPECT_EQ(visitor.js(QStringLiteral("document.getElementById('view').href")).toString(), action + QStringLiteral("?cmd=_cart&display=1"));
        EXPECT_TRUE(visitor.guard.blocked.isEmpty()) << visitor.guard.blocked.join(u' ').toStdString();
        // A press on the button goes to the service only (and is stopped there).
        QTest::mouseClick(visitor.view.focusProxy(), Qt::LeftButton, {}, add.center());
        // Submitting the form sends it to the action, which the guard stops; the blocked list must
        // hold that address alone.
        ASSERT_TRUE(waitFor([&] { return !visitor.guard.blocked.isEmpty(); }));
        EXPECT_EQ(visitor.guard.blocked, QStringList{action});
    }
}

// A film and a sound inserted with their options as offered: in Browse mode,
// in the release folder and in the CD image's website they show their players,
// wait for the visitor and play.
TEST_F(ExportedSiteTest, AFilmAndASoundShowTheirPlayersAndPlayOnlyWhenAskedInEveryView)
{
    // The film is recorded first; anything under 1000 bytes counts as no film.
    const QByteArray film = recordedFilm();
    ASSERT_GT(film.size(), 1000) << "the engine made no film";
    drive.put(QStringLiteral("C:\\files\\clip.webm"), film);
    drive.put(QStringLiteral("C:\\files\\tone.wav"), toneWav());
    // The play options are accepted as offered before both inserts, and each insert takes the file
    // queued for its open dialog.
    acceptPlayOptions();
    ui->answerOpenFile(QStringLiteral("C:\\files\\clip.webm"));
    Ins_Video_Internet_Click();
    ui->answerOpenFile(QStringLiteral("C:\\files\\tone.wav"));
    Ins_Audio_Click();
    // No message box may come from either insert.
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();

    {
        SCOPED_TRACE("Browse mode");
        const std::unique_ptr<BrowserView> browser = browse();
        expectFilmAndSoundPlayOnRequest(*browser, QWebEngineScript::ApplicationWorld);
    }
    // The staging copy is not among the views checked here.
    for (const QString &copy : {releaseFolder(), cdImageSite()}) {
        SCOPED_TRACE(copy.toStdString());
        ASSERT_FALSE(copy.isEmpty());
        test::CopyVisitor visitor(drive.host(copy));
        ASSERT_TRUE(visitor.open(drive.host(copy + QStringLiteral("Products.htm"))));
        expectFilmAndSoundPlayOnRequest(visitor.view, QWebEngineScript::MainWorld);
        EXPECT_TRUE(visitor.guard.blocked.isEmpty()) << visitor.guard.blocked.join(u' ').toStdString();
    }
}

TEST_F(ExportedSiteTest, FilmsOfAnExportedCopyPlayFromTheCopysOwnMediaFolder)
{
    acceptPlayOptions();
    ui->answerOpenFile(QStringLiteral("C:\\files\\talk.mov"));
    Ins_Video_Cd_Click();
    // This handler stands ready for the flash insert that follows and cancels its resize dialog.
    ui->onModal(QStringLiteral("Frm_Ridim_Imm"), [](QDialog *d) {
        static_cast<Frm_Ridim_Imm *>(d)->cmd_Annulla_Click();
        return d->result();
    });
    ui->answerOpenFile(QStringLiteral("C:\\files\\intro.swf"));
    mnu_flash_Click();
    // Only the notice that browsers may not play the film.
    ASSERT_EQ(ui->boxes().size(), 1) << ui->boxTexts().join(u'|').toStdString();
    ASSERT_TRUE(ui->boxTexts().first().contains(QStringLiteral("(MOV)")));
    // The editor's own copy names the film beside it, as every copy does.
    ASSERT_TRUE(text(site + QStringLiteral("_4_Products.htm")).contains(QStringLiteral("src=\"media/video/talk.mov\"")));

    const QString copies[] = {stagingCopy(), releaseFolder()};
    for (const QString &copy : copies) {
        SCOPED_TRACE(copy.toStdString());
        ASSERT_FALSE(copy.isEmpty());
        const QString page = files::readAllText(copy + QStringLiteral("Products.htm"));
        // The exported page may name neither the program folder, in any case, nor the site.
        EXPECT_FALSE(page.contains(QStringLiteral("Vantomar_Folder"), Qt::CaseInsensitive)) << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("My Shop"))) << page.toStdString();
        test::CopyVisitor visitor(drive.host(copy));
        ASSERT_TRUE(visitor.open(drive.host(copy + QStringLiteral("Products.htm"))));
        // Sources of both embed and video elements are gathered, the flash film and the MOV.
        const QStringList sources = visitor.js(QStringLiteral(
            "Array.from(document.querySelectorAll('embed, video')).map(function(e){return e.src;})")).toStringList();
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
