/*
 * Handles Pages > Go to Page and the Pages menu state. The picker answers through the shared
 * bConferma and sRisultato; the open page is then saved and the chosen page loaded. vid_click
 * enables the group commands according to the open page's name.
 */
#include "pages/go_to_page.h"

#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_files.h"
#include "editor/page_save.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QAction>

namespace veld {

void Go_Videata_Click()
{
    MainForm &form = mainForm();
    sRisultato = QStringLiteral("VAI");
    // bConferma starts false, so a main form with no picker counts as a cancel.
    bConferma = false;
    if (form.showPagePicker)
        form.showPagePicker(QStringLiteral("List of the Pages"));
    if (!bConferma)
        return;
    const QString chosen = sRisultato;
    if (!saveUntilDone())
        return;
    // The picker's answer is copied before the save, and its first character is dropped before the
    // page is loaded.
    sRisultato = chosen.mid(1);
    sRisultato2 = QStringLiteral("1");
    Carica_Modello(sPercorsoSito, sRisultato);
}

bool pageTakesGroupCommands(const QString &name)
{
    return name.startsWith(QStringLiteral("§")) && !name.contains(QStringLiteral("_2_"))
        && !name.contains(QStringLiteral("_y_")) && !name.contains(QStringLiteral("_0_"));
}

void vid_click()
{
    MainForm &form = mainForm();
    const bool enabled = pageTakesGroupCommands(Leggi_Nome_Doc_Cor());
    form.Add_Pag->setEnabled(enabled);
    form.mnu_rinomina_pagina->setEnabled(enabled);
}

} // namespace veld
