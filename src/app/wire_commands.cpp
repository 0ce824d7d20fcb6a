/*
 * Registers the command connector of each listed subsystem through registerCommandConnector, from
 * the website commands to the export commands. Nothing is connected here; each main window built
 * afterwards connects the registered connectors, in the order they were registered.
 */
#include "app/wire_commands.h"

#include "editor/command_wiring.h"
#include "elements/geometry_commands.h"
#include "elements/image_inserts.h"
#include "elements/media_inserts.h"
#include "elements/repeat_commands.h"
#include "elements/text_inserts.h"
#include "links/page_links.h"
#include "links/popup_commands.h"
#include "menus/menu_commands.h"
#include "pages/page_commands.h"
#include "services/protected_pages.h"
#include "services/search_engine.h"
#include "transfer/export_commands.h"
#include "transfer/frm_pubblica_vantomar_domain.h"
#include "websites/catalog.h"
#include "websites/save_website_as.h"
#include "websites/website_commands.h"

namespace veld {

// One line per subsystem, in the order the commands are connected.
void wireCommands()
{
    // Registration order is connection order, so a subsystem whose commands build on another's
    // belongs below it.
    registerCommandConnector(Connect_Website_Commands);
    registerCommandConnector(Connect_Save_Website_As_Commands);
    registerCommandConnector(Connect_Catalog_Commands);
    registerCommandConnector(Connect_Page_Commands);
    registerCommandConnector(Connect_Element_Commands);
    registerCommandConnector(Connect_Geometry_Commands);
    registerCommandConnector(Connect_Repeat_Commands);
    registerCommandConnector(Connect_Text_Insert_Commands);
    registerCommandConnector(Connect_Media_Commands);
    registerCommandConnector(Connect_Protected_Commands);
    registerCommandConnector(Connect_Search_Commands);
    registerCommandConnector(Connect_Link_Commands);
    registerCommandConnector(Connect_Popup_Commands);
    registerCommandConnector(Connect_Cascade_Menu_Commands);
    registerCommandConnector(Connect_Transfer_Commands);
    registerCommandConnector(Connect_Export_Commands);
}

} // namespace veld
