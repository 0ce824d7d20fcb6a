/*
 * Shows the vertical menu of a website folder as a tree, lets the user move its entries between
 * levels, and hands the result to the menu's editor. loadMenuTree reads menuitem.js line by line
 * through MenuViewReader, which remembers the arrays of the last top-level and second-level
 * submenus so that each following line lands under the right parent, while TreeFiller builds the
 * nodes. The level functions keep the tree at three levels below the root, measured with depthOf
 * and heightOf. menuTreeEntries flattens the tree in the editor's order, and fillMenuEditor
 * appends those entries and reads the colours back from the menu files.
 */
#include "pages/menu_tree_editing.h"

#include "common/shared_state.h"
#include "menus/frm_menu_vertical.h"
#include "pages/site_tree.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"

#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace veld {

namespace {

// Counts ancestors: the root is 0 and its children are 1, so depth 3 is the deepest menu level.
int depthOf(const QTreeWidgetItem *node)
{
    int depth = 0;
    for (const QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        ++depth;
    return depth;
}

// How many levels the node's sub-entries reach below it.
int heightOf(const QTreeWidgetItem *node)
{
    // A leaf is 0, and each level of children adds one along the deepest branch, so a node whose
    // children are all childless is 1.
    int height = 0;
    for (int i = 0; i < node->childCount(); ++i)
        height = std::max(height, 1 + heightOf(node->child(i)));
    return height;
}

void select(QTreeWidget *tree, QTreeWidgetItem *node)
{
    ensureNodeVisible(tree, node);
    tree->setCurrentItem(node);
    tree->setFocus();
}

// The vertical menu's item file, one entry per line, as a tree under the root.
class MenuViewReader {
public:
    explicit MenuViewReader(TreeFiller &fill) : m_fill(fill) {}

    void line(const QString &text)
    {
        // A line holding "myMenu[" is a top-level entry, any other line starting with "menu" is a
        // submenu's entry, and every other line is skipped.
        const bool top = text.contains(QStringLiteral("myMenu["));
        const bool sub = !top && text.left(4) == QStringLiteral("menu");
        const QStringList values = menuItemValues(text);
        if ((!top && !sub) || values.isEmpty())
            return;
        const QString &kind = values[0];
        // Only kind L (keyed by its target) and kind M (a submenu, keyed by its caption) make
        // nodes.
        if (kind != QStringLiteral("L") && kind != QStringLiteral("M"))
            return;

        const QString &caption = values[1];
        const QString &target = values[3];
        if (top && kind == QStringLiteral("L")) {
            m_fill.add(kTreeRootKey, target, caption);
        } else if (top) {
            m_fill.add(kTreeRootKey, caption, caption);
            // The submenu's array name plus "[" is remembered so that later lines starting with it
            // go under this caption; for example, target "menu1" makes the lines "menu1[…" its
            // children.
            m_topCaption = caption;
            m_topArray = target + u'[';
        } else if (kind == QStringLiteral("L")) {
            QString parent = kTreeRootKey;
            // The second-level array is tried first because its lines sit one level deeper than
            // the top array's; a line matching neither goes under the root.
            if (!m_subArray.isEmpty() && text.startsWith(m_subArray))
                parent = m_subCaption;
            else if (!m_topArray.isEmpty() && text.startsWith(m_topArray))
                parent = m_topCaption;
            m_fill.add(parent, target, caption);
        } else {
            QString parent = kTreeRootKey;
            if (!m_topArray.isEmpty() && text.startsWith(m_topArray))
                parent = m_topCaption;
            m_fill.add(parent, caption, caption);
            m_subCaption = caption;
            m_subArray = target + u'[';
        }
    }

private:
    TreeFiller &m_fill;
    QString m_topCaption, m_topArray, m_subCaption, m_subArray;
};

} // namespace

bool hasVerticalMenu(const QString &siteFolder)
{
    // Both the style sheet and the script must exist in media\img, and an empty folder name is
    // refused whatever files exist.
    const QString images = files::withBackslash(siteFolder) + QStringLiteral("media\\img\\");
    return !siteFolder.isEmpty() && files::exists(images + QStringLiteral("vant.css"))
        && files::exists(images + QStringLiteral("buildmenu.js"));
}

void loadMenuTree(QTreeWidget *tree, const QString &title, const QString &siteFolder)
{
    TreeFiller fill(tree);
    fill.root(title);
    MenuViewReader reader(fill);
    try {
        const QString text =
            files::readAllText(files::withBackslash(siteFolder) + QStringLiteral("media\\img\\menuitem.js"));
        // Lines are split on newline and any trailing carriage return is dropped, so CRLF files
        // give the same captions and targets.
        for (QString line : text.split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            reader.line(line);
        }
    } catch (const FileError &) {
        // No readable menu: the root alone.
    }
    fill.finish();
}

bool openMenuEditor(QWidget *owner, const QTreeWidget *tree)
{
    frmMenuVertical editor(owner);
    fillMenuEditor(editor, tree);
    ui().showModal(&editor, QStringLiteral("frmMenuVertical"));
    return editor.result() == QDialog::Accepted;
}

LevelButtons menuTreeLevelButtons(const QTreeWidget *tree)
{
    const QTreeWidgetItem *node = tree->currentItem();
    // When nothing is selected or the root is selected, all three flags stay false.
    if (!node || !node->parent())
        return {};
    const QTreeWidgetItem *parent = node->parent();
    switch (depthOf(node)) {
    case 1:
        // A top entry cannot go further up, and it can go down only while it has no children.
        return {true, false, node->childCount() == 0};
    case 2: {
        const QString first = parent->child(0)->text(0);
        // later holds when the node's caption differs from its parent's first child and that first
        // child's caption differs from the last child's.
        const bool later = first != parent->child(parent->childCount() - 1)->text(0) && first != node->text(0);
        return {true, true, parent->parent() && !parent->parent()->parent() ? later : node->childCount() == 0};
    }
    case 3:
        return {true, true, false};
    default:
        return {};
    }
}

bool menuTreeMoveUp(QTreeWidget *tree, QTreeWidgetItem *node)
{
    if (!node || depthOf(node) < 2)
        return false; // the root and top entries stay
    QTreeWidgetItem *parent = node->parent();
    QTreeWidgetItem *grandparent = parent->parent();
    parent->removeChild(node);
    // Inserting it right after its former parent keeps the menu order: child B of top entry A
    // becomes the root entry that follows A, and B's subtree moves with it.
    grandparent->insertChild(grandparent->indexOfChild(parent) + 1, node);
    select(tree, node);
    return true;
}

bool menuTreeMoveDown(QTreeWidget *tree, QTreeWidgetItem *node)
{
    if (!node || !node->parent())
        return false;
    QTreeWidgetItem *parent = node->parent();
    const int at = parent->indexOfChild(node);
    // For example, a depth-2 node whose children are childless has height 1, and 2 + 1 + 1 = 4 is
    // refused; a childless top entry gives 1 + 1 + 0 = 2 and may move.
    if (at == 0 || depthOf(node) + 1 + heightOf(node) > 3)
        return false; // no previous sibling, or a fourth level
    QTreeWidgetItem *sibling = parent->child(at - 1);
    parent->removeChild(node);
    sibling->addChild(node);
    select(tree, node);
    return true;
}

QList<MenuEntry> menuTreeEntries(const QTreeWidget *tree, const QStringList &present)
{
    QList<MenuEntry> out;
    // Captions already in the editor count as seen, so neither they nor a second node with the
    // same caption are added again.
    QStringList seen = present;
    const auto add = [&](const QTreeWidgetItem *node, const QString &prefix) {
        const QString caption = node->text(0);
        const QString key = treeNodeKey(node);
        if (caption.isEmpty() || key.isEmpty() || seen.contains(caption))
            return;
        seen.append(caption);
        out.append({prefix + caption, caption, key});
    };
    const QTreeWidgetItem *root = tree->topLevelItemCount() > 0 ? tree->topLevelItem(0) : nullptr;
    if (!root)
        return out;
    // Only three levels below the root are walked; deeper nodes are not listed.
    for (int i = 0; i < root->childCount(); ++i) {
        const QTreeWidgetItem *top = root->child(i);
        add(top, {});
        for (int c = 0; c < top->childCount(); ++c) {
            const QTreeWidgetItem *child = top->child(c);
            add(child, QStringLiteral("...."));
            for (int g = 0; g < child->childCount(); ++g)
                add(child->child(g), QStringLiteral("........"));
        }
    }
    return out;
}

void fillMenuEditor(frmMenuVertical &editor, const QTreeWidget *tree)
{
    QStringList present;
    for (const MenuEntry &e : editor.entries())
        present << menuCaptionText(e.caption);
    for (const MenuEntry &e : menuTreeEntries(tree, present))
        editor.appendEntry(e);

    // The colours are read back from the files the editor writes them to.
    if (!hasVerticalMenu(sPercorsoSito))
        return;
    const QString images = files::withBackslash(sPercorsoSito) + QStringLiteral("media\\img\\");
    try {
        editor.showColours(readMenuColours(files::readAllText(images + QStringLiteral("buildmenu.js")),
                                             files::readAllText(images + QStringLiteral("vant.css"))));
    } catch (const FileError &) {
        return; // unreadable: the colours stay as the editor has them
    }
    // Reached only when the colours were read: the first entry is selected and its click handler
    // run, and the confirm button then reads Update.
    if (editor.lstMenu->count() > 0) {
        editor.lstMenu->setCurrentRow(0);
        editor.lstMenu_Click();
    }
    editor.cmdConferma->setText(QStringLiteral("Update"));
}

} // namespace veld
