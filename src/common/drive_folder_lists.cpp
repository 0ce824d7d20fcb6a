/*
 * Keeps a drive combo box and a folder list in step over Windows-form paths. setPath rebuilds the
 * folder list from the path's ancestors and sub-folders, moves the drive box through showDrive and
 * emits pathChanged. Double-clicks, changeDrive and the constructor all go through setPath.
 * Refills run under QSignalBlocker, so only the class's own signals announce changes.
 */
#include "common/drive_folder_lists.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QSignalBlocker>

namespace veld {

QStringList mappedDrives()
{
    QStringList drives{QStringLiteral("c:")};
    const QDir root(drives::driveRoot());
    for (const QString &entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Keeps single upper-case letters A to Y other than C, so "c:" and "z:" are not listed
        // twice; folders "D", "E" and "data" give "c:", "d:", "e:", "z:".
        if (entry.size() != 1 || !entry.at(0).isUpper() || entry.at(0) > u'Y' || entry == u"C")
            continue;
        drives << entry.toLower() + u':';
    }
    drives << QStringLiteral("z:");
    return drives;
}

DriveFolderLists::DriveFolderLists(QObject *parent)
    : QObject(parent), m_drives(new QComboBox), m_folders(new QListWidget)
{
    // Drives are filled first so that setPath's showDrive finds "c:".
    fillDrives();
    setPath(QStringLiteral("C:\\"));
    connect(m_drives, &QComboBox::textActivated, this,
            [this](const QString &text) { emit driveActivated(text.left(2).toLower()); });
    connect(m_folders, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { openEntry(m_folders->row(item)); });
}

void DriveFolderLists::fillDrives()
{
    const QSignalBlocker block(m_drives);
    m_drives->clear();
    for (const QString &d : mappedDrives())
        m_drives->addItem(d == u"z:" ? QStringLiteral("z: [/]") : d, d);
    m_drives->setCurrentIndex(0);
}

void DriveFolderLists::setPath(const QString &folder)
{
    QString path = folder;
    // Trailing backslashes are trimmed except on a root, and a bare "D:" becomes "D:\".
    while (path.size() > 3 && path.endsWith(u'\\'))
        path.chop(1);
    if (path.size() == 2)
        path += u'\\';
    m_path = path;
    m_entries.clear();
    // The ancestors from the drive root down, then the folder's own sub-folders.
    const QStringList parts = path.split(u'\\', Qt::SkipEmptyParts);
    // For example, "C:\Sites\Old" gives "C:\", "C:\Sites", "C:\Sites\Old" with m_ancestors 3, then
    // "C:\Sites\Old\" plus each sub-folder name.
    QString walked = parts.value(0);
    m_entries << walked + u'\\';
    for (int i = 1; i < parts.size(); ++i) {
        walked += u'\\' + parts[i];
        m_entries << walked;
    }
    m_ancestors = int(m_entries.size());
    const QString base = files::withBackslash(path);
    for (const QString &sub : files::list(base, files::ListKind::Folders))
        m_entries << base + sub;

    {
        const QSignalBlocker block(m_folders);
        m_folders->clear();
        for (int i = 0; i < m_entries.size(); ++i) {
            const QString &entry = m_entries[i];
            const QString shown = i == 0 ? entry : files::fileNameOf(entry);
            // Ancestor i is indented by i blanks and every sub-folder by m_ancestors blanks, so in
            // that example the sub-folders sit one step below "Old".
            m_folders->addItem(QString(i < m_ancestors ? i : m_ancestors, u' ') + shown);
        }
        // Nothing stays highlighted after a refill.
        m_folders->setCurrentRow(-1);
    }
    showDrive(path.left(2).toLower());
    emit pathChanged(m_path);
}

int DriveFolderLists::listIndex() const
{
    return m_folders->currentRow();
}

void DriveFolderLists::setListIndex(int index)
{
    m_folders->setCurrentRow(index);
}

bool DriveFolderLists::highlight(const QString &folder)
{
    // Matches case-sensitively against the stored full paths.
    const int at = int(m_entries.indexOf(folder));
    if (at < 0)
        return false;
    setListIndex(at);
    return true;
}

void DriveFolderLists::openEntry(int index)
{
    if (index >= 0 && index < m_entries.size())
        setPath(m_entries[index]);
}

bool DriveFolderLists::changeDrive(const QString &drive)
{
    const QString letter = drive.left(2).toLower();
    try {
        // toHostPath can throw FileError; that or a missing host folder returns before setPath, so
        // the lists stay as they were.
        const QString host = drives::toHostPath(letter.toUpper() + u'\\');
        if (!QDir(host).exists())
            return false;
    } catch (const FileError &) {
        return false;
    }
    setPath(letter.toUpper() + u'\\');
    return true;
}

void DriveFolderLists::showDrive(const QString &drive)
{
    const QSignalBlocker block(m_drives);
    const int at = m_drives->findData(drive);
    if (at >= 0)
        m_drives->setCurrentIndex(at);
}

} // namespace veld
