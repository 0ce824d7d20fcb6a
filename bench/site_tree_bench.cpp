// Loading the site trees of a website: the docked tree (editing twins) and the
// floating tree (published copies) over generated sites of 10, 100 and 1000
// pages. A load of a 1000-page website must stay under half a second.
#include "app/wire_commands.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "pages/frm_tree.h"
#include "pages/site_tree.h"
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

using namespace veld;

// One website per size: each page as editing twin and published copy, plus the
// home page, two models and the blank page, as a real website folder holds.
struct Site {
    QTemporaryDir root;
    QString folder;

    explicit Site(int pages)
    {
        drives::setDriveRoot(root.path());
        QDir(root.path()).mkpath(QStringLiteral("C"));
        folder = Install_Root + QStringLiteral("Bench%1\\").arg(pages);
        files::makeFolder(QStringLiteral("C:\\Vantomar_Folder"));
        files::makeFolder(Install_Root);
        files::makeFolder(folder);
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
    static std::map<int, std::unique_ptr<Site>> sites;
    auto &s = sites[pages];
    if (!s)
        s = std::make_unique<Site>(pages);
    drives::setDriveRoot(s->root.path());
    return *s;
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
