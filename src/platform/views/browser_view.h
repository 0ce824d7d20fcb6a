#pragma once

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace veld {

class WebBrowser;

// The browser view on screen. It shows what its WebBrowser model navigates to,
// and every navigation the page starts itself (a link, a form, a script) goes
// through the model first: the model raises the before-navigation event, and
// only when no handler cancels does the view load the page. So the handlers
// see every address in Windows form, and the model's history and location stay
// the truth. A popup window the page opens shows a page only when the model's
// popup event lets it (BeforePopupNavigate).
class BrowserView : public QWebEngineView {
    Q_OBJECT
public:
    explicit BrowserView(QWidget *parent = nullptr);

    // Follows this model (one model per view).
    void attach(WebBrowser *model);
    WebBrowser *model() const;

    QString LocationURL() const;
    QString LocationName() const;
    bool GoBack();

    // The Windows form of an address the engine asks for: site, file and
    // veld-file URLs become drive paths (query kept; "" for a site address that
    // names no file), other addresses stay as they are.
    static QString windowsAddressOf(const QUrl &url);

private:
    // The page asks for a main-frame navigation; true lets the engine go on.
    bool vet(const QUrl &url, QWebEnginePage::NavigationType type);
    void loadShown(const QUrl &url);
    void showMissingPage(const QUrl &url);
    // Shows a page: a local one at its website's door.
    void showPage(const QUrl &url);

    QPointer<WebBrowser> m_model;
    QUrl m_expected; // the page the model asked for last, not loaded yet
};

// Makes windows that own a browser model show it in a BrowserView (the
// program's main; headless tests show none).
void installBrowserViews();

} // namespace veld
