/*
 * Returns the shared dialog results, website paths and media flags to their starting values;
 * sVersioneIE becomes "5.5", not empty.
 */
#include "common/shared_state.h"

namespace veld {

void resetSharedState()
{
    bConferma = false;
    sRisultato.clear();
    sRisultato2.clear();
    sRisultato3.clear();
    sPercorsoSito.clear();
    sPercorsoCD.clear();
    sVersioneIE = QStringLiteral("5.5");
    bMediaVideo = bMediaAudio = bMediaImg = false;
}

} // namespace veld
