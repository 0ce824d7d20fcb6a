/*
 * Drives the Links menu. linksMenuRules decides from the editor's context which items are on, and
 * Collega_Click applies that each time the menu opens. The click handlers create, edit or delete
 * links on the open editing surface, taking the picker's answer from the shared sRisultato and
 * bConferma. Connect_Link_Commands wires the handlers and the form's callbacks.
 */
#include "links/page_links.h"

#include "common/element_ids.h"
#include "common/help.h"
#include "common/shared_state.h"
#include "editor/command_tables.h"
#include "editor/command_wiring.h"
#include "editor/main_form.h"
#include "editor/menu_state.h"
#include "editor/page_save.h"
#include "links/external_page_import.h"
#include "links/frm_collegamento.h"
#include "links/frm_tipo_collegamento.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QAction>
#include <QMenu>

namespace veld {

namespace {


EditingSurface &openSurface()
{
    return *mainForm().DHTMLEdit1;
}

QString selectedElementName()
{
    const HtmlSelection selection = openSurface().DOM().selection();
    // Only a whole-element selection has a name to check; a text selection gives an empty name.
    if (selection.type() != QStringLiteral("Control"))
        return {};
    return selection.createRange().commonParentElement().name();
}

} // namespace

LinksMenuState linksMenuRules(const EditorContext &ctx)
{
    LinksMenuState s;
    // Each later branch starts from the defaults, and the UNLINK check below still applies to all
    // of them. For example, a control named "pop" on a page that is not a popup page, with both
    // commands enabled, gives create on, delete off, link to popup on and delete popup link on.
    if (isExternalPage(ctx.path)) {
        s = {false, false, false, false};
    } else if (ctx.query(decmd::HYPERLINK) != decmd::Enabled) {
        s.createLink = false;
        s.linkToPopup = false;
    } else {
        if (ctx.control && ctx.name == QStringLiteral("pop")) {
            s.deletePopupLink = true;
            s.deleteLink = false;
        }
        s.linkToPopup = !isPopupPage(ctx.path, ctx.sitePath);
    }
    if (ctx.query(decmd::UNLINK) < decmd::Enabled)
        s.deleteLink = false;
    return s;
}

QString linkRefusal(const QString &elementName)
{
    // These are prefix tests, so "pa3" gets the repeated-element refusal and any name starting
    // with "pop" gets the popup one. The repeated check comes first.
    for (const char *repeated : {"pa", "rr", "mr", "sr"})
        if (elementName.startsWith(QLatin1String(repeated)))
            return QStringLiteral("It is not possible to link an image already reproduced to the whole website.");
    if (elementName.startsWith(QStringLiteral("pop")))
        return QStringLiteral("It is not possible to change the link already existing.\r\n"
                              "Delete the link to popup and create a new one.");
    return {};
}

void Collega_Click()
{
    MainForm &form = mainForm();
    // Runs on the menu's aboutToShow, so the items follow the selection at each opening.
    const LinksMenuState s = linksMenuRules(currentEditorContext());
    form.RI->menuAction()->setEnabled(s.createLink);
    setButtonEnabled(form.Elim_Coll, s.deleteLink);
    setButtonEnabled(form.mnu_link_popup1, s.linkToPopup);
    setButtonEnabled(form.mnu_delete_link_popup2, s.deletePopupLink);
}

bool Link_Selected_Text_Element()
{
    EditingSurface &s = openSurface();
    if (s.DOM().selection().type() != QStringLiteral("Text"))
        return true;
    // The selected words become the link: the other links of the text stay.
    return s.ExecCommand(decmd::HYPERLINK, decmd::DontPromptUser, sRisultato).toBool();
}

void Rendi_inter_Click()
{
    EditingSurface &s = openSurface();
    const int unlinkStatus = s.QueryStatus(decmd::UNLINK);
    const QString name = selectedElementName();
    // The refusal comes before the question about an existing link, so a refused element never
    // reaches it.
    if (!name.isEmpty()) {
        const QString refusal = linkRefusal(name);
        if (!refusal.isEmpty()) {
            MsgBox(refusal, mb::OKOnly);
            return;
        }
    }
    // Any answer but Yes, Cancel included, leaves the link as it is.
    if (unlinkStatus >= decmd::Enabled
        && MsgBox(QStringLiteral("A link already exist. Do you want to change it?"), mb::YesNoCancel) != mb::Yes)
        return;

    // The picker mode goes in here, and the code below then reads sRisultato as the chosen target.
    sRisultato = QStringLiteral("COLLEGA");
    const QString caption = QStringLiteral("Link to Page");
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Link Crea.htm"), QStringLiteral("Help - ") + caption,
              QStringLiteral("True"));
    showPagePicker(caption);
    if (!sRisultato.isEmpty() && !Is_Link_Target_Valid(sRisultato))
        return;
    if (!bConferma)
        return;

    if (s.DOM().selection().type() == QStringLiteral("Text")) {
        if (!Link_Selected_Text_Element())
            MsgBox(kNoLinkCreated, mb::OKOnly);
    } else if (s.QueryStatus(decmd::HYPERLINK) == decmd::Enabled) {
        // An invalid result from the command counts as failure here, unlike the text path, which
        // reads its result as a bool.
        if (!s.ExecCommand(decmd::HYPERLINK, decmd::DontPromptUser, sRisultato).isValid())
            MsgBox(kNoLinkCreated, mb::OKOnly);
    } else {
        MsgBox(kNoLinkCreated, mb::OKOnly);
    }
    // Reached after each of the three branches, including those that only reported that no link
    // was made.
    saveUntilDone();
}

void Edit_Remoto_Click()
{
    // DoDefault lets the surface show its own link dialog instead of using a target from here.
    openSurface().ExecCommand(decmd::HYPERLINK, decmd::DoDefault);
}

void Elim_Coll_Click()
{
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Link Erase.htm"), QStringLiteral("Help - Delete Link"),
              QStringLiteral("True"));
    if (MsgBox(QStringLiteral("Would you like to delete current Link?"), mb::YesNo) != mb::Yes)
        return;
    EditingSurface &s = openSurface();
    if (s.QueryStatus(decmd::UNLINK) >= decmd::Enabled) {
        s.ExecCommand(decmd::UNLINK);
        MsgBox(QStringLiteral("Link deleted"), mb::OKOnly);
    } else {
        MsgBox(QStringLiteral("No link selected."), mb::OKOnly);
    }
}

void Connect_Link_Commands(MainForm &form)
{
    QObject::connect(form.collega, &QMenu::aboutToShow, &form, [] { Collega_Click(); });
    QObject::connect(form.Rendi_inter, &QAction::triggered, &form, [] { Rendi_inter_Click(); });
    QObject::connect(form.Edit_Remoto, &QAction::triggered, &form, [] { Edit_Remoto_Click(); });
    QObject::connect(form.Elim_Coll, &QAction::triggered, &form, [] { Elim_Coll_Click(); });
    QObject::connect(form.mnu_web_esterna, &QAction::triggered, &form, [] { mnu_web_esterna_Click(); });
    setToolbarHandler(form, QStringLiteral("collegamento"), [] { Rendi_inter_Click(); });
    // The pages and elements below reach the picker and the import through these.
    form.showPagePicker = [](const QString &caption) { showPagePicker(caption); };
    // chooseLinkTarget goes through frm_tipo_collegamento, so its answer lands in sRisultato2.
    form.chooseLinkTarget = [](const QString &caption) { frm_tipo_collegamento::Locale1(caption); };
    form.newExternalPage = [] { mnu_web_esterna_Click(); };
}

} // namespace veld
