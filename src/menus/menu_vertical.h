#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The vertical menu: its entries (up to three levels), the script file
// menuitem.js they become, the colours kept in buildmenu.js and vant.css, and
// the hook that makes a page draw the menu.
namespace veld {

// One entry of the editor's lists: the caption with its level prefix (none,
// "...." or "........"), the tool tip and the page it opens.
struct MenuEntry {
    QString caption;
    QString toolTip;
    QString link;
};

// 1, 2 or 3 by the caption's prefix (eight dots tested first).
int menuEntryLevel(const QString &caption);
// The caption without any "....".
QString menuCaptionText(const QString &caption);
// A page file name as the link box shows it: "_4_", "_2_", "_y_", "_0_" and ".htm" removed.
QString menuLinkDisplay(const QString &link);
// Whether entry i opens a submenu (the next entry is one level deeper).
bool menuEntryIsParent(const QList<MenuEntry> &entries, int i);
// The entries can be written: no top entry followed directly by a third-level
// one, and every leaf (the last entry included) has a link.
bool menuEntriesValid(const QList<MenuEntry> &entries);
// One level deeper / one level up for entry i; false when not allowed.
bool menuEntryDeeper(QList<MenuEntry> &entries, int i);
bool menuEntryHigher(QList<MenuEntry> &entries, int i);

// The text of menuitem.js: the arrays buildmenu.js draws. Captions, tool tips
// and links are written as JavaScript strings, every character beyond ASCII as
// a \u escape, so that names outside the code page survive the file.
QString menuItemJs(const QList<MenuEntry> &entries);
// One value as menuitem.js holds it between its quotes.
QString menuItemJsText(const QString &value);
// The values of one array line of menuitem.js ("L", caption, tool tip, link),
// unescaped; empty for any other line.
QStringList menuItemValues(const QString &line);

// The five colours: the HTML text ("#RRGGBB") and the colour number as decimal
// text of each slot; a slot with an empty number is left as the file has it.
struct MenuColours {
    QString normal, normalNumber;
    QString highlighted, highlightedNumber;
    QString topLine, topLineNumber;
    QString text, textNumber;
    QString textHighlighted, textHighlightedNumber;
};

// The keys the colours are written after.
inline const QString kBuildMenuKeys[] = {QStringLiteral("colorNormal = "), QStringLiteral("colorHighlighted = "),
                                         QStringLiteral("colorTopLine = "), QStringLiteral("colorBottomLine = ")};
inline const QString kMenuCssText = QStringLiteral("a.menu {text-decoration:none; color:");
inline const QString kMenuCssHover = QStringLiteral("a:hover {  font-family: Verdana, Helvetica, sans-serif; color:");

// The first of the colour declarations buildmenu.js lacks (with its ";" and
// its comment), "" when it has them all.
QString buildMenuMissingKey(const QString &script);
// buildmenu.js with the colour declarations of the slots that have a number.
QString setBuildMenuColours(const QString &script, const MenuColours &colours);
// vant.css with the text and hover colours of the slots that have a number; a
// sheet without the menu's two rules gets them.
QString setMenuCssColours(const QString &css, const MenuColours &colours);
// The colours as OK wrote them into buildmenu.js and vant.css.
MenuColours readMenuColours(const QString &script, const QString &css);

// The page hooked to the menu scripts: the style sheet and both scripts before
// its BODY tag, and the BODY drawing the menu when the page has loaded.
QString hookMenuScripts(const QString &html);
// Whether the page already holds the hook.
bool hasMenuHook(const QString &html);
// The picture that stands for the menu in the editor and becomes the DIV
// "menuHolder" in the published page.
QString menuHolderPicture(const QString &zIndex);

} // namespace veld
