#pragma once

#include "platform/ui/help_parameters_parse.h"

#include <QRect>
#include <QTextBrowser>
#include <QUrl>

// The help viewer's window: one help page, with the caption and the place the
// editor asked for. Plain HTML only: no scripts run, nothing is started.
namespace veld {

class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget *parent = nullptr);

    // Web pages and their pictures are fetched here (a few seconds at most);
    // files go the usual way.
    QVariant loadResource(int type, const QUrl &name) override;

    // Follows a clicked link: help pages and web pages in this window, anything
    // else (mail addresses) to the desktop.
    void followLink(const QUrl &link);

    // Keeps the window in the folder of its help pages (host path): no file
    // outside it is shown or read, by a link or by a page. "" keeps every
    // local file out.
    void keepInFolder(const QString &folder) { m_folder = folder; }

private:
    // Whether the window may show or read url (a link, a picture).
    bool mayReach(const QUrl &url) const;

    QString m_folder;
};

class HelpViewerWindow : public HelpBrowser {
    Q_OBJECT
public:
    explicit HelpViewerWindow(const help_line::HelpRequest &request, QWidget *parent = nullptr);

    // Where the page was looked for: a local file URL or a web address; empty
    // when the page text names neither.
    QUrl pageUrl() const { return m_pageUrl; }
    // The window's place on the screen, in pixels, from the twips asked for.
    QRect requestedGeometry() const { return m_geometry; }
    // Shows the window; an automatic request does not take the focus away from
    // the editor.
    void present();

    // A Windows-form path or a web address as the URL the viewer opens.
    static QUrl urlOfPage(const QString &page);

private:
    // Once the window manager has framed the window, makes the frame fill the
    // requested place; looks again a few times until the frame is known.
    void fitFrameInPlace(int checksLeft);

    help_line::HelpRequest m_request;
    QUrl m_pageUrl;
    QRect m_geometry;
};

} // namespace veld
