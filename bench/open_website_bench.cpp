// Opening the Website Selection on an install with 200 websites: budget 500 ms.
#include "bench_support.h"
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"
#include "websites/frm_apri_nuovo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace veld;

// An install root with 200 websites of a few pages and pictures each, plus the
// folders that are not listed (system, tools, templates, staging copies).
struct Install {
    QTemporaryDir root;
    Install()
    {
        drives::setDriveRoot(root.path());
        // The base is written through the host path under the drive root: the C folder, then
        // Vantomar_Folder and Vantomar.
        const QString base = root.path() + QStringLiteral("/C/Vantomar_Folder/Vantomar/");
        auto put = [](const QString &path) {
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("<HTML><BODY>page</BODY></HTML>\r\n");
        };
        for (int i = 0; i < 200; ++i) {
            // The website names are zero-padded to three digits, from "Website 000" to "Website
            // 199".
            const QString site = base + QStringLiteral("Website %1/").arg(i, 3, 10, QLatin1Char('0'));
            // Each website holds 32 files: the ç index twin and its copy, ten § page twins and
            // their copies, ten pictures, and empty audio and video folders.
            put(site + QStringLiteral("\u00E7index.htm"));
            put(site + QStringLiteral("index.htm"));
            for (int p = 0; p < 10; ++p) {
                put(site + QStringLiteral("\u00A7_4_Page %1.htm").arg(p));
                put(site + QStringLiteral("_4_Page %1.htm").arg(p));
                put(site + QStringLiteral("media/img/picture%1.jpg").arg(p));
            }
            QDir().mkpath(site + QStringLiteral("media/audio"));
            QDir().mkpath(site + QStringLiteral("media/video"));
        }
        for (const char *other : {"Vantomar_System", "Vantomar_Tools", "_Morvane Catalog", "FTPWebsite 000",
                                  "FTP_TOTALWebsite 000"})
            put(base + QString::fromLatin1(other) + QStringLiteral("/\u00E7index.htm"));
    }
};

void BM_OpenWebsiteSelectionWith200Websites(benchmark::State &state)
{
    static Install install;
    // The drive root is reset on every call because the install is static and may have been built
    // on an earlier call.
    drives::setDriveRoot(install.root.path());
    qint64 worstNs = 0;
    for (auto _ : state) {
        // The timer covers building the dialog, which fills Elenco. worstNs keeps the slowest
        // iteration, not the mean.
        QElapsedTimer timer;
        timer.start();
        Frm_Apri_nuovo dialog;
        benchmark::DoNotOptimize(dialog.Elenco->count());
        worstNs = std::max(worstNs, timer.nsecsElapsed());
        if (dialog.Elenco->count() != 200) {
            state.SkipWithError("the list does not hold the 200 websites");
            return;
        }
    }
    state.counters["worst_ms"] = double(worstNs) / 1e6;
    // 500'000'000 ns is the 500 ms budget. It is checked against the worst iteration, so a single
    // slow opening fails the run.
    if (worstNs > 500'000'000)
        state.SkipWithError("over the 500 ms budget");
}
BENCHMARK(BM_OpenWebsiteSelectionWith200Websites)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return veld::bench::runBenchmarks(argc, argv);
}
