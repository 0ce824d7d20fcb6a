#pragma once

namespace veld {

// Registers every subsystem's command connector, once; each main window built
// afterwards connects them. Called by main() and by the test programs.
void wireCommands();

} // namespace veld
