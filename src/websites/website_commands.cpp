/*
 * Connects the File menu's website items to their click handlers through connectItem, and runs
 * Gestione_File_Click each time the File menu, Gestione_File, is about to show.
 * Connect_Website_Commands needs every menu member of the form to exist when it is called.
 */
#include "websites/website_commands.h"

#include "editor/command_wiring.h"
#include "editor/main_form.h"
#include "websites/close_website.h"
#include "websites/new_website.h"
#include "websites/open_website.h"

#include <QAction>
#include <QMenu>

namespace veld {

void Connect_Website_Commands(MainForm &form)
{
    connectItem(form, form.Nuovo_Website, Nuovo_Website_Click);
    connectItem(form, form.Apri_Website, Apri_Website_Click);
    connectItem(form, form.Apri_Template, Apri_Template_Click);
    connectItem(form, form.mnu_export_Website, mnu_export_Website_Click);
    connectItem(form, form.mnu_import_Website, mnu_import_Website_Click);
    connectItem(form, form.Erase_Proj, Erase_Proj_Click);
    connectItem(form, form.mnu_elimina_modello, mnu_elimina_modello_Click);
    // Passing &form as the context object ends this connection when the form is destroyed. The
    // lambda drops the signal's arguments and makes a plain call.
    QObject::connect(form.Gestione_File, &QMenu::aboutToShow, &form, [] { Gestione_File_Click(); });
}

} // namespace veld
