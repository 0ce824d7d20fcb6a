/*
 * Keeps one lock file at a path fixed when the object is made, under the runtime folder or the
 * temporary folder unless an absolute path is given. tryLock takes the lock without waiting;
 * heldByAnother tells a live holder apart from a lock that could not be made at all.
 */
#include "platform/shell/program_lock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace veld {

ProgramLock::ProgramLock(const QString &name)
{
    if (QDir::isAbsolutePath(name)) {
        m_path = name;
    } else {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (folder.isEmpty())
            folder = QDir::tempPath();
        m_path = folder + u'/' + name;
    }
    m_lock = std::make_unique<QLockFile>(m_path);
    // A live holder is asked by its process id, never timed out.
    m_lock->setStaleLockTime(0);
}

ProgramLock::~ProgramLock() = default;

bool ProgramLock::tryLock()
{
    // A second call while this object already holds the lock answers true at once, without
    // touching the file again.
    return m_lock->isLocked() || m_lock->tryLock(0);
}

bool ProgramLock::heldByAnother() const
{
    return !m_lock->isLocked() && m_lock->error() == QLockFile::LockFailedError;
}

} // namespace veld
