#include "editor/command_stand_ins.h"

#include "editor/mode_toolbar.h"

namespace veld::standin {

QString Set_Element_Position_Html(QString &html, QString &left, QString &top, const QString &tag)
{
    // The photo-show picture is the named SPAN "slide": the same read and write.
    return Set_Named_Element_Position_Html(html, left, top, tag, QStringLiteral("slide"));
}

} // namespace veld::standin
