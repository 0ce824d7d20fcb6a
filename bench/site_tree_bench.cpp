// Loading the site trees of a website: the docked tree (editing twins) and the
// floating tree (published copies) over generated sites of 10, 100 and 1000
// pages. A load of a 1000-page website must stay under half a second.
#include "bench_support.h"
#include "app/wire_commands.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "pages/frm_tree.h"
#include "pages/site_tree.h"
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

using namespace veld;

// One website per size: each page as editing twin and published copy, plus the
// home page, two models and the blank page, as a real website folder holds.
struct Site : bench::BenchDrive {
    explicit Site(int pages)
        : BenchDrive(QStringLiteral("Bench%1").arg(pages))
    {
        const QString page = QStringLiteral("<HTML><BODY>page</BODY></HTML>");
        for (const char *name : {"çindex.htm", "index.htm", "_§_1_card.htm", "_§_2_card.htm", "§_1_vuota.htm"})
            files::writeText(folder + QString::fromUtf8(name), page);
        for (int i = 0; i < pages; ++i) {
            const QString name = QStringLiteral("_4_Page %1.htm").arg(i, 4, 10, QLatin1Char('0'));
            files::writeText(folder + QStringLiteral("§") + name, page);
            files::writeText(folder + name, page);
        }
    }
};

Site &site(int pages)
{
    return bench::cachedSite<Site>(pages);
}

MainForm &form()
{
    static MainForm *f = [] {
        wireCommands();
        auto *m = new MainForm;
        m->Titolo->setText(QStringLiteral("Bench"));
        return m;
    }();
    return *f;
}

void BM_DockedTree(benchmark::State &state)
{
    const int pages = int(state.range(0));
    sPercorsoSito = site(pages).folder;
    MainForm &f = form();
    for (auto _ : state)
        CaricaTree();
    if (f.Tree1->topLevelItem(0)->childCount() != pages + 1)
        state.SkipWithError("the docked tree does not hold every page");
}

void BM_FloatingTree(benchmark::State &state)
{
    const int pages = int(state.range(0));
    sPercorsoSito = site(pages).folder;
    form();
    frmTree &floating = frmTree::instance();
    for (auto _ : state)
        floating.CaricaTree();
    if (floating.Tree1->topLevelItem(0)->childCount() != pages + 1)
        state.SkipWithError("the floating tree does not hold every page");
}

BENCHMARK(BM_DockedTree)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloatingTree)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return veld::bench::runBenchmarks(argc, argv);
}
