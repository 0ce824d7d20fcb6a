// The menu pass reads each published copy once, converts its placeholder and
// writes it once: it grows linearly with the website.
#include "bench_support.h"
#include "menus/menu_propagation.h"

namespace {

using namespace veld;

// Each page gets a §-prefixed twin and a published copy with the same text; only the published
// copies are recorded, with their bytes as just written, so every iteration can put them back
// exactly.
struct Site : bench::BenchDrive {
    QList<std::pair<QString, QByteArray>> copies;

    explicit Site(int count)
        : BenchDrive(QStringLiteral("Menu%1").arg(count))
    {
        files::makeFolder(folder + QStringLiteral("media"));
        files::makeFolder(folder + QStringLiteral("media\\img"));
        files::writeText(folder + QStringLiteral("media\\img\\reference.js"), QStringLiteral("txtFontStile.Text = Italic"));
        const QString filler(4000, QLatin1Char('x'));
        for (int i = 0; i < count; ++i) {
            const QString page = QStringLiteral(
                "<HTML><HEAD><TITLE>Page</TITLE></HEAD><BODY><P style=\"width: 300px\">%1</P>"
                "<IMG style=\"Z-INDEX: 9; LEFT: 0px; POSITION: absolute; TOP: 60px; width: 500px\" "
                "src=\"C:\\Vantomar_Folder\\Vantomar\\Menu\\media\\img\\cascade-menu.jpg\" name=me1></BODY></HTML>")
                                     .arg(filler);
            // The number is zero-padded to four digits: i = 7 gives "_4_Page0007.htm", and the
            // largest run (3999) still fits.
            const QString name = QStringLiteral("_4_Page%1.htm").arg(i, 4, 10, QLatin1Char('0'));
            files::writeText(folder + QStringLiteral("§") + name, page);
            files::writeText(folder + name, page);
            copies.append({folder + name, files::readAllBytes(folder + name)});
        }
    }
};

void BM_MenuPropagation(benchmark::State &state)
{
    bench::mainWindow();
    Site &s = bench::cachedSite<Site>(int(state.range(0)));
    for (auto _ : state) {
        // The pass rewrites the published copies, so they are restored outside the timing;
        // otherwise later iterations would time copies that were already converted.
        state.PauseTiming();
        for (const auto &[path, bytes] : s.copies)
            files::writeAllBytes(path, bytes);
        state.ResumeTiming();
        // A non-empty result stops the run with an error instead of timing an incomplete pass.
        if (!Propagate_Menu_Conversion(false).isEmpty()) {
            state.SkipWithError("a page was skipped");
            break;
        }
    }
    // After the loop, the last published copy must contain "caricamy(0)", which shows the
    // conversion wrote the menu into the files.
    if (!files::readAllText(s.copies.last().first).contains(QStringLiteral("caricamy(0)")))
        state.SkipWithError("no menu");
    // The page count is the N that Complexity(benchmark::oN) fits.
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_MenuPropagation)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    return veld::bench::runBenchmarks(argc, argv);
}
