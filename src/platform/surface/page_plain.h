#pragma once

#include "platform/surface/page_parser.h"

#include <QStringView>

// Most pages are plain: an HTML element with a head and a body, tags closed in
// the order they were opened, no tables, forms or lists the reader would have
// to repair. For such a page the reader's tree is the nesting of its tags as
// written, so it is built here in one pass, without the full reader.
namespace veld::surface {

// Reads `html` into `page` (a fresh one) when it is plain; false, with `page`
// left as it was, when the page needs the full reader. The tree is the one
// parsePage(html, PageReading::AsItStands) gives.
bool readPlainPage(QStringView html, ParsedPage &page);

} // namespace veld::surface
