/*
 * Keeps the registered editing surface in a QPointer, which turns null once the surface is
 * destroyed, and reads page HTML from it.
 */
#include "common/editor_html.h"

#include "platform/surface/editing_surface.h"

#include <QPointer>

namespace veld {

namespace {
QPointer<EditingSurface> g_surface;
}

void setEditorSurface(EditingSurface *surface)
{
    g_surface = surface;
}

EditingSurface *editorSurface()
{
    return g_surface.data();
}

QString Get_Editor_Html(QString &html, const EditingSurface *surface)
{
    // Stops at a non-empty read or a null surface.
    for (int reads = 0; html.isEmpty() && surface && reads < 100; ++reads)
        html = surface->DocumentHTML();
    return html;
}

QString Get_Editor_Html(QString &html)
{
    return Get_Editor_Html(html, g_surface.data());
}

} // namespace veld
