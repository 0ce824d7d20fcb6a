#include "app/wire_commands.h"
#include "platform/browser/font_aliases.h"
#include "platform/views/qt_ui_services.h"
#include "platform/views/veld_scheme.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs with an offscreen application so windows, timers and
// the event loop work headless.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    // The views show the faces pages name as the program does.
    veld::installFontAliases();
    veld::registerVeldSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    veld::installQtUi();
    veld::wireCommands();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
