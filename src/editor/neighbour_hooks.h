#pragma once

#include <QString>

// Stand-ins for the services of modules that are not built yet, behind the
// contracts the page save relies on. Each moves to its own module when that
// module is built.
namespace veld {

// Cascade menu (menus module): s with the menu placeholder picture (the SPAN
// or IMG naming "cascade-menu.jpg") replaced by the menu block built from the
// website's media\img\reference.js (sPercorsoSito). An empty result means that
// nothing was converted. A reference.js that cannot be read throws FileError.
// Stand-in: convert mode only; move mode (bMuovi) is left to the menus module
// and answers empty.
QString Conv_MenuOrizzont(const QString &s, bool bMuovi);

} // namespace veld
