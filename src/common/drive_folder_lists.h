#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

namespace veld {

// The drive list and folder list of the folder dialogs, over the drive map.
// The drive list holds "c:", the other mapped letters and "z:" (the host root);
// the folder list shows the open folder's ancestors, itself, then its
// sub-folders, each as a full Windows-form path.
class DriveFolderLists : public QObject {
    Q_OBJECT
public:
    // Makes both controls (unparented: the dialog places them) and opens "C:\".
    explicit DriveFolderLists(QObject *parent = nullptr);

    QComboBox *drives() const { return m_drives; }
    QListWidget *folders() const { return m_folders; }

    // The folder open in the list ("C:\", "C:\Sites\Old"), its entries and the
    // highlighted entry (-1: none).
    QString path() const { return m_path; }
    void setPath(const QString &folder);
    QStringList entries() const { return m_entries; }
    int listIndex() const;
    void setListIndex(int index);
    // Highlights the entry of that path (as the list writes it); false when not listed.
    bool highlight(const QString &folder);
    // Opens the folder of an entry, as a double-click does.
    void openEntry(int index);

    // Moves to another drive ("d:", "z:"). False, and nothing moves, when the
    // letter has no folder (the caller tells the user and goes back to "c:").
    bool changeDrive(const QString &drive);
    // The drive list shows the drive of the open folder.
    void showDrive(const QString &drive);

signals:
    // The open folder changed (also by a double-click or a drive change).
    void pathChanged(const QString &folder);
    // The user picked another drive in the list.
    void driveActivated(const QString &drive);

private:
    void fillDrives();
    QComboBox *m_drives;
    QListWidget *m_folders;
    QString m_path;
    QStringList m_entries;
    int m_ancestors = 0; // entries before the sub-folders
};

// The drive letters in use, in order: "c:", the other letters the drive root
// holds a folder for, then "z:".
QStringList mappedDrives();

} // namespace veld
