/*
 * Shows one help page in a read-only text browser window, placed where the editor's request asks
 * and held to the folder of its help pages. HelpBrowser runs every link and resource through
 * mayReach before anything is shown or read; files load the usual QTextBrowser way, and web
 * addresses are fetched within the call under a timeout. HelpViewerWindow turns the request's
 * twips position into pixels and computes its geometry. It resolves the page text to a URL and
 * sets the folder through keepInFolder before the first setSource. present() shows the window,
 * then sets its size again once the window manager reports the frame margins.
 */
#include "platform/views/help_viewer_window.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/ui/help_placement.h"
#include "platform/views/website_confinement.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

namespace veld {

namespace {

// Twips to pixels: a left of 1500 twips places the window at x = 100 pixels.
constexpr int kTwipsPerPixel = 15;
// Passed to setTransferTimeout, so a fetch with no data moving for 15 seconds ends and the nested
// loop in loadResource returns.
constexpr int kFetchTimeoutMs = 15000;
// How often, and how far apart, the viewer looks for the frame it was given.
constexpr int kFrameChecks = 40;
// 40 checks 50 ms apart give the window manager about two seconds to frame the window before
// fitFrameInPlace stops looking.
constexpr int kFrameCheckMs = 50;

// Only http and https count as web addresses; mailto, file URLs and bare paths do not.
bool isWebAddress(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

HelpBrowser::HelpBrowser(QWidget *parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
}

bool HelpBrowser::mayReach(const QUrl &url) const
{
    // Relative names resolve against the page shown, so a picture named beside a page is checked
    // in that page's folder.
    QUrl target = url.isRelative() ? source().resolved(url) : url;
    // A bare path is a file of this computer.
    if (target.scheme().isEmpty() && !target.path().isEmpty())
        target = QUrl::fromLocalFile(target.path());
    return websiteMayReach(m_folder, target);
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    // Every resource, pictures and style sheets included, passes the folder check first; a refused
    // one loads as nothing.
    if (!mayReach(name))
        return {};
    if (!isWebAddress(name))
        return QTextBrowser::loadResource(type, name);

    // A manager of its own for each call: the request is made and waited for within this call.
    QNetworkAccessManager network;
    QNetworkRequest request(name);
    // Redirects are followed only when they do not go from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kFetchTimeoutMs);
    QNetworkReply *reply = network.get(request);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Waits in a nested loop for the reply, ignoring clicks and keys meanwhile; the transfer
    // timeout bounds the wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A failed fetch gives empty data, which is then treated as no resource at all.
    const QByteArray data = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    if (data.isEmpty())
        return {};
    // HTML goes back as text so QTextBrowser lays it out; pictures and other types go back as raw
    // bytes.
    if (type == QTextDocument::HtmlResource)
        return QString::fromUtf8(data);
    return data;
}

void HelpBrowser::followLink(const QUrl &link)
{
    // The link is resolved against the page shown before mayReach checks it against the folder.
    const QUrl target = source().resolved(link);
    if (!mayReach(target))
        return;
    if (target.isLocalFile() || isWebAddress(target)) {
        // A local page that does not exist shows a notice naming the path instead of a blank page;
        // the path is escaped before it goes into markup.
        if (target.isLocalFile() && !QFileInfo::exists(target.toLocalFile())) {
            setHtml(QStringLiteral("<p>The help page cannot be found: %1</p>")
                        .arg(escaped(target.toLocalFile())));
            return;
        }
        setSource(target);
        return;
    }
    // Only mailto links leave the window; links with any other scheme are ignored.
    if (target.scheme() == QLatin1String("mailto"))
        QDesktopServices::openUrl(target);
}

QUrl HelpViewerWindow::urlOfPage(const QString &page)
{
    // Surrounding spaces are trimmed. A web address is kept as written; anything else is taken as
    // a Windows-form path and mapped to the host, and a path the drive map rejects gives an empty
    // URL.
    const QString text = page.trimmed();
    const QUrl asUrl(text);
    if (isWebAddress(asUrl))
        return asUrl;
    try {
        return QUrl::fromLocalFile(drives::toHostPath(text));
    } catch (const FileError &) {
        return {};
    }
}

HelpViewerWindow::HelpViewerWindow(const help_line::HelpRequest &request, QWidget *parent)
    : HelpBrowser(parent), m_request(request)
{
    setWindowTitle(request.caption);

    double left = 0, top = 0;
    help_line::twipsValue(request.left, left);
    help_line::twipsValue(request.top, top);
    // Without a primary screen the geometry is computed within a 1024 by 768 area at the origin.
    QRect screen(0, 0, 1024, 768);
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        screen = primary->availableGeometry();
    // The editor's dialogs keep clear of this same place (help_placement.h).
    m_geometry = help_place::helpWindowGeometry(static_cast<int>(left / kTwipsPerPixel),
                                                static_cast<int>(top / kTwipsPerPixel), screen);
    setGeometry(m_geometry);

    m_pageUrl = urlOfPage(request.page);
    // The folder is set before the first setSource, so the first page and its pictures are already
    // checked against it.
    keepInFolder(websiteOfPage(m_pageUrl));
    if (m_pageUrl.isEmpty()
        || (m_pageUrl.isLocalFile() && !QFileInfo::exists(m_pageUrl.toLocalFile()))) {
        setHtml(QStringLiteral("<p>The help page cannot be found: %1</p>").arg(escaped(request.page)));
    } else {
        setSource(m_pageUrl);
        // A web page whose fetch gave nothing leaves an empty document, and a notice is shown in
        // its place.
        if (toPlainText().trimmed().isEmpty() && isWebAddress(m_pageUrl))
            setHtml(QStringLiteral("<p>The help page could not be loaded: %1</p>")
                        .arg(escaped(request.page)));
    }
}

void HelpViewerWindow::present()
{
    // A show value of "False" raises the window and gives it the focus; any other value shows it
    // without activating it.
    const bool explicitRequest = m_request.show == QLatin1String("False");
    setAttribute(Qt::WA_ShowWithoutActivating, !explicitRequest);
    show();
    if (explicitRequest) {
        raise();
        activateWindow();
    }
    fitFrameInPlace(kFrameChecks);
}

void HelpViewerWindow::fitFrameInPlace(int checksLeft)
{
    // The window manager frames the window after it is shown: then the frame,
    // title bar and borders included, is made to fill the place the editor's
    // dialogs keep clear of, so that no edge of it covers them or leaves the screen.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // Null margins mean the frame is not known yet: the check repeats kFrameCheckMs later until
    // checksLeft reaches zero, after which the window keeps its unframed geometry.
    if (frame.isNull()) {
        if (checksLeft > 0)
            QTimer::singleShot(kFrameCheckMs, this, [this, checksLeft] { fitFrameInPlace(checksLeft - 1); });
        return;
    }
    // The client area is the requested place minus the frame, so the framed window covers
    // m_geometry: a 30-pixel title bar moves the top down 30 and shortens the height by 30.
    const QRect inside = m_geometry.marginsRemoved(frame);
    if (inside.isValid() && geometry() != inside)
        setGeometry(inside);
}

} // namespace veld
