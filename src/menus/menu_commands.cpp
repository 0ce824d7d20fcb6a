#include "menus/menu_commands.h"

#include "common/editor_html.h"
#include "common/element_ids.h"
#include "common/help.h"
#include "common/shared_state.h"
#include "editor/command_wiring.h"
#include "editor/main_form.h"
#include "editor/template_boxes.h"
#include "elements/positioned_elements.h"
#include "elements/repeated_elements.h"
#include "menus/frm_menu_orizzont.h"
#include "menus/menu_propagation.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QAction>
#include <QMenu>

namespace veld {

namespace {

void menuHelp()
{
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Ins Menu.htm"), QStringLiteral("Help - Cascade Menu Management"),
              QStringLiteral("True"));
}

// Whether the website has the menu files the builder writes.
bool websiteHasMenu()
{
    const QString img = sPercorsoSito + QStringLiteral("media\\img\\");
    try {
        return files::fileExists(img + QStringLiteral("menu_items.js")) && files::fileExists(img + QStringLiteral("vant.css"));
    } catch (const FileError &) {
        return false;
    }
}

// The placeholder "mn1" onto the open page, whose twin the pass then writes.
// The surface is loaded again from the file after the pass, so a pass that
// fails leaves the page as it was.
void placeholderOnOpenPage(SitePass &pass)
{
    SitePage *current = pass.current();
    QString html;
    if (!current || Get_Editor_Html(html).contains(QStringLiteral("cascade-menu.jpg")))
        return;
    if (!Paste_At_Body_End(menuPlaceholder(QStringLiteral("mn1"), 0, 60)))
        return;
    html.clear();
    Get_Editor_Html(html);
    if (html.endsWith(QStringLiteral("\r\n")))
        html.chop(2);
    if (html != current->text) {
        current->text = html;
        current->changed = true;
    }
}

// The menu placeholder carried to every page (reproduced, or moved with its name kept).
// The placeholder and the menu it stands for reach every page in one change;
// copies that hold no placeholder afterwards are made again from their twins.
// With menuFiles (a new menu): the placeholder goes on the open page first,
// the copies are converted with the new fontStyle, and the staged menu files
// go in with the pages.
bool menuOnAllPages(QString &name, bool keepName, const QString &mode, files::StagedFiles *menuFiles = nullptr,
                    const QString &fontStyle = QString())
{
    QStringList again;
    const bool moving = keepName;
    if (!runSitePass(
            [&](SitePass &pass) {
                if (menuFiles)
                    placeholderOnOpenPage(pass);
                Propagate_Image(pass, name, keepName, mode, true);
                again = menuFiles ? convertMenuInPass(pass, moving, fontStyle) : convertMenuInPass(pass, moving);
            },
            menuFiles))
        return false;
    if (!again.isEmpty())
        Propagate_Menu_Conversion(moving, again);
    return true;
}

QString openPageHtml()
{
    QString html;
    return mainForm().DHTMLEdit1->isLoaded() ? Get_Editor_Html(html) : QString();
}

} // namespace

void mnu_mnu_Click()
{
    MainForm &form = mainForm();
    const bool manage = openPageHtml().contains(QStringLiteral("cascade-menu.jpg")) || websiteHasMenu();
    form.mnu_management_menu->setEnabled(manage);
    form.mnu_crea_menu->setEnabled(!manage);
    DoEvents();
}

void mnu_crea_menu_Click()
{
    menuHelp();
    frmMenuOrizzont_Show(false);
}

void mnu_management_menu_Click()
{
    menuHelp();
    frmMenuOrizzont_Show(true);
}

void Menu_Toolbar_Click()
{
    menuHelp();
    frmMenuOrizzont_Show(websiteHasMenu());
}

void mnu_menu_existing_Click()
{
    QString html = openPageHtml();
    if (html.contains(QStringLiteral("cascade-menu.jpg")))
        return;
    QString name;
    try {
        name = cleanElementName(Next_Element_Id(html, QStringLiteral("marchio")));
    } catch (const std::exception &) {
        return;
    }
    Paste_At_Body_End(menuPlaceholder(name, 10, 10));
}

QString menuPlaceholder(const QString &name, int left, int top)
{
    QString snippet = TAG_IMG;
    snippet.replace(QStringLiteral("Z-INDEX: 100"), QStringLiteral("Z-INDEX: ") + FzIndex());
    snippet.replace(QStringLiteral("LEFT: 238px"), QStringLiteral("LEFT: %1px").arg(left));
    snippet.replace(QStringLiteral("TOP: 108px"), QStringLiteral("TOP: %1px").arg(top));
    snippet.replace(kTagImgDummyPath, sPercorsoSito + QStringLiteral("media\\img\\cascade-menu.jpg"));
    snippet.replace(QStringLiteral("<IMG"), QStringLiteral("<IMG name=\"") + name + u'"');
    return snippet;
}

void fRiproduciMenu()
{
    menuHelp();
    QString name = QStringLiteral("mn1");
    menuOnAllPages(name, false, QString());
}

bool menuOnEveryPage(files::StagedFiles &menuFiles, const QString &fontStyle)
{
    menuHelp();
    QString name = QStringLiteral("mn1");
    return menuOnAllPages(name, false, QString(), &menuFiles, fontStyle);
}

void mnu_riproduci_marchio2_Click()
{
    fRiproduciMenu();
}

void mnu_marchio_switch2_Click()
{
    mnu_sposta_marchio2_Click();
}

void mnu_sposta_marchio2_Click()
{
    MainForm &form = mainForm();
    QString name;
    const HtmlSelection selection = form.DHTMLEdit1->DOM().selection();
    if (selection.type() == QStringLiteral("Control"))
        name = selection.createRange().commonParentElement().name();
    menuHelp();
    if (MsgBox(QStringLiteral("Would you like to reproduce the Menu in the whole Website?"), mb::YesNoCancel) != mb::Yes)
        return;
    menuOnAllPages(name, true, QStringLiteral("me"));
}

void Connect_Cascade_Menu_Commands(MainForm &form)
{
    QObject::connect(form.mnu_mnu, &QMenu::aboutToShow, &form, [] { mnu_mnu_Click(); });
    const std::pair<QAction *, void (*)()> items[] = {
        {form.mnu_crea_menu, mnu_crea_menu_Click},
        {form.mnu_management_menu, mnu_management_menu_Click},
        {form.mnu_menu_existing, mnu_menu_existing_Click},
        {form.mnu_marchio_switch2, mnu_marchio_switch2_Click},
        {form.mnu_riproduci_marchio2, mnu_riproduci_marchio2_Click},
        {form.mnu_sposta_marchio2, mnu_sposta_marchio2_Click},
    };
    for (const auto &[action, handler] : items)
        QObject::connect(action, &QAction::triggered, &form, handler);
    setToolbarHandler(form, QStringLiteral("menu"), [] { Menu_Toolbar_Click(); });
}

} // namespace veld
