#pragma once

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace veld::test {

// Moves a file's modification time to `seconds` from now (negative: back).
inline void setModified(const QString &hostPath, int seconds)
{
    QFile f(hostPath);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << hostPath.toStdString();
    f.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime);
}

// Dates every file under a host folder ten minutes back, so that the
// publishing stamps count them as settled.
inline void dateBack(const QString &hostFolder)
{
    QDirIterator it(hostFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        setModified(it.next(), -600);
}

} // namespace veld::test
