#include "platform/views/browser_view.h"

#include "platform/browser/site_address.h"
#include "platform/browser/web_browser.h"
#include "platform/views/paragraph_look.h"
#include "platform/views/popup_window.h"
#include "platform/views/website_confinement.h"
#include "platform/views/veld_scheme.h"
#include "platform/views/web_engine_start.h"

#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace veld {

BrowserView::BrowserView(QWidget *parent) : QWebEngineView(parent)
{
    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    installVeldSchemeHandler(profile);
    setPage(new VettedPage(profile, this, [this](const QUrl &url, QWebEnginePage::NavigationType type) {
        return vet(url, type);
    }));
    // Shows the website of the page the model shows (none before the first)
    // through the website's own door.
    showWebsitesIn(page());
    reportWebEngineFailures(page());
    // A picture shown on its own (the previews of the e-mail and download
    // dialogs) stands on a white page, as in a page, not on the engine's dark one.
    QWebEngineScript ground;
    ground.setName(QStringLiteral("veld-picture-ground"));
    ground.setInjectionPoint(QWebEngineScript::DocumentReady);
    ground.setWorldId(QWebEngineScript::ApplicationWorld);
    ground.setRunsOnSubFrames(false);
    ground.setSourceCode(QStringLiteral(
        "if (document.contentType && document.contentType.indexOf('image/') === 0 && document.body)"
        " document.body.style.background = '#ffffff';"));
    page()->scripts().insert(ground);
    showParagraphsAsPublished(page());
    // A popup the page asks for opens as a visitor's browser opens it; the
    // handlers of the model decide on each page it is to show.
    openPopupsIn(page(), this, [this](const QUrl &url) {
        return !m_model || m_model->PopupNavigate(windowsAddressOf(url));
    });
}

void BrowserView::attach(WebBrowser *model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (!model)
        return;
    // The model asks from inside its Navigate; the load waits for the event
    // loop, and a newer request replaces an older one not loaded yet.
    connect(model, &WebBrowser::showRequested, this, [this](const QUrl &url) {
        m_expected = url;
        QMetaObject::invokeMethod(this, [this, url] { loadShown(url); }, Qt::QueuedConnection);
    });
    connect(model, &WebBrowser::visibleChanged, this, &QWidget::setVisible);
    connect(model, &QObject::destroyed, this, [this] { m_model = nullptr; });
    setVisible(model->Visible());
}

WebBrowser *BrowserView::model() const
{
    return m_model;
}

void BrowserView::loadShown(const QUrl &url)
{
    // A later request replaced this one meanwhile.
    if (url != m_expected)
        return;
    m_expected.clear();
    showPage(url);
}

void BrowserView::showPage(const QUrl &address)
{
    // A local page is shown at its website's door, never as a file.
    const QUrl url = servedAddress(address);
    if (!url.isValid() || url.isEmpty())
        return;
    // Popups belong to the website that opened them: browsing into another
    // one closes them, so no window of the old one reaches the new one.
    const QString website = isSiteUrl(url) ? websiteOfSiteUrl(url) : QString();
    if (website != confinedWebsite(page())) {
        for (PopupWindow *popup : findChildren<PopupWindow *>(Qt::FindDirectChildrenOnly))
            popup->close();
    }
    setConfinedWebsite(page(), website);
    // A page that is not there (renamed, deleted, never made) is told as
    // such; its address would otherwise read as refused.
    if (namesMissingLocalFile(url)) {
        showMissingPage(url);
        return;
    }
    load(url);
}

void BrowserView::showMissingPage(const QUrl &url)
{
    const QString address = windowsAddressOf(url);
    const qsizetype slash = address.lastIndexOf(QLatin1Char('\\'));
    const QString name = (slash < 0 ? address : address.mid(slash + 1)).toHtmlEscaped();
    setHtml(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Page not found</title></head>"
                           "<body style=\"font-family: sans-serif; margin: 24px\">"
                           "<h2>Page not found</h2><p>The page <b>%1</b> does not exist in this website.</p>"
                           "<p>%2</p><p>It may have been renamed or deleted: change the link that leads here.</p>"
                           "</body></html>")
                .arg(name, address.toHtmlEscaped()));
}

bool BrowserView::vet(const QUrl &url, QWebEnginePage::NavigationType type)
{
    // A local file asked for by the program itself is shown at its website's
    // door instead.
    if (type == QWebEnginePage::NavigationTypeTyped && servedAddress(url) != url) {
        QMetaObject::invokeMethod(this, [this, url] { showPage(url); }, Qt::QueuedConnection);
        return false;
    }
    // Our own loads (what the model asked for) and reloads go on.
    if (!m_model || type == QWebEnginePage::NavigationTypeTyped
        || type == QWebEnginePage::NavigationTypeReload)
        return true;
    // A jump to an anchor of the page shown stays inside the page.
    if (url.hasFragment() && url.adjusted(QUrl::RemoveFragment) == page()->url().adjusted(QUrl::RemoveFragment))
        return true;
    // A page leads nowhere outside its website but to a page of another
    // website (browsing into it) and to an e-mail address, which the handlers
    // hand to the desktop; anything else is refused quietly. An address that
    // smuggles a step in by encoding names no file at all.
    if (!websiteMayReach(confinedWebsite(page()), url) && !isPageOfAWebsite(url)
        && url.scheme() != QLatin1String("mailto"))
        return false;
    // Anything else goes through the model: it raises the before-navigation
    // event and, unless a handler cancels, asks this view to show the page.
    // The handlers may open windows, so they run after the engine's request.
    const QString address = windowsAddressOf(url);
    QMetaObject::invokeMethod(this, [this, address] {
        if (m_model)
            m_model->Navigate(address);
    }, Qt::QueuedConnection);
    return false;
}

QString BrowserView::windowsAddressOf(const QUrl &url)
{
    if (url.isLocalFile()) {
        QUrl bare = url;
        bare.setQuery(QString());
        bare.setFragment(QString());
        QString address = WebBrowser::toWindowsAddress(bare.toString(QUrl::FullyEncoded));
        if (url.hasQuery())
            address += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
        return address;
    }
    if (isSiteUrl(url)) {
        const QString windowsPath = windowsPathOfSiteUrl(url);
        if (windowsPath.isEmpty())
            return {};
        return url.hasQuery() ? windowsPath + u'?' + url.query(QUrl::FullyEncoded) : windowsPath;
    }
    const QString windowsPath = windowsPathOfVeldUrl(url);
    if (!windowsPath.isEmpty())
        return windowsPath;
    return url.toString();
}

QString BrowserView::LocationURL() const
{
    return m_model ? m_model->LocationURL() : QString();
}

QString BrowserView::LocationName() const
{
    return m_model ? m_model->LocationName() : QString();
}

bool BrowserView::GoBack()
{
    return m_model && m_model->GoBack();
}

void installBrowserViews()
{
    setBrowserViewFactory([](WebBrowser *model, QWidget *parent) -> QWidget * {
        auto *view = new BrowserView(parent);
        view->attach(model);
        return view;
    });
}

} // namespace veld
