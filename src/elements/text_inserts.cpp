/*
 * Inserts the Insert menu's ready-made texts into the open page and opens the page dialogs for
 * e-mail, downloads, meta tags, own HTML and the cart button. Each command first checks that a
 * page is open and shows its automatic help page. The ready-made texts go through insertReadyMade,
 * which asks the user and pastes at the end of the body. The e-mail and download commands save the
 * page before their dialogs, and the e-mail command reloads the page file afterwards.
 * Connect_Text_Insert_Commands puts the two templates into the main form and wires every command
 * to its menu item or toolbar button.
 */
#include "elements/text_inserts.h"

#include "common/help.h"
#include "common/shared_state.h"
#include "editor/command_wiring.h"
#include "editor/main_form.h"
#include "editor/page_files.h"
#include "editor/page_save.h"
#include "editor/template_boxes.h"
#include "elements/frm_download.h"
#include "elements/frm_email.h"
#include "elements/frm_metatag.h"
#include "elements/insert_table_dlg.h"
#include "elements/positioned_elements.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QAction>

namespace veld {

// clang-format off
const QString kTagAreaScorr = QString::fromUtf8(
    R"(<textarea cols="30" row="10" )" "\r\n"
    R"(wrap=PHYSICAL readonly)" "\r\n"
    R"(style="LEFT: 238px;)" "\r\n"
    R"(POSITION: )" "\r\n"
    R"(absolute; TOP: 108px; Z-INDEX: )" "\r\n"
    R"(1200" rows="3" cols="30">Insert Text...</textarea>)" "\r\n");

// This block's Z-INDEX of 3200 is the value insertReadyMade can swap for the page's own, but the
// date-and-time command passes ownZIndex false, so the block always goes in at 3200.
const QString kTxtOrario = QString::fromUtf8(
    R"(<DIV style="LEFT: )" "\r\n"
    R"(620px; POSITION: )" "\r\n"
    R"(absolute; TOP: )" "\r\n"
    R"(81px; Z-INDEX: )" "\r\n"
    R"(3200"><FONT )" "\r\n"
    R"(face=Arial )" "\r\n"
    R"(color=#000000 )" "\r\n"
    R"(size=2>Date------and-------Time</FONT></DI)" "\r\n"
    R"(V>)" "\r\n");
// clang-format on

namespace {

// Asks the question of a ready-made text and pastes it on Yes.
void insertReadyMade(const char *page, const char *caption, const char *question, const QString &snippet,
                     bool ownZIndex)
{
    // With no open page there is nothing to paste into, so the help and the question are both
    // skipped.
    if (!requireOpenPage())
        return;
    // The help page is shown before the question, so it is on screen while the user decides.
    showAutomaticHelp(page, caption);
    // Anything but Yes, including closing the box, leaves the page untouched.
    if (MsgBox(QString::fromUtf8(question), mb::YesNo | mb::Question) != mb::Yes)
        return;
    QString text = snippet;
    // Only the exact text "Z-INDEX: 3200" in the normalised snippet is replaced, by "Z-INDEX: "
    // plus FzIndex(); a snippet with any other z-index keeps it as it is.
    if (ownZIndex)
        text = normalisedZIndex(text).replace(QStringLiteral("Z-INDEX: 3200"), QStringLiteral("Z-INDEX: ") + FzIndex());
    // The snippet goes at the end of the body, so it follows everything already in the page.
    Paste_At_Body_End(text);
}

} // namespace

// The text field is the only ready-made text inserted with ownZIndex true, so it takes the z-index
// FzIndex() gives.
void Ins_Area_Click()
{
    insertReadyMade("/_HELP/_6_Ins Text.htm", "Help - Text-Field", "Would you like to insert a Text-Field?",
                    mainForm().TAG_TESTO, true);
}

// The scrolling text keeps the Z-INDEX of 1200 written in kTagAreaScorr.
void Ins_Area_Scorr_Click()
{
    insertReadyMade("/_HELP/_6_Ins Text_pag 6_.htm", "Help - Scrolling Text",
                    "Would you like to insert a Scrolling Text?", mainForm().TAG_AREA_SCORR, false);
}

void mnu_orologio_Click()
{
    insertReadyMade("/_HELP/_6_Ins Watch.htm", "Help - Date and Time", "Would you like to insert the date and time?",
                    mainForm().txtOrario, false);
}

QString pageKindOfName(const QString &fileName, const QString &current)
{
    // The order of the list decides, not where a code stands in the name: for "a_2_b_4_.htm" the
    // result is "_4_", because "_4_" is tested first.
    for (const char *kind : {"_4_", "_y_", "_2_", "_0_"})
        if (fileName.contains(QString::fromLatin1(kind)))
            return QString::fromLatin1(kind);
    return current;
}

void mnu_indirizzo_email_Click()
{
    if (!requireOpenPage())
        return;
    // The e-mail dialog works on the page file, so unsaved edits are written first; a save that
    // does not finish stops the command.
    if (!saveUntilDone())
        return;
    showAutomaticHelp("/_HELP/_6_Ins E-Mail.htm", "Help - E-Mail Address");
    {
        // The dialog lives in its own block, so it is destroyed before the page file is loaded
        // again.
        frmEmail dialog;
        ui().showModal(&dialog, QStringLiteral("frmEmail"));
    }
    // The dialog wrote the page file (or nothing): the surface shows the file again.
    MainForm &form = mainForm();
    // The surface is reloaded from the same path, so it shows what the dialog wrote.
    const QString path = form.DHTMLEdit1->CurrentDocumentPath();
    form.DHTMLEdit1->LoadDocument(path);
    QString name = path;
    // The site folder is removed case-insensitively and then the first character is dropped: with
    // site folder "C:\Site" and path "C:\Site\a_2_.htm" the name becomes "a_2_.htm" and the page
    // kind "_2_".
    if (name.startsWith(sPercorsoSito, Qt::CaseInsensitive))
        name = name.mid(sPercorsoSito.size());
    name = name.mid(1);
    form.sTipoPagina = pageKindOfName(name, form.sTipoPagina);
    Show_Page_Name_In_Status(name);
}

void mnu_file_esterni_Click()
{
    if (!requireOpenPage())
        return;
    // The download dialog also follows a completed save; if the save does not finish, no dialog
    // opens.
    if (!saveUntilDone())
        return;
    showAutomaticHelp("/_HELP/_6_Ins Download.htm", "Help - Download File");
    frm_Download dialog;
    ui().showModal(&dialog, QStringLiteral("frm_Download"));
}

void mnu_metatag_Click()
{
    if (!requireOpenPage())
        return;
    showAutomaticHelp("/_HELP/_6_Ins MetaTag.htm", "Help - Automatic Insert into Search Engine");
    frm_MetaTag dialog;
    ui().showModal(&dialog, QStringLiteral("frm_MetaTag"));
}

void mnu_external_html_Click()
{
    if (!requireOpenPage())
        return;
    showAutomaticHelp("/_HELP/_4_Ext_HTML.htm", "Help - External HTML");
    // The window belongs to the site services, which set the hook.
    MainForm &form = mainForm();
    // When the hook has not been set, the command shows its help and does nothing more.
    if (form.showExternalHtml)
        form.showExternalHtml();
}

void mnu_ecommerce_Click()
{
    if (!requireOpenPage())
        return;
    showAutomaticHelp("/_HELP/_4_e-commerce.htm", "Help - E-Commerce with PayPal");
    MainForm &form = mainForm();
    // As with the external HTML command, an unset hook leaves only the help shown.
    if (form.showPayPal)
        form.showPayPal();
}

void Connect_Text_Insert_Commands(MainForm &form)
{
    // The templates are stored in the form before any command is wired, so the first click already
    // finds them there.
    form.TAG_AREA_SCORR = kTagAreaScorr;
    form.txtOrario = kTxtOrario;
    connectItem(form, form.Ins_Area, Ins_Area_Click);
    connectItem(form, form.Ins_Area_Scorr, Ins_Area_Scorr_Click);
    connectItem(form, form.mnu_orologio, mnu_orologio_Click);
    connectItem(form, form.mnu_indirizzo_email, mnu_indirizzo_email_Click);
    connectItem(form, form.mnu_file_esterni, mnu_file_esterni_Click);
    connectItem(form, form.mnu_metatag, mnu_metatag_Click);
    connectItem(form, form.mnu_external_html, mnu_external_html_Click);
    connectItem(form, form.mnu_ecommerce, mnu_ecommerce_Click);
    // The toolbar buttons run the same handlers as the menu items, with the same checks and
    // questions.
    setToolbarHandler(form, QStringLiteral("testo"), [] { Ins_Area_Click(); });
    setToolbarHandler(form, QStringLiteral("email"), [] { mnu_indirizzo_email_Click(); });
    form.insertTableDialog = [] { showInsertTableDialog(); };
}

} // namespace veld
