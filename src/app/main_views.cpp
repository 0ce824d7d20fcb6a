#include "app/main_views.h"

#include "editor/main_form.h"
#include "platform/browser/web_browser.h"
#include "platform/views/browser_view.h"
#include "platform/views/surface_view.h"

#include <QApplication>
#include <QPointer>

#include <memory>
#include <utility>

namespace veld {

namespace {

void place(QWidget *view, const TwipRect &r)
{
    view->setGeometry(r.left / kTwipsPerPixel, r.top / kTwipsPerPixel, r.width / kTwipsPerPixel,
                      r.height / kTwipsPerPixel);
}

} // namespace

void attachMainWindowViews(MainForm *form)
{
    auto *surface = new SurfaceView(form->centralWidget());
    surface->setObjectName(QStringLiteral("SurfaceView"));
    surface->attach(form->DHTMLEdit1);
    auto *browser = new BrowserView(form->centralWidget());
    browser->setObjectName(QStringLiteral("BrowserView"));
    browser->attach(form->WebBrowser1);

    auto layout = [form, surface, browser] {
        place(surface, form->twips.DHTMLEdit1);
        place(browser, form->twips.WebBrowser1);
    };
    layout();
    QObject::connect(form, &MainForm::layoutChanged, surface, layout);
    // A view hidden with the keyboard in it hands the keyboard on to the next
    // control (the site tree); it comes back when the view does (a save passes
    // through Browse mode and back), unless the user put it elsewhere meanwhile.
    // A window that came and went meanwhile (the progress) may have taken the
    // activation with it: the main window takes it back.
    struct Keyboard {
        QPointer<QWidget> in;
        QPointer<QWidget> handedTo;
    };
    auto keyboard = std::make_shared<Keyboard>();
    QObject::connect(form, &MainForm::surfaceVisibleChanged, surface, [form, surface, keyboard](bool visible) {
        if (!visible) {
            QWidget *typingIn = form->focusWidget();
            surface->setVisible(false);
            const bool inView = typingIn && (typingIn == surface || surface->isAncestorOf(typingIn));
            *keyboard = inView ? Keyboard{typingIn, form->focusWidget()} : Keyboard{};
            return;
        }
        surface->setVisible(true);
        const Keyboard was = std::exchange(*keyboard, Keyboard{});
        if (!was.in || !was.in->isVisible() || form->focusWidget() != was.handedTo.data())
            return;
        was.in->setFocus(Qt::OtherFocusReason);
        if (!QApplication::activeWindow())
            form->activateWindow();
    });
    surface->setVisible(form->surfaceVisible());
    browser->setVisible(form->WebBrowser1->Visible());
}

} // namespace veld
