#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QPushButton;

namespace veld {

// The yes/no window that offers to link a new page now; its answer is the
// main window's bRis.
class frm_Messaggio : public QDialog {
    Q_OBJECT
public:
    explicit frm_Messaggio(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QPushButton *cmdOK;
    QPushButton *cmdAnnulla;
    QPushButton *cmdHelp;

    void cmdOK_Click();
    void cmdAnnulla_Click();
    void cmdHelp_Click();
    // Key codes: 27 Esc, 112 F1.
    void Form_KeyDown(int KeyCode);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

} // namespace veld
