// Lays out the install tree under the drive root on first run, as the installer
// would: the program folders from the data folder and the settings key.
#include "platform/files/drive_map.h"
#include "platform/settings/registry_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// The topics whose automatic help the installer switches off; the editor's four
// further topics ("External HTML", "E-Commerce with PayPal", "Cascade Menu
// Management", "Wizard") stay on.
const char *const kQuietHelpTopics[] = {
    "Popup", "Flash File", "Text Color", "Text Background Color", "Delete Link", "Delete Website",
    "Name of Interface Model", "Create Multimedia for CD-ROM", "Create Folder for FTP",
    "Block Position", "External Web Page", "Create New Website from Morvane", "Levels",
    "Search Engine", "Delete Page", "Date and Time", "Image Size", "Scrolling Text",
    "List of Pages to Link", "Vantomar", "Delete File", "Image Caption", "Download File",
    "Delete Interface Model", "Export Website", "Import Website", "E-Mail Address",
    "Logo Management", "Active Button", "Protected Page Management",
    "Automatic Insert into Search Engine", "Password-Protected Page", "Image Position",
    "OnLine Morvane List", "Rename Page", "Insert Background", "Audio Options", "Select Image",
    "InterActive Area", "Double Image", "Active Image", "Photo-Show Page", "New Page",
    "Website Selection", "Video Options", "New Website", "Publish on the Internet",
    "Photo-Show Options", "Photo-Show", "Add Page", "Save Website as", "Link to Page",
    "Insert Image", "Text-Field", "Automatic Help"};

bool copyTree(const QString &source, const QString &target)
{
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString dest = target + file.mid(source.size());
        if (!QDir().mkpath(QFileInfo(dest).path()))
            return false;
        QFile::remove(dest);
        if (!QFile::copy(file, dest))
            return false;
        QFile(dest).setPermissions(QFile(dest).permissions() | QFileDevice::WriteOwner);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: veld-install-tree <data folder> [help viewer]\n");
        return 2;
    }
    const QString data = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString root = veld::drives::driveRoot();
    QDir().mkpath(root + QStringLiteral("/C"));
    const QString folder = veld::drives::toHostPath(QStringLiteral("C:\\Vantomar_Folder"));
    const QString system =
        veld::drives::toHostPath(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Vantomar_System"));

    if (!QFileInfo::exists(system)) {
        std::printf("Laying out the install tree in %s\n", qPrintable(folder));
        if (!QDir().mkpath(folder + QStringLiteral("/Vantomar")) || !copyTree(data, folder)) {
            std::fprintf(stderr, "Could not copy the install tree into %s\n", qPrintable(folder));
            return 1;
        }
    }

    // The help viewer is ours: refreshed on every run so a rebuilt one lands.
    if (argc >= 3) {
        const QString viewer = QString::fromLocal8Bit(argv[2]);
        const QString target = veld::drives::toHostPath(
            QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Vantomar_Tools\\Help.exe"));
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        if (!QFile::copy(viewer, target)) {
            std::fprintf(stderr, "Could not install the help viewer into %s\n", qPrintable(target));
            return 1;
        }
    }

    const QString key = QStringLiteral("Software\\Vantomar\\Parametri");
    if (!veld::registry_store::keyExists(key)) {
        veld::registry_store::createKey(QStringLiteral("Software\\Vantomar"));
        veld::registry_store::createKey(key);
        veld::registry_store::setValue(key, QStringLiteral("PercorsoCD"),
                                       QStringLiteral("C:\\Vantomar_Folder\\Vantomar"));
        for (const char *topic : kQuietHelpTopics)
            veld::registry_store::setValue(key, QString::fromLatin1(topic), QStringLiteral("0"));
    }
    return 0;
}
