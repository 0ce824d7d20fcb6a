#include "platform/shell/processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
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

QList<qint64> descendantProcesses(qint64 pid)
{
    QList<qint64> found;
    for (int next = -1; next < int(found.size()); ++next) {
        const qint64 parent = next < 0 ? pid : found.at(next);
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(parent));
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
    }
    return found;
}

bool processRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // "pid (name) state ...": the name may hold blanks and parentheses.
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) != "Z";
}

void endChildProcesses(int timeoutMs)
{
    const QList<qint64> started = descendantProcesses(getpid());
    for (qint64 pid : started)
        ::kill(pid_t(pid), SIGTERM);
    const auto reapChildren = [] {
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    };
    for (int waited = 0;; waited += 10) {
        reapChildren();
        bool running = false;
        for (qint64 pid : started)
            running = running || processRunning(pid);
        if (!running)
            return;
        if (waited >= timeoutMs)
            break;
        QThread::msleep(10);
    }
    for (qint64 pid : started)
        if (processRunning(pid))
            ::kill(pid_t(pid), SIGKILL);
    reapChildren();
}

} // namespace veld
