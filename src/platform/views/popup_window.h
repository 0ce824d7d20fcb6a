#pragma once

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <functional>

class QWebEngineNewWindowRequest;
class QWebEngineProfile;

namespace veld {

// A page whose own navigations (not those of its frames, which load with it)
// a function lets go on or stops. The boxes its scripts show (alert, confirm,
// prompt) carry the name of the window showing it, never a path of this
// computer.
class VettedPage : public QWebEnginePage {
public:
    using Vet = std::function<bool(const QUrl &url, QWebEnginePage::NavigationType type)>;
    VettedPage(QWebEngineProfile *profile, QObject *parent, Vet vet);

    // The title of those boxes: the caption of the window showing the page
    // (the program's, or a window's own page title), else the program's name.
    QString scriptBoxTitle() const;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;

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
// popups the same way. It belongs to the view that opened it and goes with it,
// and it is kept in the website of the page that opened it.
class PopupWindow : public QWebEngineView {
    Q_OBJECT
public:
    PopupWindow(QWidget *owner, PopupVet vet);

    // Answers a page's request for a new window: a popup window kept in
    // website takes it. It shows only once a page was let in (by the website's
    // rule, then by the vet when there is one); one refused is closed unseen.
    // scripts: the view's own scripts, run in the popup's pages too.
    static PopupWindow *open(QWebEngineNewWindowRequest &request, QWebEngineProfile *profile,
                             QWidget *owner, const PopupVet &vet, const QString &website,
                             const QList<QWebEngineScript> &scripts = {});

private:
    // A main-frame navigation of the window's page; true lets it go on.
    bool vet(const QUrl &url, QWebEnginePage::NavigationType type);
    void refuse();

    PopupVet m_vet;
    QUrl m_allowed; // the address the vet let in, loading now
};

// Lets a view's page open popup windows (one per request, owned by the view),
// kept in the website the page is kept in.
void openPopupsIn(QWebEnginePage *page, QWidget *owner, const PopupVet &vet);

} // namespace veld
