// The floating tree's timed reload first asks whether the website's page list
// changed; on an unchanged site that check is all it does.
#include "common/shared_state.h"
#include "pages/tree_panel.h"
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

using namespace veld;

struct Site {
    QTemporaryDir root;
    QString folder;

    explicit Site(int count)
    {
        drives::setDriveRoot(root.path());
        QDir(root.path()).mkpath(QStringLiteral("C"));
        folder = Install_Root + QStringLiteral("Tree%1\\").arg(count);
        files::makeFolder(QStringLiteral("C:\\Vantomar_Folder"));
        files::makeFolder(Install_Root);
        files::makeFolder(folder);
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("_4_Page%1.htm").arg(i, 4, 10, QLatin1Char('0'));
            files::writeText(folder + name, QStringLiteral("<HTML></HTML>"));
            files::writeText(folder + QStringLiteral("§") + name, QStringLiteral("<HTML></HTML>"));
        }
    }
};

Site &site(int count)
{
    static std::map<int, std::unique_ptr<Site>> sites;
    auto &s = sites[count];
    if (!s)
        s = std::make_unique<Site>(count);
    drives::setDriveRoot(s->root.path());
    sPercorsoSito = s->folder;
    return *s;
}

void BM_UnchangedSiteCheck(benchmark::State &state)
{
    Site &s = site(int(state.range(0)));
    const QString before = Site_Tree_Signature(s.folder);
    for (auto _ : state) {
        const bool same = Site_Tree_Signature(s.folder) == before;
        benchmark::DoNotOptimize(same);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UnchangedSiteCheck)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
