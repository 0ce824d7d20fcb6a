// The site editor: the splash, then the main window and the wizard.
#include "app/wire_commands.h"
#include "common/startup.h"
#include "editor/main_form.h"
#include "platform/browser/font_aliases.h"
#include "platform/browser/web_browser.h"
#include "platform/files/drive_map.h"
#include "platform/shell/single_instance.h"
#include "platform/ui/ui_services.h"
#include "platform/views/browser_view.h"
#include "platform/views/qt_ui_services.h"
#include "platform/views/surface_view.h"
#include "platform/views/veld_scheme.h"
#include "platform/views/web_engine_start.h"

#include <QApplication>

namespace {

void place(QWidget *view, const veld::TwipRect &r)
{
    view->setGeometry(r.left / veld::kTwipsPerPixel, r.top / veld::kTwipsPerPixel,
                      r.width / veld::kTwipsPerPixel, r.height / veld::kTwipsPerPixel);
}

// The editing surface and the browser view on screen, where the main window's
// twips geometry puts them. The models stay the main window's; the views
// follow them.
void attachViews(veld::MainForm *form)
{
    auto *surface = new veld::SurfaceView(form->centralWidget());
    surface->attach(form->DHTMLEdit1);
    auto *browser = new veld::BrowserView(form->centralWidget());
    browser->attach(form->WebBrowser1);

    auto layout = [form, surface, browser] {
        place(surface, form->twips.DHTMLEdit1);
        place(browser, form->twips.WebBrowser1);
    };
    layout();
    QObject::connect(form, &veld::MainForm::layoutChanged, surface, layout);
    QObject::connect(form, &veld::MainForm::surfaceVisibleChanged, surface, &QWidget::setVisible);
    surface->setVisible(form->surfaceVisible());
    browser->setVisible(form->WebBrowser1->Visible());
}

// The main window of this copy, brought to the front when a second copy starts.
void bringToFront()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<veld::MainForm *>(top); form && form->isVisible()) {
            form->setWindowState((form->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
            form->raise();
            form->activateWindow();
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    const QString engineProblem = veld::prepareWebEngine();
    veld::installFontAliases();
    veld::registerVeldSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    veld::installQtUi();
    QApplication::setApplicationName(QStringLiteral("Morvane VELD"));
    if (!engineProblem.isEmpty()) {
        veld::MsgBox(veld::webEngineFailureText(engineProblem), veld::mb::Critical);
        return 1;
    }
    // Two editors on one drive root would overwrite each other's pages.
    veld::SingleInstance instance(veld::drives::driveRoot(), QStringLiteral("morvane-veld"));
    if (!instance.claim(bringToFront)) {
        veld::MsgBox(QStringLiteral("Morvane VELD is already running. It has been brought to the front."),
                     veld::mb::OKOnly | veld::mb::Information);
        return 0;
    }
    veld::wireCommands();

    veld::installBrowserViews();
    veld::Main([]() -> QWidget * {
        auto *form = new veld::MainForm;
        form->setAttribute(Qt::WA_DeleteOnClose);
        attachViews(form);
        if (!form->Form_Load()) {
            delete form;
            return nullptr;
        }
        return form;
    });
    return app.exec();
}
