// Inserting a page after the first page of a group moves every later page of
// the group one number up (twin and published copy) and corrects the links to
// them in every page: each file is read once and written once, so the pass
// grows linearly with the group.
#include "bench_support.h"
#include "common/page_title.h"
#include "pages/group_insertion.h"

namespace {

using namespace veld;

const QString kBase = QStringLiteral("§_4_Products");

// A group of count pages, each leading on to the next one.
struct Site : bench::BenchDrive {
    explicit Site(int count)
        : BenchDrive(QStringLiteral("Group%1").arg(count))
    {
        const QString filler(4000, QLatin1Char('x'));
        const auto name = [](int n) { return n == 1 ? kBase + QStringLiteral(".htm") : insertedPageName(kBase, n); };
        for (int n = 1; n <= count; ++n) {
            const QString next = pageTextForm(folder + name(n + 1).mid(1));
            const QString page = QStringLiteral("<HTML><HEAD><TITLE>Page</TITLE></HEAD><BODY><P>") + filler
                + QStringLiteral("</P><A id=f_dex href=\"") + next + QStringLiteral("\">next</A></BODY></HTML>");
            files::writeText(folder + name(n), page);
            files::writeText(folder + name(n).mid(1), page);
        }
    }
};

void BM_InsertPageInGroup(benchmark::State &state)
{
    bench::mainWindow();
    Site &s = bench::cachedSite<Site>(int(state.range(0)));
    for (auto _ : state) {
        GroupFilesPlan plan(s.folder);
        const int last = Rinominazione_File_Succ(insertedPageName(kBase, 2), plan);
        if (last != state.range(0) || !Correzione_Links(2, last, kBase + QStringLiteral(".htm"), plan)) {
            state.SkipWithError("the group did not move");
            break;
        }
        plan.commit();
        state.PauseTiming();
        plan.undo();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InsertPageInGroup)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char **argv)
{
    return veld::bench::runBenchmarks(argc, argv);
}
