#pragma once

#include "platform/ftp/transfer_control.h"
#include "../support/patience.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <sys/types.h>

namespace veld::test {

// A real FTP server (pyftpdlib) on a loopback address and a free port, serving one
// account rooted at a temporary folder; stopped when the object goes.
class FtpTestServer {
public:
    struct Options {
        bool tls = false;    // explicit FTPS required on control and data
        int readLimit = 0;   // upload bytes per second (0: no limit)
        int dropAtUpload = 0; // the line drops during this upload (1: the first) and stays down
        int quitAfterUpload = 0; // the server goes away once this upload is complete
        QStringList refuse = {}; // commands refused with a 550 reply ("LIST"; "CWD media": only for that name)
        // TLS: the host name the certificate is made out to; empty: 127.0.0.1.
        QString certificateName = {};
        QString address = QStringLiteral("127.0.0.1"); // where it listens ("::1": IPv6 loopback)
        // Misbehaviour: commands answered with a line as it is ("PASS=999 nonsense"),
        // a line sent instead of the FTP greeting, every data connection reset as
        // soon as it opens, a folder every folder holds when it is listed.
        QStringList answers = {};
        QString greeting = {};
        bool resetData = false;
        QString everyFolderLists = {};
        bool logActions = false; // actions() tells what the server listed, removed or stored
        // Downloads: "name=seconds" spreads that file evenly over that long; the
        // line drops in the middle of this download (1: the first) and stays down.
        QString trickle = {};
        int dropAtDownload = 0;
        // The first upload of this file is taken whole, then refused with a 550 reply and not kept.
        QString refuseAfterData = {};
    };

    FtpTestServer() : FtpTestServer(Options{}) {}
    explicit FtpTestServer(Options options) : m_options(options)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("root"));
    }
    ~FtpTestServer() { stop(); }

    QString user() const { return QStringLiteral("publisher"); }
    QString password() const { return QStringLiteral("s3cret pass"); }
    QString root() const { return m_dir.path() + QStringLiteral("/root"); }
    int port() const { return m_port; }
    QString host() const { return m_options.address; }
    // The certificate to trust (FTPS).
    QString caFile() const { return m_dir.path() + QStringLiteral("/cert.pem"); }
    QString error() const { return m_error; }
    // With logActions: one line per folder listed or entry removed, made or
    // stored, as the command and the path on this computer ("RMD /tmp/…/root/x").
    QStringList actions() const
    {
        QFile log(logFile());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    bool start()
    {
        QStringList args{QStringLiteral(VELD_SOURCE_DIR "/tests/platform/ftp_test_server.py"),
                         QStringLiteral("--host"), m_options.address, QStringLiteral("--root"), root(), QStringLiteral("--user"), user(),
                         QStringLiteral("--password"), password()};
        if (m_options.tls) {
            if (!makeCertificate())
                return false;
            args << QStringLiteral("--cert") << m_dir.path() + QStringLiteral("/server.pem");
        }
        if (m_options.readLimit > 0)
            args << QStringLiteral("--read-limit") << QString::number(m_options.readLimit);
        if (m_options.dropAtUpload > 0)
            args << QStringLiteral("--drop-at-upload") << QString::number(m_options.dropAtUpload);
        if (m_options.quitAfterUpload > 0)
            args << QStringLiteral("--quit-after-upload") << QString::number(m_options.quitAfterUpload);
        for (const QString &command : m_options.refuse)
            args << QStringLiteral("--refuse") << command;
        for (const QString &answer : m_options.answers)
            args << QStringLiteral("--answer") << answer;
        if (!m_options.greeting.isEmpty())
            args << QStringLiteral("--greeting") << m_options.greeting;
        if (m_options.resetData)
            args << QStringLiteral("--reset-data");
        if (!m_options.everyFolderLists.isEmpty())
            args << QStringLiteral("--every-folder-lists") << m_options.everyFolderLists;
        if (m_options.logActions)
            args << QStringLiteral("--log") << logFile();
        if (!m_options.trickle.isEmpty())
            args << QStringLiteral("--trickle") << m_options.trickle;
        if (m_options.dropAtDownload > 0)
            args << QStringLiteral("--drop-at-download") << QString::number(m_options.dropAtDownload);
        if (!m_options.refuseAfterData.isEmpty())
            args << QStringLiteral("--refuse-after-data") << m_options.refuseAfterData;
        // Debian's interpreter carries python3-pyftpdlib; a python3 earlier on PATH may not.
        const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
        m_process.setProgram(python);
        m_process.setArguments(args);
        m_process.start();
        if (!m_process.waitForStarted(kPatienceMs)) {
            m_error = QStringLiteral("cannot start ") + python;
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        QByteArray out;
        while (clock.elapsed() < kPatienceMs) {
            m_process.waitForReadyRead(200);
            out += m_process.readAllStandardOutput();
            const qsizetype at = out.indexOf("PORT ");
            if (at >= 0 && out.indexOf('\n', at) > at) {
                m_port = out.mid(at + 5, out.indexOf('\n', at) - at - 5).trimmed().toInt();
                return m_port > 0;
            }
            if (m_process.state() == QProcess::NotRunning)
                break;
        }
        m_error = QString::fromLocal8Bit(m_process.readAllStandardError());
        return false;
    }

    // Stops answering without closing anything (the process is frozen).
    void freeze() { ::kill(pid_t(m_process.processId()), SIGSTOP); m_frozen = true; }
    void thaw()
    {
        if (m_frozen)
            ::kill(pid_t(m_process.processId()), SIGCONT);
        m_frozen = false;
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        thaw();
        m_process.kill();
        m_process.waitForFinished(kPatienceMs);
    }

private:
    QString logFile() const { return m_dir.path() + QStringLiteral("/actions.log"); }

    bool makeCertificate()
    {
        const QString name = m_options.certificateName.isEmpty() ? QStringLiteral("127.0.0.1")
                                                                 : m_options.certificateName;
        const QString altName = m_options.certificateName.isEmpty() ? QStringLiteral("IP:127.0.0.1")
                                                                    : QStringLiteral("DNS:") + name;
        const QString key = m_dir.path() + QStringLiteral("/key.pem");
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), caFile(),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=") + name, QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=") + altName});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            m_error = QStringLiteral("openssl: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
            return false;
        }
        QFile cert(caFile()), keyFile(key), both(m_dir.path() + QStringLiteral("/server.pem"));
        if (!cert.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)
            || !both.open(QIODevice::WriteOnly))
            return false;
        both.write(cert.readAll() + keyFile.readAll());
        return true;
    }

    Options m_options;
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    bool m_frozen = false;
    QString m_error;
};

// Lets the event loop run for a while. It sleeps between events: the timed
// overload of processEvents() returns as soon as nothing is pending, and a loop
// around it keeps a core busy that the server and the transfer thread need.
inline void pumpEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Records the states of a control and waits for the end of its requests.
class StateRecorder {
public:
    explicit StateRecorder(ftp::TransferControl &control) : m_control(control)
    {
        QObject::connect(&control, &ftp::TransferControl::StateChanged, &m_context,
                         [this](int state) {
                             m_all << state;
                             if (m_insideExecute)
                                 m_raisedInsideExecute = true;
                             if (isFinal(state) && m_control.StillExecuting())
                                 m_busyAtFinal = true;
                         });
    }

    static bool isFinal(int state)
    {
        return state == ftp::TransferControl::Error || state == ftp::TransferControl::ResponseCompleted
            || state == ftp::TransferControl::Disconnected;
    }

    // Executes one command (an empty text: the no-argument Execute) and returns its
    // states up to its last one; {} when Execute refused to start.
    QList<int> run(const QString &command, int timeoutMs = kPatienceMs)
    {
        m_cursor = m_all.size();
        m_insideExecute = true;
        const bool started = command.isEmpty() ? m_control.Execute() : m_control.Execute(command);
        m_insideExecute = false;
        if (!started)
            return {};
        return next(timeoutMs);
    }

    // The states of the next request that ends (one started from a handler).
    QList<int> next(int timeoutMs = kPatienceMs)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            for (qsizetype i = m_cursor; i < m_all.size(); ++i) {
                if (isFinal(m_all.at(i))) {
                    const QList<int> states = m_all.mid(m_cursor, i + 1 - m_cursor);
                    m_cursor = i + 1;
                    return states;
                }
            }
            const qint64 left = timeoutMs - clock.elapsed();
            if (left < 0)
                return m_all.mid(m_cursor) << -1; // -1: no end within the time
            // Sleeps until the next state (or the time is up), see pumpEvents().
            QEventLoop loop;
            QObject::connect(&m_control, &ftp::TransferControl::StateChanged, &loop, &QEventLoop::quit);
            QTimer::singleShot(int(left) + 1, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }

    QString reply()
    {
        QString all;
        for (QString piece = m_control.GetChunk(1024); !piece.isEmpty();
             piece = m_control.GetChunk(1024)) {
            if (piece.size() > 1024)
                return QStringLiteral("<piece longer than 1024>");
            all += piece;
        }
        return all;
    }

    QList<int> all() const { return m_all; }
    bool raisedInsideExecute() const { return m_raisedInsideExecute; }
    bool busyAtFinal() const { return m_busyAtFinal; }

private:
    ftp::TransferControl &m_control;
    QObject m_context;
    QList<int> m_all;
    qsizetype m_cursor = 0;
    bool m_insideExecute = false;
    bool m_raisedInsideExecute = false;
    bool m_busyAtFinal = false;
};

// A host name that does not exist; in the platform tests the lookup of this
// name fails at once (ftp_slow_dns_test.cpp stands in for the lookup), so that
// no test waits for a name server.
inline constexpr const char *kMissingHost = "missing-host.veld.invalid";
// Names in another script, in the ASCII form a lookup is asked for, that the
// lookup of the platform tests resolves to 127.0.0.1 (with or without a final dot).
inline constexpr const char *kLoopbackAceNames[] = {"xn--p1b6ci4b4b3a.xn--h2brj9c", "xn--72c1a1bt4awk9o.xn--o3cw4h"};

inline const QList<int> kFirstRequest{1, 2, 3, 4, 5, 6, 7, 8, 12};
inline const QList<int> kRequest{5, 6, 7, 8, 12};
inline const QList<int> kClose{9, 10};

} // namespace veld::test
