#include "websites/save_website_as.h"

#include "common/folder_ops.h"
#include "common/frm_connection_state.h"
#include "common/frm_progress.h"
#include "common/help.h"
#include "common/network_state.h"
#include "common/site_pass_check.h"
#include "common/registry.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "pages/site_tree.h"
#include "platform/browser/web_browser.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"
#include "transfer/frm_connessione_remota2.h"
#include "websites/frm_nuovo.h"
#include "websites/rename_website_pages.h"
#include "websites/template_server_account.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

namespace veld {

namespace {

const QString kCaptionSaveAs = QStringLiteral("Save Website as");
const QString kCaptionFromTemplate = QStringLiteral("Create New Website from Morvane");

enum class Outcome { Done, StartOver };

// Every ending that does not open the new website.
void restore(const QString &oldName)
{
    mainForm().Titolo->setText(oldName);
    if (frmProgress::isLoaded())
        frmProgress::unload();
}

// A failure to make the new website, by its number; a cause other than the
// two the user can act on is named.
Outcome creationFailure(const FileError &error, const QString &leftBehind)
{
    switch (error.number()) {
    case FileError::FileAlreadyExists:
        MsgBox(QStringLiteral("Name of the Website already used."));
        return Outcome::StartOver;
    case FileError::PathNotFound:
    case FileError::PermissionDenied: // a write-protected install folder
        MsgBox(QStringLiteral("Disk protected. Read only. Impossible to create the Website."));
        return Outcome::Done;
    default:
        MsgBox(QStringLiteral("Error occurred while creating. code:") + QString::number(error.number())
               + QStringLiteral("\r\n") + fileErrorCause(error)
               + (leftBehind.isEmpty() ? QStringLiteral("\r\nThe new Website was not created.")
                                       : QStringLiteral("\r\nThis folder could not be removed: ") + leftBehind));
        return Outcome::Done;
    }
}

void makeFolderQuietly(const QString &folder)
{
    try {
        files::makeFolder(folder);
    } catch (const FileError &) {
    }
}

// The template branch's download into dlFolder. True when the template is complete there.
bool downloadTemplate(const QString &dlFolder, const QString &newName, const QString &templateName)
{
    const TemplateServerAccount account = Template_Server_Account();
    if (!account.passwordRefusal.isEmpty()) {
        // Trying again cannot help until the setting is set again.
        MsgBox(account.passwordRefusal, mb::Exclamation | mb::OKOnly);
        bConferma = false;
        sRisultato = QStringLiteral("CANCEL");
        return false;
    }
    makeFolderQuietly(dlFolder);
    for (const char *sub : {"\\media", "\\media\\img", "\\media\\video", "\\media\\audio"})
        makeFolderQuietly(dlFolder + QString::fromLatin1(sub));

    Frm_Connessione_Remota2 download;
    download.bPag = false;
    download.bRicevoAudio = false;
    download.bRicevoImg = false;
    download.bRicevoPag = false;
    bMediaImg = false;
    bMediaAudio = false;
    download.Nome_Host->setEditText(account.host);
    download.user_id->setText(account.user);
    download.password->setText(account.password);
    download.security = account.security;
    download.Website = QString(newName).replace(QLatin1Char(' '), QLatin1Char('-'));
    download.OrigWebsite = templateName;
    bConferma = false;
    download.connetti();
    download.Timer2->start();
    ui().showModal(&download, QStringLiteral("Frm_Connessione_Remota2"));
    return bConferma;
}

void removeDownloadFolder(QString dlFolder)
{
    try {
        const QString home = dlFolder + QStringLiteral("\\\u00E7index.htm");
        if (files::fileExists(home))
            files::deleteFile(home);
    } catch (const FileError &) {
    }
    Remove_Project_Site_Folder(dlFolder);
}

// One run of the command, from the branch test to the new website on screen.
Outcome runOnce()
{
    MainForm &f = mainForm();

    // A website whose name starts with "_" is a template: the new website comes from it.
    const bool fromTemplate = f.Titolo->text().startsWith(QLatin1Char('_'));
    // Without a template server the catalogue on disk holds each whole template:
    // the new website is copied from it as any other website is.
    const bool download = fromTemplate && !Template_Server_Account().host.trimmed().isEmpty();
    if (download && !Is_Network_Alive()) {
        frmConnectionState notice(&f);
        notice.Label2->setText(QStringLiteral("Local system is not connected to the Internet"));
        ui().showModal(&notice, QStringLiteral("frmConnectionState"));
        return Outcome::Done;
    }

    // The source website's page is saved first; when the user gives that
    // up, nothing is copied (the typed text would be in neither website).
    if (!fromTemplate && f.surfaceVisible() && !saveUntilDone())
        return Outcome::Done;

    // Caption and automatic help.
    const QString caption = fromTemplate ? kCaptionFromTemplate : kCaptionSaveAs;
    Show_Help(sPercorsoCD
                  + (fromTemplate ? QStringLiteral("/_HELP/_6_File Crea Proj.htm")
                                  : QStringLiteral("/_HELP/_6_File Save As.htm")),
              QStringLiteral("Help - ") + caption, QStringLiteral("True"));

    // The new name.
    const QString oldName = f.Titolo->text();
    {
        Frm_Nuovo dialog(&f);
        dialog.setWindowTitle(caption);
        ui().showModal(&dialog, QStringLiteral("Frm_Nuovo"));
    }
    DoEvents();
    if (!bConferma) {
        restore(oldName);
        return Outcome::Done;
    }

    // Progress.
    ProgressWindowScope progress;
    DoEvents();
    progress.bar()->setValue(1);

    // The name and its folders must be new.
    const QString newName = f.Titolo->text();
    if (newName.startsWith(QLatin1Char('_'))) {
        MsgBox(QStringLiteral("Insert the Website\u2019s name without the underscore '_' before it."));
        restore(oldName);
        return Outcome::Done;
    }
    const QString newFolder = Install_Root + newName;
    const QString dlFolder = Install_Root + QString(newName).replace(QLatin1Char(' '), QLatin1Char('-'));
    if (files::exists(newFolder) || (fromTemplate && files::exists(dlFolder))) {
        MsgBox(QStringLiteral("Name of the Website already used."));
        restore(oldName);
        return Outcome::StartOver;
    }

    // The new website is made in a work folder that takes its name only when
    // complete (a copy under a hidden name, or the download folder); a
    // failure removes it, so no half-made website stays.
    QString work = dlFolder;
    QStringList leftOut;
    if (download && !downloadTemplate(dlFolder, newName, oldName)) {
        removeDownloadFolder(dlFolder);
        const bool again = sRisultato != QStringLiteral("CANCEL");
        restore(oldName);
        // Trying again comes back to the name dialog, captioned for templates.
        return again ? Outcome::StartOver : Outcome::Done;
    }
    try {
        if (!download) {
            // Work folders of an earlier copy that was cut short go first.
            clearWorkFoldersBeside(newFolder);
            clearWebsiteLeftovers(Install_Root + oldName);
            work = freeFolderBeside(newFolder);
            files::makeFolder(work);
            QString source = Install_Root + oldName;
            QString target = work;
            FolderCopyReport copy;
            // Links leading outside the website are left out, and told below.
            if (!Copy_Website_Folder(source, target, false, false, &copy) && copy.failure)
                throw *copy.failure;
            leftOut = copy.leftOut;
        }
        // Normalise a copy of the folder text, so ours keeps no trailing backslash.
        QString folder = work;
        if (!Normalize_Site_Folder(folder, false))
            throw FileError(FileError::PathFileAccessError, work);

        // The new name into the pages and the cascade menu's settings.
        progress.bar()->setMaximum(200);
        progress.bar()->setValue(1);
        progress.bar()->setMinimum(0);
        progress.bar()->setVisible(true);
        Rename_Website_Pages(work, oldName, newName);
        renameMenuSettings(work, oldName, newName);
        if (work != newFolder)
            files::renameFile(work, newFolder);
    } catch (const FileError &e) {
        QString removing = work;
        const bool removed = !files::exists(work) || (Remove_Project_Site_Folder(removing) && !files::exists(work));
        restore(oldName);
        return creationFailure(e, removed ? QString() : work);
    }

    // The new website in Create mode.
    f.menu_stato(true);
    f.WebBrowser1->setVisible(false);
    f.setSurfaceVisible(true);
    f.StatusBar1->setVisible(true);
    f.setWindowTitle(kMainCaption + QStringLiteral(" - ") + newName);
    f.StatusBar1->setPanelText(4, QStringLiteral("index.htm"));

    // The answer to the caller; the CD path is read back for a copied website.
    bConferma = true;
    sRisultato = QStringLiteral("index.htm");
    if (!fromTemplate)
        sPercorsoCD = Read_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"),
                                           QStringLiteral("PercorsoCD"), QString());
    // A home page that cannot be loaded is not reported.
    f.DHTMLEdit1->LoadDocument(newFolder + QStringLiteral("\\\u00E7index.htm"));
    sPercorsoSito = newFolder + QStringLiteral("\\");

    // The progress window closes and the tree shows the new website.
    progress.close();
    Reload_Site_Tree();
    if (!leftOut.isEmpty())
        MsgBox(outsideLinksNote(leftOut), mb::Information | mb::OKOnly);
    return Outcome::Done;
}

} // namespace

void salva_con_nome_Click()
{
    // The name dialog's caption follows the branch, which a template title chooses.
    salva_con_nome2_Click();
}

void salva_con_nome2_Click()
{
    while (runOnce() == Outcome::StartOver) {
    }
}

void Connect_Save_Website_As_Commands(MainForm &form)
{
    QObject::connect(form.salva_con_nome, &QAction::triggered, &form, [] { salva_con_nome_Click(); });
    QObject::connect(form.salva_con_nome2, &QAction::triggered, &form, [] { salva_con_nome2_Click(); });
}

} // namespace veld
