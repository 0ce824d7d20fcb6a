/*
 * Runs the website name dialog. The help button's page follows whichever of three captions the
 * caller sets. OK passes the typed name through the length check, the reserved-name check and
 * websiteNameRefusal, and only then sets bConferma and bNuovoWebsite and accepts. Cancel, Esc and
 * the close box answer bConferma false, and Esc and the close box also clear sRisultato.
 */
#include "websites/frm_nuovo.h"

#include "common/name_rules.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "platform/ui/ui_services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

namespace {

// Each caption the dialog is shown under, paired with the help page its help button opens.
const CaptionHelp kCaptionHelp[] = {
    {"New Website", "/_HELP/_6_File New Proj.htm"},
    {"Save Website as", "/_HELP/_6_File Save As.htm"},
    {"Create New Website from Morvane", "/_HELP/_6_File Crea Proj.htm"},
};

} // namespace

QString websiteNameRefusal(const QString &name)
{
    // The checks run in this order, so "_FTP" is refused for its leading underscore, not for
    // "FTP".
    if (name.startsWith(u'_'))
        return QStringLiteral("the '_' at the beginning");
    // Staging folders of publishing are "FTP" + name: such a folder is never a website.
    if (name.contains(QLatin1String("FTP")))
        return QStringLiteral("'FTP'");
    return {};
}

Frm_Nuovo::Frm_Nuovo(QWidget *parent) : VeldDialog(parent)
{
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Name:"));
    Nome_Website = new QLineEdit;
    // Typing and pasting stop at 63 characters, so the upper bound checked by OK is reached only
    // through text set in code.
    Nome_Website->setMaxLength(63);
    row->addWidget(Label1);
    row->addWidget(Nome_Website);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    OKButton = new QPushButton(QStringLiteral("OK"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"));
    createHelpButton(QString(), HelpTip::FollowsCaption);
    setCaptionHelp(kCaptionHelp);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(cmdHelp);
    layout->addLayout(buttons);
    setFixedSize(5400 / 15, 1800 / 15);

    connect(OKButton, &QPushButton::clicked, this, &Frm_Nuovo::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Frm_Nuovo::CancelButton_Click);
}

void Frm_Nuovo::OKButton_Click()
{
    const QString name = Nome_Website->text();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("Type the name of the new Website"));
        return;
    }
    // Titolo is written before any check: typing "ab" leaves Titolo as "ab" even though the length
    // check below refuses it.
    mainForm().Titolo->setText(name);
    if (name.size() > 63 || name.size() < 3) {
        MsgBox(QStringLiteral("Choose a name with at least 3 characters and maximum 63"));
        Nome_Website->setFocus();
        return;
    }
    QString reason;
    if (Check_Reserved_Name(name, reason)) {
        // A reason naming a space gets a hint to remove the space after the name instead of the
        // generic ending.
        const QString tail = reason.contains(QLatin1String("' '"))
                                 ? QStringLiteral(" or Cancel the space after the name")
                                 : QStringLiteral(" or choose another name.");
        MsgBox(QStringLiteral("Invalid name. Change ") + reason + tail);
        return;
    }
    reason = websiteNameRefusal(name);
    if (!reason.isEmpty()) {
        MsgBox(QStringLiteral("Invalid name. Change ") + reason + QStringLiteral(" or choose another name."));
        return;
    }
    bConferma = true;
    bNuovoWebsite = true;
    accept();
}

void Frm_Nuovo::CancelButton_Click()
{
    bConferma = false;
    reject();
}

// Unlike Cancel, Esc also clears sRisultato.
void Frm_Nuovo::escapePressed()
{
    bConferma = false;
    sRisultato.clear();
    reject();
}

void Frm_Nuovo::Form_QueryUnload(bool closeBox)
{
    // Only the close box clears the answer; the program's own unload leaves it.
    if (closeBox) {
        bConferma = false;
        sRisultato.clear();
    }
}

} // namespace veld
