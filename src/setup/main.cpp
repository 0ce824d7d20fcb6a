// The installer: one at a time, never while the editor runs; its main window.
#include "platform/shell/processes.h"
#include "platform/ui/ui_services.h"
#include "platform/views/qt_ui_services.h"
#include "setup/frm_scelta.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    veld::installQtUi();
    QApplication::setApplicationName(QStringLiteral("Installer"));
    // A second installer ends at once, silently.
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    QLockFile lock(runtime + QStringLiteral("/veld-setup.lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return 0;
    // So does an installer started while the editor runs.
    if (veld::isProgramRunning(QStringLiteral("MORVANE VELD 2.0.EXE")))
        return 0;
    veld::setup::frmScelta window;
    veld::ui().showModal(&window, QStringLiteral("frmScelta"));
    return 0;
}
