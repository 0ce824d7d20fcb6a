/*
 * Asks for a single name and hands it back through bConferma and sRisultato once promptNameRefusal
 * lets it pass. A refused name keeps the dialog open with the focus back in the box.
 */
#include "pages/frm_richiesta_nome.h"

#include "common/shared_state.h"
#include "pages/frm_nuova_scheda.h"
#include "platform/ui/ui_services.h"
#include "platform/views/dialog_wiring.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

QString promptNameRefusal(const QString &name)
{
    // Checked first so an empty box gets its own message instead of a reserved-name one.
    if (name.isEmpty())
        return QStringLiteral("Type the name.");
    // The answer is a name like any other the program takes: one with a
    // forbidden character could not become a file or an element name.
    return reservedNameRefusal(name);
}

Frm_Richiesta_Nome::Frm_Richiesta_Nome(QWidget *parent)
    : VeldDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Richiesta_Nome"));
    setWindowTitle(QStringLiteral("Nome"));

    Text1 = new QLineEdit(this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Text1);
    layout->addLayout(rightAlignedRow({OKButton, CancelButton}));
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
    // Focus starts in the box so typing goes straight to the name.
    Text1->setFocus();

    connect(OKButton, &QPushButton::clicked, this, &Frm_Richiesta_Nome::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Frm_Richiesta_Nome::CancelButton_Click);
}

void Frm_Richiesta_Nome::OKButton_Click()
{
    const QString name = Text1->text();
    const QString refusal = promptNameRefusal(name);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, mb::OKOnly);
        Text1->setFocus();
        return;
    }
    bConferma = true;
    sRisultato = name;
    done(QDialog::Accepted);
}

void Frm_Richiesta_Nome::CancelButton_Click()
{
    // Only bConferma changes; sRisultato keeps whatever an earlier dialog left there.
    bConferma = false;
    done(QDialog::Rejected);
}

} // namespace veld
