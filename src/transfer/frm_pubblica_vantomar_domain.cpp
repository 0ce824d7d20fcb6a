/*
 * Publishes the open website by FTP, either to the free web space or to the user's own host.
 * publishTo saves the open page and its search index, then builds two staging copies (update and
 * whole) through fCaricaPath before it shows the dialog modally; destroying the dialog removes
 * both copies. Inside the dialog the buttons hand their work to an FtpCommandStack: its changed
 * signal drives refresh, and its uploadFinished and deleteFinished signals end in uploadEnded and
 * deleteEnded. After an upload the publication index is written for the target connected at
 * Connect (m_connectedTo), and the same target decides whether the update copy must be made again.
 */
#include "transfer/frm_pubblica_vantomar_domain.h"

#include "common/folder_ops.h"
#include "common/frm_progress.h"
#include "common/help.h"
#include "common/registry.h"
#include "common/shared_state.h"
#include "editor/command_wiring.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "pages/unlinked_pages.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"
#include "services/search_engine.h"
#include "transfer/frm_apri_sito.h"
#include "transfer/frm_firwall.h"
#include "transfer/web_host_dialog.h"
#include "transfer/frm_web_size.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace veld {

namespace {

// Shown when Publish, Update or Delete is pressed while no connection is open.
const QString kNotConnected = QStringLiteral("Connecting before or wait for the end of the operations");
// Bytes the whole staging copy may hold on the free web space; cmdSel_Click compares it with
// FindFilesAPI.
constexpr qint64 kSizeLimit = 20000000;

} // namespace

// Adds up the sizes in bytes of every file under folder and all its subfolders, hidden and system
// files included; folders add nothing. A folder that does not exist gives an empty walk, so 0.
qint64 FindFilesAPI(const QString &folder)
{
    qint64 total = 0;
    QDirIterator it(drives::toHostPath(files::withBackslash(folder)), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// The account is read from the settings once here, and read again only after the account dialog
// saves.
frm_Pubblica_Vantomar_Domain::frm_Pubblica_Vantomar_Domain(QWidget *parent, PublishHost host)
    : VeldDialog(parent)
    , account(WebSpaceAccount::fromSettings())
    , publishHost(host)
{
    setWindowTitle(host == PublishHost::OwnHost ? QStringLiteral("Publish on the Internet - Your Web Host")
                                                : QStringLiteral("Publish on the Internet - Vantomar FREE Web Host"));
    txtDomain = new QLineEdit(this);
    txtPassword = new QLineEdit(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    chkSalvaDati = new QCheckBox(QStringLiteral("Save Data"), this);
    chkDeleteData = new QCheckBox(QStringLiteral("Delete Data"), this);
    Remoto = new QListWidget(this);
    Info = new QPlainTextEdit(this);
    Info->setReadOnly(true);
    lblProgress = new QLabel(this);
    lblProgress->setStyleSheet(QStringLiteral("color: red"));
    Prog_Etichetta = new QLabel(this);
    Prog_Etichetta->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    lblSecurity = new QLabel(this);
    Collegati = new QPushButton(QStringLiteral("Connect"), this);
    OKButton = new QPushButton(QStringLiteral("Disconnect"), this);
    cmdSel = new QPushButton(QStringLiteral("Publish whole Website"), this);
    cmdUpdate = new QPushButton(QStringLiteral("Update Website"), this);
    cmdDesel = new QPushButton(QStringLiteral("Delete whole Website"), this);
    cmdAnnulla = new QPushButton(QStringLiteral("Close"), this);
    cmdAccount = new QPushButton(QStringLiteral("Web Host Account..."), this);

    auto *connection = new QGroupBox(QStringLiteral("Connection"), this);
    auto *left = new QVBoxLayout(connection);
    left->addWidget(Remoto);
    // The sub-domain belongs to the free web space only.
    auto *subDomain = new QWidget(connection);
    auto *saved = new QFormLayout(subDomain);
    saved->setContentsMargins(0, 0, 0, 0);
    saved->addRow(QStringLiteral("Sub-domain"), txtDomain);
    saved->addRow(QStringLiteral("Password"), txtPassword);
    auto *checks = new QHBoxLayout;
    checks->addWidget(chkSalvaDati);
    checks->addWidget(chkDeleteData);
    checks->addStretch();
    saved->addRow(checks);
    subDomain->setVisible(host == PublishHost::FreeWebSpace);
    left->addWidget(subDomain);
    left->addWidget(lblSecurity);
    left->addLayout(rightAlignedRow({cmdAccount, Collegati, OKButton}));
    auto *replies = new QGroupBox(QStringLiteral("Server Replies"), this);
    auto *right = new QVBoxLayout(replies);
    right->addWidget(Info);
    right->addWidget(Prog_Etichetta);
    right->addWidget(lblProgress);
    auto *top = new QHBoxLayout;
    top->addWidget(connection);
    top->addWidget(replies);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(rightAlignedRow({cmdSel, cmdUpdate, cmdDesel, cmdAnnulla}));

    connect(Collegati, &QPushButton::clicked, this, &frm_Pubblica_Vantomar_Domain::Collegati_Click);
    connect(OKButton, &QPushButton::clicked, this, &frm_Pubblica_Vantomar_Domain::OKButton_Click);
    connect(cmdSel, &QPushButton::clicked, this, &frm_Pubblica_Vantomar_Domain::cmdSel_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frm_Pubblica_Vantomar_Domain::cmdUpdate_Click);
    connect(cmdDesel, &QPushButton::clicked, this, &frm_Pubblica_Vantomar_Domain::cmdDesel_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frm_Pubblica_Vantomar_Domain::cmdAnnulla_Click);
    connect(cmdAccount, &QPushButton::clicked, this, &frm_Pubblica_Vantomar_Domain::cmdAccount_Click);
    connect(chkSalvaDati, &QCheckBox::toggled, this, &frm_Pubblica_Vantomar_Domain::chkSalvaDati_Click);
    connect(chkDeleteData, &QCheckBox::toggled, this, &frm_Pubblica_Vantomar_Domain::chkDeleteData_Click);
    // changed repaints the window from the stack's state; the two finished signals close an upload
    // or a delete pass.
    connect(&stack, &FtpCommandStack::changed, this, &frm_Pubblica_Vantomar_Domain::refresh);
    connect(&stack, &FtpCommandStack::uploadFinished, this, &frm_Pubblica_Vantomar_Domain::uploadEnded);
    connect(&stack, &FtpCommandStack::deleteFinished, this, &frm_Pubblica_Vantomar_Domain::deleteEnded);
    // Form_Load runs before refresh so that the sub-domain boxes are filled when the first
    // painting happens.
    Form_Load();
    refresh();
}

void frm_Pubblica_Vantomar_Domain::Form_Load()
{
    // Your own host has no sub-domain boxes to fill.
    if (publishHost == PublishHost::OwnHost)
        return;
    // A saved sub-domain comes first; else the one of the settings.
    txtDomain->setText(account.subDomain);
    SavedDomainPassword saved;
    try {
        saved = loadSavedDomainPassword();
    } catch (const FileError &) {
        // A saved record that cannot be read as a file leaves the settings' sub-domain in the box
        // without a message.
        return;
    }
    // None: nothing was saved, so the settings' sub-domain stays.
    if (saved.state == SavedDomainPassword::None)
        return;
    txtDomain->setText(saved.subDomain);
    txtPassword->setText(saved.password);
    // Refused: the sub-domain is restored but its password could not be read, so the user is asked
    // to type it and save it again.
    if (saved.state == SavedDomainPassword::Refused)
        MsgBox(QStringLiteral("The saved password of ") + saved.subDomain
                   + QStringLiteral(" could not be read. Insert it and save it again."),
               mb::Exclamation | mb::OKOnly);
}

frm_Pubblica_Vantomar_Domain::~frm_Pubblica_Vantomar_Domain()
{
    Form_Unload();
}

// Rebuilds the whole display from the stack's public fields and the account each time. It is
// called after every action and on every changed signal, so it must stay free of side effects.
void frm_Pubblica_Vantomar_Domain::refresh()
{
    Info->setPlainText(stack.shownInfo());
    Remoto->clear();
    // Entries are shown through shownRemoteName, so an item's text may differ from the raw listing
    // entry.
    for (const QString &entry : std::as_const(stack.Remoto))
        Remoto->addItem(ftp::shownRemoteName(entry));
    lblProgress->setText(stack.lblProgress);
    Prog_Etichetta->setText(stack.Prog_Etichetta);
    Prog_Etichetta->setVisible(!stack.Prog_Etichetta.isEmpty());
    cmdSel->setEnabled(stack.cmdSelEnabled);
    cmdUpdate->setEnabled(stack.cmdUpdateEnabled);
    cmdDesel->setEnabled(stack.cmdDeselEnabled);
    lblSecurity->setText(account.shownText());
}

// Builds a staging copy of percorso_PRJ: the update copy when bAggiorna is true, the whole copy
// otherwise. It returns the staging folder, or "" when no website is set or the copy fails; in the
// second case the cause has already been shown.
QString frm_Pubblica_Vantomar_Domain::fCaricaPath(bool bAggiorna)
{
    if (percorso_PRJ.isEmpty())
        return QString();
    // Normalised in place with a trailing backslash, so that the index calls made later receive
    // the same path.
    percorso_PRJ = files::withBackslash(percorso_PRJ);
    const PublicationTarget target = account.target();
    const ExportOutcome staged =
        makeStagingCopy(percorso_PRJ, OrigWebsite, bAggiorna, target, sElencoPendente, [](int value) {
            if (frmProgress::isLoaded())
                frmProgress::instance()->ProgressBar1->setValue(value);
            DoEvents();
        });
    if (!staged.ok) {
        MsgBox(staged.failure, mb::Exclamation | mb::OKOnly);
        return QString();
    }
    // Index 0 holds the whole copy's source map and index 1 the update copy's; startUpload hands
    // the matching map to Send_Website.
    m_sourceOf[bAggiorna ? 1 : 0] = staged.sourceOf;
    // The update copy remembers the target it was computed against; startUpload makes it again
    // when the connected target differs.
    if (bAggiorna)
        m_updateStagedFor = target;
    // Told once, with the whole copy.
    else if (const QString note = exportLeftOutNote(percorso_PRJ); !note.isEmpty())
        MsgBox(note, mb::Information | mb::OKOnly);
    return staged.folder;
}

void frm_Pubblica_Vantomar_Domain::Collegati_Click()
{
    // Ignored while a pass is running.
    if (stack.Is_Busy())
        return;
    // With no account, the account dialog comes first; if still nothing is set, no connection is
    // made.
    if (!account.isSet()) {
        cmdAccount_Click();
        if (!account.isSet())
            return;
    }
    // The account carries a refusal text about its password: it is shown and nothing is sent.
    if (!account.passwordRefusal.isEmpty()) {
        MsgBox(account.passwordRefusal, mb::Exclamation | mb::OKOnly);
        return;
    }
    // A host saved before it was checked is refused here, not sent.
    if (const QString problem = webSpaceHostProblem(account.host); !problem.isEmpty()) {
        MsgBox(problem, mb::Exclamation | mb::OKOnly);
        return;
    }
    // The port and the account's settings reach the transfer control before the stack logs in.
    Inet1.setRemotePort(account.port);
    account.applyTo(Inet1);
    // Recorded at Connect: this is the target that the index and the update copy are checked
    // against until the next Connect.
    m_connectedTo = account.target();
    stack.connetti(account.host, account.user, account.password, account.folder);
    refresh();
}

void frm_Pubblica_Vantomar_Domain::cmdAccount_Click()
{
    if (stack.Is_Busy())
        return;
    // Modal; only a saved dialog (bSaved) makes the account be read again.
    WebHostDialog dialog(this);
    ui().showModal(&dialog, QStringLiteral("WebHostDialog"));
    if (!dialog.bSaved)
        return;
    account = WebSpaceAccount::fromSettings();
    if (stack.isConnected())
        OKButton_Click(); // the next Connect uses the new account
    refresh();
}

void frm_Pubblica_Vantomar_Domain::OKButton_Click()
{
    // Disconnects, then repaints to show the new state.
    stack.Disconnect();
    refresh();
}

// Spins the event loop, sleeping until events arrive, while Inet1 still executes; other handlers
// can run during the wait.
void frm_Pubblica_Vantomar_Domain::WaitForResponse()
{
    // A request always ends: a refusal or the control's own time limits end
    // it with an error.
    while (Inet1.StillExecuting())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool frm_Pubblica_Vantomar_Domain::startUpload(bool update)
{
    // False when busy, when not connected, when remaking the update copy fails, or when the stack
    // does not start.
    if (stack.Is_Busy())
        return false;
    if (!stack.isConnected()) {
        MsgBox(kNotConnected, mb::OKOnly);
        return false;
    }
    // The account changed since the update copy was made: it is made again
    // against what was published with the account connected now.
    if (update && !m_updateStagedFor.sameAs(m_connectedTo)) {
        // The progress window stays up only while the update copy is remade, and closes at the end
        // of this block.
        ProgressWindowScope progress;
        progress.bar()->setMaximum(10);
        if (fCaricaPath(true).isEmpty())
            return false;
    }
    // stagingCopyPath picks the folder that fCaricaPath wrote for this kind of pass; the source
    // map comes from the same slot.
    const bool started = stack.Send_Website(stagingCopyPath(OrigWebsite, update), m_sourceOf[update ? 1 : 0]);
    // Kept so that uploadEnded reports "nothing changed" only for an update.
    m_sendingUpdate = started && update;
    refresh();
    return started;
}

void frm_Pubblica_Vantomar_Domain::cmdSel_Click()
{
    // The size limit is the free web space's.
    if (publishHost == PublishHost::FreeWebSpace && FindFilesAPI(stagingCopyPath(OrigWebsite, false)) > kSizeLimit) {
        // The connection is closed before the notice shows.
        OKButton_Click();
        // Waits until the disconnect has finished, so the connection is closed before frmWebSize
        // appears.
        WaitForResponse();
        hide();
        // Left loaded when its link was used; it goes with this window.
        ui().showModal(new frmWebSize(this), QStringLiteral("frmWebSize"));
        // Ends the modal run in publishTo, which then destroys this window together with
        // frmWebSize.
        reject();
        return;
    }
    startUpload(false);
}

void frm_Pubblica_Vantomar_Domain::cmdUpdate_Click()
{
    startUpload(true);
}

void frm_Pubblica_Vantomar_Domain::cmdDesel_Click()
{
    if (stack.Is_Busy())
        return;
    if (!stack.isConnected()) {
        MsgBox(kNotConnected, mb::OKOnly);
        return;
    }
    // Any answer other than Yes (No or Cancel) leaves the server untouched.
    if (MsgBox(QStringLiteral("Do you want to delete all files contained in the remote server?"), mb::YesNoCancel)
        != mb::Yes)
        return;
    // Whatever the pass removes, the next publication must send everything.
    try {
        // The index is removed before the delete starts; if its removal fails, nothing is deleted,
        // so the index never lists files that are gone.
        removePublicationIndex(percorso_PRJ);
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The list of published files could not be removed: ") + e.description(),
               mb::Exclamation | mb::OKOnly);
        return;
    }
    // The outcome arrives later in deleteEnded.
    stack.deleteWebsite();
    refresh();
}

// ok is true when the whole pass succeeded. The index is still written when it fails, from the
// files the stack confirmed.
void frm_Pubblica_Vantomar_Domain::uploadEnded(bool ok)
{
    // Without a sub-domain the website has no address: nothing is recorded as
    // published and nothing announced; the window stays open.
    const QString domain = txtDomain->text().trimmed();
    // Your own web host has no sub-domain: its address is the account's.
    const bool addressed = publishHost != PublishHost::FreeWebSpace || isValidSubDomain(domain);
    // The index records what the server confirmed, also after a failure.
    bool indexFailed = false;
    QString indexCause;
    if (addressed) {
        try {
            // Stamps of a publication elsewhere say nothing about this server.
            PublicationIndex previous;
            // had is false when no index exists for m_connectedTo; indexAfterUpload then starts
            // from nothing.
            const bool had = readPublicationIndex(percorso_PRJ, m_connectedTo, previous);
            // Merges the pending list of the staging copy with the files the server confirmed
            // during this pass.
            writePublicationIndex(percorso_PRJ,
                                    indexAfterUpload(had ? &previous : nullptr, sElencoPendente.pending, stack.confirmed()),
                                    m_connectedTo);
        } catch (const FileError &e) {
            indexFailed = true;
            indexCause = e.description();
        }
    }
    refresh();
    const QString indexText = QStringLiteral("The list of published files could not be written: ") + indexCause
        + QStringLiteral("\r\nThe next Update will send again files that are already on the server.");
    // On a failure the index message comes first, then the stack's cause; the window stays open so
    // the user can try again.
    if (!ok) {
        if (indexFailed)
            MsgBox(indexText, mb::Exclamation | mb::OKOnly);
        MsgBox(stack.uploadFailureText(), mb::Exclamation | mb::OKOnly);
        return;
    }
    // Every file is on the server: only the record of it failed.
    if (indexFailed) {
        MsgBox(QStringLiteral("Every file reached the server. ") + indexText, mb::Exclamation | mb::OKOnly);
        return;
    }
    // An update in which the server confirmed nothing means no file had changed. Without an
    // address the window stays open and shows no message.
    if (m_sendingUpdate && stack.confirmed().isEmpty()) {
        if (!addressed)
            return;
        MsgBox(QStringLiteral("Nothing had changed since the last publication: no file was sent."),
               mb::Information | mb::OKOnly);
    } else if (publishHost != PublishHost::FreeWebSpace) {
        MsgBox(QStringLiteral("Your Website has been published."), mb::Information | mb::OKOnly);
    } else {
        if (!addressed)
            return;
        // Free web space: frmApriSito shows the sub-domain as a link to the website.
        frmApriSito notice(this);
        notice.lblSito->setText(domain);
        notice.lblSito->setToolTip(QStringLiteral("Click here to go to the Website: ") + domain);
        ui().showModal(&notice, QStringLiteral("frmApriSito"));
    }
    hide();
    // Ends the modal run in publishTo, which destroys the window and with it the staging copies.
    accept();
}

void frm_Pubblica_Vantomar_Domain::deleteEnded(bool ok)
{
    // Repaints first, so the failure message appears over the final state.
    refresh();
    if (!ok)
        MsgBox(stack.deleteFailureText(), mb::Exclamation | mb::OKOnly);
}

void frm_Pubblica_Vantomar_Domain::cmdAnnulla_Click()
{
    reject();
}

void frm_Pubblica_Vantomar_Domain::Form_QueryUnload(bool)
{
}

void frm_Pubblica_Vantomar_Domain::Form_KeyDown(int KeyCode)
{
    // 27 is Esc and 112 is F1, the Windows virtual key codes.
    if (KeyCode == 27)
        cmdAnnulla_Click();
    else if (KeyCode == 112)
        Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_File Send Web.htm"),
                  QStringLiteral("Help - Publish on the Internet"), QStringLiteral("False"));
}

void frm_Pubblica_Vantomar_Domain::chkSalvaDati_Click()
{
    // Only a tick saves; unticking does nothing.
    if (!chkSalvaDati->isChecked())
        return;
    const QString domain = txtDomain->text().trimmed();
    // The first empty box is picked, domain before password: for "abc" with no password,
    // txtPassword gets the focus.
    QLineEdit *missing = domain.isEmpty() ? txtDomain : txtPassword->text().isEmpty() ? txtPassword : nullptr;
    // The sub-domain's form is checked only when no box is empty.
    if (missing || !isValidSubDomain(domain)) {
        MsgBox(missing ? QStringLiteral("Insert all required data")
                       : QStringLiteral("The sub-domain may hold letters, digits, \"-\" and \".\" only."),
               mb::OKOnly);
        (missing ? missing : txtDomain)->setFocus();
        return;
    }
    try {
        saveDomainPassword(domain, txtPassword->text());
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The FTP data could not be saved: ") + e.description(), mb::Exclamation | mb::OKOnly);
    }
}

void frm_Pubblica_Vantomar_Domain::chkDeleteData_Click()
{
    // This box works as a button: it always ends unticked (the last step), and unticking it does
    // nothing.
    if (!chkDeleteData->isChecked())
        return;
    const QString domain = txtDomain->text().trimmed();
    if (domain.isEmpty()) {
        MsgBox(QStringLiteral("Insert all required data"), mb::OKOnly);
    } else if (MsgBox(QStringLiteral("Are you sure you want to definitely delete the FTP data?"), mb::YesNoCancel)
               == mb::Yes) {
        txtDomain->clear();
        txtPassword->clear();
        try {
            // Both boxes are cleared for any text, but saved data is deleted only under a valid
            // sub-domain name.
            if (isValidSubDomain(domain))
                deleteDomainPassword(domain);
        } catch (const FileError &e) {
            MsgBox(QStringLiteral("The FTP data could not be deleted: ") + e.description(),
                   mb::Exclamation | mb::OKOnly);
        }
    }
    // Signals are blocked so that unticking does not call this handler again.
    const QSignalBlocker quiet(chkDeleteData);
    chkDeleteData->setChecked(false);
}

void frm_Pubblica_Vantomar_Domain::Form_Unload()
{
    // Runs once. An empty OrigWebsite means publishTo never started a staging copy for this
    // window.
    if (m_unloaded || OrigWebsite.isEmpty())
        return;
    m_unloaded = true;
    // Both copies are removed: the update one and the whole one.
    for (const bool update : {true, false}) {
        QString folder = stagingCopyPath(OrigWebsite, update);
        try {
            if (files::folderExists(folder))
                Remove_Project_Site_Folder(folder);
        } catch (const FileError &) {
            // Nothing of the user's is in a staging copy.
        }
    }
}

namespace {

void publishTo(PublishHost host)
{
    MainForm &f = mainForm();
    const QString name = f.Titolo->text();
    // Names starting with "_" and windows without a website folder are not published.
    if (name.startsWith(u'_') || sPercorsoSito.isEmpty())
        return;
    const QString site = files::withBackslash(sPercorsoSito);
    QStringList unlinked;
    {
        // Scoped: the progress window closes at the end of the block, also on an early return.
        ProgressWindowScope progress;
        progress.bar()->setMaximum(10);
        progress.bar()->setValue(1);
        DoEvents();
        // The open page is saved every time: its published copy may be behind
        // its twin (a copy that could not be written). A save writes only the
        // files whose bytes change, so an unchanged page does not go up again.
        // The site search is built again from the pages that go up.
        if (!saveWithSearchIndex())
            return;
        removeFtpLogs(site);
        unlinked = unlinkedPages();
    }
    // A true answer from offerPageLinks stops the publication here.
    if (offerPageLinks(unlinked))
        return;

    // Owned here, so every return destroys the window and runs Form_Unload on any staging copy
    // already made.
    auto window = std::make_unique<frm_Pubblica_Vantomar_Domain>(&f, host);
    {
        ProgressWindowScope progress;
        progress.bar()->setMaximum(10);
        progress.bar()->setValue(2);
        DoEvents();
        window->percorso_PRJ = site;
        // Blanks become underscores, so "My Site" becomes "My_Site"; OrigWebsite keeps the title,
        // and the staging paths are named from it.
        window->Website = QString(name).replace(u' ', u'_');
        window->OrigWebsite = name;
        progress.bar()->setValue(4);
        DoEvents();
        // The update copy comes first, then the whole one; if either fails, its message has
        // already been shown and the window is never displayed.
        if (window->fCaricaPath(true).isEmpty() || window->fCaricaPath(false).isEmpty())
            return;
        progress.bar()->setValue(10);
    }
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_File Send Web.htm"), QStringLiteral("Help - Publish on the Internet"),
              QStringLiteral("True"));
    // Raised here so the firewall reminder appears on a TimerTempo tick, which also fires while
    // the publish window is modal.
    f.bFirwall = true;
    ui().showModal(window.get(), QStringLiteral("frm_Pubblica_Vantomar_Domain"));
    // Unloaded (staging copies removed); the File menu comes back on Timer1's second tick.
    window.reset();
    f.Gestione_File->menuAction()->setEnabled(false);
    DoEvents();
    f.Timer1->start();
}

} // namespace

void mnu_our_domain_Click()
{
    publishTo(PublishHost::FreeWebSpace);
}

void mnu_your_domain_Click()
{
    // Publishing to your own host needs an account: the account dialog comes first when none is
    // set, and nothing happens unless it is saved.
    MainForm &f = mainForm();
    if (f.Titolo->text().startsWith(u'_') || sPercorsoSito.isEmpty())
        return;
    if (!WebSpaceAccount::fromSettings().isSet()) {
        WebHostDialog account(&f);
        ui().showModal(&account, QStringLiteral("WebHostDialog"));
        if (!account.bSaved)
            return;
    }
    publishTo(PublishHost::OwnHost);
}

// Wires both publish menu items and the "pubblica" toolbar button (free web space), then starts
// TimerTempo, whose ticks drive the firewall reminder.
void Connect_Transfer_Commands(MainForm &form)
{
    QObject::connect(form.mnu_our_domain, &QAction::triggered, &form, [] { mnu_our_domain_Click(); });
    QObject::connect(form.mnu_your_domain, &QAction::triggered, &form, [] { mnu_your_domain_Click(); });
    setToolbarHandler(form, QStringLiteral("pubblica"), [] { mnu_our_domain_Click(); });
    QObject::connect(form.TimerTempo, &QTimer::timeout, &form, [&form] { TimerTempo_Timer(form); });
    form.TimerTempo->start();
}

} // namespace veld
