/*
 * Downloads a template website from an FTP server into the local website folder, one command at a
 * time. connetti fills m_queue with CD and DIR commands, and Aggiorna_Contatore sends the head of
 * the queue. On a reply, Inet1_StateChanged reads the answer and hands it to riempi_lista, which
 * turns each listing into the next commands and puts them in front of what is left. An empty queue
 * accepts the dialog. m_ended lets only the first of finish, reportUnreachable, giveUp or abandon
 * end the run, while Timer2 watches for a server that stops sending.
 */
#include "transfer/frm_connessione_remota2.h"

#include "common/frm_progress.h"
#include "common/help.h"
#include "common/page_title.h"
#include "common/registry.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "platform/files/file_error.h"
#include "platform/files/install_root.h"
#include "platform/ftp/ftp_transfer.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"
#include "transfer/frm_reconnect.h"
#include "transfer/ftp_command_stack.h"
#include "transfer/staging_copy.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace veld {

// The type is the text after the last dot, compared without case. "Photo.JPG" counts, while a name
// with no dot, or only a leading one such as ".htm", does not.
bool isWebsiteFileName(const QString &name)
{
    static const QStringList kTypes{
        QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("js"),   QStringLiteral("css"),
        QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),  QStringLiteral("png"),
        QStringLiteral("bmp"), QStringLiteral("mp3"),  QStringLiteral("wav"),  QStringLiteral("mid"),
        QStringLiteral("midi"), QStringLiteral("avi"), QStringLiteral("mpg"),  QStringLiteral("mpeg"),
        QStringLiteral("wmv"), QStringLiteral("mov"),  QStringLiteral("mp4"),  QStringLiteral("swf")};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && kTypes.contains(name.mid(dot + 1).toLower());
}

namespace {

QString entryName(const QString &line)
{
    return line.endsWith(QLatin1Char('/')) ? line.chopped(1) : line;
}

bool hasFolder(const QStringList &entries, const QString &folder)
{
    for (const QString &e : entries)
        if (e.endsWith(QLatin1Char('/')) && entryName(e).compare(folder, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The remote name of a folder as the listing spells it.
QString folderName(const QStringList &entries, const QString &folder)
{
    for (const QString &e : entries)
        if (e.endsWith(QLatin1Char('/')) && entryName(e).compare(folder, Qt::CaseInsensitive) == 0)
            return entryName(e);
    // Reached only when no folder matches. Callers ask after hasFolder, so CD gets the listing's
    // own spelling.
    return folder;
}

QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 0, QLocale::DataSizeTraditionalFormat);
}

QString secondsText(int seconds)
{
    return seconds == 1 ? QStringLiteral("1 second") : QString::number(seconds) + QStringLiteral(" seconds");
}

const QString kNothingKept = QStringLiteral(" The download was stopped and nothing of it was kept.");

} // namespace

Frm_Connessione_Remota2::Frm_Connessione_Remota2(QWidget *parent) : VeldDialog(parent)
{
    setWindowTitle(QStringLiteral("Download Morvane in progress ..."));

    // The connection boxes are never shown.
    Nome_Host = new QComboBox(this);
    // connetti reads host, user and password from these boxes, so they must be filled before it is
    // called.
    Nome_Host->setEditable(true);
    Nome_Host->hide();
    user_id = new QLineEdit(this);
    user_id->hide();
    password = new QLineEdit(this);
    password->setEchoMode(QLineEdit::Password);
    password->hide();

    auto *host = new QLabel(QStringLiteral("Host Space"), this);
    Remoto = new QListWidget(this);
    auto *replies = new QLabel(QStringLiteral("Server Replies"), this);
    Info = new QLabel(QStringLiteral("Inactive link."), this);
    Info->setWordWrap(true);
    Info->setFrameShape(QFrame::StyledPanel);
    lblSecurity = new QLabel(this);
    lblProgress = new QLabel(this);
    lblProgress->setStyleSheet(QStringLiteral("color: red"));
    Prog_Etichetta = new QLabel(this);
    Prog_Etichetta->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    Prog_Etichetta->hide();
    cmdAnnulla = new QPushButton(QStringLiteral("Close"), this);
    createHelpButton(QStringLiteral("Help"));
    cmdHelp->hide(); // outside the visible area: F1 reaches it

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(host);
    layout->addWidget(Remoto);
    layout->addWidget(replies);
    layout->addWidget(Info);
    layout->addWidget(lblSecurity);
    layout->addWidget(Prog_Etichetta);
    layout->addWidget(lblProgress);
    layout->addWidget(cmdAnnulla, 0, Qt::AlignRight);

    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &Frm_Connessione_Remota2::Timer2_Timer);

    m_inet = new ftp::FtpTransfer(this);
    connect(m_inet, &ftp::TransferControl::StateChanged, this,
            &Frm_Connessione_Remota2::Inet1_StateChanged);
    connect(cmdAnnulla, &QPushButton::clicked, this, &Frm_Connessione_Remota2::cmdAnnulla_Click);
}

Frm_Connessione_Remota2::~Frm_Connessione_Remota2()
{
    unloadState();
}

void Frm_Connessione_Remota2::cmdHelp_Click()
{
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_File Send Web.htm"),
              QStringLiteral("Help - Publish on the Internet"), QStringLiteral("False"));
}

void Frm_Connessione_Remota2::connetti()
{
    Stall_Seconds = 0;
    m_inet->setURL(Nome_Host->currentText());
    m_inet->setUserName(user_id->text());
    m_inet->setPassword(password->text());
    m_inet->setProtocol(ftp::TransferControl::icFTP);
    security.applyTo(*m_inet);
    lblSecurity->setText(security.shownText());

    // Bytes received and files queued count for this run alone; the limits in Aggiorna_Contatore
    // and withinFileLimit read them.
    m_queue.clear();
    m_receivedBytes = 0;
    m_filesQueued = 0;
    // A setting that names no host reaches no server: told, not offered again.
    if (const QString problem = webSpaceHostProblem(Nome_Host->currentText()); !problem.isEmpty()) {
        // Deferred to the event loop, so the message and the closing come after connetti has
        // returned to its caller.
        QTimer::singleShot(0, this, [this, problem] {
            giveUp(QStringLiteral("The template \"") + OrigWebsite
                   + QStringLiteral("\" could not be downloaded: the settings name no template server. ") + problem);
        });
        return;
    }
    // The template's name comes from the open website's title: it may only name
    // one folder of the catalogue.
    if (!ftp::isSafeRemoteName(OrigWebsite) || OrigWebsite.endsWith(QLatin1Char('/'))) {
        // An unsafe name, or one ending in "/", leads to the reconnect window, as a failed
        // connection would.
        QTimer::singleShot(0, this, [this] { finish(false); });
        return;
    }
    const QString catalogue =
        Read_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"),
                             kTemplateCatalogueFolderSetting, QString())
            .trimmed();
    // The catalogue folder is optional; without it, the template's folder is entered from the
    // server's starting folder.
    if (!catalogue.isEmpty())
        m_queue.append({QStringLiteral("CD ") + catalogue, Step::Cd});
    m_queue.append({QStringLiteral("CD ") + OrigWebsite, Step::Cd});
    m_queue.append({QStringLiteral("DIR"), Step::RootListing});
    Aggiorna_Contatore();
}

void Frm_Connessione_Remota2::setProgress(const QString &text)
{
    // A new progress text means a new command, which starts its own stall count.
    if (lblProgress->text() != text)
        Stall_Seconds = 0;
    lblProgress->setText(text);
}

void Frm_Connessione_Remota2::Aggiorna_Contatore()
{
    // Only one command runs at a time. The next is sent only after a reply, an error or a
    // disconnect clears m_running.
    if (m_ended || m_running)
        return;
    if (m_queue.isEmpty()) {
        finish(true);
        return;
    }
    const Command next = m_queue.first();
    // A GET shows its remote name, not the local path.
    const qsizetype blank = next.text.indexOf(QLatin1Char(' '), 6);
    setProgress(blank >= 0 ? next.text.left(blank + 1) : next.text);
    if (m_queue.size() > 10) {
        Prog_Etichetta->setText(QStringLiteral("Please wait.."));
        Prog_Etichetta->show();
    }
    // A file may take what is left of the whole; a listing what its entries may.
    m_inet->setReplyLimit(next.step == Step::Get ? qMin(maxFileBytes, maxTotalBytes - m_receivedBytes)
                                                 : qint64(maxEntries) * kListingBytesPerEntry);
    // A refused command stays queued, and the run ends through the reconnect window.
    if (!m_inet->Execute(next.text)) {
        finish(false);
        return;
    }
    // The command leaves the queue only once sent. m_current keeps it for the reply and for the
    // error messages.
    m_queue.removeFirst();
    m_current = next;
    m_running = true;
}

void Frm_Connessione_Remota2::Inet1_StateChanged(int state)
{
    if (m_ended)
        return;
    switch (state) {
    case 1: Info->setText(QStringLiteral("Wait for search of the Host..")); break;
    case 2: Info->setText(QStringLiteral("Name of Host resolved..")); break;
    case 3: Info->setText(QStringLiteral("Connecting..")); break;
    case 4: Info->setText(QStringLiteral("Connected.")); break;
    case 5:
    case 6:
    case 7: Info->setText(QStringLiteral("Waiting for reply from Server..")); break;
    case 8: Info->setText(QStringLiteral("Reply received..")); break;
    case 9: Info->setText(QStringLiteral("Disconnecting from the Server..")); break;
    case 10:
        Info->setText(QStringLiteral("Disconnected"));
        // A disconnect ends the run whatever is still queued. After a complete run m_ended already
        // holds, so this event is dropped above.
        m_running = false;
        finish(false);
        break;
    case 11:
        Info->setText(QStringLiteral("The server signalled an error!"));
        // A refused or lost command: the template cannot be complete.
        m_running = false;
        requestFailed();
        break;
    case 12: {
        Info->setText(QStringLiteral("Connected."));
        setProgress(QString());
        m_running = false;
        if (m_current.step == Step::Get) {
            try {
                // The downloaded file's size on disk counts toward the total that later GETs may
                // use. A file that cannot be measured adds nothing.
                m_receivedBytes += files::fileSize(m_current.local);
            } catch (const FileError &) {
            }
        }
        QString reply;
        // The reply is read in pieces of 1024 until an empty one. Line feeds are removed so
        // riempi_lista splits on carriage returns alone.
        for (QString piece = m_inet->GetChunk(1024); !piece.isEmpty(); piece = m_inet->GetChunk(1024))
            reply += piece;
        reply.remove(QLatin1Char('\n'));
        riempi_lista(reply);
        // riempi_lista may have put new commands in front, so the next one sent follows from the
        // listing just read.
        Aggiorna_Contatore();
        break;
    }
    default: break;
    }
}

QList<Frm_Connessione_Remota2::Command>
Frm_Connessione_Remota2::ricevo_cartella(const QStringList &entries, const QString &localFolder)
{
    QList<Command> gets;
    for (const QString &name : entries) {
        // Folders, unsafe names, Thumbs.db and types other than a website's are skipped. The local
        // path is kept in the command for the size count and the messages.
        if (name.endsWith(QLatin1Char('/')) || !ftp::isSafeRemoteName(name)
            || name.toUpper() == QStringLiteral("THUMBS.DB") || !isWebsiteFileName(name))
            continue;
        gets.append({QStringLiteral("GET ") + name + QLatin1Char(' ') + localFolder + name, Step::Get,
                     localFolder + name});
    }
    return gets;
}

void Frm_Connessione_Remota2::riempi_lista(const QString &strData)
{
    const Step step = m_current.step;
    if (step == Step::Cd || step == Step::Cdup || step == Step::Get)
        return;
    QStringList entries;
    for (const QString &line : strData.split(QLatin1Char('\r'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1Char('.')))
            entries << line;
    // A listing longer than maxEntries ends the run through giveUp before any of it is queued.
    if (!withinEntryLimit(entries.size()))
        return;
    m_listing = entries;
    Remoto->clear();
    for (const QString &entry : entries)
        Remoto->addItem(ftp::shownRemoteName(entry));

    const QString root = Install_Root + Website + QLatin1Char('\\');
    QList<Command> next;
    switch (step) {
    case Step::RootListing:
        // The root decides whether this is a template at all: it must hold at least one page file.
        for (const QString &e : entries)
            if (!e.endsWith(QLatin1Char('/')) && isPageFileName(e))
                bPag = true;
        // Receive_Website puts its commands in front itself, so this case returns before the
        // shared step at the end.
        cmdSel_Click();
        return;
    case Step::MediaListing: {
        const bool img = hasFolder(entries, QStringLiteral("img"));
        const bool audio = hasFolder(entries, QStringLiteral("audio"));
        if (img) {
            next.append({QStringLiteral("CD ") + folderName(entries, QStringLiteral("img")), Step::Cd});
            next.append({QStringLiteral("DIR"), Step::ImgListing});
            // CDUP back to media is needed only when audio still follows. With both folders the
            // queue becomes CD img, DIR, CDUP, CD audio, DIR, and the img listing later puts its
            // GETs before that CDUP.
            if (audio)
                next.append({QStringLiteral("CDUP"), Step::Cdup});
        }
        if (audio) {
            next.append({QStringLiteral("CD ") + folderName(entries, QStringLiteral("audio")), Step::Cd});
            next.append({QStringLiteral("DIR"), Step::AudioListing});
        }
        break;
    }
    case Step::ImgListing:
        bMediaImg = true;
        bRicevoImg = true;
        next = ricevo_cartella(entries, root + QStringLiteral("media\\img\\"));
        if (!withinFileLimit(next.size()))
            return;
        break;
    case Step::AudioListing:
        bMediaAudio = true;
        bRicevoAudio = true;
        next = ricevo_cartella(entries, root + QStringLiteral("media\\audio\\"));
        if (!withinFileLimit(next.size()))
            return;
        break;
    default: break;
    }
    // Putting new commands in front keeps the walk depth first: a folder's files are fetched
    // before the commands queued after it.
    m_queue = next + m_queue;
}

void Frm_Connessione_Remota2::cmdSel_Click()
{
    if (!bPag) {
        // No page: this is not a template.
        finish(false);
        return;
    }
    Receive_Website();
}

void Frm_Connessione_Remota2::Receive_Website()
{
    const QStringList entries = m_listing;
    bRicevoPag = true;
    // Root files come before the CD into media, so they are fetched while the server is still in
    // the template's folder.
    QList<Command> next = ricevo_cartella(entries, Install_Root + Website + QLatin1Char('\\'));
    if (!withinFileLimit(next.size()))
        return;
    if (hasFolder(entries, QStringLiteral("media"))) {
        next.append({QStringLiteral("CD ") + folderName(entries, QStringLiteral("media")), Step::Cd});
        next.append({QStringLiteral("DIR"), Step::MediaListing});
    }
    m_queue = next + m_queue;
}

void Frm_Connessione_Remota2::Timer2_Timer()
{
    // An empty progress text means no command is running, so no stall is counted.
    if (m_ended || lblProgress->text().isEmpty())
        return;
    // A large file takes long: what counts is how long nothing has arrived.
    const qint64 moved = m_inet->bytesMoved();
    // Any movement of bytes restarts the count; each silent tick adds one second.
    if (moved != m_bytesSeen) {
        m_bytesSeen = moved;
        Stall_Seconds = 0;
    } else {
        ++Stall_Seconds;
    }
    // Words, or nothing while things arrive.
    if (hasMainForm())
        mainForm().StatusBar1->setPanelText(
            1, Stall_Seconds == 0 ? QString()
                                  : QStringLiteral("Nothing has arrived from the template server for ")
                                        + secondsText(Stall_Seconds) + u'.');
    // After stallLimit silent ticks, the run ends through the reconnect window with that cause.
    // The count is reset first.
    if (Stall_Seconds >= stallLimit) {
        Stall_Seconds = 0;
        // Said as it is; trying again soon may well mend it.
        reportUnreachable(QStringLiteral("The template server stopped sending: nothing arrived for ")
                          + secondsText(stallLimit) + u'.');
    }
}

void Frm_Connessione_Remota2::finish(bool complete)
{
    if (m_ended)
        return;
    // A complete run accepts with bConferma set. An incomplete one goes to the reconnect window
    // with no cause given.
    if (complete) {
        m_ended = true;
        bConferma = true;
        unloadState();
        done(QDialog::Accepted);
        return;
    }
    reportUnreachable();
}

void Frm_Connessione_Remota2::reportUnreachable(const QString &cause)
{
    if (m_ended)
        return;
    // Marked as ended before the modal reconnect window opens, so timer ticks and transfer events
    // during it do nothing.
    m_ended = true;
    Timer2->stop();
    hide();
    frmReconnect reconnect(parentWidget());
    if (!cause.isEmpty())
        reconnect.setCause(cause);
    ui().showModal(&reconnect, QStringLiteral("frmReconnect"));
    bConferma = false;
    if (hasMainForm())
        mainForm().Titolo->setText(OrigWebsite);
    unloadState();
    done(QDialog::Rejected);
}

void Frm_Connessione_Remota2::abandon(const QString &risultato)
{
    // Only the first ending records the result and the title. The flags are cleared on every call.
    if (!m_ended) {
        m_ended = true;
        bConferma = false;
        sRisultato = risultato;
        if (hasMainForm())
            mainForm().Titolo->setText(OrigWebsite);
    }
    unloadState();
}

void Frm_Connessione_Remota2::giveUp(const QString &why)
{
    if (m_ended)
        return;
    // abandon marks the run as ended before the message box, so nothing else can end it while the
    // box is open.
    abandon(QStringLiteral("CANCEL"));
    hide();
    MsgBox(why, mb::Exclamation | mb::OKOnly);
    done(QDialog::Rejected);
}

bool Frm_Connessione_Remota2::withinFileLimit(qsizetype added)
{
    // Files are counted across every folder of the run, so the limit holds for the whole template.
    m_filesQueued += int(added);
    return withinEntryLimit(m_filesQueued);
}

bool Frm_Connessione_Remota2::withinEntryLimit(qsizetype count)
{
    if (count <= maxEntries)
        return true;
    tooManyEntries();
    return false;
}

void Frm_Connessione_Remota2::tooManyEntries()
{
    giveUp(QStringLiteral("The template \"") + OrigWebsite + QStringLiteral("\" on the server holds more than ")
           + QString::number(maxEntries) + QStringLiteral(" files: no template has that many.") + kNothingKept);
}

void Frm_Connessione_Remota2::requestFailed()
{
    using F = ftp::TransferControl::Failure;
    const F failure = m_inet->lastFailure();
    const QString tmpl = QStringLiteral("The template \"") + OrigWebsite + QStringLiteral("\"");
    switch (failure) {
    case F::TooLarge:
        if (m_current.step != Step::Get) {
            tooManyEntries(); // a listing longer than its entries may be
        } else if (m_inet->replyLimit() < maxFileBytes) {
            giveUp(tmpl + QStringLiteral(" on the server is larger than ") + sizeText(maxTotalBytes)
                   + QStringLiteral(" in all: no template is that large.") + kNothingKept);
        } else {
            giveUp(QStringLiteral("The template server sent more than ") + sizeText(maxFileBytes)
                   + QStringLiteral(" for the file \"") + files::fileNameOf(m_current.local)
                   + QStringLiteral("\" of the template \"") + OrigWebsite
                   + QStringLiteral("\": no file of a template is that large.") + kNothingKept);
        }
        return;
    case F::EncryptionRequired:
        giveUp(tmpl + QStringLiteral(" could not be downloaded: the template server accepts encrypted "
                                     "connections only (TLS), and its settings ask for plain FTP."));
        return;
    default:
        break;
    }
    const QString reply = m_inet->serverReply();
    // Failures that cannot pass on a retry end with a message; the others offer the reconnect
    // window.
    if (!mayPassOnRetry(failure, reply)) {
        // Told as the publishing window tells it; trying again would end the same way.
        giveUp(tmpl + QStringLiteral(" could not be downloaded. ") + FtpCommandStack::causeOf(*m_inet, m_current.text));
        return;
    }
    if (reply.startsWith(u'4'))
        reportUnreachable(QStringLiteral("The template server is busy: it answered \"") + reply + QStringLiteral("\"."));
    else if (failure == F::Other)
        reportUnreachable(); // nothing more is known
    else
        reportUnreachable(FtpCommandStack::causeOf(*m_inet, m_current.text));
}

bool Frm_Connessione_Remota2::mayPassOnRetry(ftp::TransferControl::Failure failure, const QString &serverReply)
{
    using F = ftp::TransferControl::Failure;
    switch (failure) {
    // Silence, a lost line or an unavailable server may pass on a retry. Under Other, a "421"
    // reply passes and a "550" does not.
    case F::NotAnswering:
    case F::ConnectionLost:
    case F::ServerUnavailable:
        return true;
    case F::Other:
        // FTP's 4xx replies say that the same request may succeed later; with
        // no reply at all, it may have been the line.
        return serverReply.isEmpty() || serverReply.startsWith(u'4');
    default:
        return false;
    }
}

void Frm_Connessione_Remota2::cmdAnnulla_Click()
{
    abandon(QStringLiteral("CANCEL"));
    done(QDialog::Rejected);
}

void Frm_Connessione_Remota2::Form_QueryUnload(bool)
{
    abandon(QStringLiteral("CANCEL"));
}

QString Frm_Connessione_Remota2::fCaricaSoloCartella()
{
    if (percorso_PRJ.isEmpty())
        return QString();
    percorso_PRJ = files::withBackslash(percorso_PRJ);
    // The callback moves the progress window's bar when that window is loaded, and lets events run
    // between steps.
    const ExportOutcome outcome = writeReleaseFolder(percorso_PRJ, Website, OrigWebsite, [](int value) {
        if (frmProgress::isLoaded())
            frmProgress::instance()->ProgressBar1->setValue(value);
        DoEvents();
    });
    // A failed write is thrown as ExportCopyError. An empty answer only means no folder was set.
    if (!outcome.ok)
        throw ExportCopyError(outcome.failure);
    return outcome.folder;
}

void Frm_Connessione_Remota2::unloadState()
{
    Timer2->stop();
    // The first panel counted this download's stalled seconds: they end with it.
    if (hasMainForm())
        mainForm().StatusBar1->setPanelText(1, QString());
    bMediaAudio = false;
    bMediaImg = false;
    bRicevoAudio = false;
    bRicevoImg = false;
}

} // namespace veld
