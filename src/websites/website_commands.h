#pragma once

namespace veld {

class MainForm;

// Connects the File menu's website commands and the File menu's opening.
// Called once by the window.
void Connect_Website_Commands(MainForm &form);

} // namespace veld
