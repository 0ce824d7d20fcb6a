#pragma once

#include <QString>

// Services of later modules that the editor's conversions call. The editor
// declares them; their module defines them (one definition, so a missing one
// fails the link).
namespace veld {

// Cascade menu (menus/menu_conversion.cpp): s with the menu placeholder picture
// (the SPAN or IMG naming "cascade-menu.jpg") replaced by the menu block; in
// move mode (bMuovi) the earlier menu block is removed first. The website's
// menu font style comes from sPercorsoSito's media\img\reference.js (taken as
// empty when missing). An empty result means that nothing was converted.
QString Conv_MenuOrizzont(const QString &s, bool bMuovi);

} // namespace veld
