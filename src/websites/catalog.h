#pragma once

namespace veld {

class MainForm;

// File > "Morvane templates Catalog": the window goes into its no-website state
// and the browser view shows the catalogue, from the location the setting
// "PercorsoCD" names (only while the network is up) or, when that is empty,
// from the install folder. A page being edited is saved first.
void mnu_catalogo_Click();
// File > "Open OnLine Morvane": opens a downloaded template collection picked in
// frm_Read_Online as the open catalogue template.
void mnu_read_online_Click();

void Connect_Catalog_Commands(MainForm &form);

} // namespace veld
