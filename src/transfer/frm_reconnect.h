#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace veld {

// "Internet Connection": asked when a template download makes no progress.
// "Try Again" leaves sRisultato empty, "Try Later" and the close box set it to
// "CANCEL"; bConferma is false in every case.
class frmReconnect : public QDialog {
    Q_OBJECT
public:
    explicit frmReconnect(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QPushButton *cmdTryAgain;
    QPushButton *cmdTryLater;

    // Names the cause instead of the traffic notice.
    void setCause(const QString &cause);

    void cmdTryAgain_Click();
    void cmdTryLater_Click();
    // The close box (and Esc): as "Try Later".
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_answered = false;
};

} // namespace veld
