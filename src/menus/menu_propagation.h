#pragma once

#include <QString>
#include <QStringList>

// The cascade menu carried to every page of the open website.
namespace veld {

// Whether the menu pass takes a file of the website folder: ".htm" page copies
// other than the models, external pages, popups and editing twins.
bool isMenuPageCopy(const QString &name);

// Converts the menu placeholder in the published copy of every page of the
// open website (move mode: the old block removed first). A copy without a
// placeholder is made again from its editing twin and converted once more.
// Answers the files that could not be converted (also told to the user).
QStringList Propagate_Menu_Conversion(bool bMuovi);

} // namespace veld
