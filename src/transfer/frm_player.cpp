#include "transfer/frm_player.h"

#include "common/folder_note.h"
#include "common/name_rules.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "platform/files/file_error.h"
#include "platform/files/install_root.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"
#include "services/search_engine.h"
#include "transfer/staging_copy.h"

#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace veld {

QString multimediaImagePath(const QString &websiteName)
{
    return QStringLiteral("C:\\") + websiteName + QStringLiteral(" Multimedia");
}

namespace {

// The wait pointer over the export window and the main window for the length
// of the export, whichever way it ends.
class WaitPointers {
public:
    explicit WaitPointers(QWidget *window) : m_window(window)
    {
        m_window->setCursor(Qt::WaitCursor);
        if (hasMainForm())
            mainForm().setCursor(Qt::WaitCursor);
        DoEvents();
    }
    ~WaitPointers()
    {
        if (m_window)
            m_window->unsetCursor();
        if (hasMainForm())
            mainForm().unsetCursor();
    }
    WaitPointers(const WaitPointers &) = delete;
    WaitPointers &operator=(const WaitPointers &) = delete;

private:
    QPointer<QWidget> m_window;
};

// One export at a time: a second start while the first pumps events would
// empty the folder being written.
bool g_exportRunning = false;

} // namespace

frm_player::frm_player(QWidget *parent) : VeldDialog(parent)
{
    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont font = Label1->font();
    font.setPointSize(12);
    Label1->setFont(font);
    Label1->setStyleSheet(QStringLiteral("color: black"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    setFixedSize(296, 104);
    Form_Load();
}

void frm_player::Form_Load()
{
    const QString name = hasMainForm() ? mainForm().Titolo->text() : QString();
    setWindowTitle(name + QStringLiteral(" Multimedia for CD-ROM"));
    Label1->setText(QStringLiteral("The Multimedia is being created on Hard-Disk ") + multimediaImagePath(name));
}

void frm_player::step(int by)
{
    ProgressBar1->setValue(ProgressBar1->value() + by);
    DoEvents();
}

void frm_player::Clicca()
{
    const QString name = hasMainForm() ? mainForm().Titolo->text() : QString();
    WaitPointers pointers(this);
    ProgressBar1->setRange(0, 17);
    ProgressBar1->setValue(1);
    ProgressBar1->setVisible(true);

    const QString root = multimediaImagePath(name);
    const QString install = root + QStringLiteral("\\Install ") + name;
    const QString site = root + u'\\' + name;

    // An image made before: a failed kit step leaves its website copy as it
    // was (each kit file is replaced whole), and says so.
    bool hadImage = false;
    try {
        hadImage = files::folderExists(site) && !files::list(files::withBackslash(site), files::ListKind::AllFiles).isEmpty();
    } catch (const FileError &) {
    }
    const QString kept = hadImage ? QStringLiteral("\r\nThe earlier image in '") + root + QStringLiteral("' was left as it was.")
                                  : QString();
    // A failed kit step closes the window and names what failed.
    const auto makeFolder = [this, &kept](const QString &folder) {
        try {
            if (!files::folderExists(folder))
                files::makeFolder(folder);
            return true;
        } catch (const FileError &e) {
            close();
            MsgBox(QStringLiteral("Error in the creation of the folder: ") + files::failureCause(e) + kept, mb::OKOnly);
            return false;
        }
    };
    const auto copyKit = [this, &kept](const QString &source, const QString &target) {
        try {
            files::copyFile(Vantomar_Tools + source, target);
            return true;
        } catch (const FileError &e) {
            close();
            // The kit's file when it cannot be read; the copy in the image when
            // that cannot be written (the installer bears the website's name).
            const bool copyFailed = e.path().compare(target, Qt::CaseInsensitive) == 0;
            MsgBox(QStringLiteral("Error occurred in the copy of file '") + (copyFailed ? target : files::fileNameOf(source))
                       + QStringLiteral("': ") + files::failureCause(e) + kept,
                   mb::OKOnly);
            return false;
        }
    };

    if (!makeFolder(root) || !copyKit(QStringLiteral("vant.ico"), root + QStringLiteral("\\vant.ico"))
        || !makeFolder(install))
        return;
    step(1);
    if (!copyKit(QStringLiteral("Player Setup\\Player.exe"), install + u'\\' + name + QStringLiteral(".exe"))
        || !copyKit(QStringLiteral("Player Setup\\Uninstall.exe"), install + QStringLiteral("\\Uninstall.exe")))
        return;
    step(1);
    // The project's desktop entries show the PNG (the entry format lists no GIF).
    if (!copyKit(QStringLiteral("Player Setup\\Inserisci_CD.gif"), install + QStringLiteral("\\Inserisci_CD.gif"))
        || !copyKit(QStringLiteral("vant.png"), install + QStringLiteral("\\vant.png")))
        return;
    step(1);
    if (!makeFolder(site))
        return;
    step(1);
    if (!copyKit(QStringLiteral("AUTORUN.INF"), root + QStringLiteral("\\AUTORUN.INF")))
        return;
    step(1); // the kit's Windows run-time libraries have no counterpart here
    step(1);
    if (!copyKit(QStringLiteral("multimedia.exe"), root + QStringLiteral("\\multimedia.exe")))
        return;
    step(3);
    if (!Build_Multimedia_Site(name)) {
        MsgBox(m_failure.isEmpty() ? QStringLiteral("Error while copying the files.")
                                   : QStringLiteral("Error while copying the files.\r\n") + m_failure,
               mb::OKOnly);
        return;
    }
    step(1);
    close();
    MsgBox(QStringLiteral("Creation successfully completed in '") + root + u'\'' + hostFolderNote(root)
               + exportLeftOutParagraph(sPercorsoSito),
           mb::OKOnly);
}

bool frm_player::Build_Multimedia_Site(const QString &name)
{
    m_failure.clear();
    if (sPercorsoSito.isEmpty())
        return false;
    sPercorsoSito = files::withBackslash(sPercorsoSito);
    ExportRun run;
    run.siteFolder = sPercorsoSito;
    run.siteName = name;
    run.target = multimediaImagePath(name) + u'\\' + name;
    run.variant = ExportVariant::cdImage();
    run.progress = [](int) { DoEvents(); };
    const ExportOutcome outcome = writeExportCopy(run);
    m_failure = outcome.failure;
    return outcome.ok;
}

void copiaprog_Click()
{
    if (g_exportRunning)
        return;
    MainForm &f = mainForm();
    const QString name = f.Titolo->text();
    if (name.isEmpty() || name.startsWith(u'_'))
        return;
    // The image installs a project of the website's name, which its uninstaller must take back.
    if (const QString refusal = projectNameRefusal(name); !refusal.isEmpty()) {
        MsgBox(QStringLiteral("No CD-ROM can be made of the Website '") + name + QStringLiteral("': its name ") + refusal
                   + QStringLiteral(", so the project installed from the CD-ROM could not be uninstalled.\r\n"
                                    "Save the Website under another name first."),
               mb::Exclamation | mb::OKOnly);
        return;
    }
    g_exportRunning = true;
    struct Running {
        ~Running() { g_exportRunning = false; }
    } running;
    // The image is made of the pages on disk: the open page's edits first,
    // and the site search of those pages.
    if (!saveWithSearchIndex())
        return;
    auto *window = new frm_player(&f);
    window->show();
    window->Clicca();
    // After a failed website copy the window stays until the user closes it.
    if (window->isVisible())
        QObject::connect(window, &QDialog::finished, window, &QObject::deleteLater);
    else
        window->deleteLater();
}

} // namespace veld
