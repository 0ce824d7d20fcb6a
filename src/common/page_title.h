#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// What the shared routines know of page files: a new page's name and title,
// the page name in the status bar, and whether another page links to a page.
namespace veld {

// A name as the page writer stores it: characters outside Windows-1252 as
// "&#N;" ("Łódź" is "&#321;ód&#378;"), the rest as they are.
QString pageTextForm(const QString &name);

// The text with each character outside Windows-1252 written by escape; the
// others stay as they are.
QString escapeOutsideCodePage(const QString &text, QString (*escape)(QChar));

// Finishes a page file just made from a model: the subject placeholder becomes
// the page's name and the title becomes "<website> - <page>" (siteName, the
// caption of the main window's Titolo). Rewrites the file with a line end; a
// read or write failure throws FileError.
void Set_Page_Title(const QString &pagePath, const QString &siteName);
// The same on a page text: pageName from the file name, siteName the website's.
QString pageTitleText(const QString &text, const QString &pageName, const QString &siteName);
// The page name of a page file name: without its first four and last four
// characters ("§_4_Products.htm" gives "Products").
QString pageNameOfFile(const QString &fileName);

// Whether a file name is a page's: it ends in ".htm" or ".html", in any letter
// case (imported pages keep the extension they came with).
bool isPageFileName(const QString &name);
// The name without that extension; any other name as it is.
QString withoutPageExtension(const QString &name);

// The status-panel text for a page file name: its name with its kind tag. A name
// that does not end with ".htm" gets it, the argument too.
QString pageStatusText(QString &nomeFile);

// Whether another published page of the open website links to the page (a
// published name such as "_4_Products.htm"), or the cascade menu names it.
// Any failure answers True, so a doubtful page is never called unlinked.
// siteName: the open website's name (links may name its folder).
bool Is_Page_Linked(const QString &pageName, const QString &siteName);

// One reading of the website's published pages for asking the same of many
// pages: each page is read once, so a pass over the site stays linear.
class PageLinkIndex {
public:
    PageLinkIndex(const QString &site, const QString &siteName);
    bool isLinked(const QString &pageName) const;

private:
    struct Ref {
        QString value; // what follows the link's opening quote, up to its closing one
        int source;    // index in m_sources
        bool operator<(const Ref &o) const { return value < o.value; }
    };
    // Values are decoded (character references, %-escapes) as a browser reads
    // them; lower lower-cases them after decoding.
    static void collect(const QString &text, const QString &marker, QChar close, int source,
                        bool lower, std::vector<Ref> &into);
    bool referenced(const std::vector<Ref> &refs, const QString &prefix, const QString &ownStem) const;

    QStringList m_sources; // the pages read, without ".htm"
    QList<int> m_failed;   // pages that could not be read
    std::vector<Ref> m_hrefs;  // lower-cased href values
    std::vector<Ref> m_popups; // popup page names of the opening scripts, as written
    QString m_menuText;
    QString m_relative; // "../<website>/" lower-cased
    bool m_noSite = false;
    bool m_broken = false;
};

} // namespace veld
