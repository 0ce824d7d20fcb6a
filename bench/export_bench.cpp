// Staging a website, writing its release folder and finding what changed since
// its last publication: each file is listed, read and written once, so all
// grow linearly with the site. With "--paired PAGES ROUNDS" it times the
// release folder against `rsync -a` of the website folder, interleaved, and
// prints the median ratio.
#include "bench_support.h"
#include "common/folder_ops.h"
#include "transfer/publication_index.h"
#include "transfer/staging_copy.h"

#include <benchmark/benchmark.h>

namespace {

using namespace veld;

// Pages with pictures, links to the next page, script references and a
// paragraph of text; one picture per page in media\img.
struct Site : bench::BenchDrive {
    // This is the same "Export N" text given to BenchDrive as the site folder. It is passed as the
    // site name to staging and to the release folder.
    QString name;

    // Each page is written twice, under a "§_4_" and a "_4_" name, with one .jpg per page, plus
    // index.htm. So 250 pages make 751 files.
    explicit Site(int count)
        : BenchDrive(QStringLiteral("Export %1").arg(count))
        , name(QStringLiteral("Export %1").arg(count))
    {
        // Every page and every picture carry the same 3000-character body, so the time depends on
        // the number of files.
        const QString filler(3000, QLatin1Char('x'));
        // media is made before its subfolders. audio and video stay empty.
        files::makeFolder(folder + QStringLiteral("media"));
        for (const char *sub : {"media\\img", "media\\audio", "media\\video"})
            files::makeFolder(folder + QString::fromLatin1(sub));
        for (int i = 0; i < count; ++i) {
            // Page numbers are zero-padded to four digits, so page 7 is "Page 0007".
            const QString page = QStringLiteral("Page %1").arg(i, 4, 10, QLatin1Char('0'));
            const QString next = QStringLiteral("Page %1").arg(i + 1, 4, 10, QLatin1Char('0'));
            // Links and picture paths are relative, with forward slashes, going up one level and
            // back into the site's folder by its name.
            const QString text = QStringLiteral("<HTML><HEAD><TITLE>") + page
                + QStringLiteral("</TITLE></HEAD><BODY><P>") + filler
                + QStringLiteral("</P><A href=\"../") + name + QStringLiteral("/_4_") + next
                + QStringLiteral(".htm\">next</A><IMG onmouseover=\"Cambia('document.pa3.document.pa3')\" src=\"../")
                + name + QStringLiteral("/media/img/p%1.jpg\"></BODY></HTML>").arg(i);
            files::writeText(folder + QStringLiteral("§_4_") + page + QStringLiteral(".htm"), text);
            files::writeText(folder + QStringLiteral("_4_") + page + QStringLiteral(".htm"), text);
            files::writeText(folder + QStringLiteral("media\\img\\p%1.jpg").arg(i), filler);
        }
        files::writeText(folder + QStringLiteral("index.htm"), QStringLiteral("<HTML><BODY></BODY></HTML>"));
    }
};

void BM_StageWholeWebsite(benchmark::State &state)
{
    // cachedSite builds the site once per size and reuses it across the three benchmarks, making
    // its drive root and folder the current ones.
    Site &s = bench::cachedSite<Site>(int(state.range(0)));
    for (auto _ : state) {
        // A fresh change index each round, so no round starts from what the one before left.
        ChangeIndex pending;
        if (!makeStagingCopy(s.folder, s.name, false, PublicationTarget(), pending).ok) {
            state.SkipWithError("staging failed");
            break;
        }
    }
    state.SetComplexityN(state.range(0));
}
// Sizes step by four, so linear growth shows as four times the time.
BENCHMARK(BM_StageWholeWebsite)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

// The release folder: every file, no change list, kind codes up to 1000.
void BM_ReleaseFolder(benchmark::State &state)
{
    Site &s = bench::cachedSite<Site>(int(state.range(0)));
    for (auto _ : state) {
        if (!writeReleaseFolder(s.folder, s.name, s.name).ok) {
            state.SkipWithError("release folder failed");
            break;
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReleaseFolder)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

// After a publication nothing changed: the comparison lists nothing.
void BM_ChangeListOfUnchangedWebsite(benchmark::State &state)
{
    Site &s = bench::cachedSite<Site>(int(state.range(0)));
    // Both builds get the same clock, five seconds ahead of now.
    const auto later = [] { return QDateTime::currentDateTimeUtc().addSecs(5); };
    const ChangeIndex first = Build_Change_Index(s.folder, PublicationTarget(), takeSiteSnapshot, later);
    // Records the first build as uploaded, so each timed build has a publication to compare
    // against.
    writePublicationIndex(s.folder, indexAfterUpload(nullptr, first.pending, first.changes), PublicationTarget());
    for (auto _ : state) {
        const ChangeIndex built = Build_Change_Index(s.folder, PublicationTarget(), takeSiteSnapshot, later);
        if (!built.changes.isEmpty()) {
            state.SkipWithError("unchanged files were listed");
            break;
        }
    }
    // Removed after timing so that the cached site, which the other benchmarks of this size reuse,
    // does not keep the index.
    removePublicationIndex(s.folder);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ChangeListOfUnchangedWebsite)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

int paired(int pages, int rounds)
{
    Site &s = bench::cachedSite<Site>(pages);
    // Syncing before the first round keeps earlier writes, such as building the site, out of the
    // first timed run.
    bench::settleDisk();
    const QString release = releaseFolderPath(s.name);
    const QString rsyncTarget = s.root.path() + QStringLiteral("/rsync-target");
    const auto releaseOnce = [&] {
        // The previous output is removed and synced before the timer starts, so each round times
        // only the writing.
        QString earlier = release;
        Remove_Project_Site_Folder(earlier);
        bench::settleDisk();
        return bench::timeWork([&] {
            if (!writeReleaseFolder(s.folder, s.name, s.name).ok)
                std::fprintf(stderr, "release folder failed\n");
        });
    };
    const auto rsyncOnce = [&] {
        // The rsync copy is removed and synced the same way, so both sides start from an absent
        // target.
        QDir(rsyncTarget).removeRecursively();
        bench::settleDisk();
        // The trailing slashes make rsync copy the folder's contents into the target rather than
        // the folder itself.
        return bench::timeProgram(QStringLiteral("rsync"),
                                  {QStringLiteral("-a"), drives::toHostPath(s.folder) + u'/', rsyncTarget + u'/'});
    };
    bench::pairedRatio(QStringLiteral("release folder, %1 pages").arg(pages), rounds, releaseOnce,
                       QStringLiteral("rsync -a"), rsyncOnce);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // --paired defaults to 1000 pages and 5 rounds. The offscreen platform is forced here, whereas
    // runBenchmarks keeps a platform already set.
    if (argc >= 2 && QByteArray(argv[1]) == "--paired") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        installQtUi();
        return paired(argc > 2 ? std::atoi(argv[2]) : 1000, argc > 3 ? std::atoi(argv[3]) : 5);
    }
    return veld::bench::runBenchmarks(argc, argv);
}
