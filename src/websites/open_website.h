#pragma once

// The File menu commands that pick a website: open it, open a catalogue
// template instead (hidden command), export one to a folder, import one.
namespace veld {

void Apri_Website_Click();
void Apri_Template_Click();
void mnu_export_Website_Click();
void mnu_import_Website_Click();

// A catalogue template (or a downloaded collection) picked as the open website:
// the window in its no-website state with "Create New Website from Morvane" on,
// the template's home page loaded (sPercorsoSito, sRisultato) and its published
// copy shown in the browser view.
void showOpenedTemplate();

} // namespace veld
