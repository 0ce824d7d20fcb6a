// The project installer of a CD image, copied there under the website's name.
#include "player/player.h"
#include "platform/ui/ui_services.h"
#include "platform/views/qt_ui_services.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    veld::installQtUi();
    QApplication::setApplicationName(QStringLiteral("Multimedia"));
    // The installer's own path gives the project name (its file name) and the image (the folder
    // above its own).
    const QStringList failed = veld::player::installProject(QApplication::applicationFilePath());
    if (!failed.isEmpty()) {
        // Each failure is one line; they are joined with CR LF into one message, and the exit code
        // is 1.
        veld::MsgBox(QStringLiteral("The installation could not be completed:\r\n") + failed.join(QStringLiteral("\r\n")),
                     veld::mb::Exclamation, QStringLiteral("Multimedia"));
        return 1;
    }
    veld::MsgBox(QStringLiteral("Installation completed."), veld::mb::OKOnly, QStringLiteral("Multimedia"));
    return 0;
}
