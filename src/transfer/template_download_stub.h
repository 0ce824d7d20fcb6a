#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace veld {

// STAND-IN for the template download window until the download from the
// maker's template server is built. It carries the whole interface its caller
// uses (the flags, the account boxes, Website, OrigWebsite, connetti, Timer2)
// and answers as the real window does when the server gives no reply: it shows
// frmReconnect ("Momentary heavy traffic issue ...") at once, puts the
// template's name back into the main window's title and unloads, so bConferma
// is false and sRisultato holds frmReconnect's answer ("" = try again,
// "CANCEL" = later).
class Frm_Connessione_Remota2 : public QDialog {
    Q_OBJECT
public:
    explicit Frm_Connessione_Remota2(QWidget *parent = nullptr);
    ~Frm_Connessione_Remota2() override;

    bool bPag = false;
    bool bRicevoPag = false;
    bool bRicevoImg = false;
    bool bRicevoAudio = false;
    QString Website;     // the new folder under the install root, blanks as "-"
    QString OrigWebsite; // the template's folder on the server and its title

    // The hidden connection boxes; the password box masks its text.
    QComboBox *Nome_Host;
    QLineEdit *user_id;
    QLineEdit *password;
    QLabel *Info;
    QLabel *lblProgress;
    QPushButton *cmdAnnulla;
    QTimer *Timer2; // the watchdog; the caller enables it

    // Takes the account from the boxes; the stand-in has no server to reach.
    void connetti();
    // The ending of a download that gets no reply.
    void Report_Unreachable();
    // "Close": given up by the user.
    void cmdAnnulla_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override; // Esc and the close box

private:
    void unloadState();
    bool m_ended = false;
};

} // namespace veld
