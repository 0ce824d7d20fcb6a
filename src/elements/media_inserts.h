#pragma once

#include <QString>

// Sound, video and Flash on the open page: the media file is copied into the
// website and a placeholder picture stands for it in the editing twin; the save
// writes the player into the published copy from the placeholder's file name.
namespace veld {

class MainForm;

// The placeholder templates (their CR LF are removed before use).
extern const QString kTagImgVideoFull;
extern const QString kTagImgFlash;
// The nameless picture at 0, 0 of Insert_Interface_Image (4 lines, each with
// its CR LF); its dummy picture path is TAG_IMG's.
extern const QString kTagInterf;
// Insert_Movie_Text's message when no place in the page text is chosen.
extern const QString kNoTextPlaceMessage;
// Their dummy picture paths.
extern const QString kVideoFullDummyPath;
extern const QString kFlashDummyPath;

enum class MediaKind { Audio, Video, Flash };

// The type word of a media file name in the website ("mp3", "avi", "flash"),
// "" when the insert does not take the file: its extension is not one the
// player conversion knows for the kind.
QString mediaTypeWord(MediaKind kind, const QString &fileName);

// The placeholder picture's file name: the size picture's name without its last
// four characters, the type word, the media file's name up to and including its
// last dot, and "jpg" ("100x100mp3song.jpg").
QString placeholderPictureName(const QString &sizePicture, MediaKind kind, const QString &fileName);

// Copies the size picture of the website's media\img to n_destinazione in
// media\audio ("100x100.JPG") or media\video; the copy's path, or "" after a
// failure, which is told to the user.
QString copia_e_rinomina(const QString &n_sorgente, const QString &n_destinazione);

// The placeholder name of the play options: "S" and the last digit of each of
// the three answers (an empty answer counts as 0).
QString playOptionsName(const QString &start, const QString &panel, const QString &looping);

void Ins_Audio_Click();
void Ins_Video_Internet_Click();
void Ins_Video_Cd_Click();
void Insert_Video();
void mnu_flash_Click();

// Procedures no command reaches: a chosen picture copied into the website and
// pasted as a nameless picture at 0, 0 with the z-index 1; a chosen film copied
// into the website and the player parameters pasted at the selection.
void Insert_Interface_Image();
void Insert_Movie_Text();

void Connect_Media_Commands(MainForm &form);

} // namespace veld
