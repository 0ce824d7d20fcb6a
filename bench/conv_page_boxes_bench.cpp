// Conv_Page on pages of link-wrapped positioned text boxes (every box moves its
// SPAN in front of its link): 400 boxes make a page of about 200 KB.
#include "editor/conv_page.h"

#include <benchmark/benchmark.h>

namespace {

// Box i sits at LEFT 10 + (i % 40)·20 and TOP 20 + 3i, so the columns repeat every 40 boxes. Box
// 41, for example, sits at LEFT 30px and TOP 143px. Every box carries the same long text with its
// own number.
QString boxesPage(int boxes)
{
    QString body;
    for (int i = 1; i <= boxes; ++i)
        body += QStringLiteral(
                    "<A href=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\\u00a7_4_Page%1.htm\"><SPAN style=\"Z-INDEX: %1; "
                    "LEFT: %2px; WIDTH: 200px; POSITION: absolute; TOP: %3px; HEIGHT: 80px\">Box %1: our products "
                    "are made with care, and every piece of the catalogue is shown with its price and its size. "
                    "Click here to see the page about them, or write to us for a quote; we answer within a day, "
                    "and we ship everywhere in the country within the week, packed with care so that nothing "
                    "breaks on the way. Thank you.</SPAN></A>\r\n")
                    .arg(i)
                    .arg(10 + (i % 40) * 20)
                    .arg(20 + i * 3);
    return QStringLiteral("<HTML><HEAD><TITLE>Shop</TITLE></HEAD>\r\n<BODY>\r\n") + body
        + QStringLiteral("</BODY></HTML>\r\n");
}

void BM_ConvPageLinkedBoxes(benchmark::State &state)
{
    const int boxes = int(state.range(0));
    const QString page = boxesPage(boxes);
    for (auto _ : state) {
        const QString out = veld::Conv_Page(page, QStringLiteral("Shop"));
        // In the input every SPAN follows its A, so no style is closed right before a link. Each
        // match therefore counts one box whose SPAN was moved in front of its link, and the count
        // must equal the number of boxes.
        if (out.count(QStringLiteral("px\"><A href=")) != boxes)
            state.SkipWithError("the boxes were not moved in front of their links");
        benchmark::DoNotOptimize(out);
    }
    // With Complexity() on the registration, the library fits the times of 400, 1600 and 6400
    // boxes against this N.
    state.SetComplexityN(boxes);
    // Page size in characters divided by 1024, not in bytes.
    state.counters["KB"] = double(page.size()) / 1024;
}
BENCHMARK(BM_ConvPageLinkedBoxes)->Arg(400)->Arg(1600)->Arg(6400)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
