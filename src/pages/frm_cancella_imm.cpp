/*
 * A dialog that deletes one media file of the open website (sPercorsoSito), together with the
 * placeholder pictures kept for audio and video files. Each of the four option buttons opens a
 * chooser and passes the result to choose, which stores it in stringa_ori and shows it
 * site-relative, with a preview for images. OK checks the choice in order: a protected name clears
 * it, an empty choice asks for data and a file outside the site's media folder is refused. Only
 * then does the user confirm and deleteMediaFile remove it. Once the confirmation question is
 * answered, the dialog closes, always as rejected.
 */
#include "pages/frm_cancella_imm.h"

#include "common/choose_files.h"
#include "common/help.h"
#include "common/shared_state.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

namespace {

const QString kHelpPage = QStringLiteral("/_HELP/_6_Mod 01.htm");
const QString kCaption = QStringLiteral("Delete File");
const CaptionHelp kHelp[] = {{"Delete File", "/_HELP/_6_Mod 01.htm"}};
// Pairs of label and pattern separated by "|", each pair one entry of the Other chooser.
const QString kOtherFilter = QStringLiteral(
    "zip (*.zip)|*.zip|exe (*.exe)|*.exe|Bitmap file format (*.bmp)|*.bmp|Graphic file format "
    "(*.jpg;*.dwt)|*.jpg;*.dwt|File Mp3 (*.mp3)|*.mp3|File Video MPEG(*.mpeg)|*.mpeg|File Audio "
    "Wave(*.wav)|*.wav|File Video (*.avi;*.mov)|*.avi;*.mov|All Files (*.*)|*.*|");

// The path with "/" read as "\", "." steps dropped and ".." steps applied;
// "" when a ".." would climb above the drive.
QString normalisedPath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Empty parts are skipped, so doubled or trailing backslashes do not change the result.
    const QStringList parts = p.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QStringList kept;
    for (const QString &part : parts) {
        if (part == QStringLiteral("."))
            continue;
        if (part == QStringLiteral("..")) {
            // The first kept part is the drive, so a ".." that would remove it fails the whole
            // path: "C:\site\media\..\x.jpg" gives "C:\site\x.jpg", while "C:\..\x" gives "".
            if (kept.size() <= 1)
                return {};
            kept.removeLast();
            continue;
        }
        kept.append(part);
    }
    return kept.join(QLatin1Char('\\'));
}

QString canonicalHost(const QString &windowsPath)
{
    try {
        // canonicalFilePath resolves links, "." and ".." and returns "" for a path that does not
        // exist; a failing drive mapping also gives "".
        return QFileInfo(drives::toHostPath(windowsPath)).canonicalFilePath();
    } catch (...) {
        return {};
    }
}

} // namespace

// Built once on first call; the names are upper case so that isProtectedFileName can compare any
// spelling after toUpper.
const QStringList &Protected_System_Files()
{
    // F_DEX_ON.GIF and 160X160.JPG serve pages as their siblings do.
    static const QStringList names = {
        QStringLiteral("100X100.JPG"), QStringLiteral("320X240.JPG"), QStringLiteral("640X480.JPG"),
        QStringLiteral("A_OVA.GIF"), QStringLiteral("A_OVA_ON.GIF"), QStringLiteral("A_RETT.GIF"),
        QStringLiteral("A_RETT_ON.GIF"), QStringLiteral("EMAIL1.GIF"), QStringLiteral("EMAIL2.GIF"),
        QStringLiteral("EMAIL3.GIF"), QStringLiteral("EMAIL4.GIF"), QStringLiteral("EMAIL5.GIF"),
        QStringLiteral("F_DEX.GIF"), QStringLiteral("F_SIN.GIF"), QStringLiteral("F_SIN_ON.GIF"),
        QStringLiteral("PRINT.GIF"), QStringLiteral("PRINTON.GIF"), QStringLiteral("DOWN1.GIF"),
        QStringLiteral("DOWN2.GIF"), QStringLiteral("DOWN3.GIF"), QStringLiteral("DOWN4.GIF"),
        QStringLiteral("DOWN5.GIF"), QStringLiteral("INDEXIMAGE.JPG"),
        QStringLiteral("JAVA_FILE_FIRE.JS"), QStringLiteral("JAVA_FILE_IE.JS"),
        QStringLiteral("JAVA_FILE_OPERA.JS"), QStringLiteral("MENU_ITEMS.JS"),
        QStringLiteral("EXT_HTML.JPG"), QStringLiteral("CASCADE-MENU.JPG"), QStringLiteral("CART.GIF"),
        QStringLiteral("ADD-TO-CART.GIF"), QStringLiteral("VANT.CSS"), QStringLiteral("ACCESS.JS"),
        QStringLiteral("BOX-HOME.JPG"), QStringLiteral("BOX-VELD.JPG"), QStringLiteral("DETAILS.GIF"),
        QStringLiteral("POCKET_FLASH.GIF"), QStringLiteral("REFERENCE.JS"), QStringLiteral("M-V.JPG"),
        QStringLiteral("SEARCHENGINE.JS"), QStringLiteral("SFUMATO_BIANCO_NERO.JPG"),
        QStringLiteral("SPACER.GIF"), QStringLiteral("TRASP.GIF"), QStringLiteral("VANT.JPG"),
        QStringLiteral("F_DEX_ON.GIF"), QStringLiteral("160X160.JPG"),
    };
    return names;
}

bool isProtectedFileName(const QString &fileName)
{
    // Only the file name counts, not its folder: a file with a listed name is protected wherever
    // it lies.
    return Protected_System_Files().contains(fileName.toUpper());
}

bool isInSiteMedia(const QString &path, const QString &site)
{
    if (path.isEmpty() || site.isEmpty())
        return false;
    const QString file = normalisedPath(path);
    const QString media = normalisedPath(site + QStringLiteral("media"));
    // The text test needs the media folder plus "\" as a case-insensitive prefix, so the media
    // folder itself or a sibling such as "mediax" does not pass.
    if (file.isEmpty() || media.isEmpty()
        || !file.startsWith(media + QLatin1Char('\\'), Qt::CaseInsensitive))
        return false;
    // The file system's own answer: no link may lead out of the media folders.
    const QString hostFile = canonicalHost(file);
    const QString hostMedia = canonicalHost(media);
    // Both paths must exist, since a missing one resolves to "", and the file's real path must lie
    // under the media folder's real path with Qt's "/" separator.
    return !hostFile.isEmpty() && !hostMedia.isEmpty()
        && hostFile.startsWith(hostMedia + QLatin1Char('/'));
}

QStringList placeholderNames(const QString &mediaPath)
{
    const QString name = files::fileNameOf(mediaPath);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    // base keeps the dot, so each placeholder is prefix, type, base and "jpg":
    // "media\video\Clip.avi" gives "640x480aviClip.jpg", "320x240aviClip.jpg" and
    // "160x160flashClip.jpg", and "media\audio\Song.mp3" gives "100x100mp3Song.jpg".
    const QString base = name.left(dot + 1);
    const QString type = name.mid(dot + 1).toLower();
    const QString jpg = QStringLiteral("jpg");
    // Only paths written with backslashes are recognised as audio or video; any other file has no
    // placeholders.
    if (mediaPath.contains(QStringLiteral("media\\audio\\"), Qt::CaseInsensitive))
        return {QStringLiteral("100x100") + type + base + jpg};
    if (mediaPath.contains(QStringLiteral("media\\video\\"), Qt::CaseInsensitive))
        return {QStringLiteral("640x480") + type + base + jpg,
                QStringLiteral("320x240") + type + base + jpg,
                QStringLiteral("160x160flash") + base + jpg};
    return {};
}

void deleteMediaFile(const QString &path)
{
    // The file itself goes first; if that throws, its placeholders are left as they are.
    files::deleteFile(path);
    const QStringList placeholders = placeholderNames(path);
    if (placeholders.isEmpty())
        return;
    const QString folder = files::parentOf(path);
    // Placeholders are found by listing the folder and comparing case-insensitively, so one saved
    // with other letter case is still removed.
    for (const QString &entry : files::list(folder, files::ListKind::AllFiles)) {
        for (const QString &placeholder : placeholders) {
            if (entry.compare(placeholder, Qt::CaseInsensitive) == 0)
                files::deleteFile(folder + entry);
        }
    }
}

void mnu_cancella_file_Click()
{
    Show_Help(sPercorsoCD + kHelpPage, QStringLiteral("Help - Delete File"), QStringLiteral("True"));
    Frm_Cancella_Imm dialog;
    ui().showModal(&dialog, QStringLiteral("Frm_Cancella_Imm"));
}

Frm_Cancella_Imm::Frm_Cancella_Imm(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Cancella_Imm"));
    setWindowTitle(kCaption);
    setCaptionHelp(kHelp);
    createHelpButton(QStringLiteral("Help Delete File"));
    Frame1 = new QGroupBox(QStringLiteral("File Selection"), this);
    Option1 = new QPushButton(QStringLiteral("Image"), Frame1);
    Option2 = new QPushButton(QStringLiteral("Video"), Frame1);
    Option3 = new QPushButton(QStringLiteral("Audio"), Frame1);
    Option4 = new QPushButton(QStringLiteral("Other"), Frame1);
    auto *choices = new QVBoxLayout(Frame1);
    for (QPushButton *b : {Option1, Option2, Option3, Option4})
        choices->addWidget(b);
    Icona_Normale = new QLabel(this);
    Icona_Normale->setFrameShape(QFrame::Box);
    Icona_Normale->setScaledContents(true);
    Icona_Normale->setFixedSize(163, 163);
    lblPercorso = new QLabel(this);
    lblPercorso->setWordWrap(true);
    cmdConferma = new QPushButton(QStringLiteral("OK"), this);
    cmdConferma->setDefault(true);
    cmdAnnulla = new QPushButton(QStringLiteral("Cancel"), this);

    auto *middle = new QHBoxLayout;
    middle->addWidget(Frame1);
    middle->addWidget(Icona_Normale);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rightAlignedRow({cmdHelp}));
    layout->addLayout(middle);
    layout->addWidget(lblPercorso);
    layout->addLayout(rightAlignedRow({cmdConferma, cmdAnnulla}));

    connect(Option1, &QPushButton::clicked, this, &Frm_Cancella_Imm::Option1_Click);
    connect(Option2, &QPushButton::clicked, this, &Frm_Cancella_Imm::Option2_Click);
    connect(Option3, &QPushButton::clicked, this, &Frm_Cancella_Imm::Option3_Click);
    connect(Option4, &QPushButton::clicked, this, &Frm_Cancella_Imm::Option4_Click);
    connect(cmdConferma, &QPushButton::clicked, this, &Frm_Cancella_Imm::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &Frm_Cancella_Imm::cmdAnnulla_Click);
    // Runs after every widget exists, so the dialog opens with no choice and the preview hidden.
    Form_Load();
}

void Frm_Cancella_Imm::Form_Load()
{
    Icona_Normale->clear();
    Icona_Normale->hide();
    stringa_ori.clear();
}

bool Frm_Cancella_Imm::Is_System_File() const
{
    try {
        // A choice that no longer exists is not treated as a system file here; it then fails the
        // media-folder test of OK.
        return !stringa_ori.isEmpty() && files::fileExists(stringa_ori)
            && isProtectedFileName(files::fileNameOf(stringa_ori));
    } catch (...) {
        return false;
    }
}

void Frm_Cancella_Imm::choose(const QString &path, bool preview)
{
    stringa_ori = path;
    QString shown = path;
    // The site prefix is cut case-insensitively and the rest is lower-cased; this label text is
    // also what the confirmation question shows.
    if (shown.toUpper().startsWith(sPercorsoSito.toUpper()))
        shown = shown.mid(sPercorsoSito.size());
    lblPercorso->setText(shown.toLower());
    Icona_Normale->setVisible(preview);
    Icona_Normale->clear();
    // For video, audio and other files the path is kept without checking that it exists.
    if (!preview)
        return;
    bool exists = false;
    try {
        exists = !path.isEmpty() && files::fileExists(path);
        if (exists)
            Icona_Normale->setPixmap(QPixmap(drives::toHostPath(path)));
    } catch (...) {
        // A picture that cannot be shown leaves the preview empty.
    }
    // An image path that does not exist clears the choice, so OK then asks for data.
    if (!exists)
        stringa_ori.clear();
}

void Frm_Cancella_Imm::clearChoice()
{
    Icona_Normale->clear();
    stringa_ori.clear();
    lblPercorso->clear();
}

void Frm_Cancella_Imm::Option1_Click()
{
    choose(Choose_Image_In_Folder(QStringLiteral("Selct Image"), sPercorsoSito + QStringLiteral("media\\img")),
           true);
}

void Frm_Cancella_Imm::Option2_Click()
{
    choose(Choose_Video_File(sPercorsoSito + QStringLiteral("media\\video")), false);
}

void Frm_Cancella_Imm::Option3_Click()
{
    choose(Choose_Audio_File(sPercorsoSito + QStringLiteral("media\\audio")), false);
}

void Frm_Cancella_Imm::Option4_Click()
{
    choose(Choose_Image_File(kCaption, sPercorsoSito + QStringLiteral("media\\img"), kOtherFilter), false);
}

void Frm_Cancella_Imm::cmdConferma_Click()
{
    // The protected-name test comes first and discards the choice, so the user has to choose
    // again.
    if (Is_System_File()) {
        MsgBox(QStringLiteral("You cannot cancel a system file."), mb::OKOnly);
        clearChoice();
        return;
    }
    if (stringa_ori.isEmpty()) {
        MsgBox(QStringLiteral("Insert all required data"), mb::OKOnly);
        return;
    }
    // Tested after the empty check: isInSiteMedia is false for an empty path, and testing it first
    // would show this message instead of the request for data.
    if (!isInSiteMedia(stringa_ori, sPercorsoSito)) {
        MsgBox(QStringLiteral("Select an image of the current Website."), mb::OKOnly);
        return;
    }
    const int answer = MsgBox(QStringLiteral("Are you sure you want to definitely delete \r\n")
                                  + lblPercorso->text()
                                  + QStringLiteral(" ?\r\nThe deletion will be IRREVERSIBLE!"),
                              mb::YesNoCancel);
    // Only Yes deletes; No and Cancel skip it, and every answer closes the dialog.
    if (answer == mb::Yes) {
        try {
            deleteMediaFile(stringa_ori);
            MsgBox(QStringLiteral("File successfully deleted."), mb::OKOnly | mb::Information);
        } catch (const FileError &e) {
            // Reported, unlike the silent end the dialog used to have: the user
            // must know the file is still there.
            MsgBox(QStringLiteral("The file could not be deleted: ") + e.description(), mb::OKOnly);
        }
    }
    unload();
}

void Frm_Cancella_Imm::cmdAnnulla_Click()
{
    // bConferma is shared state; this dialog only ever sets it to false.
    bConferma = false;
    unload();
}

// Closing the window also leaves bConferma false.
void Frm_Cancella_Imm::Form_QueryUnload(bool)
{
    bConferma = false;
}

void Frm_Cancella_Imm::unload()
{
    // The dialog always ends as Rejected; whether a file was deleted is told only by the messages.
    QDialog::done(QDialog::Rejected);
}

} // namespace veld
