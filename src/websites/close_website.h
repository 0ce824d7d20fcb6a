#pragma once

#include <QStringList>

// How a website stops being open: Delete Website, the return of the main
// window to its no-website state, and the closing of the program. Also the
// File menu's state, worked out each time it opens.
namespace veld {

// Every request to close the main window. Either sets Cancel (the user chose
// to link unlinked pages now) or ends the program.
void Form_QueryUnload(bool &Cancel, int UnloadMode);
void Erase_Proj_Click();
void Close_Website_View();
void Gestione_File_Click();
void mnu_elimina_modello_Click();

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

// The External HTML block key of a loaded page's file name.
QString externalHtmlPageKey(const QString &fileName);

} // namespace veld
