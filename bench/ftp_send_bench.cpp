// Small files sent over FTP to a real server on loopback, one SEND after the
// other as a publication sends them: linear in their number, each request
// quick (no request waits out a poll interval). With "--paired FILES ROUNDS"
// it times the same upload against lftp, interleaved, and prints the median ratio.
#include "ftp_test_support.h"

#include "platform/files/drive_map.h"
#include "platform/ftp/ftp_transfer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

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

    // Every file sent by the transfer control on one connection; the time of
    // each request in microseconds.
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
        for (const QString &name : names) {
            QElapsedTimer t;
            t.start();
            rec.run(QStringLiteral("SEND C:\\up\\") + name + u' ' + name);
            times.push_back(t.nsecsElapsed() / 1e3);
        }
        rec.run(QStringLiteral("CLOSE"));
        QDir(server.root() + u'/' + remote).removeRecursively();
        return times;
    }

    qint64 lftpOnce(int round)
    {
        const QString remote = QStringLiteral("l%1").arg(round);
        QDir(server.root()).mkpath(remote);
        QElapsedTimer t;
        t.start();
        QProcess lftp;
        lftp.setWorkingDirectory(hostFolder());
        lftp.start(QStringLiteral("lftp"),
                   {QStringLiteral("-u"), server.user() + u',' + server.password(), QStringLiteral("-p"),
                    QString::number(server.port()), QStringLiteral("-e"),
                    QStringLiteral("set ftp:ssl-allow no; set ftp:passive-mode on; cd ") + remote
                        + QStringLiteral("; mput *.htm; quit"),
                    server.host()});
        lftp.waitForFinished(120000);
        const qint64 ns = t.nsecsElapsed();
        QDir(server.root() + u'/' + remote).removeRecursively();
        return ns;
    }
};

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
        all.insert(all.end(), times.begin(), times.end());
    }
    std::sort(all.begin(), all.end());
    state.counters["files"] = double(state.range(0));
    state.counters["median_us"] = all[all.size() / 2];
    state.counters["p95_us"] = all[all.size() * 95 / 100];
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
    std::vector<double> ratios;
    double oursTotal = 0, lftpTotal = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        double ours = 0, peer = 0;
        auto runOurs = [&] {
            t.start();
            upload.sendAll(r);
            ours = double(t.nsecsElapsed());
        };
        if (r % 2 == 0) {
            runOurs();
            peer = double(upload.lftpOnce(r));
        } else {
            peer = double(upload.lftpOnce(r));
            runOurs();
        }
        oursTotal += ours;
        lftpTotal += peer;
        ratios.push_back(ours / peer);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("FTP upload, %d small files: ours %.0f ms, lftp %.0f ms, median ratio %.2f\n", files,
                oursTotal / 1e6 / rounds, lftpTotal / 1e6 / rounds, ratios[ratios.size() / 2]);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc >= 2 && QByteArray(argv[1]) == "--paired")
        return paired(argc > 2 ? std::atoi(argv[2]) : 200, argc > 3 ? std::atoi(argv[3]) : 5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
