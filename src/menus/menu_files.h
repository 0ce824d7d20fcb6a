#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The cascade menu's files in a website's media\img folder: the settings file
// reference.js, the item block of menu_items.js and the filled style sheet
// vant.css, built from what the menu builder holds.
namespace veld {

namespace files {
class StagedFiles;
}

// One colour of the builder: the box's colour number, its HTML text
// ("#RRGGBB", "&000000" for black, "" for a transparent slot) and its number text.
struct MenuColour {
    qint64 backColor = 0;
    QString html;
    QString number;
};

struct MenuSubItem {
    QString caption;
    QString link; // page file name
};

// One top-level button: its caption, its own link (a page file name, or an
// outside address) and its sub-items in list order.
struct MenuButton {
    QString caption;
    QString link;
    QList<MenuSubItem> subItems;
};

struct MenuSettings {
    MenuColour normal, highlighted, textColour, textHighlighted, dividers, dividers1;
    bool dividers1Transparent = false, dividersTransparent = false;
    bool highlightedTransparent = false, normalTransparent = false;
    std::array<MenuButton, 8> buttons;
    QString height = QStringLiteral("20");
    QString fontName = QStringLiteral("Verdana");
    QString fontSize = QStringLiteral("11");
    QString fontStyle = QStringLiteral("Regular");
    QString picLocal1, picLocal2; // absolute paths inside the website, or ""
    bool withoutImages = false;   // "Button without images"
};

// The system folder's menu files, in the order they are copied into a website.
const QStringList &menuSystemFiles();
// Where the system folder keeps a menu file.
QString menuSystemFile(const QString &name);
// The marker of menu_items.js after which the item block goes.
inline const QString kMenuItemsMarker = QStringLiteral("/* Main Menu Group and Items */");

// The value of one reference.js setting: from the key (which ends in " = "),
// found at the start of a line only, to the end of its line, without CR. ""
// when the key is missing.
QString Get_Setting_Value(const QString &text, const QString &key);

// A caption or link as written into the menu files: the inside of a
// single-quoted script string, characters outside Windows-1252 as \uXXXX so the
// files keep them. menuTextFromFile reads it back.
QString menuTextForFile(const QString &text);
QString menuTextFromFile(const QString &text);

// The item block of menu_items.js: lines ending in a lone CR, one group per
// named button.
QString menuItemBlock(const std::array<MenuButton, 8> &buttons);
// The menu_items.js template with the block after its marker; unchanged when
// the template lacks the marker.
QString menuItemsScript(const QString &templ, const QString &block);

// The vant.css template filled; height is the checked button height in pixels.
// Without button pictures the rules show none.
QString fillVantCss(QString css, const MenuSettings &s, int height);
// The style sheet with the template's button picture slots that were not
// filled ("url(Immagine1)", "url(Immagine2)") made "none".
QString withoutButtonPictureSlots(QString css);

// The whole text of reference.js (each line ends with CR LF; the writer adds
// the last CR LF of the file).
QString referenceJsText(const MenuSettings &s);

// Stages the website's menu files in their order (the system folder's scripts
// and pictures, the filled vant.css and menu_items.js, then reference.js), and
// the media\img folder when it is missing. Throws FileError; nothing is in
// place until staged is committed.
void stageMenuFiles(files::StagedFiles &staged, const QString &siteFolder, const MenuSettings &s, int height);
// The menu files written all or none: a failure leaves every file as it was
// and throws FileError.
void writeMenuFiles(const QString &siteFolder, const MenuSettings &s, int height);

} // namespace veld
