#pragma once

#include "modes_fixture.h"

#include "platform/views/surface_view.h"
#include "platform/web_view_test_support.h"

#include <memory>

namespace veld::test {

// The website "Shop" with the Products page shown in the real editing view, in
// Create mode, for tests that click and type as the user does.
class EditingViewFixture : public ModesFixture {
protected:
    // Writes the Products page and opens it in the view.
    void showProducts(const QString &html)
    {
        prepareWebEngine();
        page(products, html);
        view = std::make_unique<SurfaceView>();
        view->resize(800, 600);
        view->show();
        view->attach(form.DHTMLEdit1);
        openInCreateMode(QStringLiteral("_4_Products.htm"));
        ASSERT_TRUE(waitFor([&] { return surface()->isLoaded() && view->showsModel(); }));
    }

    EditingSurface *surface() const { return form.DHTMLEdit1; }
    QWidget *input() const { return view->focusProxy(); }
    QString html() const { return surface()->DocumentHTML(); }
    TextRange selection() const { return surface()->DOM().selection().createRange(); }

    std::unique_ptr<SurfaceView> view;
};

} // namespace veld::test
