#include "platform/files/drive_map.h"

#include "platform/files/file_error.h"
#include "platform/files/listing_pass.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <mutex>

#include <sys/stat.h>
#include <time.h>

namespace veld::drives {

namespace {

QString &rootOverride()
{
    static QString root;
    return root;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

bool statPath(const QString &host, struct stat &st)
{
    return ::stat(QFile::encodeName(host).constData(), &st) == 0;
}

bool isFolder(const QString &host)
{
    struct stat st;
    return statPath(host, st) && S_ISDIR(st.st_mode);
}

} // namespace

bool holdsForbiddenNameChar(const QString &component)
{
    for (QChar c : component) {
        if (c.unicode() < 32)
            return true;
        switch (c.unicode()) {
        case u':': case u'*': case u'?': case u'"': case u'<': case u'>': case u'|':
            return true;
        default:
            break;
        }
    }
    return false;
}

namespace {

QString joinHost(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Listings of the folders where a name was looked for without regard to case,
// so that making many new files in one folder lists it once, not once per file.
// A listing holds while the folder's change time is the one it was made under;
// the file layer reports the entries it makes itself (noteEntryMade), which
// keeps the listing of a folder it is filling valid.
struct Listing {
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec changed {};
    // A change time this recent may hide another change within the same clock
    // tick: after this moment (ns since the epoch) the folder is listed afresh.
    qint64 doubtfulUntil = 0;
    // The pass (ListingPass) that took or kept this listing: it holds for the
    // rest of that pass whatever its change time.
    quint64 pass = 0;
    QHash<QString, QStringList> byFolded; // case-folded name -> the names so spelled
};

struct ListingCache {
    std::mutex lock;
    QHash<QString, Listing> folders;
    int openPasses = 0; // ListingPass objects alive
    quint64 pass = 0;   // the pass open now (while openPasses > 0)
    quint64 reads = 0;  // folders read
};

ListingCache &listingCache()
{
    static ListingCache cache;
    return cache;
}

bool sameStamp(const Listing &l, const struct stat &st)
{
    return l.dev == st.st_dev && l.ino == st.st_ino && l.changed.tv_sec == st.st_ctim.tv_sec
        && l.changed.tv_nsec == st.st_ctim.tv_nsec;
}

qint64 nanoseconds(const struct timespec &t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

constexpr qint64 kClockTickNs = 20'000'000; // coarser than any file system's change time

void stamp(Listing &l, const struct stat &st, const ListingCache &cache)
{
    l.dev = st.st_dev;
    l.ino = st.st_ino;
    l.changed = st.st_ctim;
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 changed = nanoseconds(st.st_ctim);
    l.doubtfulUntil = nanoseconds(now) - changed < kClockTickNs ? changed + kClockTickNs : 0;
    l.pass = cache.openPasses > 0 ? cache.pass : 0;
}

// Whether the listing told the folder's entries as of its change time.
bool trusted(const Listing &l, const ListingCache &cache)
{
    if (l.doubtfulUntil == 0 || (cache.openPasses > 0 && l.pass == cache.pass))
        return true;
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now) <= l.doubtfulUntil;
}

// Whether the listing still tells the folder's entries.
bool current(const Listing &l, const struct stat &st, const ListingCache &cache)
{
    return sameStamp(l, st) && trusted(l, cache);
}

void addName(Listing &l, const QString &name)
{
    QStringList &names = l.byFolded[name.toCaseFolded()];
    if (!names.contains(name))
        names.append(name);
}

QString firstName(const Listing &l, const QString &component)
{
    const auto it = l.byFolded.constFind(component.toCaseFolded());
    if (it == l.byFolded.cend() || it->isEmpty())
        return QString();
    return *std::min_element(it->cbegin(), it->cend());
}

// The entry of the folder whose name equals the component without regard to
// case; among several such entries the first in listing order wins.
QString findIgnoringCase(const QString &folder, const struct stat &folderStat, const QString &component)
{
    ListingCache &cache = listingCache();
    std::lock_guard guard(cache.lock);
    auto it = cache.folders.find(folder);
    if (it == cache.folders.end() || !current(*it, folderStat, cache)) {
        if (cache.folders.size() > 256)
            cache.folders.clear();
        ++cache.reads;
        Listing fresh;
        stamp(fresh, folderStat, cache);
        QDirIterator dir(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (dir.hasNext()) {
            dir.next();
            addName(fresh, dir.fileName());
        }
        it = cache.folders.insert(folder, std::move(fresh));
    }
    return firstName(*it, component);
}

} // namespace

QString driveRoot()
{
    if (!rootOverride().isEmpty())
        return rootOverride();
    const QString env = qEnvironmentVariable("VELD_DRIVES");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/morvane-veld/drives"));
}

void setDriveRoot(const QString &hostFolder)
{
    rootOverride() = hostFolder.isEmpty() ? QString() : QDir::cleanPath(hostFolder);
}

QString toHostPath(const QString &windowsPath)
{
    bool stated = false;
    return toHostPath(windowsPath, nullptr, stated);
}

QString toHostPath(const QString &windowsPath, struct ::stat *found, bool &stated)
{
    stated = false;
    const QString &p = windowsPath;
    if (p.size() < 2 || !isAsciiLetter(p.at(0)) || p.at(1) != u':'
        || (p.size() > 2 && !isSeparator(p.at(2))))
        throw FileError(FileError::PathNotFound, windowsPath);

    const QChar letter = p.at(0).toUpper();
    QString current;
    if (letter == u'Z') {
        current = QStringLiteral("/");
    } else {
        current = driveRoot() + u'/' + letter;
        if (letter != u'C' && !isFolder(current))
            throw FileError(FileError::DeviceUnavailable, windowsPath);
    }

    QStringList components;
    QStringList parts;
    qsizetype start = 3;
    for (qsizetype i = 3; i <= p.size(); ++i) {
        if (i == p.size() || isSeparator(p.at(i))) {
            if (i > start)
                parts.append(p.mid(start, i - start));
            start = i + 1;
        }
    }
    for (const QString &part : parts) {
        if (part == u'.')
            continue;
        if (part == QStringLiteral("..")) {
            if (!components.isEmpty())
                components.removeLast();
            continue;
        }
        components.append(part);
    }

    // Exact first (one stat); only a miss lists the folder. Once a component is
    // missing, the rest cannot exist and keeps its spelling.
    // The whole path as given first: most paths name what exists or a new entry
    // of an existing folder, and then one or two stats answer.
    if (!components.isEmpty()) {
        QString parent = current;
        for (qsizetype i = 0; i + 1 < components.size(); ++i)
            parent = joinHost(parent, components.at(i));
        struct stat st;
        const QString whole = joinHost(parent, components.last());
        if (statPath(whole, st)) {
            if (found)
                *found = st;
            stated = true;
            return whole;
        }
        if (components.size() > 1 && statPath(parent, st) && S_ISDIR(st.st_mode)) {
            current = parent;
            components = QStringList{components.last()};
        }
    }

    bool resolving = true;
    for (const QString &component : components) {
        const QString exact = joinHost(current, component);
        if (resolving) {
            struct stat st;
            if (statPath(exact, st)) {
                current = exact;
                continue;
            }
            struct stat folderStat;
            const QString found = statPath(current, folderStat) && S_ISDIR(folderStat.st_mode)
                ? findIgnoringCase(current, folderStat, component)
                : QString();
            // A name listed earlier may have gone since (another program).
            if (!found.isNull() && found != component && statPath(joinHost(current, found), st)) {
                current = joinHost(current, found);
                continue;
            }
            resolving = false;
        }
        // Names Windows refuses may not be made inside the drives; existing ones
        // (made by other programs) and host files reached through Z: are used as they are.
        if (letter != u'Z' && holdsForbiddenNameChar(component))
            throw FileError(FileError::BadFileName, windowsPath);
        current = exact;
    }
    return current;
}

namespace {

void noteEntry(const QString &folder, const QString &name, bool made)
{
    ListingCache &cache = listingCache();
    std::lock_guard guard(cache.lock);
    auto it = cache.folders.find(folder);
    if (it == cache.folders.end())
        return;
    struct stat st;
    // A listing already in doubt is not carried over this change: read afresh.
    if (!trusted(*it, cache) || !statPath(folder, st)) {
        cache.folders.erase(it);
        return;
    }
    if (made)
        addName(*it, name);
    else if (auto names = it->byFolded.find(name.toCaseFolded()); names != it->byFolded.end()) {
        names->removeAll(name);
        // A listing kept across many passes holds no key for each temporary name it saw.
        if (names->isEmpty())
            it->byFolded.erase(names);
    }
    stamp(*it, st, cache);
}

} // namespace

ListingPass::ListingPass()
{
    ListingCache &cache = listingCache();
    std::lock_guard guard(cache.lock);
    if (cache.openPasses++ == 0)
        ++cache.pass;
}

ListingPass::~ListingPass()
{
    ListingCache &cache = listingCache();
    std::lock_guard guard(cache.lock);
    --cache.openPasses;
}

quint64 folderReads()
{
    ListingCache &cache = listingCache();
    std::lock_guard guard(cache.lock);
    return cache.reads;
}

void noteEntryMade(const QString &hostPath)
{
    const QFileInfo info(hostPath);
    noteEntry(info.path(), info.fileName(), true);
}

void noteEntryMade(const QString &hostFolder, const QString &name)
{
    noteEntry(hostFolder.size() > 1 && hostFolder.endsWith(u'/') ? hostFolder.chopped(1) : hostFolder, name, true);
}

void noteEntryRemoved(const QString &hostPath)
{
    const QFileInfo info(hostPath);
    noteEntry(info.path(), info.fileName(), false);
}

QString toWindowsPath(const QString &hostPath)
{
    if (hostPath.isEmpty())
        return QString();
    const QString abs = QDir::cleanPath(QDir::isAbsolutePath(hostPath)
                                            ? hostPath
                                            : QDir::current().absoluteFilePath(hostPath));
    const bool trailing = hostPath.endsWith(u'/') && abs != QStringLiteral("/");

    auto underRoot = [&](const QString &root, const QString &path) -> QString {
        if (root.isEmpty() || !path.startsWith(root + u'/'))
            return QString();
        const QString rest = path.mid(root.size() + 1);
        const QString letter = rest.section(u'/', 0, 0);
        if (letter.size() != 1 || !isAsciiLetter(letter.at(0)) || !letter.at(0).isUpper()
            || letter == u'Z')
            return QString();
        if (letter != u'C' && !isFolder(root + u'/' + letter))
            return QString();
        QString tail = rest.mid(2);
        tail.replace(u'/', u'\\');
        return letter + QStringLiteral(":\\") + tail;
    };

    const QString root = QDir::cleanPath(driveRoot());
    QString result = underRoot(root, abs);
    if (result.isNull()) {
        // The root or the path may be reached through a symbolic link.
        const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
        QString canonicalPath = QFileInfo(abs).canonicalFilePath();
        if (canonicalPath.isEmpty()) {
            const QString parent = QFileInfo(QFileInfo(abs).path()).canonicalFilePath();
            if (!parent.isEmpty())
                canonicalPath = joinHost(parent, QFileInfo(abs).fileName());
        }
        if (!canonicalRoot.isEmpty() && !canonicalPath.isEmpty())
            result = underRoot(canonicalRoot, canonicalPath);
    }
    if (result.isNull()) {
        QString tail = abs.mid(1);
        tail.replace(u'/', u'\\');
        result = QStringLiteral("Z:\\") + tail;
    }
    if (trailing && !result.endsWith(u'\\'))
        result += u'\\';
    return result;
}

} // namespace veld::drives
