#pragma once

#include "common/veld_dialog.h"

class QLabel;
class QPushButton;

namespace veld {

// "Connection State": shown modally wherever an online operation finds the
// network down. Callers may set Label2 before showing it.
class frmConnectionState : public VeldDialog {
    Q_OBJECT
public:
    explicit frmConnectionState(QWidget *parent = nullptr);

    QLabel *Label2;
    QPushButton *OKButton;

    void OKButton_Click();
};

// "Connection Advise": shown once at every start by the main window's load.
class frmConnectionState1 : public VeldDialog {
    Q_OBJECT
public:
    explicit frmConnectionState1(QWidget *parent = nullptr);

    QPushButton *OKButton;

    void OKButton_Click();
};

} // namespace veld
