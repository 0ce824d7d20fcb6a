// Which pages of a website no other page links to: the close of the program and
// the page picker ask it of every page. One reading of the site must serve all
// of them, so the pass stays linear in the number of pages.
#include "bench_support.h"
#include "common/page_title.h"
#include "common/shared_state.h"
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace veld;

// Each page links to the next one, so only the first is unlinked.
struct Site : bench::BenchDrive {
    QStringList pages;

    explicit Site(int count)
        : BenchDrive(QStringLiteral("Links%1").arg(count))
    {
        for (int i = 0; i < count; ++i)
            pages << QStringLiteral("_4_Page%1.htm").arg(i, 4, 10, QLatin1Char('0'));
        const QString filler(4000, QLatin1Char('x'));
        for (int i = 0; i < count; ++i) {
            const QString next = pages.value(i + 1, pages.first());
            files::writeText(folder + pages[i],
                             QStringLiteral("<HTML><BODY><P>") + filler
                                 + QStringLiteral("</P><A href=\"") + next
                                 + QStringLiteral("\">next</A></BODY></HTML>"));
        }
    }
};

Site &site(int count)
{
    return bench::cachedSite<Site>(count);
}

void BM_UnlinkedPagesOfASite(benchmark::State &state)
{
    Site &s = site(int(state.range(0)));
    for (auto _ : state) {
        const PageLinkIndex links(s.folder, QString());
        int unlinked = 0;
        for (const QString &page : s.pages)
            unlinked += links.isLinked(page) ? 0 : 1;
        benchmark::DoNotOptimize(unlinked);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UnlinkedPagesOfASite)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char **argv)
{
    return veld::bench::runBenchmarks(argc, argv);
}
