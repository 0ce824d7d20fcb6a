// Renaming a page rewrites every page that links to it and gives its files the
// new name: one reading and at most one writing of each file, so the pass
// grows linearly with the website.
#include "bench_support.h"
#include "common/shared_state.h"
#include "pages/rename_page.h"
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace veld;

// Every page links to "Art", to the next page and shows a picture; "Art" has
// twin and published copy like every page.
struct Site : bench::BenchDrive {
    QString name = QStringLiteral("Art");

    explicit Site(int count)
        : BenchDrive(QStringLiteral("Rename%1").arg(count))
    {
        const QString filler(4000, QLatin1Char('x'));
        const auto page = [&](const QString &title, const QString &next, bool twin) {
            const QString at = twin ? folder + QStringLiteral("§") : QStringLiteral("../Rename/");
            return QStringLiteral("<HTML><HEAD><TITLE>Rename - ") + title
                + QStringLiteral("</TITLE></HEAD><BODY><P>") + filler + QStringLiteral("</P><A href=\"") + at
                + QStringLiteral("_4_Art.htm\">Art</A> <A href=\"") + at + next
                + QStringLiteral("\">next</A><IMG src=\"media/img/a.jpg\"></BODY></HTML>");
        };
        for (int i = 0; i < count; ++i) {
            const QString title = i == 0 ? name : QStringLiteral("Page%1").arg(i, 4, 10, QLatin1Char('0'));
            const QString next = QStringLiteral("_4_Page%1.htm").arg(i + 1, 4, 10, QLatin1Char('0'));
            files::writeText(folder + QStringLiteral("§_4_") + title + QStringLiteral(".htm"), page(title, next, true));
            files::writeText(folder + QStringLiteral("_4_") + title + QStringLiteral(".htm"), page(title, next, false));
        }
    }
};

Site &site(int count)
{
    return bench::cachedSite<Site>(count);
}

void BM_RenamePage(benchmark::State &state)
{
    Site &s = site(int(state.range(0)));
    for (auto _ : state) {
        const QString next = s.name == QStringLiteral("Art") ? QStringLiteral("Music") : QStringLiteral("Art");
        PageRename rename{s.folder, QStringLiteral("_4_"), s.name, next, {}};
        if (!planPageRename(rename) || !applyPageRename(rename).isEmpty()) {
            state.SkipWithError("rename failed");
            break;
        }
        s.name = next;
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RenamePage)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char **argv)
{
    return veld::bench::runBenchmarks(argc, argv);
}
