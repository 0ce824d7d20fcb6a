/*
 * Turns what the user types in the External Link dialog into a link address and hands it back
 * through the shared sRisultato and bConferma. externalLinkAddress shapes the text. OKButton_Click
 * refuses an empty result and otherwise stores it. Cancel, Esc and the close path clear both
 * values. showExternalLinkDialog also clears them before the dialog opens, so a caller reading
 * them afterwards never sees an earlier dialog's answer.
 */
#include "links/frm_external_link.h"

#include "common/shared_state.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

QString externalLinkAddress(const QString &typed)
{
    QString address = typed.trimmed();
    if (address.isEmpty())
        return {};
    QString scheme = QStringLiteral("http://");
    for (const QString &known : {QStringLiteral("https://"), QStringLiteral("http://")}) {
        if (address.startsWith(known, Qt::CaseInsensitive)) {
            scheme = known;
            address = address.mid(known.size());
            break;
        }
    }
    QString encoded;
    encoded.reserve(address.size());
    for (const QChar c : address) {
        const char16_t u = c.unicode();
        // Each listed character becomes % and two upper-case hex digits, such as an inner tab as
        // %09 and DEL as %7F. Everything else, including ':' and '/', is copied as typed.
        if (u <= 0x20 || u == u'"' || u == u'<' || u == u'>' || u == u'\\' || u == u'`' || u == 0x7F)
            encoded += QStringLiteral("%%1").arg(int(u), 2, 16, QLatin1Char('0')).toUpper();
        else
            encoded += c;
    }
    return scheme + encoded;
}

frmExternalLink::frmExternalLink(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("frmExternalLink"));
    setWindowTitle(QStringLiteral("External Link"));
    Label1 = new QLabel(QStringLiteral(" http://"), this);
    txtLink = new QLineEdit(this);
    txtLink->setMinimumWidth(280);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    // With Cancel not auto-default, Enter in the text box goes to OK.
    CancelButton->setAutoDefault(false);

    auto *row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(txtLink, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(rightAlignedRow({OKButton, CancelButton}));
    txtLink->setFocus();

    connect(OKButton, &QPushButton::clicked, this, &frmExternalLink::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmExternalLink::CancelButton_Click);
}

void frmExternalLink::OKButton_Click()
{
    const QString address = externalLinkAddress(txtLink->text());
    if (address.isEmpty()) {
        MsgBox(QStringLiteral("Insert all required data."), mb::OKOnly);
        return;
    }
    sRisultato = address;
    bConferma = true;
    accept();
}

void frmExternalLink::CancelButton_Click()
{
    bConferma = false;
    sRisultato.clear();
    reject();
}

void frmExternalLink::Form_QueryUnload(bool)
{
    // Only OK answers: a closed dialog leaves no address.
    bConferma = false;
    sRisultato.clear();
}

void showExternalLinkDialog()
{
    bConferma = false;
    sRisultato.clear();
    frmExternalLink dialog;
    ui().showModal(&dialog, QStringLiteral("frmExternalLink"));
}

} // namespace veld
