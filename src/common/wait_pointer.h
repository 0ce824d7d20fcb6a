#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace veld {

// The hourglass over the whole program for the length of a pass, put back
// whichever way the pass leaves (a return, a failure, an exception).
class WaitPointerScope {
public:
    WaitPointerScope() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitPointerScope() { restore(); }
    WaitPointerScope(const WaitPointerScope &) = delete;
    WaitPointerScope &operator=(const WaitPointerScope &) = delete;

    // Puts the pointer back now (before a question to the user).
    void restore()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

} // namespace veld
