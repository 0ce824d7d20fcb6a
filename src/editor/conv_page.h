#pragma once

#include "editor/conv_progress.h"

#include <QString>

namespace veld {

// The published copy of a page: turns the editing twin's HTML (the surface's
// DocumentHTML) into the text the save writes beside it: relative paths,
// no editing markers, positioned images wrapped in positioned SPANs, the clock
// script, the media players and the cascade menu. titolo is the open website's
// name (the caption of Titolo) for the media conversions.
// A page that cannot be published is reported in a message box and gives an
// empty result: the save then writes nothing.
QString Conv_Page(const QString &html, const QString &titolo, ConvProgress *progress = nullptr);

// The geometry of every "style" in text: HEIGHT, LEFT, POSITION, TOP, WIDTH and
// Z-INDEX in that order, each followed by "; ". Throws conv::ConvError when a
// property cannot be cut.
QString Style_Geometry(const QString &text);
// One style property with its value ("LEFT: 238px", "POSITION: absolute"),
// empty when neither key occurs. Throws conv::ConvError when it cannot be cut.
QString Style_Property(const QString &text, const QString &upperKey, const QString &lowerKey);

namespace conv {

// Which clean-up steps a conversion applies: every step, or the short
// conversion's (no apostrophes or question marks before kind codes).
enum class CleanUpSteps { Full, Short };
// The clean-up of a page's text for its published copy: install paths made
// relative, backslashes made slashes, editing markers and editing leftovers
// removed.
QString cleanUp(const QString &html, CleanUpSteps which);

// Conv_Page without its message box: a page that cannot be published throws
// ConvError, FileError (the cascade menu's file) or std::bad_alloc.
QString convertPage(const QString &html, const QString &titolo, ConvProgress *progress);

// Inside a catch block: the text that tells the user why the conversion
// stopped. Rethrows what is not a conversion failure.
QString failureText();

// The link-order repair of the published copy: every link start tag directly
// followed by a SPAN start tag becomes the SPAN tag followed by the link tag,
// first for links that open a paragraph, then for every link. Throws
// ConvError when a tag cannot be cut.
void repairLinkOrder(QString &text);
} // namespace conv

} // namespace veld
