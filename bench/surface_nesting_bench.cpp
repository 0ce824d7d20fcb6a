// Hostile and wide pages through the surface's reader: each is refused or
// loaded within a second (budget 1000 ms per page).
#include "platform/surface/editing_surface.h"
#include "platform/views/qt_ui_services.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// Every %1 in the piece becomes the copy's index, so "<p><b id=%1>x</p>" with n = 3 gives ids 0, 1
// and 2. Pieces without %1 are copied unchanged.
QString repeated(const char *piece, int n)
{
    QString t = QStringLiteral("<HTML><BODY>");
    const QString p = QString::fromLatin1(piece);
    for (int i = 0; i < n; ++i)
        t += QString(p).replace(QLatin1String("%1"), QString::number(i));
    return t + QStringLiteral("</BODY></HTML>");
}

// One paragraph carrying n distinct attributes a0=1 through a(n-1)=1.
QString manyAttributes(int n)
{
    QString t = QStringLiteral("<HTML><BODY><P");
    for (int i = 0; i < n; ++i)
        t += QStringLiteral(" a%1=1").arg(i);
    return t + QStringLiteral(">x</P></BODY></HTML>");
}

// The label reports the outcome the caller expects; the loop does not check isLoaded against it.
void run(benchmark::State &state, const QString &html, bool refused)
{
    veld::EditingSurface surface;
    for (auto _ : state) {
        surface.setDocumentHTML(html);
        benchmark::DoNotOptimize(surface.isLoaded());
    }
    // Counts characters, not bytes: 100000 copies of "<div>" plus the wrapper come to about 488.
    state.counters["KB"] = double(html.size()) / 1024.0;
    state.SetLabel(refused ? "refused" : "loaded");
}

// Each of these expects refusal: deep nesting, a huge attribute list, or formatting crossing block
// bounds.
void BM_NestedBlocks500KB(benchmark::State &state) { run(state, repeated("<div>", 100000), true); }
void BM_NestedListItems40000(benchmark::State &state) { run(state, repeated("<ul><li>", 40000), true); }
void BM_Attributes50000(benchmark::State &state) { run(state, manyAttributes(50000), true); }
void BM_NestedCells20000(benchmark::State &state) { run(state, repeated("<table><tr><td>", 20000), true); }
void BM_FormattingAroundBlocks20000(benchmark::State &state) { run(state, repeated("<b><div>x</b>", 20000), true); }
void BM_FormattingReopened20000(benchmark::State &state) { run(state, repeated("<p><b id=%1>x</p>", 20000), true); }
// Each of these expects loading: unclosed or flat repetition the reader can close implicitly.
void BM_UnclosedParagraphs40000(benchmark::State &state) { run(state, repeated("<p>x", 40000), false); }
void BM_UnclosedListItems40000(benchmark::State &state) { run(state, repeated("<li>x", 40000), false); }
void BM_UnclosedCells20000(benchmark::State &state) { run(state, repeated("<table><tr><td>x</table>", 20000), false); }
// The same piece at 20000 and at 5000 copies lets the growth between the two sizes be read off:
// four times the copies should cost about four times the time.
void BM_EqualFormattingPerParagraph20000(benchmark::State &state) { run(state, repeated("<p><font face=Arial>x</p>", 20000), false); }
void BM_EqualFormattingPerParagraph5000(benchmark::State &state) { run(state, repeated("<p><font face=Arial>x</p>", 5000), false); }
// Many scripts: each one's end is found without searching the rest of the page.
void BM_Scripts5000(benchmark::State &state) { run(state, repeated("<SCRIPT>var a%1 = 1;</SCRIPT>", 5000), false); }
// Four times the scripts of the 5000 case, for the same growth comparison.
void BM_Scripts20000(benchmark::State &state) { run(state, repeated("<SCRIPT>var a%1 = 1;</SCRIPT>", 20000), false); }
// Registered first, so it runs ahead of the rest.
BENCHMARK(BM_EqualFormattingPerParagraph5000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_NestedBlocks500KB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedListItems40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Attributes50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedCells20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormattingAroundBlocks20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormattingReopened20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnclosedParagraphs40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnclosedListItems40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnclosedCells20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EqualFormattingPerParagraph20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scripts5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scripts20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Same startup as the single-page surface benchmark: application, UI services, then the
    // benchmark library's own run.
    QCoreApplication app(argc, argv);
    veld::installQtUi();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
