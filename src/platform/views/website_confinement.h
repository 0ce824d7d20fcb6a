#pragma once

#include <QString>
#include <QUrl>

class QWebEnginePage;

namespace veld {

// Keeps every page the program shows inside its website. The website is a
// folder (host path); links inside it are followed, so a link that leads out
// of it counts as outside. What a page of it may reach on this computer: the
// files of that folder and of its sub-folders, never a folder itself (no
// listings). Pages of the web are not concerned, and reach no local file.

// The one rule: whether a page kept in websiteFolder may load, show or read
// url. Local addresses are file URLs and veld-file URLs; any address a page
// names goes through it, whoever asks (a picture, a frame, a script's read, a
// popup, a window's next page). An empty websiteFolder lets no local file in.
bool websiteMayReach(const QString &websiteFolder, const QUrl &url);

// The website a page the program itself shows belongs to: the folder that
// holds the page, links followed. "" for a web address, a folder or a page
// that is not there.
QString websiteOfPage(const QUrl &pageUrl);

// Whether url is the home page or another page of a website made by the
// program (a page file in a folder holding the home page's editing twin): the
// one kind of local page a visitor's link may lead to out of the website shown,
// as browsing into another website does.
bool isPageOfAWebsite(const QUrl &url);

// Whether url is a local address of this computer that names no file (a page
// renamed or deleted): shown as missing, not refused.
bool namesMissingLocalFile(const QUrl &url);
// The file (host path, links resolved) a site address (site_address.h) is
// answered with: one inside the website its host names, never a folder; ""
// for any other address.
QString fileServedAt(const QUrl &siteAddress);

// The site address a local address (file:, veld-file:) is shown under: in the
// website at websiteFolder, or when that is "" in that of the folder holding
// it. Any other address stays as it is.
QUrl servedAddress(const QUrl &url, const QString &websiteFolder = QString());

// Whether a page shown at pageUrl may load resourceUrl: the rule, for the
// website of that page.
bool pageMayLoad(const QUrl &pageUrl, const QUrl &resourceUrl);

// Keeps page (its own loads, its frames and every request they make) inside
// websiteFolder: whatever breaks the rule is refused quietly. Every web view
// that shows pages from disk applies it, popups too, so a window a page can
// reach shows only pages of the same website.
void confineLocalPages(QWebEnginePage *page, const QString &websiteFolder);

// Makes page a page that shows websites through their own door (site
// addresses): the file-access settings off, the program's schemes served, and
// no request for a file: address leaves it (a veld-file: address of a file of
// the website shown is asked at the website's door instead). It is kept in no
// website until setConfinedWebsite names one; that website is the one its
// main frame may show (what its pages may read, their door decides). A popup's
// page calls it once the engine handed the page over.
void showWebsitesIn(QWebEnginePage *page);

// The website a confined page is kept in; "" for a page not confined.
QString confinedWebsite(const QWebEnginePage *page);

// Moves a confined page into another website (the program showing a page of
// it); no effect on a page not confined.
void setConfinedWebsite(QWebEnginePage *page, const QString &websiteFolder);

} // namespace veld
