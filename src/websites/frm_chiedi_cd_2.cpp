#include "websites/frm_chiedi_cd_2.h"

#include "common/shared_state.h"
#include "common/startup.h"
#include "editor/main_form.h"
#include "editor/page_save.h"

namespace veld {

Frm_Chiedi_CD_2::Frm_Chiedi_CD_2(QWidget *parent)
    : DiskPrompt(parent)
{
    setObjectName(QStringLiteral("Frm_Chiedi_CD_2"));
}

void Frm_Chiedi_CD_2::OKButton_Click()
{
    bConferma = true;
    done(QDialog::Accepted);
}

void Frm_Chiedi_CD_2::CancelButton_Click()
{
    // Leaving the program must not cost the page being edited: it is saved
    // first, and the prompt stays when the user gives the save up.
    if (hasMainForm() && !saveUntilDone())
        return;
    endProgram();
}

} // namespace veld
