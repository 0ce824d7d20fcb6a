// The search index of a website of 250, 1000 and 4000 published pages, each
// with some fifty words in a few FONT runs: listing, reading and taking apart
// every page and writing the script. 1000 pages must take less than 2 s, and
// the time must grow in step with the number of pages.
#include "bench_support.h"
#include "common/frm_progress.h"
#include "services/script_data_block.h"
#include "services/search_engine.h"

namespace {

using namespace veld;

struct SearchSite : bench::BenchDrive {
    QString templateText;

    explicit SearchSite(int pages) : BenchDrive(QStringLiteral("Search %1").arg(pages))
    {
        files::makeFolder(folder + QStringLiteral("media"));
        files::makeFolder(folder + QStringLiteral("media\\img"));
        templateText = files::decodeAnsi([] {
            QFile f(QStringLiteral(VELD_SOURCE_DIR "/data/Vantomar/Vantomar_System/media/JavaScript/SearchEngine.js"));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }());
        for (int i = 0; i < pages; ++i) {
            QString body;
            for (int run = 0; run < 5; ++run) {
                body += QStringLiteral("<FONT face=Arial size=2>Paragraph %1 of page%2: the <B>cheese</B> shop sells "
                                       "word%3 and word%4 in town%5, every day of the week.</FONT>\r\n")
                            .arg(run).arg(i).arg(i * 5 + run).arg(run).arg(i % 97);
            }
            files::writeText(folder + QStringLiteral("_4_Page%1.htm").arg(i),
                             QStringLiteral("<HTML><HEAD><TITLE>Page</TITLE></HEAD><BODY>\r\n") + body
                                 + QStringLiteral("</BODY></HTML>"));
            files::writeText(folder + QStringLiteral("§_4_Page%1.htm").arg(i), QStringLiteral("<HTML></HTML>"));
        }
    }
};

void BM_SearchIndex(benchmark::State &state)
{
    SearchSite &site = bench::cachedSite<SearchSite>(int(state.range(0)));
    for (auto _ : state)
        Build_Search_Index(site.templateText);
    const QString script = files::readAllText(site.folder + QStringLiteral("media\\img\\SearchEngine.js"));
    if (nTentativiIndice() != 0 || scriptdata::readCount(script).value_or(0) < state.range(0))
        state.SkipWithError("the index was not built");
    frmProgress::unload();
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_SearchIndex)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    return veld::bench::runBenchmarks(argc, argv);
}
