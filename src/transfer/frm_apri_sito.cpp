/*
 * A modal notice that shows a message with a web address and can open it. showAddressNotice builds
 * a frmApriSito under the main form when there is one, fills both labels and the tooltip, and
 * shows it through the UI service. The address label has no click signal, so an event filter turns
 * a mouse release on it into lblSito_Click. "Open the WebSite" calls the same method, which hides
 * the window, lets pending events run, opens the address and accepts.
 */
#include "transfer/frm_apri_sito.h"

#include "common/maker_links.h"
#include "editor/conversion_services.h"
#include "editor/main_form.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

QString noticeAddress(const QString &shown)
{
    const QString text = shown.trimmed();
    if (text.isEmpty())
        return QString();
    if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return text;
    return QStringLiteral("http://") + text;
}

frmApriSito::frmApriSito(QWidget *parent)
    : VeldDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(QString());
    Label1 = new QLabel(QStringLiteral("Completed publication. Click here to show updated version."), this);
    Label1->setFont(QFont(QStringLiteral("Arial"), 10));
    Label1->setWordWrap(true);
    lblSito = new QLabel(this);
    lblSito->setAlignment(Qt::AlignCenter);
    lblSito->setStyleSheet(QStringLiteral("color: blue"));
    lblSito->setCursor(Qt::PointingHandCursor);
    lblSito->setTextInteractionFlags(Qt::NoTextInteraction);
    // Plain text, so the address is shown as written and never read as markup.
    lblSito->setTextFormat(Qt::PlainText);
    QFont f = lblSito->font();
    f.setUnderline(true);
    lblSito->setFont(f);
    lblSito->installEventFilter(this);
    cmdApri = new QPushButton(QStringLiteral("Open the WebSite"), this);
    cmdApri->setDefault(true);
    cmdAnnulla = new QPushButton(QStringLiteral("Cancel"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lblSito);
    layout->addLayout(rightAlignedRow({cmdApri, cmdAnnulla}));

    connect(cmdApri, &QPushButton::clicked, this, &frmApriSito::cmdApri_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmApriSito::cmdAnnulla_Click);
}

void frmApriSito::showEvent(QShowEvent *event)
{
    VeldDialog::showEvent(event);
    QApplication::beep();
}

bool frmApriSito::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblSito && event->type() == QEvent::MouseButtonRelease) {
        lblSito_Click();
        // The release is consumed here, so the label does nothing further with it.
        return true;
    }
    return VeldDialog::eventFilter(watched, event);
}

void frmApriSito::lblSito_Click()
{
    const QString address = noticeAddress(lblSito->text());
    // With no address, a click does nothing and the notice stays open.
    if (address.isEmpty())
        return;
    hide();
    // Events are processed once so the hide takes effect before openAddress runs.
    DoEvents();
    openAddress(address);
    // The modal show ends here; the caller unloads the window.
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

void showAddressNotice(const QString &message, const QString &address)
{
    frmApriSito notice(hasMainForm() ? &mainForm() : nullptr);
    notice.Label1->setText(message);
    notice.lblSito->setText(address);
    notice.lblSito->setToolTip(QStringLiteral("Click here to go to the Website: ") + address);
    ui().showModal(&notice, QStringLiteral("frmApriSito"));
}

} // namespace veld
