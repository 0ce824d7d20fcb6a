#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

// The site trees: the node convention shared by the docked tree of the main
// window and the floating tree, and the docked tree's loader.
namespace veld {

// Root node key of every site tree.
inline const QString kTreeRootKey = QStringLiteral("K0");

// Pictures of the trees' image list, counted from 1.
enum TreeImage { ImgPage = 1, ImgWebsite = 2, ImgFolderClosed = 3, ImgFolderOpen = 4 };

// Label-edit modes of a tree (kept on the tree; every edit is refused anyway).
enum TreeLabelEdit { LabelEditAutomatic = 0, LabelEditManual = 1 };

QString treeNodeKey(const QTreeWidgetItem *node);
int treeNodeImage(const QTreeWidgetItem *node);
int treeLabelEdit(const QTreeWidget *tree);
void setTreeLabelEdit(QTreeWidget *tree, int mode);
// The node of that key, nullptr when none.
QTreeWidgetItem *findTreeNode(const QTreeWidget *tree, const QString &key);
// Adds a node under parent (nullptr: top level); nullptr when the tree already
// holds the key, as a tree refuses a second node with the same key.
QTreeWidgetItem *addTreeNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &key,
                               const QString &text, int image);
// Expands every ancestor of the node and scrolls it into view.
void ensureNodeVisible(QTreeWidget *tree, QTreeWidgetItem *node);
// The node added last (the last one in display order), nullptr for an empty tree.
QTreeWidgetItem *lastTreeNode(const QTreeWidget *tree);
// Every node, root first, in the order the nodes stand.
QList<QTreeWidgetItem *> treeNodes(const QTreeWidget *tree);

// Fills a tree in one pass, keeping keys unique without searching the tree.
class TreeFiller {
public:
    explicit TreeFiller(QTreeWidget *tree);
    // Clears the tree and adds the root "K0".
    QTreeWidgetItem *root(const QString &text);
    // nullptr when the key is already in the tree or the parent key is unknown.
    QTreeWidgetItem *add(const QString &parentKey, const QString &key, const QString &text,
                         int image = ImgPage);
    // Brings the last node added into view when the tree holds more than the root.
    void finish();
    int count() const { return m_count; }

private:
    QTreeWidget *m_tree;
    QHash<QString, QTreeWidgetItem *> m_keys;
    QTreeWidgetItem *m_last = nullptr;
    int m_count = 0;
};

// The system's own pages of a website folder: the interface models, the
// standard interface model and the blank page files. Every other page is one
// the user made, whatever its name holds.
bool isSystemPageFile(const QString &name);

// The page-list files of a website folder: plain files ending in ".htm" or
// ".html" (any case), without the system's own pages.
QStringList siteTreeFiles(const QString &folder);

// A tree node's text from its key (a published file name): "index" for the home
// page, else the name without its extension (".htm", ".html") and its kind code
// ("_4_Products.htm" gives "Products", "_y_news.html" gives "news").
QString siteTreePageText(const QString &key);

struct SiteTreePage {
    QString key;  // published file name
    QString text; // page name
};
// Docked tree: the editing twins and the home page's published copy.
QList<SiteTreePage> editingTwinPages(const QStringList &names);
// Floating tree: the published copies.
QList<SiteTreePage> publishedCopyPages(const QStringList &names);

// The root text of the folder page lists and their label-edit mode, from the
// website title.
QString siteTreeRootText(const QString &title, int *labelEdit = nullptr);

// The web-address prefix of the online template catalogue (a setting).
QString Online_Catalogue_Address();
bool isOnlineCatalogueView();

// Fills the main window's docked tree Tree1 from the open website.
void CaricaTree();
// Refills the tree in view: the docked one when it is shown or the floating
// window is not, else the floating one.
void Reload_Site_Tree();

// Marks in the trees the node of the page shown at a Windows-form address
// (Browse mode following a link); a page without a node changes nothing.
void markBrowsedPage(const QString &address);

// The docked tree refuses every in-place edit of a label.
void Tree1_BeforeLabelEdit(bool &Cancel);

} // namespace veld
