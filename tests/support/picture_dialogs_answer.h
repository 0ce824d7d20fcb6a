#pragma once

#include "elements/frm_did_imm.h"
#include "elements/frm_pos_imm.h"
#include "support/scripted_ui.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace veld::test {

// Scripts Image Size: the user types the width (the height keeps the
// proportion) and presses OK.
inline void answerImageSize(ScriptedUi &ui, const QString &width)
{
    ui.onModal(QStringLiteral("Frm_Ridim_Imm"), [width](QDialog *d) {
        auto *dialog = static_cast<Frm_Ridim_Imm *>(d);
        dialog->txtLarghezza->setText(width);
        dialog->cmd_Ok_Click();
        return dialog->result();
    });
}

// Scripts Image Position: the user types left and top and presses OK.
inline void answerImagePosition(ScriptedUi &ui, const QString &left, const QString &top)
{
    ui.onModal(QStringLiteral("Frm_Pos_Imm"), [left, top](QDialog *d) {
        auto *dialog = static_cast<Frm_Pos_Imm *>(d);
        dialog->txtOrizzantale->setText(left);
        dialog->txtVerticale->setText(top);
        dialog->cmd_Ok_Click();
        return dialog->result();
    });
}

// Scripts Image Caption: the user types the caption and presses OK.
inline void answerImageCaption(ScriptedUi &ui, const QString &caption)
{
    ui.onModal(QStringLiteral("Frm_Did_Imm"), [caption](QDialog *d) {
        auto *dialog = static_cast<Frm_Did_Imm *>(d);
        dialog->txtDidascalia->setPlainText(caption);
        dialog->cmd_Ok_Click();
        return dialog->result();
    });
}

} // namespace veld::test
