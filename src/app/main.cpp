#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvane VELD"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vantomar   Morvane VELD"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
