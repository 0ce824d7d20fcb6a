#pragma once

// The File menu commands that pick a website: open it, open a catalogue
// template instead (hidden command), export one to a folder, import one.
namespace veld {

void Apri_Website_Click();
void Apri_Template_Click();
void mnu_export_Website_Click();
void mnu_import_Website_Click();

} // namespace veld
