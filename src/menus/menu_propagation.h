#pragma once

#include <QString>
#include <QStringList>

// The cascade menu carried to every page of the open website.
namespace veld {

// Whether the menu pass takes a file of the website folder: ".htm" page copies
// other than the models, external pages, popups and editing twins.
bool isMenuPageCopy(const QString &name);

class SitePass;

// Converts the menu placeholder in the published copy of every page of the
// open website (move mode: the old block removed first), with only: of these
// copies alone. A copy without a placeholder is made again from its editing
// twin and converted once more. The converted copies are written all or none.
// Answers the files that could not be converted (also told to the user).
QStringList Propagate_Menu_Conversion(bool bMuovi, const QStringList &only = {});

// The same conversion on the page copies of a site-wide pass, in memory, so
// that the menu reaches the pages in the same change as its placeholder. The
// open page's copy is left to its save. Answers the copies whose conversion
// came out empty (for Propagate_Menu_Conversion to make again from their twins).
QStringList convertMenuInPass(SitePass &pass, bool bMuovi);
// The same with the menu's font style given (the settings not yet in place).
QStringList convertMenuInPass(SitePass &pass, bool bMuovi, const QString &fontStyle);

} // namespace veld
