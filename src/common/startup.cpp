#include "common/startup.h"

#include "common/frm_splash.h"
#include "common/frm_wizard.h"
#include "platform/shell/processes.h"
#include "platform/ui/ui_services.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace veld {

namespace {

QPointer<QWidget> g_mainWindow;

std::function<void()> &endHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void Main(MainWindowFactory loadMainForm)
{
    auto *splash = new frmSplash(std::move(loadMainForm));
    splash->TimerStart->start();
    splash->Timer1->start();
    splash->show();
}

QWidget *startedMainWindow()
{
    return g_mainWindow;
}

void setMainWindow(QWidget *window)
{
    g_mainWindow = window;
}

void Tray_Add_Icon(std::function<void(int)> carrier, const QString &tip)
{
    ui().showTrayIcon(tip, [carrier = std::move(carrier)] {
        if (carrier)
            carrier(WM_LBUTTONDBLCLK);
    });
}

void Tray_Remove_Icon()
{
    ui().removeTrayIcon();
}

void endProgram()
{
    // An open wizard closes with the program and records that it is closed;
    // otherwise "Wizard On" would stay "True" and keep automatic help off.
    if (frmWizard::isLoaded() && frmWizard::instance()->isVisible())
        frmWizard::instance()->Form_Unload();
    if (endHook()) {
        endHook()();
        return;
    }
    // Nothing is open when the program ends this way; settings are written at
    // once. The web views' helper processes would outlive an end this sudden.
    endChildProcesses();
    std::fflush(nullptr);
    std::_Exit(0);
}

void setEndProgramHook(std::function<void()> hook)
{
    endHook() = std::move(hook);
}

} // namespace veld
