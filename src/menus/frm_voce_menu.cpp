/*
 * A dialog that asks for one menu sub-item's caption and linked page, and exchanges them with the
 * caller through shared state. Form_Load fills the boxes from sVoceMenu and sLinkMenu, and Collega
 * picks a page and proposes its display name as the caption. OK checks the caption and that a page
 * was chosen, then writes sVoceMenu and sLinkMenu back. Cancel, or closing before any answer,
 * clears both and leaves bConferma false.
 */
#include "menus/frm_voce_menu.h"

#include "common/help.h"
#include "common/name_rules.h"
#include "common/shared_state.h"
#include "elements/element_snippets.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veld {

// Returns an empty string when Check_Reserved_Name returns false. Otherwise it builds the message
// from the reason it gives, and when that reason mentions a space it suggests removing the
// trailing space.
QString menuNameProblem(const QString &caption)
{
    QString reason;
    if (!Check_Reserved_Name(caption, reason))
        return {};
    return QStringLiteral("Invalid name. Change ") + reason
        + (reason.contains(QStringLiteral("' '")) ? QStringLiteral(" or Cancel the space after the name")
                                                  : QStringLiteral(" or choose another name."));
}

// The length runs from 3 to 63 characters inclusive: "ab" is refused and "abc" passes on to the
// name check.
QString menuItemCaptionProblem(const QString &caption)
{
    if (caption.size() < 3 || caption.size() > 63)
        return QStringLiteral("Choose a name with at least 3 characters and maximum 63");
    return menuNameProblem(caption);
}

// Only OK is the default button, so Enter confirms; Link and Cancel are kept from taking Enter.
frmVoceMenu::frmVoceMenu(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("frmVoceMenu"));
    setWindowTitle(QStringLiteral("Menu Text"));
    auto *frame = new QGroupBox(this);
    Collega = new QPushButton(QStringLiteral("Link"), frame);
    txtLinkMenu = new QLineEdit(frame);
    auto *label = new QLabel(QStringLiteral("Caption"), frame);
    txtVoceMenu = new QLineEdit(frame);
    auto *inner = new QGridLayout(frame);
    inner->addWidget(Collega, 0, 0);
    inner->addWidget(txtLinkMenu, 0, 1);
    inner->addWidget(label, 1, 0);
    inner->addWidget(txtVoceMenu, 1, 1);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdOk->setDefault(true);
    for (QPushButton *b : {Collega, cmdCancel})
        b->setAutoDefault(false);
    auto *grid = new QGridLayout(this);
    grid->addWidget(frame, 0, 0);
    grid->addLayout(rightAlignedRow({cmdOk, cmdCancel}), 1, 0);
    connect(Collega, &QPushButton::clicked, this, &frmVoceMenu::Collega_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmVoceMenu::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVoceMenu::cmdCancel_Click);
}

// sRisultato2 is set to the existing link, so OK accepts an unchanged sub-item without a new pick.
void frmVoceMenu::Form_Load()
{
    if (!sVoceMenu.isEmpty())
        txtVoceMenu->setText(sVoceMenu);
    if (!sLinkMenu.isEmpty()) {
        sRisultato2 = sLinkMenu;
        txtLinkMenu->setText(Page_Display_Name(sLinkMenu));
    }
}

// The link is cleared first, so a cancelled pick leaves the sub-item without a page. A successful
// pick also replaces the caption with the page's display name and selects it for editing.
void frmVoceMenu::Collega_Click()
{
    sLinkMenu.clear();
    txtLinkMenu->clear();
    const QString target = pickLinkTarget();
    if (target.isEmpty())
        return;
    sLinkMenu = target;
    txtLinkMenu->setText(Page_Display_Name(target));
    txtVoceMenu->setText(Page_Display_Name(target));
    DoEvents();
    txtVoceMenu->setFocus();
    txtVoceMenu->selectAll();
}

void frmVoceMenu::cmdOk_Click()
{
    const QString caption = txtVoceMenu->text();
    const QString problem = menuItemCaptionProblem(caption);
    if (!problem.isEmpty()) {
        MsgBox(problem, mb::OKOnly);
        txtVoceMenu->setFocus();
        return;
    }
    // Without a page the sub-item is incomplete: say so and keep what was typed.
    if (txtLinkMenu->text().trimmed().isEmpty() || sRisultato2.isEmpty()) {
        MsgBox(QStringLiteral("Insert all required data"), mb::OKOnly);
        Collega->setFocus();
        return;
    }
    sVoceMenu = caption;
    sLinkMenu = sRisultato2;
    answer(true);
}

void frmVoceMenu::cmdCancel_Click()
{
    answer(false);
}

void frmVoceMenu::cmdHelp_Click()
{
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Ins Menu.htm"), QStringLiteral("Help - Cascade Menu Management"),
              QStringLiteral("False"));
}

// m_answered tells Form_QueryUnload that the choice was made, so an OK is not undone when the
// window closes.
void frmVoceMenu::answer(bool confirmed)
{
    bConferma = confirmed;
    if (!confirmed) {
        sVoceMenu.clear();
        sLinkMenu.clear();
    }
    m_answered = true;
    done(confirmed ? QDialog::Accepted : QDialog::Rejected);
}

// Closing the window without OK or Cancel counts as a cancel.
void frmVoceMenu::Form_QueryUnload(bool)
{
    if (!m_answered) {
        bConferma = false;
        sVoceMenu.clear();
        sLinkMenu.clear();
    }
}

} // namespace veld
