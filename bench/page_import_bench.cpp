// Importing an outside page: one scan of its text, each referenced file copied
// once, the text rebuilt in one pass, so the import grows linearly with the
// number of references.
#include "bench_support.h"
#include "links/external_page_import.h"

namespace {

using namespace veld;

// An outside page referring to `count` pictures, each twice, beside a website.
struct Site : bench::BenchDrive {
    QString source = QStringLiteral("C:\\Outside%1\\");
    QString page;

    explicit Site(int count)
        : BenchDrive(QStringLiteral("Import%1").arg(count))
    {
        source = source.arg(count);
        files::makeFolder(source);
        files::makeFolder(source + QStringLiteral("img"));
        files::makeFolder(folder + QStringLiteral("media"));
        files::makeFolder(folder + QStringLiteral("media\\img"));
        page = QStringLiteral("<HTML><BODY>\r\n");
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("img/p%1.gif").arg(i);
            files::writeAllBytes(source + QString(name).replace(u'/', u'\\'), QByteArray(512, 'g'));
            page += QStringLiteral("<P>Some text of the page %1</P><IMG src=\"%2\" alt=\"%1\"><IMG src=\"%2\">\r\n")
                        .arg(i)
                        .arg(name);
        }
        page += QStringLiteral("</BODY></HTML>");
    }
};

void BM_ImportPageReferences(benchmark::State &state)
{
    Site &s = bench::cachedSite<Site>(int(state.range(0)));
    const QString img = s.folder + QStringLiteral("media\\img\\");
    for (auto _ : state) {
        const ImportResult r = importPageReferences(s.page, s.source, s.folder);
        if (!r.failed.isEmpty()) {
            state.SkipWithError("a copy failed");
            break;
        }
        state.PauseTiming();
        for (const QString &copy : files::list(img))
            files::deleteFile(img + copy);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportPageReferences)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char **argv)
{
    return veld::bench::runBenchmarks(argc, argv);
}
