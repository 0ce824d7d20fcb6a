#include "platform/shell/processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

} // namespace veld
