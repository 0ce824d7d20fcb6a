#pragma once

#include <QString>

// Pages name Windows faces (Verdana, Georgia...) that a visitor's computer may
// lack; a browser then falls back to its default face, a serif one, where the
// editor showed a sans-serif face. The copies for visitors name the generic
// family of such a face after it ("Verdana" becomes "Verdana, sans-serif"), so
// the text keeps its kind of face wherever the face itself is missing. A list
// that already names a generic family, or names no such face, stays as written.
namespace veld {

// The faces of a page's FONT tags, style attributes and STYLE elements;
// scripts are left alone.
QString withGenericFontFamilies(const QString &page);
// The font-family and font properties of a style sheet.
QString styleSheetWithGenericFontFamilies(const QString &css);

} // namespace veld
