// Next_Element_Id with an empty page text scans every editing page of the open
// website: this measures that scan on generated sites of 10, 100 and 1000 pages.
#include "common/element_ids.h"
#include "common/shared_state.h"
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

// About 5 KB of the markup an editing twin holds: positioned text fields,
// pictures and buttons with element names, links to other pages.
QString pageMarkup(int page, int pages)
{
    QString html = u"<HTML><HEAD><TITLE>Page "_s + QString::number(page)
                 + u"</TITLE>\r\n<META content=\"text/html; charset=windows-1252\" "
                   u"http-equiv=Content-Type>\r\n<LINK href=\"vant.css\" rel=stylesheet "
                   u"type=text/css></HEAD>\r\n<BODY bgColor=#ffffff>\r\n"_s;
    int z = 100;
    // The loop stops as soon as the text reaches 4800 characters, so the last element may pass
    // that limit. The closing tags then bring the page to about 5 KB.
    for (int i = 0; html.size() < 4800; ++i) {
        // The element's Z-INDEX rises by one each time. Because * and % bind before +, LEFT is 20
        // + (37*i % 700); for i = 20 that is 20 + 40 = 60px. TOP is 15 + (53*i % 900).
        const QString pos = u"Z-INDEX: "_s + QString::number(z++) + u"; LEFT: "_s
                          + QString::number(20 + 37 * i % 700) + u"px; POSITION: absolute; TOP: "_s
                          + QString::number(15 + 53 * i % 900) + u"px"_s;
        // The element kinds cycle by i % 4: a text span, a photo, a linked button, a logo.
        switch (i % 4) {
        case 0:
            html += u"<SPAN style=\""_s + pos + u"; WIDTH: 300px; HEIGHT: 60px\"><FONT "
                    u"face=Arial size=2>Our products are made with care in our workshop; "
                    u"call us for a quote or visit the shop.</FONT></SPAN>\r\n"_s;
            break;
        case 1:
            html += u"<IMG style=\""_s + pos + u"\" src=\"media/img/photo"_s + QString::number(i)
                  + u".jpg\" name=ia"_s + QString::number(page % 7 + i) + u">\r\n"_s;
            break;
        case 2:
            // The link target is (page + i) % pages, so it always names a page number between 0
            // and pages - 1.
            html += u"<A href=\"_4_Page"_s + QString::number((page + i) % pages)
                  + u".htm\"><IMG style=\""_s + pos
                  + u"\" src=\"media/img/f_dex.gif\" border=0 name=pa"_s
                  + QString::number(page % 13 + 1) + u"></A>\r\n"_s;
            break;
        default:
            html += u"<IMG style=\""_s + pos + u"\" src=\"media/img/logo.gif\" name=mc"_s
                  + QString::number(page % 5 + 1) + u">\r\n"_s;
            break;
        }
    }
    return html + u"</BODY></HTML>"_s;
}

// One generated website per size, kept for the whole run.
struct Site {
    // The temporary folder is removed when the Site is destroyed. Sites live in a static map, so
    // that happens only at exit.
    QTemporaryDir root;
    QString folder = u"C:\\Vantomar_Folder\\Vantomar\\Bench\\"_s;

    explicit Site(int pages)
    {
        // The drive root must be set before any Windows-style path below is mapped to the host.
        veld::drives::setDriveRoot(root.path());
        QDir().mkpath(veld::drives::toHostPath(folder + u"media\\img"_s));
        for (int p = 0; p < pages; ++p) {
            // Page 0 is index.htm, and its twin takes the ç prefix instead of §.
            const QString name = p == 0 ? u"index.htm"_s : u"_4_Page"_s + QString::number(p) + u".htm"_s;
            const QString markup = pageMarkup(p, pages);
            // The editing twin and its published copy, as a saved site holds them.
            veld::files::writeText(folder + (p == 0 ? u"\u00E7"_s : u"\u00A7"_s) + name, markup);
            veld::files::writeText(folder + name, markup);
        }
        // This is the stylesheet that each page's LINK element names.
        veld::files::writeText(folder + u"vant.css"_s, u"body { margin: 0 }"_s);
    }
};

Site &siteOf(int pages)
{
    // There is one site per page count. It is built on first use and reused for every later run of
    // that size.
    static std::map<int, std::unique_ptr<Site>> sites;
    auto &site = sites[pages];
    if (!site)
        site = std::make_unique<Site>(pages);
    // The drive root and sPercorsoSito are reset on every call, since building or selecting
    // another size points them elsewhere.
    veld::drives::setDriveRoot(site->root.path());
    veld::sPercorsoSito = site->folder;
    return *site;
}

void BM_NextElementIdOverSite(benchmark::State &state)
{
    const int pages = int(state.range(0));
    siteOf(pages);
    QString id;
    for (auto _ : state) {
        QString html;
        id = veld::Next_Element_Id(html, u"pulsante_ripetuto"_s);
        benchmark::DoNotOptimize(id);
    }
    // The id is checked only for sites of 13 or more pages, where every pa number from 1 to 13
    // exists.
    if (id != u"pa14"_s && pages >= 13)
        state.SkipWithError("unexpected element id");
    // The items are pages scanned, so the reported rate is pages per second.
    state.SetItemsProcessed(state.iterations() * pages);
    state.counters["pages"] = pages;
}

BENCHMARK(BM_NextElementIdOverSite)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
