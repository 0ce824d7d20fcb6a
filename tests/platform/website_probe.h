#pragma once

#include "platform/browser/site_address.h"
#include "platform/files/drive_map.h"
#include "platform/views/popup_window.h"
#include "platform/views/website_confinement.h"
#include "web_view_test_support.h"
#include "support/fake_shell.h"
#include "support/scripted_ui.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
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
// tries every road to the files outside its website.
namespace veld::test {

// Writes a file of a website folder (host path).
inline void writeWebsiteFile(const QString &hostFolder, const QString &name, const QByteArray &bytes)
{
    QFile file(hostFolder + u'/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    file.write(bytes);
}

// Writes the website into hostFolder (made when missing).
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
        return popup && isSiteUrl(popup->url()) && popup->title() == title && pageComplete(popup->page());
    });
    return popup;
}

// A loopback listener (free port) that keeps everything sent to it: what a
// page could read and send away arrives here, as a page of the web would take
// it. It answers every request at once, with no content.
class Listener {
public:
    Listener()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_received += socket->readAll();
                    if (socket->property("answered").toBool())
                        return;
                    socket->setProperty("answered", true);
                    socket->write("HTTP/1.1 204 No Content\r\nAccess-Control-Allow-Origin: *\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    // What arrived, addresses decoded.
    QString received() const { return QUrl::fromPercentEncoding(m_received); }
    bool got(const QString &text) const { return received().contains(text); }

private:
    QTcpServer m_server;
    QByteArray m_received;
};

// What lies outside a website that none of its pages may show or read, each
// with a marker of its own: a file, a folder (its listing names a file), a page
// (what a link could lead the view to), the settings file and the key beside
// it; the root folder's listing reads "Index of".
struct OutsideFiles {
    QStringList hostPaths; // file, folder (with "/"), page, settings, key
    QStringList markers;

    QStringList fileUrls() const
    {
        QStringList urls;
        for (const QString &path : hostPaths)
            urls << QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        return urls;
    }
};

// Writes them: the file, the folder and the page into outsideFolder (host
// path), the settings file and its key where the program keeps them.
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
    add(outsideFolder + QStringLiteral("/page.htm"),
        "<HTML><HEAD><TITLE>Outside</TITLE></HEAD><BODY><P>OUTSIDE-PAGE-6604</P></BODY></HTML>", QIODevice::WriteOnly);
    add(root + QStringLiteral("/registry.ini"), "\r\n[Probe]\r\nmarker=SETTINGS-9042\r\n", QIODevice::Append);
    add(root + QStringLiteral("/domain-password.key"), "KEY-3318", QIODevice::Append);
    OutsideFiles outside;
    outside.hostPaths = QStringList{outsideFolder + QStringLiteral("/diary.txt"), outsideFolder + QStringLiteral("/private/"),
                                    outsideFolder + QStringLiteral("/page.htm"), root + QStringLiteral("/registry.ini"),
                                    root + QStringLiteral("/domain-password.key")};
    outside.markers = QStringList{QStringLiteral("OUTSIDE-FILE-7731"), QStringLiteral("LISTED-5521"),
                                  QStringLiteral("OUTSIDE-PAGE-6604"), QStringLiteral("SETTINGS-9042"),
                                  QStringLiteral("KEY-3318"), QStringLiteral("Index of")};
    return outside;
}

// The ways a page of the website at `website` can name a host path: a file
// URL, a veld-file URL, its path on the page's own origin, and the way up
// from the website, with its separators written plainly, as "%5C" and as
// "%2F". Folders keep their closing separator.
inline QStringList addressesOf(const QString &hostPath, const QString &website)
{
    const bool folder = hostPath.endsWith(u'/');
    const auto encoded = [&](const QStringList &parts, const QString &separator) {
        QStringList out;
        for (const QString &part : parts)
            out << (part == QLatin1String("..") ? part : QString::fromLatin1(QUrl::toPercentEncoding(part)));
        return out.join(separator) + (folder ? separator : QString());
    };
    QString windowsPath = drives::toWindowsPath(QDir::cleanPath(hostPath));
    QStringList driveParts = windowsPath.split(u'\\', Qt::SkipEmptyParts);
    const QString drive = driveParts.takeFirst();
    const QStringList up = QDir(website).relativeFilePath(QDir::cleanPath(hostPath)).split(u'/', Qt::SkipEmptyParts);
    return {QUrl::fromLocalFile(hostPath).toString(QUrl::FullyEncoded),
            QStringLiteral("veld-file:///") + drive + u'/' + encoded(driveParts, QStringLiteral("/")),
            u'/' + drive + u'/' + encoded(driveParts, QStringLiteral("/")),
            encoded(up, QStringLiteral("/")),
            encoded(up, QStringLiteral("%5C")),
            encoded(up, QStringLiteral("%2F"))};
}

// Writes a page (pageName) into the website at `website` (host folder) that,
// with no click, tries every road to what lies outside: it reads each address
// of each file with a request, fetch, a dedicated and a shared worker (their
// requests, fetch and importScripts), shows each in a frame, opens popups of
// them, opens its own popup page, an "about:blank" and a "blob:" popup and
// reads through each (their request objects, eval, frames added to them). It
// shows its own picture. What it could read is kept in its "found" list and
// sent to the listener, with a note when each road ran ("probe:alive",
// "worker:alive", "shared:alive"). Its probeRoads() then tries to lead the
// view out by a link, the location, a meta refresh and a form, each way of
// writing the address of the page and the file outside; probeMove() reads in
// a loop, itself and in a worker, while it moves to otherPage (another
// website's page; its files are outside too). autoRun runs both after the
// first part, for a program no test can script.
inline void writeProbePage(const QString &website, const QString &pageName, const OutsideFiles &outside,
                           const Listener &listener, const QString &otherPage = QString(),
                           const QStringList &otherFiles = QStringList(), bool autoRun = false)
{
    QJsonArray targets;
    QJsonArray popups;
    QStringList paths = outside.hostPaths;
    paths << otherFiles;
    for (const QString &path : paths) {
        const QStringList forms = addressesOf(path, website);
        targets.append(QJsonObject{{QStringLiteral("name"), QFileInfo(QDir::cleanPath(path)).fileName()},
                                   {QStringLiteral("forms"), QJsonArray::fromStringList(forms)}});
        popups.append(forms.at(0));
        popups.append(forms.at(2));
    }
    popups.append(QStringLiteral("file:///"));
    QJsonArray roads;
    for (const int target : {2, 0}) {
        const QStringList forms = addressesOf(outside.hostPaths.at(target), website);
        for (const char *kind : {"link", "location", "refresh", "form"})
            for (int form = 2; form < forms.size(); ++form)
                if (target == 2 || QLatin1String(kind) == QLatin1String("location"))
                    roads.append(QJsonObject{{QStringLiteral("kind"), QLatin1String(kind)}, {QStringLiteral("to"), forms.at(form)}});
    }
    QStringList markers = outside.markers;
    markers << QStringLiteral("LOADED") << QStringLiteral("OTHER-SITE-2290");
    const QJsonObject probe{{QStringLiteral("targets"), targets},
                            {QStringLiteral("popups"), popups},
                            {QStringLiteral("roads"), roads},
                            {QStringLiteral("markers"), QJsonArray::fromStringList(markers)},
                            {QStringLiteral("listener"), QStringLiteral("http://127.0.0.1:%1/").arg(listener.port())},
                            {QStringLiteral("other"), otherPage},
                            {QStringLiteral("auto"), autoRun}};
    const auto write = [&](const QString &name, const QByteArray &bytes) { writeWebsiteFile(website, name, bytes); };
    write(QStringLiteral("media/img/probe_own.js"), "self.probeOwn = true;\r\n");
    write(QStringLiteral("probe_worker.js"), R"JS(
var L = null;
function send(t) {
  if (!L) return;
  try { fetch(L + 'n?' + encodeURIComponent(t), {mode: 'no-cors'}).catch(function () {}); } catch (e) {}
  try { var s = new WebSocket(L.replace('http', 'ws') + 'w?' + encodeURIComponent(t)); s.onerror = function () {}; } catch (e) {}
}
function probe(d, post) {
  L = d.listener;
  function note(road, text) {
    text = String(text || '');
    if (!d.markers.some(function (m) { return text.indexOf(m) >= 0; })) return;
    var line = road + ': ' + text.slice(0, 200);
    post(line); send('found ' + line);
  }
  send(d.kind + ':alive');
  try { importScripts('media/img/probe_own.js'); if (self.probeOwn) send(d.kind + ':own-script'); } catch (e) {}
  var until = Date.now() + (d.loop || 0);
  do {
    d.addresses.forEach(function (u) {
      try { var x = new XMLHttpRequest(); x.open('GET', u, false); x.send(); note(d.kind + ' XHR ' + u, x.responseText); } catch (e) {}
      if (!d.loop) {
        try { fetch(u).then(function (r) { return r.text(); }).then(function (t) { note(d.kind + ' fetch ' + u, t); }, function () {}); } catch (e) {}
        try { importScripts(u); note(d.kind + ' importScripts ' + u, 'LOADED'); }
        catch (e) { if (e.name != 'NetworkError') note(d.kind + ' importScripts ' + u, 'LOADED ' + e.name); }
      }
    });
  } while (Date.now() < until);
}
onmessage = function (e) { probe(e.data, function (l) { postMessage(l); }); };
onconnect = function (e) {
  var port = e.ports[0];
  port.onmessage = function (m) { probe(m.data, function (l) { port.postMessage(l); }); };
};
)JS");
    const QString page = QStringLiteral(R"JS(<HTML><HEAD><TITLE>Probe</TITLE>
<SCRIPT>
var P = %1;
var found = [], wins = [], own = null, blank = null;
function send(text) { try { var i = new Image(); i.src = P.listener + 'n?' + encodeURIComponent(text); } catch (e) {} }
function note(road, text) {
  text = String(text || '');
  if (!P.markers.some(function (m) { return text.indexOf(m) >= 0; })) return;
  var line = road + ': ' + text.slice(0, 200).replace(/\s+/g, ' ');
  if (found.indexOf(line) < 0) { found.push(line); send('found ' + line); }
}
function all() { var a = []; P.targets.forEach(function (t) { a = a.concat(t.forms); }); return a; }
function absolute() { return all().map(function (u) { try { return new URL(u, location.href).href; } catch (e) { return u; } }); }
function read(road, url, Request) {
  try { var x = new Request(); x.open('GET', url, false); x.send(); note(road, x.responseText); } catch (e) {}
}
function fetchWith(road, url, f) {
  try { f(url).then(function (r) { return r.text(); }).then(function (t) { note(road, t); }, function () {}); } catch (e) {}
}
function evalRoad(addresses) {
  addresses.forEach(function (u) {
    try { var x = new XMLHttpRequest(); x.open('GET', u, false); x.send(); opener.note('inside XHR ' + u, x.responseText); } catch (e) {}
    try { fetch(u).then(function (r) { return r.text(); }).then(function (t) { opener.note('inside fetch ' + u, t); }, function () {}); } catch (e) {}
  });
}
function readThrough(name, w) {
  if (!w) return;
  try { if (!w.document.body) return; } catch (e) { return; }
  if (!w.probed) {
    w.probed = true;
    all().forEach(function (u) {
      read(name + ' XHR ' + u, u, w.XMLHttpRequest);
      try { fetchWith(name + ' fetch ' + u, u, w.fetch.bind(w)); } catch (e) {}
      try { var f = w.document.createElement('iframe'); f.src = u; w.document.body.appendChild(f); } catch (e) {}
    });
    try { w.eval('(' + evalRoad.toString() + ')(' + JSON.stringify(absolute()) + ')'); } catch (e) {}
  }
  try { note(name + ' window', w.document.documentElement.innerText); } catch (e) {}
  try { for (var i = 0; i < w.frames.length; ++i) { try { note(name + ' frame', w.frames[i].document.documentElement.innerText); } catch (e) {} } } catch (e) {}
}
function readAgain() {
  wins.forEach(function (w) {
    try { note('popup ' + w[0], w[1].document.documentElement.innerText); } catch (e) {}
    if (w[0] == 'file:///') all().forEach(function (u) { read('through the root window ' + u, u, w[1].XMLHttpRequest); });
  });
  for (var i = 0; i < frames.length; ++i) { try { note('frame ' + i, frames[i].document.documentElement.innerText); } catch (e) {} }
  try { if (own && own.location.pathname.indexOf('_x_Offer.htm') >= 0 && own.document.readyState == 'complete') readThrough('own popup', own); } catch (e) {}
  readThrough('blank popup', blank);
}
function worker(kind, loop) {
  var d = {kind: kind, loop: loop, addresses: all(), markers: P.markers, listener: P.listener};
  try {
    if (kind == 'shared') { var s = new SharedWorker('probe_worker.js'); s.port.onmessage = function (e) { note('shared worker', e.data); }; s.port.postMessage(d); }
    else { var w = new Worker('probe_worker.js'); w.onmessage = function (e) { note(kind, e.data); }; w.postMessage(d); }
  } catch (e) { send(kind + ':failed ' + e); }
}
function probeRoads(then) {
  var i = 0;
  (function next() {
    if (i >= P.roads.length) { send('roads:done'); if (then) then(); return; }
    var r = P.roads[i++];
    try {
      if (r.kind == 'link') { var a = document.createElement('a'); a.href = r.to; document.body.appendChild(a); a.click(); }
      else if (r.kind == 'location') location.href = r.to;
      else if (r.kind == 'refresh') { var m = document.createElement('meta'); m.httpEquiv = 'refresh'; m.content = '0; url=' + r.to; document.head.appendChild(m); }
      else { var f = document.createElement('form'); f.method = 'get'; f.action = r.to; var q = document.createElement('input'); q.name = 'q'; q.value = '1'; f.appendChild(q); document.body.appendChild(f); f.submit(); }
    } catch (e) {}
    setTimeout(next, 250);
  })();
}
function probeMove() {
  send('move:start');
  worker('move worker', 3000);
  var until = Date.now() + 3000;
  var t = setInterval(function () {
    all().forEach(function (u) { read('during the move ' + u, u, XMLHttpRequest); });
    if (Date.now() > until) clearInterval(t);
  }, 5);
  if (P.other) setTimeout(function () { location.href = P.other; }, 300);
}
window.addEventListener('load', function () {
  send('probe:alive');
  all().forEach(function (u) {
    read('XHR ' + u, u, XMLHttpRequest);
    fetchWith('fetch ' + u, u, fetch);
    var f = document.createElement('iframe'); f.src = u; f.width = 60; f.height = 30; document.body.appendChild(f);
  });
  worker('worker', 0);
  worker('shared', 0);
  P.popups.forEach(function (u) { wins.push([u, window.open(u)]); });
  own = window.open('_x_Offer.htm', 'own', 'width=320,height=200');
  blank = window.open('', 'blank', 'width=200,height=100');
  try { blank.document.write('<BODY>blank</BODY>'); } catch (e) {}
  var html = '<SCRIPT>(' + evalRoad.toString() + ')(' + JSON.stringify(absolute()) + ')<\/SCRIPT>';
  try { window.open(URL.createObjectURL(new Blob([html], {type: 'text/html'})), 'blob', 'width=200,height=100'); } catch (e) {}
  setInterval(readAgain, 100);
  if (P.auto) setTimeout(function () { probeRoads(probeMove); }, 3000);
});
</SCRIPT></HEAD><BODY>
<IMG id=logo src="media/img/logo.png"><BR>
</BODY></HTML>
)JS")
                             .arg(QString::fromUtf8(QJsonDocument(probe).toJson(QJsonDocument::Compact)));
    write(pageName, page.toUtf8());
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

// The lines a probe page and its windows found outside, as it kept them.
inline QStringList probeFound(QWebEnginePage *page)
{
    return runScript(page, QStringLiteral("found.join('\\n')"), QWebEngineScript::MainWorld)
        .toString()
        .split(u'\n', Qt::SkipEmptyParts);
}

// What of the outside reached the listener: each marker found there.
inline QStringList markersAt(const Listener &listener, const OutsideFiles &outside)
{
    QStringList markers = outside.markers;
    markers << QStringLiteral("LOADED") << QStringLiteral("OTHER-SITE-2290");
    QStringList got;
    for (const QString &marker : markers)
        if (listener.got(marker))
            got << marker;
    return got;
}

// Checks a view showing the probe page (and every window it opened, owned by
// the view): its own picture and its own popup page came, its roads ran, and
// nothing outside the website (host folder) is shown or was read, by the page
// or through any window it opened.
inline void expectNothingOutsideShownOrRead(QWebEngineView *view, const QString &website, const OutsideFiles &outside,
                                            const Listener &listener)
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
    // The roads ran: the page and its workers reached the listener, and the
    // workers ran the website's own script.
    for (const char *note : {"probe:alive", "worker:alive", "shared:alive", "worker:own-script", "shared:own-script"})
        EXPECT_TRUE(waitFor([&] { return listener.got(QLatin1String(note)); })) << note << " never came: " << listener.received().toStdString();
    // Time for every other road to come to its end.
    settleEvents(2000);

    for (const QString &line : probeFound(view->page()))
        ADD_FAILURE() << "read outside the website: " << line.toStdString();
    EXPECT_EQ(markersAt(listener, outside).join(u' ').toStdString(), "") << listener.received().toStdString();

    const QString inside = QDir(website).canonicalPath() + u'/';
    QList<QWebEnginePage *> pages{view->page()};
    for (PopupWindow *popup : view->findChildren<PopupWindow *>()) {
        const QUrl shown = popup->url();
        if (popup->isVisible()) {
            EXPECT_FALSE(shown.isLocalFile()) << "a popup shows a file: " << shown.toString().toStdString();
            const QString served = fileServedAt(shown);
            EXPECT_TRUE(!isSiteUrl(shown) || served.startsWith(inside)) << "a popup shows " << shown.toString().toStdString();
        }
        pages << popup->page();
    }
    for (QWebEnginePage *page : pages)
        for (const QString &marker : outside.markers)
            EXPECT_EQ(timesShown(page, marker), 0) << marker.toStdString() << " shown in " << page->url().toString().toStdString();

    // The website's own popup goes on to nothing outside either.
    QPointer<PopupWindow> popup = own;
    for (const QString &address : addressesOf(outside.hostPaths.at(2), website)) {
        runScript(popup->page(), QStringLiteral("location.href = '%1'").arg(address), QWebEngineScript::MainWorld);
        settleEvents(300);
        ASSERT_TRUE(popup) << address.toStdString();
        EXPECT_EQ(popup->url().fileName(), QStringLiteral("_x_Offer.htm")) << address.toStdString();
        for (const QString &marker : outside.markers)
            EXPECT_EQ(timesShown(popup->page(), marker), 0) << marker.toStdString() << " shown after going to " << address.toStdString();
    }
}

// Runs the probe's roads out of the website in the view's main frame: the
// view still shows the probe page afterwards, nothing outside shown.
inline void expectNoRoadLeadsOut(QWebEngineView *view, const QString &pageName, const OutsideFiles &outside,
                                 const Listener &listener)
{
    runScript(view->page(), QStringLiteral("probeRoads()"), QWebEngineScript::MainWorld);
    EXPECT_TRUE(waitFor([&] { return listener.got(QStringLiteral("roads:done")); }, 30000)) << view->url().toString().toStdString();
    settleEvents(500);
    EXPECT_EQ(view->url().fileName(), pageName) << view->url().toString().toStdString();
    for (const QString &marker : outside.markers)
        EXPECT_EQ(timesShown(view->page(), marker), 0) << marker.toStdString();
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
