#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace veld::test {

// A fresh drive root for one test: C: exists and is empty, the settings store
// and the shared variables start clean. The desktop's data folder (where menu
// entries go) is the test's own too, since tests run side by side. Restores the
// previous root and data folder on exit.
class TempDrive {
public:
    TempDrive();
    ~TempDrive();

    QString root() const { return m_dir.path(); }
    // Host path of a Windows-form path.
    QString host(const QString &windowsPath) const;

    // Lays out data/ (the install tree) under C:\Vantomar_Folder\.
    void installTree();
    // Creates the settings key as the installer does.
    void createSettingsKey();

    // Writes raw bytes / Windows-1252 text to a Windows-form path, making parents.
    void put(const QString &windowsPath, const QByteArray &bytes);
    void putText(const QString &windowsPath, const QString &text);
    QByteArray bytes(const QString &windowsPath) const;

    // The files under a Windows-form folder, relative with "/", sorted.
    QStringList filesUnder(const QString &windowsFolder) const;
    // Every file and folder of the drive, by host path, sorted.
    QStringList everything() const;

    // Makes the folder at a Windows-form path (whatever stood there removed) a
    // symbolic link to a host folder beside the drives holding these empty
    // files; false when it cannot.
    bool linkOutside(const QString &windowsFolder, const QString &outsideName, const QStringList &files);

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_data;
    QByteArray m_previousData;
};

} // namespace veld::test
