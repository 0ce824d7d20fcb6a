#include "platform/views/popup_window.h"

#include <QWebEngineScriptCollection>

#include "platform/views/web_engine_start.h"
#include "platform/views/website_confinement.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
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

QString VettedPage::scriptBoxTitle() const
{
    const QWidget *view = QWebEngineView::forPage(this);
    const QString caption = view ? view->window()->windowTitle() : QString();
    return caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption;
}

namespace {

// A page's message shows as it was written, never as markup.
int scriptBox(const VettedPage *page, QMessageBox::Icon icon, const QString &msg, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, page->scriptBoxTitle(), msg, buttons, QWebEngineView::forPage(page));
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

void VettedPage::javaScriptAlert(const QUrl &, const QString &msg)
{
    scriptBox(this, QMessageBox::Information, msg, QMessageBox::Ok);
}

bool VettedPage::javaScriptConfirm(const QUrl &, const QString &msg)
{
    return scriptBox(this, QMessageBox::Question, msg, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool VettedPage::javaScriptPrompt(const QUrl &, const QString &msg, const QString &defaultValue, QString *result)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(QWebEngineView::forPage(this), scriptBoxTitle(), msg,
                                                 QLineEdit::Normal, defaultValue, &ok);
    if (ok && result)
        *result = answer;
    return ok;
}

PopupWindow::PopupWindow(QWidget *owner, PopupVet vet) : QWebEngineView(owner), m_vet(std::move(vet))
{
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
}

PopupWindow *PopupWindow::open(QWebEngineNewWindowRequest &request, QWebEngineProfile *profile,
                               QWidget *owner, const PopupVet &vet, const QString &website,
                               const QList<QWebEngineScript> &scripts)
{
    auto *window = new PopupWindow(owner, vet);
    auto *page = new VettedPage(profile, window, [window](const QUrl &url, QWebEnginePage::NavigationType type) {
        return window->vet(url, type);
    });
    showWebsitesIn(page);
    setConfinedWebsite(page, website);
    page->scripts().insert(scripts);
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
    // The engine hands its own page over here, and that one does not keep what
    // was set on the page before: set again.
    showWebsitesIn(page);
    return window;
}

bool PopupWindow::vet(const QUrl &url, QWebEnginePage::NavigationType type)
{
    if (url.scheme() == QLatin1String("about"))
        return true;
    // A local file the page names is shown at the website's door.
    const QUrl served = servedAddress(url, confinedWebsite(page()));
    if (served != url && websiteMayReach(confinedWebsite(page()), url)) {
        QMetaObject::invokeMethod(this, [this, served] { page()->load(served); }, Qt::QueuedConnection);
        return false;
    }
    // Nothing outside the website, whatever the vet would say: refused quietly.
    if (!websiteMayReach(confinedWebsite(page()), url)) {
        refuse();
        return false;
    }
    if (!m_vet) {
        if (!isVisible())
            QMetaObject::invokeMethod(this, &QWidget::show, Qt::QueuedConnection);
        return true;
    }
    if (url == m_allowed || type == QWebEnginePage::NavigationTypeReload)
        return true;
    // The vet may show a message or start a program: not inside the engine's
    // request.
    QMetaObject::invokeMethod(this, [this, url] {
        if (m_vet(url)) {
            m_allowed = url;
            page()->load(url);
            if (!isVisible())
                show();
        } else {
            refuse();
        }
    }, Qt::QueuedConnection);
    return false;
}

void PopupWindow::refuse()
{
    // A window the user never saw goes unseen; one on screen keeps its page.
    QMetaObject::invokeMethod(this, [this] {
        if (!isVisible())
            close();
    }, Qt::QueuedConnection);
}

void openPopupsIn(QWebEnginePage *page, QWidget *owner, const PopupVet &vet)
{
    QObject::connect(page, &QWebEnginePage::newWindowRequested, owner,
                     [page, owner, vet](QWebEngineNewWindowRequest &request) {
                         // The popup shows its pages as the opener shows its own.
                         PopupWindow::open(request, page->profile(), owner, vet, confinedWebsite(page),
                                           page->scripts().toList());
                     });
}

} // namespace veld
