#pragma once

#include "common/veld_dialog.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace veld {

// The small name prompt "Nome": OK answers the typed name in bConferma and
// sRisultato; "Annulla" answers bConferma false; Esc and the close box leave
// the shared results as they were.
class Frm_Richiesta_Nome : public VeldDialog {
    Q_OBJECT
public:
    explicit Frm_Richiesta_Nome(QWidget *parent = nullptr);

    QLineEdit *Text1;
    QPushButton *OKButton;
    QPushButton *CancelButton; // "Annulla"

    void OKButton_Click();
    void CancelButton_Click();
};

// Why the prompt refuses a name, or "" when it takes it: an empty name, then
// the reserved-name rules every new name passes.
QString promptNameRefusal(const QString &name);

} // namespace veld
