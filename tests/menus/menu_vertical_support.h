#pragma once

#include "menus/frm_menu_vertical.h"
#include "support/scripted_ui.h"

#include <QLineEdit>
#include <QListWidget>

#include <utility>

namespace veld::test {

// The vertical menu's dialog as the user fills it: each entry with its caption,
// the tip "Go to " + caption and its link (none for a parent); the rows given
// moved one level in; every colour chosen.
inline void fillVerticalMenu(frmMenuVertical &d, ScriptedUi &ui, const QList<std::pair<QString, QString>> &rows,
                             const QList<int> &indented)
{
    for (const auto &[caption, link] : rows) {
        d.txtCaption->setText(caption);
        d.txtToolTipText->setText(QStringLiteral("Go to ") + caption);
        d.txtLink->setText(link);
        d.cmdAdd_Click();
    }
    for (int row : indented) {
        d.lstMenu->setCurrentRow(row);
        d.cmdRight_Click();
    }
    for (QColor colour : {QColor(0xEE, 0xEE, 0xEE), QColor(0xCC, 0xDD, 0xFF), QColor(Qt::white), QColor(0x00, 0x00, 0x80),
                          QColor(Qt::red)})
        ui.answerColor(colour);
    for (frmMenuVertical::ColourSlot *slot : {&d.Normal, &d.Highlighted, &d.TopLine, &d.TextColor, &d.TextHighlighted})
        d.cmdColour_Click(*slot);
}

} // namespace veld::test
