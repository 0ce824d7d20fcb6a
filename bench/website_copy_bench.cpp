// Copying a website folder (export, import, Save Website as): linear in the
// number of pages. With "--paired PAGES ROUNDS" it times the copy against
// `cp -r` of the same folder, interleaved, and prints the median ratio.
#include "bench_support.h"
#include "common/folder_ops.h"
#include "platform/files/drive_map.h"
#include "platform/views/qt_ui_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace veld;

const QString kBase = QStringLiteral("C/Vantomar_Folder/Vantomar/");

// A website of the given number of pages: each page, its twin and a picture.
void makeSite(const QString &root, int pages)
{
    const QString site = root + u'/' + kBase + QStringLiteral("Source/");
    QDir().mkpath(site + QStringLiteral("media/img"));
    QDir().mkpath(site + QStringLiteral("media/audio"));
    QDir().mkpath(site + QStringLiteral("media/video"));
    // Every page file holds the same 57-byte line repeated 20 times, so 1140 bytes each.
    const QByteArray page = QByteArray("<HTML><BODY><P>A page of the website.</P></BODY></HTML>\r\n").repeated(20);
    const QByteArray picture(3000, 'p');
    auto put = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    put(site + QStringLiteral("\u00E7index.htm"), page);
    put(site + QStringLiteral("index.htm"), page);
    // Three files per page plus the two index files above: 3 * pages + 2, the count paired()
    // prints, so 3002 files for 1000 pages.
    for (int p = 0; p < pages; ++p) {
        put(site + QStringLiteral("\u00A7_4_Page %1.htm").arg(p), page);
        put(site + QStringLiteral("_4_Page %1.htm").arg(p), page);
        put(site + QStringLiteral("media/img/picture%1.jpg").arg(p), picture);
    }
}

using bench::settleDisk;

// One copy into a fresh target.
bench::Timing copyOnce(const QString &root, int round)
{
    const QString name = QStringLiteral("Copy %1").arg(round);
    // The target folder is made before the timed copy and removed after it, so neither step is in
    // the timing.
    QDir().mkpath(root + u'/' + kBase + name);
    QString source = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Source");
    QString target = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\") + name;
    bool ok = false;
    // Only the copy itself runs inside timeWork; a failed copy is reported but its timing is still
    // returned.
    const bench::Timing t = bench::timeWork([&] { ok = Copy_Website_Folder(source, target, false, false); });
    if (!ok)
        std::fprintf(stderr, "copy failed\n");
    QDir(root + u'/' + kBase + name).removeRecursively();
    settleDisk();
    return t;
}

bench::Timing cpOnce(const QString &root)
{
    const QString target = root + QStringLiteral("/cp-target");
    // The target does not exist yet, so cp -r creates it as a copy of Source rather than putting
    // Source inside it; the removal below keeps that true for the next round.
    const bench::Timing ns = bench::timeProgram(QStringLiteral("cp"), {QStringLiteral("-r"), root + u'/' + kBase + QStringLiteral("Source"), target});
    QDir(target).removeRecursively();
    settleDisk();
    return ns;
}

void BM_CopyWebsiteFolder(benchmark::State &state)
{
    const int pages = int(state.range(0));
    QTemporaryDir root;
    drives::setDriveRoot(root.path());
    makeSite(root.path(), pages);
    int round = 0;
    // The round number grows each iteration, so every copy goes into a new folder named "Copy N".
    for (auto _ : state)
        benchmark::DoNotOptimize(copyOnce(root.path(), round++).wall);
    state.counters["pages"] = pages;
    // A rate over iterations times pages, inverted, gives the time per page: at 50 ms per copy of
    // 1000 pages, 50 µs per page.
    state.counters["per_page"] = benchmark::Counter(double(state.iterations()) * pages,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CopyWebsiteFolder)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

int paired(int pages, int rounds)
{
    QTemporaryDir root;
    drives::setDriveRoot(root.path());
    makeSite(root.path(), pages);
    settleDisk();
    int round = 0;
    bench::pairedRatio(QStringLiteral("website copy, %1 pages (%2 files)").arg(pages).arg(3 * pages + 2), rounds,
                       [&] { return copyOnce(root.path(), round++); }, QStringLiteral("cp -r"),
                       [&] { return cpOnce(root.path()); });
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    veld::installQtUi();
    if (argc >= 2 && QByteArray(argv[1]) == "--paired")
        return paired(argc > 2 ? std::atoi(argv[2]) : 1000, argc > 3 ? std::atoi(argv[3]) : 5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
