/*
 * A download dialog that never transfers anything: once shown, it queues Report_Unreachable, which
 * hides the window, shows frmReconnect modally over the parent, puts OrigWebsite back into the
 * main window's title, clears the shared media and receive flags and closes as rejected. Closing
 * by the button, Esc or the close box goes through reject, which records a user cancel with
 * bConferma false and sRisultato "CANCEL". m_ended lets only the first of these two endings touch
 * the title and the results; both stop Timer2 and clear the flags.
 */
#include "transfer/template_download_stub.h"

#include "common/shared_state.h"
#include "editor/main_form.h"
#include "platform/ui/ui_services.h"
#include "transfer/frm_reconnect.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace veld {

Frm_Connessione_Remota2::Frm_Connessione_Remota2(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Download Morvane in progress ..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    // The connection boxes are never shown.
    Nome_Host = new QComboBox(this);
    Nome_Host->setEditable(true);
    Nome_Host->hide();
    user_id = new QLineEdit(this);
    user_id->hide();
    password = new QLineEdit(this);
    password->setEchoMode(QLineEdit::Password);
    password->hide();

    Info = new QLabel(QStringLiteral("Inactive link."), this);
    lblProgress = new QLabel(this);
    cmdAnnulla = new QPushButton(QStringLiteral("Close"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Info);
    layout->addWidget(lblProgress);
    layout->addWidget(cmdAnnulla);

    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);

    connect(cmdAnnulla, &QPushButton::clicked, this, &Frm_Connessione_Remota2::cmdAnnulla_Click);
}

Frm_Connessione_Remota2::~Frm_Connessione_Remota2()
{
    // The flags are cleared here too, so a window deleted without being closed leaves none of them
    // set.
    unloadState();
}

void Frm_Connessione_Remota2::connetti()
{
    // The real window logs in with Nome_Host, user_id and password here.
}

void Frm_Connessione_Remota2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A zero-delay single shot runs after the show event returns, so the modal frmReconnect runs
    // outside the show handler.
    QTimer::singleShot(0, this, &Frm_Connessione_Remota2::Report_Unreachable);
}

void Frm_Connessione_Remota2::Report_Unreachable()
{
    // Once reject has ended the run, the queued call does nothing.
    if (m_ended)
        return;
    m_ended = true;
    Timer2->stop();
    hide();
    frmReconnect reconnect(parentWidget());
    ui().showModal(&reconnect, QStringLiteral("frmReconnect"));
    if (hasMainForm())
        mainForm().Titolo->setText(OrigWebsite);
    unloadState();
    // done closes with Rejected without going through the overridden reject.
    done(QDialog::Rejected);
}

void Frm_Connessione_Remota2::cmdAnnulla_Click()
{
    reject();
}

void Frm_Connessione_Remota2::reject()
{
    // After Report_Unreachable has run, m_ended is set and the values it left are not overwritten
    // with a cancel.
    if (!m_ended) {
        m_ended = true;
        bConferma = false;
        sRisultato = QStringLiteral("CANCEL");
        if (hasMainForm())
            mainForm().Titolo->setText(OrigWebsite);
    }
    unloadState();
    QDialog::reject();
}

void Frm_Connessione_Remota2::unloadState()
{
    Timer2->stop();
    bMediaAudio = false;
    bMediaImg = false;
    bRicevoAudio = false;
    bRicevoImg = false;
}

} // namespace veld
