/*
 * Shows a message saying that the Delete Interface Model command is not available yet.
 */
#include "websites/neighbour_standins.h"

#include "platform/ui/ui_services.h"

namespace veld::websites_standin {

void Frm_Elimina_Modello_Show()
{
    MsgBox(QStringLiteral("Delete Interface Model is not available yet."));
}

} // namespace veld::websites_standin
