#pragma once

#include <QString>

class QPoint;
class QTreeWidget;
class QTreeWidgetItem;

// The site-tree panel of the main window and the floating tree window: opening
// pages from the trees, the trees' pop-up menu, the panel's buttons and splitter.
namespace veld {

class MainForm;
class frmTree;

// Opens a page of the open website in Create mode after saving the open one;
// file is the page's file name (editing twin or published copy).
void openTreePage(const QString &file);

// The acting node of the pop-up menu: the floating tree's selected node when the
// docked tree is hidden and the floating one has a selection, else the docked
// tree's selected node.
QTreeWidgetItem *actingTreeNode();

// Whether Rename and Delete apply to the page file a node stands for:
// the home page neither; photo-show pages Delete only; popup and protected
// pages neither; other pages both.
void treeMenuState(const QString &file, bool &renameEnabled, bool &deleteEnabled);

// A double-click on a node of either tree (docked: the main window's).
void Tree1_DblClick(QTreeWidget *tree, bool docked);
// A press on a node: the right button opens the pop-up menu at globalPos.
void Tree1_MouseDown(QTreeWidget *tree, int button, const QPoint &globalPos);

void mnu_treeopen_Click();
void mnu_treerename_Click();
void mnu_treenewpage_Click();
void mnu_treeslide_Click();
void mnu_treeprotected_Click();
void mnu_treeexternal_Click();

// The panel's buttons: detach (minimised or as a window) and close.
void cmdBasso_Click();
void cmdEspandi_Click();
void cmdChiudi_Click();
// The floating window's buttons: minimise, dock back, close.
void frmTree_cmdBasso_Click();
void frmTree_cmdEspandi_Click();
void frmTree_cmdChiudi_Click();

// The splitter (X in twips from its left edge, Button 1 the left button): the
// press keeps X; a move over it shows the sizing pointer; a left release moves
// it by release X - press X, both sides keeping a usable width. The release
// answers the distance applied.
void lblSepara_MouseDown(int X);
void lblSepara_MouseMove(MainForm &form);
int lblSepara_MouseUp(MainForm &form, int Button, int X);

// Pointer resets: a move over the docked tree puts the default pointer back; a
// move over the toolbar, the panel's buttons, its caption strip or the hidden
// menu-update button does the same and then lets pending events run.
void Tree1_MouseMove(MainForm &form);
void Toolbar1_MouseMove(MainForm &form);
void cmdBasso_MouseMove(MainForm &form);
void cmdChiudi_MouseMove(MainForm &form);
void cmdEspandi_MouseMove(MainForm &form);
void Command1_MouseMove(MainForm &form);
void cmdUpdateMenu_MouseMove(MainForm &form);

// A cheap signature of the website's page list (the time stamps of its folder and
// of media\img): the timed reload rebuilds the tree only when it changed.
QString siteTreeSignature(const QString &folder);

// The docked panel's "Update Menu", offered above the tree of a website that
// has a vertical menu; its click opens the menu's editor on the menu's entries.
void placeUpdateMenuButton(MainForm &form);
void cmdUpdateMenu_Click(MainForm &form);

void Connect_Tree_Panel(MainForm &form);
void Connect_Floating_Tree(frmTree &window);

} // namespace veld
