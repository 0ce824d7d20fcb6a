#pragma once

#include "transfer/export_conversion.h"
#include "transfer/publication_index.h"

#include <QHash>
#include <QString>

#include <functional>
#include <stdexcept>

// An exported copy of a website written into a folder of its own: its pages
// under their final names and rewritten, its media files, and its script data
// files converted (Access.js coded, the page names of SearchEngine.js and of
// both menus' item files as the copy names its files).
namespace veld {

struct ExportRun {
    QString siteFolder;                  // the website, Windows form
    QString siteName;                    // as the editor shows it
    QString target;                      // the copy's folder, Windows form, without "\"
    ExportVariant variant;
    const ChangeList *changes = nullptr; // what the update copy takes
    std::function<void(int)> progress;   // 6 pages, 7 media, 8 script files, 9 names; may pump
};

struct ExportOutcome {
    bool ok = false;
    QString folder;  // the copy, with "\"
    QString failure; // the message for the user: what failed, on which file
    // Top-level files of the copy: the name the publication index records each under.
    QHash<QString, QString> sourceOf;
};

// A copy that could not be completed, with the message for the user.
class ExportCopyError : public std::runtime_error {
public:
    explicit ExportCopyError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Writes the copy anew in a folder beside the target and normalises its
// names; only the complete copy takes the target's place, so a failed run
// leaves an earlier copy there as it was. A file that cannot be copied, read
// or written stops the run after one fresh retry; nothing of a failed copy
// stays behind (a clear Access.js least of all).
ExportOutcome writeExportCopy(const ExportRun &run);

// Access.js for an exported copy: user ids, passwords and protected page names
// coded, the login functions of the exported site appended after the data
// block. A file without records comes back as it is; a damaged one throws
// std::runtime_error saying what is wrong.
QString exportAccessScript(const QString &text);
// SearchEngine.js: the page names of its entries as the copy names its files.
QString exportSearchScript(const QString &text, const QStringList &codes);
// menu_items.js: the website's file names as the copy names them.
QString exportMenuItems(const QString &text, const QStringList &siteFiles);
// menuitem.js (the vertical menu): the page of each link entry as the copy
// names its file; captions, tips and outside addresses stay as they are.
QString exportVerticalMenuItems(const QString &text);

// The note naming what every export of the website leaves out as links
// leading outside it ("" when nothing); as a paragraph to end a message with.
QString exportLeftOutNote(const QString &siteFolder);
QString exportLeftOutParagraph(const QString &siteFolder);

// "C:\Vantomar_Folder\Vantomar\FTP" (update) or "...\FTP_TOTAL" (whole
// website) + the website's name with "_" for blanks, without "\".
QString stagingCopyPath(const QString &websiteName, bool update);

// One staging copy of publishing: the change index first, against what was
// published to target (its change list decides what the update copy takes),
// then the copy. pending receives the index to record once the upload is
// confirmed.
ExportOutcome makeStagingCopy(const QString &siteFolder, const QString &websiteName, bool update,
                                const PublicationTarget &target, ChangeIndex &pending,
                                const std::function<void(int)> &progress = {});

// The release folder for the user's own FTP program: "FTP_" + the website's
// name with "_" for blanks, in C:\Vantomar_Folder (C:\Documenti on a computer
// without it), without "\".
QString releaseFolderPath(const QString &websiteName);

// Writes the release folder named after releaseName anew, its pages written
// for the website siteName. A copy that failed leaves no half-made folder to
// be uploaded, and the last complete one as it was.
ExportOutcome writeReleaseFolder(const QString &siteFolder, const QString &releaseName,
                                   const QString &siteName,
                                   const std::function<void(int)> &progress = {});

} // namespace veld
