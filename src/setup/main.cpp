// The installer: one at a time, never while the editor runs; its main window.
#include "platform/views/qt_ui_services.h"
#include "setup/frm_scelta.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    veld::installQtUi();
    QApplication::setApplicationName(QStringLiteral("Installer"));
    return veld::setup::runInstaller();
}
