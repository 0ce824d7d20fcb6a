#pragma once

#include "common/veld_dialog.h"

class QLabel;
class QPushButton;

namespace veld {

// A notice with a web address: the caller sets lblSito (the address), its
// tooltip and, when it wants another message, Label1, then shows it modally.
// A click on the address or on "Open the WebSite" hides it and opens the
// address with the default program; "Cancel" and Esc close it.
class frmApriSito : public VeldDialog {
    Q_OBJECT
public:
    explicit frmApriSito(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *lblSito;
    QPushButton *cmdApri;
    QPushButton *cmdAnnulla;

    void cmdApri_Click();
    void lblSito_Click();
    void cmdAnnulla_Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The address a notice opens for the text shown: kept when it already names
// the web scheme (http:// or https://), else "http://" in front; empty for an
// empty text.
QString noticeAddress(const QString &shown);

} // namespace veld
