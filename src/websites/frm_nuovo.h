#pragma once

#include "common/veld_dialog.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace veld {

// Set with bConferma by the name dialog's OK; read and cleared by Crea_Website.
inline bool bNuovoWebsite = false;

// The website name dialog, shown under three captions: "New Website",
// "Save Website as" and "Create New Website from Morvane". OK with an accepted
// name writes it into the main window's Titolo and confirms; every OK with a
// non-empty name writes Titolo, so callers keep the old name and put it back
// when the dialog ends unconfirmed.
class Frm_Nuovo : public VeldDialog {
    Q_OBJECT
public:
    explicit Frm_Nuovo(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Nome_Website; // at most 63 characters
    QPushButton *OKButton;
    QPushButton *CancelButton;

    void OKButton_Click();
    void CancelButton_Click();

protected:
    void escapePressed() override;
    void Form_QueryUnload(bool closeBox) override;
};

// The reason text a website name is refused for beyond the reserved-name rule:
// a name beginning with "_" or holding "FTP" would never be listed nor saved.
// "" when the name may be used.
QString websiteNameRefusal(const QString &name);

} // namespace veld
