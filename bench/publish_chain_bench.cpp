// A whole website of small files published in one chain through the publish
// window's command stack to a real FTP server on loopback: the time of the
// upload (connect not counted) and the FTP requests it took per file.
#include "bench_support.h"
#include "ftp_test_support.h"

#include "platform/ftp/ftp_transfer.h"
#include "transfer/ftp_command_stack.h"
#include "transfer/staging_copy.h"

#include <QElapsedTimer>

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

bool waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

void BM_PublishSmallFilesInOneChain(benchmark::State &state)
{
    Site &s = bench::cachedSite<Site>(int(state.range(0)));
    if (!s.ready) {
        state.SkipWithError("no staging copy or no server");
        return;
    }
    const int files = int(state.range(0));
    double requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ftp::FtpTransfer control;
        control.setRemotePort(s.server.port());
        FtpCommandStack chain(control);
        chain.connetti(s.server.host(), s.server.user(), s.server.password());
        if (!waitUntil([&] { return !chain.Is_Busy() && chain.Stack_Top() == 0; }, 20000) || !chain.isConnected()) {
            state.SkipWithError("cannot connect");
            return;
        }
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
        chain.Send_Website(s.staged.folder, s.staged.sourceOf);
        const bool ended = waitUntil([&] { return finished; }, 60000);
        state.PauseTiming();
        if (!ended || !ok) {
            state.SkipWithError("the upload did not complete");
            return;
        }
        requests = started;
        chain.Disconnect();
        waitUntil([&] { return !chain.Is_Busy(); }, 5000);
        state.ResumeTiming();
    }
    state.counters["files"] = files;
    state.counters["requests_per_file"] = requests / files;
    state.SetComplexityN(files);
}
BENCHMARK(BM_PublishSmallFilesInOneChain)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond)->Iterations(3)->Complexity();

} // namespace

int main(int argc, char **argv)
{
    return veld::bench::runBenchmarks(argc, argv);
}
