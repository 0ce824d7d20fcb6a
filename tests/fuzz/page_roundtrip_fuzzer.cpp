// A page through read, write, read, write, for a coverage-guided fuzzer
// (libFuzzer; scripts/fuzz-pages builds and runs it): the reader never stops
// the program, and a page the editor writes reads back as itself.
#include "platform/files/win_files.h"
#include "platform/surface/page_parser.h"
#include "platform/surface/page_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace veld;

namespace {

bool hasHtml(const surface::ParsedPage &page)
{
    for (const surface::NodePtr &c : page.document->children)
        if (c->is(u"HTML"))
            return true;
    return false;
}

// What the editing surface refuses to open (see EditingSurface::LoadDocument).
bool refused(const surface::ParsedPage &page)
{
    return page.tooDeep || page.frameset || !hasHtml(page);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (surface::looksBinary(bytes))
        return 0;
    const surface::ParsedPage page = surface::parsePage(files::decodeAnsi(bytes));
    if (refused(page))
        return 0;
    const QByteArray first = files::encodeAnsi(surface::writeDocument(*page.document, page.doctype));
    const surface::ParsedPage again = surface::parsePage(files::decodeAnsi(first));
    const QByteArray second = refused(again) ? QByteArray("<refused>")
                                             : files::encodeAnsi(surface::writeDocument(*again.document, again.doctype));
    if (second != first) {
        std::fprintf(stderr, "first save:\n%s\nsecond save:\n%s\n", first.constData(), second.constData());
        std::abort();
    }
    return 0;
}
