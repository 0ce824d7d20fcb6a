#pragma once

#include "common/folder_ops.h"
#include "platform/files/install_root.h"

#include <QString>

// The variables every window shares: the dialog results, the open website and the
// media flags. Tests reset them with resetSharedState().
namespace veld {

inline bool bConferma = false;
inline QString sRisultato;
inline QString sRisultato2;
inline QString sRisultato3;
inline QString sPercorsoSito; // open website folder, with a trailing backslash
inline QString sPercorsoCD;
inline QString sVersioneIE = QStringLiteral("5.5");
inline QString sImmSegnaposto; // size picture of the media insert under way
// bMediaVideo, bMediaAudio and bMediaImg are declared with the folder routines.
// Install_Root, Vantomar_System and Vantomar_Tools: platform/files/install_root.h.

void resetSharedState();

} // namespace veld
