// Lays out the install tree under the drive root on first run, as the installer
// does: the folder trees of the medium, the settings key with the help-topic
// flags and the program files of the second stage. The help viewer is
// refreshed on every run so that a rebuilt one lands.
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
        if (!setup::Install_To_Hard_Disk({}) || !setup::Install_Program_Files(setup::sPercorsoOrigine)) {
            std::fprintf(stderr, "Could not lay out the install tree\n");
            return 1;
        }
        setup::Write_Help_Topic_Flags();
        return 0;
    }
    const QString viewer = medium + QStringLiteral("/Vantomar_Tools/Help.exe");
    const QString target = drives::toHostPath(setup::kInstallRoot + QStringLiteral("Vantomar_Tools\\Help.exe"));
    QDir().mkpath(QFileInfo(target).path());
    QFile::remove(target);
    if (!QFile::copy(viewer, target)) {
        std::fprintf(stderr, "Could not install the help viewer into %s\n", qPrintable(target));
        return 1;
    }
    return 0;
}
