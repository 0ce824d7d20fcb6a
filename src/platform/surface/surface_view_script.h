#pragma once

namespace veld {

// The script the surface view runs inside its page (its own script world).
extern const char *const kSurfaceViewScript;

} // namespace veld
