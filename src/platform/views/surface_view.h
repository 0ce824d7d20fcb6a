#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWebEngineView>

class QWebChannel;

namespace veld {

class EditingSurface;
class SurfaceBridge;

// The editing surface on screen: a web view showing the surface's page in
// design mode. The model stays the truth. The view builds its page from the
// model's tree, turns what the user does (select, move, resize, type, format,
// right click) into the model's operations, and shows the model again after
// every change. Pictures and links in Windows form are read through the
// "veld-file:" scheme. The page's own scripts do not run in the editor.
class SurfaceView : public QWebEngineView {
    Q_OBJECT
public:
    explicit SurfaceView(QWidget *parent = nullptr);
    ~SurfaceView() override;

    // Shows this surface (one surface per view).
    void attach(EditingSurface *surface);
    EditingSurface *surface() const;

    // True once the page shows the model as it stands now.
    bool showsModel() const;
    // The right-click menu shown last (null when none is open).
    QMenu *contextMenu() const { return m_menu; }

signals:
    // The page shows the model's latest text.
    void rendered();
    // Every picture of the page shown has loaded (or failed) and the sizes
    // measured reached the model.
    void picturesLoaded();

private:
    friend class SurfaceBridge;
    void scheduleRender();
    void render();
    // The page's view of the model: true when a message that names nodes by
    // path still speaks of the tree shown.
    bool current(int gen) const;
    void afterEdit(bool changed);
    void showContextMenu(int x, int y);

    QPointer<EditingSurface> m_surface;
    SurfaceBridge *m_bridge;
    QWebChannel *m_channel;
    QPointer<QMenu> m_menu;
    bool m_pageReady = false;
    bool m_renderQueued = false;
    bool m_newDocument = true;
    int m_gen = 0;          // generation of the last body sent
    int m_shownGen = -1;    // generation the page reported as shown
    int m_ack = 0;          // number of the page's last user action taken in
    QString m_sentHtml;     // model text of the last body sent
    QString m_confinedFor;  // document path the page's website was taken from
};

} // namespace veld
