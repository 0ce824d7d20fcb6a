#include "platform/views/popup_window.h"

#include "platform/views/web_engine_start.h"
#include "platform/views/website_confinement.h"

#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>

namespace veld {

VettedPage::VettedPage(QWebEngineProfile *profile, QObject *parent, Vet vet)
    : QWebEnginePage(profile, parent), m_vet(std::move(vet))
{
}

bool VettedPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    return !isMainFrame || m_vet(url, type);
}

PopupWindow::PopupWindow(QWidget *owner, PopupVet vet) : QWebEngineView(owner), m_vet(std::move(vet))
{
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
}

PopupWindow *PopupWindow::open(QWebEngineNewWindowRequest &request, QWebEngineProfile *profile,
                               QWidget *owner, const PopupVet &vet)
{
    auto *window = new PopupWindow(owner, vet);
    auto *page = new VettedPage(profile, window, [window](const QUrl &url, QWebEnginePage::NavigationType type) {
        return window->vet(url, type);
    });
    confineLocalPages(page);
    window->setPage(page);
    reportWebEngineFailures(page);
    openPopupsIn(page, window, vet);
    connect(page, &QWebEnginePage::windowCloseRequested, window, &QWidget::close);
    connect(page, &QWebEnginePage::geometryChangeRequested, window,
            [window](const QRect &geometry) { window->resize(geometry.size()); });
    connect(window, &QWebEngineView::titleChanged, window, [window](const QString &title) {
        if (!title.isEmpty())
            window->setWindowTitle(title);
    });

    // The size the page asked for (window.open's width and height) is the size
    // of the page's area; a request without one gets a visitor's usual popup.
    const QRect asked = request.requestedGeometry();
    window->resize(asked.width() > 0 && asked.height() > 0 ? asked.size() : QSize(640, 480));
    if (!asked.topLeft().isNull())
        window->move(asked.topLeft());
    request.openIn(page);
    if (!vet)
        window->show();
    return window;
}

bool PopupWindow::vet(const QUrl &url, QWebEnginePage::NavigationType type)
{
    if (!m_vet || url == m_allowed || url.scheme() == QLatin1String("about"))
        return true;
    if (type == QWebEnginePage::NavigationTypeReload)
        return true;
    // The vet may show a message or start a program: not inside the engine's
    // request.
    QMetaObject::invokeMethod(this, [this, url] {
        if (m_vet(url)) {
            m_allowed = url;
            page()->load(url);
            if (!isVisible())
                show();
        } else if (!isVisible()) {
            close();
        }
    }, Qt::QueuedConnection);
    return false;
}

void openPopupsIn(QWebEnginePage *page, QWidget *owner, const PopupVet &vet)
{
    QObject::connect(page, &QWebEnginePage::newWindowRequested, owner,
                     [page, owner, vet](QWebEngineNewWindowRequest &request) {
                         PopupWindow::open(request, page->profile(), owner, vet);
                     });
}

} // namespace veld
