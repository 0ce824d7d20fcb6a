#pragma once

#include <QString>

// Services that the editor's page conversions and saves call and that later
// folders define (menus, transfer). The editor declares them; their folder
// defines them (one definition, so a missing one fails the link).
namespace veld {

// Cascade menu (menus/menu_conversion.cpp): s with the menu placeholder picture
// (the SPAN or IMG naming "cascade-menu.jpg") replaced by the menu block; in
// move mode (bMuovi) the earlier menu block is removed first. The website's
// menu font style comes from sPercorsoSito's media\img\reference.js (taken as
// empty when missing). An empty result means that nothing was converted.
QString Conv_MenuOrizzont(const QString &s, bool bMuovi);

// Publishing notices (transfer/frm_apri_sito.cpp): the notice with a web
// address, shown modally with the message and the address (its tooltip
// "Click here to go to the Website: " + address); it opens the address when
// the user asks.
void showAddressNotice(const QString &message, const QString &address);

} // namespace veld
