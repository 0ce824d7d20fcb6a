#pragma once

// What the benchmarks share: a drive root of their own holding the program
// folder and one empty website folder, one generated website per size kept for
// the whole run, and a main that runs them offscreen.
#include "common/shared_state.h"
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

// The nanoseconds a program takes, started and waited for.
inline qint64 timeProgram(const QString &program, const QStringList &arguments)
{
    QElapsedTimer timer;
    timer.start();
    if (QProcess::execute(program, arguments) != 0)
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
    return timer.nsecsElapsed();
}

// Our work against another program's on the same files, in interleaved rounds
// with the order swapped each round (the machine may be shared): prints the
// mean times and the median of the rounds' ratios, and returns that ratio.
inline double pairedRatio(const QString &what, int rounds, const std::function<qint64()> &ours,
                          const QString &theirName, const std::function<qint64()> &theirs)
{
    std::vector<double> ratios;
    qint64 oursTotal = 0, theirsTotal = 0;
    for (int r = 0; r < rounds; ++r) {
        qint64 a, b;
        if (r % 2 == 0) {
            a = ours();
            b = theirs();
        } else {
            b = theirs();
            a = ours();
        }
        oursTotal += a;
        theirsTotal += b;
        ratios.push_back(double(a) / double(b));
    }
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios[ratios.size() / 2];
    std::printf("%s: ours %.1f ms, %s %.1f ms, median ratio %.2f\n", qPrintable(what), oursTotal / 1e6 / rounds,
                qPrintable(theirName), theirsTotal / 1e6 / rounds, median);
    std::fflush(stdout);
    return median;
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
