#pragma once

#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QKeyEvent;
class QMessageBox;
class QPushButton;
class QWidget;

// Wiring the small dialogs share: their keys, their "?" button, their button rows.
namespace veld {

// The classic key code a dialog's Form_KeyDown expects: 27 for Esc, 112 for F1,
// 0 for any other key (left to the dialog's default handling).
int dialogKeyCode(const QKeyEvent *event);

// The narrow "?" button at the top right of a dialog.
QPushButton *newHelpButton(QWidget *parent, const QString &toolTip);

// A row of widgets pushed to the right edge.
QHBoxLayout *rightAlignedRow(std::initializer_list<QWidget *> widgets);

// The width a window needs for its whole title in the title bar, beside the
// window's icon and buttons.
int titleBarWidth(const QWidget *window, const QString &title);
// Widens the window to titleBarWidth; a window that is shown grows at once.
void fitTitle(QWidget *window);
// The same for a message box, which sizes itself when it is shown.
void fitTitle(QMessageBox &box);

} // namespace veld
