/*
 * Runs the installer's main window. runInstaller first makes sure only one installer runs, then
 * shows the window modally. The Install button runs the agreement pages and creates the two
 * install folders. It then copies the trees through frmSwitch::InstallazioneTipica, with
 * lblMessaggio and lblPercorso as its status lines, and starts the second-stage program. Timer1
 * then polls every two seconds and closes the window once the editor program exists and the second
 * stage's worker has ended. m_copying blocks closing, Exit and the hover hints while the copy
 * runs, and closeEvent sends an accepted close through Form_QueryUnload once.
 */
#include "setup/frm_scelta.h"

#include "common/folder_note.h"
#include "common/registry.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "platform/shell/processes.h"
#include "platform/shell/program_lock.h"
#include "platform/shell/shell.h"
#include "platform/ui/ui_services.h"
#include "setup/frm_contratto.h"
#include "setup/install_engine.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace veld::setup {

namespace {

const QString kTitle = QStringLiteral("Morvane");
const QString kRemember = QStringLiteral("Remember, the extracted Vantomar software have been placed in directory 'C:\\'");

// Builds one of the two white, bold, word-wrapped status lines; points is the font size, 9.75 for
// the message line and 8.25 for the path line.
QLabel *statusLabel(QWidget *parent, double points)
{
    auto *label = new QLabel(parent);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white"));
    label->setWordWrap(true);
    return label;
}

// The hourglass of the copy, put back however the copy ends.
struct BusyPointer {
    // Lives in a block around the copy, so the override cursor is restored when
    // InstallazioneTipica returns by any path, including by an exception.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Form_QueryUnload shows this text in two cases: after a completed copy, and on leaving an
// incomplete installation when some files were already placed.
QString rememberText()
{
    return kRemember + hostFolderNote(kVantomarFolder);
}

// The customize hint with only the title and close-button hints leaves a fixed-size dialog with a
// title bar and close box, and no minimize or maximize button.
frmScelta::frmScelta(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmScelta"));
    setWindowTitle(QStringLiteral("Vantomar  Morvane  VELD"));
    // The id selector limits the background to the dialog itself, so the child buttons and labels
    // keep their own look.
    setStyleSheet(QStringLiteral("#frmScelta { background-color: #1f4e79; }"));
    // Kept in Windows form because Source_Root splits it on backslashes.
    installerFolder = drives::toWindowsPath(QCoreApplication::applicationDirPath());

    cmdVantomar = new QPushButton(QStringLiteral("Install Vantomar  Morvane VELD 2.0"), this);
    cmdVantomar->setMinimumHeight(60);
    cmdInternet = new QPushButton(QStringLiteral("Update Internet Explorer"), this);
    Command1 = new QPushButton(QStringLiteral("&Exit"), this);
    Command1->setDefault(true);
    lblMessaggio = statusLabel(this, 9.75);
    lblPercorso = statusLabel(this, 8.25);
    Timer1 = new QTimer(this);
    // Not started here: cmdVantomar_Click starts it only after the second stage has been launched.
    Timer1->setInterval(2000);

    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(cmdVantomar);
    layout->addWidget(cmdInternet);
    layout->addWidget(lblMessaggio);
    layout->addWidget(lblPercorso);
    layout->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(Command1);
    layout->addLayout(row);
    // Runs after the widgets exist, because it hides cmdInternet.
    Form_Load();

    setMouseTracking(true);
    // The window and both buttons report to eventFilter, which turns Enter and MouseMove into the
    // hint handlers; mouse tracking lets the window get moves with no button held.
    installEventFilter(this);
    cmdVantomar->installEventFilter(this);
    cmdInternet->installEventFilter(this);
    connect(cmdVantomar, &QPushButton::clicked, this, &frmScelta::cmdVantomar_Click);
    connect(cmdInternet, &QPushButton::clicked, this, &frmScelta::cmdInternet_Click);
    connect(Command1, &QPushButton::clicked, this, &frmScelta::Command1_Click);
    connect(Timer1, &QTimer::timeout, this, &frmScelta::Timer1_Timer);
}

void frmScelta::Form_Load()
{
    // Integer division gives a fixed 467 by 411 pixel window.
    setFixedSize(7005 / 15, 6165 / 15);
    // The editor shows pages with its own engine: the browser test always passes.
    cmdInternet->setVisible(false);
}

bool frmScelta::eventFilter(QObject *watched, QEvent *event)
{
    // Enter counts as well as MouseMove, so a hint appears as soon as the pointer reaches a
    // button.
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        if (watched == cmdVantomar)
            cmdVantomar_MouseMove();
        else if (watched == cmdInternet)
            cmdInternet_MouseMove();
        else if (watched == this)
            Form_MouseMove();
    }
    // Nothing is consumed: the buttons still get every event after the hint is set.
    return QDialog::eventFilter(watched, event);
}

// The hints, except while the installation writes its own messages there.
void frmScelta::Form_MouseMove()
{
    // While copying, lblMessaggio holds the engine's progress text and must not be overwritten.
    if (!m_copying)
        lblMessaggio->clear();
}

void frmScelta::cmdVantomar_MouseMove()
{
    if (!m_copying)
        lblMessaggio->setText(QStringLiteral("Click this button to install Vantomar Morvane 2.0"));
}

void frmScelta::cmdInternet_MouseMove()
{
    if (!m_copying)
        lblMessaggio->setText(QStringLiteral("Click this button to update Internet Explorer"));
}

void frmScelta::cmdInternet_Click()
{
    const QString address = Read_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"),
                                                 QStringLiteral("Browser Update Address"), QString());
    // An empty or missing setting (the default is empty) leaves the button without effect.
    if (!address.isEmpty())
        shell().openDocument(address);
}

void frmScelta::cmdVantomar_Click()
{
    // Disabled first, so it cannot be pressed again while the agreement pages are open.
    cmdVantomar->setEnabled(false);
    bInstallazioneAvviata = true;
    // No browser test here: the editor's pages are shown by its own engine.
    const bool accepted = runAgreementPages(this);
    // The pages may clear bInstallazioneAvviata (Cancel clears the install flag); only then is
    // Install enabled again at once.
    cmdVantomar->setEnabled(!bInstallazioneAvviata);
    // Lets the new button state paint before any copy begins.
    DoEvents();

    // chopped(1) drops each folder's trailing backslash, so folderExists and makeFolder get the
    // folder itself. A folder that cannot be made is left to the copy, which then reports the file
    // it could not write.
    if (accepted) {
        // Nothing is created before the user has agreed.
        for (const QString &folder : {kVantomarFolder.chopped(1), Install_Root.chopped(1)}) {
            if (!files::folderExists(folder)) {
                try {
                    files::makeFolder(folder);
                } catch (const FileError &) {
                    // The copy reports what cannot be written.
                }
            }
        }
        // Source_Root gives the installer folder when it holds the second stage, otherwise its
        // parent ending in a backslash.
        sPercorsoOrigine = Source_Root(installerFolder);
        // The engine writes its status through these two callbacks, so this window stays its only
        // display.
        const InstallView view{[this](const QString &t) { lblMessaggio->setText(t); },
                               [this](const QString &t) { lblPercorso->setText(t); }};
        bool installed = false;
        {
            BusyPointer busy;
            // Set only for the duration of the copy: closeEvent ignores closes, Exit returns, and
            // the hover hints pause.
            m_copying = true;
            installed = frmSwitch::InstallazioneTipica(view);
            m_copying = false;
        }
        // Both a low-space refusal and a copy failure have already been shown to the user by the
        // engine.
        if (!installed) {
            // Refused or failed: nothing goes on, and the user may try again.
            bInstallazioneAvviata = false;
            cmdVantomar->setEnabled(true);
        } else {
            // Timer1 closes the window as soon as kEditorProgram exists and the worker is not
            // running; an editor left from before could meet that test before the second stage has
            // copied anything.
            try {
                if (files::fileExists(kEditorProgram))
                    files::deleteFile(kEditorProgram);
            } catch (const FileError &) {
                // An earlier program that cannot go is replaced by the second stage.
            }
            // Source_Root may or may not end in a backslash. For example, "D:\Setup" gives
            // "D:\Setup\Vantomar Installer\setup.exe", while "D:\" gives "D:\Vantomar
            // Installer\setup.exe".
            const QString separator = sPercorsoOrigine.endsWith(u'\\') ? QString() : QStringLiteral("\\");
            // Started without waiting; Timer1 then watches for the second stage to finish.
            shell().startProgram(sPercorsoOrigine + separator + kSecondStage, {});
            Timer1->start();
            Write_Help_Topic_Flags();
        }
    }
    // Cleared on every path, including when the agreement was refused.
    lblMessaggio->clear();
    lblPercorso->clear();
    DoEvents();
}

void frmScelta::Command1_Click()
{
    // closeEvent refuses too; returning here simply keeps Exit from queuing a close during the
    // copy.
    if (m_copying)
        return;
    close();
}

void frmScelta::Timer1_Timer()
{
    // The second stage copies the editor program last, so its presence marks the program files as
    // in place.
    if (!files::fileExists(kEditorProgram))
        return;
    // A worker that is still running may still be writing; the next tick tries again.
    if (isProgramRunning(secondStageWorker))
        return;
    // This close goes through closeEvent and Form_QueryUnload like a user's close.
    close();
}

bool frmScelta::Form_QueryUnload()
{
    // An empty question means the installation looks complete and nothing is asked. No files in
    // the install folders gives the plain question; files without the editor program give the
    // re-install question.
    QString question;
    if (!installFoldersHoldFiles()) {
        question = QStringLiteral("The installation has not been completed.\r\n"
                                  "Are you sure you want to exit from the installation program?");
    } else if (!files::fileExists(kEditorProgram)) {
        question = QStringLiteral("The installation has not been completed.\r\n"
                                  "Please re-install the program\r\n"
                                  "Are you sure you want to exit from the installation program?");
    }
    if (!question.isEmpty()) {
        // Any answer but Yes keeps the window open; closeEvent then ignores the close.
        if (MsgBox(question, mb::YesNo, kTitle) != mb::Yes)
            return false;
        // Where the software went, only when some of it was placed.
        if (installFoldersHoldFiles())
            MsgBox(rememberText(), mb::OKOnly, QStringLiteral("Installer"));
        return true;
    }
    // Set only by a copy that succeeded in this run. Leaving after an earlier, complete
    // installation shows no messages.
    if (bInstallatoSuDisco) {
        // The desktop entry stands for the shortcut; Linux needs no restart.
        std::optional<FileError> failure;
        // The reason is added only when the writer filled failure.
        if (!createDesktopEntry(&failure))
            MsgBox(QStringLiteral("The desktop entry of Morvane VELD 2.0 could not be written.")
                       + (failure ? QStringLiteral("\r\n") + files::failureReason(*failure) : QString()),
                   mb::Exclamation, kTitle);
        // Shown even when the desktop entry failed, since the files themselves are in place.
        MsgBox(QStringLiteral("Installation Completed."), mb::OKOnly, kTitle);
        MsgBox(rememberText(), mb::OKOnly, QStringLiteral("Installer"));
    }
    return true;
}

void frmScelta::closeEvent(QCloseEvent *event)
{
    // The copy ends before the window can go; the closing logic runs once at a time.
    if (m_copying || m_closing) {
        // m_closing stops a Timer1 close, or a second user close, from re-entering
        // Form_QueryUnload while one of its message boxes is open.
        event->ignore();
        return;
    }
    // Once leaving was accepted, later close events go straight to the base class without asking
    // again.
    if (!m_closed) {
        m_closing = true;
        const bool leave = Form_QueryUnload();
        m_closing = false;
        if (!leave) {
            event->ignore();
            return;
        }
        m_closed = true;
        // Stopped so that no later tick calls close() again.
        Timer1->stop();
    }
    QDialog::closeEvent(event);
}

int runInstaller(const QString &lockName)
{
    // The lock is held for the whole of runInstaller, the modal window included, so a second
    // installer finds it taken.
    ProgramLock lock(lockName);
    if (!lock.tryLock()) {
        // Written to standard error as well, so the refusal is also seen without the message box.
        std::fprintf(stderr, "%s\n", qPrintable(kInstallerRunning));
        MsgBox(kInstallerRunning, mb::Exclamation, kTitle);
        return 0;
    }
    // An installer started while the editor runs ends at once.
    if (isProgramRunning(QStringLiteral("MORVANE VELD 2.0.EXE")))
        return 0;
    // Every path returns 0, whether the installer ran or was refused.
    frmScelta window;
    // Blocks until the window has closed.
    ui().showModal(&window, QStringLiteral("frmScelta"));
    return 0;
}

} // namespace veld::setup
