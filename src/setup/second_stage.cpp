// The installer's second stage, on the medium as "Vantomar Installer\setup.exe"
// and "setup1.exe": started as setup.exe it starts setup1.exe beside it and
// ends; setup1.exe installs the program files. The installer waits while a
// setup1.exe runs.
#include "platform/files/drive_map.h"
#include "platform/files/staged_files.h"
#include "platform/views/qt_ui_services.h"
#include "setup/install_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    veld::installQtUi();
    const QString self = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toUpper();
    const QString folder = QCoreApplication::applicationDirPath();
    if (self == QStringLiteral("SETUP.EXE")) {
        if (!QProcess::startDetached(folder + QStringLiteral("/setup1.exe"), {}, folder)) {
            std::fprintf(stderr, "setup1.exe could not be started\n");
            return 1;
        }
        return 0;
    }
    // The medium's root is the folder above "Vantomar Installer".
    const QString root = veld::drives::toWindowsPath(QFileInfo(folder).path());
    std::optional<veld::FileError> failure;
    if (!veld::setup::installProgramFiles(root, &failure)) {
        std::fprintf(stderr, "The program files could not be installed%s\n",
                     failure ? qPrintable(QStringLiteral(": ") + veld::files::failureReason(*failure)) : "");
        return 1;
    }
    return 0;
}
