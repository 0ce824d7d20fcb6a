// Reproducing a logo over the whole website: every page is read once, changed
// in memory and written once, so the pass grows linearly with the website.
#include "bench_support.h"
#include "elements/repeated_elements.h"

namespace {

using namespace veld;

// Half editing twins, half published copies; the first twin holds the logo.
struct Site : bench::BenchDrive {
    // Path of the first editing twin, the page every pass starts from; it is the only page built
    // with the logo.
    QString current;
    // The text of that page as built, written back after each round so every round starts from the
    // same page.
    QString currentText;

    explicit Site(int count)
        : BenchDrive(QStringLiteral("Repeat%1").arg(count))
    {
        const QString filler(4000, QLatin1Char('x'));
        // Each title gives two files, so the site holds count files in all when count is even: 400
        // gives 200 titles and 400 pages. An odd count loses one.
        for (int i = 0; i < count / 2; ++i) {
            const QString title = QStringLiteral("Page%1").arg(i, 4, 10, QLatin1Char('0'));
            // The DIV literal's own %1 is filled at once with i + 1. That leaves one %1 after the
            // DIV for the logo, which page.arg fills below.
            const QString page = QStringLiteral("<HTML><HEAD><TITLE>") + title
                + QStringLiteral("</TITLE></HEAD>\r\n<BODY>\r\n<DIV style=\"Z-INDEX: %1; LEFT: 10px; POSITION: absolute; "
                                 "TOP: 10px\">")
                      .arg(i + 1)
                + filler + QStringLiteral("</DIV>\r\n%1</BODY></HTML>");
            // Only page 0 gets the picture; every other page fills the %1 with an empty string.
            const QString logo = i == 0 ? QStringLiteral("<IMG style=\"Z-INDEX: 5; LEFT: 20px; POSITION: absolute; TOP: 20px\" src=\"")
                    + folder + QStringLiteral("media\\img\\logo.gif\" name=mc1>")
                                        : QString();
            files::writeText(folder + QStringLiteral("§_4_") + title + QStringLiteral(".htm"), page.arg(logo));
            files::writeText(folder + QStringLiteral("_4_") + title + QStringLiteral(".htm"), page.arg(logo));
        }
        current = folder + QStringLiteral("§_4_Page0000.htm");
        currentText = files::readAllText(current);
    }
};

void BM_ReproduceLogo(benchmark::State &state)
{
    Site &s = bench::cachedSite<Site>(int(state.range(0)));
    for (auto _ : state) {
        SitePass pass(s.folder, s.current);
        QString name = QStringLiteral("mc1");
        if (!pass.load().isEmpty())
            state.SkipWithError("read failed");
        Propagate_Image(pass, name, false, QString(), false);
        // With 400 pages the pass must report 399 changed pages. A different count, or any error
        // from writing, ends the run.
        if (pass.changedCount() != state.range(0) - 1 || !pass.write().isEmpty()) {
            state.SkipWithError("reproduce failed");
            break;
        }

        // Back to one page-local logo for the next round.
        state.PauseTiming();
        // The removal pass runs with the timer paused, so only reproducing the logo is measured.
        SitePass undo(s.folder, s.current);
        undo.load();
        Propagate_Image(undo, name, true, QStringLiteral("Cancella"), false);
        undo.write();
        // Writing back the saved text restores the page-local logo on the starting page.
        files::writeAllText(s.current, s.currentText);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReproduceLogo)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char **argv)
{
    return veld::bench::runBenchmarks(argc, argv);
}
