/*
 * Builds a modal notice that shows a text and an underlined, clickable address, and opens that
 * address with the default program. A mouse release on the address, caught by the event filter,
 * and the open button both run lblSito_Click, which hides the dialog, opens the address and
 * accepts. The cancel button rejects.
 */
#include "editor/neighbour_windows.h"

#include "common/maker_links.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

frmApriSito::frmApriSito(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Vantomar "));
    Label1 = new QLabel(this);
    lblSito = new QLabel(this);
    lblSito->setCursor(Qt::PointingHandCursor);
    // The label takes no text selection, so releases reach the event filter as clicks.
    lblSito->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont f = lblSito->font();
    f.setUnderline(true);
    lblSito->setFont(f);
    lblSito->installEventFilter(this);
    cmdApri = new QPushButton(QStringLiteral("Open the WebSite"), this);
    cmdAnnulla = new QPushButton(QStringLiteral("Cancel"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdApri);
    buttons->addWidget(cmdAnnulla);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lblSito);
    layout->addLayout(buttons);

    connect(cmdApri, &QPushButton::clicked, this, &frmApriSito::cmdApri_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmApriSito::cmdAnnulla_Click);
}

void frmApriSito::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Beeps each time the notice is shown.
    QApplication::beep();
}

bool frmApriSito::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblSito && event->type() == QEvent::MouseButtonRelease) {
        lblSito_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmApriSito::lblSito_Click()
{
    hide();
    QString address = lblSito->text().trimmed();
    if (!address.contains(QStringLiteral("://")))
        address = QStringLiteral("http://") + address;
    openAddress(address);
    accept();
}

void frmApriSito::cmdApri_Click()
{
    lblSito_Click();
}

void frmApriSito::cmdAnnulla_Click()
{
    reject();
}

} // namespace veld
