#pragma once

#include "editor/command_rules.h"

#include <QString>

// The Links menu and the links of the open page: to a page of the website or an
// outside address chosen in the page picker, with the surface's own link
// dialog, and their removal.
namespace veld {

class MainForm;

// The Links menu's items when it opens.
struct LinksMenuState {
    bool createLink = true;      // "Create Link"
    bool deleteLink = true;      // "&Delete Link"
    bool linkToPopup = true;     // "Link to Popup"
    bool deletePopupLink = false; // "Delete link to Popup"
    bool operator==(const LinksMenuState &) const = default;
};
LinksMenuState linksMenuRules(const EditorContext &ctx);

// Why the selected element cannot be linked to a page ("" when it can): an
// element repeated on the whole website, or the popup picture.
QString linkRefusal(const QString &elementName);

void Collega_Click();
void Rendi_inter_Click();
// Wraps the element holding the selected text in a link to sRisultato (an
// existing link around it is changed instead); true when done or when the
// selection is no text selection.
bool Link_Selected_Text_Element();
void Edit_Remoto_Click();
void Elim_Coll_Click();

void Connect_Link_Commands(MainForm &form);

} // namespace veld
