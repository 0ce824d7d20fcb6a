/*
 * Builds a web-ready copy of a website folder, either a release folder or a staging copy for
 * publishing, and turns its scripts into their exported form. writeExportCopy checks for name
 * clashes, clears leftovers, makes a work folder beside the target and runs writeCopy for at most
 * two passes. It then normalises the copied names and only then puts the work folder in the
 * target's place, so a failure leaves any earlier copy untouched. writeCopy copies the top-level
 * files, rewriting pages, then the media folders, then converts style sheets and four known
 * scripts. makeStagingCopy builds the change index first.
 */
#include "transfer/staging_copy.h"

#include "common/access_codes.h"
#include "common/folder_ops.h"
#include "common/site_pass_check.h"
#include "menus/menu_files.h"
#include "platform/files/file_error.h"
#include "platform/files/install_root.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "platform/surface/page_writer.h"
#include "services/access_file.h"
#include "services/script_data_block.h"
#include "transfer/font_families.h"

#include <QSet>

#include <stdexcept>

namespace veld {

namespace sd = veld::scriptdata;

namespace {

const QString kAccessFile = QStringLiteral("Access.js");
const QString kSearchFile = QStringLiteral("SearchEngine.js");
const QString kMenuItemsFile = QStringLiteral("menu_items.js");
const QString kVerticalMenuFile = QStringLiteral("menuitem.js");

// A failure of one file, with the file's name for the message.
struct ExportFailure {
    QString file;
    QString reason;
};

// Finds the entry for key and record index, and returns its value up to the next CR with every
// double quote dropped. A missing entry, or a value with no CR after it, throws runtime_error
// naming what and index; writeCopy turns that into an ExportFailure.
QString entryValue(const QString &text, const QString &key, int index, const QString &what)
{
    const QString prefix = sd::entryPrefix(key, index);
    const qsizetype at = text.indexOf(prefix);
    if (at < 0)
        throw std::runtime_error(QStringLiteral("the %1 of record %2 is missing")
                                     .arg(what)
                                     .arg(index)
                                     .toStdString());
    const qsizetype valueAt = at + prefix.size();
    const qsizetype cr = text.indexOf(u'\r', valueAt);
    if (cr < 0)
        throw std::runtime_error(QStringLiteral("the %1 of record %2 is cut short")
                                     .arg(what)
                                     .arg(index)
                                     .toStdString());
    QString value = text.mid(valueAt, cr - valueAt);
    value.remove(u'"');
    return value;
}

QString withBlanksAsDashes(QString text)
{
    return text.replace(u' ', u'-');
}

void progressAt(const ExportRun &run, int value)
{
    if (run.progress)
        run.progress(value);
}

void ensureFolder(const QString &path)
{
    if (!files::folderExists(path))
        files::makeFolder(path);
}

// The conversion runs before the write, so a conversion that throws leaves the file on disk as it
// was.
void convertScript(const QString &path, const std::function<QString(const QString &)> &convert)
{
    const QString text = files::readAllText(path);
    files::writeText(path, convert(text));
}

// One pass of the copy; throws ExportFailure.
void writeCopy(const ExportRun &run, const QString &site, const QString &target,
               QHash<QString, QString> &sourceOf)
{
    // A full copy takes every file. An update takes only files the change list records under their
    // index names, blanks as "-", and with no change list it takes none.
    const auto takes = [&](SiteFolder folder, const QString &name) {
        return !run.variant.updateOnly || (run.changes && run.changes->contains(folder, Index_Name(name)));
    };
    QString current;
    try {
        ExportPageContext context{site, run.siteName, {}};
        // External HTML blocks are looked for among the website's own img files, not the copy's,
        // and handed to every page conversion through the context.
        if (run.variant.externalHtmlBlocks) {
            for (const QString &name : exportListing(site, SiteFolder::Img))
                if (name.contains(QStringLiteral("External_HTML_")))
                    context.blockFiles.append(name);
        }
        const QStringList topFiles = exportListing(site, SiteFolder::Top);
        files::FolderCopy top(site, target);
        for (const QString &name : topFiles) {
            // Progress stays at step 6 through the top-level files and is reported for each listed
            // file, taken or not.
            progressAt(run, 6);
            if (!takes(SiteFolder::Top, name))
                continue;
            current = name;
            bool isProtected = false;
            const QString targetName = exportTargetName(name, &isProtected);
            // Records which index name each copied name came from; writeExportCopy hands this map
            // back in the outcome.
            sourceOf.insert(targetName, Index_Name(name));
            // Only pages are rewritten; every other top-level file is copied under its target name
            // as it is.
            if (!isExportPage(targetName)) {
                top.copy(name, targetName, true);
                continue;
            }
            const QString page = top.readText(name);
            top.writeText(targetName, surface::withReferencesOutsideCodePage(
                                          exportPageText(page, targetName, isProtected, run.variant, context)));
        }
        // Cleared so that a failure while making the folders is named by the FileError's own path.
        current.clear();
        // media is made before its three subfolders, which siteFolderPath places below it; this
        // happens even on an update that copies no media.
        ensureFolder(target + QStringLiteral("media"));
        for (int f = 1; f < kSiteFolderCount; ++f)
            ensureFolder(target + siteFolderPath(SiteFolder(f)));
        progressAt(run, 7);
        for (const auto folder : {SiteFolder::Img, SiteFolder::Audio, SiteFolder::Video}) {
            const QString sub = siteFolderPath(folder) + u'\\';
            files::FolderCopy media(site + sub, target + sub);
            for (const QString &name : exportListing(site, folder)) {
                if (!takes(folder, name))
                    continue;
                // current carries the subfolder, so a failure names the file below the website,
                // such as "media\img\photo.jpg".
                current = sub + name;
                media.copy(name, name, true);
            }
        }
        const QString img = target + QStringLiteral("media\\img\\");
        // The copy's media\img as copied; a script is converted only when copied
        // under exactly its own name.
        const QStringList imgFiles = files::list(img);
        const auto copiedScript = [&](const QString &name) { return imgFiles.contains(name); };
        for (const QString &name : imgFiles) {
            // Style sheets are matched without regard to case and written back only when the
            // font-family change alters them.
            if (!name.endsWith(QStringLiteral(".css"), Qt::CaseInsensitive))
                continue;
            current = QStringLiteral("media\\img\\") + name;
            const QString css = files::readAllText(img + name);
            const QString named = styleSheetWithGenericFontFamilies(css);
            if (named != css)
                files::writeAllText(img + name, named);
        }
        // On an update, a script unchanged since the last publication is not in the copy, and so
        // is left unconverted here.
        if (copiedScript(kAccessFile)) {
            progressAt(run, 8);
            current = QStringLiteral("media\\img\\") + kAccessFile;
            convertScript(img + kAccessFile, exportAccessScript);
        }
        if (copiedScript(kSearchFile)) {
            progressAt(run, 8);
            current = QStringLiteral("media\\img\\") + kSearchFile;
            convertScript(img + kSearchFile, [&](const QString &text) {
                return exportSearchScript(text, run.variant.searchFileCodes);
            });
        }
        if (copiedScript(kMenuItemsFile)) {
            progressAt(run, 8);
            current = QStringLiteral("media\\img\\") + kMenuItemsFile;
            // Given the full top-level listing, not only the files taken, so menu links to pages
            // unchanged since the last publication are renamed too.
            convertScript(img + kMenuItemsFile,
                          [&](const QString &text) { return exportMenuItems(text, topFiles); });
        }
        if (copiedScript(kVerticalMenuFile)) {
            progressAt(run, 8);
            current = QStringLiteral("media\\img\\") + kVerticalMenuFile;
            convertScript(img + kVerticalMenuFile, exportVerticalMenuItems);
        }
    } catch (const FileError &e) {
        // A FileError raised with no file in hand is named by its own path; any other exception
        // keeps current, which may be empty.
        throw ExportFailure{current.isEmpty() ? files::fileNameOf(e.path()) : current, files::failureCause(e)};
    } catch (const std::exception &e) {
        throw ExportFailure{current, QString::fromStdString(e.what())};
    }
}

// Two files of one folder of the website that the copy would store under one
// name (the kind codes of pages dropped, blanks made "-"): one would overwrite
// the other, and the pages' links could no longer tell them apart.
QString nameClash(const QString &site)
{
    for (int f = 0; f < kSiteFolderCount; ++f) {
        const auto folder = SiteFolder(f);
        const QString sub = siteFolderPath(folder);
        QHash<QString, QString> byTarget;
        for (const QString &name : exportListing(site, folder)) {
            // Top-level names go through exportTargetName, which drops the page kind codes; media
            // names only have blanks made "-". For example "a b.jpg" and "a-b.jpg" in img would
            // both become "a-b.jpg".
            const QString target = folder == SiteFolder::Top ? exportTargetName(name) : withBlanksAsDashes(name);
            const auto other = byTarget.constFind(target);
            if (other == byTarget.constEnd()) {
                byTarget.insert(target, name);
                continue;
            }
            const QString where = sub.isEmpty() ? QString() : sub + u'\\';
            // Only the first clash found is reported.
            return QStringLiteral("'%1' and '%2' would both become '%3' in the copy. Rename one of them and export again.")
                .arg(where + *other, where + name, where + target);
        }
    }
    return {};
}

QString failureText(const QString &target, const ExportFailure &failure)
{
    QString text = QStringLiteral("The copy of the Website could not be completed in '") + target
        + QStringLiteral("'.");
    // With a file, the second line reads "file: reason"; with only a reason, the reason alone;
    // with neither, only the first sentence remains.
    if (!failure.file.isEmpty())
        text += QStringLiteral("\r\n") + failure.file + QStringLiteral(": ") + failure.reason;
    else if (!failure.reason.isEmpty())
        text += QStringLiteral("\r\n") + failure.reason;
    return text;
}

} // namespace

QString exportAccessScript(const QString &source)
{
    const QString closing = QStringLiteral("// a qui");
    if (!sd::hasMarkers(source, closing))
        throw std::runtime_error("the markers of its data block are missing");
    // A script with markers but no count line holds no records and is returned as it is.
    if (!source.contains(QString::fromLatin1(sd::kCountPrefix)))
        return source;
    const std::optional<int> count = sd::readCount(source);
    // The count must lie between 0 and 32767; a count of 0 still goes through the unescaping,
    // trimming and login-script steps below.
    if (!count || *count < 0 || *count > 32767)
        throw std::runtime_error("its count of records is not a number");
    // Names and ids with characters outside the code page are coded whole.
    QString text = access::unescapeOutsideCodePage(source);
    for (int i = 1; i <= *count; ++i) {
        QString page = entryValue(text, QStringLiteral("Link"), i, QStringLiteral("page"));
        // For example, a value "_0_my page.htm" gives page "my page.htm" and shortName "my-page".
        page.remove(QStringLiteral("_0_"));
        if (page.isEmpty())
            throw std::runtime_error(QStringLiteral("the page of record %1 is empty").arg(i).toStdString());
        const QString shortName = withBlanksAsDashes(QString(page).remove(QStringLiteral(".htm")));
        // Every occurrence of the page name in the whole text is replaced, not just this record's,
        // so a link entry stored as "_0_" plus the page becomes "_0_" plus the short name: the
        // form the next replace looks for.
        text.replace(page, shortName);
        const QString linkPrefix = sd::entryPrefix(QStringLiteral("Link"), i);
        text.replace(linkPrefix + QStringLiteral("_0_") + shortName,
                     linkPrefix + encodeAccessLink(shortName));

        const QString userPrefix = sd::entryPrefix(QStringLiteral("Utente"), i);
        const QString user = entryValue(text, QStringLiteral("Utente"), i, QStringLiteral("user id"));
        text.replace(userPrefix + user, userPrefix + encodeAccessUser(user));

        const QString pwPrefix = sd::entryPrefix(QStringLiteral("Pw"), i);
        const QString pw = entryValue(text, QStringLiteral("Pw"), i, QStringLiteral("password"));
        text.replace(pwPrefix + pw, pwPrefix + encodeAccessPw(pw));
    }
    // Text after the closing marker is dropped, and the kept part is escaped back before the login
    // script is appended.
    const qsizetype end = text.indexOf(closing);
    return access::escapeOutsideCodePage(text.left(end + closing.size())) + kExportLoginScript;
}

QString exportSearchScript(const QString &source, const QStringList &codes)
{
    QString text = source;
    QSet<QString> seen;
    const QString entry = QStringLiteral("Perc [");
    // Replacing a blank with "-" keeps the text's length, so the search can go on from s + 1 in
    // the changed text.
    for (qsizetype s = text.indexOf(entry); s >= 0; s = text.indexOf(entry, s + 1)) {
        const qsizetype quote = text.indexOf(u'"', s);
        const qsizetype end = text.indexOf(QStringLiteral(".htm\""), s);
        if (quote < 0 || end < 0 || end < quote)
            throw std::runtime_error("a page of the search index lacks its \".htm\"");
        // The page runs from after the first quote up to and including ".htm": `Perc [1] = "my
        // page.htm"` gives "my page.htm".
        QString page = text.mid(quote + 1, end + 4 - quote - 1);
        page.remove(u'\r');
        // seen makes each distinct page name replace its occurrences across the text only once.
        if (page.contains(u' ') && !seen.contains(page)) {
            seen.insert(page);
            text.replace(page, withBlanksAsDashes(page));
        }
    }
    for (const QString &code : codes)
        text.remove(code);
    return text;
}

QString exportMenuItems(const QString &source, const QStringList &siteFiles)
{
    // Only names with blanks need renaming; both sides of each replace go through menuTextForFile,
    // so they match the script's own text.
    QString text = source;
    // The script names files as its text holds them ("\u017c" for "ż").
    for (const QString &name : siteFiles)
        if (name.contains(u' '))
            text.replace(menuTextForFile(name), menuTextForFile(withBlanksAsDashes(name)));
    // Every page loses its kind code, as its file does.
    for (const char *code : {"_4_", "_2_", "_0_", "_3_", "_x_", "_y_"})
        text.remove(QString::fromLatin1(code));
    return text;
}

QString exportVerticalMenuItems(const QString &source)
{
    // A link entry: name[i] = new Array("L","caption","tip","target");
    static const QString linkKind = QStringLiteral("new Array(\"L\",");
    static const QString end = QStringLiteral("\");");
    // Split and rejoined on CR LF, so the line ends of the script come back as they were.
    QStringList lines = source.split(QStringLiteral("\r\n"));
    for (QString &line : lines) {
        if (!line.contains(linkKind) || !line.endsWith(end))
            continue;
        // The value is the last quoted field, from after the last ',"' to before the closing
        // '");': `x = new Array("L","Home","tip","index.htm");` gives "index.htm".
        const qsizetype valueAt = line.lastIndexOf(QStringLiteral(",\"")) + 2;
        const qsizetype valueEnd = line.size() - end.size();
        // valueAt below 2 means no ',"' was found (lastIndexOf gave -1); a start past valueEnd
        // means that ',"' overlaps the closing.
        if (valueAt < 2 || valueAt > valueEnd)
            continue;
        const QString target = line.mid(valueAt, valueEnd - valueAt);
        if (target.contains(u':'))
            continue; // an outside address
        // Only the last field is renamed, with the same exportTargetName as the copied files, so
        // the link names the file the copy writes.
        line = line.left(valueAt) + exportTargetName(target) + end;
    }
    return lines.join(QStringLiteral("\r\n"));
}

ExportOutcome writeExportCopy(const ExportRun &run)
{
    ExportOutcome outcome;
    // With no website folder, the default outcome returns without touching the disk.
    if (run.siteFolder.isEmpty())
        return outcome;
    const QString site = files::withBackslash(run.siteFolder);
    const QString target = run.target;
    const QString targetPath = files::withBackslash(target);
    // The copy is made aside and takes the folder's place only once complete:
    // until then an earlier copy there stays as it was.
    const bool hadCopy = files::isLink(target)
        || (files::folderExists(targetPath)
            && !(files::list(targetPath, files::ListKind::AllFiles).isEmpty()
                 && files::list(targetPath, files::ListKind::Folders).isEmpty()));
    // hadCopy counts a link at the target, or a folder holding any file or subfolder; only then
    // does a failure message add that the earlier copy was kept.
    const auto failed = [&](const ExportFailure &failure) {
        QString text = failureText(target, failure);
        if (hadCopy)
            text += QStringLiteral("\r\nThe earlier copy in that folder was left as it was.");
        return text;
    };
    QString work;
    try {
        // A name clash is reported before anything is cleared or created, so the disk is left as
        // it was.
        const QString clash = nameClash(site);
        if (!clash.isEmpty()) {
            outcome.failure = failed({QString(), clash});
            return outcome;
        }
        // What an earlier run cut short left beside the copy and in the website.
        clearWorkFoldersBeside(target);
        clearWebsiteLeftovers(site);
        // The work folder gets a free name beside the target; replaceFolderWith later puts it in
        // the target's place.
        work = freeFolderBeside(target);
        files::makeFolder(work);
    } catch (const FileError &e) {
        outcome.failure = failed({files::fileNameOf(target), files::failureCause(e)});
        return outcome;
    }
    const QString workPath = work + u'\\';
    // A failed copy goes whole, and never keeps the protected data in clear.
    const auto dropWork = [&] {
        // Access.js is deleted on its own first, and a failure to delete it is ignored, so the
        // folder removal that follows still runs.
        const QString access = workPath + QStringLiteral("media\\img\\") + kAccessFile;
        try {
            if (files::fileExists(access))
                files::deleteFile(access);
        } catch (const FileError &) {
        }
        QString removing = work;
        Remove_Project_Site_Folder(removing);
    };
    // At most two passes: a failed first pass is retried into the same work folder, with sourceOf
    // cleared so it holds only the last pass's names; a second failure drops the work folder.
    for (int attempt = 1;; ++attempt) {
        try {
            outcome.sourceOf.clear();
            writeCopy(run, site, workPath, outcome.sourceOf);
            break;
        } catch (const ExportFailure &failure) {
            if (attempt < 2)
                continue; // a fresh pass overwrites what the first one wrote
            dropWork();
            outcome.failure = failed(failure);
            return outcome;
        }
    }
    progressAt(run, 9);
    QString normalised = work;
    std::optional<FileError> normaliseFailure;
    // Names are normalised in the work folder before it replaces the target, so a failure here
    // also leaves the earlier copy in place.
    if (!Normalize_Site_Folder(normalised, true, &normaliseFailure)) {
        dropWork();
        const QString reason = QStringLiteral("The names of the copied files could not be made ready for the web");
        outcome.failure = failed({QString(), normaliseFailure ? reason + QStringLiteral(": ") + files::failureCause(*normaliseFailure)
                                                              : reason + u'.'});
        return outcome;
    }
    try {
        replaceFolderWith(target, work);
    } catch (const FileError &e) {
        dropWork();
        outcome.failure = failed({files::fileNameOf(target), files::failureCause(e)});
        return outcome;
    }
    outcome.ok = true;
    // outcome.folder carries the target with its trailing backslash.
    outcome.folder = targetPath;
    return outcome;
}

QString exportLeftOutNote(const QString &siteFolder)
{
    return outsideLinksNote(exportLeftOut(siteFolder));
}

QString exportLeftOutParagraph(const QString &siteFolder)
{
    const QString note = exportLeftOutNote(siteFolder);
    // An empty note stays empty; otherwise the note follows a blank line, ready to append to a
    // message.
    return note.isEmpty() ? note : QStringLiteral("\r\n\r\n") + note;
}

QString stagingCopyPath(const QString &websiteName, bool update)
{
    // Update and full staging copies get separate folders: "My Site" for an update gives
    // Install_Root + "FTPMy_Site", and a full one gives Install_Root + "FTP_TOTALMy_Site".
    return Install_Root + (update ? QStringLiteral("FTP") : QStringLiteral("FTP_TOTAL"))
        + QString(websiteName).replace(u' ', u'_');
}

QString releaseFolderPath(const QString &websiteName)
{
    // When kVantomarFolder exists, it is used without its last character, otherwise a fixed
    // folder; "My Site" then becomes root + "\FTP_My_Site".
    const QString root = files::folderExists(kVantomarFolder) ? kVantomarFolder.chopped(1)
                                                              : QStringLiteral("C:\\Documenti");
    return root + QStringLiteral("\\FTP_") + QString(websiteName).replace(u' ', u'_');
}

ExportOutcome writeReleaseFolder(const QString &siteFolder, const QString &releaseName,
                                   const QString &siteName, const std::function<void(int)> &progress)
{
    ExportRun run;
    run.siteFolder = siteFolder;
    run.siteName = siteName;
    run.target = releaseFolderPath(releaseName);
    run.variant = ExportVariant::releaseFolder();
    run.progress = progress;
    return writeExportCopy(run);
}

ExportOutcome makeStagingCopy(const QString &siteFolder, const QString &websiteName, bool update,
                                const PublicationTarget &target, ChangeIndex &pending,
                                const std::function<void(int)> &progress)
{
    ExportOutcome outcome;
    if (siteFolder.isEmpty())
        return outcome;
    try {
        // The change index comes first, so a failure here leaves the earlier staging copy in
        // place; pending is filled for the caller either way the copy ends.
        pending = Build_Change_Index(siteFolder, target);
    } catch (const FileError &e) {
        outcome.failure = QStringLiteral("The list of changed files could not be made.\r\n")
            + files::fileNameOf(e.path()) + QStringLiteral(": ") + e.description();
        return outcome;
    }
    ExportRun run;
    run.siteFolder = siteFolder;
    run.siteName = websiteName;
    run.target = stagingCopyPath(websiteName, update);
    // The earlier staging copy is of no use any more: its room goes to the new one.
    QString earlier = run.target;
    Remove_Project_Site_Folder(earlier);
    run.variant = ExportVariant::publishing(update);
    // run.changes points into the caller's pending, which outlives the call; a variant with
    // updateOnly copies only the files this list holds.
    run.changes = &pending.changes;
    run.progress = progress;
    return writeExportCopy(run);
}

} // namespace veld
