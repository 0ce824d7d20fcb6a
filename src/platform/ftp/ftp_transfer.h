#pragma once

#include "platform/ftp/ftp_text.h"
#include "platform/ftp/transfer_control.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QThread>
#include <functional>
#include <memory>
#include <mutex>

namespace veld::ftp {

class CurlSession;
struct Outcome;

// The transfer control over libcurl. One connection is kept open between commands;
// the requests run one at a time on a worker thread and their states come back to
// this object's thread as queued calls. Passive mode; with useTls, explicit FTPS
// (AUTH TLS, then TLS on the control and the data connections), the server's
// certificate verified against the system's authorities or the given CA file.
class FtpTransfer : public TransferControl {
    Q_OBJECT
public:
    explicit FtpTransfer(QObject *parent = nullptr);
    ~FtpTransfer() override;

    // Port of the server; 0 means the one in URL ("host:port") or 21.
    void setRemotePort(int port) { m_port = port; }
    int remotePort() const { return m_port; }
    void setUseTls(bool on) { m_useTls = on; }
    bool useTls() const { return m_useTls; }
    // Host path of a PEM file with the authorities to trust; empty: the system's.
    void setCaFile(const QString &hostPath) { m_caFile = hostPath; }
    QString caFile() const { return m_caFile; }
    // A request that cannot connect and log in within connectMs, or that sees
    // nothing move for idleMs, ends in state 11.
    void setTimeouts(int connectMs, int idleMs);
    int connectTimeout() const { return m_connectMs; }
    int idleTimeout() const { return m_idleMs; }

    bool Reset() override;
    bool StillExecuting() const override { return m_busy; }
    bool Execute(const QString &command) override;
    bool Execute() override;

    // The curl error text of the last failed request, for diagnostics only (never
    // holds the password).
    QString lastError() const { return m_lastError; }
    // Bytes that came in or went out (replies, listings, files) since the
    // control was made: it grows as long as the server sends anything.
    qint64 bytesMoved() const;
    // States and outcomes the worker has handed back that this thread has not
    // taken yet (any thread may ask).
    qsizetype handedBackWaiting() const;

private:
    struct Target {
        QString host;
        int port = 21;
        QString user;
        QString password;
        bool tls = false;
        QString caFile;
        bool operator==(const Target &) const = default;
    };

    bool start(const FtpCommand &command);
    Target currentTarget() const;
    // A remote name as the server spells it: the bytes it listed for a name that
    // was not UTF-8, else UTF-8.
    QByteArray remoteBytes(const QString &name) const;
    void onState(quint64 id, int state);
    void onDone(quint64 id, const Outcome &out);
    // The worker hands its states and outcomes back through one queue, taken
    // whole by one queued call: on a busy machine this thread wakes once for
    // what came since it last woke, not once for each.
    void handBack(std::function<void()> call); // from the worker
    void takeHandedBack();
    struct HandedBack {
        std::mutex lock;
        QList<std::function<void()>> calls;
        bool posted = false; // a takeHandedBack() call is queued
    };
    mutable HandedBack m_handedBack;

    QThread m_thread;
    QObject *m_context = nullptr; // lives on m_thread; runs the requests
    std::shared_ptr<CurlSession> m_session;

    int m_port = 0;
    bool m_useTls = false;
    QString m_caFile;
    int m_connectMs = 30000;
    int m_idleMs = 60000;

    bool m_busy = false;
    bool m_connected = false;
    quint64 m_requestId = 0;
    FtpCommand m_running;
    RemoteFolder m_folder;
    RemoteFolder m_pendingFolder;
    Target m_target;
    QString m_lastError;
    // Names listed that were not UTF-8, by folder URL path + "\n" + name.
    QHash<QString, QByteArray> m_rawNames;
};

} // namespace veld::ftp
