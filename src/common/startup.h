#pragma once

#include <QString>
#include <functional>

class QWidget;

// The program's start and end: the entry procedure, the notification-area icon,
// and the one way the program ends at once.
namespace veld {

// Creates and loads the main window (its whole load runs inside); nullptr when
// the load ended the program.
using MainWindowFactory = std::function<QWidget *()>;

// The program's entry: enables the splash timers and shows the splash without
// waiting; the event loop does the rest.
void Main(MainWindowFactory loadMainForm);

// The main window loaded by the start, or nullptr before.
QWidget *startedMainWindow();
void setMainWindow(QWidget *window);

// The notification-area icon. `carrier` receives the icon's mouse events as the
// old message numbers (515: left double-click).
inline constexpr int WM_LBUTTONDBLCLK = 515;
void Tray_Add_Icon(std::function<void(int)> carrier, const QString &tip);
void Tray_Remove_Icon();

// Ends the program at once, and every process it started. Tests install a hook that records the request instead
// (an empty hook restores the real end).
void endProgram();
void setEndProgramHook(std::function<void()> hook);

} // namespace veld
