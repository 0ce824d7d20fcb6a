#pragma once

#include "common/veld_dialog.h"
#include "platform/ftp/ftp_transfer.h"
#include "transfer/ftp_command_stack.h"
#include "transfer/saved_domain_password.h"
#include "transfer/staging_copy.h"
#include "transfer/web_space_account.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace veld {

// Where the publish window publishes: the free web space, or the user's own
// web host (no sub-domain, no size limit of the free space).
enum class PublishHost { FreeWebSpace, OwnHost };

// Bytes of every file under a folder, sub-folders included (64-bit).
qint64 FindFilesAPI(const QString &folder);

// The publish window: connect to the web space, publish the whole website or
// what changed, delete the published website, follow the server's replies.
class frm_Pubblica_Vantomar_Domain : public VeldDialog {
    Q_OBJECT
public:
    explicit frm_Pubblica_Vantomar_Domain(QWidget *parent = nullptr,
                                          PublishHost publishHost = PublishHost::FreeWebSpace);
    ~frm_Pubblica_Vantomar_Domain() override;

    QString percorso_PRJ; // the website folder, with "\"
    QString Website;      // its name with "_" for blanks
    QString OrigWebsite;  // its name as shown

    QLineEdit *txtDomain;   // the sub-domain
    QLineEdit *txtPassword; // the sub-domain password (saved, never sent)
    QCheckBox *chkSalvaDati;
    QCheckBox *chkDeleteData;
    QListWidget *Remoto;
    QPlainTextEdit *Info;
    QLabel *lblProgress;
    QLabel *Prog_Etichetta;
    QLabel *lblSecurity;
    QPushButton *Collegati;
    QPushButton *OKButton;
    QPushButton *cmdSel;
    QPushButton *cmdUpdate;
    QPushButton *cmdDesel;
    QPushButton *cmdAnnulla;
    QPushButton *cmdAccount; // the account window

    ftp::FtpTransfer Inet1;
    FtpCommandStack stack{Inet1};
    WebSpaceAccount account;
    const PublishHost publishHost;

    // Builds a staging copy (true: what changed since the last publication
    // with the account, false: the whole website); its path, or an empty text
    // after telling the user why it failed.
    QString fCaricaPath(bool bAggiorna);

    void Collegati_Click();
    void OKButton_Click();
    // Returns when the transfer control no longer executes a request; events
    // run meanwhile (the control's replies among them).
    void WaitForResponse();
    void cmdSel_Click();
    void cmdUpdate_Click();
    void cmdDesel_Click();
    void cmdAnnulla_Click();
    // Shows the account window; a saved account is used from the next Connect.
    void cmdAccount_Click();
    void chkSalvaDati_Click();
    void chkDeleteData_Click();
    void Form_KeyDown(int KeyCode) override;

    // Removes both staging copies.
    void Form_Unload();

protected:
    void Form_QueryUnload(bool closeBox) override;

private:
    void Form_Load();
    void refresh();
    void uploadEnded(bool ok);
    void deleteEnded(bool ok);
    bool startUpload(bool update);

    ChangeIndex sElencoPendente;
    QHash<QString, QString> m_sourceOf[2]; // 0 whole, 1 update
    bool m_sendingUpdate = false;          // the upload under way is an Update
    PublicationTarget m_updateStagedFor;    // the update copy holds what changed since publishing there
    PublicationTarget m_connectedTo;        // the last Connect's account
    bool m_unloaded = false;
};

// File > Publish on the Internet > Vantomar FREE Web Space.
void mnu_our_domain_Click();
// File > Publish on the Internet > Your Web Host: the account window first when
// no account is set, then the same publishing to the user's own host.
void mnu_your_domain_Click();

class MainForm;
void Connect_Transfer_Commands(MainForm &form);

} // namespace veld
