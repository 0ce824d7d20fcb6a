// The site editor: the splash, then the main window and the wizard.
#include "app/main_views.h"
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
#include "platform/views/veld_scheme.h"
#include "platform/views/web_engine_start.h"

#include <QApplication>

namespace {

// The main window of this copy, brought to the front when a second copy starts.
void bringToFront()
{
    // Every visible main window is brought forward, not just the first one found.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<veld::MainForm *>(top); form && form->isVisible()) {
            // Clears only the minimised bit and adds active, keeping any maximised or full-screen
            // state.
            form->setWindowState((form->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
            form->raise();
            form->activateWindow();
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The web engine is prepared before QApplication exists; a problem is only shown afterwards,
    // because a message box needs the application.
    const QString engineProblem = veld::prepareWebEngine();
    veld::installFontAliases();
    veld::registerVeldSchemes();
    // Qt WebEngine needs shared OpenGL contexts set before the application object is constructed.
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
    // False when another copy already holds this drive root; bringToFront is what this copy runs
    // when a later copy starts.
    if (!instance.claim(bringToFront)) {
        veld::MsgBox(QStringLiteral("Morvane VELD is already running. It has been brought to the front."),
                     veld::mb::OKOnly | veld::mb::Information);
        return 0;
    }
    // Connectors are registered before Main builds the window, so the window connects them when it
    // is built.
    veld::wireCommands();

    veld::installBrowserViews();
    veld::Main([]() -> QWidget * {
        auto *form = new veld::MainForm;
        form->setAttribute(Qt::WA_DeleteOnClose);
        veld::attachMainWindowViews(form);
        // A window whose load fails is deleted here and nullptr returned instead.
        if (!form->Form_Load()) {
            delete form;
            return nullptr;
        }
        return form;
    });
    return app.exec();
}
