// How the search index of one page grows with the page: a page of 16K, 64K,
// 256K and 1M characters of text, in three kinds (ordinary words; words
// joined by "&" with no ";" anywhere; words joined by "&amp;"), indexed whole.
// Prints the milliseconds (processor time of the thread that builds it, the
// least of the rounds) and the growth with four times the text. Goal: every
// growth at most 4.30 (4.00 is linear); the program ends with 1 when one is
// above it.
// Usage: search_index_growth_bench [ROUNDS]
#include "bench_support.h"
#include "common/frm_progress.h"
#include "services/search_engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace veld;

namespace {

struct Kind {
    const char *name;
    QString piece; // repeated to make the text of the page
};

// A one-page website whose page holds `length` characters of text in one FONT.
struct OnePageSite : bench::BenchDrive {
    OnePageSite(const QString &piece, int length) : BenchDrive(QStringLiteral("Growth"))
    {
        files::makeFolder(folder + QStringLiteral("media"));
        files::makeFolder(folder + QStringLiteral("media\\img"));
        QString text;
        text.reserve(length + piece.size());
        while (text.size() < length)
            text += piece;
        text.truncate(length);
        files::writeText(folder + QStringLiteral("_4_Page.htm"),
                         QStringLiteral("<HTML><HEAD><TITLE>Page</TITLE></HEAD><BODY>\r\n<FONT face=Arial size=2>")
                             + text + QStringLiteral("</FONT>\r\n</BODY></HTML>"));
    }
};

// Processor time of this thread, where the build runs: on a busy machine
// wall-clock time counts the other programs too.
double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Milliseconds of one index build over the site's page.
double buildMs(const OnePageSite &site)
{
    drives::setDriveRoot(site.root.path());
    sPercorsoSito = site.folder;
    const double start = threadMs();
    Build_Search_Index(QString());
    const double ms = threadMs() - start;
    if (nTentativiIndice() != 0)
        std::fprintf(stderr, "an index was not built\n");
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installQtUi();
    const int rounds = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 21) : 9;
    const Kind kinds[] = {
        {"words", QStringLiteral("the cheese shop sells brie and gouda every day ")},
        {"& without ;", QStringLiteral("salt & pepper & oil & vinegar & ")},
        {"&amp;", QStringLiteral("salt &amp; pepper &amp; oil &amp; vinegar &amp; ")},
    };
    const int lengths[] = {16 * 1024, 64 * 1024, 256 * 1024, 1024 * 1024};

    std::printf("Milliseconds (processor time) of the index of one page\n%12s", "characters");
    for (const Kind &k : kinds)
        std::printf(" %14s", k.name);
    std::printf("\n");
    // Every page is timed in every round, the rounds taking the pages in
    // turn: a busy spell of the machine falls on all of them alike. The least
    // time of a page is what its work costs.
    std::vector<std::unique_ptr<OnePageSite>> sites;
    for (const int length : lengths)
        for (const Kind &k : kinds)
            sites.push_back(std::make_unique<OnePageSite>(k.piece, length));
    std::vector<double> least(sites.size(), 1e300);
    for (int r = 0; r < rounds; ++r)
        for (size_t i = 0; i < sites.size(); ++i)
            least[i] = std::min(least[i], buildMs(*sites[i]));
    frmProgress::unload();
    std::vector<std::vector<double>> ms(std::size(lengths));
    for (size_t i = 0; i < std::size(lengths); ++i) {
        std::printf("%12d", lengths[i]);
        for (size_t k = 0; k < std::size(kinds); ++k) {
            ms[i].push_back(least[i * std::size(kinds) + k]);
            std::printf(" %14.2f", ms[i].back());
        }
        std::printf("\n");
    }

    std::printf("\nGrowth with four times the text\n%12s", "characters");
    for (const Kind &k : kinds)
        std::printf(" %14s", k.name);
    std::printf("\n");
    double worst = 0;
    for (size_t i = 1; i < std::size(lengths); ++i) {
        std::printf("%5dK->%-5dK", lengths[i - 1] / 1024, lengths[i] / 1024);
        for (size_t k = 0; k < std::size(kinds); ++k) {
            const double growth = ms[i][k] / std::max(ms[i - 1][k], 0.001);
            worst = std::max(worst, growth);
            std::printf(" %14.2f", growth);
        }
        std::printf("\n");
    }
    std::printf("\nlargest growth: %.2f (goal 4.30)\n", worst);
    return worst <= 4.3 ? 0 : 1;
}
