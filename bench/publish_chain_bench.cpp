// A whole website of small files published in one chain through the publish
// window's command stack to a real FTP server on loopback: the time of the
// upload (connect not counted), the FTP requests it took per file and the
// processor time it took, also while it waits for a server that does not answer.
#include "bench_support.h"
#include "ftp_test_support.h"

#include "platform/ftp/ftp_transfer.h"
#include "transfer/ftp_command_stack.h"
#include "transfer/staging_copy.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

using namespace veld;

struct Site : bench::BenchDrive {
    ExportOutcome staged;
    test::FtpTestServer server;
    bool ready = false;

    explicit Site(int files) : BenchDrive(QStringLiteral("Site"))
    {
        files::writeAllText(folder + QStringLiteral("index.htm"), QStringLiteral("<HTML><BODY>Home</BODY></HTML>\r\n"));
        for (int i = 1; i < files; ++i)
            files::writeAllText(folder + QStringLiteral("_4_Page%1.htm").arg(i, 4, 10, QLatin1Char('0')),
                                QStringLiteral("<HTML><BODY><A href=\"index.htm\">Home</A> page %1</BODY></HTML>\r\n").arg(i));
        ChangeIndex pending;
        staged = makeStagingCopy(folder, QStringLiteral("Site"), false, PublicationTarget(), pending);
        ready = staged.ok && server.start() && QDir(server.root()).mkpath(QStringLiteral("public_html"));
    }
};

// The benchmark sleeps in the event loop while the chain works (a loop around
// processEvents() would keep a core busy and hide the program's own use):
// waitUntil() checks done() whenever the chain shows a change (wake()).
QEventLoop *waiting = nullptr;

void wake()
{
    if (waiting)
        waiting->quit();
}

bool waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QEventLoop loop;
        waiting = &loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        waiting = nullptr;
    }
    return true;
}

// The chain connected to the website's server, woken by its changes; false,
// with the benchmark skipped, when it cannot connect.
bool connectChain(Site &s, ftp::FtpTransfer &control, FtpCommandStack &chain, benchmark::State &state)
{
    control.setRemotePort(s.server.port());
    QObject::connect(&chain, &FtpCommandStack::changed, &chain, wake);
    chain.connetti(s.server.host(), s.server.user(), s.server.password());
    if (!waitUntil([&] { return !chain.Is_Busy() && chain.Stack_Top() == 0; }, 20000) || !chain.isConnected()) {
        state.SkipWithError("cannot connect");
        return false;
    }
    return true;
}

// One publication of the website per iteration; besides the time, the
// requests per file and the processor time of the whole program over the
// wall-clock time of the upload (cpu_per_wall: 1 is one core kept busy).
void BM_PublishSmallFilesInOneChain(benchmark::State &state)
{
    Site &s = bench::cachedSite<Site>(int(state.range(0)));
    if (!s.ready) {
        state.SkipWithError("no staging copy or no server");
        return;
    }
    const int files = int(state.range(0));
    double requests = 0;
    qint64 cpu = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ftp::FtpTransfer control;
        FtpCommandStack chain(control);
        if (!connectChain(s, control, chain, state))
            return;
        int started = 0;
        QObject::connect(&control, &ftp::TransferControl::StateChanged, &chain, [&](int st) {
            if (st == ftp::TransferControl::Requesting)
                ++started;
        });
        bool finished = false, ok = false;
        QObject::connect(&chain, &FtpCommandStack::uploadFinished, &chain, [&](bool good) {
            finished = true;
            ok = good;
        });
        state.ResumeTiming();
        const bench::Timing took = bench::timeWork([&] {
            chain.Send_Website(s.staged.folder, s.staged.sourceOf);
            finished = waitUntil([&] { return finished; }, 120000) && finished;
        });
        state.PauseTiming();
        if (!finished || !ok) {
            state.SkipWithError("the upload did not complete");
            return;
        }
        cpu += took.cpu;
        wall += took.wall;
        requests = started;
        chain.Disconnect();
        waitUntil([&] { return !chain.Is_Busy(); }, 5000);
        state.ResumeTiming();
    }
    state.counters["files"] = files;
    state.counters["requests_per_file"] = requests / files;
    state.counters["cpu_per_wall"] = wall > 0 ? double(cpu) / double(wall) : 0;
    state.SetComplexityN(files);
}

BENCHMARK(BM_PublishSmallFilesInOneChain)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond)->Iterations(3)->Complexity();

// A server that stops answering for a second in the middle of the upload: the
// processor time of the whole program over that second (cpu_per_wall; 1 is one
// core kept busy) while it waits.
void BM_WaitForASilentServer(benchmark::State &state)
{
    Site &s = bench::cachedSite<Site>(int(state.range(0)));
    if (!s.ready) {
        state.SkipWithError("no staging copy or no server");
        return;
    }
    double share = 0;
    for (auto _ : state) {
        ftp::FtpTransfer control;
        FtpCommandStack chain(control);
        if (!connectChain(s, control, chain, state))
            return;
        bool finished = false, ok = false;
        QObject::connect(&chain, &FtpCommandStack::uploadFinished, &chain, [&](bool good) {
            finished = true;
            ok = good;
        });
        s.server.freeze();
        chain.Send_Website(s.staged.folder, s.staged.sourceOf);
        const bench::Timing silent = bench::timeWork([] {
            QEventLoop loop;
            QTimer::singleShot(1000, &loop, &QEventLoop::quit);
            loop.exec();
        });
        s.server.thaw();
        if (!waitUntil([&] { return finished; }, 60000) || !ok) {
            state.SkipWithError("the upload did not complete");
            return;
        }
        share = double(silent.cpu) / double(silent.wall);
        chain.Disconnect();
        waitUntil([&] { return !chain.Is_Busy(); }, 5000);
    }
    state.counters["cpu_per_wall"] = share;
}
BENCHMARK(BM_WaitForASilentServer)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return veld::bench::runBenchmarks(argc, argv);
}
