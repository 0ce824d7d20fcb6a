#pragma once

#include <QString>

// Stand-ins for the commands of the page, element, link, menu, site-service and
// transfer modules that the toolbar, the menus and the right-click menu start.
// Each tells the user that the command is not available yet (or does the least
// its callers rely on) until its module is built; the callers then switch to the
// module's own routine of the same name.
namespace veld::standin {

// The message every unavailable command shows: caption + " is not available yet."
void notAvailableYet(const QString &caption);

// Page elements.
// The LEFT and TOP of the photo-show picture's SPAN ("name=slide"): read when
// left and top are both empty, else written.
QString Set_Element_Position_Html(QString &html, QString &left, QString &top, const QString &tag);

} // namespace veld::standin

namespace veld {

class MainForm;

// The menu items whose commands are not built yet, in one table: each says that
// it is not available yet. An item that already runs a command of its own when
// this is called (connected earlier) keeps it alone, so a real command replaces
// its row simply by being connected; delete the row with it. Called once, after
// every other command of the window is connected.
void Connect_Stand_In_Commands(MainForm &form);

} // namespace veld
