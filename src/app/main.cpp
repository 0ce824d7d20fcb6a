// The site editor: the splash, then the main window and the wizard.
#include "common/startup.h"
#include "editor/main_form.h"
#include "platform/browser/web_browser.h"

#include <QApplication>
#include <QWebEngineView>

namespace {

// Shows the browser model's pages in the view area. The full views (navigation
// vetting, the editing surface on screen) attach here too once they exist.
void attachBrowserView(veld::MainForm *form)
{
    auto *view = new QWebEngineView(form->centralWidget());
    view->hide();
    auto place = [form, view] {
        const veld::TwipRect &r = form->twips.WebBrowser1;
        view->setGeometry(r.left / veld::kTwipsPerPixel, r.top / veld::kTwipsPerPixel,
                          r.width / veld::kTwipsPerPixel, r.height / veld::kTwipsPerPixel);
    };
    place();
    QObject::connect(form, &veld::MainForm::layoutChanged, view, place);
    QObject::connect(form->WebBrowser1, &veld::WebBrowser::showRequested, view,
                     [view](const QUrl &url) { view->load(url); });
    QObject::connect(form->WebBrowser1, &veld::WebBrowser::visibleChanged, view,
                     &QWidget::setVisible);
    view->setVisible(form->WebBrowser1->Visible());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvane VELD"));

    veld::Main([]() -> QWidget * {
        auto *form = new veld::MainForm;
        form->setAttribute(Qt::WA_DeleteOnClose);
        attachBrowserView(form);
        if (!form->Form_Load()) {
            delete form;
            return nullptr;
        }
        return form;
    });
    return app.exec();
}
