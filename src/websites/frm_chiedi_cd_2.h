#pragma once

#include "websites/frm_chiedi_cd.h"

namespace veld {

// "Insert the disk", or leave the program: OK answers bConferma true; Cancel
// and Esc end the program (the open page saved first); the close box answers
// false.
class Frm_Chiedi_CD_2 : public DiskPrompt {
    Q_OBJECT
public:
    explicit Frm_Chiedi_CD_2(QWidget *parent = nullptr);

    void OKButton_Click() override;
    void CancelButton_Click() override;
};

} // namespace veld
