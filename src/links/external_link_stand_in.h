#pragma once

// Stand-in for the external-address dialog, which is not built yet: it says so
// and answers nothing (bConferma False, sRisultato ""). Replaced when built.
namespace veld {

void Show_frmExternalLink();

} // namespace veld
