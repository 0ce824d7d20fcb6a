// Removes a multimedia project installed from a CD image: UnInstall /PROGETTO:name
#include "platform/views/qt_ui_services.h"
#include "uninstall/uninstall.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    veld::installQtUi();
    QApplication::setApplicationName(QStringLiteral("UnInstall"));
    // The arguments as one command line: "+" and TAB separate them, blanks do not.
    QStringList words = QApplication::arguments();
    words.removeFirst();
    veld::uninstall::runUninstall(words.join(u' '));
    return 0;
}
