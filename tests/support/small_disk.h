#pragma once

#include "platform/files/win_files.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace veld::test {

// A small file system of its own (tmpfs) mounted over a folder, so that a test
// can fill it up. Needs root; why() tells why it could not be mounted.
class SmallDisk {
public:
    explicit SmallDisk(const QString &mountPoint, const char *options = "size=256k,nr_inodes=64,mode=0755")
        : m_point(QFile::encodeName(mountPoint))
    {
        if (::geteuid() != 0) {
            m_why = "needs root to mount a small file system";
            return;
        }
        if (::mount("veld-test", m_point.constData(), "tmpfs", 0, options) != 0)
            m_why = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
        else
            m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_point.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    const std::string &why() const { return m_why; }

    // Fills the data blocks, or every inode, until the file system refuses.
    void fillBlocks()
    {
        const int fd = ::open((m_point + "/filler").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const QByteArray chunk(4096, 'f');
        while (fd >= 0 && ::write(fd, chunk.constData(), size_t(chunk.size())) > 0) {
        }
        ::close(fd);
    }
    void fillInodes()
    {
        for (int i = 0;; ++i) {
            const int fd = ::open((m_point + "/n" + QByteArray::number(i)).constData(), O_WRONLY | O_CREAT, 0600);
            if (fd < 0)
                return;
            ::close(fd);
        }
    }
    // Fills the disk, then frees about this many bytes again (whole blocks).
    void leaveFree(qint64 bytes)
    {
        files::waitForReplacedFiles(); // space still held by replaced files would be freed later
        fillBlocks();
        const QByteArray filler = m_point + "/filler";
        QFile file(QFile::decodeName(filler));
        file.resize(std::max<qint64>(0, file.size() - bytes));
    }

private:
    QByteArray m_point;
    bool m_mounted = false;
    std::string m_why;
};

// Copies every file under from (hidden ones too) to the same place under to.
inline void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

// A small disk mounted over a folder that already holds files: they are
// copied onto it, so the folder reads as before.
inline std::unique_ptr<SmallDisk> smallDiskOver(const QString &hostFolder, const char *options = "size=4m,mode=0755")
{
    QTemporaryDir keep;
    copyTree(hostFolder, keep.path());
    auto disk = std::make_unique<SmallDisk>(hostFolder, options);
    if (disk->mounted())
        copyTree(keep.path(), hostFolder);
    return disk;
}

} // namespace veld::test
