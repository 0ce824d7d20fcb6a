#pragma once

#include <QString>
#include <functional>

class QAction;

// How the subsystems above the editor reach the main window: each one connects
// its own commands through a connector that src/app/wire_commands.cpp registers
// once at start; every main window runs the connectors when it is built.
namespace veld {

class MainForm;

using CommandConnector = void (*)(MainForm &form);

// Adds a connector; registering one twice has no effect.
void registerCommandConnector(CommandConnector connector);
// Runs every registered connector on the window, in registration order.
void runCommandConnectors(MainForm &form);

// What a toolbar button does beyond an editing command, by the button's key.
using ToolbarHandler = std::function<void()>;
// Sets (or replaces) the handler of a toolbar key on the window.
void setToolbarHandler(MainForm &form, const QString &key, ToolbarHandler handler);

// Runs handler whenever the menu item is chosen, for as long as the window lives.
void connectItem(MainForm &form, QAction *item, void (*handler)());

} // namespace veld
