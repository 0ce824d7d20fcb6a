#pragma once

#include <QString>

namespace veld {

// The hidden window that holds the Link buttons' way to a link target.
class frm_tipo_collegamento {
public:
    frm_tipo_collegamento() = delete;

    // Offers the picker's automatic help by its caption, shows the page picker in
    // the mode the caller put into sRisultato ("COLLEGA") and leaves the chosen
    // target in sRisultato2, or an empty sRisultato2 when none was chosen.
    static void Locale1(const QString &pickerCaption = QStringLiteral("Link to Page"));
};

} // namespace veld
