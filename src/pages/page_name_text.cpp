/*
 * Tells which characters may stand right before a page file name.
 */
#include "pages/page_name_text.h"

namespace veld {

bool isFileNameStart(QChar c)
{
    static const QString starts = QStringLiteral("\\/\"'=\u00A7\u00E7");
    return starts.contains(c);
}

} // namespace veld
