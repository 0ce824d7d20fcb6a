#pragma once

namespace veld {

class MainForm;

// File > "&Create New Website from Morvane": the command below, which the open
// catalogue template sends down its template branch.
void salva_con_nome_Click();
// File > "&Save Website as...": a user website (title not beginning with "_") is
// copied into a new folder; a catalogue template is downloaded into one. Either
// way the new folder's pages get the new name and the new website is opened in
// Create mode on its home page. Some failures start over from the name dialog.
void salva_con_nome2_Click();

// Wires the two File menu items to their handlers.
void Connect_Save_Website_As_Commands(MainForm &form);

} // namespace veld
