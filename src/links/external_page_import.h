#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace veld::files {
class StagedFiles;
}

// Import of an outside web page as a page of the open website: the page and the
// files it references inside its own folder tree are copied in, the references
// follow the copies, and nothing already in the website is overwritten.
namespace veld {

// Where a reference of an outside page leads: a file inside the page's folder
// tree (Windows form), or nothing (an absolute address, a path that leaves the
// tree, a reference to no file). `base` is the folder of the file that holds the
// reference, `root` the folder the import may read from (both with "\").
QString importReferenceSource(const QString &reference, const QString &base, const QString &root);

// A name for a copied file: blanks and the characters file names or addresses
// cannot hold become "-".
QString importCleanName(const QString &fileName);

struct ImportResult {
    QString text;        // the page text with its references rewritten
    QStringList failed;  // references whose file could not be copied (left as they were)
};

// Rewrites the references of an outside page's text: src and background values
// (a page in a frame becomes the website's blank page), style sheets of LINK
// tags and url(...) in styles. Each file is copied once into the website's
// media\img under a free name. `sourceFolder` is the page's folder, `siteFolder`
// the website folder (both with "\"). Progress: called with (done, total).
// The copies are staged in change, when given, for the caller to put in place
// with the page; else they are put in place before the answer. A copy that
// cannot be written (a full disk) throws FileError, nothing then copied.
ImportResult importPageReferences(const QString &text, const QString &sourceFolder,
                                    const QString &siteFolder,
                                    const std::function<void(int, int)> &progress = {},
                                    files::StagedFiles *change = nullptr);

// The text of an outside page's file: UTF-8 when its bytes are UTF-8 holding
// more than plain ASCII, else the system's code page.
QString importPageText(const QByteArray &bytes);
// The page text as the website stores it (the system's code page): characters
// the code page lacks become character references and a UTF-8 charset
// declaration names the code page.
QString importStoredText(const QString &text);

// The name of the imported page's editing twin for the chosen file, asking for
// a new name while one is taken; "" when the user gave up on a taken name.
// cancelled is set when a rename dialog was cancelled.
QString importPageName(const QString &fileName, bool *cancelled = nullptr);

// Insert > External Web Page (and the site tree's New > External Web Page).
void mnu_web_esterna_Click();

} // namespace veld
