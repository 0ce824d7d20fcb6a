#include "platform/shell/processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace veld {

QStringList runningProgramNames()
{
    QStringList names;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString base = proc.filePath(entry);
        QString name = QFileInfo(base + QStringLiteral("/exe")).symLinkTarget();
        if (name.isEmpty()) {
            QFile cmdline(base + QStringLiteral("/cmdline"));
            if (cmdline.open(QIODevice::ReadOnly)) {
                const QByteArray all = cmdline.readAll();
                name = QString::fromLocal8Bit(all.left(all.indexOf('\0')));
            }
        }
        if (name.isEmpty()) {
            QFile comm(base + QStringLiteral("/comm"));
            if (comm.open(QIODevice::ReadOnly))
                name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        }
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

bool isProgramRunning(const QString &upperCaseName)
{
    for (const QString &name : runningProgramNames()) {
        if (name.toUpper().contains(upperCaseName))
            return true;
    }
    return false;
}

namespace {

// The children of pid, by all its threads, as the system lists them now.
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> found;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task) + QStringLiteral("/children"));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &child : children.readAll().split(' ')) {
            bool ok = false;
            const qint64 id = child.trimmed().toLongLong(&ok);
            if (ok && !found.contains(id))
                found << id;
        }
    }
    return found;
}

// "pid (name) state ppid ...": the name may hold blanks and parentheses.
QByteArray statusAfterName(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 ? QByteArray() : text.mid(close + 2);
}

qint64 parentProcess(qint64 pid)
{
    const QList<QByteArray> fields = statusAfterName(pid).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : -1;
}

// A process of ours held by a pidfd: a signal through it reaches that process
// and never another that later takes its number.
struct OwnProcess {
    qint64 pid;
    int fd;
};

// Through the system calls: the library's declarations of these two are not
// usable from C++ here.
int pidfdOpen(qint64 pid)
{
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
}

bool signalled(int fd, int signal)
{
    return ::syscall(SYS_pidfd_send_signal, fd, signal, nullptr, 0) == 0;
}

bool ended(int fd)
{
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0;
}

// Every process this program started, and theirs, each held from the moment
// it is known to be ours: a child counts only when its parent, read while its
// pidfd holds it, is the listed one, and a parent's list only when that parent
// still lived after it was read. Without pidfds (an old kernel) none is held.
QList<OwnProcess> ownDescendants()
{
    QList<OwnProcess> found;
    QList<qint64> seen;
    for (qsizetype next = -1; next < found.size(); ++next) {
        const qint64 parent = next < 0 ? qint64(::getpid()) : found.at(next).pid;
        const QList<qint64> children = childrenOf(parent);
        if (next >= 0 && !signalled(found.at(next).fd, 0))
            continue;
        for (qint64 child : children) {
            if (seen.contains(child))
                continue;
            const int fd = pidfdOpen(child);
            if (fd < 0)
                continue;
            if (parentProcess(child) != parent || !signalled(fd, 0)) {
                ::close(fd);
                continue;
            }
            seen << child;
            found.append({child, fd});
        }
    }
    return found;
}

} // namespace

QList<qint64> descendantProcesses(qint64 pid)
{
    QList<qint64> found;
    for (qsizetype next = -1; next < found.size(); ++next) {
        for (qint64 child : childrenOf(next < 0 ? pid : found.at(next)))
            if (!found.contains(child))
                found << child;
    }
    return found;
}

bool processRunning(qint64 pid)
{
    const QByteArray status = statusAfterName(pid);
    return !status.isEmpty() && !status.startsWith('Z');
}

void endChildProcesses(int timeoutMs)
{
    const QList<OwnProcess> started = ownDescendants();
    for (const OwnProcess &process : started)
        signalled(process.fd, SIGTERM);
    const auto reapChildren = [] {
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    };
    const auto anyRunning = [&] {
        for (const OwnProcess &process : started)
            if (!ended(process.fd))
                return true;
        return false;
    };
    for (int waited = 0;; waited += 10) {
        reapChildren();
        if (!anyRunning() || waited >= timeoutMs)
            break;
        QThread::msleep(10);
    }
    for (const OwnProcess &process : started) {
        if (!ended(process.fd))
            signalled(process.fd, SIGKILL);
        ::close(process.fd);
    }
    reapChildren();
}

} // namespace veld
