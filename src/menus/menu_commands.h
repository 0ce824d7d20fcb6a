#pragma once

#include <QString>

namespace veld {

class MainForm;

namespace files {
class StagedFiles;
}

// The Insert menu's "Cascade Menu" submenu and the toolbar's menu button.
void mnu_mnu_Click();
void mnu_crea_menu_Click();
void mnu_management_menu_Click();
void Menu_Toolbar_Click();
void mnu_menu_existing_Click();
void mnu_riproduci_marchio2_Click();
void mnu_marchio_switch2_Click();
void mnu_sposta_marchio2_Click();

// The menu placeholder picture for the open page: the picture template named
// name, at left/top pixels, above everything of the page.
QString menuPlaceholder(const QString &name, int left, int top);

// Repeats the open page's menu placeholder "mn1" on every page of the website
// and puts the menu into every published copy.
void fRiproduciMenu();

// The new menu on every page: the placeholder "mn1" put on the open page and
// repeated on every page, every published copy converted with fontStyle, in
// one change with the menu files staged in menuFiles (all or nothing). False
// when nothing was written.
bool menuOnEveryPage(files::StagedFiles &menuFiles, const QString &fontStyle);

void Connect_Cascade_Menu_Commands(MainForm &form);

} // namespace veld
