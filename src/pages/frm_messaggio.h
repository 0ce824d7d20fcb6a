#pragma once

#include "common/veld_dialog.h"

class QLabel;
class QPushButton;

namespace veld {

// The yes/no window that offers to link a new page now; its answer is the
// main window's bRis.
class frm_Messaggio : public VeldDialog {
    Q_OBJECT
public:
    explicit frm_Messaggio(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QPushButton *cmdOK;
    QPushButton *cmdAnnulla;

    void cmdOK_Click();
    void cmdAnnulla_Click();

protected:
    void escapePressed() override { cmdAnnulla_Click(); }
    void Form_QueryUnload(bool) override { cmdAnnulla_Click(); }
};

} // namespace veld
