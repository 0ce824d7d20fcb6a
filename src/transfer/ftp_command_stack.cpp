/*
 * Drives an FTP transfer control through chains of commands kept on a stack whose end runs next,
 * one command at a time. connetti, Send_Website and deleteWebsite each push a chain and start it;
 * every completion or failure reported through StateChanged leads to Aggiorna_Contatore, which
 * runs the next command until the stack is empty and endChain reports the chain that was running.
 * Each command carries a kind and a group; CD and CDUP keep m_remotePath and a per-group depth so
 * that a folder that fails can be abandoned and left again. Failures are collected into lists of
 * missing files and undeleted entries that make up the texts shown to the user.
 */
#include "transfer/ftp_command_stack.h"

#include "platform/files/win_files.h"

namespace veld {

namespace {

const QString kConnected = QStringLiteral("Connected.");
const QString kServerError = QStringLiteral("The server signalled an error!");
const QString kNotWrittenHere = QStringLiteral("A file that arrived could not be written on this computer");

QString afterWord(const QString &command)
{
    // The text after the first blank: "CD media" gives "media"; "DIR" has no blank and gives an
    // empty text.
    const qsizetype blank = command.indexOf(u' ');
    return blank < 0 ? QString() : command.mid(blank + 1);
}

// Failures after which nothing more of a chain can reach the server.
bool losesTheConnection(ftp::TransferControl::Failure failure)
{
    using F = ftp::TransferControl::Failure;
    // LoginRefused and FolderMissing are not in the list, so after them the chain goes on or ends
    // by its own rules.
    return failure == F::ConnectionLost || failure == F::NotAnswering || failure == F::ConnectionRefused
        || failure == F::HostNotFound || failure == F::ServerUnavailable;
}

// A refusal to enter a folder that says the folder is not there.
bool saysMissing(const QString &reply)
{
    const QString r = reply.toLower();
    for (const char *words : {"no such", "not found", "not exist", "doesn't exist", "not a directory"})
        if (r.contains(QLatin1String(words)))
            return true;
    return false;
}

// A sentence of a cause carried on after a colon.
QString carriedOn(const QString &cause)
{
    // Lowercases only the first letter, so "The connection…" reads on as "…not completed: the
    // connection…".
    return cause.isEmpty() ? cause : cause.at(0).toLower() + cause.mid(1);
}

bool isMediaFolderEntry(const QString &entry)
{
    // Only these four folders are entered when deleting; any other folder on the server is left
    // alone.
    return entry == QStringLiteral("media/") || entry == QStringLiteral("audio/")
        || entry == QStringLiteral("img/") || entry == QStringLiteral("video/");
}

} // namespace

FtpCommandStack::FtpCommandStack(ftp::TransferControl &control, QObject *parent)
    : QObject(parent)
    , m_control(control)
{
    connect(&m_control, &ftp::TransferControl::StateChanged, this, &FtpCommandStack::onStateChanged);
}

bool FtpCommandStack::Is_Busy() const
{
    // Busy while this stack's own command runs or while the control still executes one it did not
    // start.
    return m_running || m_control.StillExecuting();
}

void FtpCommandStack::connetti(const QString &host, const QString &user, const QString &password,
                               const QString &folder)
{
    // A call while busy is ignored without notice.
    if (Is_Busy())
        return;
    Command_Stack.clear();
    bInvioInCorso = false;
    bCancellaSito = false;
    m_chainFailed = false;
    m_lost = false;
    m_chainCause.clear();
    m_siteFolder = folder;
    m_remotePath.clear();
    m_groupDepth.clear();
    Cause.clear();
    cmdSelEnabled = cmdUpdateEnabled = cmdDeselEnabled = false;
    // A new connection from the login folder, whatever an earlier attempt left.
    m_control.Reset();
    m_control.setURL(host);
    m_control.setUserName(user);
    m_control.setPassword(password);
    m_control.setProtocol(ftp::TransferControl::icFTP);
    // Marks this chain as the connection chain; endChain then emits connectFinished instead of an
    // upload or delete result.
    m_connecting = true;
    // The listing of the site's folder follows, so that Update is offered when
    // a website was published there before.
    push({QStringLiteral("DIR"), Kind::Listing, 0});
    if (!folder.isEmpty())
        push({QStringLiteral("CD ") + folder, Kind::Cd, 0});
    // Starts the first command of the chain.
    Aggiorna_Contatore();
}

QString FtpCommandStack::causeOf(ftp::TransferControl::Failure failure, const QString &command,
                                 const QString &host, const QString &serverReply,
                                 const QStringList &certificateNames)
{
    using F = ftp::TransferControl::Failure;
    switch (failure) {
    case F::HostNotFound:
        return QStringLiteral("The host could not be found: check its name.");
    case F::ConnectionRefused:
        return QStringLiteral("The host refused the connection: check its name and the port.");
    case F::LoginRefused:
        return QStringLiteral("The user name or password was refused.");
    case F::FolderMissing:
        // Only a CD names a folder to put in the text; any other command gets the general
        // sentence.
        if (!command.startsWith(QStringLiteral("CD ")))
            return QStringLiteral("A folder on the server could not be entered.");
        // An empty reply, or one such as "550 No such file", is told as a missing folder; any
        // other refusal is quoted as given.
        if (serverReply.isEmpty() || saysMissing(serverReply))
            return QStringLiteral("The folder \"") + afterWord(command) + QStringLiteral("\" does not exist on the server.");
        return QStringLiteral("The folder \"") + afterWord(command) + QStringLiteral("\" could not be entered: the server answered \"")
             + serverReply + u'"';
    case F::NoEncryption:
        return QStringLiteral("The server offers no encryption (TLS).");
    case F::CertificateRefused:
        return QStringLiteral("The server's certificate was refused: no authority this computer trusts vouches "
                              "for it. For a server with a certificate of its own, give that certificate as the "
                              "CA file.");
    case F::NotAnswering:
        return QStringLiteral("The server stopped answering.");
    case F::ConnectionLost:
        return QStringLiteral("The connection to the server was lost.");
    case F::EncryptionRequired:
        return QStringLiteral("The server accepts encrypted connections only (TLS): untick \"Plain FTP, not "
                              "encrypted\" in the account.");
    case F::HostNameMismatch: {
        QStringList names;
        // Each name is quoted and they are joined by " and ": names a and b give "\"a\" and
        // \"b\"".
        for (const QString &name : certificateNames)
            names << u'"' + name + u'"';
        return QStringLiteral("The server's certificate is made out to ") + names.join(QStringLiteral(" and "))
             + QStringLiteral(", not to the host \"") + host
             + QStringLiteral("\" as typed. Type as the host a name the certificate is made out to (on shared "
                              "hosting, the name of the provider's server).");
    }
    case F::TooLarge:
        return QStringLiteral("The server sent more than this program takes in for one file or listing.");
    case F::NotFtpServer:
        return QStringLiteral("Something other than an FTP server answers at this host and port: it greeted with \"")
             + serverReply + QStringLiteral("\". Check the host and the port.");
    case F::NotFtpReply:
        return QStringLiteral("The server answered \"") + serverReply + QStringLiteral("\", which is not an FTP reply.");
    case F::DataConnectionRefused:
        return QStringLiteral("The server refused the data connection (the one that carries listings and files), "
                              "or cut it off as soon as it was opened.")
             + (serverReply.isEmpty() ? QString() : QStringLiteral(" It answered: \"") + serverReply + u'"');
    case F::LocalWriteFailed:
        return kNotWrittenHere + u'.';
    case F::ServerUnavailable:
        return QStringLiteral("The server is not available now and closed the connection: it answered \"") + serverReply
             + QStringLiteral("\". Try again later.");
    case F::None:
    case F::Other:
        break;
    }
    // None, Other and any failure not handled above: the server's reply when there is one, else an
    // empty cause.
    if (!serverReply.isEmpty())
        return QStringLiteral("The server answered: \"") + serverReply + u'"';
    return QString();
}

QString FtpCommandStack::causeOf(const ftp::TransferControl &control, const QString &command)
{
    // The local detail is added only when the control reports one; otherwise the general sentence
    // is used.
    if (control.lastFailure() == ftp::TransferControl::Failure::LocalWriteFailed && !control.localProblem().isEmpty())
        return kNotWrittenHere + QStringLiteral(": ") + control.localProblem();
    return causeOf(control.lastFailure(), command, control.URL(), control.serverReply(), control.certificateNames());
}

QString FtpCommandStack::shownInfo() const
{
    // The cause, when there is one, goes on a second line under the state text.
    return Cause.isEmpty() ? Info : Info + u'\n' + Cause;
}

void FtpCommandStack::Disconnect()
{
    Command_Stack.clear();
    m_connecting = false;
    bInvioInCorso = false;
    bCancellaSito = false;
    cmdSelEnabled = cmdUpdateEnabled = cmdDeselEnabled = false;
    Remoto.clear();
    lblProgress.clear();
    // The stack is emptied first, so when CLOSE completes, Aggiorna_Contatore finds nothing left
    // and endChain reports no chain. m_running is true only when the control took the command.
    m_running = m_control.Execute(QStringLiteral("CLOSE"));
    if (m_running)
        m_current = {QStringLiteral("CLOSE"), Kind::Plain, 0};
    emit changed();
}

int FtpCommandStack::N_File_Cartella(const QString &percorso)
{
    return int(files::list(files::withBackslash(percorso)).size());
}

bool FtpCommandStack::Send_Website(const QString &stagingFolder, const QHash<QString, QString> &sourceOf)
{
    // Refuses while a command runs, when not connected, or while a chain still waits on the stack.
    if (Is_Busy() || !isConnected() || !Command_Stack.isEmpty())
        return false;
    bInvioInCorso = true;
    bCancellaSito = false;
    nCartelleMedia = 0;
    m_chainFailed = false;
    // Emptied here; each SEND adds to it only when its reply completes.
    m_confirmed = ChangeList();
    m_failures.clear();
    m_missing.clear();
    m_lost = false;
    m_chainCause.clear();
    m_groupDepth.clear();
    const QString staging = files::withBackslash(stagingFolder);
    // Pushed in the reverse of their running order: the top, then media\img,
    // media\audio, media\video, and one listing at the end.
    push({QStringLiteral("DIR"), Kind::Listing, 0});
    // Groups 1 to 4 keep each folder's commands apart, so a folder that cannot be entered drops
    // only its own files; DIR keeps group 0.
    invio_cartella(staging, SiteFolder::Video, 4, sourceOf);
    invio_cartella(staging, SiteFolder::Audio, 3, sourceOf);
    invio_cartella(staging, SiteFolder::Img, 2, sourceOf);
    // Pushed after the media folders but run before them, and only when at least one of them had
    // files to send.
    if (nCartelleMedia > 0)
        push({QStringLiteral("MKDIR media"), Kind::Mkdir, 0});
    invio_cartella(staging, SiteFolder::Top, 1, sourceOf);
    Prog_Etichetta.clear();
    Aggiorna_Contatore();
    return true;
}

void FtpCommandStack::invio_cartella(const QString &staging, SiteFolder folder, int group,
                                     const QHash<QString, QString> &sourceOf)
{
    const QString sub = siteFolderPath(folder);
    // The top folder has an empty sub-path and uses the staging folder itself; any other folder
    // has its sub-path and a backslash appended.
    const QString local = sub.isEmpty() ? staging : staging + sub + u'\\';
    // A folder without files pushes nothing, not even its CD commands.
    if (N_File_Cartella(local) < 1)
        return;
    QStringList names = files::list(local);
    names.removeIf([](const QString &name) {
        // Thumbs.db in any letter case, and names with ç, § or a blank, are not sent; a blank
        // would split the name that SEND's last section carries.
        return name.toUpper() == QStringLiteral("THUMBS.DB") || name.contains(u'ç') || name.contains(u'§')
            || name.contains(u' ');
    });
    if (names.isEmpty())
        return;
    // The last part of the sub-path: a sub-path "a\b" gives "b".
    const QString part = sub.mid(sub.lastIndexOf(u'\\') + 1);
    if (folder != SiteFolder::Top) {
        // Pushed first, so they run last: after the files, two levels are climbed back out of
        // media and the folder.
        push({QStringLiteral("CDUP"), Kind::Cdup, group});
        push({QStringLiteral("CDUP"), Kind::Cdup, group});
    }
    // Pushed from the last name to the first, so the files are sent in listed order.
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        const QString &name = names.at(i);
        // A top-level file is recorded under the name sourceOf maps it to, or under its own name
        // when it is not mapped.
        const QString indexName = folder == SiteFolder::Top ? sourceOf.value(name, name) : name;
        push({QStringLiteral("SEND ") + local + name + u' ' + name, Kind::Send, group, folder, indexName});
    }
    if (folder != SiteFolder::Top) {
        ++nCartelleMedia;
        push({QStringLiteral("CD ") + part, Kind::Cd, group});
        push({QStringLiteral("MKDIR ") + part, Kind::Mkdir, group});
        // They run as CD media, MKDIR part, CD part. A failed MKDIR does not count, because the
        // folder may already exist; the CD decides.
        push({QStringLiteral("CD media"), Kind::Cd, group});
    }
}

bool FtpCommandStack::deleteWebsite()
{
    if (Is_Busy() || !isConnected() || !Command_Stack.isEmpty())
        return false;
    bInvioInCorso = false;
    bCancellaSito = true;
    m_chainFailed = false;
    m_failures.clear();
    m_missing.clear();
    m_notDeleted.clear();
    m_lost = false;
    m_chainCause.clear();
    m_tried.clear();
    m_groupDepth.clear();
    // Only a listing is pushed; its reply builds the delete commands of this folder (see
    // onStateChanged).
    push({QStringLiteral("DIR"), Kind::Listing, 0});
    Aggiorna_Contatore();
    return true;
}

void FtpCommandStack::Build_Delete_Commands(const QString &listing)
{
    // The path below the site's folder: ["media","img"] gives "media/img"; at the top it is empty,
    // so paths begin with "/".
    const QString current = m_remotePath.join(u'/');
    QStringList folders, names;
    for (const QString &entry : listingLines(listing)) {
        // Entries that ftp::isSafeRemoteName rejects are neither deleted nor entered.
        if (!ftp::isSafeRemoteName(entry))
            continue;
        const QString path = current + u'/' + entry;
        // Each path is taken only once in a pass, so an entry listed again is not deleted or
        // entered twice.
        if (m_tried.contains(path))
            continue;
        m_tried.insert(path);
        if (entry.endsWith(u'/')) {
            if (!isMediaFolderEntry(entry))
                continue;
            // Each folder of a website has a name of its own: one named like a
            // folder the pass is in is that folder listed inside itself again,
            // and following it would never end.
            if (m_remotePath.contains(entry.chopped(1))) {
                m_notDeleted << here(entry)
                                    + QStringLiteral(" (not entered: it is listed inside a folder of the same name, "
                                                     "as when a server lists a folder inside itself)");
                m_chainFailed = true;
                continue;
            }
            folders << entry;
        } else {
            names << entry;
        }
    }
    // Folders after the files; each folder's own content is listed when it is entered.
    for (qsizetype i = folders.size() - 1; i >= 0; --i) {
        const QString name = folders.at(i).chopped(1);
        // A fresh group per folder, so failing to enter one drops only that folder's commands.
        const int group = ++m_nextGroup;
        // They run as CD name, DIR (whose reply pushes the folder's own deletes, which run next),
        // CDUP, then RMDIR from the parent; current is kept for naming what was not removed.
        push({QStringLiteral("RMDIR ") + name, Kind::Rmdir, group, SiteFolder::Top, {}, current});
        push({QStringLiteral("CDUP"), Kind::Cdup, group});
        push({QStringLiteral("DIR"), Kind::Listing, group});
        push({QStringLiteral("CD ") + name, Kind::Cd, group});
    }
    for (qsizetype i = names.size() - 1; i >= 0; --i)
        Push_Listing_Entry(names.at(i));
}

void FtpCommandStack::Push_Listing_Entry(const QString &entry)
{
    // Names with a blank, domain.txt and dominio.txt are never deleted.
    if (entry.contains(u' ') || entry == QStringLiteral("domain.txt") || entry == QStringLiteral("dominio.txt"))
        return;
    push({QStringLiteral("DELETE ") + entry, Kind::Delete, 0, SiteFolder::Top, {}, m_remotePath.join(u'/')});
}

QStringList FtpCommandStack::listingLines(const QString &reply)
{
    QStringList lines;
    for (QString line : reply.split(u'\n')) {
        line.remove(u'\r');
        // Empty lines, cgi-bin/, dominio.txt, entries containing "./", and ftpquota entries are
        // left out of every listing.
        if (line.isEmpty() || line == QStringLiteral("cgi-bin/") || line == QStringLiteral("dominio.txt")
            || line.contains(QStringLiteral("./")) || line.contains(QStringLiteral("ftpquota")))
            continue;
        lines << line;
    }
    return lines;
}

void FtpCommandStack::riempi_lista(const QString &strData)
{
    // Only listings come here: an empty one is an empty folder.
    Remoto = listingLines(strData);
    cmdUpdateEnabled = false;
    // Update is offered only for the listing of the site's own folder, when an entry contains
    // "index.htm" (which also matches "index.html").
    if (isConnected() && m_remotePath.isEmpty()) {
        for (const QString &entry : Remoto) {
            if (entry.contains(QStringLiteral("index.htm"))) {
                cmdUpdateEnabled = true;
                break;
            }
        }
    }
}

void FtpCommandStack::Aggiorna_Contatore()
{
    // An empty stack is where each chain ends, including right after its last reply.
    if (Command_Stack.isEmpty()) {
        endChain();
        return;
    }
    // The stack's end is the next command to run.
    const Command c = Command_Stack.takeLast();
    QString shown = c.text;
    if (c.kind == Kind::Send) {
        const QString local = afterWord(c.text);
        // Only the remote name is shown: "SEND C:\s\a.htm a.htm" shows "SEND a.htm".
        shown = QStringLiteral("SEND ") + local.mid(local.lastIndexOf(u' ') + 1);
    }
    lblProgress = shown;
    // Set once ten or more commands are waiting, and cleared only when the chain ends.
    if (Command_Stack.size() >= 10)
        Prog_Etichetta = QStringLiteral("Please wait..");
    m_current = c;
    // Only a listing takes bytes in; it may take what its entries may.
    m_control.setReplyLimit(c.kind == Kind::Listing ? qint64(maxEntries) * kListingBytesPerEntry : -1);
    m_running = m_control.Execute(c.text);
    if (!m_running) {
        // The connection is gone: nothing more of this chain can run.
        Command_Stack.append(c);
        Info = kServerError;
        noteCause(causeOf(ftp::TransferControl::Failure::ConnectionLost, c.text));
        giveUpLostChain();
    }
    emit changed();
}

bool FtpCommandStack::commandFailed()
{
    const Command c = m_current;
    switch (c.kind) {
    case Kind::Mkdir:
    case Kind::Plain:
        return false; // a folder that exists already; the CD into it decides
    case Kind::Listing:
        // A failed listing counts only while deleting, because there the folder's content stays
        // unknown; elsewhere it is ignored.
        if (bCancellaSito) {
            m_failures << QStringLiteral("DIR ") + m_remotePath.join(u'/');
            m_notDeleted << here(QString()) + QStringLiteral(" (its content could not be listed)");
            m_chainFailed = true;
        }
        return bCancellaSito;
    case Kind::Send:
    case Kind::Delete:
    case Kind::Rmdir:
        // Recorded as the verb and the last word: "SEND C:\s\a.htm a.htm" gives "SEND a.htm".
        m_failures << c.text.section(u' ', 0, 0) + u' ' + c.text.section(u' ', -1);
        if (c.kind == Kind::Send)
            m_missing << remotePath(c);
        else
            m_notDeleted << removedBy(c);
        m_chainFailed = true;
        return true;
    case Kind::Cd:
    case Kind::Cdup:
        break;
    }
    // A folder that cannot be entered or left: its group is given up, and the
    // folders the group entered are left again, so that nothing lands in the
    // wrong folder and nothing climbs above public_html.
    m_failures << c.text;
    m_chainFailed = true;
    // When a CDUP fails or the site's folder cannot be entered, the current folder is no longer
    // certain, so every waiting command is given up.
    if (c.kind == Kind::Cdup || c.group == 0) {
        dropWaiting();
        return true;
    }
    QVector<Command> kept;
    for (const Command &left : std::as_const(Command_Stack)) {
        // Commands of other groups stay; of this group, sends are counted as missing and folder
        // removals as not deleted, and its other commands are dropped.
        if (left.group != c.group) {
            kept.append(left);
        } else if (left.kind == Kind::Send) {
            m_failures << QStringLiteral("SEND ") + left.text.section(u' ', -1);
            m_missing << remotePath(left);
        } else if (left.kind == Kind::Rmdir) {
            // The folder that could not be entered stays, with what it holds.
            m_failures << left.text;
            m_notDeleted << removedBy(left);
        }
    }
    Command_Stack = kept;
    // Climbs as many levels as the group had entered: if CD media succeeded and CD img failed, the
    // depth is 1 and one CDUP is pushed. Group -1 keeps these CDUPs out of every folder group.
    for (int i = m_groupDepth.value(c.group); i > 0; --i)
        push({QStringLiteral("CDUP"), Kind::Cdup, -1});
    m_groupDepth.remove(c.group);
    return true;
}

QString FtpCommandStack::lostCause() const
{
    // Without a recorded cause, the text of a lost connection is used.
    return carriedOn(m_chainCause.isEmpty() ? causeOf(ftp::TransferControl::Failure::ConnectionLost, QString())
                                            : m_chainCause);
}

QString FtpCommandStack::uploadFailureText() const
{
    // At most 20 names: with 25 missing, 20 are listed, followed by "... and 5 more.".
    constexpr qsizetype kShown = 20;
    const QString nl = QStringLiteral("\r\n");
    // A chain given up is told by the cause that ended it, as the window showed it.
    QString text = m_lost ? QStringLiteral("The publication was not completed: ") + lostCause()
                          : QStringLiteral("The publication was not completed.");
    if (m_missing.isEmpty()) {
        // Used when the chain failed although no file was recorded as missing.
        text += QStringLiteral(" Every file reached the server, but the server refused to change folder afterwards.");
    } else {
        text += nl + QStringLiteral("These files did not reach the server:") + nl
              + m_missing.mid(0, kShown).join(nl);
        if (m_missing.size() > kShown)
            text += nl + QStringLiteral("... and %1 more.").arg(m_missing.size() - kShown);
    }
    // When the chain was lost, its cause already opens the text.
    if (!m_lost && !m_chainCause.isEmpty())
        text += nl + m_chainCause;
    return text + nl
         + (m_lost ? QStringLiteral("Connect again and publish again to send what is missing.")
                   : QStringLiteral("Publish again to send what is missing."));
}

void FtpCommandStack::dropWaiting()
{
    // Taken in running order (the stack runs from its end).
    for (qsizetype i = Command_Stack.size() - 1; i >= 0; --i) {
        const Command &left = Command_Stack.at(i);
        if (left.kind == Kind::Send || left.kind == Kind::Delete || left.kind == Kind::Rmdir)
            m_failures << left.text.section(u' ', 0, 0) + u' ' + left.text.section(u' ', -1);
        if (left.kind == Kind::Send)
            m_missing << remotePath(left);
        else if (left.kind == Kind::Delete || left.kind == Kind::Rmdir)
            m_notDeleted << removedBy(left);
    }
    Command_Stack.clear();
}

void FtpCommandStack::giveUpLostChain()
{
    dropWaiting();
    m_lost = true;
    m_chainFailed = true;
    endChain();
}

void FtpCommandStack::noteCause(const QString &cause)
{
    Cause = cause;
    // The first cause stays for the whole chain; Cause always shows the latest.
    if (m_chainCause.isEmpty())
        m_chainCause = cause;
}

QString FtpCommandStack::here(const QString &name) const
{
    QStringList parts = m_remotePath;
    if (!name.isEmpty())
        parts << name;
    return parts.isEmpty() ? QStringLiteral("the website's folder") : parts.join(u'/');
}

QString FtpCommandStack::removedBy(const Command &command)
{
    const QString name = afterWord(command.text) + (command.kind == Kind::Rmdir ? QStringLiteral("/") : QString());
    // "RMDIR img" at "media" gives "media/img/"; "DELETE a.htm" at the top gives "a.htm".
    return command.at.isEmpty() ? name : command.at + u'/' + name;
}

QString FtpCommandStack::listingTooLong() const
{
    QStringList parts = m_remotePath;
    // The site's folder is put in front, so the text names the folder as seen from the login.
    if (!m_siteFolder.isEmpty())
        parts.prepend(m_siteFolder);
    const QString folder = parts.isEmpty() ? QStringLiteral("the login folder")
                                           : QStringLiteral("the folder \"") + parts.join(u'/') + u'"';
    return QStringLiteral("The server's listing of ") + folder + QStringLiteral(" is longer than ")
         + QString::number(maxEntries) + QStringLiteral(" entries: no website holds that many files, and it was not read.");
}

QString FtpCommandStack::deleteFailureText() const
{
    const QString nl = QStringLiteral("\r\n");
    QString text;
    if (m_lost) {
        // Told by the cause that ended the pass, as the window showed it.
        text = QStringLiteral("The website was not deleted whole: ") + lostCause();
        // When nothing is recorded as not deleted, the lost cause alone is told, with the advice
        // to delete again.
        if (m_notDeleted.isEmpty())
            return text + QStringLiteral(" Connect again and delete it again.");
        text += nl;
    }
    if (m_notDeleted.isEmpty())
        text += QStringLiteral("The website could not be deleted whole from the server.");
    else
        text += QStringLiteral("Some files could not be deleted from the server:") + nl + m_notDeleted.join(nl);
    if (!m_lost && !m_chainCause.isEmpty())
        text += nl + m_chainCause;
    return text;
}

QString FtpCommandStack::remotePath(const Command &send)
{
    QString folder = siteFolderPath(send.folder);
    // Backslashes become slashes so the path reads as on the server.
    folder.replace(u'\\', u'/');
    const QString name = send.text.section(u' ', -1);
    return folder.isEmpty() ? name : folder + u'/' + name;
}

void FtpCommandStack::onStateChanged(int state)
{
    // Disabled at every state change; only a completed reply (state 12) enables them again.
    cmdSelEnabled = false;
    cmdDeselEnabled = false;
    Cause.clear();
    switch (state) {
    case 1:
        Info = QStringLiteral("Wait for search of the Host..");
        break;
    case 2:
        Info = QStringLiteral("Name of Host resolved..");
        break;
    case 3:
        Info = QStringLiteral("Connecting..");
        break;
    case 4:
        Info = kConnected;
        break;
    case 5:
    case 6:
    case 7:
        Info = QStringLiteral("Waiting for reply from Server..");
        break;
    case 8:
        Info = QStringLiteral("Reply received..");
        break;
    case 9:
        Info = QStringLiteral("Disconnecting from the Server..");
        break;
    case 10:
        Info = QStringLiteral("Disconnected");
        m_running = false;
        // After a disconnect the position in the site's folders is unknown, so the path is
        // emptied.
        m_remotePath.clear();
        break;
    case 11:
        m_running = false;
        // A listing that was too large gets the text naming its folder; every other failure gets
        // its cause from the control.
        failed(m_control.lastFailure() == ftp::TransferControl::Failure::TooLarge && m_current.kind == Kind::Listing
                   ? listingTooLong()
                   : causeOf(m_control, m_current.text),
               m_control.lastFailure());
        return;
    case 12: {
        m_running = false;
        const Command c = m_current;
        // While deleting, nothing is shown that the pass may have removed.
        if (bCancellaSito)
            Remoto.clear();
        switch (c.kind) {
        case Kind::Send:
            // A file counts as published only when its SEND completes.
            m_confirmed.add(c.folder, c.indexName);
            break;
        case Kind::Cd:
            if (c.group != 0) { // not the site's folder itself
                m_remotePath.append(afterWord(c.text));
                // The depth per group is what commandFailed climbs back when the group is given
                // up.
                m_groupDepth[c.group] += 1;
            }
            break;
        case Kind::Cdup:
            if (!m_remotePath.isEmpty())
                m_remotePath.removeLast();
            // Counted for every group, -1 included, so the climbs pushed by commandFailed keep the
            // depths even.
            m_groupDepth[c.group] -= 1;
            break;
        default:
            break;
        }
        QString reply;
        // The reply is read in pieces of 1024 characters until an empty piece comes back.
        for (QString piece = m_control.GetChunk(1024); !piece.isEmpty(); piece = m_control.GetChunk(1024))
            reply += piece;
        Info = kConnected;
        cmdSelEnabled = true;
        cmdDeselEnabled = true;
        if (c.kind == Kind::Listing) {
            // Besides the byte limit, the number of entries is checked against maxEntries.
            if (listingLines(reply).size() > maxEntries) {
                // Read no further than a listing may go, as when its bytes are too many.
                failed(listingTooLong(), ftp::TransferControl::Failure::TooLarge);
                return;
            }
            // An empty listing while deleting pushes nothing more, so the pass goes on with what
            // was already waiting.
            if (bCancellaSito && !reply.isEmpty())
                Build_Delete_Commands(reply);
            riempi_lista(reply);
        }
        // Runs the next command, or ends the chain when none is left.
        Aggiorna_Contatore();
        return;
    }
    default:
        break;
    }
    emit changed();
}

void FtpCommandStack::failed(const QString &cause, ftp::TransferControl::Failure failure)
{
    Info = kServerError;
    Cause = cause;
    // While connecting, any failure fails the connection, even a listing failure that
    // commandFailed does not count.
    if (m_connecting)
        m_chainFailed = true;
    const bool counts = commandFailed();
    // A lost connection during the connection chain is not handled as a lost chain; that chain
    // ends by its own rules.
    const bool lost = !m_connecting && losesTheConnection(failure);
    // The chain's cause is that of a failure that counts, not of a folder
    // made before that was there already.
    if ((counts || lost) && m_chainCause.isEmpty())
        m_chainCause = cause;
    if (lost) {
        // Nothing more reaches the server: the rest is given up at once
        // instead of each command waiting for a connection of its own.
        giveUpLostChain();
        return;
    }
    // The site's folder could not be entered; commandFailed has already given up everything that
    // was waiting.
    if (m_current.kind == Kind::Cd && m_current.group == 0) {
        // Not even the site's folder: the connection is of no use.
        endChain();
        return;
    }
    Aggiorna_Contatore();
}

void FtpCommandStack::endChain()
{
    lblProgress.clear();
    Prog_Etichetta.clear();
    // Only one result is emitted, checked in this order: connection, then upload, then delete.
    if (m_connecting) {
        m_connecting = false;
        // Connected only when no command of the chain failed and the control still reports a
        // connection.
        emit connectFinished(!m_chainFailed && isConnected());
    } else if (bInvioInCorso) {
        bInvioInCorso = false;
        emit uploadFinished(!m_chainFailed);
    } else if (bCancellaSito) {
        bCancellaSito = false;
        emit deleteFinished(!m_chainFailed);
    }
    emit changed();
}

} // namespace veld
