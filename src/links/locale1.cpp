/*
 * Free-function form of the link target step: the same help and answer copy as
 * frm_tipo_collegamento::Locale1, with the picker built here.
 */
#include "links/locale1.h"

#include "common/help.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "links/frm_collegamento.h"
#include "platform/ui/ui_services.h"

namespace veld {

void Locale1(const QString &pickerCaption)
{
    if (pickerCaption == QStringLiteral("List of the Pages"))
        Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Pag Go to Pag.htm"),
                  QStringLiteral("Help - ") + pickerCaption, QStringLiteral("True"));
    else if (pickerCaption == QStringLiteral("Link to Page"))
        Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Link Crea.htm"),
                  QStringLiteral("Help - ") + pickerCaption, QStringLiteral("True"));
    {
        // The picker is owned by the main form when there is one, and the inner block destroys it
        // before bConferma and sRisultato are read.
        frm_collegamento picker(hasMainForm() ? &mainForm() : nullptr);
        picker.setWindowTitle(pickerCaption);
        ui().showModal(&picker, QStringLiteral("frm_collegamento"));
    }
    if (bConferma)
        sRisultato2 = sRisultato;
    else
        sRisultato2.clear();
}

} // namespace veld
