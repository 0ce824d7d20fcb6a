#pragma once

namespace veld {

// The Levels menu opens: its items follow the lock command of the selected
// element (enabled only while an element can be positioned), and the last one
// reads "Unlock Position" for a locked element.
void Livelli_Click();

} // namespace veld
