#pragma once

#include <QString>

// Snippet texts of the main window's hidden template boxes that the page
// conversions use. They are data: byte-exact, with their CR LF line ends.
namespace veld {

// The Flash player object: OBJECT with its PARAMs and a nested EMBED (30 lines).
extern const QString TAG_FLASH;
// Attribute tail of the video and sound EMBED (4 lines, the last closes the tag).
extern const QString TAG_MOV;
// The clock script that replaces the date-and-time placeholder (71 lines).
extern const QString txtScriptOrologio;

// Host of the Flash cabinet address in TAG_FLASH; the video conversion uses it
// to pass by Flash objects already made.
extern const QString kFlashCabinetHost;

} // namespace veld
