/*
 * Carries out the popup commands on the open page: creating a popup page from the site's card
 * model, linking a picture or selected text to one, resizing such a link and removing it. Answers
 * pass through bConferma and sRisultato. Sizes pass through the main form's PLarghezzaPop and
 * PAltezzaPop strings, which are read after the size dialog and checked with popupSizeUsable. For
 * pictures, the page is saved, its file read, rewritten by the popup_markup functions, written
 * back and reloaded. Text links are made by the surface itself, and the whole page is then
 * rewritten.
 */
#include "links/popup_commands.h"

#include "common/help.h"
#include "common/page_title.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_files.h"
#include "editor/page_save.h"
#include "elements/frm_did_imm.h"
#include "links/frm_collegamento.h"
#include "links/page_links.h"
#include "pages/frm_nuova_scheda.h"
#include "pages/page_commands.h"
#include "pages/site_tree.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QCheckBox>
#include <QLineEdit>

namespace veld {

namespace {

const QString kNameInUse = QStringLiteral("The name for the new page is already in use!");
// The size a new popup's window is proposed at when none is in hand.
constexpr int kProposedPopupWidth = 500;
constexpr int kProposedPopupHeight = 350;

EditingSurface &editor()
{
    return *mainForm().DHTMLEdit1;
}

bool isControlSelection()
{
    return editor().DOM().selection().type() == QStringLiteral("Control");
}

// An empty string and "0" both count as no size, so a size field never filled or set to zero stops
// the command.
bool usable(const QString &value)
{
    return !value.isEmpty() && value != QStringLiteral("0");
}

bool popupSizeUsable()
{
    const MainForm &form = mainForm();
    return usable(form.PLarghezzaPop) && usable(form.PAltezzaPop);
}

// The size dialog under "Popup Size"; filled with the size in hand for a picture.
void askPopupSize(bool filled)
{
    MainForm &form = mainForm();
    // The caller reads the answer from the form's PLarghezzaPop and PAltezzaPop. When not filled,
    // neither box is set here, and a "0" in hand is never shown.
    Frm_Ridim_Imm dialog;
    dialog.setWindowTitle(QStringLiteral("Popup Size"));
    dialog.chkProporzioni->setChecked(false);
    dialog.chkProporzioni->setVisible(false);
    if (filled) {
        if (usable(form.PAltezzaPop))
            dialog.txtAltezza->setText(form.PAltezzaPop);
        if (usable(form.PLarghezzaPop))
            dialog.txtLarghezza->setText(form.PLarghezzaPop);
    }
    ui().showModal(&dialog, QStringLiteral("Frm_Ridim_Imm"));
}

// Writes the open page's editing twin with the text and loads it again; the
// published copy follows with a save. False (and told) when the twin could not be written.
bool rewriteOpenPage(const QString &text)
{
    const QString twin = editor().CurrentDocumentPath();
    // A page another program changed or removed meanwhile is asked about first.
    if (!openPageFileMayBeWritten())
        return false;
    try {
        salva_file(twin, text);
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The page could not be saved.\r\n") + twin + QStringLiteral(": ") + e.description()
                   + u'.',
               mb::OKOnly | mb::Exclamation);
        return false;
    }
    // Reloaded from the twin so that the surface shows the rewritten text. The save's result is
    // not checked, so true means only that the file was written.
    editor().LoadDocument(twin);
    saveUntilDone();
    return true;
}

// The open page's editing twin as last saved; false when it could not be read.
bool readOpenPage(QString &text)
{
    try {
        // Read from the file, not the surface, so callers save first; otherwise edits since the
        // last save would be missing.
        text = files::readAllText(editor().CurrentDocumentPath());
        return true;
    } catch (const FileError &) {
        MsgBox(QStringLiteral("Error in the reading of the current page!"), mb::OKOnly | mb::Exclamation);
        return false;
    }
}

} // namespace

PopupElementIdentity selectedElementIdentity()
{
    const HtmlSelection selection = editor().DOM().selection();
    if (selection.type() != QStringLiteral("Control"))
        return {};
    const HtmlElement e = selection.createRange().commonParentElement();
    // Positions become decimal strings, matched later against the raw tag text. An element at left
    // 120 must appear there as "LEFT: 120px", or with an ending character after the number.
    return {e.name(), QString::number(e.offsetLeft()), QString::number(e.offsetTop()), e.alt(), e.style().zIndex()};
}

void mnu_create_popup_Click()
{
    MainForm &form = mainForm();
    // An open page is saved first; a failed or refused save stops the command.
    if (editor().isLoaded() && !saveUntilDone())
        return;
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Ins Popup.htm"), QStringLiteral("Help - Popup"), QStringLiteral("True"));
    // Cleared before the name dialog so that a dialog closed without confirming counts as no
    // answer.
    bConferma = false;
    {
        Frm_Nuova_Scheda dialog(&form);
        dialog.cmdHelp->setVisible(false);
        dialog.setWindowTitle(QStringLiteral("Name of Pop-Up Page"));
        ui().showModal(&dialog, QStringLiteral("Frm_Nuova_Scheda"));
    }
    if (!bConferma)
        return;
    // The window the page will open in: asked now, so that the page is made
    // to fit it and its links offer it.
    if (!popupSizeUsable()) {
        // 500 by 350 is proposed only when no usable size is held; otherwise the size from an
        // earlier popup is offered again.
        form.PLarghezzaPop = QString::number(kProposedPopupWidth);
        form.PAltezzaPop = QString::number(kProposedPopupHeight);
    }
    askPopupSize(true);
    if (!popupSizeUsable()) {
        bConferma = false;
        return;
    }
    const QString width = form.PLarghezzaPop;
    const QString height = form.PAltezzaPop;
    // The name dialog's answer. A typed "News.HTML" loses its ending to give "News", the published
    // file "_x_News.htm" and the twin sPercorsoSito + "§_x_News.htm".
    QString name = sRisultato;
    for (const QString &ending : {QStringLiteral(".html"), QStringLiteral(".htm")})
        if (name.endsWith(ending, Qt::CaseInsensitive))
            name.chop(ending.size());
    const QString published = QStringLiteral("_x_") + name + QStringLiteral(".htm");
    const QString twin = sPercorsoSito + QStringLiteral("§") + published;
    // The sizes are kept in locals and the form fields emptied. They are put back once the page is
    // made and saved; the early returns below leave them empty.
    form.PLarghezzaPop.clear();
    form.PAltezzaPop.clear();
    // The name counts as taken when either of the two files already exists.
    if (files::exists(twin) || files::exists(sPercorsoSito + published)) {
        MsgBox(kNameInUse, mb::OKOnly);
        bConferma = false;
        return;
    }
    try {
        // The new page starts from the site's card model, named and fitted to the chosen window
        // before it is written as the twin.
        const QString model = files::readAllText(sPercorsoSito + QStringLiteral("_§_1_card.htm"));
        salva_file(twin, fitPageToWindow(fillPopupModel(model, name), width.toInt(), height.toInt()));
    } catch (const FileError &e) {
        MsgBox(e.number() == FileError::PathNotFound
                   ? QStringLiteral("Disk protected. Read only! impossible to create the file!")
                   : QStringLiteral("Error occurred while creating. code:") + QString::number(e.number()),
               mb::OKOnly);
        bConferma = false;
        return;
    }
    DoEvents();
    editor().LoadDocument(twin);
    QString shown = published;
    Salvataggio_Doc_Cor();
    // After the save, which clears the panels: the popup page's name and kind.
    Show_Page_Name_In_Status(shown);
    form.StatusBar1->setPanelText(3, QString());
    form.PLarghezzaPop = width;
    form.PAltezzaPop = height;
    // The tree node and the reminder depend on bConferma still being set after the save.
    if (bConferma) {
        addNewPageNode(published, name);
        MsgBox(QStringLiteral("This new popup must be linked.\r\nWe suggest you to link it now."), mb::OKOnly);
    }
}

void mnu_link_popup_Click()
{
    MainForm &form = mainForm();
    EditingSurface &s = editor();
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Ins Popup.htm"), QStringLiteral("Help - Popup"), QStringLiteral("True"));
    if (s.QueryStatus(decmd::UNLINK) >= decmd::Enabled
        && MsgBox(QStringLiteral("A link already exist. Do you want to change it?"), mb::YesNoCancel) != mb::Yes)
        return;
    // The link goes into the page as saved: a page that could not be saved
    // (or whose save the user put off) is not rewritten from its older file.
    if (!saveUntilDone())
        return;
    // Nothing selected: said before a popup is asked for, as Link to Page says it.
    const QString selected = s.DOM().selection().type();
    // The selection check comes after the save and before any dialog, and it also needs the
    // hyperlink command to be enabled.
    if (s.QueryStatus(decmd::HYPERLINK) != decmd::Enabled
        || (selected != QStringLiteral("Control") && selected != QStringLiteral("Text"))) {
        MsgBox(kNoLinkCreated, mb::OKOnly);
        return;
    }

    sRisultato = QStringLiteral("COLLEGA");
    const QString caption = QStringLiteral("Link to Popup");
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Link Crea.htm"), QStringLiteral("Help - ") + caption,
              QStringLiteral("True"));
    // An empty picker would leave the user guessing where popups come from.
    if (popupPickerRows(files::list(sPercorsoSito), QString()).isEmpty()) {
        MsgBox(kNoPopupPageYet, mb::OKOnly | mb::Information);
        return;
    }
    {
        frm_collegamento_popup picker(&form);
        picker.setWindowTitle(caption);
        ui().showModal(&picker, QStringLiteral("frm_collegamento_popup"));
    }
    // Either an empty answer or an unconfirmed picker leaves the page untouched.
    if (sRisultato.isEmpty() || !bConferma)
        return;
    const QString page = sRisultato;
    // The selection is read again after the picker; a selection that is now neither Control nor
    // Text ends the command without a message.
    const QString type = s.DOM().selection().type();

    if (type == QStringLiteral("Control")) {
        // Picture path: the identity is taken while the element is still selected, the size dialog
        // is pre-filled, and the saved file is rewritten. found stays false when no tag in the
        // file matches the identity, and then nothing is written.
        const PopupElementIdentity id = selectedElementIdentity();
        askPopupSize(true);
        if (!popupSizeUsable())
            return;
        QString text;
        if (!readOpenPage(text))
            return;
        bool found = false;
        text = Link_Image_To_Popup(text, page, id, form.PAltezzaPop, form.PLarghezzaPop, &found);
        if (found && rewriteOpenPage(text))
            MsgBox(QStringLiteral("Popup correctly linked"), mb::OKOnly);
        return;
    }
    if (type != QStringLiteral("Text"))
        return;
    // Text path: the size dialog is not pre-filled, and a confirmed size goes into the link
    // target, such as "javascript:esempio('_x_News.htm',500,350);".
    askPopupSize(false);
    if (!popupSizeUsable())
        return;
    // The selected words become the link: the other links of the text stay.
    if (!s.ExecCommand(decmd::HYPERLINK, decmd::DontPromptUser,
                       popupTextTarget(page, form.PLarghezzaPop, form.PAltezzaPop))
             .toBool())
        return;
    // The surface's HTML, which already holds the new link, gets the popup script and replaces the
    // twin. The size fields are emptied only when that succeeds.
    if (rewriteOpenPage(withPopupScript(s.DocumentHTML()))) {
        form.PLarghezzaPop.clear();
        form.PAltezzaPop.clear();
        MsgBox(QStringLiteral("Popup correctly linked"), mb::OKOnly);
    }
}

void Resize_Popup()
{
    MainForm &form = mainForm();
    if (!isControlSelection())
        return;
    // Captured before the size dialog and the save, while the element is still the selection.
    const PopupElementIdentity id = selectedElementIdentity();
    askPopupSize(true);
    if (!popupSizeUsable())
        return;
    // Edits since the last save are kept: the page is saved before its file is rewritten.
    if (!saveUntilDone())
        return;
    QString text;
    if (!readOpenPage(text))
        return;
    bool changed = false;
    text = Set_Popup_Size_Html(text, id, form.PAltezzaPop, form.PLarghezzaPop, &changed);
    // changed is false when no anchor matches or its call has no size to replace; then the file is
    // left alone.
    if (changed && rewriteOpenPage(text))
        MsgBox(QStringLiteral("Popup correctly modified"), mb::OKOnly);
}

void Delete_Popup_Link()
{
    if (!isControlSelection())
        return;
    const PopupElementIdentity id = selectedElementIdentity();
    if (!saveUntilDone())
        return;
    QString text;
    if (!readOpenPage(text))
        return;
    QString popup;
    // popup comes back empty when no matching anchor holds a popup call, and then nothing is
    // rewritten.
    text = Remove_Popup_Link_Html(text, id, &popup);
    if (popup.isEmpty() || !rewriteOpenPage(text))
        return;
    // The question shows the popup without its "_x_" prefix and adds a note when other pages still
    // link to it.
    QString question = QStringLiteral("Link to Popup correctly deleted.\r\nDo you want to delete the Popup ")
        + QString(popup).remove(QStringLiteral("_x_")) + QStringLiteral(" page");
    if (PageLinkIndex(sPercorsoSito, mainForm().Titolo->text()).isLinked(popup))
        question += QStringLiteral("\r\nOther pages of the website still link to it.");
    if (MsgBox(question, mb::YesNoCancel) != mb::Yes)
        return;
    QStringList failed;
    // Both the published page and its twin are removed when present. Failures are gathered and
    // reported together, and the tree is reloaded whether or not every deletion succeeded.
    for (const QString &file : {sPercorsoSito + popup, sPercorsoSito + QStringLiteral("§") + popup}) {
        try {
            if (files::exists(file))
                files::deleteFile(file);
        } catch (const FileError &) {
            failed << file;
        }
    }
    if (!failed.isEmpty())
        MsgBox(QStringLiteral("The file could not be deleted: ") + failed.join(QStringLiteral(", ")),
               mb::OKOnly | mb::Exclamation);
    CaricaTree();
}

// Several menus share the same work; these wrappers let each item keep its own handler.
void mnu_link_popup1_Click()
{
    mnu_link_popup_Click();
}

void mnu_resize_popup_Click()
{
    Resize_Popup();
}

void mnu_resize_popup2_Click()
{
    Resize_Popup();
}

void mnu_delete_link_popup_Click()
{
    Delete_Popup_Link();
}

void mnu_delete_link_popup2_Click()
{
    Delete_Popup_Link();
}

void Connect_Popup_Commands(MainForm &form)
{
    QObject::connect(form.mnu_create_popup, &QAction::triggered, &form, [] { mnu_create_popup_Click(); });
    QObject::connect(form.mnu_link_popup, &QAction::triggered, &form, [] { mnu_link_popup_Click(); });
    QObject::connect(form.mnu_link_popup1, &QAction::triggered, &form, [] { mnu_link_popup1_Click(); });
    QObject::connect(form.mnu_resize_popup, &QAction::triggered, &form, [] { mnu_resize_popup_Click(); });
    QObject::connect(form.mnu_resize_popup2, &QAction::triggered, &form, [] { mnu_resize_popup2_Click(); });
    QObject::connect(form.mnu_delete_link_popup, &QAction::triggered, &form, [] { mnu_delete_link_popup_Click(); });
    QObject::connect(form.mnu_delete_link_popup2, &QAction::triggered, &form,
                     [] { mnu_delete_link_popup2_Click(); });
}

} // namespace veld
