#pragma once

#include "common/single_window.h"

#include <QString>
#include <QWidget>

class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;

namespace veld {

// The floating site-tree window "Website structure": its own tree, reloaded
// from the website folder, from the vertical menu or from the online
// catalogue's fixed page lists, and every 30 seconds by its timer.
class frmTree : public QWidget {
    Q_OBJECT
public:
    // The window, created unshown when it does not exist yet.
    static frmTree &instance();
    static bool isLoaded();
    // Whether the window exists and is shown; never creates it.
    static bool shownNow();
    // Destroys the window.
    static void unload();

    QToolButton *Command1;
    QToolButton *cmdBasso;
    QToolButton *cmdEspandi;
    QToolButton *cmdChiudi;
    QTreeWidget *Tree1;
    QTreeWidget *Tree2;
    QPushButton *cmdLeft;
    QPushButton *cmdRight;
    QPushButton *cmdUpdateMenu;
    QTimer *Timer1;

    // Rebuilds Tree1 from the open website.
    void CaricaTree();
    // Rebuilds the tree only when the website's page list changed, keeping
    // the selected page.
    void Timer1_Timer();
    // A click on a node sets the level buttons for it.
    void Tree1_Click();
    // The menu view's entry one level up ("<") or down (">").
    void cmdLeft_Click();
    void cmdRight_Click();
    // "Update Menu": the menu view handed to the vertical menu's editor.
    void cmdUpdateMenu_Click();
    // Dragging the caption strip (pointer positions on the screen): the press
    // keeps the pointer's offset from the window's corner, the release moves
    // the window by the drag once and gives the focus to the tree.
    void Command1_MouseDown(const QPoint &screenPos);
    void Command1_MouseUp(const QPoint &screenPos);
    // The tree's finished in-place edits and its key presses (KeyCode a Qt key,
    // Shift 1 Shift, 2 Ctrl, 4 Alt): nothing to do, its labels are never
    // edited and its keys move the selection as in any tree. A KeyCode set to
    // 0 would swallow the key.
    void Tree1_AfterLabelEdit(bool &Cancel, QString &NewString);
    void Tree1_KeyDown(int &KeyCode, int Shift);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SingleWindow<frmTree>;
    explicit frmTree(QWidget *parent = nullptr);
    ~frmTree() override;

    void loadPageList();
    void loadMenuView();
    // "<", ">" and "Update Menu" are offered with the menu view only.
    void showMenuButtons(bool shown);
    void loadCatalogueLists();

    QString m_signature; // the page list the tree shows
    QPoint m_pressOffset; // press on the caption strip, relative to the window
};

// The fixed page lists of the online catalogue: (key, text) in order.
QList<QPair<QString, QString>> catalogueTemplateList();
QList<QPair<QString, QString>> cataloguePageList();

} // namespace veld
