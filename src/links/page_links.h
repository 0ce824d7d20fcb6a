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

// What the link commands say when the selection cannot be linked.
inline const QString kNoLinkCreated = QStringLiteral("No link can be created with the selected item!");

void Collega_Click();
void Rendi_inter_Click();
// Makes the selected text a link to sRisultato; the parts of other links
// outside the selection stay. True when done or when the selection is no text
// selection.
bool Link_Selected_Text_Element();
void Edit_Remoto_Click();
void Elim_Coll_Click();

void Connect_Link_Commands(MainForm &form);

} // namespace veld
