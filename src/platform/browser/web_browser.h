#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

namespace veld {

class WebBrowser;

// Windows that own a browser model ask this for an on-screen view of it. The
// program installs one (installBrowserViews() of platform/views); headless
// (tests) there is none and the call answers nullptr.
using BrowserViewFactory = std::function<QWidget *(WebBrowser *model, QWidget *parent)>;
void setBrowserViewFactory(BrowserViewFactory factory);
QWidget *createBrowserView(WebBrowser *model, QWidget *parent);

// The browser view as the handlers see it: where it is, where it goes, and the
// events around each navigation. This object is the whole model: headless it
// completes every accepted navigation by itself through the event loop; an
// on-screen view follows it through showRequested() and visibleChanged().
//
// Addresses reach the handlers in Windows form ("C:\Vantomar_Folder\..."): a
// file:// URL or a host path given to Navigate is turned into Windows form first;
// Windows paths and web addresses are kept as given.
class WebBrowser : public QObject {
    Q_OBJECT
public:
    explicit WebBrowser(QObject *parent = nullptr);

    // Raises BeforeNavigate2 at once; unless a handler cancels, the address becomes
    // the page shown and NavigateComplete2 then DocumentComplete follow through the
    // event loop, never inside the call. A navigation started before an earlier one
    // completed replaces it: the earlier one raises nothing more.
    void Navigate(const QString &url);
    void Navigate2(const QString &url);

    // The address shown, blanks written "%20"; "" before the first navigation.
    QString LocationURL() const;
    // The file name of the page shown (its last path part), or the title the view
    // reported for it; the whole address when it has no last part.
    QString LocationName() const;

    // Goes back to the page shown before this one, with the same events as a
    // navigation. False (and nothing happens) when there is no earlier page.
    bool GoBack();

    bool Visible() const { return m_visible; }
    void setVisible(bool visible);

    // For an on-screen view: the page's title once it is known (LocationName
    // answers it until the next navigation completes).
    void setDocumentTitle(const QString &title);

    // A page shown asks for a popup window (or a popup's page follows a link):
    // raises BeforePopupNavigate with the address in Windows form. True when no
    // handler cancelled, so the popup shows the page.
    bool PopupNavigate(const QString &url);

    // The Windows form of an address as handlers receive it.
    static QString toWindowsAddress(const QString &address);
    // What a view loads for a Windows-form address: its address in the website
    // of the folder holding it (site_address.h), or the web address itself.
    static QUrl hostUrl(const QString &windowsAddress);

signals:
    // Before each navigation; a handler sets cancel to keep the current page.
    void BeforeNavigate2(const QString &url, bool &cancel);
    // After each navigation, with the address in Windows form.
    void NavigateComplete2(const QString &url);
    void DocumentComplete(const QString &url);
    // Before a popup window shows a page; a handler sets cancel to show none.
    void BeforePopupNavigate(const QString &url, bool &cancel);

    // For an on-screen view: show this page / show or hide yourself.
    void showRequested(const QUrl &url);
    void visibleChanged(bool visible);

private:
    enum class Step { Forward, Back };
    void begin(const QString &address, Step step);
    void complete(quint64 serial, const QString &address, Step step);

    QStringList m_history; // completed pages, the one shown last
    QString m_title;
    bool m_visible = true;
    quint64 m_serial = 0;
};

} // namespace veld
