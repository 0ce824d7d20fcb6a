/*
 * Runs the File menu commands that choose a website, with the chooser dialog leaving its answer in
 * the shared bConferma, sPercorsoSito and sRisultato. Apri_Website_Click saves the current page,
 * shows the dialog and, on confirmation, loads the chosen home page through Carica_Modello in
 * Create mode. If that load fails, the previous folder, title, page kind and status panels are put
 * back. Apri_Template_Click sets bApriTemplate for one Apri_Website_Click call, which then hands
 * over to showOpenedTemplate. Export and import build the same dialog preset to their option.
 */
#include "websites/open_website.h"

#include "common/folder_ops.h"
#include "common/help.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_files.h"
#include "editor/page_save.h"
#include "pages/site_tree.h"
#include "platform/ui/ui_services.h"
#include "platform/browser/web_browser.h"
#include "websites/frm_apri_nuovo.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QRadioButton>

namespace veld {

void Apri_Website_Click()
{
    MainForm &f = mainForm();
    // While the editing surface shows, its page is saved first; if saveUntilDone returns false the
    // command ends before the dialog.
    if (f.surfaceVisible() && !saveUntilDone())
        return;
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_File Open Proj.htm"),
              QStringLiteral("Help - Website Selection"), QStringLiteral("True"));

    // What is open now, to be put back when the chosen website cannot be loaded.
    const QString previousFolder = sPercorsoSito;
    const QString previousName = f.Titolo->text();
    const QString previousKind = f.sTipoPagina;
    QStringList previousPanels;
    // Panels 1 to 4 are kept in order, so previousPanels.at(i - 1) below gives back panel i.
    for (int i = 1; i <= 4; ++i)
        previousPanels << f.StatusBar1->panelText(i);

    // Cleared so only a confirmation inside the dialog lets the command go on.
    bConferma = false;
    {
        // The braces end the dialog before its answer is read.
        Frm_Apri_nuovo dialog(&f);
        dialog.showModal(&f);
    }
    if (!bConferma)
        return;

    // In template mode the chosen entry goes to the browser view with the editing surface hidden,
    // instead of being loaded for editing.
    if (bApriTemplate) {
        showOpenedTemplate();
        return;
    }

    if (!Carica_Modello(sPercorsoSito, sRisultato)) {
        // The title the dialog set, kept for the message before the previous name overwrites it.
        const QString chosen = f.Titolo->text();
        sPercorsoSito = previousFolder;
        f.Titolo->setText(previousName);
        f.sTipoPagina = previousKind;
        for (int i = 1; i <= 4; ++i)
            f.StatusBar1->setPanelText(i, previousPanels.at(i - 1));
        // Reset so bConferma does not report a website as opened.
        bConferma = false;
        MsgBox(QStringLiteral("The Website ") + chosen + QStringLiteral(" could not be opened."),
               mb::Exclamation | mb::OKOnly);
        return;
    }
    // What a process killed while working on this website left behind.
    clearWebsiteLeftovers(sPercorsoSito);
    // Create mode: menus on, browser hidden, surface and status bar shown, delete enabled; the
    // tree then shows the opened website.
    f.menu_stato(true);
    f.WebBrowser1->setVisible(false);
    f.setSurfaceVisible(true);
    f.StatusBar1->setVisible(true);
    f.Erase_Proj->setEnabled(true);
    f.setWindowTitle(kMainCaption + QStringLiteral(" - ") + f.Titolo->text());
    Reload_Site_Tree();
}

void showOpenedTemplate()
{
    MainForm &f = mainForm();
    f.pEdit->setVisible(false);
    f.pBrowse->setVisible(false);
    f.menu_stato(false);
    // Website-only commands go off; save as stays on, so the template can become a new website.
    f.Erase_Proj->setEnabled(false);
    f.Upload->menuAction()->setEnabled(false);
    f.copiaprog->setEnabled(false);
    f.mnu_rilascio_ftp->setEnabled(false);
    f.salva_con_nome->setEnabled(true);
    f.Disable_Toolbar();
    Carica_Modello(sPercorsoSito, sRisultato);
    f.WebBrowser1->Navigate(sPercorsoSito + sRisultato);
    f.setWindowTitle(kMainCaption + QStringLiteral(" - ") + f.Titolo->text());
    f.WebBrowser1->setVisible(true);
    f.setSurfaceVisible(false);
    // Panel 1 is left as it is; panels 2 to 4 are cleared.
    for (int i = 2; i <= 4; ++i)
        f.StatusBar1->setPanelText(i, QString());
}

void Apri_Template_Click()
{
    // Back to website mode however the command ends.
    struct TemplateMode {
        TemplateMode() { bApriTemplate = true; }
        ~TemplateMode() { bApriTemplate = false; }
    } mode;
    Apri_Website_Click();
}

void mnu_export_Website_Click()
{
    // Built without a parent; the option's click handler runs as if the user had chosen it.
    Frm_Apri_nuovo dialog;
    dialog.optExport->setChecked(true);
    dialog.optExport_Click();
    dialog.bExt = true;
    dialog.optApriEsistente->setVisible(false);
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_4_file export.htm"),
              QStringLiteral("Help - Export Website"), QStringLiteral("True"));
    dialog.showModal(nullptr);
}

void mnu_import_Website_Click()
{
    Frm_Apri_nuovo dialog;
    dialog.optImport->setChecked(true);
    dialog.optImport_Click();
    dialog.bExt = true;
    dialog.optApriEsistente->setVisible(false);
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_4_File import.htm"),
              QStringLiteral("Help - Import Website"), QStringLiteral("True"));
    // Unlike export, the dialog is not shown: Click_OK runs its OK action on the preset import
    // choice.
    dialog.Click_OK();
}

} // namespace veld
