/*
 * Runs the Link buttons' page picker as a static step and copies its confirmed answer from
 * sRisultato into sRisultato2.
 */
#include "links/frm_tipo_collegamento.h"

#include "common/help.h"
#include "common/shared_state.h"
#include "links/frm_collegamento.h"

namespace veld {

void frm_tipo_collegamento::Locale1(const QString &pickerCaption)
{
    // Help opens only for the two known captions; any other caption goes straight to the picker.
    if (pickerCaption == QStringLiteral("List of the Pages"))
        Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Pag Go to Pag.htm"),
                  QStringLiteral("Help - ") + pickerCaption, QStringLiteral("True"));
    else if (pickerCaption == QStringLiteral("Link to Page"))
        Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Link Crea.htm"),
                  QStringLiteral("Help - ") + pickerCaption, QStringLiteral("True"));
    showPagePicker(pickerCaption);
    if (bConferma)
        sRisultato2 = sRisultato;
    else
        sRisultato2.clear();
}

} // namespace veld
