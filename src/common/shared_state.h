#pragma once

#include "common/folder_ops.h"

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
// bMediaVideo, bMediaAudio and bMediaImg are declared with the folder routines.

// The program folder and its fixed sub-folders.
inline const QString Install_Root = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\");
inline const QString Vantomar_System = Install_Root + QStringLiteral("Vantomar_System\\");
inline const QString Vantomar_Tools = Install_Root + QStringLiteral("Vantomar_Tools\\");

void resetSharedState();

} // namespace veld
