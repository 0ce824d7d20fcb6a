#pragma once

#include "common/drive_folder_lists.h"
#include "common/veld_dialog.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;
class QPushButton;

namespace veld {

// "Choose Folder": a drive list and a folder list over the drive map. Shown
// modally without owner; answers in bConferma and, in sRisultato, the folder
// highlighted in the list (the open folder when none is).
class Frm_Scegli_Cartella : public VeldDialog {
    Q_OBJECT
public:
    explicit Frm_Scegli_Cartella(QWidget *parent = nullptr);

    QComboBox *Drive1;     // "c:", the other mapped letters, "z:" (the host root)
    QListWidget *Cartelle; // the open folder's ancestors, itself, then its sub-folders
    QPushButton *Command1; // OK
    QPushButton *CancelButton;

    // The folder open in the list ("C:\", "C:\Sites\Old"), its entries as full
    // paths, and the highlighted entry (-1: none).
    QString Cartelle_Path() const { return m_lists->path(); }
    void setCartelle_Path(const QString &folder) { m_lists->setPath(folder); }
    QStringList Cartelle_List() const { return m_lists->entries(); }
    int Cartelle_ListIndex() const { return m_lists->listIndex(); }
    void setCartelle_ListIndex(int index) { m_lists->setListIndex(index); }
    // Highlights the entry of that path (as the list writes it); false when not listed.
    bool highlight(const QString &folder) { return m_lists->highlight(folder); }

    // The drive list moved to another drive ("d:", "z:").
    void Drive1_Change(const QString &drive);
    // Opens the folder of an entry, as a double-click does.
    void Cartelle_DblClick(int index) { m_lists->openEntry(index); }
    void Command1_Click();
    void CancelButton_Click();

protected:
    void escapePressed() override { CancelButton_Click(); }
    void Form_QueryUnload(bool closeBox) override;

private:
    DriveFolderLists *m_lists;
};

} // namespace veld
