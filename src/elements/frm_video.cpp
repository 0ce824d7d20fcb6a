/*
 * Builds the play-options dialog for an inserted sound or video and turns its three ticks into the
 * answers the caller reads. OK is refused while neither starting by itself nor the control panel
 * is ticked. Otherwise OK sets bConferma, writes sRisultato, sRisultato2 and sRisultato3, then
 * accepts. Cancel and Esc clear bConferma, and the close box also empties sRisultato.
 */
#include "elements/frm_video.h"

#include "common/shared_state.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

namespace {
// Each window caption is paired with its help page; setCaptionHelp takes this table so the Help
// button can follow the caption.
const CaptionHelp kCaptionHelp[] = {
    {"Video Options", "/_HELP/_6_Ins Video.htm"},
    {"Audio Options", "/_HELP/_6_Ins Audio.htm"},
};

// The leading space is part of the answer the caller reads: a ticked box gives " 1", an unticked
// one " 0".
QString answer(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral(" 1") : QStringLiteral(" 0");
}
} // namespace

frm_video::frm_video(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("frm_video"));
    setWindowTitle(QStringLiteral("Video Options"));
    avvia = new QCheckBox(QStringLiteral("Start Automatically"), this);
    ripeti = new QCheckBox(QStringLiteral("Looping Play"), this);
    pannello = new QCheckBox(QStringLiteral("Show Control Panel"), this);
    // The panel starts ticked, so OK passes its check unless the user unticks the panel without
    // ticking start.
    pannello->setChecked(true);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    OKButton->setDefault(true);
    CancelButton->setAutoDefault(false);
    createHelpButton(QStringLiteral("Help Video Options"), HelpTip::FollowsCaption);
    setCaptionHelp(kCaptionHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(avvia);
    layout->addWidget(ripeti);
    layout->addWidget(pannello);
    layout->addLayout(rightAlignedRow({OKButton, CancelButton, cmdHelp}));
    connect(OKButton, &QPushButton::clicked, this, &frm_video::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frm_video::CancelButton_Click);
}

void frm_video::OKButton_Click()
{
    // On refusal the dialog stays open with bConferma false, and the answers from any earlier run
    // are left untouched.
    if (!pannello->isChecked() && !avvia->isChecked()) {
        MsgBox(QStringLiteral("Select 'Start Automatically', 'Control Panel' or both."), mb::OKOnly);
        bConferma = false;
        return;
    }
    bConferma = true;
    sRisultato = answer(avvia);
    sRisultato2 = answer(pannello);
    sRisultato3 = answer(ripeti);
    accept();
}

void frm_video::CancelButton_Click()
{
    bConferma = false;
    reject();
}

void frm_video::Form_QueryUnload(bool closeBox)
{
    // When closeBox is false nothing changes here; Cancel clears bConferma in its own handler but
    // leaves sRisultato as it was.
    if (closeBox) {
        bConferma = false;
        sRisultato.clear();
    }
}

} // namespace veld
