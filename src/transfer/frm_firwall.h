#pragma once

#include "common/veld_dialog.h"

class QPushButton;

namespace veld {

class MainForm;

// The reminder to let the program through a firewall; loading it clears the
// main window's bFirwall.
class frmFirwall : public VeldDialog {
    Q_OBJECT
public:
    explicit frmFirwall(QWidget *parent = nullptr);

    QPushButton *cmdOK;

    void cmdOK_Click();
};

// The main window's TimerTempo tick: the firewall reminder when it is due.
void TimerTempo_Timer(MainForm &form);

} // namespace veld
