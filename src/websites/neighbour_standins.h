#pragma once

// Stand-in for a window of the page module that the website commands open,
// until that module provides it.
namespace veld::websites_standin {

// "Delete Interface Model": tells the user the command is not available yet.
void Frm_Elimina_Modello_Show();

} // namespace veld::websites_standin
