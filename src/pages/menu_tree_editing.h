#pragma once

#include "menus/menu_vertical.h"

#include <QList>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The floating tree's menu view edited in place: an entry moved one level up
// or down (with its sub-entries, at most three levels), and the tree handed to
// the vertical menu's editor.
namespace veld {

class frmMenuVertical;

// The states of "<" and ">" for the selected node (depth 1 = an entry of the
// top level). Unchanged (false) for the root, nothing selected or depth 4+.
struct LevelButtons {
    bool set = false;
    bool left = false;
    bool right = false;
};
LevelButtons menuTreeLevelButtons(const QTreeWidget *tree);

// "<": the node goes one level up, right after its former parent, its
// sub-entries with it. False when nothing moved.
bool menuTreeMoveUp(QTreeWidget *tree, QTreeWidgetItem *node);
// ">": the node becomes the last child of its previous sibling, its
// sub-entries with it; refused when that would make a fourth level.
bool menuTreeMoveDown(QTreeWidget *tree, QTreeWidgetItem *node);

// The tree's entries in the editor's order: a top entry, then each child
// ("....") followed by its own children ("........"). Entries whose caption
// (without dots) is in `present` are passed over.
QList<MenuEntry> menuTreeEntries(const QTreeWidget *tree, const QStringList &present);

// Update Menu: fills the editor from the tree and, when the website has the
// menu's files, restores its colours and sets it to update; then shows it.
void fillMenuEditor(frmMenuVertical &editor, const QTreeWidget *tree);
// The editor filled from the tree (fillMenuEditor) and shown modally; true
// when it wrote the menu.
bool openMenuEditor(QWidget *owner, const QTreeWidget *tree);

// Whether the website folder has a vertical menu: its script and style sheet.
bool hasVerticalMenu(const QString &siteFolder);
// The vertical menu of the website folder (its menuitem.js) as a tree: the
// root titled title, then each entry on its level, keyed by its link (by its
// caption when it opens a submenu). The root alone when there is no menu.
void loadMenuTree(QTreeWidget *tree, const QString &title, const QString &siteFolder);

} // namespace veld
