#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace veld {

// Keeps a second copy of a program from running: the first to take the lock
// holds it until the object goes; a lock left by a program that died is taken
// over.
class ProgramLock {
public:
    // name: the lock's file name in the user's runtime folder (the temporary
    // folder when there is none), or an absolute path.
    explicit ProgramLock(const QString &name);
    ~ProgramLock();
    ProgramLock(const ProgramLock &) = delete;
    ProgramLock &operator=(const ProgramLock &) = delete;

    // False when another running program holds the lock, or when no lock
    // can be made there (heldByAnother() tells the two apart).
    bool tryLock();
    bool heldByAnother() const;
    QString path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace veld
