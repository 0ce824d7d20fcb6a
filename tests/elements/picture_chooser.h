#pragma once

#include "elements/frm_inserisci_imm.h"
#include "support/scripted_ui.h"

namespace veld::test {

// The picture chooser when it next opens: the user selects the file and confirms.
inline void choosePictureFile(ScopedScriptedUi &ui, const QString &path)
{
    ui->onModal(QStringLiteral("Frm_Inserisci_Imm"), [&ui, path](QDialog *d) {
        auto *chooser = static_cast<Frm_Inserisci_Imm *>(d);
        ui->answerOpenFile(path);
        chooser->Option2_Click();
        chooser->cmdConferma_Click();
        return chooser->result();
    });
}

} // namespace veld::test
