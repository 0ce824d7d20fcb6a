#pragma once

#include <QString>

// How a website stops being open: Delete Website, the return of the main
// window to its no-website state, and the closing of the program. Also the
// File menu's state, worked out each time it opens.
namespace veld {

// Every request to close the main window. Either sets Cancel (the user chose
// to link unlinked pages now) or ends the program.
void Form_QueryUnload(bool &Cancel, int UnloadMode);
void Erase_Proj_Click();
void Close_Website_View();
void Gestione_File_Click();
void mnu_elimina_modello_Click();

// The External HTML block key of a loaded page's file name.
QString externalHtmlPageKey(const QString &fileName);

} // namespace veld
