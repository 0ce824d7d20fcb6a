/*
 * Puts sound, video and Flash on the open page. A command chooses a file, copyMedia checks it and
 * copies it and a placeholder picture into the website's media folder, then a play-options or size
 * dialog runs. pastePlaceholder fills the placeholder template, pastes it at the body end and
 * saves the page. The global sImmSegnaposto names the size picture and must be set before
 * copyMedia runs. A MediaCopy records which files this insert created, so a cancel removes only
 * those. Connect_Media_Commands puts the templates on the main form and wires the four menu items.
 */
#include "elements/media_inserts.h"

#include "editor/command_wiring.h"
#include "common/choose_files.h"
#include "common/help.h"
#include "common/markup_escape.h"
#include "common/media_copy.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/modes.h"
#include "editor/template_boxes.h"
#include "elements/frm_did_imm.h"
#include "elements/frm_video.h"
#include "elements/link_elements.h"
#include "elements/picture_check.h"
#include "elements/positioned_elements.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QAction>
#include <QCheckBox>

namespace veld {

// clang-format off
const QString kTagImgVideoFull = QString::fromUtf8(
    R"(<IMG src="C:\Vantomar\Vantomar_System\media\)" "\r\n"
    R"(video\video.jpg"  )" "\r\n"
    R"(name="S000" style="LEFT: 144px ;POSITION: absolute; )" "\r\n"
    R"(TOP: 88px; Z-INDEX: 901" >)" "\r\n");

// Unlike kTagImgVideoFull it has no name attribute; mnu_flash_Click adds HEIGHT and WIDTH just
// before its closing '" >'.
const QString kTagImgFlash = QString::fromUtf8(
    R"(<IMG src="C:\Vantomar\Vantomar_System\media\video\flash.jpg"  )" "\r\n"
    R"(style="LEFT: 144px ;POSITION: absolute; TOP: 88px; Z-INDEX: 901" >)" "\r\n");

const QString kTagInterf = QString::fromUtf8(
    R"(<IMG align=baseline alt="" border=0 hspace=0 )" "\r\n"
    R"(src="C:\Vantomar\Vantomar_System\gif\1.gif"  )" "\r\n"
    R"(style="LEFT: 0px; POSITION: absolute; TOP: 0px; )" "\r\n"
    R"(Z-INDEX: 1">)" "\r\n");
// clang-format on

const QString kNoTextPlaceMessage =
    QStringLiteral("Put the cursor in the text of the page first: the player parameters go where it stands.");

// pastePlaceholder replaces these exact texts, so they must match the templates' src values. In
// kTagImgVideoFull the path is split by a CR LF, so it matches only after the line breaks are
// removed.
const QString kVideoFullDummyPath = QStringLiteral("C:\\Vantomar\\Vantomar_System\\media\\video\\video.jpg");
const QString kFlashDummyPath = QStringLiteral("C:\\Vantomar\\Vantomar_System\\media\\video\\flash.jpg");

namespace {

// Extensions in upper case; mediaTypeWord compares the file's upper-cased extension against these
// lists.
const char *const kAudioTypes[] = {"MP3", "WAV", "SND", "AU",  "AIF", "AIFC", "AIFF", "WMA",
                                   "MID", "RMI", "MIDI", "OGG", "OGA", "OPUS", "FLAC"};
// WMA is listed here too, but mediaTypeWord and allowedList skip it for video, so a WMA file is
// taken only as a sound.
const char *const kVideoTypes[] = {"MPEG", "MOV", "AVI", "MPG", "WMV", "WM",  "WMA",  "WMD",
                                   "ASF",  "M1V", "MP2", "MPA", "MPE", "M4V", "WEBM", "OGV", "MP4"};

// The text after the last dot: "a.b.mp3" gives "mp3", "song." gives "", and a name with no dot
// gives "".
QString extensionOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

// Flash has no folder of its own and is filed with the videos.
QString mediaFolder(MediaKind kind)
{
    return kind == MediaKind::Audio ? QStringLiteral("media\\audio\\") : QStringLiteral("media\\video\\");
}

// The list shown when a file is refused. It leaves out the same WMA that mediaTypeWord refuses for
// video, so the message names only types the insert takes.
QString allowedList(MediaKind kind)
{
    if (kind == MediaKind::Flash)
        return QStringLiteral("SWF");
    QStringList names;
    if (kind == MediaKind::Audio)
        for (const char *t : kAudioTypes)
            names << QString::fromLatin1(t);
    else
        for (const char *t : kVideoTypes)
            if (qstrcmp(t, "WMA") != 0) // a WMA file is filed with the sounds
                names << QString::fromLatin1(t);
    return names.join(QStringLiteral(", "));
}

// Only a FileError is caught; a missing or empty path is skipped.
void removeQuietly(const QString &path)
{
    try {
        if (!path.isEmpty() && files::fileExists(path))
            files::deleteFile(path);
    } catch (const FileError &) {
        // What cannot be removed stays; the page holds nothing that names it.
    }
}

// What one media insert copied into the website, removed again when the user
// cancels (files that were there before stay).
struct MediaCopy {
    QString mediaPath;
    QString placeholderPath;
    // Set from whether the target existed before the copy, so undo never deletes a file the
    // website already had.
    bool mediaIsNew = false;
    bool placeholderIsNew = false;

    void undo() const
    {
        if (mediaIsNew)
            removeQuietly(mediaPath);
        if (placeholderIsNew)
            removeQuietly(placeholderPath);
    }
};

// The common steps: choose, check, copy the media file, make the placeholder
// picture. False when the command ends here (told to the user where it failed).
bool copyMedia(MediaKind kind, MediaCopy &copy, QString &siteName)
{
    // An empty choice means the user cancelled; nothing has been copied yet, so there is nothing
    // to undo.
    QString chosen;
    if (kind == MediaKind::Audio)
        chosen = Choose_Audio_File(QString());
    else if (kind == MediaKind::Video)
        chosen = Choose_Video_File(QString());
    else
        chosen = Choose_Flash_File(QString());
    if (chosen.isEmpty())
        return false;

    const QString target = mediaTargetPath(chosen);
    const QString folder = sPercorsoSito + mediaFolder(kind);
    // siteName is the target path after the kind's folder: a folder ending "media\audio\" and a
    // target ending "media\audio\song.mp3" give "song.mp3". A target outside the folder yields a
    // meaningless name, but the startsWith test below refuses it.
    siteName = target.mid(folder.size());
    // Only a file the player conversion takes, filed where the page will look for it.
    if (!target.startsWith(folder) || mediaTypeWord(kind, siteName).isEmpty()) {
        // One message covers both refusals: a target outside the kind's folder and an extension
        // the kind does not take.
        MsgBox(QStringLiteral("This file cannot be inserted here: ") + files::fileNameOf(chosen)
                   + QStringLiteral("\r\nChoose a file of one of these types: ") + allowedList(kind) + u'.',
               mb::OKOnly | mb::Exclamation);
        return false;
    }
    if (!files::fileExists(chosen)) {
        MsgBox(QStringLiteral("The file does not exist: ") + chosen, mb::OKOnly | mb::Exclamation);
        return false;
    }
    // The size picture must be in the website's media\img before copia_e_rinomina copies from
    // there.
    if (!ensureSystemPictures({sImmSegnaposto.toUtf8().constData()}))
        return false;

    // Tested before the copy, because afterwards the target exists in any case.
    copy.mediaIsNew = !files::exists(target);
    copy.mediaPath = Copy_Media_Into_Site(chosen);
    if (copy.mediaPath.isEmpty())
        return false;
    // Example: "100x100.JPG", Audio and "song.mp3" give "100x100" + "mp3" + "song." + "jpg" =
    // "100x100mp3song.jpg".
    const QString placeholderName = placeholderPictureName(sImmSegnaposto, kind, siteName);
    // copia_e_rinomina picks media\audio only for "100x100.JPG", which only Ins_Audio_Click sets,
    // so its folder agrees with this one for each of the three kinds.
    copy.placeholderIsNew = !files::exists(folder + placeholderName);
    copy.placeholderPath = copia_e_rinomina(sImmSegnaposto, placeholderName);
    if (copy.placeholderPath.isEmpty()) {
        // The media copy is removed as well, so a failed insert leaves no new file behind.
        copy.undo();
        return false;
    }
    return true;
}

// A film or sound of a kind web browsers do not play: the user is told before
// choosing how it plays.
void tellWhenBrowsersCannotPlay(MediaKind kind, const QString &siteName)
{
    // browsersPlay decides by the extension alone.
    const QString ext = extensionOf(siteName);
    if (browsersPlay(ext))
        return;
    const bool video = kind == MediaKind::Video;
    // %1 appears three times and arg fills each with the same word: an AVI film gives "a film of
    // this kind (AVI)".
    MsgBox(QStringLiteral("Browse mode and many web browsers cannot play a %1 of this kind (%2): its player will show on "
                          "the page, but the %1 may not start.\r\nSave the %1 as %3 and insert that file to have it play "
                          "everywhere.")
               .arg(video ? QStringLiteral("film") : QStringLiteral("sound"), ext.toUpper(),
                    video ? QStringLiteral("WebM or Ogg video") : QStringLiteral("MP3, Ogg or WAV")),
           mb::OKOnly | mb::Exclamation);
}

bool askPlayOptions(const QString &caption, bool panelShown)
{
    frm_video dialog(&mainForm());
    dialog.setWindowTitle(caption);
    // The panel box starts checked each time; when hidden the user cannot change it.
    dialog.pannello->setChecked(true);
    dialog.pannello->setVisible(panelShown);
    // Only a rejected dialog sets bConferma false. After OK the function returns whatever value
    // bConferma already holds.
    if (ui().showModal(&dialog, QStringLiteral("frm_video")) != QDialog::Accepted)
        bConferma = false;
    return bConferma;
}

// Fills the placeholder template, places it and saves the page (the save writes
// the player into the published copy).
void pastePlaceholder(QString snippet, const QString &dummyPath, const QString &placeholderPath, bool popupRule)
{
    // Removing the line breaks makes the element a single line and lets a dummy path split by a CR
    // LF match the replace below.
    snippet.remove(QStringLiteral("\r\n"));
    snippet.replace(dummyPath, escapeHtmlAttribute(placeholderPath));
    // Only when the caller asks and the open page is a popup does the element move to 0, 0.
    if (popupRule && isOpenPagePopup()) {
        snippet.replace(QStringLiteral("LEFT: 144px"), QStringLiteral("LEFT: 0px"));
        snippet.replace(QStringLiteral("TOP: 88px"), QStringLiteral("TOP: 0px"));
        forgetOddPopupSize(mainForm());
    }
    // normalisedZIndex runs first, then the template's fixed z-index is replaced by FzIndex().
    snippet = normalisedZIndex(snippet).replace(QStringLiteral("Z-INDEX: 901"), QStringLiteral("Z-INDEX: ") + FzIndex());
    Paste_At_Body_End(snippet);
    // The page is saved right after the paste, with no further question to the user.
    salva_Click();
}

void insertPlayedMedia(MediaKind kind)
{
    if (!requireOpenPage())
        return;
    // The help shows before the file chooser.
    if (kind == MediaKind::Audio)
        showAutomaticHelp("/_HELP/_6_Ins Audio.htm", "Help - Audio Options");
    else
        showAutomaticHelp("/_HELP/_6_Ins Video.htm", "Help - Video Options");
    MediaCopy copy;
    QString siteName;
    if (!copyMedia(kind, copy, siteName))
        return;
    tellWhenBrowsersCannotPlay(kind, siteName);
    const bool audio = kind == MediaKind::Audio;
    // For video the panel box shows only for ".MOV" in these three spellings, so ".mOV" hides it;
    // for audio it always shows.
    const bool panelShown = audio || siteName.endsWith(QStringLiteral(".MOV")) || siteName.endsWith(QStringLiteral(".Mov"))
                            || siteName.endsWith(QStringLiteral(".mov"));
    // Cancelling the options removes the files this insert copied, since nothing has been pasted
    // yet.
    if (!askPlayOptions(audio ? QStringLiteral("Audio Options") : QStringLiteral("Video Options"), panelShown)) {
        copy.undo();
        return;
    }
    QString snippet = kTagImgVideoFull;
    snippet.remove(QStringLiteral("\r\n"));
    // The template's name "S000" becomes the play-options name: the answers "1", "0" and "1" give
    // "S101".
    snippet.replace(QStringLiteral("\"S000\""),
                    QStringLiteral("\"") + playOptionsName(sRisultato, sRisultato2, sRisultato3) + QStringLiteral("\""));
    // A sound stays at its place on a popup page; a film goes to its corner.
    pastePlaceholder(snippet, kVideoFullDummyPath, copy.placeholderPath, !audio);
}

} // namespace

// Example: "Song.MP3" as Audio gives "mp3", "clip.wma" as Video gives "", and "x.SWF" as Flash
// gives "flash".
QString mediaTypeWord(MediaKind kind, const QString &fileName)
{
    const QString ext = extensionOf(fileName);
    if (ext.isEmpty())
        return {};
    if (kind == MediaKind::Flash)
        return ext.compare(QStringLiteral("swf"), Qt::CaseInsensitive) == 0 ? QStringLiteral("flash") : QString();
    const QString upper = ext.toUpper();
    if (kind == MediaKind::Audio) {
        for (const char *t : kAudioTypes)
            if (upper == QLatin1String(t))
                return ext.toLower();
    } else {
        for (const char *t : kVideoTypes)
            if (upper == QLatin1String(t) && upper != QStringLiteral("WMA"))
                return ext.toLower();
    }
    return {};
}

QString placeholderPictureName(const QString &sizePicture, MediaKind kind, const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString base = dot < 0 ? QString() : fileName.left(dot + 1);
    // Dropping the last four characters removes an extension such as ".JPG". "320x240.JPG", Video
    // and "clip.avi" give "320x240aviclip.jpg". A refused name with no dot gives just
    // "320x240jpg".
    return sizePicture.left(sizePicture.size() - 4) + mediaTypeWord(kind, fileName) + base + QStringLiteral("jpg");
}

QString copia_e_rinomina(const QString &n_sorgente, const QString &n_destinazione)
{
    const QString source = sPercorsoSito + QStringLiteral("media\\img\\") + n_sorgente;
    // The folder follows the source name alone: "100x100.JPG" goes to media\audio and any other
    // name to media\video.
    const QString folder = n_sorgente == QStringLiteral("100x100.JPG") ? QStringLiteral("media\\audio\\")
                                                                       : QStringLiteral("media\\video\\");
    const QString target = sPercorsoSito + folder + n_destinazione;
    try {
        // An existing file of that name is deleted first, so the copy replaces it.
        if (files::fileExists(target))
            files::deleteFile(target);
        files::copyFile(source, target);
        files::setArchiveOnly(target);
        return target;
    } catch (const FileError &e) {
        // Any FileError from the delete, copy or attribute step is reported, and "" is returned.
        MsgBox(QStringLiteral("Error in copy of file ! code:") + e.description(), mb::OKOnly | mb::Exclamation);
    }
    return {};
}

QString playOptionsName(const QString &start, const QString &panel, const QString &looping)
{
    auto digit = [](const QString &answer) {
        // Examples: "1.6" rounds to 2 and gives "2"; "12" gives "2"; "" reads as 0 and gives "0";
        // "-3" gives "3".
        const QString number = QString::number(qRound64(answer.trimmed().toDouble()));
        return number.right(1);
    };
    return QStringLiteral("S") + digit(start) + digit(panel) + digit(looping);
}

void Ins_Audio_Click()
{
    // Set before insertPlayedMedia, because copyMedia and copia_e_rinomina read it.
    sImmSegnaposto = QStringLiteral("100x100.JPG");
    insertPlayedMedia(MediaKind::Audio);
}

void Ins_Video_Internet_Click()
{
    // The two video commands differ only in the size picture.
    sImmSegnaposto = QStringLiteral("320x240.JPG");
    Insert_Video();
}

void Ins_Video_Cd_Click()
{
    sImmSegnaposto = QStringLiteral("640x480.JPG");
    Insert_Video();
}

void Insert_Video()
{
    insertPlayedMedia(MediaKind::Video);
}

void mnu_flash_Click()
{
    if (!requireOpenPage())
        return;
    sImmSegnaposto = QStringLiteral("160x160.JPG");
    showAutomaticHelp("/_HELP/_4_flash.htm", "Help - Flash File");
    MediaCopy copy;
    QString siteName;
    if (!copyMedia(MediaKind::Flash, copy, siteName))
        return;
    MainForm &form = mainForm();
    {
        // The block ends the dialog before the size is read from the form's PAltezza and
        // PLarghezza.
        Frm_Ridim_Imm dialog(&form);
        dialog.setWindowTitle(QStringLiteral("Flash Size"));
        // The keep-proportions box is cleared and hidden, so the user cannot turn it on.
        dialog.chkProporzioni->setChecked(false);
        dialog.chkProporzioni->setVisible(false);
        // OK and Cancel alike go on: Cancel keeps the size an earlier dialog left.
        ui().showModal(&dialog, QStringLiteral("Frm_Ridim_Imm"));
    }
    QString snippet = kTagImgFlash;
    snippet.remove(QStringLiteral("\r\n"));
    // Both fields are needed; otherwise the fixed 240 by 292 size applies. PAltezza "100" and
    // PLarghezza "200" give "; HEIGHT: 100px; WIDTH: 200px;".
    const QString size = !form.PAltezza.isEmpty() && !form.PLarghezza.isEmpty()
                             ? QStringLiteral("; HEIGHT: ") + form.PAltezza + QStringLiteral("px; WIDTH: ") + form.PLarghezza
                                   + QStringLiteral("px;")
                             : QStringLiteral("; HEIGHT: 240px; WIDTH: 292px;");
    // The size goes inside the style attribute, after its z-index and before the closing quote of
    // the template's '" >'.
    snippet.replace(QStringLiteral("\" >"), size + QStringLiteral("\" >"));
    // Unlike a sound, a Flash element is always moved to 0, 0 on a popup page.
    pastePlaceholder(snippet, kFlashDummyPath, copy.placeholderPath, true);
}

void Insert_Interface_Image()
{
    if (!requireOpenPage())
        return;
    const QString chosen = Choose_Image_File(QStringLiteral("Select Image"), QString(), QString());
    if (chosen.isEmpty())
        return;
    const QString copy = copyLinkPicture(chosen);
    if (copy.isEmpty())
        return; // the user was told why; no picture without a source
    // TAG_INTERF is set on the form by Connect_Media_Commands.
    QString snippet = mainForm().TAG_INTERF;
    snippet.replace(kTagImgDummyPath, escapeHtmlAttribute(copy));
    Paste_At_Body_End(snippet);
}

void Insert_Movie_Text()
{
    if (!requireOpenPage())
        return;
    EditingSurface *surface = mainForm().DHTMLEdit1;
    // An element selected as a whole has no place in the text to take them.
    if (surface->DOM().selection().type() == QStringLiteral("Control")) {
        MsgBox(kNoTextPlaceMessage, mb::OKOnly | mb::Exclamation);
        return;
    }
    const QString chosen = Choose_Video_File(QString());
    if (chosen.isEmpty())
        return;
    if (!files::fileExists(chosen)) {
        MsgBox(QStringLiteral("The file does not exist: ") + chosen, mb::OKOnly | mb::Exclamation);
        return;
    }
    // The film is copied before anything is pasted; an empty result stops the command with the
    // page unchanged.
    if (Copy_Media_Into_Site(chosen).isEmpty())
        return;
    // The selection is read again here, after the file chooser has closed.
    TextRange range = surface->DOM().selection().createRange();
    if (!range.pasteHTML(mainForm().TAG_MOV))
        MsgBox(kNoTextPlaceMessage, mb::OKOnly | mb::Exclamation);
}

void Connect_Media_Commands(MainForm &form)
{
    // The templates are put on the form before the items are wired, so the commands find them.
    form.TAG_INTERF = kTagInterf;
    form.TAG_IMG_VIDEOFULL = kTagImgVideoFull;
    form.TAG_IMG_FLASH = kTagImgFlash;
    connectItem(form, form.Ins_Audio, Ins_Audio_Click);
    connectItem(form, form.Ins_Video_Internet, Ins_Video_Internet_Click);
    connectItem(form, form.Ins_Video_Cd, Ins_Video_Cd_Click);
    connectItem(form, form.mnu_flash, mnu_flash_Click);
}

} // namespace veld
