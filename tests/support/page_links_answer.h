#pragma once

#include "pages/frm_page_no_link.h"
#include "support/scripted_ui.h"

#include <QListWidget>

namespace veld::test {

// Scripts "List of Pages to Link": the pages it offers go into `offered`, then
// the user links them now (OK) or ignores them.
inline void answerPageLinks(ScriptedUi &ui, QStringList &offered, bool linkNow)
{
    ui.onModal(QStringLiteral("frm_Page_No_Link"), [&offered, linkNow](QDialog *d) {
        auto *dlg = static_cast<frm_Page_No_Link *>(d);
        offered.clear();
        for (int i = 0; i < dlg->lstElenco->count(); ++i)
            offered << dlg->lstElenco->item(i)->text();
        linkNow ? dlg->OKButton_Click() : dlg->CancelButton_Click();
        return linkNow ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
}

} // namespace veld::test
