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
    // The form is never shown: its load does the work, and the program ends with it.
    veld::uninstall::frmUnistall form(words.join(u' '));
    form.Form_Load();
    return 0;
}
