#pragma once

#include "common/veld_dialog.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace veld {

// The address the user typed as the link target it becomes: trimmed, one
// leading "http://" or "https://" (any letter case) kept in lower case, else
// "http://" put in front; characters that may not stand raw in an address
// (blanks, quotes, angle brackets, backslashes) percent-encoded. Empty when
// nothing but blanks was typed.
QString externalLinkAddress(const QString &typed);

// "External Link": the outside address of a link. OK answers the address in
// sRisultato with bConferma True; Cancel, Esc and the close box answer nothing.
class frmExternalLink : public VeldDialog {
    Q_OBJECT
public:
    explicit frmExternalLink(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *txtLink;
    QPushButton *OKButton;
    QPushButton *CancelButton;

    void OKButton_Click();
    void CancelButton_Click();

protected:
    void escapePressed() override { CancelButton_Click(); }
    void Form_QueryUnload(bool closeBox) override;
};

// Shows frmExternalLink modally without owner; the answer is in bConferma and sRisultato.
void showExternalLinkDialog();

} // namespace veld
