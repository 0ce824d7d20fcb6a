// Lays out the install tree under the drive root on first run, as the installer
// does: the folder trees of the medium, the settings key with the help-topic
// flags and the program files of the second stage. The programs of the tools
// folder are refreshed on every run so that rebuilt ones land.
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"
#include "platform/views/qt_ui_services.h"
#include "setup/install_engine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    veld::installQtUi();
    if (argc < 2) {
        std::fprintf(stderr, "usage: veld-install-tree <installation medium>\n");
        return 2;
    }
    using namespace veld;
    const QString medium = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(drives::driveRoot() + QStringLiteral("/C"));
    QDir().mkpath(drives::toHostPath(Install_Root));
    setup::sPercorsoOrigine = drives::toWindowsPath(medium);

    if (!files::folderExists(setup::kInstallRoot + QStringLiteral("Vantomar_System"))) {
        std::printf("Laying out the install tree in %s\n",
                    qPrintable(drives::toHostPath(kVantomarFolder)));
        if (!setup::frmSwitch::Install_To_Hard_Disk({}) || !setup::installProgramFiles(setup::sPercorsoOrigine)) {
            std::fprintf(stderr, "Could not lay out the install tree\n");
            return 1;
        }
        setup::Write_Help_Topic_Flags();
        return 0;
    }
    // The programs of the tools folder: the help viewer and the CD player kit.
    for (const char *program : {"Help.exe", "multimedia.exe", "Player Setup/Player.exe", "Player Setup/Uninstall.exe"}) {
        const QString source = medium + QStringLiteral("/Vantomar_Tools/") + QLatin1String(program);
        const QString target = drives::toHostPath(setup::kInstallRoot + QStringLiteral("Vantomar_Tools"))
            + u'/' + QLatin1String(program);
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        if (!QFile::copy(source, target)) {
            std::fprintf(stderr, "Could not install %s into %s\n", program, qPrintable(target));
            return 1;
        }
    }
    return 0;
}
