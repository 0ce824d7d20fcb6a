/*
 * Shows an information message and clears bConferma and sRisultato, so callers read the answer as
 * unconfirmed and empty.
 */
#include "links/external_link_stand_in.h"

#include "common/shared_state.h"
#include "platform/ui/ui_services.h"

namespace veld {

void Show_frmExternalLink()
{
    MsgBox(QStringLiteral("External Link is not available yet."), mb::Information);
    bConferma = false;
    sRisultato.clear();
}

} // namespace veld
