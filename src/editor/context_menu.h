#pragma once

// The editing surface's right-click menu: the clipboard commands, the popup-link
// commands, the font dialog and the commands on a selected picture, each
// forwarding to a command the main menus also offer.
namespace veld {

class MainForm;

void Connect_Context_Menu(MainForm &form);

// Builds the menu for the current selection and hands it to the surface; on the
// photo-show picture "slide" no menu is set.
void DHTMLEdit1_ShowContextMenu(int x, int y);
// Runs the item of that index (0 to 13); any other index does nothing.
void DHTMLEdit1_ContextMenuAction(int itemIndex);

} // namespace veld
