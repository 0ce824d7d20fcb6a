#pragma once

#include <QString>

// The cascade menu placeholder of a page (the picture "cascade-menu.jpg", or
// the SPAN around it) exchanged for the menu block that loads the website's
// menu style sheet and script. Conv_MenuOrizzont itself is declared with the
// editor's conversions (editor/conversion_services.h), which call it at every save.
namespace veld {

// The font style of the website's menu ("Italic", "Bold"...) from
// media\img\reference.js of siteFolder; "" when the file or the line is missing.
QString menuFontStyle(const QString &siteFolder);

// The tag and element names and the height/width attribute and style property
// names the conversion searches for, in upper case; text between tags, scripts,
// style blocks and comments stay as they are.
QString normaliseMenuTags(const QString &html);

// The conversion with the font style given: the page with every copy of its
// placeholder replaced by the menu block; in move mode the earlier menu block
// is removed first. "" when nothing was converted.
QString convertMenuPlaceholder(const QString &html, const QString &fontStyle, bool bMuovi);

} // namespace veld
