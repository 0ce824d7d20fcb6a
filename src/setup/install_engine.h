#pragma once

#include "platform/files/file_error.h"
#include "platform/files/install_root.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The installer's first stage: the folder trees of the installation medium, the
// settings key and the help-topic flags; and what the installer checks to know
// whether an installation is complete. Windows-form paths throughout.
namespace veld::setup {

// Installer-wide state.
inline QString sPercorsoOrigine;     // source root on the installation medium
inline QString sPercorsoGrafica;     // "C:\Vantomar_Folder\", receives Vantomar Graphic
inline bool bInstallazioneAvviata = false;
inline bool bInstallatoSuDisco = false;

// kVantomarFolder and Install_Root: platform/files/install_root.h.
inline const QString &kInstallRoot = Install_Root;
inline const QString kEditorProgram = Install_Root + QStringLiteral("Morvane VELD 2.0.exe");
// The editor's icon, installed with the tools.
inline const QString kEditorIcon = Install_Root + QStringLiteral("Vantomar_Tools\\vant.png");
// Where the second stage program lies below the source root.
inline const QString kSecondStage = QStringLiteral("Vantomar Installer\\setup.exe");
// The value of "PercorsoCD": help pages and the template catalogue come with
// the installation, in the program folder.
inline const QString kCatalogueAddress = Install_Root.chopped(1);

// What the main window shows while the engine works: the status line and the
// file being processed. Pending events run after each file.
struct InstallView {
    std::function<void(const QString &)> message;
    std::function<void(const QString &)> path;
};

// The host folder itself when it exists, else its nearest parent that does.
QString nearestExistingFolder(const QString &hostPath);
// Free bytes available to the user on drive C:; tests replace the measure.
qint64 freeBytesOnC();
void setFreeBytesMeasure(std::function<qint64()> measure); // empty: the real one

// The source root for an installer started from the folder (Windows form): the
// folder itself when it holds the second stage, else its parent (ending "\").
QString Source_Root(const QString &installerFolder);

// Creates a key under HKEY_LOCAL_MACHINE when missing; true when it exists
// afterwards, else why in failure (when given).
bool Create_Registry_Key(const QString &keyPath, std::optional<FileError> *failure = nullptr);
// Writes "0" for every topic of helpTopicsOffAfterInstall() (common/help_topics.h).
void Write_Help_Topic_Flags();
// Makes a folder tree writable (folders and files) and gives every folder named
// exactly "media" its "audio" and "video" sub-folders.
void fElimSolaLettura(const QString &path, const InstallView &view);

// The window that holds the copy engine; it is never shown.
class frmSwitch {
public:
    frmSwitch() = delete;

    // Removes an earlier installation's trees (Vantomar_System, Vantomar_Tools,
    // Vantomar Graphic and the "_" folders of Install_Root other than "_EXT_"), then
    // copies the three trees from the source root. Reports a failure ("number  text",
    // title "Morvane") and answers False.
    static bool Copy_Install_Folders(const InstallView &view);
    // The copy, then the settings key with "PercorsoCD" and the writable trees.
    static bool Install_To_Hard_Disk(const InstallView &view);
    // Refuses 150 MB free or less; otherwise installs. Sets bInstallatoSuDisco.
    static bool InstallazioneTipica(const InstallView &view);
};

// The second stage's work: the program files that the medium carries in
// "Vantomar Installer\Vantomar" (the editor, the help viewer, the help pages and
// the catalogue) copied into Install_Root; the editor program comes last, so
// that its presence means the rest is in place. False when a copy failed (why
// in failure, when given); every file is replaced whole.
bool installProgramFiles(const QString &sourceRoot, std::optional<FileError> *failure = nullptr);

// Whether the system folder or the tools' help folder holds a file.
bool installFoldersHoldFiles();

// The desktop entry of the editor ("Morvane VELD 2.0.desktop") in the user's
// desktop folder and in the applications menu. False when either cannot be
// written (why in failure, when given); a former entry then stays as it was.
bool createDesktopEntry(std::optional<FileError> *failure = nullptr);
// A desktop entry named name that starts the program at that host path with the
// drive map at driveRoot and the arguments, each quoted; its icon is the picture
// at hostIcon (none when empty).
QString launcherEntryText(const QString &name, const QString &hostProgram, const QStringList &args,
                            const QString &driveRoot, const QString &hostIcon = {});
// The text of the desktop entry that starts the program at that host path.
QString desktopEntryText(const QString &hostProgram, const QString &driveRoot, const QString &hostIcon = {});
// Where the entries go: the desktop folder and the applications folder (host paths).
QStringList desktopEntryPaths();

} // namespace veld::setup
