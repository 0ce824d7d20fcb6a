#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

// The decisions behind the menus, the toolbar and the right-click menu: what is
// enabled, checked or shown for a page kind, a selection and the editing
// surface's command status. Plain functions; the handlers apply the answers to
// the real menu items and toolbar buttons.
namespace veld {

// What the rules look at.
struct EditorContext {
    QString path;     // the loaded page (CurrentDocumentPath)
    QString sitePath; // the open website's folder (sPercorsoSito)
    bool control = false; // an element is selected as a whole
    QString name;         // the selected element's name; "" when none
    std::function<int(int)> status; // QueryStatus of a command id

    int query(int command) const { return status ? status(command) : 0; }
};

// Page kinds, from the loaded page's path.
bool isExternalPage(const QString &path);   // "_y_" anywhere
bool isPhotoShowPage(const QString &path); // "_2_" anywhere
// The path with every occurrence of the website folder removed.
QString pageNameInSite(const QString &path, const QString &sitePath);
// The name relative to the website folder begins with "§_x_".
bool isPopupPage(const QString &path, const QString &sitePath);

// A command counts as available at status 3 or more.
inline bool commandAvailable(int status)
{
    return status >= 3;
}

// A formatting button's look for a command status.
struct ButtonState {
    bool enabled = false;
    bool pressed = false;
    bool operator==(const ButtonState &) const = default;
};
ButtonState toolbarButtonState(int status);

// Menu item states by item name ("EditSub(3)", "mnu_dim_imm"); an item that is
// not in the map keeps its state.
using ItemStates = QMap<QString, bool>;

// The Edit menu when it opens (the Edit command table gives each item's command).
ItemStates editMenuRules(const EditorContext &ctx, const QList<int> &editCommands);

// The Insert menu when it opens.
ItemStates insertMenuRules(const EditorContext &ctx);

// Insert > Active Button when it opens.
ItemStates activeButtonRules(const EditorContext &ctx);

// The Format menu when it opens, from the toolbar's Bold button and the three
// justification buttons.
struct FormatMenuState {
    bool enabled = false;
    bool left = false, center = false, right = false; // check marks
    bool operator==(const FormatMenuState &) const = default;
};
FormatMenuState formatMenuRules(bool boldEnabled, bool leftPressed, bool centerPressed,
                                  bool rightPressed);

// The editor's right-click menu: 14 texts and their states (0 enabled, 2 grayed).
// On the photo-show picture "slide" there is no menu.
inline constexpr int kMenuEnabled = 0;
inline constexpr int kMenuGrayed = 2;
struct ContextMenuModel {
    bool noMenu = false;
    QStringList texts;
    QList<int> states;
};
ContextMenuModel contextMenuModel(const EditorContext &ctx);

// Availability of the toolbar buttons 15 to 32 (by position) from the link and
// lock status and the page name relative to the website folder.
QMap<int, bool> modeToolbarRules(int link, int lock, const QString &pageName);

} // namespace veld
