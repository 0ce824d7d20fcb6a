#pragma once

#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QKeyEvent;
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

} // namespace veld
