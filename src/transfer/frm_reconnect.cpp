/*
 * Shows the "Internet Connection" question with two answer buttons and writes the answer into the
 * shared sRisultato and bConferma before the dialog closes. Try Again clears sRisultato and
 * accepts; Try Later, the close box and Esc set it to "CANCEL" and reject. m_answered stops
 * reject() from overwriting an answer already given by a button.
 */
#include "transfer/frm_reconnect.h"

#include "common/shared_state.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

frmReconnect::frmReconnect(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Internet Connection"));
    // Customized flags keep only the title bar and the close box, so the window has no minimize or
    // maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    Label1 = new QLabel(
        QStringLiteral("Momentary heavy traffic issue on your Internet service provider."), this);
    Label2 = new QLabel(QStringLiteral("Do you want to try again to download                  "
                                       "the Morvane or later?"),
                        this);
    Label2->setWordWrap(true);
    cmdTryAgain = new QPushButton(QStringLiteral("Try Again"), this);
    cmdTryLater = new QPushButton(QStringLiteral("Try Later"), this);
    cmdTryAgain->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdTryAgain);
    buttons->addWidget(cmdTryLater);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addLayout(buttons);
    // The size is fixed to what the labels and buttons need, so the user cannot resize the window.
    setFixedSize(sizeHint());

    connect(cmdTryAgain, &QPushButton::clicked, this, &frmReconnect::cmdTryAgain_Click);
    connect(cmdTryLater, &QPushButton::clicked, this, &frmReconnect::cmdTryLater_Click);
}

void frmReconnect::setCause(const QString &cause)
{
    Label1->setWordWrap(true);
    Label1->setText(cause);
    // Recomputed because the new, possibly longer, cause changes the size the wrapped label needs.
    setFixedSize(sizeHint());
}

void frmReconnect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Beeps on every show, not only the first.
    QApplication::beep();
}

void frmReconnect::cmdTryAgain_Click()
{
    // An empty sRisultato is how callers tell Try Again from "CANCEL".
    sRisultato.clear();
    bConferma = false;
    m_answered = true;
    done(QDialog::Accepted);
}

void frmReconnect::cmdTryLater_Click()
{
    sRisultato = QStringLiteral("CANCEL");
    bConferma = false;
    m_answered = true;
    done(QDialog::Rejected);
}

void frmReconnect::reject()
{
    // Only when no button answered first; a button has already set the answer.
    if (!m_answered) {
        sRisultato = QStringLiteral("CANCEL");
        bConferma = false;
    }
    QDialog::reject();
}

} // namespace veld
