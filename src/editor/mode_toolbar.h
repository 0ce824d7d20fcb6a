#pragma once

#include <QString>

// The second half of the toolbar's display update: the command buttons by mode,
// page kind and selection, and the position dialog of the photo-show elements.
namespace veld {

// Buttons 15 to 32 by the editing mode, the page and the link and lock status;
// selecting the photo-show picture or one of its arrows opens Image Position.
void AGG_Browse_mode();

// The LEFT and TOP style values of the first SPAN fragment ("<SPAN" .. "</SPAN>")
// that holds "name=" + name and "<IMG". With left and top both empty: a read,
// html comes back unchanged and left/top receive the values. Otherwise a write:
// the fragment's values are replaced by left and top. No such fragment: html,
// left and top stay as they are. Only the tag "SPAN" is handled.
QString Set_Named_Element_Position_Html(QString &html, QString &left, QString &top,
                                        const QString &tag, const QString &name);

} // namespace veld
