/*
 * Fills and queries the site trees shown beside the editor. Each node carries its key (the page's
 * file name) and its image in item data roles, so lookups by key walk the whole tree. TreeFiller
 * instead keeps a key map while it builds a fresh tree from its root. Page lists come from the
 * website folder: system pages are dropped and editing twins ("§" names) stand for their pages.
 * CaricaTree fills the docked tree, Reload_Site_Tree picks the docked or floating tree, and
 * markBrowsedPage selects a browsed page's node in every loaded tree.
 */
#include "pages/site_tree.h"

#include "common/page_title.h"
#include "common/registry.h"
#include "common/shared_state.h"
#include "editor/app_icons.h"
#include "editor/main_form.h"
#include "pages/frm_tree.h"
#include "pages/tree_panel.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"

#include <QIcon>
#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace veld {

namespace {

// The key and image are stored in user roles of column 0 and read back by treeNodeKey and
// treeNodeImage.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
// The label-edit mode is kept as a dynamic property of the tree widget.
const char *const kLabelEditProperty = "LabelEdit";

// The four pictures of the trees' image list, made once and shared by every node.
const QIcon &treeIcon(int image)
{
    switch (image) {
    case ImgWebsite:
        return appIcon(QStringLiteral("website"));
    case ImgFolderClosed:
        return appIcon(QStringLiteral("folder"));
    case ImgFolderOpen:
        return appIcon(QStringLiteral("folder-open"));
    // Any other image number, the page picture among them, gets the page icon.
    default:
        return appIcon(QStringLiteral("page"));
    }
}

QTreeWidgetItem *makeNode(const QString &key, const QString &text, int image)
{
    auto *node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, kKeyRole, key);
    node->setData(0, kImageRole, image);
    node->setIcon(0, treeIcon(image));
    return node;
}

} // namespace

// Example: "_4_Art.htm" gives "Art", because the first three characters (the kind code) are
// dropped from what withoutPageExtension leaves. "index.htm" has no code and is answered directly.
QString siteTreePageText(const QString &key)
{
    if (key == QStringLiteral("index.htm"))
        return QStringLiteral("index");
    return withoutPageExtension(key).mid(3);
}

bool isSystemPageFile(const QString &name)
{
    // Interface models ("_§_1_card.htm", "_§_5_Shop_card.htm"), the standard
    // interface model and the blank page with its twin and published copy.
    // Pages the user names ("Postcards", "Svuota") are not among them.
    if (name.startsWith(QStringLiteral("_§_")) && name.endsWith(QStringLiteral("_card.htm")))
        return true;
    return name.contains(QStringLiteral("Standard_Interface_card.htm"))
        || name == QStringLiteral("vuota.htm") || name == QStringLiteral("§_1_vuota.htm")
        || name == QStringLiteral("_1_vuota.htm");
}

QString treeNodeKey(const QTreeWidgetItem *node)
{
    // A null node answers "".
    return node ? node->data(0, kKeyRole).toString() : QString();
}

int treeNodeImage(const QTreeWidgetItem *node)
{
    // A null node answers 0.
    return node ? node->data(0, kImageRole).toInt() : 0;
}

int treeLabelEdit(const QTreeWidget *tree)
{
    const QVariant v = tree->property(kLabelEditProperty);
    // A tree whose mode was never set reads as LabelEditAutomatic.
    return v.isValid() ? v.toInt() : LabelEditAutomatic;
}

void setTreeLabelEdit(QTreeWidget *tree, int mode)
{
    tree->setProperty(kLabelEditProperty, mode);
    // Whatever the mode, an edit is refused before it starts.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QTreeWidgetItem *findTreeNode(const QTreeWidget *tree, const QString &key)
{
    // Visits every node in pre-order, so the search is linear in the tree's size and the first
    // node with the key wins. const_cast is there only because the iterator takes a non-const
    // tree; nothing is modified.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
        if (treeNodeKey(*it) == key)
            return *it;
    }
    return nullptr;
}

QTreeWidgetItem *addTreeNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &key,
                               const QString &text, int image)
{
    // A key already anywhere in the tree refuses the node with nullptr, so keys stay unique.
    if (findTreeNode(tree, key))
        return nullptr;
    QTreeWidgetItem *node = makeNode(key, text, image);
    if (parent)
        parent->addChild(node);
    else
        tree->addTopLevelItem(node);
    return node;
}

void ensureNodeVisible(QTreeWidget *tree, QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Ancestors are expanded first, so that scrollToItem can reach a node inside collapsed
    // branches.
    for (QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        p->setExpanded(true);
    tree->scrollToItem(node);
}

QTreeWidgetItem *lastTreeNode(const QTreeWidget *tree)
{
    // The last node in pre-order, or null for an empty tree.
    QTreeWidgetItem *last = nullptr;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        last = *it;
    return last;
}

QList<QTreeWidgetItem *> treeNodes(const QTreeWidget *tree)
{
    QList<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        nodes.append(*it);
    return nodes;
}

// --- TreeFiller ----------------------------------------------------------------------

TreeFiller::TreeFiller(QTreeWidget *tree) : m_tree(tree) {}

// Starts over: clears the tree and the key map. It must come before add, because add finds parents
// only in m_keys.
QTreeWidgetItem *TreeFiller::root(const QString &text)
{
    m_tree->clear();
    m_keys.clear();
    m_count = 0;
    QTreeWidgetItem *node = makeNode(kTreeRootKey, text, ImgWebsite);
    m_tree->addTopLevelItem(node);
    m_keys.insert(kTreeRootKey, node);
    m_last = node;
    m_count = 1;
    return node;
}

QTreeWidgetItem *TreeFiller::add(const QString &parentKey, const QString &key,
                                 const QString &text, int image)
{
    QTreeWidgetItem *parent = m_keys.value(parentKey);
    // Answers nullptr when the parent key did not come through this filler or the key is taken.
    if (!parent || m_keys.contains(key))
        return nullptr;
    QTreeWidgetItem *node = makeNode(key, text, image);
    parent->addChild(node);
    m_keys.insert(key, node);
    m_last = node;
    ++m_count;
    return node;
}

void TreeFiller::finish()
{
    // The last node added is made visible only when something besides the root was added.
    if (m_count > 1)
        ensureNodeVisible(m_tree, m_last);
}

// --- page lists --------------------------------------------------------------------

QStringList siteTreeFiles(const QString &folder)
{
    QStringList kept;
    for (const QString &name : files::list(files::withBackslash(folder))) {
        if (name == QStringLiteral(".") || name == QStringLiteral(".."))
            continue;
        // Non-page files and system pages are dropped; the order stays as files::list gives it.
        if (!isPageFileName(name) || isSystemPageFile(name))
            continue;
        kept.append(name);
    }
    return kept;
}

QList<SiteTreePage> editingTwinPages(const QStringList &names)
{
    QList<SiteTreePage> pages;
    for (const QString &name : names) {
        // A "§" name becomes a key with "§" and "ç" removed: "§_4_Art.htm" gives key "_4_Art.htm"
        // and text "Art". "index.htm" passes as itself, and every other name is dropped.
        if (name.contains(QStringLiteral("§"))) {
            QString key = name;
            key.remove(QStringLiteral("ç"));
            key.remove(QStringLiteral("§"));
            pages.append({key, siteTreePageText(key)});
        } else if (name == QStringLiteral("index.htm")) {
            pages.append({name, QStringLiteral("index")});
        }
    }
    return pages;
}

QList<SiteTreePage> publishedCopyPages(const QStringList &names)
{
    QList<SiteTreePage> pages;
    for (const QString &name : names) {
        // Only published copies pass, names with neither "§" nor "ç".
        if (name.contains(QStringLiteral("ç")) || name.contains(QStringLiteral("§")))
            continue;
        pages.append({name, siteTreePageText(name)});
    }
    return pages;
}

QString siteTreeRootText(const QString &title, int *labelEdit)
{
    // A leading underscore sets automatic label edit and is dropped from the text ("_Shop" gives
    // "Shop"); any other title sets manual. labelEdit may be null.
    const bool catalogueTemplate = title.startsWith(QLatin1Char('_'));
    if (labelEdit)
        *labelEdit = catalogueTemplate ? LabelEditAutomatic : LabelEditManual;
    return catalogueTemplate ? title.mid(1) : title;
}

QString Online_Catalogue_Address()
{
    // Read from the registry, with a default address when the value is missing.
    return Read_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"),
                                QStringLiteral("Online Catalogue Address"),
                                QStringLiteral("https://catalogue.vantomar.example/"));
}

bool isOnlineCatalogueView()
{
    const QString address = Online_Catalogue_Address();
    // An empty address never counts, since every string contains "".
    return !address.isEmpty() && sPercorsoSito.contains(address);
}

// --- the docked tree --------------------------------------------------------------

void CaricaTree()
{
    MainForm &form = mainForm();
    QTreeWidget *tree = form.Tree1;
    const QString title = form.Titolo->text();
    TreeFiller fill(tree);

    if (isOnlineCatalogueView()) {
        // In the online view the title is used unchanged, the label-edit mode is left as it was,
        // and an index node is added only for a title holding that catalogue name.
        fill.root(title);
        if (title.contains(QStringLiteral("Morvane Catalog")))
            fill.add(kTreeRootKey, QStringLiteral("index.htm"), QStringLiteral("index"));
    } else {
        int labelEdit = LabelEditManual;
        fill.root(siteTreeRootText(title, &labelEdit));
        setTreeLabelEdit(tree, labelEdit);
        // With no site path the tree keeps only its root.
        if (!sPercorsoSito.isEmpty()) {
            for (const SiteTreePage &page : editingTwinPages(siteTreeFiles(sPercorsoSito)))
                fill.add(kTreeRootKey, page.key, page.text);
        }
    }
    fill.finish();
    placeUpdateMenuButton(form);
    // Whatever was filled, the page label starts at "index.htm".
    form.lblPagina->setText(QStringLiteral("index.htm"));
    DoEvents();
}

void Reload_Site_Tree()
{
    // The docked tree is reloaded when it is visible or the floating window is not shown;
    // otherwise only the floating window's tree is.
    if (!mainForm().Tree1->isHidden() || !frmTree::shownNow())
        CaricaTree();
    else
        frmTree::instance().CaricaTree();
}

void markBrowsedPage(const QString &address)
{
    // Example: "C:\Site\§_4_Art.htm?x#y" gives "_4_Art.htm". Query and fragment are cut,
    // everything up to the last slash or backslash is dropped, then "§" and "ç" are removed, so
    // twin and published addresses find the same node.
    QString key = address.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    key = key.mid(std::max(key.lastIndexOf(QLatin1Char('\\')), key.lastIndexOf(QLatin1Char('/'))) + 1);
    key.remove(QStringLiteral("§"));
    key.remove(QStringLiteral("ç"));
    QList<QTreeWidget *> trees{mainForm().Tree1};
    // The floating tree is searched only while its window is loaded.
    if (frmTree::isLoaded())
        trees << frmTree::instance().Tree1;
    for (QTreeWidget *tree : trees) {
        // An empty key selects nothing, and a tree without the node keeps its current selection.
        if (QTreeWidgetItem *node = key.isEmpty() ? nullptr : findTreeNode(tree, key)) {
            tree->setCurrentItem(node);
            ensureNodeVisible(tree, node);
        }
    }
}

void Tree1_BeforeLabelEdit(bool &Cancel)
{
    // Every label edit is cancelled, in line with the NoEditTriggers that setTreeLabelEdit sets.
    Cancel = true;
}

} // namespace veld
