#pragma once

#include "links/frm_collegamento.h"
#include "support/scripted_ui.h"

#include <QListWidget>

namespace veld::test {

// The user chooses the row of the open page picker and presses OK.
inline int choosePickerRow(frm_collegamento *picker, const QString &row)
{
    const auto rows = picker->Elenco->findItems(row, Qt::MatchExactly);
    EXPECT_EQ(rows.size(), 1) << row.toStdString();
    if (!rows.isEmpty())
        picker->Elenco->setCurrentItem(rows.first());
    picker->OKButton_Click();
    return picker->result();
}

// Scripts the page picker: the user chooses the row and presses OK.
inline void answerPagePicker(ScriptedUi &ui, const QString &row)
{
    ui.onModal(QStringLiteral("frm_collegamento"),
               [row](QDialog *d) { return choosePickerRow(static_cast<frm_collegamento *>(d), row); });
}

} // namespace veld::test
