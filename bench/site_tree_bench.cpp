// Loading the site trees of a website: the docked tree (editing twins) and the
// floating tree (published copies) over generated sites of 250, 1000 and 4000
// pages, each loaded again and again; and the first load in a fresh process,
// with the memory it takes per node. The first load of a 1000-page website
// must stay under 0.2 s and take under 10 KB per node.
#include "app/wire_commands.h"
#include "bench_support.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "pages/frm_tree.h"
#include "pages/site_tree.h"
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"
#include "platform/views/qt_ui_services.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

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

// Resident memory of this process in KB.
long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// In a child process, over the site the parent made: the window is built,
// then the one load that counts. Prints "seconds kilobytes-per-node".
int firstLoad(const QString &driveRoot, const QString &folder, int pages)
{
    drives::setDriveRoot(driveRoot);
    sPercorsoSito = folder;
    MainForm &f = form();
    QCoreApplication::processEvents();
    const long before = residentKb();
    QElapsedTimer timer;
    timer.start();
    CaricaTree();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const long after = residentKb();
    const int nodes = int(treeNodes(f.Tree1).size());
    std::printf("%.6f %.3f\n", seconds, double(after - before) / nodes);
    return nodes == pages + 2 ? 0 : 1;
}

// Each iteration starts this program again for one first load.
void BM_FirstLoadInAFreshProcess(benchmark::State &state)
{
    const int pages = int(state.range(0));
    const Site &made = site(pages);
    double kbPerNode = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--first-load"), made.root.path(), made.folder,
                     QString::number(pages)});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            state.SkipWithError("the child load failed");
            return;
        }
        const QList<QByteArray> answer = child.readAllStandardOutput().trimmed().split(' ');
        if (answer.size() != 2) {
            state.SkipWithError("the child gave no figures");
            return;
        }
        state.SetIterationTime(answer[0].toDouble());
        kbPerNode = answer[1].toDouble();
    }
    state.counters["KB_per_node"] = kbPerNode;
}

BENCHMARK(BM_DockedTree)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloatingTree)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstLoadInAFreshProcess)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--first-load") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        veld::installQtUi();
        return firstLoad(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                         QByteArray(argv[4]).toInt());
    }
    return veld::bench::runBenchmarks(argc, argv);
}
