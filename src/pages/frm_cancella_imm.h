#pragma once

#include "common/veld_dialog.h"

#include <QString>
#include <QStringList>

class QGroupBox;
class QLabel;
class QPushButton;

namespace veld {

// Names (upper case) of the pictures, scripts and style sheets that the pages
// of every website rely on: never deleted by the file deletion dialog.
const QStringList &Protected_System_Files();
bool isProtectedFileName(const QString &fileName);

// Whether path (Windows form) names a file inside the website's media folders
// (site: the website folder with its trailing backslash). ".." steps and
// symbolic links that lead outside do not count.
bool isInSiteMedia(const QString &path, const QString &site);

// The placeholder pictures made for a media file: for "media\audio\song.mp3"
// "100x100mp3song.jpg"; for a film the 640x480 and 320x240 ones with its
// extension, and for any file of media\video the Flash one ("160x160flash...").
// Names only, in the media file's folder; empty for other folders.
QStringList placeholderNames(const QString &mediaPath);

// Deletes the chosen media file and the placeholders made for it that exist.
// Failures reach the caller (FileError); what was deleted stays deleted.
void deleteMediaFile(const QString &path);

// Edit > Delete File: automatic help, then the dialog.
void mnu_cancella_file_Click();

// The "Delete File" dialog: one file of the open website's media folders.
class Frm_Cancella_Imm : public VeldDialog {
    Q_OBJECT
public:
    explicit Frm_Cancella_Imm(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QPushButton *Option1; // Image
    QPushButton *Option2; // Video
    QPushButton *Option3; // Audio
    QPushButton *Option4; // Other
    QLabel *lblPercorso;
    QLabel *Icona_Normale;
    QPushButton *cmdConferma;
    QPushButton *cmdAnnulla;

    // The chosen file's full path, "" when none.
    QString stringa_ori;

    // Opens with no file chosen and the preview hidden.
    void Form_Load();
    bool Is_System_File() const;
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void cmdConferma_Click();
    void cmdAnnulla_Click();

protected:
    void escapePressed() override { cmdAnnulla_Click(); }
    void Form_QueryUnload(bool closeBox) override;

private:
    void choose(const QString &path, bool preview);
    void clearChoice();
    void unload();
};

} // namespace veld
