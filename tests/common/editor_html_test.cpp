/*
 * Checks that Get_Editor_Html returns a non-empty argument unchanged and fills an empty one from
 * the surface passed in or set with setEditorSurface. With a surface that has no page, or with no
 * surface at all, it gives an empty string.
 */
#include "common/editor_html.h"
#include "platform/surface/editing_surface.h"

#include <gtest/gtest.h>

using namespace veld;

TEST(EditorHtml, GivenTextIsKeptOtherwiseTheSurfaceIsRead)
{
    EditingSurface surface;
    surface.setDocumentHTML(QStringLiteral("<HTML><BODY><P>x</P></BODY></HTML>"));
    setEditorSurface(&surface);

    QString given = QStringLiteral("already here");
    EXPECT_EQ(Get_Editor_Html(given), QStringLiteral("already here"));

    QString html;
    EXPECT_EQ(Get_Editor_Html(html), surface.DocumentHTML());
    EXPECT_EQ(html, surface.DocumentHTML());

    // A surface without a page gives nothing after its reads.
    EditingSurface empty;
    QString none;
    EXPECT_EQ(Get_Editor_Html(none, &empty), QString());
    setEditorSurface(nullptr);
    EXPECT_EQ(Get_Editor_Html(none), QString());
}
