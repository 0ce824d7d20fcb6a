#include "common/folder_ops.h"

#include "common/name_rules.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/install_root.h"
#include "platform/files/replace_files.h"
#include "platform/files/win_files.h"
#include "platform/shell/shell.h"
#include "platform/ui/ui_services.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <functional>

namespace veld {

namespace {

const QString kBackslash = QStringLiteral("\\");
const QString kMedia = QStringLiteral("media");
// The three media folders, in the order every routine walks them.
const QString kMediaSub[] = {QStringLiteral("audio"), QStringLiteral("video"),
                             QStringLiteral("img")};

void appendBackslash(QString &folder)
{
    if (!folder.endsWith(kBackslash))
        folder += kBackslash;
}

QString mediaFolder(const QString &site, const QString &sub)
{
    return site + kMedia + kBackslash + sub + kBackslash;
}

// The flag a file of the given media sub-folder sets; nullptr for the top folder.
bool *mediaFlag(int pass)
{
    switch (pass) {
    case 1: return &bMediaAudio;
    case 2: return &bMediaVideo;
    case 3: return &bMediaImg;
    default: return nullptr;
    }
}

// The name a copy takes in the target folder: a name Windows refuses (put there
// by another program) is cleaned as media names are, except on the host's own
// drive, which takes any name.
QString copyName(const QString &targetFolder, const QString &name)
{
    const bool onHost = targetFolder.startsWith(QStringLiteral("Z:"), Qt::CaseInsensitive);
    return !onHost && drives::holdsForbiddenNameChar(name) ? Sanitize_File_Name(name) : name;
}

// The plain files of a listing that are no symbolic links (links are never
// followed: they lead elsewhere).
QStringList realFiles(const files::FolderListing &listing)
{
    QStringList names = listing.plainFiles;
    if (!listing.links.isEmpty()) {
        const QSet<QString> links(listing.links.cbegin(), listing.links.cend());
        names.removeIf([&](const QString &n) { return links.contains(n); });
    }
    return names;
}

QStringList realFiles(const QString &folder)
{
    return realFiles(files::listFolder(folder));
}

// Copies the named files of one folder into another.
void copyFiles(files::FolderCopy &copy, const QString &to, const QStringList &names)
{
    // A file copied into a website keeps none of its source's attributes.
    for (const QString &name : names)
        copy.copy(name, copyName(to, name), true);
}

void copyFiles(const QString &from, const QString &to, const QStringList &names)
{
    files::FolderCopy copy(from, to);
    copyFiles(copy, to, names);
}

QString withoutBackslash(const QString &folder)
{
    return folder.endsWith(kBackslash) ? folder.chopped(1) : folder;
}

// Copies a link of the source website: one that leads inside it becomes the
// same link inside the target; one that leads outside is not copied (false,
// and its path below the source website noted in leftOut).
bool copyLink(const QString &link, const QString &sourceSite, const QString &targetLink,
              const QString &targetSite, QStringList &leftOut)
{
    const QString within = files::linkTargetWithin(link, sourceSite);
    if (within.isNull()) {
        leftOut << link.mid(sourceSite.size());
        return false;
    }
    files::makeLinkTo(targetLink, targetSite + within);
    return true;
}

bool copyLinks(const QStringList &links, const QString &from, const QString &to,
               const QString &sourceSite, const QString &targetSite, QStringList &leftOut)
{
    bool all = true;
    for (const QString &name : links)
        all = copyLink(from + name, sourceSite, to + copyName(to, name), targetSite, leftOut) && all;
    return all;
}

void deleteEntries(const QString &folder)
{
    // Links first, themselves: what they lead to is not the website's.
    for (const QString &name : files::list(folder, files::ListKind::Links))
        files::deleteLink(folder + name);
    for (const QString &name : files::list(folder, files::ListKind::PlainFiles))
        files::deleteFile(folder + name);
}

} // namespace

bool Normalize_Site_Folder(QString &folder, bool renameBlanks, std::optional<FileError> *failure)
{
    // A missing folder is the caller's error: raised before anything else happens.
    if (!files::isLink(withoutBackslash(folder)))
        files::setArchiveOnly(folder);
    else if (!files::folderExists(folder))
        throw FileError(FileError::PathNotFound, folder);

    try {
        appendBackslash(folder);
        const QString folders[] = {folder, mediaFolder(folder, kMediaSub[0]),
                                   mediaFolder(folder, kMediaSub[1]),
                                   mediaFolder(folder, kMediaSub[2])};
        const bool mediaLinked = files::isLink(folder + kMedia);
        // Events are let in a few times a second, not for every file.
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        for (int pass = 0; pass < 4; ++pass) {
            const QString &dir = folders[pass];
            // A linked media folder is somebody else's: left as it is.
            if (pass > 0 && (mediaLinked || files::isLink(withoutBackslash(dir))))
                continue;
            for (QString name : realFiles(dir)) {
                if (renameBlanks && name.contains(u' ')) {
                    // Copy then delete, so a file that may not be deleted stops the pass
                    // with its dashed copy already made.
                    const QString dashed = QString(name).replace(u' ', u'-');
                    files::copyFile(dir + name, dir + dashed);
                    files::deleteFile(dir + name);
                    name = dashed;
                }
                if (bool *flag = mediaFlag(pass); flag && name.toUpper() != u"THUMBS.DB")
                    *flag = true;
                files::setArchiveOnly(dir + name);
                if (sinceEvents.elapsed() >= 20) {
                    DoEvents();
                    sinceEvents.restart();
                }
            }
        }
    } catch (const FileError &e) {
        // Whatever was handled stays handled; the pass just ends.
        if (failure)
            *failure = e;
        return false;
    }
    return true;
}

bool Copy_Website_Folder(QString &source, QString &target, bool skipRootFiles, bool onlyPages,
                         FolderCopyReport *report)
{
    // Links that lead outside the website are refused; the rest is copied.
    bool all = true;
    QStringList leftOut;
    try {
        appendBackslash(source);
        appendBackslash(target);
        files::FolderCopy top(source, target);

        if (!skipRootFiles) {
            const files::FolderListing listing = files::listFolder(source, files::ListingOrder::AsStored);
            QStringList names = realFiles(listing);
            if (onlyPages) {
                names.removeIf([](const QString &name) {
                    const QString upper = name.toUpper();
                    return !upper.endsWith(u".HTM") || upper == u"VUOTA.HTM";
                });
            }
            copyFiles(top, target, names);
            if (!onlyPages)
                all = copyLinks(listing.links, source, target, source, target, leftOut) && all;
        }

        if (files::isLink(source + kMedia)) {
            all = copyLink(source + kMedia, source, target + kMedia, target, leftOut) && all;
        } else if (files::folderExists(source + kMedia)) {
            // The copy knows what the target holds: no search of it for the name.
            if (!top.makeFolderIfNew(kMedia) && !files::folderExists(target + kMedia))
                files::makeFolder(target + kMedia);
            for (const QString &sub : kMediaSub) {
                const QString from = mediaFolder(source, sub);
                const QString to = mediaFolder(target, sub);
                if (files::isLink(withoutBackslash(from))) {
                    all = copyLink(withoutBackslash(from), source, withoutBackslash(to), target, leftOut) && all;
                    continue;
                }
                if (!files::folderExists(to))
                    files::makeFolder(to);
                const files::FolderListing listing = files::listFolder(from, files::ListingOrder::AsStored);
                copyFiles(from, to, realFiles(listing));
                all = copyLinks(listing.links, from, to, source, target, leftOut) && all;
            }
        }
    } catch (const FileError &e) {
        // What was copied stays; nothing is reported.
        if (report)
            report->failure = e;
        all = false;
    }
    if (report)
        report->leftOut = leftOut;
    return all;
}

QString outsideLinksNote(const QStringList &leftOut)
{
    if (leftOut.isEmpty())
        return {};
    return QStringLiteral("These links lead outside the Website and were left out:\r\n")
        + leftOut.join(QStringLiteral("\r\n"));
}

bool Remove_Project_Site_Folder(QString &folder)
{
    try {
        appendBackslash(folder);
        // A linked website folder: the link goes, what it leads to stays.
        if (files::isLink(withoutBackslash(folder))) {
            files::deleteLink(withoutBackslash(folder));
            return true;
        }
        if (!files::folderExists(folder))
            return true;
        deleteEntries(folder);
        if (files::isLink(folder + kMedia)) {
            files::deleteLink(folder + kMedia);
        } else if (files::folderExists(folder + kMedia)) {
            for (const QString &sub : kMediaSub) {
                const QString dir = mediaFolder(folder, sub);
                if (files::isLink(withoutBackslash(dir))) {
                    files::deleteLink(withoutBackslash(dir));
                } else if (files::folderExists(dir)) {
                    deleteEntries(dir);
                    files::removeFolder(dir);
                }
            }
            files::removeFolder(folder + kMedia);
        }
        files::removeFolder(folder);
    } catch (const FileError &) {
        // The folder stays, partly emptied; nothing is reported.
        return false;
    }
    return true;
}

// The hidden work folders' names start so (freeFolderBeside's names).
const QString kWorkFolderMark = QStringLiteral(".~");

QString freeFolderBeside(const QString &folder)
{
    const QString plain = withoutBackslash(folder);
    const QString base = files::parentOf(plain) + kWorkFolderMark + files::fileNameOf(plain);
    QString free = base;
    for (int n = 2; files::exists(free) || files::isLink(free); ++n)
        free = base + u'-' + QString::number(n);
    return free;
}

void replaceFolderWith(const QString &folder, const QString &work)
{
    const QString plain = withoutBackslash(folder);
    QString former;
    if (files::exists(plain) || files::isLink(plain)) {
        former = freeFolderBeside(plain);
        files::renameFile(plain, former);
    }
    try {
        files::renameFile(withoutBackslash(work), plain);
    } catch (const FileError &) {
        if (!former.isEmpty()) {
            try {
                files::renameFile(former, plain);
            } catch (const FileError &) {
            }
        }
        throw;
    }
    if (!former.isEmpty())
        Remove_Project_Site_Folder(former);
}

namespace {

// ".~" + name, or that + "-" + a number (freeFolderBeside's names).
bool isWorkFolderOf(const QString &entry, const QString &name)
{
    const qsizetype start = kWorkFolderMark.size();
    if (!entry.startsWith(kWorkFolderMark) || entry.size() < start + name.size()
        || QStringView(entry).mid(start, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    const QStringView rest = QStringView(entry).mid(start + name.size());
    if (rest.isEmpty())
        return true;
    if (rest.size() < 2 || rest.front() != u'-')
        return false;
    for (QChar c : rest.mid(1))
        if (!c.isDigit())
            return false;
    return true;
}

// Removes the hidden entries of the folder (host path) that match, each with
// all it holds; a link goes itself, never what it leads to.
void removeHiddenFolders(const QString &host, const std::function<bool(const QString &)> &matches)
{
    const QDir dir(host);
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!matches(entry.fileName()))
            continue;
        if (entry.isSymLink())
            QFile::remove(entry.filePath());
        else
            QDir(entry.filePath()).removeRecursively();
        drives::noteEntryRemoved(entry.filePath());
    }
}

} // namespace

void clearWebsiteLeftovers(const QString &websiteFolder)
{
    QString site = websiteFolder;
    appendBackslash(site);
    QStringList folders{site};
    for (const QString &sub : kMediaSub)
        folders << mediaFolder(site, sub);
    for (const QString &folder : folders) {
        try {
            // A folder that leads elsewhere holds nothing of ours.
            if (files::isLink(withoutBackslash(folder)) || !files::folderExists(folder))
                continue;
            const QString pattern = QLatin1String(files::kWorkFileMark) + u'*';
            for (const QString &name : files::list(folder, pattern, files::ListKind::AllFiles)) {
                if (!files::isWorkFileName(name))
                    continue;
                try {
                    files::setArchiveOnly(folder + name);
                    files::deleteFile(folder + name);
                } catch (const FileError &) {
                    // Left for the next time; it is never shown.
                }
            }
        } catch (const FileError &) {
        }
    }
}

void clearWorkFoldersBeside(const QString &folder)
{
    const QString plain = withoutBackslash(folder);
    const QString name = files::fileNameOf(plain);
    try {
        removeHiddenFolders(drives::toHostPath(files::parentOf(plain)),
                            [&](const QString &entry) { return isWorkFolderOf(entry, name); });
    } catch (const FileError &) {
    }
}

void clearWorkFolderLeftovers()
{
    for (const QString &parent : {Install_Root, kVantomarFolder}) {
        try {
            removeHiddenFolders(drives::toHostPath(parent),
                                [](const QString &entry) { return entry.startsWith(kWorkFolderMark); });
        } catch (const FileError &) {
        }
    }
}

QString Get_Special_Folder_Path(int specialFolderId)
{
    QString path = shell().specialFolder(specialFolderId);
    const qsizetype nul = path.indexOf(QChar(u'\0'));
    if (nul >= 0)
        path.truncate(nul);
    return path;
}

} // namespace veld
