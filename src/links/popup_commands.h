#pragma once

#include "links/popup_markup.h"

#include <QString>

// Popup pages and popup links of the open page: Create Popup, Link to Popup,
// Resize Popup, Delete link to Popup.
namespace veld {

class MainForm;

// Link to Popup on a website that has no popup page yet.
inline const QString kNoPopupPageYet =
    QStringLiteral("This website has no popup page yet.\r\n"
                   "Create one with Insert > Popup > Create Popup, then link it.");

void mnu_create_popup_Click();
void mnu_link_popup_Click();
void Resize_Popup();
void Delete_Popup_Link();
// Handlers of the popup items of the Links, Edit and Insert menus.
void mnu_link_popup1_Click();
void mnu_resize_popup_Click();
void mnu_resize_popup2_Click();
void mnu_delete_link_popup_Click();
void mnu_delete_link_popup2_Click();

// The identity of the element selected as a whole (empty when none).
PopupElementIdentity selectedElementIdentity();

void Connect_Popup_Commands(MainForm &form);

} // namespace veld
