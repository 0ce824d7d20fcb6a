// The curl transfer control against a real server that misbehaves: wrong account,
// a server that dies or freezes during a request, explicit FTPS, and the speed of a
// long chain of uploads.

#include "ftp_test_support.h"
#include "small_disk.h"
#include "temp_drive.h"

#include "platform/files/drive_map.h"
#include "platform/files/listing_pass.h"
#include "platform/files/win_files.h"
#include "platform/ftp/ftp_transfer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <algorithm>
#include <QFile>
#include <QThread>
#include <memory>
#include <sys/resource.h>

using namespace veld;
using namespace veld::test;
using ftp::TransferControl;

namespace {

class FtpFaults : public ::testing::Test {
protected:
    void startServer(FtpTestServer::Options options = {})
    {
        server = std::make_unique<FtpTestServer>(options);
        ASSERT_TRUE(server->start()) << server->error().toStdString();
        QDir(server->root()).mkpath(QStringLiteral("public_html"));
        control = std::make_unique<ftp::FtpTransfer>();
        control->setURL(server->host());
        control->setRemotePort(server->port());
        control->setUserName(server->user());
        control->setPassword(server->password());
        control->setTimeouts(60000, 60000);
        rec = std::make_unique<StateRecorder>(*control);
    }

    // A listing under way, logged in, on a server that has stopped answering.
    void startListingOnAFrozenServer()
    {
        startServer();
        control->setTimeouts(60000, 60000);
        ASSERT_EQ(rec->run(QStringLiteral("CD public_html")), kFirstRequest);
        server->freeze();
        ASSERT_TRUE(control->Execute(QStringLiteral("DIR")));
        pumpEvents(200);
    }

    void expectFailedRequest(const QList<int> &states)
    {
        ASSERT_FALSE(states.isEmpty());
        EXPECT_EQ(states.last(), TransferControl::Error) << "states end without an error";
        EXPECT_FALSE(states.contains(TransferControl::ResponseReceived));
        EXPECT_FALSE(states.contains(TransferControl::ResponseCompleted));
        EXPECT_FALSE(control->StillExecuting());
    }

    TempDrive drive;
    std::unique_ptr<FtpTestServer> server;
    std::unique_ptr<ftp::FtpTransfer> control;
    std::unique_ptr<StateRecorder> rec;
};

TEST_F(FtpFaults, WrongPasswordEndsInErrorWithoutConnecting)
{
    startServer();
    control->setPassword(QStringLiteral("not the password"));
    const QList<int> states = rec->run(QStringLiteral("CD public_html"));
    expectFailedRequest(states);
    EXPECT_EQ(states, QList<int>({1, 2, 3, 11}));
    EXPECT_EQ(control->lastFailure(), TransferControl::Failure::LoginRefused);
    EXPECT_FALSE(control->Execute()) << "no connection: the windows' retry must not loop";

    // The right password on the next attempt logs in.
    control->setPassword(server->password());
    EXPECT_EQ(rec->run(QStringLiteral("CD public_html")), kFirstRequest);
}

TEST_F(FtpFaults, ServerDyingDuringSendEndsInError)
{
    startServer({.readLimit = 64 * 1024});
    const QString local = QStringLiteral("C:\\big file §.bin");
    drive.put(local, QByteArray(2 * 1024 * 1024, 'x'));
    ASSERT_EQ(rec->run(QStringLiteral("CD public_html")), kFirstRequest);

    ASSERT_TRUE(control->Execute(QStringLiteral("SEND ") + local + QStringLiteral(" big.bin")));
    QElapsedTimer clock;
    clock.start();
    while (!rec->all().contains(TransferControl::ReceivingResponse) && clock.elapsed() < test::kPatienceMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    pumpEvents(300); // the upload is under way, throttled by the server
    ASSERT_TRUE(control->StillExecuting());
    clock.restart();
    server->stop();

    expectFailedRequest(rec->next());
    EXPECT_LT(clock.elapsed(), 8000);
    EXPECT_EQ(control->lastFailure(), TransferControl::Failure::ConnectionLost);
    EXPECT_FALSE(control->Execute()) << "the connection is gone";
    // A new command tries to connect again and fails at connecting.
    const QList<int> again = rec->run(QStringLiteral("DIR"));
    expectFailedRequest(again);
    EXPECT_FALSE(again.contains(TransferControl::Connected));
}

// A server that stops answering (the process frozen; the kernel still accepts the
// connection) is given up after the idle timeout, in state 11.
TEST_F(FtpFaults, ServerThatStopsAnsweringTimesOut)
{
    struct Case {
        const char *name;
        bool loggedInFirst;
        QList<int> states;
    };
    const Case cases[] = {
        {"before the greeting", false, {1, 2, 3, 11}},
        {"during a listing", true, {5, 6, 11}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startServer();
        control->setTimeouts(1500, 1500);
        if (c.loggedInFirst) {
            ASSERT_EQ(rec->run(QStringLiteral("CD public_html")), kFirstRequest);
        }
        server->freeze();
        QElapsedTimer clock;
        clock.start();
        const QList<int> states = rec->run(QStringLiteral("DIR"), 15000);
        const qint64 took = clock.elapsed();
        expectFailedRequest(states);
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(control->lastFailure(), TransferControl::Failure::NotAnswering);
        EXPECT_GE(took, 1400);
        EXPECT_LT(took, 6000);
        EXPECT_FALSE(control->Execute()) << "a timed-out connection is not reused";
        server->thaw();
    }
}

// CLOSE says goodbye with a short limit of its own, also to a server that froze.
TEST_F(FtpFaults, CloseDoesNotWaitLongForAFrozenServer)
{
    startServer();
    control->setTimeouts(60000, 60000);
    ASSERT_EQ(rec->run(QStringLiteral("CD public_html")), kFirstRequest);
    server->freeze();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(rec->run(QStringLiteral("CLOSE")), kClose);
    EXPECT_LT(clock.elapsed(), 8000);
    EXPECT_FALSE(control->Execute());
}

// While a request waits for a server that says nothing, the program sleeps: it
// takes a small part of one core and wakes a few times a second, not every
// millisecond.
TEST_F(FtpFaults, WaitingForASilentServerKeepsNoCoreBusy)
{
    startListingOnAFrozenServer();
    if (HasFatalFailure())
        return;
    const auto usage = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u;
    };
    const auto cpuMs = [](const rusage &u) {
        return (qint64(u.ru_utime.tv_sec) + u.ru_stime.tv_sec) * 1000
             + (qint64(u.ru_utime.tv_usec) + u.ru_stime.tv_usec) / 1000;
    };
    QElapsedTimer clock;
    clock.start();
    const rusage before = usage();
    pumpEvents(1000);
    const rusage after = usage();
    const qint64 wall = clock.elapsed();
    EXPECT_TRUE(control->StillExecuting());
    EXPECT_LT(cpuMs(after) - cpuMs(before), wall / 10) << "processor time while waiting " << wall << " ms";
    EXPECT_LT(after.ru_nvcsw - before.ru_nvcsw, 100) << "wake-ups while waiting " << wall << " ms";
    server->thaw();
    EXPECT_EQ(rec->next().last(), TransferControl::ResponseCompleted);
}

// The states of a request that ran while the program was busy elsewhere reach
// it in one wake-up, all of them and in their order, not one wake-up each: on
// a loaded machine every wake-up between two files waits for a processor.
TEST_F(FtpFaults, StatesThatCameWhileTheProgramWasBusyArriveInOneWakeUp)
{
    startServer();
    struct CallCounter : QObject {
        int calls = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MetaCall)
                ++calls;
            return false;
        }
    } counter;
    control->installEventFilter(&counter);
    ASSERT_TRUE(control->Execute(QStringLiteral("CD public_html")));
    // Busy, taking no events, until the whole login and change of folder have
    // been handed back, however long they take on this machine.
    QElapsedTimer clock;
    clock.start();
    while (control->handedBackWaiting() < kFirstRequest.size() && clock.elapsed() < kPatienceMs)
        QThread::msleep(5);
    ASSERT_EQ(control->handedBackWaiting(), kFirstRequest.size());
    EXPECT_EQ(rec->next(), kFirstRequest);
    EXPECT_EQ(counter.calls, 1);
}

// A file fetched into a folder is found there under any case afterwards, also
// within a pass that keeps the folder's listing and when the program changes
// the folder again right away (within the same tick of the file system's clock).
TEST_F(FtpFaults, AFetchedFileIsFoundUnderAnyCaseWithinAPass)
{
    startServer();
    QFile remote(server->root() + QStringLiteral("/public_html/Page.htm"));
    ASSERT_TRUE(remote.open(QIODevice::WriteOnly));
    remote.write("<HTML></HTML>");
    remote.close();
    drive.put(QStringLiteral("C:\\Site\\other.htm"), "x");
    ASSERT_EQ(rec->run(QStringLiteral("CD public_html")), kFirstRequest);
    drives::ListingPass pass;
    EXPECT_EQ(drives::toHostPath(QStringLiteral("C:\\Site\\PAGE.HTM")), drive.root() + QStringLiteral("/C/Site/PAGE.HTM"));
    EXPECT_EQ(rec->run(QStringLiteral("GET Page.htm C:\\Site\\Page.htm")).last(), TransferControl::ResponseCompleted);
    files::writeText(QStringLiteral("C:\\Site\\other.htm"), QStringLiteral("y"));
    EXPECT_EQ(drives::toHostPath(QStringLiteral("C:\\Site\\PAGE.HTM")), drive.root() + QStringLiteral("/C/Site/Page.htm"));
}

TEST_F(FtpFaults, DestroyingTheControlStopsARunningRequest)
{
    startListingOnAFrozenServer();
    if (HasFatalFailure())
        return;
    QElapsedTimer clock;
    clock.start();
    rec.reset();
    control.reset();
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(FtpFaults, ExplicitTlsWithTheServersCertificate)
{
    startServer({.tls = true});
    control->setUseTls(true);
    control->setCaFile(server->caFile());
    const QString local = QStringLiteral("C:\\site\\page one §.htm");
    const QString back = QStringLiteral("C:\\site\\back.htm");
    const QByteArray content = QByteArray("<HTML>\r\n") + QByteArray(50000, 'a') + "\r\n";
    drive.put(local, content);

    EXPECT_EQ(rec->run(QStringLiteral("CD public_html")), kFirstRequest);
    EXPECT_EQ(rec->run(QStringLiteral("SEND ") + local + QStringLiteral(" one.htm")), kRequest);
    EXPECT_EQ(rec->run(QStringLiteral("DIR")), kRequest);
    EXPECT_EQ(rec->reply(), QStringLiteral("one.htm\r\n"));
    EXPECT_EQ(rec->run(QStringLiteral("GET one.htm ") + back), kRequest);
    EXPECT_EQ(drive.bytes(back), content);
    EXPECT_EQ(rec->run(QStringLiteral("CLOSE")), kClose);
}

TEST_F(FtpFaults, TlsRefusedWhenThePeerCannotBeTrustedOrTlsIsOff)
{
    startServer({.tls = true});
    // Not signed by any authority the system knows: refused before logging in.
    control->setUseTls(true);
    QList<int> states = rec->run(QStringLiteral("CD public_html"));
    expectFailedRequest(states);
    EXPECT_FALSE(states.contains(TransferControl::Connected));
    EXPECT_EQ(control->lastFailure(), TransferControl::Failure::CertificateRefused);

    // Without TLS this server does not let the account log in.
    control->setUseTls(false);
    states = rec->run(QStringLiteral("CD public_html"));
    expectFailedRequest(states);
    EXPECT_FALSE(states.contains(TransferControl::Connected));
}

// Each failure a user can act on is told apart; a success clears it.
TEST_F(FtpFaults, FailuresNameTheirCause)
{
    using F = TransferControl::Failure;
    startServer();
    FtpTestServer gone;
    ASSERT_TRUE(gone.start()) << gone.error().toStdString();
    const int nobody = gone.port();
    gone.stop();
    // A full disk here: no byte free where a file fetched is written.
    QFile big(server->root() + QStringLiteral("/big.htm"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(20000, 'b'));
    big.close();
    QTemporaryDir mountPoint(QStringLiteral("/tmp/veld-disk-XXXXXX"));
    ASSERT_TRUE(mountPoint.isValid());
    SmallDisk disk(mountPoint.path(), "size=64k,mode=0755");
    if (disk.mounted())
        disk.leaveFree(0);
    const QString full = QStringLiteral("Z:") + QString(mountPoint.path()).replace(u'/', u'\\') + QStringLiteral("\\big.htm");
    struct Case {
        const char *name;
        std::function<void()> setUp;
        QString command;
        F failure;
        QString localProblem = {};
    };
    const Case cases[] = {
        {"a file fetched onto a full disk", [] {}, QStringLiteral("GET big.htm ") + full, F::LocalWriteFailed,
         full + QStringLiteral(": The disk is full.")},
        {"unknown host", [&] { control->setURL(QString::fromLatin1(kMissingHost)); }, QStringLiteral("DIR"),
         F::HostNotFound},
        {"nothing listening", [&] { control->setRemotePort(nobody); }, QStringLiteral("DIR"), F::ConnectionRefused},
        {"no encryption offered", [&] { control->setUseTls(true); }, QStringLiteral("DIR"), F::NoEncryption},
        {"missing folder", [] {}, QStringLiteral("CD nowhere"), F::FolderMissing},
        {"refused command", [] {}, QStringLiteral("DELETE nothing.htm"), F::Other},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.failure == F::LocalWriteFailed && !disk.mounted()) {
            std::printf("[ skipped  ] %s: %s\n", c.name, disk.why().c_str());
            continue;
        }
        control->setURL(server->host());
        control->setRemotePort(server->port());
        control->setUseTls(false);
        c.setUp();
        expectFailedRequest(rec->run(c.command));
        EXPECT_EQ(control->lastFailure(), c.failure);
        EXPECT_EQ(control->localProblem(), c.localProblem);
        control->setURL(server->host());
        control->setRemotePort(server->port());
        control->setUseTls(false);
        ASSERT_EQ(rec->run(QStringLiteral("DIR")).last(), TransferControl::ResponseCompleted);
        EXPECT_EQ(control->lastFailure(), F::None);
    }
}

// Causes that need the server's words or the certificate's names to be told
// truly: plain FTP to a server that wants TLS, a trusted certificate made out
// to another host, a refusal the control has no name for.
TEST_F(FtpFaults, FailuresCarryTheServersReplyAndTheCertificatesNames)
{
    using F = TransferControl::Failure;
    struct Case {
        const char *name;
        FtpTestServer::Options options;
        bool tls;
        QString command;
        F failure;
        QString reply;
        QStringList certificateNames;
    };
    const Case cases[] = {
        {"plain FTP to a server that wants TLS", {.tls = true}, false, QStringLiteral("DIR"), F::EncryptionRequired,
         QStringLiteral("550 SSL/TLS required on the control channel."), {}},
        {"certificate made out to another host", {.tls = true, .certificateName = QStringLiteral("shared.example.net")},
         true, QStringLiteral("DIR"), F::HostNameMismatch, QString(), {QStringLiteral("shared.example.net")}},
        {"refused listing", {.refuse = {QStringLiteral("LIST")}}, false, QStringLiteral("DIR"), F::Other,
         QStringLiteral("550 LIST not allowed here by the host."), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startServer(c.options);
        if (HasFatalFailure())
            return;
        control->setUseTls(c.tls);
        control->setCaFile(c.tls ? server->caFile() : QString());
        expectFailedRequest(rec->run(c.command));
        EXPECT_EQ(control->lastFailure(), c.failure);
        EXPECT_EQ(control->serverReply(), c.reply);
        EXPECT_EQ(control->certificateNames(), c.certificateNames);
    }
}

// Reset forgets the folder and the connection: the next command logs in again
// and names its folder from the login folder.
TEST_F(FtpFaults, ResetStartsAgainFromTheLoginFolder)
{
    startServer();
    ASSERT_EQ(rec->run(QStringLiteral("CD public_html")), kFirstRequest);
    EXPECT_TRUE(control->Reset());
    EXPECT_FALSE(control->Execute()) << "no connection after a reset";
    EXPECT_EQ(rec->run(QStringLiteral("CD public_html")), kFirstRequest);
}

// 200 small files in one chain, each SEND started from the previous one's
// completion handler as the publish window does.
TEST_F(FtpFaults, TwoHundredSmallFilesInOneChainTakeWellUnderTenSeconds)
{
    const QString staged = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\FTP_TOTALSite\\");
    for (int i = 0; i < 200; ++i)
        drive.put(staged + QStringLiteral("page_%1.htm").arg(i), QByteArray("<HTML>") + QByteArray::number(i) + "</HTML>\r\n");

    // The time budget holds for the best of up to three runs, each on a fresh
    // server: a moment of load on a shared machine is not slowness of the chain.
    qint64 best = -1;
    for (int attempt = 0; attempt < 3 && (best < 0 || best >= 5000); ++attempt) {
        SCOPED_TRACE(attempt);
        startServer();
        if (HasFatalFailure())
            return;
        QStringList chain{QStringLiteral("CD public_html")};
        for (int i = 0; i < 200; ++i) {
            const QString name = QStringLiteral("page_%1.htm").arg(i);
            chain << QStringLiteral("SEND ") + staged + name + u' ' + name;
        }
        chain << QStringLiteral("DIR");
        int completed = 0;
        int errors = 0;
        QObject guard;
        QObject::connect(control.get(), &TransferControl::StateChanged, &guard, [&](int state) {
            if (state == TransferControl::Error)
                ++errors;
            if (state == TransferControl::ResponseCompleted) {
                ++completed;
                if (!chain.isEmpty())
                    control->Execute(chain.takeFirst());
            }
        });

        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(control->Execute(chain.takeFirst()));
        while (completed < 202 && errors == 0 && clock.elapsed() < test::kPatienceMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const qint64 took = clock.elapsed();
        std::printf("[ measure  ] 200 SEND commands in one chain: %lld ms\n", static_cast<long long>(took));
        best = best < 0 ? took : std::min(best, took);

        EXPECT_EQ(errors, 0);
        ASSERT_EQ(completed, 202);
        EXPECT_EQ(QDir(server->root() + QStringLiteral("/public_html")).entryList(QDir::Files).size(), 200);
        EXPECT_EQ(rec->reply().count(QStringLiteral("\r\n")), 200); // one line per file
    }
    RecordProperty("chain_ms", static_cast<int>(best));
    EXPECT_LT(best, 5000);
}

} // namespace
