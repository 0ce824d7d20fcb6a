#pragma once

#include "common/veld_dialog.h"
#include "editor/hidden_lists.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace veld {

class DriveFolderLists;

// A file the photo-show folder dialog takes for a picture: its name ends,
// without regard to case, in "GIF", "JPG", "JPEG" or "PNG".
bool isSlidePicture(const QString &fileName);
int countSlidePictures(const QStringList &fileNames);

// Copies every picture among the files of the folder into the open website's
// media\img under its site name, advancing the shared progress window and
// letting pending events run before each picture. Answers how many pictures
// it copied; -1 when a copy failed (told to the user), the pictures this pass
// made then removed again. madeAnew gets the copies the website did not hold.
int copySlidePictures(const QString &folder, const QStringList &fileNames, QStringList *madeAnew = nullptr);

// "Photo-Show": the folder of the pictures of a photo-show page. OK copies
// them into the website and answers the folder in sRisultato ("" when it held
// no picture); Cancel, Esc and the close box set bConferma False and empty
// sRisultato.
class Frm_Cartella_Slide : public VeldDialog {
    Q_OBJECT
public:
    explicit Frm_Cartella_Slide(QWidget *parent = nullptr);

    QLabel *Label1;
    QPushButton *cmdDesktop;
    QPushButton *cmdDocuments;
    QComboBox *Drive1;
    QListWidget *Cartelle;
    QLabel *lblNumImm;
    FileListBox File1;
    QPushButton *Command1;
    QPushButton *CancelButton;
    // The pictures OK copied that the website did not hold before: a show
    // that is given up afterwards takes them away again.
    QStringList copiedAnew;

    // The folder open in the folder list and its entries (full paths).
    QString Cartelle_Path() const;
    void setCartelle_Path(const QString &folder);
    QStringList Cartelle_List() const;

    void Drive1_Change(const QString &drive);
    void Cartelle_Change();
    void cmdDesktop_Click();
    void cmdDocuments_Click();
    void Command1_Click();
    void CancelButton_Click();

protected:
    void escapePressed() override { CancelButton_Click(); }
    void Form_QueryUnload(bool closeBox) override;

private:
    void goToSpecialFolder(int id);
    DriveFolderLists *m_lists;
};

} // namespace veld
