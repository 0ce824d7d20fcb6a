#pragma once

#include "platform/shell/program_lock.h"

#include <QLocalServer>
#include <QString>

#include <functional>
#include <memory>

// One running copy of a program per key (the editor: per drive root). The
// first copy holds a lock file and listens; a later copy finds the lock, asks
// the first to come to the front and stops.
namespace veld {

class SingleInstance {
public:
    // lockFolder: where the lock file goes; name: the program's short name.
    SingleInstance(const QString &lockFolder, const QString &name);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this copy is the first (it then listens and calls
    // onActivation whenever a later copy starts); false when another copy
    // runs, which has been asked to come to the front.
    bool claim(std::function<void()> onActivation);

private:
    QString m_serverName;
    ProgramLock m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace veld
