#pragma once

#include <QPointer>
#include <QWidget>

namespace veld {

// The window that owns the program's single-instance windows: the main window
// while there is one (it registers itself), nullptr before and after.
QWidget *windowOwner();
void setWindowOwner(QWidget *owner);

// The one window of its class: loaded on first use as a child of the window
// owner, so it goes with the main window; unload() destroys it at once. The
// pointer clears itself whichever way the window goes.
template <class W>
class SingleWindow {
public:
    W *get()
    {
        if (!m_window)
            m_window = new W(windowOwner());
        return m_window;
    }
    bool isLoaded() const { return !m_window.isNull(); }
    W *loaded() const { return m_window.data(); } // nullptr when not loaded
    void unload() { delete m_window.data(); }
    // The window unloads itself later (deleteLater): the slot is free at once.
    void release() { m_window.clear(); }

private:
    QPointer<W> m_window;
};

} // namespace veld
