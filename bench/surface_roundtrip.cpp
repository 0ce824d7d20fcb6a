// Page load and serialise in process, on the pages named on the command line:
// the bytes of a page are decoded, read into the surface's tree and written
// back in the page dialect, encoded. bench/surface_vs_lxml.sh runs it paired
// with the lxml reader on the same pages.
// Usage: surface_roundtrip ITERATIONS PAGE...
// Prints one line per page: its path, the microseconds of one round trip, a
// digit that keeps the work from being optimised away, the processor
// microseconds of one round trip, and the wall-clock and processor
// microseconds of the first round trip of the page (for the first page: the
// first in a fresh process).
#include "platform/files/win_files.h"
#include "platform/surface/page_parser.h"
#include "platform/surface/page_writer.h"
#include "platform/views/qt_ui_services.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <ctime>

using namespace veld;

namespace {

qsizetype roundTrip(const QByteArray &bytes)
{
    const QString text = files::decodeAnsi(bytes);
    const surface::ParsedPage page = surface::parsePage(text);
    // Written as the editor writes a page it has read: about that long.
    return files::encodeAnsi(surface::writeDocument(*page.document, page.doctype, text.size())).size();
}

// The processor time this process has had: on a busy machine it leaves out
// the time spent waiting for a processor.
double cpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    veld::installQtUi();
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ITERATIONS PAGE...\n", argv[0]);
        return 2;
    }
    const int iterations = std::max(1, std::atoi(argv[1]));
    for (int i = 2; i < argc; ++i) {
        QFile f(QString::fromLocal8Bit(argv[i]));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const QByteArray bytes = f.readAll();
        QElapsedTimer timer;
        double cpuStart = cpuMicroseconds();
        timer.start();
        qsizetype sink = roundTrip(bytes); // also the warm-up
        const double firstUs = double(timer.nsecsElapsed()) / 1000.0;
        const double firstCpu = cpuMicroseconds() - cpuStart;
        cpuStart = cpuMicroseconds();
        timer.start();
        for (int k = 0; k < iterations; ++k)
            sink += roundTrip(bytes);
        const double us = double(timer.nsecsElapsed()) / 1000.0 / iterations;
        const double cpu = (cpuMicroseconds() - cpuStart) / iterations;
        std::printf("%s\t%.2f\t%lld\t%.2f\t%.2f\t%.2f\n", argv[i], us, static_cast<long long>(sink % 10), cpu,
                    firstUs, firstCpu);
    }
    return 0;
}
