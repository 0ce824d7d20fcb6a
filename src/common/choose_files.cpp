/*
 * Opens the one shared common dialog for each kind of media file and returns the chosen path, or
 * "" on cancel. Each public chooser builds a Kind and hands it to choose, which fills the dialog,
 * shows it and reads FileName back. Because every chooser writes the same dialog, the InitDir one
 * call leaves is where the next call of any kind opens, unless the caller names a folder or the
 * kind is still at first use. resetChooseFiles restores the counters and the dialog.
 */
#include "common/choose_files.h"

#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"

namespace veld {

namespace {

// What InitDir is left at after a choice.
enum class After { ChosenPath, Unchanged };

// counter points at one of the global first-use counters, so the increment made in choose outlives
// the call.
struct Kind {
    QString graphicFolder; // first-use folder, tested for existence
    int *counter;
    After after;
};

QString choose(const Kind &kind, const QString &title, const QString &initialFolder,
               const QString &filter)
{
    CommonDialog &dlg = CommonDialog1();
    // Falls back to kDocumentiFolder when the graphics folder is not on disk.
    const QString firstUse =
        files::folderExists(kind.graphicFolder) ? kind.graphicFolder : kDocumentiFolder;
    dlg.FileName.clear();
    // A caller's folder always wins and leaves the counter alone; without one, only a kind's first
    // call (counter 0) sets InitDir, and later calls open wherever the shared dialog was left.
    if (!initialFolder.isEmpty()) {
        dlg.InitDir = initialFolder;
    } else if (*kind.counter == 0) {
        dlg.InitDir = firstUse;
        ++*kind.counter;
    }
    dlg.FileName.clear();
    dlg.DialogTitle = title;
    dlg.CancelError = false;
    dlg.Filter = filter.isEmpty() ? kDefaultImageFilter : filter;
    dlg.ShowOpen();
    // A cancel leaves FileName empty, and InitDir then keeps its value.
    if (dlg.FileName.isEmpty())
        return {};
    // ChosenPath leaves InitDir at the full file path, not its folder; Unchanged (video) keeps
    // what it held before the dialog showed.
    if (kind.after == After::ChosenPath)
        dlg.InitDir = dlg.FileName;
    return dlg.FileName;
}

QString graphic(const QString &sub)
{
    // For example, graphic("BACKGROUNDS") gives kGraphicFolder followed by "\BACKGROUNDS".
    return kGraphicFolder + QStringLiteral("\\") + sub;
}

} // namespace

void CommonDialog::ShowOpen()
{
    FileDialogRequest request;
    request.title = DialogTitle;
    request.filter = Filter;
    request.initialFolder = InitDir;
    request.fileName = FileName;
    // Only FileName is overwritten by the service's answer; the other fields stay for the next
    // call.
    FileName = ui().openFile(request);
}

CommonDialog &CommonDialog1()
{
    // Built on the first call and shared by every chooser, so its fields persist from one call to
    // the next.
    static CommonDialog dialog;
    return dialog;
}

QString Choose_Image_File(const QString &title, const QString &initialFolder, const QString &filter)
{
    return choose({kGraphicFolder, &nPrimoUsoImmagine, After::ChosenPath}, title, initialFolder,
                  filter);
}

QString Choose_Background_Image(const QString &title, const QString &initialFolder,
                                const QString &filter)
{
    return choose({graphic(QStringLiteral("BACKGROUNDS")), &nPrimoUsoSfondi, After::ChosenPath},
                  title, initialFolder, filter);
}

QString Choose_Button_Image(const QString &title, const QString &initialFolder,
                            const QString &filter)
{
    return choose({graphic(QStringLiteral("ACTIVE BUTTONS")), &nPrimoUsoPulsanti, After::ChosenPath},
                  title, initialFolder, filter);
}

QString Choose_Menu_Button_Image(const QString &title, const QString &initialFolder,
                                 const QString &filter)
{
    return choose({graphic(QStringLiteral("CASCADE MENU BUTTONS")), &nPrimoUsoPulsantiMenu,
                   After::ChosenPath},
                  title, initialFolder, filter);
}

QString Choose_Video_File(const QString &initialFolder)
{
    return choose({kGraphicFolder, &nPrimoUsoVideo, After::Unchanged},
                  QStringLiteral("Insert Video"), initialFolder, kVideoFilter);
}

QString Choose_Flash_File(const QString &initialFolder)
{
    // Shares nPrimoUsoFlashAudio with Choose_Audio_File, so the first use of either one also
    // spends the other's first-use opening.
    return choose({kGraphicFolder, &nPrimoUsoFlashAudio, After::ChosenPath},
                  QStringLiteral("Select Macromedia Flash file"), initialFolder, kFlashFilter);
}

QString Choose_Audio_File(const QString &initialFolder)
{
    return choose({kGraphicFolder, &nPrimoUsoFlashAudio, After::ChosenPath},
                  QStringLiteral("Select Audio file"), initialFolder, kAudioFilter);
}

QString Choose_Image_In_Folder(const QString &title, const QString &folder)
{
    CommonDialog &dlg = CommonDialog1();
    dlg.FileName.clear();
    dlg.InitDir = folder;
    dlg.DialogTitle = title;
    dlg.CancelError = false;
    dlg.Filter = kDefaultImageFilter;
    dlg.ShowOpen();
    if (dlg.FileName.isEmpty())
        return {};
    // Copied before InitDir is cleared, so a later chooser past first use and without a folder
    // argument opens with an empty InitDir.
    const QString chosen = dlg.FileName;
    dlg.InitDir.clear();
    return chosen;
}

void resetChooseFiles()
{
    nPrimoUsoImmagine = nPrimoUsoSfondi = nPrimoUsoPulsanti = nPrimoUsoPulsantiMenu = 0;
    nPrimoUsoVideo = nPrimoUsoFlashAudio = 0;
    // Assigning a default-constructed dialog empties every text field and sets CancelError false.
    CommonDialog1() = CommonDialog{};
}

} // namespace veld
