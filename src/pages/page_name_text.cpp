#include "pages/page_name_text.h"

#include "platform/surface/page_writer.h"

namespace veld {

QString pageTextForm(const QString &name)
{
    QString out;
    surface::appendEscapedText(out, name);
    return out;
}

bool isFileNameStart(QChar c)
{
    static const QString starts = QStringLiteral("\\/\"'=\u00A7\u00E7");
    return starts.contains(c);
}

} // namespace veld
