#pragma once

#include <QString>

// Snippet texts of the main window's hidden template boxes that the page
// conversions use. They are data: byte-exact, with their CR LF line ends.
namespace veld {

// The picture template of the picture, logo, e-mail, download and own-HTML
// inserts (4 lines): its dummy picture path, "LEFT: 238px", "TOP: 108px",
// "Z-INDEX: 100" and "<IMG" are the markers an insert replaces.
extern const QString TAG_IMG;
// The text-field template (4 lines), also the text of the e-mail and download links.
extern const QString TAG_TESTO;
// The dummy picture path of TAG_IMG.
extern const QString kTagImgDummyPath;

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
