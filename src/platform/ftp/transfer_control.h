#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace veld::ftp {

// The FTP client the transfer windows drive through a chain of single commands.
//
// Contract the windows rely on:
// - Execute(command) starts one request and returns at once; it returns false (and
//   queues nothing) while a request still runs, for a command text it does not know,
//   and for an argument holding CR, LF or NUL.
// - StillExecuting() is true from a successful Execute until the request's last
//   state is delivered; inside the handler of that state it is already false, so
//   the handler may start the next command.
// - StateChanged is raised on the control's thread through the event loop, never
//   inside Execute. Every request ends in state 11 (error) or 12 (response
//   completed), except "CLOSE", which ends in state 10 (disconnected). A request
//   that fails, is refused or times out never reports state 12.
// - Commands: "CD " + folder, "CDUP", "DIR", "MKDIR " + folder, "RMDIR " + folder,
//   "DELETE " + name, "SEND " + local path + " " + remote name,
//   "GET " + remote name + " " + local path, "CLOSE". Local paths are Windows-form
//   paths (drive map). Remote names are relative to the current remote folder.
// - Execute() with no arguments lists the current remote folder. It needs an open
//   connection: without one (before the first command, after CLOSE, after a lost
//   connection or a failed login) it returns false, so a window that answers every
//   error with it does not loop on a server it cannot reach.
// - The reply of a listing (read with GetChunk after state 12) has one entry per
//   line, each line ending in CR LF, folders ending in "/"; "." and "..", and
//   names holding "/" or a control character, are never entries, so an empty
//   folder's reply is empty. The replies of the other
//   commands are empty: a caller knows a listing by the command it ran.
//
// The names in a listing come from the server and are handed over as they are:
// a caller that builds a local path or a further command from one must check it
// first with isSafeRemoteName().
class TransferControl : public QObject {
    Q_OBJECT
public:
    enum State {
        ResolvingHost = 1,
        HostResolved = 2,
        Connecting = 3,
        Connected = 4,
        Requesting = 5,
        RequestSent = 6,
        ReceivingResponse = 7,
        ResponseReceived = 8,
        Disconnecting = 9,
        Disconnected = 10,
        Error = 11,
        ResponseCompleted = 12,
    };
    enum ProtocolKind { icUnknown = 0, icDefault = 1, icFTP = 2 };
    // Why the last request ended in state 11, as far as the control can tell.
    enum class Failure {
        None,               // the last request did not fail
        Other,              // no cause worth naming (a command the server refused)
        HostNotFound,       // the host name does not resolve
        ConnectionRefused,  // nothing listens at the host and port
        LoginRefused,       // the user name or password was refused
        FolderMissing,      // a change of folder was refused
        NoEncryption,       // TLS asked for, the server offers none
        CertificateRefused, // the server's certificate is not trusted
        NotAnswering,       // the server stopped answering
        ConnectionLost,     // the connection broke off during the request
        EncryptionRequired, // plain FTP asked for, the server lets in encrypted connections only
        HostNameMismatch,   // the certificate is trusted but made out to another host name
        TooLarge,           // the reply went past the control's limit (setReplyLimit)
        NotFtpServer,       // what answers at the host and port greets with a line that is not FTP
        NotFtpReply,        // the server answered with a line that is not an FTP reply
        DataConnectionRefused, // the data connection was refused or cut off as soon as it was opened
        LocalWriteFailed,   // the file fetched could not be written on this computer (localProblem())
        ServerUnavailable,  // the server answered 421: not available now, the connection closed
    };

    using QObject::QObject;
    ~TransferControl() override = default;

    // Connection properties, read at the start of a connection.
    void setURL(const QString &host) { m_url = host; }
    QString URL() const { return m_url; }
    void setUserName(const QString &user) { m_userName = user; }
    QString UserName() const { return m_userName; }
    void setPassword(const QString &password) { m_password = password; }
    QString Password() const { return m_password; }
    void setProtocol(int protocol) { m_protocol = protocol; }
    int Protocol() const { return m_protocol; }
    // The most bytes one request may take in (a file fetched, a listing),
    // read when a request starts; negative: no limit. A request that would
    // take more ends in state 11 with TooLarge, and a file fetched is then not
    // written.
    void setReplyLimit(qint64 bytes) { m_replyLimit = bytes; }
    qint64 replyLimit() const { return m_replyLimit; }

    // Drops the connection and the remote folder (nothing is sent): the next
    // command logs in afresh and starts from the login folder. False while a
    // request runs.
    virtual bool Reset() = 0;
    Failure lastFailure() const { return m_failure; }
    // The server's own reply to the last failed request (its last error line,
    // e.g. "550 Permission denied.", or for NotFtpServer and NotFtpReply the
    // line that is not FTP); "" when it sent none.
    QString serverReply() const { return m_serverReply; }
    // HostNameMismatch: the names the server's certificate is made out to.
    QStringList certificateNames() const { return m_certificateNames; }
    // LocalWriteFailed: the file and why it could not be written
    // ("C:\site\index.htm: The disk is full.").
    QString localProblem() const { return m_localProblem; }

    virtual bool StillExecuting() const = 0;
    virtual bool Execute(const QString &command) = 0;
    virtual bool Execute() = 0;
    // The next piece, at most size characters, of the last reply; empty when none is left.
    QString GetChunk(int size)
    {
        if (size <= 0 || m_replyPos >= m_reply.size())
            return QString();
        const QString piece = m_reply.mid(m_replyPos, size);
        m_replyPos += piece.size();
        return piece;
    }

signals:
    void StateChanged(int State);

protected:
    void setFailure(Failure failure, const QString &serverReply = QString(),
                    const QStringList &certificateNames = QStringList())
    {
        m_failure = failure;
        m_serverReply = serverReply;
        m_certificateNames = certificateNames;
        m_localProblem.clear();
    }
    void setLocalProblem(const QString &problem) { m_localProblem = problem; }
    // The reply GetChunk hands out from its start ("" at the start of each request).
    void setReply(const QString &reply)
    {
        m_reply = reply;
        m_replyPos = 0;
    }

private:
    QString m_reply;
    qsizetype m_replyPos = 0;
    QString m_url;
    QString m_userName;
    QString m_password;
    int m_protocol = icFTP;
    qint64 m_replyLimit = -1;
    Failure m_failure = Failure::None;
    QString m_serverReply;
    QStringList m_certificateNames;
    QString m_localProblem;
};

// A remote name as it may be shown: each control character written as
// "\xNN" ("\uNNNN" past 0xFF), so that it cannot break or hide a line.
QString shownRemoteName(const QString &name);

// True when a name taken from a listing (a folder entry may keep its trailing "/")
// can safely become part of a local path or of a command: not empty, not "." or
// "..", and holding no "/", "\", ":", ".." and no control character.
bool isSafeRemoteName(const QString &entry);

} // namespace veld::ftp
