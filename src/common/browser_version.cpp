/*
 * Reads the browser version from the settings into the shared sVersioneIE, falling back to "5.5".
 */
#include "common/browser_version.h"

#include "common/registry.h"
#include "common/shared_state.h"

namespace veld {

void Read_Browser_Version()
{
    sVersioneIE = Read_Microsoft_Registry_String(QStringLiteral("Internet Explorer"),
                                                 QStringLiteral("Version"), QStringLiteral("5.5"));
}

} // namespace veld
