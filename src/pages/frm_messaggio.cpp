/*
 * Asks whether the new page should be linked now and stores the yes or no in the main window's
 * bRis. Yes accepts and No rejects. The header routes Esc and the close box to No, which is also
 * the default button.
 */
#include "pages/frm_messaggio.h"

#include "common/shared_state.h"
#include "editor/main_form.h"
#include "platform/views/dialog_wiring.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

namespace {

// With no main window the answer is dropped; the dialog's accept or reject result still carries
// it.
void setAnswer(bool answer)
{
    if (hasMainForm())
        mainForm().bRis = answer;
}

// The caption 'Vantomar' matches the window title set below, pairing it with the link help page.
const CaptionHelp kHelp[] = {
    {"Vantomar", "/_HELP/_6_Link Crea.htm"},
};

} // namespace

frm_Messaggio::frm_Messaggio(QWidget *parent)
    : VeldDialog(parent)
{
    setObjectName(QStringLiteral("frm_Messaggio"));
    setWindowTitle(QStringLiteral("Vantomar"));
    Label1 = new QLabel(QStringLiteral("This new page must be linked"), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = new QLabel(
        QStringLiteral("Would you like to select now the page with which to create the link?"), this);
    Label2->setWordWrap(true);
    cmdOK = new QPushButton(QStringLiteral("&Yes"), this);
    cmdAnnulla = new QPushButton(QStringLiteral("&No"), this);
    cmdAnnulla->setDefault(true);
    createHelpButton(QStringLiteral("Help Create Link"));
    setCaptionHelp(kHelp);

    auto *top = new QHBoxLayout;
    top->addWidget(Label1, 1);
    top->addWidget(cmdHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Label2);
    layout->addLayout(rightAlignedRow({cmdOK, cmdAnnulla}));
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));

    connect(cmdOK, &QPushButton::clicked, this, &frm_Messaggio::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frm_Messaggio::cmdAnnulla_Click);
}

void frm_Messaggio::cmdOK_Click()
{
    setAnswer(true);
    QDialog::done(QDialog::Accepted);
}

void frm_Messaggio::cmdAnnulla_Click()
{
    setAnswer(false);
    QDialog::done(QDialog::Rejected);
}

} // namespace veld
