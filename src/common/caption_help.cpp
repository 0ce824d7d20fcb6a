/*
 * Looks up a dialog's caption by exact match in a table of caption and page pairs, and serves the
 * result three ways: the page itself, a help window opened on it, or a tooltip.
 */
#include "common/caption_help.h"

#include "common/help.h"
#include "common/shared_state.h"

namespace veld {

const char *captionHelpPage(CaptionHelpTable table, const QString &caption)
{
    // A linear scan where the first match wins, so a later row with the same caption is never
    // reached.
    for (const CaptionHelp &h : table) {
        if (caption == QLatin1String(h.caption))
            return h.page;
    }
    return nullptr;
}

void showCaptionHelp(CaptionHelpTable table, const QString &caption)
{
    if (const char *page = captionHelpPage(table, caption))
        Show_Help(sPercorsoCD + QLatin1String(page), QStringLiteral("Help - ") + caption,
                  QStringLiteral("False"));
}

QString captionHelpTip(CaptionHelpTable table, const QString &caption)
{
    if (!captionHelpPage(table, caption))
        return {};
    return QStringLiteral("Help ") + caption;
}

} // namespace veld
