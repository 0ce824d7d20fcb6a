#pragma once

#include <QString>

class QAction;

// The toolbar: its 32 buttons, the dispatch of a click by the button's key, the
// font lists, and the display update that keeps the buttons and the position
// and size panels in step with the editing surface.
namespace veld {

class MainForm;

// Creates the toolbar buttons (in their binding order) and connects the toolbar,
// the font lists and the surface's display changes. Called once by the window.
void Connect_Toolbar_Commands(MainForm &form);

// A toolbar button by position (1 to 32) or by key; nullptr when none.
QAction *toolbarButton(MainForm &form, int position);
QAction *toolbarButton(MainForm &form, const QString &key);
QString toolbarKey(const QAction *button);

// A button's or menu item's enabled state as the rules last set it. Qt reports
// a hidden action as disabled, so the intended state is kept with the action.
void setButtonEnabled(QAction *button, bool enabled);
bool buttonEnabled(const QAction *button);
void setButtonPressed(QAction *button, bool pressed);
bool buttonPressed(const QAction *button);
// Disables the buttons from..to (positions, both included).
void disableToolbarButtons(MainForm &form, int from, int to);

// Enables the item when the command's status is 3 or more, disables it otherwise;
// a command of 0 leaves the item as it is.
void Enable_By_Command_Status(QAction *item, int command);

// Routines of the window that no command calls.
// The editing surface's view property turned over.
enum class EditorFlag { ShowDetails, ShowBorders };
void Toggle_Editor_Flag(EditorFlag flag);
// Asks the surface for the block-format command's status; the answer is not used.
void Query_Block_Format();
// Empties and disables both font lists and enables every toolbar button.
void Enable_Toolbar();

void Toolbar1_ButtonClick(QAction *button);
void FontCombo_Click();
void FontSizeCombo_Click();
void DHTMLEdit1_DisplayChanged();
// Status panels 2 and 3 from the element selected as a whole.
void Agg_Coord();

// Where the old editor sent Alt+F5 to the active window to make it refresh its
// command state. The surface answers its status at once, so there is nothing to
// refresh; kept as the one place that would do it.
void sendRefreshKeystroke();

// The text-colour steps of the toolbar's Color key and the Format menu: help,
// the colour dialog, then the command with the chosen colour. Cancel applies
// nothing.
void applyTextColour(const QString &helpCaption, int command);

} // namespace veld
