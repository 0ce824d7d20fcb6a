// The search index of a website of 250, 1000 and 4000 published pages, each
// with some fifty words in a few FONT runs: listing, reading and taking apart
// every page and writing the script. 1000 pages must take less than 2 s, and
// the time must grow in step with the number of pages. With "--paired PAGES
// ROUNDS" it times the build against Xapian's omindex of the same website
// folder (a fresh database each round), interleaved, and prints the median ratio.
#include "bench_support.h"
#include "common/frm_progress.h"
#include "services/script_data_block.h"
#include "services/search_engine.h"

namespace {

using namespace veld;

// The number of entries of the index: the digits after "Conta = ", however
// many (4000 pages hold some 88,000 entries); -1 when there is no count.
qint64 entryCount(const QString &script)
{
    const QString prefix = QString::fromLatin1(scriptdata::kCountPrefix);
    const qsizetype at = script.indexOf(prefix);
    if (at < 0)
        return -1;
    const qsizetype digitsAt = at + prefix.size();
    const qsizetype end = script.indexOf(u';', digitsAt);
    bool ok = false;
    const qint64 count = QStringView(script).mid(digitsAt, end < 0 ? -1 : end - digitsAt).toLongLong(&ok);
    return ok ? count : -1;
}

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
    if (nTentativiIndice() != 0 || entryCount(script) < state.range(0))
        state.SkipWithError("the index was not built");
    frmProgress::unload();
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_SearchIndex)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int paired(int pages, int rounds)
{
    SearchSite &site = bench::cachedSite<SearchSite>(pages);
    const QString host = drives::toHostPath(site.folder);
    const QString database = site.root.path() + QStringLiteral("/omindex-db");
    qint64 entries = -1;
    const auto ours = [&] {
        const bench::Timing t = bench::timeWork([&] { Build_Search_Index(site.templateText); });
        entries = entryCount(files::readAllText(site.folder + QStringLiteral("media\\img\\SearchEngine.js")));
        return t;
    };
    const auto theirs = [&] {
        QDir(database).removeRecursively();
        // Its report of each file goes nowhere.
        return bench::timeProgram(QStringLiteral("sh"),
                                  {QStringLiteral("-c"), QStringLiteral("exec omindex --db \"$0\" --url / \"$1\" >/dev/null"),
                                   database, host});
    };
    bench::pairedRatio(QStringLiteral("search index, %1 pages").arg(pages), rounds, ours, QStringLiteral("omindex"), theirs);
    frmProgress::unload();
    if (nTentativiIndice() != 0 || entries < pages) {
        std::fprintf(stderr, "the index was not built (%lld entries)\n", static_cast<long long>(entries));
        return 1;
    }
    std::printf("search index, %d pages: %lld entries\n", pages, static_cast<long long>(entries));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && QByteArray(argv[1]) == "--paired") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        installQtUi();
        return paired(argc > 2 ? std::atoi(argv[2]) : 4000, argc > 3 ? std::atoi(argv[3]) : 5);
    }
    return veld::bench::runBenchmarks(argc, argv);
}
