#pragma once

#include <QString>

// Edit > Image Size and Image Position, Insert > Text > Image Caption, the
// Levels menu's state, and Insert > Background for the page and the website.
namespace veld {

class MainForm;

// Edit > Image Size (also the right-click menu).
void fDimm_Imm();
void mnu_dim_imm_Click();
// Edit > Image Position (also the right-click menu).
void mnu_pos_imm_Click();
// Insert > Text > Image Caption (also the right-click menu).
void mnu_didascalia_Click();
// The Levels menu opens: item 7 reads "Lock Position" or "Unlock Position",
// the items are enabled only while the selected element can be positioned.
void Livelli_Click();
// Insert > Background > to Current Page / to the whole Website.
void Mod_Fondo_Click();
void mnu_sfondo_prog_Click();

// Writes a rewritten page text over the open page's editing twin and loads it
// again; the published copy is then saved from it. A failed write is told to
// the user and the page stays as it was (false).
bool Rewrite_Open_Page(const QString &text);
// The open page loaded again after its editing twin was rewritten, and saved
// so that the published copy follows; false when the save was given up.
bool Reload_Rewritten_Page();

void Connect_Geometry_Commands(MainForm &form);

} // namespace veld
