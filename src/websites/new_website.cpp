/*
 * Creates a new website under the install root and opens its first page. Crea_Website loops: it
 * saves the page on screen, asks for a name through Frm_Nuovo (the name arrives in the main
 * window's Titolo), creates the folder and copies the system folder into it, then lets the user
 * pick the first page's model and builds that page. An existing name asks again; any other failure
 * ends with a message and puts back the old title and site path. Nuovo_Website_Click runs it,
 * removes the cascade-menu files the copy brought, then saves and reloads the site tree.
 */
#include "websites/new_website.h"

#include "common/folder_ops.h"
#include "common/help.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "pages/frm_selezione_iniziale.h"
#include "pages/site_tree.h"
#include "platform/browser/web_browser.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"
#include "websites/frm_nuovo.h"
#include "pages/page_creation.h"

#include <QLabel>

namespace veld {

namespace {

// Whether a user's page is on screen in the editor (not the tools' information page).
bool editorShowsAPage()
{
    MainForm &f = mainForm();
    // All four must hold: the browse and edit panels shown, the surface visible, and a document
    // other than the tools' template page, compared in upper case.
    return !f.pBrowse->isHidden() && !f.pEdit->isHidden() && f.surfaceVisible()
           && !f.DHTMLEdit1->CurrentDocumentPath().toUpper().contains(
               QStringLiteral("VANTOMAR_TOOLS\\INFO\\TEMPLATE.HTM"));
}

enum class Failure { None, Exists, PathNotFound, Other };

} // namespace

void Crea_Website()
{
    MainForm &f = mainForm();
    for (;;) {
        // A declined save ends the command with bConferma false before any dialog is shown.
        if (editorShowsAPage() && !saveUntilDone()) {
            bConferma = false;
            return;
        }

        bConferma = false;
        // The help page is taken from under sPercorsoCD and shown before the name dialog.
        Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_File New Proj.htm"),
                  QStringLiteral("Help - New Website"), QStringLiteral("True"));

        // Kept so that every exit except success can put the title and site path back.
        const QString oldTitle = f.Titolo->text();
        const QString oldSite = sPercorsoSito;
        {
            Frm_Nuovo dialog(&f);
            dialog.setWindowTitle(QStringLiteral("New Website"));
            ui().showModal(&dialog, QStringLiteral("Frm_Nuovo"));
        }
        if (!bConferma) {
            f.Titolo->setText(oldTitle);
            return;
        }

        QString folder = Install_Root + f.Titolo->text();
        sPercorsoSito = folder + QStringLiteral("\\");
        Failure failure = Failure::None;
        int code = 0;
        // A folder or file of that name that already exists counts as taken, and no creation is
        // tried.
        if (files::exists(folder)) {
            failure = Failure::Exists;
        } else {
            try {
                files::makeFolder(folder);
            } catch (const FileError &e) {
                code = e.number();
                // FileAlreadyExists from makeFolder is treated like a taken name, so it also leads
                // to the name being asked again.
                failure = code == FileError::PathNotFound ? Failure::PathNotFound
                          : code == FileError::FileAlreadyExists ? Failure::Exists
                                                                  : Failure::Other;
            }
        }

        if (failure == Failure::None) {
            QString system = Vantomar_System;
            if (!Copy_Website_Folder(system, folder, false, true)) {
                // Half a website is no website: take the new folder away again.
                MsgBox(QStringLiteral("Error occurred in the copy"));
                Remove_Project_Site_Folder(folder);
                f.Titolo->setText(oldTitle);
                sPercorsoSito = oldSite;
                bConferma = false;
                return;
            }

            // The model chosen in the selection window arrives in sRisultato, from which
            // NUOVA_VIDEATA builds the page; its third argument is true only for one specific
            // model file name.
            sRisultato2.clear();
            Frm_Selezione_Iniziale &models = Frm_Selezione_Iniziale::instance();
            models.setWindowTitle(QStringLiteral("New Page"));
            models.Website();
            bNuovoWebsite = false;

            NUOVA_VIDEATA(false, sRisultato, sRisultato == QStringLiteral("_\u00A7_2_card.htm"), true);

            f.menu_stato(true);
            f.setSurfaceVisible(true);
            f.StatusBar1->setVisible(true);
            // Example: a website named "Shop" gives the caption kMainCaption + " - Shop".
            f.setWindowTitle(kMainCaption + QStringLiteral(" - ") + f.Titolo->text());
            f.WebBrowser1->setVisible(false);
            f.StatusBar1->setPanelText(4, QStringLiteral("index.htm"));
            return;
        }

        f.Titolo->setText(oldTitle);
        sPercorsoSito = oldSite;
        bConferma = false;
        switch (failure) {
        case Failure::Exists:
            MsgBox(QStringLiteral("Name of the Website already used!"));
            // continue restarts the loop, so the page on screen is checked again before a new name
            // is asked.
            continue; // the name is asked again
        case Failure::PathNotFound:
            // PathNotFound from makeFolder is reported as a read-only disk and ends the command.
            MsgBox(QStringLiteral("Read-only disk. Impossible to create the Website!"));
            return;
        default:
            MsgBox(QStringLiteral("Error occurred while creating: code:") + QString::number(code));
            return;
        }
    }
}

void Nuovo_Website_Click()
{
    Crea_Website();
    // Crea_Website leaves bConferma true only after the website was created and its first page
    // built.
    if (!bConferma)
        return;
    MainForm &f = mainForm();
    f.WebBrowser1->setVisible(false);
    f.StatusBar1->setPanelText(4, QStringLiteral("index.htm"));
    f.StatusBar1->setVisible(true);

    // The system folder carries the cascade menu's files; a new website starts without them.
    for (const char *name : {"media\\img\\vant.css", "media\\img\\menu_items.js"}) {
        // Example: for a website "Shop", this gives Install_Root + "Shop\media\img\vant.css" and
        // the same folder's menu_items.js.
        const QString path = sPercorsoSito + QString::fromLatin1(name);
        try {
            if (files::fileExists(path))
                files::deleteFile(path);
        } catch (const FileError &) {
            // A leftover menu file only offers "Menu Management" early; nothing is lost.
        }
    }
    // The page is saved before the site tree is reloaded, so the tree shows the files as they are
    // after the deletions.
    Salvataggio_Doc_Cor();
    Reload_Site_Tree();
}

} // namespace veld
