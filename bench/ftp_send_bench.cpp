// Small files sent over FTP to a real server on loopback, one SEND after the
// other as a publication sends them: linear in their number, each request
// quick (no request waits out a poll interval). With "--paired FILES ROUNDS"
// it times the same upload against lftp ("mput" and "mirror -R"), interleaved,
// and prints the median ratios.
#include "bench_support.h"
#include "ftp_test_support.h"

#include "platform/files/drive_map.h"
#include "platform/ftp/ftp_transfer.h"
#include "platform/views/qt_ui_services.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <time.h>

namespace {

using namespace veld;

struct Upload {
    QTemporaryDir drives;
    test::FtpTestServer server;
    QStringList names;
    bool ready = false;

    explicit Upload(int files)
    {
        drives::setDriveRoot(drives.path());
        const QString folder = drives.path() + QStringLiteral("/C/up/");
        QDir().mkpath(folder);
        for (int i = 0; i < files; ++i) {
            const QString name = QStringLiteral("page%1.htm").arg(i, 4, 10, QLatin1Char('0'));
            QFile f(folder + name);
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray("<HTML><BODY>small page</BODY></HTML>\r\n").repeated(10));
            names << name;
        }
        ready = server.start();
    }
    QString hostFolder() const { return drives.path() + QStringLiteral("/C/up"); }

    // Every file sent by the transfer control on one connection, each SEND
    // started from the completion of the one before, as the publish window's
    // chain does, in one event loop that sleeps between events; the time of
    // each request in microseconds (empty when one failed).
    std::vector<double> sendAll(int round)
    {
        ftp::FtpTransfer control;
        control.setURL(server.host());
        control.setRemotePort(server.port());
        control.setUserName(server.user());
        control.setPassword(server.password());
        control.setProtocol(ftp::TransferControl::icFTP);
        test::StateRecorder rec(control);
        const QString remote = QStringLiteral("r%1").arg(round);
        QDir(server.root()).mkpath(remote);
        rec.run(QStringLiteral("CD ") + remote);
        std::vector<double> times;
        {
            QEventLoop loop;
            QElapsedTimer t;
            qsizetype next = 0;
            bool failed = false;
            const auto sendNext = [&] {
                if (next == names.size())
                    return loop.quit();
                const QString &name = names.at(next++);
                t.start();
                if (!control.Execute(QStringLiteral("SEND C:\\up\\") + name + u' ' + name)) {
                    failed = true;
                    loop.quit();
                }
            };
            QObject::connect(&control, &ftp::TransferControl::StateChanged, &loop, [&](int state) {
                if (state == ftp::TransferControl::Error) {
                    failed = true;
                    loop.quit();
                } else if (state == ftp::TransferControl::ResponseCompleted) {
                    times.push_back(t.nsecsElapsed() / 1e3);
                    sendNext();
                }
            });
            QTimer::singleShot(0, &loop, sendNext);
            loop.exec();
            if (failed)
                times.clear();
        }
        rec.run(QStringLiteral("CLOSE"));
        QDir(server.root() + u'/' + remote).removeRecursively();
        return times;
    }

    // One run of a peer program sending every file in one process; nanoseconds,
    // or -1 when it failed or left a file out.
    qint64 peerOnce(const QString &program, const QStringList &arguments, const QString &remote)
    {
        QDir(server.root()).mkpath(remote);
        QElapsedTimer t;
        t.start();
        QProcess peer;
        peer.setWorkingDirectory(hostFolder());
        peer.start(program, arguments);
        const bool ended = peer.waitForFinished(120000);
        qint64 ns = t.nsecsElapsed();
        const QDir sent(server.root() + u'/' + remote);
        if (!ended || peer.exitCode() != 0 || sent.entryList(QDir::Files).size() != names.size())
            ns = -1;
        QDir(server.root() + u'/' + remote).removeRecursively();
        return ns;
    }

    // lftp sending every file: "mput *.htm" in the remote folder, or with
    // mirror "mirror -R" of the whole local folder into it.
    qint64 lftpOnce(int round, bool mirror)
    {
        const QString remote = QStringLiteral("l%1").arg(round);
        const QString command = mirror ? QStringLiteral("mirror -R . ") + remote
                                       : QStringLiteral("cd ") + remote + QStringLiteral("; mput *.htm");
        return peerOnce(QStringLiteral("lftp"),
                        {QStringLiteral("-u"), server.user() + u',' + server.password(), QStringLiteral("-p"),
                         QString::number(server.port()), QStringLiteral("-e"),
                         QStringLiteral("set ftp:ssl-allow no; set ftp:passive-mode on; ") + command
                             + QStringLiteral("; quit"),
                         server.host()},
                        remote);
    }
};

double percentile(const std::vector<double> &sorted, int p)
{
    return sorted[std::min(sorted.size() - 1, sorted.size() * size_t(p) / 100)];
}

void BM_SendSmallFiles(benchmark::State &state)
{
    Upload upload(int(state.range(0)));
    if (!upload.ready) {
        state.SkipWithError("FTP server did not start");
        return;
    }
    int round = 0;
    std::vector<double> all;
    for (auto _ : state) {
        const auto times = upload.sendAll(round++);
        if (times.empty()) {
            state.SkipWithError("a SEND failed");
            return;
        }
        all.insert(all.end(), times.begin(), times.end());
    }
    std::sort(all.begin(), all.end());
    state.counters["files"] = double(state.range(0));
    state.counters["median_us"] = percentile(all, 50);
    state.counters["p95_us"] = percentile(all, 95);
}
BENCHMARK(BM_SendSmallFiles)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond)->Iterations(3);

int paired(int files, int rounds)
{
    if (QStandardPaths::findExecutable(QStringLiteral("lftp")).isEmpty()) {
        std::fprintf(stderr, "lftp is not installed\n");
        return 2;
    }
    Upload upload(files);
    if (!upload.ready) {
        std::fprintf(stderr, "FTP server did not start\n");
        return 2;
    }
    // Paired rounds, the order turned each round, so that none always meets
    // the same moment of a machine whose load changes.
    std::vector<double> ours, oursCpu, mput, mirror, byMput, byMirror, requests;
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < 3; ++k) {
            switch ((r + k) % 3) {
            case 0: {
                QElapsedTimer t;
                const qint64 cpu = bench::processCpuNs();
                t.start();
                const auto times = upload.sendAll(r);
                if (times.empty()) {
                    std::fprintf(stderr, "a SEND failed\n");
                    return 1;
                }
                ours.push_back(double(t.nsecsElapsed()));
                oursCpu.push_back(double(bench::processCpuNs() - cpu));
                requests.insert(requests.end(), times.begin(), times.end());
                break;
            }
            case 1:
                mput.push_back(double(upload.lftpOnce(r, false)));
                break;
            default:
                mirror.push_back(double(upload.lftpOnce(r, true)));
                break;
            }
        }
        if (mput.back() < 0 || mirror.back() < 0) {
            std::fprintf(stderr, "lftp failed to send every file\n");
            return 1;
        }
        byMput.push_back(ours.back() / mput.back());
        byMirror.push_back(ours.back() / mirror.back());
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return percentile(v, 50);
    };
    std::sort(requests.begin(), requests.end());
    std::printf("FTP upload, %d small files, %d rounds (medians): ours %.0f ms, lftp mput %.0f ms, "
                "lftp mirror -R %.0f ms; median ratio %.2f to mput, %.2f to mirror -R\n",
                files, rounds, median(ours) / 1e6, median(mput) / 1e6, median(mirror) / 1e6, median(byMput),
                median(byMirror));
    std::printf("our processor time (median): %.0f ms\n", median(oursCpu) / 1e6);
    std::printf("our requests: p50 %.0f us, p90 %.0f us, p99 %.0f us, max %.0f us\n",
                percentile(requests, 50), percentile(requests, 90), percentile(requests, 99),
                requests.back());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    veld::installQtUi();
    if (argc >= 2 && QByteArray(argv[1]) == "--paired")
        return paired(argc > 2 ? std::atoi(argv[2]) : 200, argc > 3 ? std::atoi(argv[3]) : 5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
