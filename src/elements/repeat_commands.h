#pragma once

#include <QString>

// Insert > Image, Logo and Active Button > "to the whole Website": Reproduce,
// Move and Delete of the selected element on every page of the website.
namespace veld {

class MainForm;

// The name of the element selected as a whole in the editing surface; "" when
// the selection is not an element.
QString Selected_Element_Name();

// Insert > Image > to the whole Website.
void mnu_riproduci_marchio_Click();
void mnu_sposta_marchio_Click();
void mnu_canc_marchio_Click();
// Insert > Logo > to the whole Website.
void mnu_riproduci_marchio1_Click();
void mnu_sposta_marchio1_Click();
void mnu_canc_marchio1_Click();
// Insert > Active Button > to the whole Website.
void mnu_riproduci_Click();
void mnu_sposta_Click();
void mnu_canc_pulsante_Click();
// The shared body of the active button's Reproduce ("reproduce") and Move ("move").
void Propagate_Button_Command(const QString &modeWord);
// The submenu opens: its items follow the selected button.
void mnu_pulsante_prog_Click();

void Connect_Repeat_Commands(MainForm &form);

} // namespace veld
