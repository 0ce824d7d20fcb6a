#pragma once

#include "platform/views/popup_window.h"
#include "platform/views/website_confinement.h"
#include "web_view_test_support.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWebEngineView>
#include <gtest/gtest.h>

// A small published website for the views that show website pages: a home
// page with its picture, style sheet and menu script, a picture it names from
// outside the website, the two kinds of popup link the editor writes, and the
// popup page with its own close link. And the probe of a page script that
// tries to read files outside its website.
namespace veld::test {

// Writes the website into hostFolder (made when missing).
inline void writePopupWebsite(const QString &hostFolder)
{
    QDir().mkpath(hostFolder + QStringLiteral("/media/img"));
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(hostFolder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(bytes);
    };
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

} // namespace veld::test
