#include "app/main_views.h"

#include "editor/main_form.h"
#include "platform/browser/web_browser.h"
#include "platform/views/browser_view.h"
#include "platform/views/surface_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <memory>

namespace veld {

namespace {

void place(QWidget *view, const TwipRect &r)
{
    view->setGeometry(r.left / kTwipsPerPixel, r.top / kTwipsPerPixel, r.width / kTwipsPerPixel,
                      r.height / kTwipsPerPixel);
}

// While the editing view is hidden with the keyboard in it: whether the user
// gave the keyboard to another control meanwhile, by a click or by Tab.
class KeyboardWatch : public QObject {
public:
    KeyboardWatch(QWidget *window, QWidget *view, QWidget *typingIn) : in(typingIn), m_window(window), m_view(view)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool userPutItElsewhere() const
    {
        return m_tabbed || (m_chosen && m_chosen->isVisible() && m_window->focusWidget() == m_chosen.data());
    }

    QPointer<QWidget> in;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only what the user does counts: hiding the view moves the keyboard
        // on by a Tab of Qt's own.
        const QEvent::Type type = event->type();
        if ((type != QEvent::MouseButtonPress && type != QEvent::KeyPress) || !event->spontaneous())
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_window || widget == m_view || m_view->isAncestorOf(widget))
            return false;
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            m_tabbed = m_tabbed || key == Qt::Key_Tab || key == Qt::Key_Backtab;
            return false;
        }
        // The control a click gives the keyboard to, as Qt finds it.
        for (QWidget *w = widget; w && w != m_window; w = w->parentWidget()) {
            if (w->focusPolicy() & Qt::ClickFocus) {
                while (w->focusProxy())
                    w = w->focusProxy();
                m_chosen = w;
                break;
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_chosen;
    bool m_tabbed = false;
    QWidget *m_window;
    QWidget *m_view;
};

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
    // A view hidden with the keyboard in it hands the keyboard on to another
    // control (the site tree, at once or once the window manager has had its
    // say); it comes back when the view does (a save passes through Browse
    // mode and back), unless the user put it elsewhere meanwhile and it is
    // still there. A window that came and went meanwhile (the progress) may
    // have taken the activation with it: the main window takes it back.
    auto keyboard = std::make_shared<std::unique_ptr<KeyboardWatch>>();
    QObject::connect(form, &MainForm::surfaceVisibleChanged, surface, [form, surface, keyboard](bool visible) {
        if (!visible) {
            QWidget *typingIn = form->focusWidget();
            const bool inView = typingIn && (typingIn == surface || surface->isAncestorOf(typingIn));
            keyboard->reset(inView ? new KeyboardWatch(form, surface, typingIn) : nullptr);
            surface->setVisible(false);
            return;
        }
        surface->setVisible(true);
        const std::unique_ptr<KeyboardWatch> was = std::move(*keyboard);
        if (!was || !was->in || !was->in->isVisible() || was->userPutItElsewhere())
            return;
        was->in->setFocus(Qt::OtherFocusReason);
        if (!QApplication::activeWindow())
            form->activateWindow();
    });
    surface->setVisible(form->surfaceVisible());
    browser->setVisible(form->WebBrowser1->Visible());
}

} // namespace veld
