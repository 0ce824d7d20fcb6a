#pragma once

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>

class QWebEngineNewWindowRequest;
class QWebEngineProfile;

namespace veld {

// A page whose own navigations (not those of its frames, which load with it)
// a function lets go on or stops.
class VettedPage : public QWebEnginePage {
public:
    using Vet = std::function<bool(const QUrl &url, QWebEnginePage::NavigationType type)>;
    VettedPage(QWebEngineProfile *profile, QObject *parent, Vet vet);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    Vet m_vet;
};

// Decides whether a popup (or a popup's next page) may show this address; may
// ask the user or open the address elsewhere. Runs outside the engine's
// request, from the event loop.
using PopupVet = std::function<bool(const QUrl &url)>;

// The window a page opens for itself (window.open, a link with a target): as
// large as the page asked, showing the page asked for, closed by the page's
// own close link (window.close) or by its close box. Its pages open their own
// popups the same way. It belongs to the view that opened it and goes with it.
class PopupWindow : public QWebEngineView {
    Q_OBJECT
public:
    PopupWindow(QWidget *owner, PopupVet vet);

    // Answers a page's request for a new window: a popup window takes it. With
    // a vet, the window shows only once the vet let the page in, and is closed
    // unseen when it did not.
    static PopupWindow *open(QWebEngineNewWindowRequest &request, QWebEngineProfile *profile,
                             QWidget *owner, const PopupVet &vet);

private:
    // A main-frame navigation of the window's page; true lets it go on.
    bool vet(const QUrl &url, QWebEnginePage::NavigationType type);

    PopupVet m_vet;
    QUrl m_allowed; // the address the vet let in, loading now
};

// Lets a view's page open popup windows (one per request, owned by the view).
void openPopupsIn(QWebEnginePage *page, QWidget *owner, const PopupVet &vet);

} // namespace veld
