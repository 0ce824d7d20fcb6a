// Help.exe: shows one help page of the editor. The editor starts it with the
// help parameter line ("/PERCORSO:...+/CAPTION:...+/LEFT:...+/TOP:...+/SHOW:...")
// and does not wait for it.
#include "platform/ui/help_parameters_parse.h"
#include "platform/views/help_viewer_window.h"
#include "platform/views/qt_ui_services.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    veld::installQtUi();

    // The editor passes the line as one argument; a line split by a shell on its
    // blanks is joined again.
    QStringList parts = QCoreApplication::arguments();
    parts.removeFirst();
    const QString line = parts.join(QLatin1Char(' '));

    veld::help_line::HelpRequest request;
    if (!veld::help_line::parse(line, request)) {
        QMessageBox::warning(nullptr, QStringLiteral("Help"),
                             QStringLiteral("Usage: Help.exe /PERCORSO:page+/CAPTION:caption"
                                            "+/LEFT:x+/TOP:y+/SHOW:flag"));
        return 2;
    }

    veld::HelpViewerWindow window(request);
    window.present();
    return app.exec();
}
