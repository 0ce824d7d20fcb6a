/*
 * Builds the editing surface's right-click menu from the current editor context and turns a chosen
 * item index into an action. That action is an editing command, a menu item's signal, the
 * surface's font command or a D2DSub_Click. Connect_Context_Menu ties the surface's two signals to
 * these routines, so showing the menu and choosing from it both pass through the surface.
 */
#include "editor/context_menu.h"

#include "editor/command_rules.h"
#include "editor/command_tables.h"
#include "editor/main_form.h"
#include "editor/menu_state.h"
#include "platform/surface/editing_surface.h"

#include <QAction>

namespace veld {

void DHTMLEdit1_ShowContextMenu(int x, int y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    MainForm &form = mainForm();
    EditorContext ctx;
    // When the full editor context cannot be built, a minimal one is used instead, with only the
    // document path and the surface's live status query, so the menu model is still asked for a
    // menu.
    try {
        ctx = currentEditorContext();
    } catch (...) {
        EditingSurface *surface = form.DHTMLEdit1;
        ctx = EditorContext{};
        ctx.path = surface->CurrentDocumentPath();
        ctx.status = [surface](int command) { return surface->QueryStatus(command); };
    }
    const ContextMenuModel menu = contextMenuModel(ctx);
    // For the photo-show picture no menu is handed to the surface; the refresh routine is called
    // and the routine returns at once.
    if (menu.noMenu) {
        // The photo-show picture: the display update opens its position dialog.
        sendRefreshKeystroke();
        return;
    }
    form.bSkipDisplayUpdate = true;
    form.DHTMLEdit1->SetContextMenu(menu.texts, menu.states);
}

void DHTMLEdit1_ContextMenuAction(int itemIndex)
{
    // Items 0 to 4 map in order onto editing commands 3 to 7, so item k runs command k + 3; for
    // example item 2 runs command 5. Items 12 and 13 pass 0 and 1 to D2DSub_Click.
    switch (itemIndex) {
    case 0:
        Run_Edit_Command(3);
        break;
    case 1:
        Run_Edit_Command(4);
        break;
    case 2:
        Run_Edit_Command(5);
        break;
    case 3:
        Run_Edit_Command(6);
        break;
    case 4:
        Run_Edit_Command(7);
        break;
    case 5:
        // The popup commands answer the menu items' signals.
        emit mainForm().mnu_link_popup->triggered(false);
        break;
    case 6:
        emit mainForm().mnu_resize_popup->triggered(false);
        break;
    case 7:
        emit mainForm().mnu_delete_link_popup->triggered(false);
        break;
    case 8:
        mainForm().DHTMLEdit1->ExecCommand(decmd::FONT, decmd::PromptUser);
        break;
    case 9:
        // The element commands answer the menu item's signal.
        emit mainForm().mnu_dim_imm->triggered(false);
        break;
    case 10:
        // The element commands answer the menu item's signal.
        emit mainForm().mnu_pos_imm->triggered(false);
        break;
    case 11:
        // The element commands answer the menu item's signal.
        emit mainForm().mnu_didascalia->triggered(false);
        break;
    case 12:
        D2DSub_Click(0);
        break;
    case 13:
        D2DSub_Click(1);
        break;
    default:
        break;
    }
}

void Connect_Context_Menu(MainForm &form)
{
    QObject::connect(form.DHTMLEdit1, &EditingSurface::ShowContextMenu, &form,
                     [](int x, int y) { DHTMLEdit1_ShowContextMenu(x, y); });
    QObject::connect(form.DHTMLEdit1, &EditingSurface::ContextMenuAction, &form,
                     [](int index) { DHTMLEdit1_ContextMenuAction(index); });
}

} // namespace veld
