/*
 * Keeps the record of what was published for a site: for each site folder, the files that went up
 * and the stamp each had, stored as a text list with folder headers, beside a JSON record of the
 * FTP target that list belongs to. A snapshot of the files an export takes is compared with that
 * index to build the change list of files that are new, changed or too recent to trust. After an
 * upload, indexAfterUpload gives confirmed files their new stamps and keeps the old stamps of the
 * rest, and writePublicationIndex stores the result. When a target record is present, an index is
 * read only if the record matches the current target. PublicationIndex and ChangeList both keep a
 * per-folder insertion order beside a lookup hash, and both write the same list layout through
 * listText.
 */
#include "transfer/publication_index.h"

#include "platform/files/drive_map.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "platform/surface/page_writer.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace veld {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Recorded for a file changed too recently to trust its stamp; never equal
// to a real one.
const QString kUnsettledStamp = QStringLiteral("0000-00-00 00:00:00.000");

} // namespace

// The host is compared without regard to case, as host names are; port, user and folder must match
// exactly.
bool PublicationTarget::sameAs(const PublicationTarget &other) const
{
    return host.compare(other.host, Qt::CaseInsensitive) == 0 && port == other.port && user == other.user
        && folder == other.folder;
}

QByteArray PublicationTarget::toBytes() const
{
    const QJsonObject record{{QStringLiteral("host"), host},
                             {QStringLiteral("port"), port},
                             {QStringLiteral("user"), user},
                             {QStringLiteral("folder"), folder}};
    return QJsonDocument(record).toJson(QJsonDocument::Indented);
}

// Gives nullopt when the bytes are not a JSON object or when any of the four fields is missing or
// has the wrong JSON type; the port may be any JSON number and is converted by toInt.
std::optional<PublicationTarget> PublicationTarget::fromBytes(const QByteArray &bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonObject record = document.object();
    const QJsonValue host = record.value(QStringLiteral("host")), port = record.value(QStringLiteral("port")),
                     user = record.value(QStringLiteral("user")), folder = record.value(QStringLiteral("folder"));
    if (!document.isObject() || !host.isString() || !port.isDouble() || !user.isString() || !folder.isString())
        return std::nullopt;
    return PublicationTarget{host.toString(), port.toInt(), user.toString(), folder.toString()};
}

// Paths use backslashes and are relative to the site folder; Top gives an empty text, which
// callers read as "no subfolder". The return after the switch covers values outside the enum.
QString siteFolderPath(SiteFolder folder)
{
    switch (folder) {
    case SiteFolder::Top:
        return QString();
    case SiteFolder::Img:
        return QStringLiteral("media\\img");
    case SiteFolder::Video:
        return QStringLiteral("media\\video");
    case SiteFolder::Audio:
        return QStringLiteral("media\\audio");
    }
    return QString();
}

// Top has no header because its lines come first in the list text.
QString siteFolderHeader(SiteFolder folder)
{
    switch (folder) {
    case SiteFolder::Top:
        return QString();
    case SiteFolder::Img:
        return QStringLiteral("IMG");
    case SiteFolder::Video:
        return QStringLiteral("VIDEO");
    case SiteFolder::Audio:
        return QStringLiteral("AUDIO");
    }
    return QString();
}

// Matches substrings, not whole names, so any name that merely contains one of these parts is
// excluded.
bool isEditorOnlyFile(const QString &name)
{
    return name.contains(QStringLiteral("Standard Interface_card.htm"))
        || name.contains(QStringLiteral("Standard_Interface_card.htm")) || name.contains(u'ç')
        || name.contains(u'§') || name.contains(QStringLiteral("vuota"));
}

// Works on a copy because replace changes the string in place. For example, "my photo.jpg" becomes
// "my-photo.jpg".
QString Index_Name(const QString &fileName)
{
    QString name = fileName;
    return name.replace(u' ', u'-');
}

namespace {

// One folder of the website as an export sees it: the files it takes, and the
// links leading outside the website it leaves out (paths below the website).
struct ExportFolder {
    QStringList names;
    QStringList leftOut;
};

// site must end with a backslash; for a media folder, dir is site plus the subpath plus a
// backslash, and chopped(1) removes that backslash before the link check.
ExportFolder exportFolder(const QString &site, SiteFolder folder)
{
    ExportFolder result;
    const QString sub = siteFolderPath(folder);
    const QString dir = sub.isEmpty() ? site : site + sub + u'\\';
    // A linked media folder is followed only while it stays inside the website.
    if (!sub.isEmpty() && files::folderExists(dir) && files::linkTargetWithin(dir.chopped(1), site).isNull()) {
        const QString media = QStringLiteral("media");
        result.leftOut << (files::isLink(site + media) ? media : sub);
        return result;
    }
    const files::FolderListing listing = files::listFolder(dir);
    const QSet<QString> links(listing.links.cbegin(), listing.links.cend());
    // Only plain files are taken. One that is also a link is kept only when its target lies inside
    // the site; otherwise its path below the site, such as "media\img\a.jpg", goes to leftOut.
    for (const QString &name : listing.plainFiles) {
        if (folder == SiteFolder::Top && isEditorOnlyFile(name))
            continue;
        if (links.contains(name) && files::linkTargetWithin(dir + name, site).isNull())
            result.leftOut << (sub.isEmpty() ? name : sub + u'\\' + name);
        else
            result.names << name;
    }
    return result;
}

} // namespace

QStringList exportListing(const QString &siteFolder, SiteFolder folder)
{
    // The backslash is added here because exportFolder joins names directly onto the folder text.
    return exportFolder(files::withBackslash(siteFolder), folder).names;
}

QStringList exportLeftOut(const QString &siteFolder)
{
    const QString site = files::withBackslash(siteFolder);
    QStringList leftOut;
    for (int f = 0; f < kSiteFolderCount; ++f)
        leftOut << exportFolder(site, SiteFolder(f)).leftOut;
    // Needed because when "media" itself is an outside link, each of the three media folders
    // reports "media".
    leftOut.removeDuplicates();
    return leftOut;
}

SiteSnapshot takeSiteSnapshot(const QString &siteFolder)
{
    const QString site = files::withBackslash(siteFolder);
    SiteSnapshot snapshot;
    for (int f = 0; f < kSiteFolderCount; ++f) {
        const auto folder = SiteFolder(f);
        const QString sub = siteFolderPath(folder);
        // The folder is converted to a host path so that QFileInfo can read each file's
        // modification time; names are joined with "/".
        const QString host = drives::toHostPath(sub.isEmpty() ? site : site + sub + u'\\');
        for (const QString &name : exportListing(site, folder))
            snapshot.in(folder).append({name, QFileInfo(host + u'/' + name).lastModified()});
    }
    return snapshot;
}

QString indexDateText(const QDateTime &moment)
{
    // UTC with milliseconds, so stamps compare as plain text whatever the local time zone. The
    // format is "yyyy-MM-dd HH:mm:ss.zzz".
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// ---- the two list texts ----------------------------------------------------

namespace {

// Top comes first without a header. Each later folder is preceded by a line holding one space and
// then its header line. Every line ends with CRLF.
template <typename LineOf>
QString listText(const std::array<QStringList, kSiteFolderCount> &order, LineOf lineOf)
{
    QString text;
    for (int f = 0; f < kSiteFolderCount; ++f) {
        if (f > 0)
            text += QStringLiteral(" ") + kCrLf + siteFolderHeader(SiteFolder(f)) + kCrLf;
        for (const QString &name : order[f])
            text += lineOf(f, name) + kCrLf;
    }
    return text;
}

} // namespace

// Entry lines start with a space, and the name runs up to the next space, so a name must hold no
// space, as Index_Name ensures. The rest of the line is the date. For example, " index.htm S"
// gives the name "index.htm" and the date "S". Separator lines of one space and header lines are
// skipped.
PublicationIndex PublicationIndex::parse(const QString &text)
{
    PublicationIndex index;
    auto folder = SiteFolder::Top;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        bool header = false;
        for (int f = 1; f < kSiteFolderCount; ++f) {
            if (line == siteFolderHeader(SiteFolder(f))) {
                folder = SiteFolder(f);
                header = true;
            }
        }
        if (header || line.size() < 2 || line.at(0) != u' ')
            continue;
        const qsizetype gap = line.indexOf(u' ', 1);
        if (gap < 0)
            continue;
        // Reverses the encoding that text() applies to names.
        const QString name = surface::withoutReferencesOutsideCodePage(line.mid(1, gap - 1).toString());
        // The newest line of a file stands first.
        if (!name.isEmpty() && index.dateOf(folder, name).isNull())
            index.set(folder, name, line.mid(gap + 1).toString());
    }
    return index;
}

// Writes " name date". An empty date leaves a trailing space, which parse reads back as the
// recorded empty date.
QString PublicationIndex::text() const
{
    return listText(m_order, [this](int f, const QString &name) {
        return u' ' + surface::withReferencesOutsideCodePage(name) + u' ' + m_dates[f].value(name);
    });
}

// Gives a null text when the name is not recorded, so callers can tell that case apart from a
// recorded empty date.
QString PublicationIndex::dateOf(SiteFolder folder, const QString &indexName) const
{
    const auto &dates = m_dates[int(folder)];
    const auto it = dates.constFind(indexName);
    return it == dates.constEnd() ? QString() : *it;
}

// Setting a name again replaces its date but keeps its first position in the order.
void PublicationIndex::set(SiteFolder folder, const QString &indexName, const QString &date)
{
    auto &dates = m_dates[int(folder)];
    if (!dates.contains(indexName))
        m_order[int(folder)].append(indexName);
    // A date is never a null text, so that dateOf tells "recorded" apart.
    dates.insert(indexName, date.isNull() ? QStringLiteral("") : date);
}

qsizetype PublicationIndex::size() const
{
    qsizetype n = 0;
    for (const auto &names : m_order)
        n += names.size();
    return n;
}

// Same layout as the index, but each line is " name " with no date.
QString ChangeList::text() const
{
    return listText(m_order, [](int, const QString &name) { return u' ' + surface::withReferencesOutsideCodePage(name) + u' '; });
}

bool ChangeList::contains(SiteFolder folder, const QString &indexName) const
{
    return m_names[int(folder)].contains(indexName);
}

// A duplicate is ignored, so the order stays that of the first add; the hash to bool serves only
// as a set.
void ChangeList::add(SiteFolder folder, const QString &indexName)
{
    auto &names = m_names[int(folder)];
    if (names.contains(indexName))
        return;
    names.insert(indexName, true);
    m_order[int(folder)].append(indexName);
}

qsizetype ChangeList::size() const
{
    qsizetype n = 0;
    for (const auto &names : m_order)
        n += names.size();
    return n;
}

// ---- comparison ---------------------------------------------------------------

ChangeIndex compareWithIndex(const SiteSnapshot &snapshot, const PublicationIndex *published,
                               const QDateTime &now)
{
    ChangeIndex result;
    // bElencoNuovo marks a comparison made without any published index.
    result.bElencoNuovo = published == nullptr;
    // A file stamped within the last second before now, or later, gets kUnsettledStamp. For
    // example, with now at 12:00:05.500, a file modified at 12:00:04.800 is at or after
    // 12:00:04.500 and counts as unsettled.
    const QDateTime unsettledFrom = now.addSecs(-1);
    for (int f = 0; f < kSiteFolderCount; ++f) {
        const auto folder = SiteFolder(f);
        for (const SiteFile &file : snapshot.in(folder)) {
            const QString name = Index_Name(file.name);
            const QString stamp = file.modified >= unsettledFrom ? kUnsettledStamp
                                                                 : indexDateText(file.modified);
            // pending collects every current file with its stamp, to be written to the index once
            // an upload is confirmed.
            result.pending.set(folder, name, stamp);
            const QString recorded = published ? published->dateOf(folder, name) : QString();
            // A file counts as changed when it was never recorded, when its stamp differs, or when
            // its record was unsettled. A file unsettled now also differs from any real recorded
            // stamp, so it is always listed.
            if (recorded.isNull() || recorded != stamp || recorded == kUnsettledStamp)
                result.changes.add(folder, name);
        }
    }
    return result;
}

namespace {

// The target the site's index was made for, as its record says; none without
// a record, or with a damaged one.
std::optional<PublicationTarget> recordedTarget(const QString &site)
{
    // No record file gives nullopt; a damaged one gives nullopt through fromBytes.
    if (!files::fileExists(site + kPublicationTargetFile))
        return std::nullopt;
    return PublicationTarget::fromBytes(files::readAllBytes(site + kPublicationTargetFile));
}

} // namespace

// Gives false when there is no index, or when a record exists but is damaged or made for another
// target; index is assigned only on true. An index with no record is accepted.
bool readPublicationIndex(const QString &siteFolder, const PublicationTarget &target, PublicationIndex &index)
{
    const QString site = files::withBackslash(siteFolder);
    if (!files::fileExists(site + kPublicationIndexFile))
        return false;
    if (files::fileExists(site + kPublicationTargetFile)) {
        const auto madeFor = recordedTarget(site);
        if (!madeFor || !madeFor->sameAs(target))
            return false;
    }
    index = PublicationIndex::parse(files::readAllText(site + kPublicationIndexFile));
    return true;
}

void writePublicationIndex(const QString &siteFolder, const PublicationIndex &index,
                           const PublicationTarget &target)
{
    const QString site = files::withBackslash(siteFolder);
    const QString indexPath = site + kPublicationIndexFile;
    // Everything new is written beside the old files first: a failure (a
    // full disk) leaves the index and its record as they were.
    files::StagedFiles staged;
    // The target record is rewritten only when it is missing, damaged or names another target.
    const auto madeFor = recordedTarget(site);
    const bool sameTarget = madeFor && madeFor->sameAs(target);
    if (!sameTarget)
        staged.write(site + kPublicationTargetFile, target.toBytes());
    staged.writeText(indexPath, index.text());
    // Then renames alone, the record before the index. The old index goes
    // first when it was made for another target: at no moment does an index
    // stand under a record that is not its own.
    if (!sameTarget && files::fileExists(indexPath))
        files::deleteFile(indexPath);
    staged.commit();
}

// Deletes in the order index, change list, target record, skipping files that are absent.
void removePublicationIndex(const QString &siteFolder)
{
    const QString site = files::withBackslash(siteFolder);
    // The target last: an index left without it would count as the current account's.
    for (const QString &name : {kPublicationIndexFile, kChangeListFile, kPublicationTargetFile})
        if (files::fileExists(site + name))
            files::deleteFile(site + name);
}

ChangeIndex Build_Change_Index(const QString &siteFolder, const PublicationTarget &target,
                               const SnapshotSource &snapshot, const Clock &clock)
{
    // The old change list is deleted first. The current index is then compared with a snapshot
    // taken at the clock's time, and the new change list is written whether or not an index was
    // found.
    const QString site = files::withBackslash(siteFolder);
    const QString changePath = site + kChangeListFile;
    if (files::fileExists(changePath))
        files::deleteFile(changePath);
    PublicationIndex published;
    const bool hasIndex = readPublicationIndex(site, target, published);
    ChangeIndex result = compareWithIndex(snapshot(site), hasIndex ? &published : nullptr, clock());
    files::writeText(changePath, result.changes.text());
    return result;
}

// Only names in pending survive, so files gone from the site drop out. A confirmed file gets its
// new stamp, and an unconfirmed one keeps its previous stamp if it had one. A file with neither is
// left out, so the next comparison lists it again.
PublicationIndex indexAfterUpload(const PublicationIndex *previous, const PublicationIndex &pending,
                                    const ChangeList &confirmed)
{
    PublicationIndex index;
    for (int f = 0; f < kSiteFolderCount; ++f) {
        const auto folder = SiteFolder(f);
        for (const QString &name : pending.names(folder)) {
            if (confirmed.contains(folder, name)) {
                index.set(folder, name, pending.dateOf(folder, name));
            } else if (previous) {
                const QString old = previous->dateOf(folder, name);
                if (!old.isNull())
                    index.set(folder, name, old);
            }
        }
    }
    return index;
}

} // namespace veld
