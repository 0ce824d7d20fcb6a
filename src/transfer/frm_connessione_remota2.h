#pragma once

#include "common/veld_dialog.h"
#include "platform/ftp/transfer_control.h"
#include "transfer/ftp_command_stack.h"
#include "transfer/web_space_account.h"

#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace veld {

namespace ftp {
class FtpTransfer;
}

// Settings of the template server besides its account: the folder on the server
// that holds the catalogue templates ("" = the login folder).
inline const QString kTemplateCatalogueFolderSetting = QStringLiteral("Template_Catalogue_Folder");

// True for the file types a website holds (pages, scripts, styles, pictures,
// sound, video, Flash), by the name's extension.
bool isWebsiteFileName(const QString &name);

// "Download Morvane in progress ...": fetches a catalogue template from the
// template server into Install_Root + Website. The walk is fixed: the template's
// folder, then media/img and media/audio when the template has them. The
// download is complete when every queued command completed and every file
// arrived. A failure that trying again soon may mend (nothing arrived for
// stallLimit seconds, a dropped line, a busy server) ends with the retry offer
// (frmReconnect); any other is told with its cause and given up, as is a
// server that exceeds the download's limits. bConferma is true only for a
// complete download; the caller removes the folder otherwise.
class Frm_Connessione_Remota2 : public VeldDialog {
    Q_OBJECT
public:
    explicit Frm_Connessione_Remota2(QWidget *parent = nullptr);
    ~Frm_Connessione_Remota2() override;

    bool bPag = false;         // the template's folder held a page
    bool bRicevoPag = false;   // the root's files have been queued
    bool bRicevoImg = false;   // media/img's files have been queued
    bool bRicevoAudio = false; // media/audio's files have been queued
    QString Website;     // the new folder under the install root, blanks as "-"
    QString OrigWebsite; // the template's folder on the server and its title
    int stallLimit = 15; // seconds a command may go without a byte arriving
    // How the connection is secured (TLS unless the settings say plain FTP).
    FtpSecurity security;
    // Limits of one download, far above any template (a few MB in a few
    // hundred files): bytes of one file, bytes of all files, and files
    // fetched (also the entries of one listing).
    qint64 maxFileBytes = qint64(64) << 20;
    qint64 maxTotalBytes = qint64(256) << 20;
    int maxEntries = kListingEntryLimit;
    QString percorso_PRJ; // the website the release folder is made of

    // Writes the release folder of percorso_PRJ for the user's own FTP program
    // (named after Website, pages written for OrigWebsite's paths); its path
    // with "\", or "" when no website is set. Throws ExportCopyError when the
    // copy could not be completed; nothing half-made stays then.
    QString fCaricaSoloCartella();

    // The hidden connection boxes the caller fills; the password box masks its text.
    QComboBox *Nome_Host;
    QLineEdit *user_id;
    QLineEdit *password;
    QListWidget *Remoto;   // the last listing received, as it may be shown
    QLabel *Info;          // the connection's state text
    QLabel *lblSecurity;   // encrypted, or the warning that it is not
    QLabel *lblProgress;   // the command in flight
    QLabel *Prog_Etichetta;
    QPushButton *cmdAnnulla;
    QTimer *Timer2;        // the stall watchdog; the caller starts it

    ftp::FtpTransfer &Inet1() { return *m_inet; }

    // Logs in with the account in the boxes and starts the walk.
    void connetti();
    // Once a second: counts the seconds in which nothing arrived for the command in flight.
    void Timer2_Timer();
    // The ending of a download that trying again may mend: the retry offer,
    // with the cause when one is known (else the traffic notice).
    void reportUnreachable(const QString &cause = QString());
    // True for a failure that trying again soon may mend: a stall, a dropped
    // line, a server that says it is busy (an FTP 4xx reply).
    static bool mayPassOnRetry(ftp::TransferControl::Failure failure, const QString &serverReply);
    // "Close": given up by the user.
    void cmdAnnulla_Click();
    void cmdHelp_Click() override;

protected:
    void escapePressed() override { cmdAnnulla_Click(); }
    void Form_QueryUnload(bool closeBox) override;

private:
    enum class Step { Cd, Cdup, RootListing, MediaListing, ImgListing, AudioListing, Get };
    struct Command {
        Command() = default;
        Command(const QString &text, Step step, const QString &local = QString())
            : text(text), step(step), local(local)
        {
        }
        QString text;
        Step step = Step::Cd;
        QString local; // GET: the file it writes
    };

    void Inet1_StateChanged(int state);
    void Aggiorna_Contatore();
    // One completed reply (line feeds removed) of the command in flight: a
    // listing fills Remoto and queues what the walk fetches from it next.
    void riempi_lista(const QString &strData);
    // The page step, on the template's listing: a listing without a page is no
    // template and ends the download.
    void cmdSel_Click();
    // Queues the root files of the listing in Remoto, then the media folder's walk.
    void Receive_Website();
    // The files of one listing queued as GETs into localFolder (ends with "\").
    QList<Command> ricevo_cartella(const QStringList &entries, const QString &localFolder);
    void setProgress(const QString &text);
    void finish(bool complete);
    void abandon(const QString &risultato);
    // Ends the download with a message that says why: trying again cannot help.
    void giveUp(const QString &why);
    // A request refused or broken off: the cause when one is worth telling.
    void requestFailed();
    // False, after giving up, when entries of a listing or files to fetch are too many.
    bool withinEntryLimit(qsizetype count);
    // The same for files added to those queued so far.
    bool withinFileLimit(qsizetype added);
    void tooManyEntries();
    void unloadState();

    ftp::FtpTransfer *m_inet;
    QStringList m_listing;  // the entries of the last listing received
    QList<Command> m_queue; // next command first
    Command m_current;
    bool m_running = false;
    bool m_ended = false;
    int Stall_Seconds = 0;
    qint64 m_bytesSeen = 0; // the transfer's bytes at the last tick of the watchdog
    qint64 m_receivedBytes = 0; // of the files fetched so far
    int m_filesQueued = 0;
};

} // namespace veld
