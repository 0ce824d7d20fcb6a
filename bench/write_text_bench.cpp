// files::writeText of many new files into one folder: linear in their number.
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace veld;

void BM_WriteManyNewFilesIntoOneFolder(benchmark::State &state)
{
    const int count = int(state.range(0));
    // Each iteration builds a fresh drive root outside the timing, so every write creates a new
    // file in an empty folder.
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir root;
        drives::setDriveRoot(root.path());
        QDir().mkpath(root.path() + QStringLiteral("/C/Site"));
        state.ResumeTiming();
        for (int i = 0; i < count; ++i)
            files::writeText(QStringLiteral("C:\\Site\\Page %1.htm").arg(i), QStringLiteral("<P>page</P>"));
        state.PauseTiming();
        root.remove();
        state.ResumeTiming();
    }
    // An inverted rate over iterations times count gives the time per file.
    state.counters["per_file"] = benchmark::Counter(double(state.iterations()) * count,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WriteManyNewFilesIntoOneFolder)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
