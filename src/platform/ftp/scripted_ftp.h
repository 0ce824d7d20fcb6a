#pragma once

#include "platform/ftp/transfer_control.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

namespace veld::ftp {

// A stand-in for the transfer control in the windows' tests: an FTP server held in
// memory, with the same rules of timing as the real control (Execute fails while a
// request runs; every state is its own queued event, delivered after Execute has
// returned; the last one finds StillExecuting already false).
//
// The server's tree has "/" for the login folder. Commands act on it as a server
// would: "CD" into a missing folder, "MKDIR" of an existing name, "RMDIR" of a
// folder that is not empty, "DELETE" or "GET" of a missing file are refused
// (state 11, connection kept). SEND reads and GET writes real local files through
// the drive map. Scripted outcomes override what the tree would do.
class ScriptedFtp : public TransferControl {
    Q_OBJECT
public:
    enum class Outcome {
        Refuse, // the server refuses the command: state 11, the connection stays
        Drop,   // the connection is lost during the command: state 11, closed
        Hang,   // the command never completes until finishHung()
    };

    explicit ScriptedFtp(QObject *parent = nullptr);

    // The server's tree; paths absolute from the login folder ("/public_html/x.htm").
    void addFolder(const QString &path);
    void addFile(const QString &path, const QByteArray &content = {});
    bool hasFolder(const QString &path) const;
    bool hasFile(const QString &path) const;
    QByteArray file(const QString &path) const;
    // Every file path in the tree, sorted.
    QStringList files() const;

    // Logging in fails (wrong account, host unreachable): states 1 to 3, then 11.
    void setLoginRefused(bool refused) { m_loginRefused = refused; }
    // The next `times` commands that match get the outcome; times < 0: every one.
    // A key matches the command text exactly, or, ending in "*", as a prefix. The
    // no-argument Execute has the text "".
    void script(const QString &key, Outcome outcome, int times = 1);
    // Ends a hanging command, as the real control's timeout does (state 11).
    void finishHung();

    // Every command started, in order ("" for the no-argument Execute).
    QStringList executed() const { return m_executed; }
    // The current remote folder, absolute ("/" is the login folder).
    QString currentFolder() const { return m_folder; }
    bool connected() const { return m_connected; }

    bool Reset() override;
    bool StillExecuting() const override { return m_busy; }
    bool Execute(const QString &command) override;
    bool Execute() override;

private:
    struct Rule {
        QString key;
        Outcome outcome;
        int times;
    };
    enum class Result { Done, Refused, Dropped, Hung };

    bool run(const QString &text);
    Result perform(const QString &text, QString &reply);
    bool takeRule(const QString &text, Outcome &outcome);
    QString resolve(const QString &name) const;
    QString listing() const;
    void deliver(QList<int> states, quint64 id, bool connectedAfter, const QString &reply,
                 Failure failure, const QString &serverReply = QString());

    QSet<QString> m_folders;
    QMap<QString, QByteArray> m_files;
    QList<Rule> m_rules;
    QStringList m_executed;
    bool m_loginRefused = false;
    bool m_connected = false;
    bool m_busy = false;
    bool m_hung = false;
    quint64 m_requestId = 0;
    QString m_folder = QStringLiteral("/");
};

} // namespace veld::ftp
