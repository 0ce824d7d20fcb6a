#pragma once

#include "common/page_title.h"

#include <QString>

// How page names stand in page texts and where they count as a name.
namespace veld {

// Whether c may stand right before a page file name in a path or link: a
// folder separator, an editing marker, a quote or "=".
bool isFileNameStart(QChar c);

} // namespace veld
