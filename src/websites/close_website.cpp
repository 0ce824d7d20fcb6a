/*
 * Ends the life of an open website: it closes the program, deletes the open website and puts the
 * main window back into its no-website state. It also works out which File menu items are enabled
 * each time that menu opens. A title that is not empty and does not start with "_" marks a user
 * website. Only then does closing save the page, remove FTP logs and offer to link unlinked pages,
 * and either a refused save or the link offer can keep the window open through Cancel.
 * MainForm::closeEvent sends every window close through Form_QueryUnload.
 */
#include "websites/close_website.h"

#include "common/editor_html.h"
#include "common/folder_ops.h"
#include "common/frm_progress.h"
#include "common/help.h"
#include "common/page_title.h"
#include "common/shared_state.h"
#include "common/startup.h"
#include "common/wait_pointer.h"
#include "editor/main_form.h"
#include "editor/modes.h"
#include "editor/page_save.h"
#include "pages/frm_elimina_modello.h"
#include "pages/site_tree.h"
#include "pages/unlinked_pages.h"
#include "platform/browser/web_browser.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"
#include "websites/frm_apri_nuovo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>

namespace veld {

namespace {

// The home page file name; its presence in a folder is what marks that folder as a website.
const QString kHome = QStringLiteral("\u00E7index.htm");

// Titles starting with "_" belong to templates and to the catalogue (whose title is "_Morvane
// Catalog"), and an empty title means nothing is open.
bool userWebsiteOpen()
{
    const QString title = mainForm().Titolo->text();
    return !title.isEmpty() && !title.startsWith(u'_');
}

// A missing file is skipped, so calling this twice is harmless.
void deleteIfThere(const QString &path)
{
    if (files::fileExists(path))
        files::deleteFile(path);
}

// The website folder of a name, when it is one that may be deleted: directly
// under the install root, not a system or template folder, and holding the home page.
bool deletableWebsite(const QString &name)
{
    // Refuses any name that would reach outside kWebsiteListRoot: an empty name, one holding a
    // separator, or "." and "..". For example, "..\\x" fails on its backslash.
    if (name.isEmpty() || name.contains(u'\\') || name.contains(u'/') || name == u"."
        || name == u"..")
        return false;
    // Template and catalogue folders start with "_"; the two tool folders are refused whatever
    // their letter case.
    if (name.startsWith(u'_') || name.compare(QLatin1String("Vantomar_Tools"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("Vantomar_System"), Qt::CaseInsensitive) == 0)
        return false;
    return files::fileExists(kWebsiteListRoot + name + u'\\' + kHome);
}

} // namespace

// Every occurrence of each marker is removed, and then blanks become hyphens. For example, "_2_My
// page.htm" loses "_2_", then ".htm", and becomes "My-page".
QString externalHtmlPageKey(const QString &fileName)
{
    QString key = fileName;
    for (const QString &part : {QStringLiteral("\u00E7"), QStringLiteral("\u00A7"), QStringLiteral("_2_"),
                                QStringLiteral("_3_"), QStringLiteral("_0_"), QStringLiteral("_4_"),
                                QStringLiteral("_x_"), QStringLiteral(".htm")})
        key.remove(part);
    key.replace(u' ', u'-');
    return key;
}

void Form_QueryUnload(bool &Cancel, int)
{
    MainForm &f = mainForm();
    // Only a user website needs the save and the unlinked-page check; templates, the catalogue and
    // an empty window go straight to the shared ending.
    if (userWebsiteOpen()) {
        // Browse mode is switched back to editing before the save, and DoEvents lets that switch
        // finish.
        if (browseModeOn(f)) {
            pEdit_Click();
            DoEvents();
        }
        // The progress window and the wait pointer are closed explicitly before offerPageLinks can
        // put its question on screen.
        ProgressWindowScope progress;
        progress.bar()->setMaximum(10);
        progress.bar()->setValue(1);
        WaitPointerScope busy;
        DoEvents();
        const bool saved = saveUntilDone();

        QStringList unlinked;
        // In the online catalogue view both steps are skipped and unlinked stays empty, so
        // offerPageLinks gets no pages to offer.
        if (saved && !isOnlineCatalogueView()) {
            removeFtpLogs(sPercorsoSito);
            unlinked = unlinkedPages();
        }
        progress.close();
        busy.restore();

        if (!saved) {
            // The user gave up saving: the window stays so the work is not lost.
            Cancel = true;
            return;
        }
        // A true answer means the user chose to link the pages now, so the window stays open.
        if (offerPageLinks(unlinked)) {
            Cancel = true;
            return;
        }
    }

    // The parameter file is removed on every exit, even when no website is open, and a failure to
    // remove it does not stop the exit.
    try {
        deleteIfThere(Vantomar_Tools + QStringLiteral("sParam.txt"));
    } catch (const FileError &) {
        // The program ends all the same.
    }
    Tray_Remove_Icon();
    endProgram();
}

void Erase_Proj_Click()
{
    MainForm &f = mainForm();
    // Help is shown first, even when the name is then refused.
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_File Erase Proj.htm"),
              QStringLiteral("Help - Delete Website"), QStringLiteral("True"));
    const QString name = f.Titolo->text();
    if (!deletableWebsite(name)) {
        MsgBox(QStringLiteral("This folder is not a Vantomar Morvane Website."), mb::Exclamation,
               QStringLiteral("Vantomar"));
        return;
    }
    // Any answer but Yes stops here. The warning that follows offers no choice, so only the final
    // Yes goes on to the deletion.
    if (MsgBox(QStringLiteral("Do you want to delete the current Website?"), mb::YesNoCancel) != mb::Yes)
        return;
    MsgBox(QStringLiteral("The deletion will be IRREVERSIBLE!"), mb::Exclamation);
    if (MsgBox(QStringLiteral("You are on the verge of deleting the Website ") + name
                   + QStringLiteral(".\r\n\r\nAre you sure you want to definitively delete it?"),
               mb::YesNoCancel)
        != mb::Yes)
        return;

    // The File menu is disabled, and the tree and view are emptied, before any file goes. Timer1
    // is started once the window is in its no-website state.
    f.Gestione_File->menuAction()->setEnabled(false);
    DoEvents();
    f.Tree1->clear();
    Close_Website_View();
    f.Timer1->start();

    QString folder = kWebsiteListRoot + name;
    bool removed = false;
    try {
        // The home page is deleted first, so a folder that cannot be fully removed is no longer
        // taken for a website by deletableWebsite or isListedWebsite.
        deleteIfThere(folder + u'\\' + kHome);
        removed = Remove_Project_Site_Folder(folder);
    } catch (const FileError &) {
        removed = false;
    }
    // A thrown FileError and a false result lead to the same message, which names the folder left
    // behind.
    if (!removed)
        MsgBox(QStringLiteral("Error occurred while deleting the Website ") + name
                   + QStringLiteral(": some of its files are still in:\r\n") + folder,
               mb::Exclamation);
}

// Modalità_edit with an empty argument runs only while the browser is visible. When
// Show_Start_Page fails, the menus and toolbar keep their state.
void Close_Website_View()
{
    MainForm &f = mainForm();
    f.setSurfaceVisible(false);
    if (f.WebBrowser1->Visible())
        Modalità_edit(QString());
    f.Titolo->setText(QString());
    f.setWindowTitle(kMainCaption);
    f.pEdit->setVisible(false);
    f.pBrowse->setVisible(false);
    DoEvents();
    if (!f.Show_Start_Page())
        return;
    f.Salva_Modello->setEnabled(false);
    for (QMenu *menu : {f.Edit, f.Livelli, f.collega, f.Vid, f.Formato, f.Strumenti, f.Modalità})
        menu->menuAction()->setEnabled(false);
    for (QAction *item : {f.copiaprog, f.salva, f.salva_con_nome2, f.Erase_Proj})
        item->setEnabled(false);
    f.Disable_Toolbar();
}

// Runs each time the File menu opens. Erase_Proj and release are reset first; the rest depends on
// "_y_" in the page path, on whether a user website is open, and on the title.
void Gestione_File_Click()
{
    MainForm &f = mainForm();
    try {
        f.Erase_Proj->setEnabled(false);
        f.mnu_rilascio_ftp->setEnabled(true);
        const QString path = f.DHTMLEdit1->CurrentDocumentPath();
        const QString title = f.Titolo->text();
        // For a path holding "_y_", only Salva_Modello changes, apart from the two resets above.
        if (!path.contains(QLatin1String("_y_"))) {
            if (userWebsiteOpen()) {
                for (QAction *item : {f.Upload->menuAction(), f.mnu_rilascio_ftp, f.copiaprog,
                                      f.salva_con_nome2, f.mnu_elimina_modello, f.Erase_Proj,
                                      f.Nuovo_Website})
                    item->setEnabled(true);
                f.salva_con_nome->setEnabled(false);
                // A page can become a model only when its path lacks "_2_" and its HTML has
                // neither arrow marker. For example, a path with "_2_" disables the item without
                // reading the HTML.
                bool model = !path.contains(QLatin1String("_2_"));
                if (model) {
                    QString html;
                    Get_Editor_Html(html, f.DHTMLEdit1);
                    model = !html.contains(QLatin1String("FRECCIAxDEX"))
                            && !html.contains(QLatin1String("FRECCIAxSINISTRA"));
                }
                f.Salva_Modello->setEnabled(model);
            } else {
                for (QAction *item : {f.Upload->menuAction(), f.mnu_rilascio_ftp, f.copiaprog})
                    item->setEnabled(false);
                // The catalogue allows New but not Save As, any other template allows Save As but
                // not New, and an empty title only turns Save As off.
                if (title == u"_Morvane Catalog") {
                    f.salva_con_nome->setEnabled(false);
                    f.Nuovo_Website->setEnabled(true);
                } else if (!title.isEmpty()) {
                    f.salva_con_nome->setEnabled(true);
                    f.Nuovo_Website->setEnabled(false);
                } else {
                    f.salva_con_nome->setEnabled(false);
                }
                for (QAction *item : {f.salva_con_nome2, f.mnu_elimina_modello, f.Salva_Modello, f.salva})
                    item->setEnabled(false);
            }
        } else {
            f.Salva_Modello->setEnabled(false);
        }
        // Without a website folder there are no External HTML block files to look for.
        if (sPercorsoSito.isEmpty())
            return;

        // A page with an External HTML block numbered 1 to 100 cannot become a model.
        const QString prefix = QStringLiteral("External_HTML_") + externalHtmlPageKey(files::fileNameOf(path));
        const QString folder = sPercorsoSito + QStringLiteral("media\\img\\");
        QSet<QString> blocks;
        // The 100 candidate names are upper-cased into a set so that the folder listing matches
        // without regard to case. For example, key "My-page" and block 7 give
        // "EXTERNAL_HTML_MY-PAGE7.TXT".
        for (int n = 1; n <= 100; ++n)
            blocks.insert((prefix + QString::number(n) + QStringLiteral(".txt")).toUpper());
        for (const QString &name : files::list(folder, QStringLiteral("External_HTML_*.txt"))) {
            if (blocks.contains(name.toUpper())) {
                f.Salva_Modello->setEnabled(false);
                return;
            }
        }
    } catch (...) {
        // The menu opens with whatever state was reached.
    }
}

void mnu_elimina_modello_Click()
{
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_File Erase Model.htm"),
              QStringLiteral("Help - Delete Interface Model"), QStringLiteral("True"));
    frmEliminaModelloShow();
}

} // namespace veld

// UnloadMode is always 0 from here. The close is ignored when Form_QueryUnload set cancel, and
// accepted otherwise.
void veld::MainForm::closeEvent(QCloseEvent *event)
{
    bool cancel = false;
    Form_QueryUnload(cancel, 0);
    if (cancel)
        event->ignore();
    else
        event->accept();
}
