/*
 * The firewall reminder: a dialog with a warning sign, a text asking to unblock the program and an
 * OK button that accepts it. TimerTempo_Timer, run on each tick of the main window's TimerTempo,
 * shows it modally only while the main window's bFirwall is set, and clears the flag afterwards.
 */
#include "transfer/frm_firwall.h"

#include "editor/main_form.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace veld {

frmFirwall::frmFirwall(QWidget *parent)
    : VeldDialog(parent)
{
    setWindowTitle(QStringLiteral("Vantomar   Morvane VELD"));
    // Cleared as soon as the dialog is built: ticks that fire during its modal wait then find the
    // flag false and return, so no second reminder stacks up.
    if (hasMainForm())
        mainForm().bFirwall = false;
    auto *sign = new QLabel(this);
    sign->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    auto *text = new QLabel(
        QStringLiteral("If a firewall runs on this computer, set it to unblock Morvane VELD: "
                       "otherwise the program cannot publish your website on the Internet.\n\n"
                       "When the firewall asks whether to keep blocking the program, choose to unblock it."),
        this);
    text->setWordWrap(true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);

    auto *row = new QHBoxLayout;
    row->addWidget(sign, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(rightAlignedRow({cmdOK}));
    connect(cmdOK, &QPushButton::clicked, this, &frmFirwall::cmdOK_Click);
}

void frmFirwall::cmdOK_Click()
{
    accept();
}

void TimerTempo_Timer(MainForm &form)
{
    if (!form.bFirwall)
        return;
    frmFirwall reminder(&form);
    ui().showModal(&reminder, QStringLiteral("frmFirwall"));
    // Cleared again once the dialog closes, so a flag set while it was open does not bring it
    // straight back.
    form.bFirwall = false;
}

} // namespace veld
