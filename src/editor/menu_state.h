#pragma once

#include "editor/command_rules.h"

class QAction;

// The menus' command state: whole menus on and off by mode (menu_stato is the
// main window's own member), the Edit, Format, Insert and Active Button rules
// run when those menus open, and the items that only run an editing command.
namespace veld {

class MainForm;

// Connects the menu openings and the items handled here. Called once by the window.
void Connect_Menu_Commands(MainForm &form);

// The loaded page, the selection and the command status as the rules read them now.
EditorContext currentEditorContext();

// Browse mode: every editing menu off, the Mode menu on.
void menu_NAV();

// Menu openings.
void Edit_Click();
void Formato_Click();
void strumenti_click();
void InsertButton_g_Click();

void Run_Edit_Command(int index);
// Handler of the Edit items: runs the Edit command of the item's index.
void EditSub_Click(int index);
void D2DSub_Click(int index);
void Enable_Format_Menu(bool enabled);

void F_Carattere_Click();
void mnu_grassetto_Click();
void mnu_corsivo_Click();
void mnu_leftjustify_Click();
void mnu_centerjustify_Click();
void mnu_rightjustify_Click();
void Col_For_Click();
void Col_Back_Click();
void TableSub_Click(int index);
void Ripristina_Click();

// Gives the editing surface the keyboard focus (the Insert menu's focus nudge).
void focusEditingSurface();

} // namespace veld
