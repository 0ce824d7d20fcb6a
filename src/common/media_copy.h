#pragma once

#include <QString>

namespace veld {

// Copies a chosen picture, sound, video or Flash file into the open website's
// media folder for its extension, under a cleaned-up lower-case name, and
// returns the copy's path. On failure it shows "Error in copy of file!!! Code:"
// with the reason and returns "".
QString Copy_Media_Into_Site(const QString &sourcePath);

} // namespace veld
