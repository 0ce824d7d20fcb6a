#include "pages/page_name_text.h"

#include "platform/surface/page_writer.h"

namespace veld {

QString Page_Text_Form(const QString &name)
{
    QString out;
    surface::appendEscapedText(out, name);
    return out;
}

bool Is_File_Name_Start(QChar c)
{
    static const QString starts = QStringLiteral("\\/\"'=\u00A7\u00E7");
    return starts.contains(c);
}

} // namespace veld
