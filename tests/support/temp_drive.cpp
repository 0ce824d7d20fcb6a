/*
 * Implements TempDrive: the constructor points the drive root at one fresh temporary folder and
 * XDG_DATA_HOME at another, creates C and resets the shared state, and the destructor undoes each
 * step. Every Windows-form path goes through drives::toHostPath, so these helpers only resolve
 * under this drive while the object lives. installTree copies the source data folder into
 * C:\Vantomar_Folder.
 */
#include "temp_drive.h"

#include "common/shared_state.h"
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"
#include "platform/settings/registry_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace veld::test {

TempDrive::TempDrive()
{
    // Nothing else can work without both folders, so construction fails outright.
    if (!m_dir.isValid() || !m_data.isValid())
        throw std::runtime_error("cannot create a temporary drive root");
    m_previousData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    drives::setDriveRoot(m_dir.path());
    QDir(m_dir.path()).mkpath(QStringLiteral("C"));
    resetSharedState();
}

TempDrive::~TempDrive()
{
    // qgetenv gives a null array when the variable was unset, which tells that case apart from a
    // set but empty value.
    if (m_previousData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_previousData);
    drives::setDriveRoot(QString());
    // Cleared again on exit, so the next test does not see this test's shared variables.
    resetSharedState();
}

QString TempDrive::host(const QString &windowsPath) const
{
    return drives::toHostPath(windowsPath);
}

void TempDrive::installTree()
{
    const QString source = QStringLiteral(VELD_SOURCE_DIR "/data");
    const QString target = m_dir.path() + QStringLiteral("/C/Vantomar_Folder");
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // For example source/a/b.txt becomes target/a/b.txt.
        const QString dest = target + file.mid(source.size());
        QDir().mkpath(QFileInfo(dest).path());
        // QFile::copy does not overwrite an existing file, so a second install first removes the
        // old copy.
        QFile::remove(dest);
        QFile::copy(file, dest);
        // A copy keeps the source's permissions; owner write is added so tests can change or
        // replace read-only files.
        QFile(dest).setPermissions(QFile(dest).permissions() | QFileDevice::WriteOwner);
    }
    // The tools folder holds only our own programs, which the tests do not copy.
    QDir().mkpath(target + QStringLiteral("/Vantomar/Vantomar_Tools"));
}

void TempDrive::createSettingsKey()
{
    registry_store::createKey(QStringLiteral("Software\\Vantomar\\Parametri"));
}

void TempDrive::put(const QString &windowsPath, const QByteArray &bytes)
{
    const QString path = host(windowsPath);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(bytes);
}

void TempDrive::putText(const QString &windowsPath, const QString &text)
{
    put(windowsPath, files::encodeAnsi(text));
}

QByteArray TempDrive::bytes(const QString &windowsPath) const
{
    QFile f(host(windowsPath));
    // A missing or unreadable file reads as empty, just like an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QStringList TempDrive::filesUnder(const QString &windowsFolder) const
{
    const QDir folder(host(windowsFolder));
    QStringList all;
    QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        all << folder.relativeFilePath(it.next());
    all.sort();
    return all;
}

QStringList TempDrive::everything() const
{
    QStringList all;
    // Includes folders and anything beside C, such as the folders made by linkOutside.
    QDirIterator it(root(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        all << it.next();
    all.sort();
    return all;
}

bool TempDrive::linkOutside(const QString &windowsFolder, const QString &outsideName, const QStringList &files)
{
    const QString outside = root() + u'/' + outsideName;
    for (const QString &name : files) {
        QDir().mkpath(QFileInfo(outside + u'/' + name).path());
        QFile file(outside + u'/' + name);
        // Returns at the first file that cannot be created, keeping those already made.
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    // Also creates the folder when files is empty.
    QDir().mkpath(outside);
    const QString at = host(windowsFolder);
    // QFile::link fails if the path exists, so the folder goes first.
    QDir(at).removeRecursively();
    return QFile::link(outside, at);
}

} // namespace veld::test
