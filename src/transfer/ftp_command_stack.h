#pragma once

#include "platform/ftp/transfer_control.h"
#include "transfer/publication_index.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVector>

// The chain of single FTP commands behind the publish window: an operation
// (connect, upload a staging copy, delete the remote website) pushes its
// commands on a stack, last to run first, and every completed reply of the
// transfer control runs the next one. What the window shows (state text,
// remote listing, current command, which operations are offered) is kept here
// so that it can be tested without the window.
namespace veld {

// The most entries a listing may hold, and the bytes it may take on the wire
// for each: far above any website, so that a server cannot make the program
// read without end.
inline constexpr int kListingEntryLimit = 5000;
inline constexpr qint64 kListingBytesPerEntry = 1024;

class FtpCommandStack : public QObject {
    Q_OBJECT
public:
    explicit FtpCommandStack(ftp::TransferControl &control, QObject *parent = nullptr);

    // The most entries a listing may hold; a longer one is not read and is told.
    int maxEntries = kListingEntryLimit;

    // What the window shows.
    QString Info = QStringLiteral("Inactive link.");
    QStringList Remoto;
    QString lblProgress;
    QString Prog_Etichetta;
    bool cmdSelEnabled = false;
    bool cmdUpdateEnabled = false;
    bool cmdDeselEnabled = false;

    // True while an exchange runs.
    bool Is_Busy() const;
    bool isConnected() const { return Info == QStringLiteral("Connected."); }

    // Why the last command failed, for the user, shown after Info; "" when
    // there is nothing to add.
    QString Cause;
    // Info, and the cause on a line of its own.
    QString shownInfo() const;
    // host: the host as typed; serverReply and certificateNames as the control
    // gave them for the failure.
    static QString causeOf(ftp::TransferControl::Failure failure, const QString &command,
                           const QString &host = QString(), const QString &serverReply = QString(),
                           const QStringList &certificateNames = QStringList());
    // The same for the last failure of control, which ran command.
    static QString causeOf(const ftp::TransferControl &control, const QString &command);

    // Opens a new connection from the login folder and goes to the site's
    // folder ("" for the login folder itself); the commands of an earlier
    // operation are dropped.
    void connetti(const QString &host, const QString &user, const QString &password,
                  const QString &folder = QStringLiteral("public_html"));
    // Closes the connection; waiting commands are dropped.
    void Disconnect();

    // Queues the upload of a staging copy (folder with "\") and starts it.
    // sourceOf gives, for a top-level file of the copy, the name the index
    // records it under. False when not connected.
    bool Send_Website(const QString &stagingFolder, const QHash<QString, QString> &sourceOf);
    // Starts the removal of the published website: every listing from here
    // on becomes delete commands.
    bool deleteWebsite();

    // The outcome of the last upload: the files the server confirmed, and one
    // line for each command that failed.
    const ChangeList &confirmed() const { return m_confirmed; }
    const QStringList &failures() const { return m_failures; }
    // What the user is told when the last upload was not completed: why, and
    // which files are missing on the server (no FTP commands).
    QString uploadFailureText() const;
    // The same for the last delete pass: what is left on the server.
    QString deleteFailureText() const;
    bool deleting() const { return bCancellaSito; }
    // How many commands wait: the top entry of the stack, 0 when it is empty.
    qsizetype Stack_Top() const { return Command_Stack.size(); }
    // The number of files directly in a folder (hidden ones not counted).
    static int N_File_Cartella(const QString &percorso);

    // The listing reply as the window shows it: its lines, without the
    // entries the user must not see. Public for tests.
    static QStringList listingLines(const QString &reply);

signals:
    // The connect chain ended: ok when the site's folder was entered and listed.
    void connectFinished(bool ok);
    // The upload chain ended: ok when every command of it succeeded.
    void uploadFinished(bool ok);
    // The delete pass ended (nothing more to list or delete).
    void deleteFinished(bool ok);
    // Something the window shows changed.
    void changed();

private:
    enum class Kind { Plain, Send, Cd, Cdup, Mkdir, Delete, Rmdir, Listing };
    struct Command {
        QString text;
        Kind kind = Kind::Plain;
        int group = 0;               // commands of one folder, aborted together
        SiteFolder folder = SiteFolder::Top;
        QString indexName = {};      // SEND: the file as the index records it
        QString at = {};             // DELETE, RMDIR: the folder it runs in, below the site's folder
    };

    void push(const Command &command) { Command_Stack.append(command); }
    void invio_cartella(const QString &stagingFolder, SiteFolder folder, int group,
                        const QHash<QString, QString> &sourceOf);
    void Build_Delete_Commands(const QString &listing);
    void Push_Listing_Entry(const QString &entry);
    void Aggiorna_Contatore();
    void riempi_lista(const QString &strData);
    void onStateChanged(int state);
    // The command under way failed for cause: recorded, and the chain goes on
    // or ends as the failure asks.
    void failed(const QString &cause, ftp::TransferControl::Failure failure);
    // Records what the failed command leaves undone; true when that fails the chain.
    bool commandFailed();
    // Gives up every command still waiting, recording the files they would have sent.
    void dropWaiting();
    // The connection is gone: what waits is given up and the chain ends.
    void giveUpLostChain();
    // Cause, kept as the chain's cause when it is the chain's first.
    void noteCause(const QString &cause);
    static QString remotePath(const Command &send);
    // A name in the remote folder the chain is in, as a path below the site's folder.
    QString here(const QString &name) const;
    // What a DELETE or RMDIR would have removed, as a path below the site's folder.
    static QString removedBy(const Command &command);
    // The cause that ended a pass given up, to follow a colon.
    QString lostCause() const;
    // The cause told for a listing longer than maxEntries.
    QString listingTooLong() const;
    void endChain();

    ftp::TransferControl &m_control;
    QVector<Command> Command_Stack;
    bool m_running = false;       // a request of ours is under way
    Command m_current;            // the command under way
    bool m_connecting = false;
    bool bInvioInCorso = false;
    bool bCancellaSito = false;
    int nCartelleMedia = 0;       // media folders queued with files by the current Send_Website
    bool m_chainFailed = false;
    ChangeList m_confirmed;
    QStringList m_failures;
    QStringList m_missing;    // upload: paths below the site's folder ("media/img/a.jpg")
    QStringList m_notDeleted; // delete pass: paths below the site's folder, folders ending in "/"
    bool m_lost = false;      // the last upload or delete pass ended with the connection lost
    QString m_chainCause;     // the cause of the chain's first failed command
    QString m_siteFolder;         // the site's folder as connetti was given it
    QStringList m_remotePath;     // folders entered below the site's folder
    QHash<int, int> m_groupDepth; // folders a group went into
    int m_nextGroup = 100;        // delete pass: one group per folder entered
    QSet<QString> m_tried;        // delete pass: remote paths already given a command
};

} // namespace veld
