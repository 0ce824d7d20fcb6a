#include "platform/files/win_files.h"

#include "platform/files/ansi_text.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/replace_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veld::files {

namespace {

// Windows-1252 bytes 0x80-0x9F; the five undefined bytes keep their own code point.
constexpr char16_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeChar(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i) {
        if (kHighTable[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

[[noreturn]] void fail(int number, const QString &path)
{
    throw FileError(number, path);
}

QByteArray native(const QString &host)
{
    return QFile::encodeName(host);
}

bool statHost(const QString &host, struct stat &st)
{
    return ::stat(native(host).constData(), &st) == 0;
}

bool parentIsFolder(const QString &host)
{
    struct stat st;
    return statHost(QFileInfo(host).path(), st) && S_ISDIR(st.st_mode);
}

bool ownerWritable(const struct stat &st)
{
    return (st.st_mode & S_IWUSR) != 0;
}

int numberForErrno(int err)
{
    switch (err) {
    case ENOENT:
        return FileError::FileNotFound;
    case ENOTDIR:
        return FileError::PathNotFound;
    case EEXIST:
        return FileError::FileAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileError::DiskFull;
    case EBUSY:
    case ETXTBSY:
        return FileError::PermissionDenied;
    default:
        return FileError::PathFileAccessError;
    }
}

// A missing file is 53 unless its folder is missing too (76).
[[noreturn]] void failMissing(const QString &host, const QString &path)
{
    fail(parentIsFolder(host) ? FileError::FileNotFound : FileError::PathNotFound, path);
}

[[noreturn]] void failErrno(int err, const QString &host, const QString &path)
{
    if (err == ENOENT)
        failMissing(host, path);
    fail(numberForErrno(err), path);
}

// The host path of a Windows-form path and what stat(2) says of it; false
// (errno set) when it names nothing. Finding the path often stats it already.
bool statWindowsPath(const QString &path, QString &host, struct stat &st)
{
    bool stated = false;
    host = drives::toHostPath(path, &st, stated);
    return stated || statHost(host, st);
}

// Host path of an existing plain file, or the matching error.
QString existingFile(const QString &path, struct stat &st)
{
    QString host;
    if (!statWindowsPath(path, host, st))
        failErrno(errno, host, path);
    if (S_ISDIR(st.st_mode))
        fail(FileError::FileNotFound, path);
    return host;
}

QString joinHost(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { close(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    bool close()
    {
        if (m_fd < 0)
            return true;
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc == 0;
    }

private:
    int m_fd;
};

// Copies in into out, up to the size it had when opened (to its end when that
// was 0): in the kernel where the file systems allow it, else through a
// buffer. A failed read leaves its errno in readError.
bool copyBytes(int in, int out, qint64 size, int &readError)
{
    qint64 copied = 0;
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (n > 0) {
            copied += n;
            if (size > 0 && copied >= size)
                return true;
            continue;
        }
        if (n == 0 && (copied > 0 || size == 0))
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing from a file that has bytes: a file system that cannot say, so read.
        if (n == 0 || errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)
            break;
        return false;
    }
    char buffer[262144];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            readError = errno;
            return false;
        }
        if (n == 0)
            return true;
        if (!writeAll(out, buffer, n))
            return false;
    }
}

// Closes descriptors on a thread of its own. A file replaced by a rename is
// freed when its last descriptor closes, and freeing may wait for the disk
// (one mounted with discard waits for the device): the writer need not wait.
// The thread is woken when it sleeps; descriptors handed over while it is
// awake are gathered for a moment, so that a run of saves wakes it once.
class LateRelease {
public:
    static void close(int fd)
    {
        LateRelease &queue = instance();
        bool wake = false;
        {
            std::lock_guard guard(queue.m_lock);
            queue.m_fds.push_back(fd);
            ++queue.m_pending;
            wake = queue.m_asleep || queue.m_fds.size() >= kBatch;
        }
        if (wake)
            queue.m_wake.notify_one();
    }

    // Returns once every descriptor handed over so far is closed.
    static void settle()
    {
        LateRelease &queue = instance();
        std::unique_lock hold(queue.m_lock);
        ++queue.m_settling;
        queue.m_wake.notify_one();
        queue.m_idle.wait(hold, [&] { return queue.m_pending == 0; });
        --queue.m_settling;
    }

private:
    static constexpr size_t kBatch = 256;
    static constexpr std::chrono::milliseconds kGather{20};

    static LateRelease &instance()
    {
        static LateRelease *queue = new LateRelease; // never destroyed: its thread outlives main
        return *queue;
    }

    LateRelease()
    {
        std::thread([this] {
            for (;;) {
                std::vector<int> batch;
                {
                    std::unique_lock hold(m_lock);
                    m_asleep = true;
                    m_wake.wait(hold, [this] { return !m_fds.empty(); });
                    m_asleep = false;
                    m_wake.wait_for(hold, kGather, [this] { return m_fds.size() >= kBatch || m_settling > 0; });
                    batch.swap(m_fds);
                }
                for (const int fd : batch)
                    ::close(fd);
                {
                    std::lock_guard guard(m_lock);
                    m_pending -= batch.size();
                }
                m_idle.notify_all();
            }
        }).detach();
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::vector<int> m_fds;
    size_t m_pending = 0;
    int m_settling = 0;  // callers waiting in settle()
    bool m_asleep = false; // the thread waits for a first descriptor
};

// Checks that a file may be (re)written at host: not a folder, not read-only,
// and its folder exists.
void checkWritableTarget(const QString &host, const QString &path, bool &exists, struct stat &st)
{
    exists = statHost(host, st);
    if (exists) {
        if (S_ISDIR(st.st_mode) || !ownerWritable(st))
            fail(FileError::PathFileAccessError, path);
        return;
    }
    if (errno != ENOENT || !parentIsFolder(host))
        fail(FileError::PathNotFound, path);
}

// Replaces the file at path with what produce() writes to the descriptor it is
// given. The new content goes to a temporary file beside the target that then
// takes its place, so a failed write leaves the former file whole.
// mode, when not negative, replaces the permissions the file would get.
template <typename Producer>
void replaceFileAt(QString host, const QString &path, Producer produce, int mode)
{
    bool exists = false;
    struct stat st;
    if (::lstat(native(host).constData(), &st) != 0) {
        if (errno != ENOENT || !parentIsFolder(host))
            fail(FileError::PathNotFound, path);
    } else if (!S_ISLNK(st.st_mode)) {
        exists = true;
        if (S_ISDIR(st.st_mode) || !ownerWritable(st))
            fail(FileError::PathFileAccessError, path);
    } else {
        const QFileInfo info(host);
        // A link that leads within its own folder is written through; one that
        // leads elsewhere (or nowhere) is replaced by the file, so nothing
        // outside is written, whatever it is.
        const QString real = info.canonicalFilePath();
        const QString folder = QFileInfo(info.path()).canonicalFilePath();
        if (!real.isEmpty() && !folder.isEmpty() && real.startsWith(joinHost(folder, QString()))) {
            host = real;
            checkWritableTarget(host, path, exists, st);
        }
    }
    const QString folder = QFileInfo(host).path();
    QString temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = joinHost(folder, workFileName("save", QString::number(QRandomGenerator::global()->generate(), 36)));
        fd = ::open(native(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }

    // Never written in place: without the temporary file the old one stays whole.
    if (fd < 0)
        failErrno(errno, host, path);

    Fd file(fd);
    auto abandon = [&](int err) {
        file.close();
        ::unlink(native(temp).constData());
        fail(numberForErrno(err), path);
    };
    if (!produce(file.get()))
        abandon(errno);
    if (mode < 0 && exists)
        mode = int(st.st_mode & 07777);
    if (mode >= 0 && ::fchmod(file.get(), mode_t(mode)) != 0)
        abandon(errno);
    if (!file.close())
        abandon(errno);
    // The former file stays held until the new one has taken its place.
    const int former = exists ? ::open(native(host).constData(), O_PATH | O_CLOEXEC) : -1;
    if (::rename(native(temp).constData(), native(host).constData()) != 0) {
        const int err = errno;
        ::unlink(native(temp).constData());
        if (former >= 0)
            ::close(former);
        fail(numberForErrno(err), path);
    }
    if (former >= 0)
        LateRelease::close(former);
    drives::noteEntryMade(host);
}

template <typename Producer>
void replaceFile(const QString &path, Producer produce, int mode = -1)
{
    replaceFileAt(drives::toHostPath(path), path, produce, mode);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    replaceFile(path, [&](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); });
}

// Windows wildcards: "*" any run, "?" any one character, without regard to case.
bool wildcardMatch(QStringView name, QStringView pattern)
{
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern.at(p) == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size()
                   && (pattern.at(p) == u'?'
                       || pattern.at(p).toCaseFolded() == name.at(n).toCaseFolded())) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern.at(p) == u'*')
        ++p;
    return p == pattern.size();
}

// Sorts names without regard to case, then exactly (as compare() with
// Qt::CaseInsensitive, then operator<). Each name is folded once, not at every
// comparison: a folder of thousands of names is sorted in a fraction of the time.
void sortForListing(QStringList &names)
{
    const qsizetype count = names.size();
    if (count < 2)
        return;
    // The folded names one after the other; each unit is folded as the
    // case-insensitive compare folds it (a low surrogate after a high one as
    // its whole character).
    std::vector<char32_t> folded;
    std::vector<qsizetype> start(size_t(count) + 1);
    for (qsizetype i = 0; i < count; ++i) {
        start[size_t(i)] = qsizetype(folded.size());
        const QString &name = names.at(i);
        const char16_t *units = reinterpret_cast<const char16_t *>(name.constData());
        char16_t last = 0;
        for (qsizetype k = 0; k < name.size(); ++k) {
            const char16_t unit = units[k];
            if (unit < 0x80) {
                folded.push_back(unit >= u'A' && unit <= u'Z' ? char32_t(unit + 32) : char32_t(unit));
            } else {
                char32_t c = unit;
                if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
                    c = QChar::surrogateToUcs4(last, unit);
                folded.push_back(QChar::toCaseFolded(c));
            }
            last = unit;
        }
    }
    start[size_t(count)] = qsizetype(folded.size());
    const auto key = [&](qsizetype i) {
        return std::u32string_view(folded.data() + start[size_t(i)], size_t(start[size_t(i) + 1] - start[size_t(i)]));
    };
    std::vector<qsizetype> order(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        order[size_t(i)] = i;
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int c = key(a).compare(key(b));
        return c != 0 ? c < 0 : names.at(a) < names.at(b);
    });
    QStringList sorted;
    sorted.reserve(count);
    for (const qsizetype i : order)
        sorted.append(std::move(names[i]));
    names = std::move(sorted);
}

} // namespace

int errorNumberOf(int err)
{
    return numberForErrno(err);
}

QString decodeAnsi(const QByteArray &bytes)
{
    // Read as Latin-1 (many bytes at a time); the bytes 0x80-0x9F, rare in
    // pages, are mapped afterwards.
    QString text = QString::fromLatin1(bytes);
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    uchar high = 0; // (written so that the compiler checks many bytes at a time)
    for (qsizetype i = 0; i < size; ++i)
        high |= uchar(uchar(in[i] - 0x80) < 0x20);
    if (high) {
        QChar *out = text.data();
        for (qsizetype i = 0; i < size; ++i)
            if (uchar(in[i] - 0x80) < 0x20)
                out[i] = QChar(kHighTable[in[i] - 0x80]);
    }
    return text;
}

namespace {

// The text in the page code page, with room for `spare` bytes more; lossless
// tells whether every character had its own byte (no "?" stands for one).
QByteArray encodeAnsiInto(const QString &text, qsizetype spare, bool &lossless)
{
    // Characters up to U+00FF outside 0x80-0x9F are their own byte: written as
    // Latin-1 (a loop the compiler widens); a page holding others goes one
    // character at a time.
    const qsizetype size = text.size();
    const auto *in = reinterpret_cast<const char16_t *>(text.constData());
    char16_t wide = 0; // (written so that the compiler checks many at a time)
    char16_t control = 0;
    for (qsizetype i = 0; i < size; ++i) {
        wide |= in[i] & 0xFF00;
        control |= char16_t(char16_t(in[i] - 0x80) < 0x20);
    }
    lossless = !(wide | control);
    QByteArray bytes;
    bytes.reserve(size + spare);
    bytes.resize(size);
    char *out = bytes.data();
    if (lossless) {
        for (qsizetype i = 0; i < size; ++i)
            out[i] = char(in[i]);
        return bytes;
    }
    qsizetype n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            out[n++] = char(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(in[i + 1])) {
            out[n++] = '?';
            ++i;
        } else {
            out[n++] = encodeChar(c);
        }
    }
    bytes.truncate(n);
    return bytes;
}

} // namespace

QByteArray encodeAnsi(const QString &text)
{
    bool lossless = false;
    return encodeAnsiInto(text, 0, lossless);
}

bool fileExists(const QString &path)
{
    try {
        struct stat st;
        QString host;
        return statWindowsPath(path, host, st) && !S_ISDIR(st.st_mode);
    } catch (const FileError &) {
        return false;
    }
}

bool folderExists(const QString &path)
{
    try {
        struct stat st;
        QString host;
        return statWindowsPath(path, host, st) && S_ISDIR(st.st_mode);
    } catch (const FileError &) {
        return false;
    }
}

bool exists(const QString &path)
{
    try {
        struct stat st;
        QString host;
        return statWindowsPath(path, host, st);
    } catch (const FileError &) {
        return false;
    }
}

QStringList list(const QString &folder, ListKind kind)
{
    const QString host = drives::toHostPath(folder);
    QStringList names;
    QDirIterator it(host, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = it.fileName();
        const bool hidden = name.startsWith(u'.');
        bool wanted = false;
        switch (kind) {
        case ListKind::PlainFiles:
            wanted = !hidden && info.isFile();
            break;
        case ListKind::AllFiles:
            wanted = info.isFile();
            break;
        case ListKind::Folders:
            wanted = !hidden && info.isDir();
            break;
        case ListKind::Links:
            wanted = !hidden && info.isSymLink();
            break;
        }
        if (wanted)
            names.append(name);
    }
    sortForListing(names);
    return names;
}

QStringList list(const QString &folder, const QString &pattern, ListKind kind)
{
    const QStringList patterns = pattern.split(u';', Qt::SkipEmptyParts);
    QStringList names = list(folder, kind);
    names.removeIf([&](const QString &name) {
        for (const QString &p : patterns) {
            if (p == QStringLiteral("*.*") || wildcardMatch(name, p))
                return false;
        }
        return true;
    });
    return names;
}

FolderListing listFolder(const QString &folder, ListingOrder order)
{
    FolderListing out;
    DIR *dir = ::opendir(native(drives::toHostPath(folder)).constData());
    if (!dir)
        return out;
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.')
            continue; // hidden, "." and ".."
        unsigned char type = entry->d_type;
        struct stat st;
        if (type == DT_UNKNOWN) {
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISREG(st.st_mode) ? DT_REG : DT_DIR;
        }
        if (type == DT_REG) {
            out.plainFiles.append(QFile::decodeName(name));
        } else if (type == DT_LNK) {
            const QString decoded = QFile::decodeName(name);
            out.links.append(decoded);
            if (::fstatat(fd, name, &st, 0) == 0 && S_ISREG(st.st_mode))
                out.plainFiles.append(decoded);
        }
    }
    ::closedir(dir);
    if (order == ListingOrder::Sorted)
        sortForListing(out.plainFiles);
    sortForListing(out.links);
    return out;
}

namespace {

// Reads an open file: as many bytes as it had when opened (size), or to its end
// when that is 0 (a file system that cannot say). False with errno on a failure.
bool readOpened(int fd, qint64 size, QByteArray &bytes)
{
    if (size > 0) {
        bytes.resize(qsizetype(size));
        qint64 at = 0;
        while (at < size) {
            const ssize_t n = ::read(fd, bytes.data() + at, size_t(size - at));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (n == 0)
                break; // it has shrunk since
            at += n;
        }
        bytes.truncate(qsizetype(at));
        return true;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        bytes.append(buffer, n);
    }
}

} // namespace

QByteArray readAllBytes(const QString &path)
{
    struct stat st;
    const QString host = existingFile(path, st);
    Fd fd(::open(native(host).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        failErrno(errno, host, path);
    // The look came before the opening: read to the end.
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    if (!readOpened(fd.get(), 0, bytes))
        fail(numberForErrno(errno), path);
    return bytes;
}

QString readAllText(const QString &path)
{
    return decodeAnsi(readAllBytes(path));
}

namespace {

// The text in the page code page, then ending; throws for a character the
// code page lacks.
QByteArray encodeAnsiWhole(const QString &text, const QString &path, QByteArrayView ending)
{
    bool lossless = false;
    QByteArray bytes = encodeAnsiInto(text, ending.size(), lossless);
    // Only a "?" the text did not hold stands for a lost character.
    if (!lossless && bytes.count('?') != text.count(u'?'))
        fail(kOutsideCodePage, path);
    bytes.append(ending);
    return bytes;
}

} // namespace

QByteArray encodeAnsiWhole(const QString &text, const QString &path)
{
    return encodeAnsiWhole(text, path, {});
}

void writeText(const QString &path, const QString &text)
{
    writeBytes(path, encodeAnsiWhole(text, path, "\r\n"));
}

void writeAllText(const QString &path, const QString &text)
{
    writeBytes(path, encodeAnsiWhole(text, path));
}

void writeAllBytes(const QString &path, const QByteArray &bytes)
{
    writeBytes(path, bytes);
}

namespace {

// Whether the regular file at host holds exactly bytes: one open, its size,
// then its bytes compared as they are read. (Opened without waiting, so that a
// pipe standing there is answered, not waited on.)
bool hostHoldsBytes(const QString &host, const QByteArray &bytes)
{
    Fd fd(::open(native(host).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || qint64(st.st_size) != bytes.size())
        return false;
    char buffer[65536];
    qsizetype at = 0;
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || at + n > bytes.size())
            return false;
        if (n == 0)
            return at == bytes.size();
        if (std::memcmp(buffer, bytes.constData() + at, size_t(n)) != 0)
            return false;
        at += n;
    }
}

bool holdsBytes(const QString &path, const QByteArray &bytes)
{
    return hostHoldsBytes(drives::toHostPath(path), bytes);
}

bool writeBytesIfChanged(const QString &path, const QByteArray &bytes)
{
    const QString host = drives::toHostPath(path);
    if (hostHoldsBytes(host, bytes))
        return false;
    replaceFileAt(host, path, [&](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); }, -1);
    return true;
}

} // namespace

bool writeTextIfChanged(const QString &path, const QString &text)
{
    return writeBytesIfChanged(path, encodeAnsiWhole(text, path, "\r\n"));
}

bool writeAllTextIfChanged(const QString &path, const QString &text)
{
    return writeBytesIfChanged(path, encodeAnsiWhole(text, path));
}

namespace {
const char *const kWorkFileKinds[] = {"save", "new", "old"};
}

QString workFileName(const char *kind, const QString &tag)
{
    return QLatin1String(kWorkFileMark) + QLatin1String(kind) + u'-' + tag;
}

bool isWorkFileName(const QString &name)
{
    for (const char *kind : kWorkFileKinds)
        if (name.startsWith(workFileName(kind, QString())))
            return true;
    return false;
}

bool fileHolds(const QString &path, const QByteArray &bytes)
{
    return holdsBytes(path, bytes);
}

bool copyFileIfChanged(const QString &source, const QString &target, bool archiveOnly)
{
    struct stat sourceStat, targetStat;
    if (statHost(drives::toHostPath(source), sourceStat) && statHost(drives::toHostPath(target), targetStat)
        && S_ISREG(sourceStat.st_mode) && S_ISREG(targetStat.st_mode) && sourceStat.st_size == targetStat.st_size
        && holdsBytes(target, readAllBytes(source)))
        return false;
    copyFile(source, target, archiveOnly);
    return true;
}

void writeAllBytesLike(const QString &path, const QByteArray &bytes, const QString &like)
{
    struct stat st;
    const bool file = statHost(drives::toHostPath(like), st) && S_ISREG(st.st_mode);
    replaceFile(path, [&](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); },
                file ? int(st.st_mode & 07777) : -1);
}

void writePrivateBytes(const QString &path, const QByteArray &bytes)
{
    replaceFile(
        path,
        [&](int fd) { return ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, bytes.constData(), bytes.size()); },
        S_IRUSR | S_IWUSR);
}

void appendText(const QString &path, const QString &text)
{
    const QByteArray bytes = encodeAnsiWhole(text, path, "\r\n");
    const QString host = drives::toHostPath(path);
    bool exists = false;
    struct stat st;
    checkWritableTarget(host, path, exists, st);
    Fd fd(::open(native(host).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        failErrno(errno, host, path);
    if (!exists)
        drives::noteEntryMade(host);
    if (!writeAll(fd.get(), bytes.constData(), bytes.size()) || !fd.close())
        fail(numberForErrno(errno), path);
}

void copyFile(const QString &source, const QString &target, bool archiveOnly)
{
    struct stat sourceStat;
    const QString sourceHost = existingFile(source, sourceStat);
    const QString targetHost = drives::toHostPath(target);
    struct stat targetStat;
    if (statHost(targetHost, targetStat) && targetStat.st_dev == sourceStat.st_dev
        && targetStat.st_ino == sourceStat.st_ino)
        fail(FileError::PermissionDenied, target); // a file cannot be copied onto itself

    Fd in(::open(native(sourceHost).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        failErrno(errno, sourceHost, source);
    // The size of the file opened, which may have been replaced since the look.
    struct stat opened;
    const qint64 size = ::fstat(in.get(), &opened) == 0 ? qint64(opened.st_size) : 0;
    int readError = 0;
    try {
        replaceFileAt(targetHost, target, [&](int out) {
            return copyBytes(in.get(), out, size, readError);
        }, int(sourceStat.st_mode & 07777) | (archiveOnly ? S_IWUSR : 0));
    } catch (const FileError &) {
        if (readError != 0)
            fail(numberForErrno(readError), source);
        throw;
    }
}

namespace {

// The process's file mode creation mask, read without changing it; all bits
// when it cannot be read, so that every copy sets its mode itself.
int currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const int mask = line.mid(6).trimmed().toInt(&ok, 8);
                if (ok)
                    return mask;
            }
        }
    }
    return 0777;
}

// Opens a folder by its Windows-form path; -1 when it cannot. hostPath gets
// where it lies on this computer.
int openFolder(const QString &path, QString *hostPath = nullptr)
{
    try {
        const QString host = drives::toHostPath(path);
        if (hostPath)
            *hostPath = host;
        return ::open(native(host).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } catch (const FileError &) {
        return -1;
    }
}

} // namespace

void waitForReplacedFiles()
{
    LateRelease::settle();
}

FolderCopy::FolderCopy(const QString &sourceFolder, const QString &targetFolder)
    : m_source(withBackslash(sourceFolder))
    , m_target(withBackslash(targetFolder))
    , m_onHostDrive(targetFolder.startsWith(QStringLiteral("Z:"), Qt::CaseInsensitive))
{
    // Without the target folder every file takes the single-file road, and so
    // does every copy without the source folder: it reports what is wrong.
    m_sourceFd = openFolder(m_source);
    m_targetFd = openFolder(m_target, &m_targetHost);
    if (m_targetFd < 0)
        return;
    DIR *dir = ::fdopendir(::dup(m_targetFd));
    if (!dir) {
        ::close(m_targetFd);
        m_targetFd = -1;
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != u'.' && name != QStringLiteral(".."))
            m_taken.insert(name.toCaseFolded());
    }
    ::closedir(dir);
    m_umask = currentUmask();
}

void writeHostFile(const QString &hostPath, const QByteArray &bytes, int mode, int extraBits)
{
    if (mode < 0) {
        struct stat st;
        mode = statHost(hostPath, st) && S_ISREG(st.st_mode) ? int(st.st_mode & 07777) : 0666 & ~currentUmask();
    }
    replaceFileAt(hostPath, hostPath, [&](int fd) {
        return writeAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
    }, mode | extraBits);
}

FolderCopy::~FolderCopy()
{
    if (m_sourceFd >= 0)
        ::close(m_sourceFd);
    if (m_targetFd >= 0)
        ::close(m_targetFd);
}

// Makes targetName in the target folder from what produce() writes, unless the
// folder holds that name (or cannot take it): then false, and nothing is done.
// Whether targetName is one this copy may make itself: a plain new name of the
// target folder, which holds no entry so named in any case.
bool FolderCopy::mayMake(const QString &targetName, const QString &folded) const
{
    return m_targetFd >= 0 && !m_taken.contains(folded) && !targetName.startsWith(u'.')
        && !targetName.contains(u'/') && !targetName.contains(u'\\')
        && (m_onHostDrive || !drives::holdsForbiddenNameChar(targetName));
}

template <typename Producer>
bool FolderCopy::makeNew(const QString &targetName, int mode, Producer produce)
{
    const QString folded = targetName.toCaseFolded();
    if (!mayMake(targetName, folded))
        return false;
    const QByteArray name = native(targetName);
    const int fd = ::openat(m_targetFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                            mode_t(mode < 0 ? 0666 : mode));
    if (fd < 0)
        return false;
    Fd file(fd);
    int err = 0;
    if (!produce(file.get(), err) || (mode >= 0 && (mode & m_umask) != 0 && ::fchmod(file.get(), mode_t(mode)) != 0)
        || !file.close()) {
        if (err == 0)
            err = errno;
        file.close();
        ::unlinkat(m_targetFd, name.constData(), 0);
        throw FileError(numberForErrno(err), m_target + targetName);
    }
    m_taken.insert(folded);
    drives::noteEntryMade(m_targetHost, targetName);
    return true;
}

bool FolderCopy::makeFolderIfNew(const QString &name)
{
    const QString folded = name.toCaseFolded();
    if (!mayMake(name, folded) || ::mkdirat(m_targetFd, native(name).constData(), 0777) != 0)
        return false;
    m_taken.insert(folded);
    drives::noteEntryMade(m_targetHost, name);
    return true;
}

void FolderCopy::copy(const QString &name, const QString &targetName, bool archiveOnly)
{
    if (m_sourceFd >= 0 && m_targetFd >= 0 && !name.contains(u'\\')) {
        Fd in(::openat(m_sourceFd, native(name).constData(), O_RDONLY | O_CLOEXEC));
        struct stat st;
        if (in.get() >= 0 && ::fstat(in.get(), &st) == 0 && S_ISREG(st.st_mode)) {
            const int mode = int(st.st_mode & 07777) | (archiveOnly ? S_IWUSR : 0);
            int readError = 0;
            try {
                const bool made = makeNew(targetName, mode, [&](int out, int &err) {
                    if (copyBytes(in.get(), out, qint64(st.st_size), readError))
                        return true;
                    err = errno;
                    return false;
                });
                if (made)
                    return;
            } catch (const FileError &) {
                if (readError != 0)
                    fail(numberForErrno(readError), m_source + name);
                throw;
            }
        }
    }
    files::copyFile(m_source + name, m_target + targetName, archiveOnly);
    m_taken.insert(targetName.toCaseFolded());
}

QString FolderCopy::readText(const QString &name)
{
    if (m_sourceFd >= 0 && !name.contains(u'\\') && !name.contains(u'/')) {
        Fd in(::openat(m_sourceFd, native(name).constData(), O_RDONLY | O_CLOEXEC));
        struct stat st;
        if (in.get() >= 0 && ::fstat(in.get(), &st) == 0 && S_ISREG(st.st_mode)) {
            QByteArray bytes;
            if (!readOpened(in.get(), qint64(st.st_size), bytes))
                fail(numberForErrno(errno), m_source + name);
            return decodeAnsi(bytes);
        }
    }
    // Anything unusual takes the road that names what is wrong.
    return readAllText(m_source + name);
}

void FolderCopy::writeText(const QString &targetName, const QString &text)
{
    const QByteArray bytes = encodeAnsiWhole(text, m_target + targetName) + "\r\n";
    const bool made = makeNew(targetName, -1, [&](int out, int &err) {
        if (writeAll(out, bytes.constData(), bytes.size()))
            return true;
        err = errno;
        return false;
    });
    if (!made) {
        writeBytes(m_target + targetName, bytes);
        m_taken.insert(targetName.toCaseFolded());
    }
}

void deleteFile(const QString &path)
{
    struct stat st;
    const QString host = existingFile(path, st);
    if (!ownerWritable(st))
        fail(FileError::PathFileAccessError, path);
    if (::unlink(native(host).constData()) != 0)
        failErrno(errno, host, path);
    drives::noteEntryRemoved(host);
}

void renameFile(const QString &from, const QString &to)
{
    const QString fromHost = drives::toHostPath(from);
    struct stat fromStat;
    if (::lstat(native(fromHost).constData(), &fromStat) != 0)
        failErrno(errno, fromHost, from);

    QString toHost = drives::toHostPath(to);
    struct stat toStat;
    if (::lstat(native(toHost).constData(), &toStat) == 0) {
        if (toStat.st_dev != fromStat.st_dev || toStat.st_ino != fromStat.st_ino)
            fail(FileError::FileAlreadyExists, to);
        // The same entry under another spelling: a change of letter case only.
        toHost = QFileInfo(toHost).path() + u'/' + fileNameOf(to);
        if (toHost == fromHost)
            return;
    } else if (!parentIsFolder(toHost)) {
        fail(FileError::PathNotFound, to);
    }
    if (::rename(native(fromHost).constData(), native(toHost).constData()) != 0)
        fail(numberForErrno(errno), to);
    drives::noteEntryRemoved(fromHost);
    drives::noteEntryMade(toHost);
}

void renameOver(const QString &from, const QString &to)
{
    const QString fromHost = drives::toHostPath(from);
    const QString toHost = drives::toHostPath(to);
    if (::rename(native(fromHost).constData(), native(toHost).constData()) != 0)
        failErrno(errno, fromHost, from);
    drives::noteEntryRemoved(fromHost);
    drives::noteEntryMade(toHost);
}

bool linkFile(const QString &path, const QString &to)
{
    const QString toHost = drives::toHostPath(to);
    if (::link(native(drives::toHostPath(path)).constData(), native(toHost).constData()) != 0)
        return false;
    drives::noteEntryMade(toHost);
    return true;
}

void makeFolder(const QString &path)
{
    const QString host = drives::toHostPath(path);
    struct stat st;
    if (statHost(host, st))
        fail(FileError::PathFileAccessError, path);
    if (!parentIsFolder(host))
        fail(FileError::PathNotFound, path);
    if (::mkdir(native(host).constData(), 0777) != 0)
        fail(errno == EEXIST ? FileError::PathFileAccessError : numberForErrno(errno), path);
    drives::noteEntryMade(host);
}

void removeFolder(const QString &path)
{
    const QString host = drives::toHostPath(path);
    struct stat st;
    if (!statHost(host, st) || !S_ISDIR(st.st_mode))
        fail(FileError::PathNotFound, path);
    if (::rmdir(native(host).constData()) != 0) {
        const int err = errno;
        fail(err == ENOENT ? FileError::PathNotFound : FileError::PathFileAccessError, path);
    }
    drives::noteEntryRemoved(host);
}

qint64 fileSize(const QString &path)
{
    struct stat st;
    existingFile(path, st);
    return qint64(st.st_size);
}

namespace {

QString existingEntry(const QString &path, struct stat &st)
{
    QString host;
    if (!statWindowsPath(path, host, st))
        failErrno(errno, host, path);
    return host;
}

} // namespace

bool isReadOnly(const QString &path)
{
    struct stat st;
    existingEntry(path, st);
    return !ownerWritable(st);
}

bool isHidden(const QString &path)
{
    struct stat st;
    const QString host = existingEntry(path, st);
    return QFileInfo(host).fileName().startsWith(u'.');
}

void setArchiveOnly(const QString &path)
{
    struct stat st;
    const QString host = existingEntry(path, st);
    if (ownerWritable(st))
        return; // already so
    if (::chmod(native(host).constData(), (st.st_mode & 07777) | S_IWUSR) != 0)
        fail(numberForErrno(errno), path);
}

void setReadOnly(const QString &path)
{
    struct stat st;
    const QString host = existingEntry(path, st);
    if (::chmod(native(host).constData(), st.st_mode & 07777 & ~(S_IWUSR | S_IWGRP | S_IWOTH)) != 0)
        fail(numberForErrno(errno), path);
}

QString withBackslash(const QString &folder)
{
    return folder.endsWith(u'\\') ? folder : folder + u'\\';
}

bool isLink(const QString &path)
{
    try {
        struct stat st;
        return ::lstat(native(drives::toHostPath(path)).constData(), &st) == 0 && S_ISLNK(st.st_mode);
    } catch (const FileError &) {
        return false;
    }
}

QString linkTargetWithin(const QString &link, const QString &folder)
{
    const QString target = QFileInfo(drives::toHostPath(link)).canonicalFilePath();
    const QString inside = QFileInfo(drives::toHostPath(folder)).canonicalFilePath();
    if (target.isEmpty() || inside.isEmpty())
        return QString();
    if (target == inside)
        return QStringLiteral("");
    const QString prefix = joinHost(inside, QString());
    if (!target.startsWith(prefix))
        return QString();
    return target.mid(prefix.size()).replace(u'/', u'\\');
}

void makeLinkTo(const QString &path, const QString &target)
{
    const QString host = drives::toHostPath(path);
    const QString to = QDir(QFileInfo(host).path()).relativeFilePath(drives::toHostPath(target));
    if (::symlink(native(to).constData(), native(host).constData()) != 0)
        failErrno(errno, host, path);
    drives::noteEntryMade(host);
}

void deleteLink(const QString &path)
{
    const QString host = drives::toHostPath(path);
    struct stat st;
    if (::lstat(native(host).constData(), &st) != 0)
        failErrno(errno, host, path);
    if (!S_ISLNK(st.st_mode))
        fail(FileError::FileNotFound, path);
    if (::unlink(native(host).constData()) != 0)
        failErrno(errno, host, path);
    drives::noteEntryRemoved(host);
}

QString fileNameOf(const QString &path)
{
    const qsizetype at = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(at + 1);
}

QString parentOf(const QString &path)
{
    const qsizetype at = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.left(at + 1);
}

} // namespace veld::files
