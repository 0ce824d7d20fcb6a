#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class QAbstractButton;
class QMessageBox;

namespace veld {

class UiServices;

// Makes the Qt message boxes, dialogs, printing and notification-area icon the
// default user-interface services. Every program's main calls it once, after
// the application object exists.
void installQtUi();
// A Qt implementation of its own, for a test that meets one real dialog.
std::shared_ptr<UiServices> makeQtUi();

// Dresses a message box as msgBox shows it: title (the default one when empty),
// text, icon and buttons, wide enough for its title. The buttons made, each with
// the answer it gives.
QList<QPair<QAbstractButton *, int>> setUpMessageBox(QMessageBox &box, const QString &text, int buttons,
                                                     const QString &title);

// The one-line question of askText as a dialog: its text box is the child
// "txtValue"; shown modally through `services` under windowClass, so a scripted
// implementation can answer it as any other window. The text, or "" when cancelled.
QString askTextWithDialog(UiServices &services, const QString &windowClass, const QString &title,
                          const QString &label, const QString &preset);

} // namespace veld
