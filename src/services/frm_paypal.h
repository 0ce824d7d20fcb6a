#pragma once

#include "common/veld_dialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace veld {

// The two buttons of a PayPal cart, made on PayPal's site and pasted here,
// become External HTML blocks of the open page with cart pictures as placeholders.
class frmPayPal : public VeldDialog {
    Q_OBJECT
public:
    explicit frmPayPal(QWidget *parent = nullptr);

    QLabel *Label6; // sign up
    QLabel *Label7; // log in and make buttons
    QPlainTextEdit *txtAdd;
    QPlainTextEdit *txtView;
    QPushButton *OKButton;
    QPushButton *CancelButton;

    void Label6_Click();
    void Label7_Click();
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void escapePressed() override { CancelButton_Click(); }
};

// The settings that hold PayPal's addresses (empty unless the user sets them).
inline const QString kPayPalSignUpSetting = QStringLiteral("PayPal Sign Up Address");
inline const QString kPayPalButtonsSetting = QStringLiteral("PayPal Buttons Address");

void mnu_ecommerce_dialog();

} // namespace veld
