// Loading and writing a page with 100 positioned images: budget 10 ms.
#include "platform/surface/editing_surface.h"
#include "platform/views/qt_ui_services.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// Image i gets Z-INDEX i and steps 7px right and 5px down, so image 3 sits at LEFT 31, TOP 35.
// Both %1 in the IMG literal take i.
QString pageWith100Images()
{
    QString html = QStringLiteral("<HTML><HEAD><TITLE>Shop - Products</TITLE></HEAD>\r\n<BODY>\r\n");
    for (int i = 1; i <= 100; ++i) {
        html += QStringLiteral("<IMG style=\"Z-INDEX: %1; LEFT: %2px; POSITION: absolute; TOP: %3px\" "
                               "name=mc%1 align=baseline alt=\"\" border=0 hspace=0 "
                               "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\picture%1.jpg\">\r\n")
                    .arg(i)
                    .arg(10 + i * 7)
                    .arg(20 + i * 5);
        // A caption DIV follows every tenth image, giving ten DIVs among the hundred images.
        if (i % 10 == 0)
            html += QStringLiteral("<DIV style=\"Z-INDEX: 3200; LEFT: 238px; POSITION: absolute; TOP: 108px\">"
                                   "<FONT color=#ff0000 face=Arial size=6>Caption \u00a7 %1</FONT></DIV>\r\n")
                        .arg(i);
    }
    return html + QStringLiteral("</BODY></HTML>\r\n");
}

void BM_LoadAndWritePageWith100Images(benchmark::State &state)
{
    const QString html = pageWith100Images();
    // One surface serves every iteration; each iteration replaces the whole document and reads its
    // HTML back.
    veld::EditingSurface surface;
    for (auto _ : state) {
        surface.setDocumentHTML(html);
        benchmark::DoNotOptimize(surface.DocumentHTML());
    }
}
BENCHMARK(BM_LoadAndWritePageWith100Images)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    veld::installQtUi();
    // Runs the benchmarks directly rather than through the shared runner, after the application
    // and UI services exist.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
