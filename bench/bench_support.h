#pragma once

// What the benchmarks share: a drive root of their own holding the program
// folder and one empty website folder, one generated website per size kept for
// the whole run, and a main that runs them offscreen.
#include "app/wire_commands.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "platform/files/drive_map.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/views/qt_ui_services.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <map>
#include <memory>
#include <vector>

namespace veld::bench {

// A temporary drive root with C:\Vantomar_Folder\Vantomar\<site>\ made; the
// generated website goes into `folder`.
struct BenchDrive {
    QTemporaryDir root;
    QString folder;

    explicit BenchDrive(const QString &site)
    {
        drives::setDriveRoot(root.path());
        QDir(root.path()).mkpath(QStringLiteral("C"));
        folder = Install_Root + site + QLatin1Char('\\');
        files::makeFolder(QStringLiteral("C:\\Vantomar_Folder"));
        files::makeFolder(Install_Root);
        files::makeFolder(folder);
    }
};

// The website of that size, made on first use; its drive root and folder
// become the current ones.
template <class Site>
Site &cachedSite(int size)
{
    static std::map<int, std::unique_ptr<Site>> sites;
    auto &site = sites[size];
    if (!site)
        site = std::make_unique<Site>(size);
    drives::setDriveRoot(site->root.path());
    sPercorsoSito = site->folder;
    return *site;
}

// The main window with every command wired, made on first use, for the passes
// that show their progress on it.
inline MainForm &mainWindow()
{
    static MainForm *form = [] {
        wireCommands();
        return new MainForm;
    }();
    return *form;
}

// Wall-clock and processor time of one piece of work, in nanoseconds: on a
// busy machine the processor time leaves out the waits for a processor.
struct Timing {
    qint64 wall = 0;
    qint64 cpu = 0;
};

inline qint64 processCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

inline qint64 childrenCpuNs()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (qint64(u.ru_utime.tv_sec) + u.ru_stime.tv_sec) * 1000000000
        + (qint64(u.ru_utime.tv_usec) + u.ru_stime.tv_usec) * 1000;
}

// Writes out what earlier rounds left to the disk (their removals above all),
// so that no round pays for the one before it.
inline void settleDisk()
{
    ::sync();
}

// Times work done in this process.
inline Timing timeWork(const std::function<void()> &work)
{
    QElapsedTimer timer;
    const qint64 cpu = processCpuNs();
    timer.start();
    work();
    return {timer.nsecsElapsed(), processCpuNs() - cpu};
}

// Times a program, started and waited for.
inline Timing timeProgram(const QString &program, const QStringList &arguments)
{
    QElapsedTimer timer;
    const qint64 cpu = childrenCpuNs();
    timer.start();
    if (QProcess::execute(program, arguments) != 0)
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
    return {timer.nsecsElapsed(), childrenCpuNs() - cpu};
}

// Our work against another program's on the same files, in interleaved rounds
// with the order swapped each round (the machine may be shared): prints the
// mean times and the median of the rounds' ratios, wall-clock and processor time.
inline void pairedRatio(const QString &what, int rounds, const std::function<Timing()> &ours,
                        const QString &theirName, const std::function<Timing()> &theirs)
{
    std::vector<double> wall, cpu;
    Timing oursTotal, theirsTotal;
    for (int r = 0; r < rounds; ++r) {
        Timing a, b;
        if (r % 2 == 0) {
            a = ours();
            b = theirs();
        } else {
            b = theirs();
            a = ours();
        }
        oursTotal.wall += a.wall;
        oursTotal.cpu += a.cpu;
        theirsTotal.wall += b.wall;
        theirsTotal.cpu += b.cpu;
        if (qEnvironmentVariableIsSet("VELD_BENCH_ROUNDS"))
            std::fprintf(stderr, "round %d: ours %.1f/%.1f ms, theirs %.1f/%.1f ms\n", r, a.wall / 1e6, a.cpu / 1e6,
                         b.wall / 1e6, b.cpu / 1e6);
        wall.push_back(double(a.wall) / double(b.wall));
        cpu.push_back(double(a.cpu) / double(std::max<qint64>(b.cpu, 1)));
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%s: ours %.1f ms (processor %.1f ms), %s %.1f ms (processor %.1f ms), "
                "median ratio %.2f wall-clock, %.2f processor time\n",
                qPrintable(what), oursTotal.wall / 1e6 / rounds, oursTotal.cpu / 1e6 / rounds, qPrintable(theirName),
                theirsTotal.wall / 1e6 / rounds, theirsTotal.cpu / 1e6 / rounds, wall[wall.size() / 2],
                cpu[cpu.size() / 2]);
    std::fflush(stdout);
}

inline int runBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    veld::installQtUi();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace veld::bench
