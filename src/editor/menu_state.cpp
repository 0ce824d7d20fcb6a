/*
 * Drives the editor's menu state: whole menus are switched on or off by mode, and the Edit,
 * Format, Insert and Active Button menus are re-evaluated each time they open. Each opening builds
 * an EditorContext from the editing surface and hands it to a rules function. The per-item states
 * that come back are written onto the form's menu items. Most item handlers forward one command id
 * to the surface's ExecCommand through exec; a few first save the page or show help.
 * Connect_Menu_Commands wires every handler here, so it must run after the form's menus and item
 * arrays exist.
 */
#include "editor/menu_state.h"

#include "editor/command_wiring.h"
#include "common/help.h"
#include "common/shared_state.h"
#include "editor/command_rules.h"
#include "editor/command_tables.h"
#include "editor/main_form.h"
#include "editor/modes.h"
#include "editor/page_save.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace veld {

namespace {

// What the rules read from the editing surface at this moment.
EditorContext currentContext()
{
    MainForm &form = mainForm();
    EditingSurface *surface = form.DHTMLEdit1;
    EditorContext ctx;
    ctx.path = surface->CurrentDocumentPath();
    ctx.sitePath = sPercorsoSito;
    const HtmlSelection selection = surface->DOM().selection();
    // A whole-element selection reports type "Control"; only then is the name of the range's
    // common parent taken, so for a text selection or a caret ctx.name stays empty.
    ctx.control = selection.type() == QStringLiteral("Control");
    if (ctx.control)
        ctx.name = selection.createRange().commonParentElement().name();
    // The callback keeps the surface pointer and queries it only when a rule asks, so each
    // command's status is read at rule time rather than stored here.
    ctx.status = [surface](int command) { return surface->QueryStatus(command); };
    return ctx;
}

// Writes each key/value pair of the rules' result onto the form's menu item with that key; items
// absent from states keep whatever state they had.
void apply(const ItemStates &states)
{
    MainForm &form = mainForm();
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        setButtonEnabled(form.menuItem(it.key()), it.value());
}

// Every item command goes through this; option is decmd::DoDefault unless the caller asks for
// prompting or for no prompting.
void exec(int command, int option = decmd::DoDefault)
{
    mainForm().DHTMLEdit1->ExecCommand(command, option);
}

} // namespace

EditorContext currentEditorContext()
{
    return currentContext();
}

// --- whole menus ---------------------------------------------------------------------

void MainForm::menu_stato(bool stato)
{
    // One switch covers the file-level items and the editing menus alike: true enables all of
    // them, false disables all of them.
    for (QAction *item : {Salva_Modello, Edit->menuAction(), Livelli->menuAction(),
                          collega->menuAction(), Vid->menuAction(), Formato->menuAction(),
                          mnu_marchio->menuAction(), Strumenti->menuAction(),
                          Modalità->menuAction(), copiaprog, salva, salva_con_nome2, salva_con_nome,
                          mnu_ins_pulsante, Upload->menuAction(), mnu_elimina_modello})
        item->setEnabled(stato);
    // The FTP release item stays off whichever way stato goes.
    mnu_rilascio_ftp->setEnabled(false);

    // With menus off, both mode buttons and their captions are hidden and the Browse caption loses
    // its bold, so no mode looks selected.
    if (!stato) {
        pEdit->setVisible(false);
        lblEdit->setVisible(false);
        pBrowse->setVisible(false);
        lblBrowse->setVisible(false);
        QFont f = lblBrowse->font();
        f.setBold(false);
        lblBrowse->setFont(f);
        return;
    }
    // The surface is always an editor with its own frame and scroll bars here;
    // an on-screen view follows the mode through the window's visibility.
    pEdit->setVisible(true);
    lblEdit->setVisible(true);
    pBrowse->setVisible(true);
    lblBrowse->setVisible(true);
    // Turning menus on always repaints Create mode as the selected one and sets the form's mode
    // flags to match.
    highlightMode(*this, false);
    DoEvents();
}

void menu_NAV()
{
    MainForm &form = mainForm();
    // Switches these seven menus off and then only the Mode menu on; single items set by
    // menu_stato are left as they were.
    for (QMenu *menu : {form.Gestione_File, form.Edit, form.Livelli, form.collega, form.Vid,
                        form.Formato, form.Strumenti})
        menu->menuAction()->setEnabled(false);
    form.Modalità->menuAction()->setEnabled(true);
}

// --- menu openings ---------------------------------------------------------------------

void Edit_Click()
{
    // Any exception from reading the surface or running the rules is swallowed, so the menu opens
    // with its items as last set.
    try {
        apply(editMenuRules(currentContext(), mainForm().Edit_Command_Table));
    } catch (...) {
    }
}

void Enable_Format_Menu(bool enabled)
{
    MainForm &form = mainForm();
    for (QAction *item : {form.F_Carattere, form.mnu_centerjustify, form.mnu_leftjustify,
                          form.mnu_rightjustify, form.mnu_corsivo, form.mnu_grassetto,
                          form.MANDA_COL->menuAction()})
        item->setEnabled(enabled);
}

void Formato_Click()
{
    MainForm &form = mainForm();
    // The rules read whether toolbar button 3 is enabled and whether buttons 11, 12 and 13 are
    // pressed, in that argument order.
    const FormatMenuState s = formatMenuRules(
        buttonEnabled(toolbarButton(form, 3)), buttonPressed(toolbarButton(form, 11)),
        buttonPressed(toolbarButton(form, 12)), buttonPressed(toolbarButton(form, 13)));
    Enable_Format_Menu(s.enabled);
    // When the menu is off, the justify ticks keep their previous values.
    if (!s.enabled)
        return;
    form.mnu_leftjustify->setChecked(s.left);
    form.mnu_centerjustify->setChecked(s.center);
    form.mnu_rightjustify->setChecked(s.right);
}

void focusEditingSurface()
{
    // The surface answers its command status at once, so the old Shift+Tab and
    // Tab round that made the editor refresh it is not needed; an on-screen view
    // takes the focus back when the menu closes.
}

void strumenti_click()
{
    try {
        apply(insertMenuRules(currentContext()));
    } catch (...) {
        // On failure the Insert items keep their last states.
        focusEditingSurface();
    }
}

void InsertButton_g_Click()
{
    try {
        const ItemStates states = activeButtonRules(currentContext());
        apply(states);
        // DoEvents runs only when at least one item state was written, so pending events are
        // processed before the menu is shown.
        if (!states.isEmpty())
            DoEvents();
    } catch (...) {
    }
}

// --- items -----------------------------------------------------------------------------

void EditSub_Click(int index)
{
    Run_Edit_Command(index);
}

void Run_Edit_Command(int index)
{
    MainForm &form = mainForm();
    EditingSurface *surface = form.DHTMLEdit1;
    // Indexes 2 and 8 have no case and are never connected by Connect_Menu_Commands; any other
    // unknown index does nothing.
    switch (index) {
    case 0:
        exec(decmd::UNDO);
        break;
    case 1:
        exec(decmd::REDO);
        break;
    case 3:
        exec(decmd::CUT);
        break;
    case 4: {
        // Index 4 saves first and stops if the save is not completed; after the copy the surface
        // reloads its page, adding ".htm" when the path lacks it, so "page" is loaded as
        // "page.htm".
        if (!saveUntilDone())
            return;
        exec(decmd::COPY);
        QString path = surface->CurrentDocumentPath();
        if (!path.contains(QStringLiteral(".htm")))
            path += QStringLiteral(".htm");
        surface->LoadDocument(path);
        break;
    }
    case 5:
        exec(decmd::PASTE);
        DoEvents();
        break;
    case 6:
        exec(decmd::SELECTALL);
        break;
    case 7:
        // Index 7 pastes and then saves; the save's result is not checked and DoEvents runs either
        // way.
        exec(decmd::PASTE);
        saveUntilDone();
        DoEvents();
        break;
    case 9:
        exec(decmd::FINDTEXT);
        break;
    default:
        break;
    }
}

void D2DSub_Click(int index)
{
    MainForm &form = mainForm();
    // Help opens before the index is checked, so an out-of-range index still shows the Levels
    // help; index 7 gets the Block Position page, every other index the Up-Down one.
    if (index == 7)
        Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Lev Block Pos.htm"),
                  QStringLiteral("Help - Block Position"), QStringLiteral("True"));
    else
        Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Lev Up-Down.htm"),
                  QStringLiteral("Help - Levels"), QStringLiteral("True"));
    if (index < 0 || index >= form.Levels_Command_Table.size())
        return;
    const int command = form.Levels_Command_Table.at(index);
    // A zero entry in Levels_Command_Table means the item has no surface command.
    if (command != 0)
        exec(command);
}

void F_Carattere_Click()
{
    exec(decmd::FONT, decmd::PromptUser);
}

void mnu_grassetto_Click()
{
    exec(decmd::BOLD, decmd::DontPromptUser);
}

void mnu_corsivo_Click()
{
    exec(decmd::ITALIC, decmd::DontPromptUser);
}

void mnu_leftjustify_Click()
{
    exec(decmd::JUSTIFYLEFT, decmd::DontPromptUser);
}

void mnu_centerjustify_Click()
{
    exec(decmd::JUSTIFYCENTER, decmd::DontPromptUser);
}

void mnu_rightjustify_Click()
{
    exec(decmd::JUSTIFYRIGHT, decmd::DontPromptUser);
}

void Col_For_Click()
{
    applyTextColour(QStringLiteral("Help - Text Color"), decmd::SETFORECOLOR);
}

void Col_Back_Click()
{
    applyTextColour(QStringLiteral("Help - Text Background Color"), decmd::SETBACKCOLOR);
}

void TableSub_Click(int index)
{
    MainForm &form = mainForm();
    // Index 0 is the only one not taken from Table_Command_Table: it calls the form's table dialog
    // callback when one is set.
    if (index == 0) {
        if (form.insertTableDialog)
            form.insertTableDialog();
        return;
    }
    if (index < 0 || index >= form.Table_Command_Table.size())
        return;
    const int command = form.Table_Command_Table.at(index);
    if (command != 0)
        exec(command);
}

void Ripristina_Click()
{
    MsgBox(QStringLiteral("Not yet available."), mb::OKOnly);
}

void Connect_Menu_Commands(MainForm &form)
{
    // aboutToShow fires on every opening, so the rules always run against the selection as it is
    // at that moment.
    QObject::connect(form.Edit, &QMenu::aboutToShow, &form, [] { Edit_Click(); });
    QObject::connect(form.Formato, &QMenu::aboutToShow, &form, [] { Formato_Click(); });
    QObject::connect(form.Strumenti, &QMenu::aboutToShow, &form, [] { strumenti_click(); });
    QObject::connect(form.InsertButton_g, &QMenu::aboutToShow, &form,
                     [] { InsertButton_g_Click(); });

    // These indexes are exactly the cases handled by Run_Edit_Command.
    for (int i : {0, 1, 3, 4, 5, 6, 7, 9})
        QObject::connect(form.EditSub[i], &QAction::triggered, &form, [i] { EditSub_Click(i); });
    // D2DSub index 6, TableSub indexes 5 and 9 and any null TableSub entry get no handler.
    for (int i = 0; i < int(form.D2DSub.size()); ++i)
        if (i != 6)
            QObject::connect(form.D2DSub[i], &QAction::triggered, &form, [i] { D2DSub_Click(i); });
    for (int i = 0; i < int(form.TableSub.size()); ++i)
        if (form.TableSub[i] && i != 5 && i != 9)
            QObject::connect(form.TableSub[i], &QAction::triggered, &form, [i] { TableSub_Click(i); });

    // Made checkable so that Formato_Click's setChecked can show which justification is active.
    for (QAction *item : {form.mnu_leftjustify, form.mnu_centerjustify, form.mnu_rightjustify})
        item->setCheckable(true);
    connectItem(form, form.F_Carattere, F_Carattere_Click);
    connectItem(form, form.mnu_grassetto, mnu_grassetto_Click);
    connectItem(form, form.mnu_corsivo, mnu_corsivo_Click);
    connectItem(form, form.mnu_leftjustify, mnu_leftjustify_Click);
    connectItem(form, form.mnu_centerjustify, mnu_centerjustify_Click);
    connectItem(form, form.mnu_rightjustify, mnu_rightjustify_Click);
    connectItem(form, form.Col_For, Col_For_Click);
    connectItem(form, form.Col_Back, Col_Back_Click);
    connectItem(form, form.Ripristina, Ripristina_Click);
}

} // namespace veld
