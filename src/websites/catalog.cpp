/*
 * Opens the template catalogue and the downloaded template collections from the File menu. Both
 * commands first save a page that is being edited, and give up when it cannot be saved. The
 * catalogue command reads the CD location setting into the shared sPercorsoCD and turns off the
 * editing menus and the toolbar. It then points the browser view either at the catalogue under
 * that location, only while the network answers, or at the local copy under Install_Root. The
 * read-online command opens the chooser dialog and opens the template only when bConferma is true
 * afterwards.
 */
#include "websites/catalog.h"

#include "common/frm_connection_state.h"
#include "common/help.h"
#include "common/network_state.h"
#include "common/registry.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_files.h"
#include "editor/page_save.h"
#include "platform/browser/web_browser.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"
#include "websites/frm_read_online.h"
#include "websites/open_website.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace veld {

namespace {

const QString kCatalogFolder = QStringLiteral("_Morvane Catalog");

void emptyStatusPanels(MainForm &f)
{
    // Only panels 2, 3 and 4 are emptied; any other panel keeps its text.
    for (int i = 2; i <= 4; ++i)
        f.StatusBar1->setPanelText(i, QString());
}

// Puts the window into the browser view: sets the caption, shows the browser, hides the editing
// surface and clears the status details.
void showBrowserView(MainForm &f, const QString &caption)
{
    f.setWindowTitle(caption);
    f.WebBrowser1->setVisible(true);
    f.setSurfaceVisible(false);
    emptyStatusPanels(f);
}

} // namespace

void mnu_catalogo_Click()
{
    MainForm &f = mainForm();
    // The catalogue hides the editing surface: what was typed there is saved
    // first, and the command is given up when the page cannot be saved.
    if (f.surfaceVisible() && !saveUntilDone())
        return;

    // The catalogue is not a website, so the mode buttons and the upload, copy and release
    // commands are turned off before anything is loaded.
    f.pEdit->setVisible(false);
    f.pBrowse->setVisible(false);
    f.menu_stato(false);
    f.Upload->menuAction()->setEnabled(false);
    f.copiaprog->setEnabled(false);
    f.mnu_rilascio_ftp->setEnabled(false);
    f.Titolo->setText(QString());

    // The setting is read again on each use and kept in the shared sPercorsoCD, which the help
    // paths here are also built from. An empty value means the catalogue comes from the install
    // folder.
    sPercorsoCD = Read_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"),
                                       QStringLiteral("PercorsoCD"), QString());
    f.Disable_Toolbar();

    if (!sPercorsoCD.isEmpty()) {
        // Without a network the start page is loaded behind a notice. Once the notice closes, the
        // editing surface comes back, but the menus turned off above stay off.
        if (!Is_Network_Alive()) {
            f.setSurfaceVisible(false);
            f.WebBrowser1->Navigate(kStartPage);
            frmConnectionState notice(&f);
            notice.Label2->setText(QStringLiteral("Local system is not connected to the Internet"));
            ui().showModal(&notice, QStringLiteral("frmConnectionState"));
            f.WebBrowser1->setVisible(false);
            f.setSurfaceVisible(true);
            return;
        }
        f.WebBrowser1->Navigate(sPercorsoCD + QStringLiteral("/") + kCatalogFolder
                                + QStringLiteral("/index.htm"));
    } else {
        // With no CD location the catalogue must have been installed locally; without its index
        // page the user is told to install it, and the window stays in its no-website state.
        const QString local = Install_Root + kCatalogFolder + QStringLiteral("\\index.htm");
        if (!files::fileExists(local)) {
            MsgBox(QStringLiteral("Incorrect installation.") + QStringLiteral("\r\n")
                   + QStringLiteral("Insert the Vantomar CD-ROM and install the COMPONENTS"));
            return;
        }
        f.WebBrowser1->Navigate(local);
    }

    // This point is reached only after a navigation was started on one of the two branches.
    showBrowserView(f, kMainCaption + QStringLiteral(" - Morvane Catalog"));
}

void mnu_read_online_Click()
{
    MainForm &f = mainForm();
    if (f.surfaceVisible() && !saveUntilDone())
        return;

    // Help opens before the chooser, using whatever value sPercorsoCD holds at this moment.
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_4_File External M-V.htm"),
              QStringLiteral("Help - OnLine Morvane List"), QStringLiteral("True"));
    {
        // The block scope destroys the dialog before the template is opened.
        frm_Read_Online chooser(&f);
        ui().showModal(&chooser, QStringLiteral("frm_Read_Online"));
    }
    // bConferma is the shared flag that the chooser leaves behind; false means the user cancelled.
    if (!bConferma)
        return;

    showOpenedTemplate();
}

void Connect_Catalog_Commands(MainForm &form)
{
    // The lambdas drop the triggered flag, because the handlers take no argument.
    QObject::connect(form.mnu_catalogo, &QAction::triggered, &form, [] { mnu_catalogo_Click(); });
    QObject::connect(form.mnu_read_online, &QAction::triggered, &form,
                     [] { mnu_read_online_Click(); });
}

} // namespace veld
