#pragma once

#include "platform/files/install_root.h"

#include <QString>

// The open-file dialogs of pictures, backgrounds, buttons, video, Flash and audio.
// They share one common dialog, so the folder it was left at carries over from
// one kind to the next; each kind opens in its graphics-library folder the first
// time it is used without a folder from its caller.
namespace veld {

// The one common dialog of the main window. InitDir and FileName are Windows-form.
struct CommonDialog {
    QString InitDir;
    QString FileName; // "" after a cancel
    QString DialogTitle;
    QString Filter;   // "description|patterns|..." pairs
    bool CancelError = false;

    // Shows the open dialog modally through the UI services; FileName gets the answer.
    void ShowOpen();
};
CommonDialog &CommonDialog1();

// First-use counters, 0 at program start, only ever increased. Flash and audio
// share one.
inline int nPrimoUsoImmagine = 0;
inline int nPrimoUsoSfondi = 0;
inline int nPrimoUsoPulsanti = 0;
inline int nPrimoUsoPulsantiMenu = 0;
inline int nPrimoUsoVideo = 0;
inline int nPrimoUsoFlashAudio = 0;

// Every kind of picture a page shows.
inline const QString kDefaultImageFilter = QStringLiteral(
    "Images (PNG, JPEG, GIF)|*.png;*.jpg;*.jpeg;*.gif|PNG Image|*.png|Jpeg Image|*.jpg;*.jpeg|Gif Image|*.gif");
inline const QString kVideoFilter = QStringLiteral(
    "Video Files (WebM, Ogg, MP4, AVI, MPEG, MOV)|*.webm;*.ogv;*.mp4;*.m4v;*.mpeg;*.mpg;*.avi;*.mov;*.wmv;*.wm;*.wma;*wmd;*.asf|"
    "WebM and Ogg Video (play in every browser)|*.webm;*.ogv|"
    "MPEG|*.mpeg;*.mpg;*.m1v;*.mp2;*.mpa;*.mpe|AVI|*.avi|QuickTime Video|*.mov|");
inline const QString kFlashFilter = QStringLiteral("Flash Files (*.swf)|*.swf");
inline const QString kAudioFilter = QStringLiteral(
    "Audio Files (*.mp3)|*.mp3;*.ogg;*.oga;*.opus;*.flac;*.wav;*.snd;*.au;*.aif;*.aifc;*.aiff;*.wma|Audio Wave|*.wav|"
    "Midi Files|*.mid;*.rmi;*.midi");


inline const QString kDocumentiFolder = QStringLiteral("C:\\Documenti");

// Each returns the chosen file's full path, or "" when the user cancelled.
QString Choose_Image_File(const QString &title, const QString &initialFolder, const QString &filter);
QString Choose_Background_Image(const QString &title, const QString &initialFolder,
                                const QString &filter);
QString Choose_Button_Image(const QString &title, const QString &initialFolder,
                            const QString &filter);
QString Choose_Menu_Button_Image(const QString &title, const QString &initialFolder,
                                 const QString &filter);
QString Choose_Video_File(const QString &initialFolder);
QString Choose_Flash_File(const QString &initialFolder);
QString Choose_Audio_File(const QString &initialFolder);
// Always opens in folder, with the default image filter; clears InitDir after a choice.
QString Choose_Image_In_Folder(const QString &title, const QString &folder);

// Back to the program's start: counters 0, the common dialog empty (tests).
void resetChooseFiles();

} // namespace veld
