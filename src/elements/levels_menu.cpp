/*
 * Sets the Levels menu's items, each time it opens, from the editing surface's hyperlink and
 * lock-element statuses.
 */
#include "elements/levels_menu.h"

#include "editor/command_tables.h"
#include "editor/main_form.h"
#include "platform/surface/decmd.h"
#include "platform/surface/editing_surface.h"

#include <QAction>

namespace veld {

void Livelli_Click()
{
    MainForm &form = mainForm();
    const int link = form.DHTMLEdit1->QueryStatus(decmd::HYPERLINK);
    const int lock = form.DHTMLEdit1->QueryStatus(decmd::LOCK_ELEMENT);
    // The text changes only while the hyperlink command is enabled; otherwise the item keeps its
    // last text.
    QAction *lockItem = form.D2DSub[7];
    if (link == decmd::Enabled) {
        if (lock == decmd::Latched)
            lockItem->setText(QStringLiteral("Unlock Position"));
        else if (lock == decmd::Enabled)
            lockItem->setText(QStringLiteral("Lock Position"));
    }
    const bool positionable = lock == decmd::Enabled || lock == decmd::Latched;
    // Item 6 is not in this list and keeps its own enabled state.
    for (int i : {0, 1, 2, 3, 4, 5, 7})
        Set_Button_Enabled(form.D2DSub[i], positionable);
}

} // namespace veld
