#pragma once

#include <QString>

namespace veld {

class EditingSurface;

// The surface that holds the open page (the main window registers its own).
void setEditorSurface(EditingSurface *surface);
EditingSurface *editorSurface();

// The whole HTML of the open page: html itself when it is not empty, otherwise
// the surface's DocumentHTML, read again while it comes back empty (at most 100
// reads, one after the other). The result is also left in html.
QString Get_Editor_Html(QString &html, const EditingSurface *surface);
QString Get_Editor_Html(QString &html);

} // namespace veld
