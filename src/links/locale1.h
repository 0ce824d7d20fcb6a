#pragma once

#include <QString>

namespace veld {

// The Link buttons' way to a link target (the hidden window frm_tipo_collegamento):
// offers the picker's automatic help by its caption, shows the page picker in the
// mode the caller put into sRisultato ("COLLEGA") and leaves the chosen target in
// sRisultato2, or an empty sRisultato2 when none was chosen.
void Locale1(const QString &pickerCaption = QStringLiteral("Link to Page"));

} // namespace veld
