#pragma once

#include <QString>

// Stand-ins the editor keeps for routines of other modules that it calls
// before they are reachable from here.
namespace veld::standin {

// Page elements.
// The LEFT and TOP of the photo-show picture's SPAN ("name=slide"): read when
// left and top are both empty, else written.
QString Set_Element_Position_Html(QString &html, QString &left, QString &top, const QString &tag);

} // namespace veld::standin
