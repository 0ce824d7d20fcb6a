#pragma once

#include <QString>
#include <QStringList>

// How a top-level file of a website becomes a file of an exported copy: which
// files go, under which name, and how a page's text is rewritten to work
// outside the editor. Three exports share it (the staging copies of publishing,
// the release folder for any FTP program, the website inside a CD image); what
// differs between them is an ExportVariant.
namespace veld {

enum class ExportKind { Publishing, ReleaseFolder, CdImage };

struct ExportVariant {
    ExportKind kind = ExportKind::Publishing;
    bool updateOnly = false;        // only files of the change list (publishing's update copy)
    bool homeMarkerBlock = true;    // index.htm gets the hidden marker block
    QString markerWord;             // its word
    int lastKindCode = 100;         // "_1_" to "_<n>_" are removed
    bool popupCodeBeforeLinks = false; // "_x_" removed before the link pass
    bool externalHtmlBlocks = true; // blocks of the user's own HTML put in place (every copy for visitors)
    bool pathsTwice = false;        // install and website paths cut again at the end
    QStringList searchFileCodes;    // codes removed from SearchEngine.js

    static ExportVariant publishing(bool updateOnly);
    static ExportVariant releaseFolder();
    static ExportVariant cdImage();
};

// The marker words (settings, with their defaults).
QString publishingMarkerWord();
QString releaseMarkerWord();

// The exported name of a top-level file: blanks as "-", a leading kind code
// ("_4_", "_0_", "_x_"...) dropped. isProtected tells a protected page.
QString exportTargetName(const QString &sourceName, bool *isProtected = nullptr);
// Whether the file's text is rewritten (pages) or copied as it is.
bool isExportPage(const QString &targetName);

// What the page rewrite needs of the website.
struct ExportPageContext {
    QString siteFolder;          // Windows form, with "\"
    QString siteName;            // as the editor shows it
    QStringList blockFiles;      // names in media\img holding "External_HTML_", listing order
};

// The page text rewritten for the copy (without the line end of the write).
// External HTML blocks are read from the website (FileError when one cannot be
// read); a block number that is no number throws std::invalid_argument.
QString exportPageText(const QString &text, const QString &targetName, bool isProtected,
                         const ExportVariant &variant, const ExportPageContext &context);

// A page's links to pages of the website, mapped as the files are named:
// blanks as "-", a leading kind code dropped (mail addresses untouched).
QString exportLinkValue(const QString &value);

// The script that a protected page gets after its title.
extern const QString kProtectedPageRedirectScript;
// The login functions appended to an exported Access.js.
extern const QString kExportLoginScript;

} // namespace veld
