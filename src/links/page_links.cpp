#include "links/page_links.h"

#include "common/element_ids.h"
#include "common/help.h"
#include "common/markup_escape.h"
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

const QString kNoLink = QStringLiteral("No link can be created with the selected item!");

EditingSurface &openSurface()
{
    return *mainForm().DHTMLEdit1;
}

bool isLink(const HtmlElement &e)
{
    return e.tagName().compare(QStringLiteral("A"), Qt::CaseInsensitive) == 0
        && !e.getAttribute(QStringLiteral("href")).isEmpty();
}

// The link that holds the element (the element itself included), or null.
HtmlElement enclosingLink(HtmlElement e)
{
    for (; e; e = e.parentElement())
        if (isLink(e))
            return e;
    return {};
}

bool holds(const HtmlElement &outer, HtmlElement inner)
{
    for (inner = inner.parentElement(); inner; inner = inner.parentElement())
        if (inner == outer)
            return true;
    return false;
}

QString selectedElementName()
{
    const HtmlSelection selection = openSurface().DOM().selection();
    if (selection.type() != QStringLiteral("Control"))
        return {};
    return selection.createRange().commonParentElement().name();
}

} // namespace

LinksMenuState linksMenuRules(const EditorContext &ctx)
{
    LinksMenuState s;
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
    const LinksMenuState s = linksMenuRules(currentEditorContext());
    form.RI->menuAction()->setEnabled(s.createLink);
    setButtonEnabled(form.Elim_Coll, s.deleteLink);
    setButtonEnabled(form.mnu_link_popup1, s.linkToPopup);
    setButtonEnabled(form.mnu_delete_link_popup2, s.deletePopupLink);
}

bool Link_Selected_Text_Element()
{
    const HtmlSelection selection = openSurface().DOM().selection();
    if (selection.type() != QStringLiteral("Text"))
        return true;
    const HtmlElement parent = selection.createRange().parentElement();
    if (!parent)
        return false;
    // A link already around the text takes the new target: links never nest.
    if (HtmlElement link = enclosingLink(parent)) {
        link.setHref(sRisultato);
        return true;
    }
    for (const HtmlElement &inner : openSurface().DOM().getElementsByTagName(QStringLiteral("A")))
        if (isLink(inner) && holds(parent, inner))
            HtmlElement(inner).setOuterHTML(inner.innerHTML());
    return HtmlElement(parent).setOuterHTML(QStringLiteral("<A href=\"") + escapeHtmlAttribute(sRisultato)
                                            + QStringLiteral("\">") + parent.outerHTML()
                                            + QStringLiteral("</A>"));
}

void Rendi_inter_Click()
{
    EditingSurface &s = openSurface();
    const int unlinkStatus = s.QueryStatus(decmd::UNLINK);
    const QString name = selectedElementName();
    if (!name.isEmpty()) {
        const QString refusal = linkRefusal(name);
        if (!refusal.isEmpty()) {
            MsgBox(refusal, mb::OKOnly);
            return;
        }
    }
    if (unlinkStatus >= decmd::Enabled
        && MsgBox(QStringLiteral("A link already exist. Do you want to change it?"), mb::YesNoCancel) != mb::Yes)
        return;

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
            MsgBox(kNoLink, mb::OKOnly);
    } else if (s.QueryStatus(decmd::HYPERLINK) == decmd::Enabled) {
        if (!s.ExecCommand(decmd::HYPERLINK, decmd::DontPromptUser, sRisultato).isValid())
            MsgBox(kNoLink, mb::OKOnly);
    } else {
        MsgBox(kNoLink, mb::OKOnly);
    }
    saveUntilDone();
}

void Edit_Remoto_Click()
{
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
    form.chooseLinkTarget = [](const QString &caption) { frm_tipo_collegamento::Locale1(caption); };
    form.newExternalPage = [] { mnu_web_esterna_Click(); };
}

} // namespace veld
