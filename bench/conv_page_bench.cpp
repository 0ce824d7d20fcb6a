// Conv_Page on a 200 KB page with 100 positioned images (a third of them in
// links), text paragraphs with links, a clock and a search form.
#include "editor/conv_page.h"

#include <benchmark/benchmark.h>

namespace {

// Every third image is wrapped in a link, since i % 3 == 0 picks images 3, 6 … 99. That gives 33
// linked images and 67 bare ones.
QString bigPage()
{
    QString body;
    for (int i = 1; i <= 100; ++i) {
        // Image 7 lands at LEFT 10 + 7·7 = 59px and TOP 20 + 7·11 = 97px. LEFT grows with each
        // image, so no two images share a place.
        const QString img = QStringLiteral(
            "<IMG style=\"Z-INDEX: %1; LEFT: %2px; WIDTH: 120px; POSITION: absolute; TOP: %3px; HEIGHT: 90px\" "
            "alt=\"Picture %1\" src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\photo%1.jpg\" border=0>")
                                .arg(i)
                                .arg(10 + i * 7)
                                .arg(20 + i * 11);
        if (i % 3 == 0)
            body += QStringLiteral("<A href=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\\u00a7_4_Page%1.htm\">").arg(i)
                + img + QStringLiteral("</A>\r\n");
        else
            body += img + QStringLiteral("\r\n");
    }
    body += QStringLiteral("<DIV style=\"Z-INDEX: 3200; LEFT: 238px; POSITION: absolute; TOP: 108px\">"
                           "Date------and-------Time</DIV>\r\n");
    int n = 0;
    // The size is counted in QChars and checked before each paragraph is added. The body therefore
    // ends a little past 204,800 characters, not bytes.
    while (body.size() < 200 * 1024) {
        ++n;
        body += QStringLiteral("<P>Our products are made with care, and every piece of the catalogue is shown "
                               "with its price and its size. See <A href=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\"
                               "\u00a7_4_Products%1.htm\">the page %1</A> for more, or write to us.</P>\r\n")
                    .arg(n);
    }
    return QStringLiteral("<HTML><HEAD><TITLE>Shop</TITLE></HEAD>\r\n<BODY>\r\n") + body
        + QStringLiteral("</BODY></HTML>\r\n");
}

void BM_ConvPage(benchmark::State &state)
{
    // The page is built once, outside the timed loop, so only Conv_Page is measured.
    const QString page = bigPage();
    for (auto _ : state) {
        const QString out = veld::Conv_Page(page, QStringLiteral("Shop"));
        // Each of the 100 images, linked or not, must come out as a SPAN opening with this style.
        // Any other count marks the run as an error.
        if (out.count(QStringLiteral("<SPAN style=\"HEIGHT: 90px;")) != 100)
            state.SkipWithError("the images were not converted");
        benchmark::DoNotOptimize(out);
    }
    // QString holds two bytes per character, so the bytes per call are twice the page's character
    // count.
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size() * 2);
}
BENCHMARK(BM_ConvPage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
