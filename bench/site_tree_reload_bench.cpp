// The floating tree's timed reload first asks whether the website's page list
// changed; on an unchanged site that check is all it does.
#include "bench_support.h"
#include "common/shared_state.h"
#include "pages/tree_panel.h"
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace veld;

// Each page exists as a published copy and an editing twin with the same tiny body, so the
// signature covers 2 × count files; 1000 gives 2000.
struct Site : bench::BenchDrive {
    explicit Site(int count)
        : BenchDrive(QStringLiteral("Tree%1").arg(count))
    {
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("_4_Page%1.htm").arg(i, 4, 10, QLatin1Char('0'));
            files::writeText(folder + name, QStringLiteral("<HTML></HTML>"));
            files::writeText(folder + QStringLiteral("§") + name, QStringLiteral("<HTML></HTML>"));
        }
    }
};

Site &site(int count)
{
    return bench::cachedSite<Site>(count);
}

void BM_UnchangedSiteCheck(benchmark::State &state)
{
    Site &s = site(int(state.range(0)));
    // Taken once before the loop. Every iteration computes the signature again and compares it,
    // which is all a reload does when nothing has changed.
    const QString before = siteTreeSignature(s.folder);
    for (auto _ : state) {
        const bool same = siteTreeSignature(s.folder) == before;
        // Keeps the comparison from being dropped as unused.
        benchmark::DoNotOptimize(same);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UnchangedSiteCheck)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char **argv)
{
    return veld::bench::runBenchmarks(argc, argv);
}
