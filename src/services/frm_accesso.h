#pragma once

#include "common/veld_dialog.h"

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veld {

// The record dialog of a new protected page: its user id and password. In:
// Frame1's caption and sRisultato (the page NAME). Out: bConferma, true when
// the record was written to the website's Access.js.
class frmAccesso : public VeldDialog {
    Q_OBJECT
public:
    explicit frmAccesso(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QLabel *Label1, *Label2, *Label3, *Label4;
    QLineEdit *txtUser, *txtPw, *txtConfermaPw;
    QPushButton *OKButton, *CancelButton;

    void OKButton_Click();
    void CancelButton_Click();

protected:
    void escapePressed() override { CancelButton_Click(); }
    void Form_QueryUnload(bool) override { bConfermaOff(); }

private:
    void bConfermaOff();
};

// Why the typed user id and password are refused, with the field that takes
// the focus; an empty message when they pass.
struct AccessEntryRefusal {
    enum Focus { None, User, Password, Confirm };
    QString message;
    Focus focus = None;
};
AccessEntryRefusal accessEntryRefusal(const QString &user, const QString &pw, const QString &confirm);

// Insert > Password-Protected Page > Create new Protected Page (also the site
// tree's New > Protected Page).
void mnu_nuova_area_riservata_Click();

} // namespace veld
