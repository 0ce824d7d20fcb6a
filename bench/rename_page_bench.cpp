// Renaming a page rewrites every page that links to it and gives its files the
// new name: one reading and at most one writing of each file, so the pass
// grows linearly with the website. The whole command (the save of the open
// page, the pass, the mode switch and the site tree loaded again) over
// websites of 250, 1000 and 4000 pages must grow in step with them too.
#include "bench_support.h"
#include "app/wire_commands.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "pages/rename_page.h"
#include "platform/surface/editing_surface.h"
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"

#include <QDir>
#include <QLabel>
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

MainForm &form()
{
    static MainForm *f = [] {
        wireCommands();
        return new MainForm;
    }();
    return *f;
}

QString otherName(const Site &s)
{
    return s.name == QStringLiteral("Art") ? QStringLiteral("Music") : QStringLiteral("Art");
}

// The pass alone: plan and apply.
bool renamePass(Site &s)
{
    const QString next = otherName(s);
    PageRename rename{s.folder, QStringLiteral("_4_"), s.name, next, {}};
    if (!planPageRename(rename) || !applyPageRename(rename).isEmpty())
        return false;
    s.name = next;
    return true;
}

// The page to rename open in the editor, as the command finds it.
void openPage(const Site &s, int count)
{
    form().Titolo->setText(QStringLiteral("Rename%1").arg(count));
    form().DHTMLEdit1->LoadDocument(s.folder + QStringLiteral("§_4_") + s.name + QStringLiteral(".htm"));
}

// Pages > Rename Page on the open page, the new name given.
bool renameCommand(Site &s)
{
    QString next = otherName(s);
    Rename_Page(next);
    if (form().DHTMLEdit1->CurrentDocumentPath() != s.folder + QStringLiteral("§_4_") + next + QStringLiteral(".htm"))
        return false;
    s.name = next;
    return true;
}

void BM_RenamePage(benchmark::State &state)
{
    Site &s = site(int(state.range(0)));
    for (auto _ : state) {
        if (!renamePass(s)) {
            state.SkipWithError("rename failed");
            break;
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RenamePage)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_RenamePageCommand(benchmark::State &state)
{
    const int count = int(state.range(0));
    Site &s = site(count);
    openPage(s, count);
    for (auto _ : state) {
        if (!renameCommand(s)) {
            state.SkipWithError("rename failed");
            break;
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RenamePageCommand)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

// How the processor time grows with each fourfold website: the sizes are timed
// in turn within each round (the machine may be shared), and the counters are
// the medians of the rounds' ratios (x4_1000 is 1000 pages over 250; linear
// is 4).
void BM_RenamePageGrowth(benchmark::State &state)
{
    const int sizes[] = {250, 1000, 4000};
    const int rounds = int(state.range(0));
    std::vector<double> pass[2], command[2];
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            double passNs[3], commandNs[3];
            for (int k = 0; k < 3; ++k) {
                const int i = (k + r) % 3;
                Site &s = site(sizes[i]);
                bool done = false;
                passNs[i] = double(bench::timeWork([&] { done = renamePass(s); }).cpu);
                openPage(s, sizes[i]);
                commandNs[i] = double(bench::timeWork([&] { done = done && renameCommand(s); }).cpu);
                if (!done) {
                    state.SkipWithError("rename failed");
                    return;
                }
            }
            for (int i = 0; i < 2; ++i) {
                pass[i].push_back(passNs[i + 1] / passNs[i]);
                command[i].push_back(commandNs[i + 1] / commandNs[i]);
            }
        }
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["pass_x4_1000"] = median(pass[0]);
    state.counters["pass_x4_4000"] = median(pass[1]);
    state.counters["command_x4_1000"] = median(command[0]);
    state.counters["command_x4_4000"] = median(command[1]);
}
BENCHMARK(BM_RenamePageGrowth)->Arg(7)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    return veld::bench::runBenchmarks(argc, argv);
}
