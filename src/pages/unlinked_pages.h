#pragma once

#include <QStringList>

// The pages of the open website that no page links to, checked when a website
// is closed and before it is published.
namespace veld {

// The published copies of a website folder's top level that the closing checks
// for links: ordinary, photo-show, popup and external pages; protected pages,
// editing twins, models and the home page are left out.
bool isLinkCandidate(const QString &fileName);

// Deletes the logs an outside FTP program leaves (WS_FTP.LOG) in a website
// folder and its media folders; one that will not go is left.
void removeFtpLogs(const QString &siteFolder);

// The candidates of the open website that no page links to, as the linking
// dialog shows them (kind codes removed). Works through the main window's lstLink.
QStringList unlinkedPages();

// Offers to link the pages now ("List of Pages to Link"). True when the user
// accepted: the Go to Page command has run and the caller stops.
bool offerPageLinks(const QStringList &unlinked);

} // namespace veld
