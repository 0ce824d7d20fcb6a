#pragma once

#include "editor/conv_progress.h"

#include <QString>

namespace veld {

// Moves a link that encloses the SPAN of a positioned picture inside that SPAN
// (link, SPAN, picture, "</SPAN>", "</a>" becomes SPAN, link, picture, "</a>",
// "</SPAN>") and removes the editing markers "ç" and "§". Takes the published
// text; answers the converted text, or an empty text after a failure message.
QString Conv_Link(const QString &testoConv, ConvProgress *progress = nullptr);

} // namespace veld
