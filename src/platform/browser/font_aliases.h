#pragma once

#include <QString>

// Pages name Windows faces (Verdana, Arial, Times New Roman...) that Linux
// lacks; the web views would show them in the default serif face. A font
// configuration of our own puts an installed face of the same metrics or look
// (Liberation, DejaVu) first for each of them.
namespace veld {

// The faces used for a family a page names: installed face first.
struct FontAlias {
    const char *family;
    const char *face;
    // The kind of face a visitor's browser must fall back to where the family
    // is missing ("sans-serif"...); "" where an installed face of the same
    // metrics stands in for it anyway.
    const char *generic;
};
extern const FontAlias kFontAliases[];
extern const int kFontAliasCount;

// The generic family that keeps the look of a family a page names where
// Linux lacks it ("Verdana" gives "sans-serif"); "" for any other name.
QString genericFamilyFor(const QString &family);

// The configuration text: the one in effect (the file `base`) included, then
// the aliases.
QString fontAliasConfig(const QString &base);

// Writes the configuration under the user's cache folder and points the font
// configuration of this process and of the web engine's processes at it. Call
// before the application object exists. False when it could not be written
// (the system configuration stays in use).
bool installFontAliases();

} // namespace veld
