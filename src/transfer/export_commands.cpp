#include "transfer/export_commands.h"

#include "common/folder_note.h"
#include "common/frm_progress.h"
#include "common/help.h"
#include "common/shared_state.h"
#include "editor/command_wiring.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "platform/ui/ui_services.h"
#include "services/search_engine.h"
#include "transfer/frm_connessione_remota2.h"
#include "transfer/frm_player.h"
#include "transfer/staging_copy.h"

#include <QLabel>
#include <QProgressBar>

namespace veld {

namespace {

// One release run at a time: the run pumps events, and a second start would
// remove the folder the first is writing.
bool g_releaseRunning = false;

} // namespace

void mnu_rilascio_ftp_Click()
{
    if (g_releaseRunning)
        return;
    MainForm &f = mainForm();
    const QString name = f.Titolo->text();
    if (name.isEmpty() || name.startsWith(u'_') || sPercorsoSito.isEmpty())
        return;
    g_releaseRunning = true;
    struct Running {
        ~Running() { g_releaseRunning = false; }
    } running;
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_File FTP.htm"), QStringLiteral("Help - Create Folder for FTP"),
              QStringLiteral("True"));
    // The folder is made of the pages on disk: the open page's edits first,
    // and the site search of those pages.
    if (!saveWithSearchIndex())
        return;
    Frm_Connessione_Remota2 window(&f);
    window.percorso_PRJ = sPercorsoSito;
    window.Website = name;
    window.OrigWebsite = name;
    QString folder;
    try {
        ProgressWindowScope progress;
        progress.bar()->setMaximum(10);
        progress.bar()->setValue(1);
        DoEvents();
        folder = window.fCaricaSoloCartella();
    } catch (const ExportCopyError &e) {
        MsgBox(e.message(), mb::Exclamation | mb::OKOnly);
        return;
    }
    if (!folder.isEmpty())
        MsgBox(QStringLiteral("The folder for FTP release is ready in '") + folder + u'\'' + hostFolderNote(folder)
                   + exportLeftOutParagraph(sPercorsoSito),
               mb::OKOnly);
}

void Connect_Export_Commands(MainForm &form)
{
    connectItem(form, form.mnu_rilascio_ftp, mnu_rilascio_ftp_Click);
    connectItem(form, form.copiaprog, copiaprog_Click);
    setToolbarHandler(form, QStringLiteral("player"), [] { copiaprog_Click(); });
}

} // namespace veld
