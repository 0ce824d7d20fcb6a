#pragma once

#include <QString>
#include <span>

// Dialogs that serve several commands pick their help page by their caption.
namespace veld {

struct CaptionHelp {
    const char *caption;
    const char *page; // after the CD folder, e.g. "/_HELP/_6_Pag NEW.htm"
};
using CaptionHelpTable = std::span<const CaptionHelp>;

// The caption's help page, nullptr when the table has none for it.
const char *captionHelpPage(CaptionHelpTable table, const QString &caption);

// What the "?" button and F1 do: the caption's page under "Help - " + caption,
// asked for explicitly; nothing when the caption has no page.
void showCaptionHelp(CaptionHelpTable table, const QString &caption);

// The "?" button's tooltip under that caption: "Help " + caption, empty when it has no page.
QString captionHelpTip(CaptionHelpTable table, const QString &caption);

} // namespace veld
