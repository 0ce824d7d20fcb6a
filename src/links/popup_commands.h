#pragma once

#include "links/popup_markup.h"

#include <QString>

// Popup pages and popup links of the open page: Create Popup, Link to Popup,
// Resize Popup, Delete link to Popup.
namespace veld {

class MainForm;

void mnu_create_popup_Click();
void mnu_link_popup_Click();
void Resize_Popup();
void Delete_Popup_Link();

// The identity of the element selected as a whole (empty when none).
PopupElementIdentity selectedElementIdentity();

void Connect_Popup_Commands(MainForm &form);

} // namespace veld
