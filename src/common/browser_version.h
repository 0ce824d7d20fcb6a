#pragma once

namespace veld {

// Sets sVersioneIE to the installed browser's version text, "5.5" when the
// settings hold none.
void Read_Browser_Version();

} // namespace veld
