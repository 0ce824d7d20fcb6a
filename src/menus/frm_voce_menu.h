#pragma once

#include "common/veld_dialog.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace veld {

// "Menu Text": one sub-item of a cascade menu button, its caption and the page
// (or outside address) it opens. The caller sets sVoceMenu and sLinkMenu,
// shows the dialog and reads them back when bConferma is True.
class frmVoceMenu : public VeldDialog {
    Q_OBJECT
public:
    explicit frmVoceMenu(QWidget *parent = nullptr);

    QString sVoceMenu;
    QString sLinkMenu;

    QPushButton *Collega;
    QLineEdit *txtLinkMenu;
    QLineEdit *txtVoceMenu;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

    // Fills the boxes from sVoceMenu and sLinkMenu; the callers run it after
    // setting them, before the dialog is shown.
    void Form_Load();
    void Collega_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdHelp_Click() override;

protected:
    void escapePressed() override { cmdCancel_Click(); }
    void Form_QueryUnload(bool closeBox) override;

private:
    void answer(bool confirmed);
    bool m_answered = false;
};

// Why a sub-item caption is refused ("" when it is accepted): 3 to 63
// characters, and no reserved name.
QString menuItemCaptionProblem(const QString &caption);
// The name rule's message for a caption it refuses ("" when accepted).
QString menuNameProblem(const QString &caption);

} // namespace veld
