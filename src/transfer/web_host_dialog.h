#pragma once

#include "common/veld_dialog.h"
#include "platform/ftp/ftp_transfer.h"
#include "transfer/ftp_command_stack.h"
#include "transfer/web_space_account.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veld {

// "Your Web Host": the account of the user's own web space. Filled from the
// settings; "Test Connection" logs in and lists the site's folder; "Save"
// stores the account (the password sealed); "Cancel" changes nothing.
class WebHostDialog : public VeldDialog {
    Q_OBJECT
public:
    explicit WebHostDialog(QWidget *parent = nullptr);

    QLineEdit *txtHost;
    QLineEdit *txtPort;
    QLineEdit *txtUser;
    QLineEdit *txtPassword; // masked
    QLineEdit *txtFolder;   // the site's folder; empty: the login folder
    QCheckBox *chkPlain;    // plain FTP, not encrypted
    QLabel *lblPlainWarning;
    QLineEdit *txtCaFile;   // optional: the certificate of a server with its own
    QPushButton *cmdBrowseCaFile;
    QLabel *lblResult;      // what the last test said
    QPushButton *cmdTest;
    QPushButton *cmdSave;
    QPushButton *cmdCancel;

    bool bSaved = false; // the account was saved

    ftp::FtpTransfer Inet1;
    FtpCommandStack stack{Inet1};

    void chkPlain_Click();
    // Chooses the CA file in the open-file dialog.
    void cmdBrowseCaFile_Click();
    void cmdTest_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdHelp_Click() override;

    // The account as typed.
    WebSpaceAccount typed() const;

private:
    void testEnded(bool ok);
    WebSpaceAccount m_stored; // keeps the sub-domain
    bool m_testing = false;
};

} // namespace veld
