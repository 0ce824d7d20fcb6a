#pragma once

namespace veld {

// Whether a network connection is up: the system's presence answer alone, no
// server is contacted. Never fails.
bool Is_Network_Alive();

} // namespace veld
