#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// What was published, and what changed since: the publication index
// "§_elenco.vant" (every published file with its time stamp) and the change
// list "§_elencotemp.vant" (every file new or changed since), two text files of
// the website folder. Both hold the top-level files first, then the parts
// "IMG", "VIDEO" and "AUDIO", each after a line holding one blank; a file is
// written as a blank, its name with "-" for every blank, and (in the index) a
// blank and its time stamp.
namespace veld {

inline const QString kPublicationIndexFile = QStringLiteral("§_elenco.vant");
inline const QString kChangeListFile = QStringLiteral("§_elencotemp.vant");
// Beside the index: where the publication it records went. An index without
// it was made before it existed, and counts as made for the account in use.
inline const QString kPublicationTargetFile = QStringLiteral("§_elencoaccount.vant");

// The four folders a publication sends, in the order of the files.
enum class SiteFolder { Top = 0, Img = 1, Video = 2, Audio = 3 };
inline constexpr int kSiteFolderCount = 4;
// "" for the top, "media\img" and so on below it.
QString siteFolderPath(SiteFolder folder);
// "IMG", "VIDEO", "AUDIO" ("" for the top).
QString siteFolderHeader(SiteFolder folder);

// Top-level files that never leave the editor: editing twins and models ("ç",
// "§"), the list files, blank pages and the standard interface model, however
// its name is written.
bool isEditorOnlyFile(const QString &name);
// The name as the lists write it: every blank as "-".
QString Index_Name(const QString &fileName);

// Where a website is published: the server, the account on it and the folder
// the site goes into. Never the password.
struct PublicationTarget {
    QString host;
    int port = 21;
    QString user;
    QString folder;

    // Host names are compared without regard to case, the rest exactly.
    bool sameAs(const PublicationTarget &other) const;
    // The companion file's bytes (UTF-8), and back; a text that is no target
    // reads as nothing.
    QByteArray toBytes() const;
    static std::optional<PublicationTarget> fromBytes(const QByteArray &bytes);
};

struct SiteFile {
    QString name;       // as on disk
    QDateTime modified; // last change
};

// The files of a website that a publication looks at: the top-level files that
// leave the editor and every file of the three media folders, in listing order.
struct SiteSnapshot {
    std::array<QList<SiteFile>, kSiteFolderCount> files;
    const QList<SiteFile> &in(SiteFolder folder) const { return files[int(folder)]; }
    QList<SiteFile> &in(SiteFolder folder) { return files[int(folder)]; }
};

// Plain files of a folder of the website, leaving out hidden files and
// symbolic links that lead outside the website (their target is not the
// user's to publish): a linked media folder is followed only while it stays
// inside the website. siteFolder ends in "\".
QStringList exportListing(const QString &siteFolder, SiteFolder folder);
// What the listings leave out as links leading outside the website, by path
// below it ("media\img", "media" when that folder itself is the link,
// "media\img\photo.jpg"), for telling the user.
QStringList exportLeftOut(const QString &siteFolder);
// The snapshot of the website on disk.
SiteSnapshot takeSiteSnapshot(const QString &siteFolder);

using SnapshotSource = std::function<SiteSnapshot(const QString &siteFolder)>;
using Clock = std::function<QDateTime()>;

// A time stamp as the index writes it: one fixed form whatever the locale,
// in UTC, to the millisecond.
QString indexDateText(const QDateTime &moment);

// The publication index, keyed by folder and name; each folder keeps the order
// in which its files were added.
class PublicationIndex {
public:
    static PublicationIndex parse(const QString &text);
    // The file's text (without the line end the write adds).
    QString text() const;

    // The recorded time stamp, or a null text when the file is not recorded.
    QString dateOf(SiteFolder folder, const QString &indexName) const;
    // Records (or re-dates) a file; a new one goes after the folder's others.
    void set(SiteFolder folder, const QString &indexName, const QString &date);
    qsizetype size() const;
    const QStringList &names(SiteFolder folder) const { return m_order[int(folder)]; }

private:
    std::array<QStringList, kSiteFolderCount> m_order;
    std::array<QHash<QString, QString>, kSiteFolderCount> m_dates;
};

// The files new or changed since the last publication.
class ChangeList {
public:
    QString text() const;
    bool contains(SiteFolder folder, const QString &indexName) const;
    void add(SiteFolder folder, const QString &indexName);
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    const QStringList &names(SiteFolder folder) const { return m_order[int(folder)]; }

private:
    std::array<QStringList, kSiteFolderCount> m_order;
    std::array<QHash<QString, bool>, kSiteFolderCount> m_names;
};

struct ChangeIndex {
    PublicationIndex pending; // the website as it is now, to record once uploads are confirmed
    ChangeList changes;
    bool bElencoNuovo = false; // no index on disk: everything is new
};

// Compares the snapshot with the index on disk (null: none). A file changed
// within the last second before now is recorded so that the next comparison
// counts it as changed again: a later change inside the same stamp would
// otherwise go unnoticed. Files gone from the website are not carried over.
ChangeIndex compareWithIndex(const SiteSnapshot &snapshot, const PublicationIndex *published,
                               const QDateTime &now);

// Reads the website's index made for target (when there is one), compares,
// and writes the change list anew: an index made for another target is
// treated as missing, so everything counts as new. The index itself is not
// written here: only a completed upload writes it (indexAfterUpload,
// writePublicationIndex). File errors are thrown (FileError).
ChangeIndex Build_Change_Index(const QString &siteFolder, const PublicationTarget &target,
                               const SnapshotSource &snapshot = takeSiteSnapshot,
                               const Clock &clock = [] { return QDateTime::currentDateTimeUtc(); });

// The index to write after an upload: the pending stamp for every file whose
// upload was confirmed, the previous stamp for every other file still in the
// website that was published before; files never confirmed are left out.
PublicationIndex indexAfterUpload(const PublicationIndex *previous, const PublicationIndex &pending,
                                    const ChangeList &confirmed);

// Reads the index on disk; false when the website has none, or when it was
// made for another target than this one (a damaged record counts as another).
bool readPublicationIndex(const QString &siteFolder, const PublicationTarget &target, PublicationIndex &index);
// Writes the index with the target it was made for, whole or not at all: a
// write that fails (a full disk) leaves the index and its target as they
// were, and no index ever stands under another target than its own.
void writePublicationIndex(const QString &siteFolder, const PublicationIndex &index,
                           const PublicationTarget &target);
// Removes the index, its target and the change list, the index first.
void removePublicationIndex(const QString &siteFolder);

} // namespace veld
