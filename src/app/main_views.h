#pragma once

namespace veld {

class MainForm;

// The editing surface and the browser view on screen, where the main window's
// twips geometry puts them, shown and hidden as the window shows its surface.
// The models stay the main window's; the views follow them.
void attachMainWindowViews(MainForm *form);

} // namespace veld
