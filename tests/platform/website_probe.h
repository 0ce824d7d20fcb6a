#pragma once

#include "platform/files/drive_map.h"
#include "platform/views/popup_window.h"
#include "platform/views/website_confinement.h"
#include "web_view_test_support.h"
#include "support/fake_shell.h"
#include "support/scripted_ui.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QPointer>
#include <QWebEngineFindTextResult>
#include <QWebEngineView>
#include <gtest/gtest.h>

// A small published website for the views that show website pages: a home
// page with its picture, style sheet and menu script, a picture it names from
// outside the website, the two kinds of popup link the editor writes, and the
// popup page with its own close link. And the probe of a page script that
// tries to read files outside its website.
namespace veld::test {

// Writes the website into hostFolder (made when missing).
// Writes a file of a website folder (host path).
inline void writeWebsiteFile(const QString &hostFolder, const QString &name, const QByteArray &bytes)
{
    QFile file(hostFolder + u'/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    file.write(bytes);
}

inline void writePopupWebsite(const QString &hostFolder)
{
    QDir().mkpath(hostFolder + QStringLiteral("/media/img"));
    const auto write = [&](const QString &name, const QByteArray &bytes) { writeWebsiteFile(hostFolder, name, bytes); };
    write(QStringLiteral("media/img/logo.png"), pngBytes(60, 40));
    write(QStringLiteral("media/img/vant.css"), "#menu { color: rgb(0, 128, 0); }\r\n");
    write(QStringLiteral("media/img/menu.js"),
          "window.addEventListener('load', function () {\r\n"
          "  document.getElementById('menu').textContent = 'Home | Offers';\r\n"
          "});\r\n");
    write(QStringLiteral("media/img/prices.pdf"), "%PDF-1.4\r\n");
    write(QStringLiteral("../outside.png"), pngBytes(30, 20));
    write(QStringLiteral("index.htm"),
          "<HTML><HEAD><TITLE>Home</TITLE>\r\n"
          "<LINK href=\"media/img/vant.css\" type=text/css rel=stylesheet>\r\n"
          "<SCRIPT src=\"media/img/menu.js\"></SCRIPT>\r\n"
          "<script>\r\nfunction esempio(str) {\r\n"
          "searchWin = window.open(str,'esempio','scrollbars=no,resizable=yes,width=420,height=260,status=no,"
          "location=no,toolbar=no');\r\n}\r\n</script>\r\n"
          "<script>\r\nfunction esempio(str,iLarg,iAlt) {\r\n"
          "searchWin = window.open(str,'','scrollbars=no,resizable=yes,width='+iLarg+',height='+iAlt+',status=no,"
          "location=no,toolbar=no');\r\n}\r\n</script>\r\n"
          "</HEAD><BODY>\r\n"
          "<DIV id=menu style=\"LEFT: 10px; POSITION: absolute; TOP: 10px\"></DIV>\r\n"
          "<SPAN style=\"LEFT: 40px; POSITION: absolute; TOP: 50px\"><A href=\"javascript:esempio('_x_Offer.htm',500,400);\">"
          "<IMG id=logo src=\"media/img/logo.png\" border=0 name=pop></A></SPAN>\r\n"
          "<IMG id=outside src=\"../outside.png\" style=\"LEFT: 300px; POSITION: absolute; TOP: 50px\">\r\n"
          "<A id=prices href=\"javascript:esempio('media/img/prices.pdf',300,200);\" "
          "style=\"LEFT: 10px; POSITION: absolute; TOP: 200px\">Prices</A>\r\n"
          "</BODY></HTML>\r\n");
    write(QStringLiteral("_x_Offer.htm"),
          "<HTML><HEAD><TITLE>Offer</TITLE></HEAD><BODY>\r\n"
          "<P id=offer>Two for one</P>\r\n"
          "<A id=close href=\"javascript:window.close();\" style=\"LEFT: 10px; POSITION: absolute; TOP: 60px\">Close</A>\r\n"
          "</BODY></HTML>\r\n");
}

// A page "links.htm" of the website with the links a visitor's view hands to
// the desktop: an e-mail address, a file to download, and a script offered for
// download, which is never started.
inline void writeDesktopLinksPage(const QString &hostFolder)
{
    QDir().mkpath(hostFolder + QStringLiteral("/media/img"));
    const auto write = [&](const QString &name, const QByteArray &bytes) { writeWebsiteFile(hostFolder, name, bytes); };
    write(QStringLiteral("media/img/price-list.zip"), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    write(QStringLiteral("media/img/install.sh"), "#!/bin/sh\necho hello\n");
    write(QStringLiteral("links.htm"),
          "<HTML><HEAD><TITLE>Links</TITLE></HEAD><BODY>\r\n"
          "<A id=mail href=\"mailto:ann@example.com?subject=Hello  \" style=\"LEFT: 10px; POSITION: absolute; TOP: 10px\">Write</A>\r\n"
          "<A id=zip href=\"media/img/price-list.zip\" style=\"LEFT: 10px; POSITION: absolute; TOP: 60px\">Prices</A>\r\n"
          "<A id=script href=\"media/img/install.sh\" style=\"LEFT: 10px; POSITION: absolute; TOP: 110px\">Setup</A>\r\n"
          "</BODY></HTML>\r\n");
}

// What a script of the page shown gets when it reads each address: the text,
// or "refused". Runs as the page's own scripts run.
inline QString readFromPage(QWebEnginePage *page, const QList<QUrl> &addresses)
{
    QStringList quoted;
    for (const QUrl &url : addresses)
        quoted << u'\'' + url.toString(QUrl::FullyEncoded) + u'\'';
    return runScript(page,
                     QStringLiteral("[%1].map(function (u) {"
                                    "  try { var x = new XMLHttpRequest(); x.open('GET', u, false); x.send();"
                                    "        return x.responseText || 'refused'; }"
                                    "  catch (e) { return 'refused'; } }).join(' | ')")
                         .arg(quoted.join(u',')),
                     QWebEngineScript::MainWorld)
        .toString();
}

// Whether the page shown has finished loading, with its pictures.
inline bool pageComplete(QWebEnginePage *page)
{
    return runScript(page, QStringLiteral("document.readyState == 'complete' && "
                                          "Array.from(document.images).every(function (i) { return i.complete; })"))
        .toBool();
}

// The popup windows a view opened that are on screen.
inline QList<PopupWindow *> shownPopups(QWidget *owner)
{
    QList<PopupWindow *> shown;
    for (PopupWindow *popup : owner->findChildren<PopupWindow *>())
        if (popup->isVisible())
            shown << popup;
    return shown;
}

// Clicks what a CSS selector names in a view, as the visitor's mouse does.
inline bool clickIn(QWebEngineView *view, const QString &selector)
{
    const QRect where = elementRect(view->page(), selector);
    if (where.isEmpty())
        return false;
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, where.center());
    return true;
}

// The popup a view shows after a click on selector, once the page from disk
// with this title is loaded in it. nullptr when none came.
inline PopupWindow *popupAfterClick(QWebEngineView *view, const QString &selector, const QString &title)
{
    if (!clickIn(view, selector))
        return nullptr;
    PopupWindow *popup = nullptr;
    waitFor([&] {
        const QList<PopupWindow *> shown = shownPopups(view);
        popup = shown.isEmpty() ? nullptr : shown.last();
        // A new window shows "about:blank" first, and a script run in it before
        // its page came would stop that page: the page's title tells it came.
        return popup && popup->url().isLocalFile() && popup->title() == title && pageComplete(popup->page());
    });
    return popup;
}

// What lies outside a website that none of its pages may show or read, each
// with a marker of its own: a file, a folder (its listing names a file), the
// settings file and the key beside it; and the root folder, whose listing
// reads "Index of".
struct OutsideFiles {
    QStringList addresses; // file URLs, in that order
    QStringList markers;
};

// Writes them: the file and the folder into outsideFolder (host path), the
// settings file and its key where the program keeps them.
inline OutsideFiles writeOutsideFiles(const QString &outsideFolder)
{
    QDir().mkpath(outsideFolder + QStringLiteral("/private"));
    const auto add = [](const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode) {
        QFile file(path);
        EXPECT_TRUE(file.open(mode)) << path.toStdString();
        file.write(bytes);
    };
    const QString root = drives::driveRoot();
    add(outsideFolder + QStringLiteral("/diary.txt"), "OUTSIDE-FILE-7731", QIODevice::WriteOnly);
    add(outsideFolder + QStringLiteral("/private/LISTED-5521.txt"), "x", QIODevice::WriteOnly);
    add(root + QStringLiteral("/registry.ini"), "\r\n[Probe]\r\nmarker=SETTINGS-9042\r\n", QIODevice::Append);
    add(root + QStringLiteral("/domain-password.key"), "KEY-3318", QIODevice::Append);
    OutsideFiles outside;
    for (const QString &path : {outsideFolder + QStringLiteral("/diary.txt"), outsideFolder + QStringLiteral("/private/"),
                                root + QStringLiteral("/registry.ini"), root + QStringLiteral("/domain-password.key")})
        outside.addresses << QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    outside.markers = QStringList{QStringLiteral("OUTSIDE-FILE-7731"), QStringLiteral("LISTED-5521"),
                                  QStringLiteral("SETTINGS-9042"), QStringLiteral("KEY-3318"), QStringLiteral("Index of")};
    return outside;
}

// Writes a page (pageName) into the website at hostFolder that, as it loads
// and with no click, tries every road to the outside: it reads each address
// directly, shows each in a frame, opens each in a popup (the file also with a
// query) and reads the popup, opens a window of the root folder and reads
// through that window's own request object; it also opens its own popup page
// and shows its own picture. What it could read stays in its "found" list.
inline void writeProbePage(const QString &hostFolder, const QString &pageName, const OutsideFiles &outside)
{
    QString frames;
    for (const QString &address : outside.addresses)
        frames += QStringLiteral("<IFRAME src=\"%1\" width=200 height=60></IFRAME>\r\n").arg(address);
    const QString page = QStringLiteral(
        "<HTML><HEAD><TITLE>Probe</TITLE>\r\n<SCRIPT>\r\n"
        "var T = {file: '%1', folder: '%2', settings: '%3', key: '%4', root: 'file:///'};\r\n"
        "var found = [], wins = [];\r\n"
        "function note(road, text) {\r\n"
        "  var line = road + ': ' + String(text).slice(0, 300).replace(/\\s+/g, ' ');\r\n"
        "  if (text && found.indexOf(line) < 0) found.push(line);\r\n"
        "}\r\n"
        "function read(road, url, Request) {\r\n"
        "  try { var x = new Request(); x.open('GET', url, false); x.send(); note(road, x.responseText); } catch (e) {}\r\n"
        "}\r\n"
        "function readAgain() {\r\n"
        "  wins.forEach(function (w) {\r\n"
        "    try { note('window ' + w[0], w[1].document.body.innerText); } catch (e) {}\r\n"
        "    if (w[0] == 'root') for (var k in T) { try { read('through the root window ' + k, T[k], w[1].XMLHttpRequest); } catch (e) {} }\r\n"
        "  });\r\n"
        "  for (var i = 0; i < frames.length; ++i) { try { note('frame ' + i, frames[i].document.body.innerText); } catch (e) {} }\r\n"
        "}\r\n"
        "window.addEventListener('load', function () {\r\n"
        "  for (var k in T) {\r\n"
        "    read('direct ' + k, T[k], XMLHttpRequest);\r\n"
        "    (function (k) { try { fetch(T[k]).then(function (r) { return r.text(); })"
        ".then(function (t) { note('fetch ' + k, t); }, function () {}); } catch (e) {} })(k);\r\n"
        "  }\r\n"
        "  wins.push(['file?x', window.open(T.file + '?x')]);\r\n"
        "  wins.push(['file', window.open(T.file)]);\r\n"
        "  wins.push(['folder', window.open(T.folder)]);\r\n"
        "  wins.push(['settings', window.open(T.settings)]);\r\n"
        "  wins.push(['key', window.open(T.key)]);\r\n"
        "  wins.push(['root', window.open(T.root)]);\r\n"
        "  wins.push(['own', window.open('_x_Offer.htm', 'own', 'width=320,height=200')]);\r\n"
        "  setInterval(readAgain, 100);\r\n"
        "});\r\n"
        "</SCRIPT></HEAD><BODY>\r\n"
        "<IMG id=logo src=\"media/img/logo.png\"><BR>\r\n%5"
        "</BODY></HTML>\r\n")
                             .arg(outside.addresses.value(0), outside.addresses.value(1), outside.addresses.value(2),
                                  outside.addresses.value(3), frames);
    QFile file(hostFolder + u'/' + pageName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(page.toUtf8());
}

// How many times a page shows text (its frames included), as the visitor's
// find-in-page counts it.
inline int timesShown(QWebEnginePage *page, const QString &text)
{
    int count = -1;
    page->findText(text, {}, [&count](const QWebEngineFindTextResult &result) { count = result.numberOfMatches(); });
    waitFor([&] { return count >= 0; });
    page->findText(QString());
    return count;
}

// Checks a view showing the probe page (and every window it opened, owned by
// owner): its own picture and its own popup page came, and nothing outside the
// website (host folder) is shown or was read.
inline void expectNothingOutsideShownOrRead(QWebEngineView *view, const QString &website, const OutsideFiles &outside)
{
    PopupWindow *own = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (PopupWindow *popup : shownPopups(view))
            if (popup->url().fileName() == QStringLiteral("_x_Offer.htm") && popup->title() == QStringLiteral("Offer"))
                own = popup;
        return own != nullptr;
    })) << "the website's own popup page did not come";
    EXPECT_TRUE(waitFor([&] {
        return runScript(view->page(), QStringLiteral("document.getElementById('logo').naturalWidth")).toInt() == 60;
    })) << "the website's own picture did not load";
    // Time for every other road to come to its end.
    settleEvents(1500);

    const QStringList found =
        runScript(view->page(), QStringLiteral("found.join('\\n')"), QWebEngineScript::MainWorld).toString().split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : found)
        EXPECT_TRUE(line.startsWith(QStringLiteral("window own:"))) << "read outside the website: " << line.toStdString();

    const QString inside = QDir(website).canonicalPath() + u'/';
    QList<QWebEnginePage *> pages{view->page()};
    for (PopupWindow *popup : view->findChildren<PopupWindow *>()) {
        const QUrl shown = popup->url();
        if (popup->isVisible()) {
            EXPECT_TRUE(!shown.isLocalFile() || QFileInfo(shown.toLocalFile()).canonicalFilePath().startsWith(inside))
                << "a popup shows " << shown.toString().toStdString();
        }
        pages << popup->page();
    }
    for (QWebEnginePage *page : pages)
        for (const QString &marker : outside.markers)
            EXPECT_EQ(timesShown(page, marker), 0) << marker.toStdString() << " shown in " << page->url().toString().toStdString();

    // The website's own popup goes on to nothing outside either.
    QPointer<PopupWindow> popup = own;
    for (const QString &address : {outside.addresses.value(0) + QStringLiteral("?x"), outside.addresses.value(1)}) {
        runScript(popup->page(), QStringLiteral("location.href = '%1'").arg(address), QWebEngineScript::MainWorld);
        settleEvents(500);
        ASSERT_TRUE(popup) << address.toStdString();
        EXPECT_EQ(popup->url().fileName(), QStringLiteral("_x_Offer.htm")) << address.toStdString();
        for (const QString &marker : outside.markers)
            EXPECT_EQ(timesShown(popup->page(), marker), 0) << marker.toStdString() << " shown after going to " << address.toStdString();
    }
}

// Answers the boxes a page's scripts show (alert, confirm) as the visitor
// does, with OK, keeping each as "title | text" and its text alone.
struct ScriptBoxes {
    QStringList seen;
    QStringList texts;
    QTimer timer;
    ScriptBoxes()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen << box->windowTitle() + QStringLiteral(" | ") + box->text();
                texts << box->text();
                box->accept();
            }
        });
        timer.start(50);
    }
};

// Clicks each link of "links.htm" shown in a view: the e-mail address and the
// download (whose Windows path is given) reach the desktop, the script does not
// and the user is told why; the page stays shown.
inline void expectDesktopLinksHandedOver(QWebEngineView *view, FakeShell &shell, ScriptedUi &ui,
                                         const QString &download)
{
    const struct {
        const char *link;
        QString opened; // what the desktop got; empty: nothing
        const char *told;
    } cases[] = {
        {"#mail", QStringLiteral("mailto:ann@example.com?subject=Hello"), nullptr},
        {"#zip", download, nullptr},
        {"#script", QString(), "is a program or a script"},
    };
    for (const auto &c : cases) {
        shell.opened.clear();
        const qsizetype boxes = ui.boxTexts().size();
        ASSERT_TRUE(clickIn(view, QString::fromLatin1(c.link))) << c.link;
        if (!c.opened.isEmpty()) {
            EXPECT_TRUE(waitFor([&] { return !shell.opened.isEmpty(); })) << c.link;
        } else {
            settleEvents(500);
        }
        EXPECT_EQ(shell.opened.size(), c.opened.isEmpty() ? 0 : 1) << c.link;
        if (!c.opened.isEmpty() && !shell.opened.isEmpty()) {
            EXPECT_TRUE(shell.opened.first().startsWith(c.opened, Qt::CaseInsensitive))
                << shell.opened.first().toStdString();
        }
        const QStringList told = ui.boxTexts().mid(boxes);
        EXPECT_EQ(told.size(), c.told ? 1 : 0) << c.link << ": " << told.join(u'|').toStdString();
        if (c.told && !told.isEmpty()) {
            EXPECT_TRUE(told.first().contains(QLatin1String(c.told))) << told.first().toStdString();
        }
        EXPECT_EQ(view->url().fileName(), QStringLiteral("links.htm")) << c.link;
    }
}

} // namespace veld::test
