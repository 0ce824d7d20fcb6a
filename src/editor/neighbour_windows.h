#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Stand-ins for windows of modules that are not built yet, behind the
// contracts the editor relies on. Each moves to its own module when that
// module is built.
namespace veld {

// The transfer module's notice with a web address: the caller sets Label1,
// lblSito (the address) and its tooltip, then shows it modally. A click on the
// address or on "Open the WebSite" hides it and opens the address with the
// default program; "Cancel" and Esc close it. It sets no result.
class frmApriSito : public QDialog {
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

} // namespace veld
