#pragma once

#include "common/startup.h"

#include <QWidget>

class QTimer;

namespace veld {

// The splash window: borderless, 9000 x 7500 twips, centred, not in the taskbar.
// Its start timer loads and shows the main window and offers the wizard.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(MainWindowFactory loadMainForm, QWidget *parent = nullptr);
    ~frmSplash() override;

    QTimer *Timer1;     // 1000 ms, lets pending events run on its first two ticks
    QTimer *TimerStart; // 3000 ms, the rest of the start

    void Timer1_Timer();
    void TimerStart_Timer();

    // The splash of the running start, or nullptr once it is unloaded.
    static frmSplash *instance();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MainWindowFactory m_loadMainForm;
    int m_timer1Ticks = 0;
    bool m_starting = false;
};

} // namespace veld
