#include "common/caption_help.h"

#include "common/help.h"
#include "common/shared_state.h"

namespace veld {

const char *Caption_Help_Page(CaptionHelpTable table, const QString &caption)
{
    for (const CaptionHelp &h : table) {
        if (caption == QLatin1String(h.caption))
            return h.page;
    }
    return nullptr;
}

void Show_Caption_Help(CaptionHelpTable table, const QString &caption)
{
    if (const char *page = Caption_Help_Page(table, caption))
        Show_Help(sPercorsoCD + QLatin1String(page), QStringLiteral("Help - ") + caption,
                  QStringLiteral("False"));
}

QString Caption_Help_Tip(CaptionHelpTable table, const QString &caption)
{
    if (!Caption_Help_Page(table, caption))
        return {};
    return QStringLiteral("Help ") + caption;
}

} // namespace veld
