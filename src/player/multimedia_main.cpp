// The CD's start program: shows the website of the image (or the folder given
// as its argument) in a window.
#include "player/player.h"
#include "platform/ui/ui_services.h"
#include "platform/views/qt_ui_services.h"
#include "platform/views/veld_scheme.h"
#include "platform/views/web_engine_start.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The engine is prepared before the application object exists, but its problem is shown only
    // later, once the application can show message boxes.
    const QString engineProblem = veld::prepareWebEngine();
    veld::registerVeldSchemes();
    QApplication app(argc, argv);
    veld::installQtUi();
    QApplication::setApplicationName(QStringLiteral("Multimedia"));
    if (!engineProblem.isEmpty()) {
        veld::MsgBox(veld::webEngineFailureText(engineProblem), veld::mb::Critical,
                     QStringLiteral("Multimedia"));
        return 1;
    }
    const QStringList args = QApplication::arguments();
    // A first argument names the website folder; without one, the first folder beside the program
    // that holds index.htm is used.
    const QString website = args.size() > 1
                                ? args.at(1)
                                : veld::player::findPlayerWebsite(QApplication::applicationDirPath());
    veld::player::PlayerWindow window;
    // Connected before any load, so a failure during the first page is reported too.
    veld::reportWebEngineFailures(window.page());
    // No folder, or one without index.htm, is taken as the disc not being in the drive.
    if (website.isEmpty() || !window.showWebsite(website)) {
        veld::MsgBox(QStringLiteral("Insert the CD-ROM of the Multimedia."), veld::mb::Exclamation,
                     QStringLiteral("Multimedia"));
        return 1;
    }
    window.show();
    return app.exec();
}
