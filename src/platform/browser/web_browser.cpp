/*
 * Models the browser: a history of completed addresses, the document title, visibility, and the
 * navigation events that handlers see. Navigate and GoBack both go through begin. begin raises
 * BeforeNavigate2 at once, asks any view to show the host URL, and queues complete for the event
 * loop; a serial counter lets only the latest navigation complete. toWindowsAddress turns
 * addresses into Windows form for handlers, and hostUrl turns them back into loadable URLs. A
 * process-wide factory supplies on-screen views once one is set.
 */
#include "platform/browser/web_browser.h"

#include "platform/browser/site_address.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"

#include <QDir>
#include <QPointer>
#include <QRegularExpression>

namespace veld {

namespace {
BrowserViewFactory &viewFactory()
{
    // Stays empty until setBrowserViewFactory is called; until then createBrowserView answers
    // nullptr.
    static BrowserViewFactory factory;
    return factory;
}
} // namespace

void setBrowserViewFactory(BrowserViewFactory factory)
{
    viewFactory() = std::move(factory);
}

QWidget *createBrowserView(WebBrowser *model, QWidget *parent)
{
    return viewFactory() ? viewFactory()(model, parent) : nullptr;
}


namespace {

const QRegularExpression &windowsPathPattern()
{
    // Unlike isWindowsPath, a bare drive such as "C:" also matches, so isWebAddress does not take
    // it for a scheme.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z]:([\\\\/]|$)"));
    return re;
}

bool isWebAddress(const QString &address)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return re.match(address).hasMatch() && !windowsPathPattern().match(address).hasMatch();
}

} // namespace

WebBrowser::WebBrowser(QObject *parent)
    : QObject(parent)
{
}

QString WebBrowser::toWindowsAddress(const QString &address)
{
    if (address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QString local = QUrl(address).toLocalFile();
        static const QRegularExpression drivePath(QStringLiteral("^/[A-Za-z]:(/|$)"));
        if (drivePath.match(local).hasMatch()) {
            QString windows = local.mid(1);
            windows.replace(QLatin1Char('/'), QLatin1Char('\\'));
            return windows;
        }
        if (local.startsWith(QLatin1Char('/')))
            return drives::toWindowsPath(QDir::cleanPath(local));
        return address;
    }
    if (address.startsWith(QLatin1Char('/')))
        return drives::toWindowsPath(QDir::cleanPath(address));
    return address;
}

QUrl WebBrowser::hostUrl(const QString &windowsAddress)
{
    // A local page is never a file: page: the view asks the program's own
    // scheme for it, in the website of the folder that holds it.
    if (windowsPathPattern().match(windowsAddress).hasMatch())
        return siteUrlOfPage(windowsAddress);
    return QUrl(windowsAddress);
}

void WebBrowser::Navigate(const QString &url)
{
    if (url.isEmpty())
        return;
    begin(toWindowsAddress(url), Step::Forward);
}

void WebBrowser::Navigate2(const QString &url)
{
    Navigate(url);
}

bool WebBrowser::PopupNavigate(const QString &url)
{
    bool cancel = false;
    emit BeforePopupNavigate(toWindowsAddress(url), cancel);
    return !cancel;
}

bool WebBrowser::GoBack()
{
    // The last history entry is the page shown, so going back needs an entry before it.
    if (m_history.size() < 2)
        return false;
    begin(m_history.at(m_history.size() - 2), Step::Back);
    return true;
}

void WebBrowser::begin(const QString &address, Step step)
{
    // The queued complete checks this serial too, so a later navigation begun before the event
    // loop runs supersedes this one.
    const quint64 serial = ++m_serial;
    bool cancel = false;
    emit BeforeNavigate2(address, cancel);
    // A handler may have started another navigation meanwhile: that one wins.
    if (cancel || serial != m_serial)
        return;
    emit showRequested(hostUrl(address));
    // Because this is the context object, the queued call is dropped if the model is destroyed
    // first.
    QMetaObject::invokeMethod(
        this, [this, serial, address, step] { complete(serial, address, step); },
        Qt::QueuedConnection);
}

void WebBrowser::complete(quint64 serial, const QString &address, Step step)
{
    if (serial != m_serial)
        return;
    // Back drops the page being left, which makes the earlier one last; a forward step appends.
    // The old page's title no longer applies, so it is cleared.
    if (step == Step::Back && !m_history.isEmpty())
        m_history.removeLast();
    else
        m_history.append(address);
    m_title.clear();

    // A NavigateComplete2 handler may delete the model; the guard then skips DocumentComplete.
    QPointer<WebBrowser> self(this);
    emit NavigateComplete2(address);
    if (self)
        emit DocumentComplete(address);
}

QString WebBrowser::LocationURL() const
{
    if (m_history.isEmpty())
        return {};
    QString url = m_history.last();
    // Only blanks are encoded: "C:\My Site\a.htm" reads "C:\My%20Site\a.htm".
    url.replace(QLatin1Char(' '), QLatin1String("%20"));
    return url;
}

QString WebBrowser::LocationName() const
{
    if (!m_title.isEmpty())
        return m_title;
    if (m_history.isEmpty())
        return {};
    const QString address = m_history.last();
    QString name;
    if (isWebAddress(address)) {
        const QUrl url(address);
        name = url.fileName(QUrl::FullyDecoded);
    } else {
        const int cut = std::max(address.lastIndexOf(QLatin1Char('\\')),
                                 address.lastIndexOf(QLatin1Char('/')));
        name = address.mid(cut + 1);
    }
    return name.isEmpty() ? address : name;
}

void WebBrowser::setVisible(bool visible)
{
    // Setting the same value raises no signal.
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit visibleChanged(visible);
}

void WebBrowser::setDocumentTitle(const QString &title)
{
    m_title = title;
}

} // namespace veld
