#pragma once

#include "editor/command_tables.h"
#include "editor/main_form.h"
#include "support/wait_for.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

// Every menu item and toolbar button of the main window, and a click on one
// as the user makes it.
namespace veld::test {

// One clickable thing: a menu item with the menus that lead to it, or a toolbar button.
struct Clickable {
    QAction *action = nullptr;
    QList<QMenu *> menus; // outermost first; empty for a toolbar button
    QString label;        // "Insert > Media > Audio", "toolbar salva"
};

inline QString plainCaption(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('&'));
    return t;
}

inline void collectClickables(QMenu *menu, QList<QMenu *> path, const QString &label, QList<Clickable> &out)
{
    path.append(menu);
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        const QString here = label + QStringLiteral(" > ") + plainCaption(a->text());
        if (a->menu())
            collectClickables(a->menu(), path, here, out);
        else
            out.append({a, path, here});
    }
}

inline QList<Clickable> clickables(MainForm &form)
{
    QList<Clickable> all;
    for (QAction *top : form.menuBar()->actions())
        if (top->menu())
            collectClickables(top->menu(), {}, plainCaption(top->text()), all);
    collectClickables(form.mnu, {}, QStringLiteral("site tree menu"), all);
    for (QAction *button : form.Toolbar1->actions()) {
        // Separators and the font lists' places are not buttons.
        if (!qobject_cast<QToolButton *>(form.Toolbar1->widgetForAction(button)))
            continue;
        all.append({button, {}, QStringLiteral("toolbar ") + toolbarKey(button)});
    }
    return all;
}

// Clicks the item as the user would: opens its menus first (their opening
// handlers set the items), then clicks it when it is shown and enabled.
// Answers false when it could not be clicked.
inline bool clickAsUser(MainForm &form, const Clickable &c)
{
    for (QMenu *menu : c.menus) {
        emit menu->aboutToShow();
        if (!menu->menuAction()->isVisible() && menu != form.mnu)
            return false;
        if (!menu->menuAction()->isEnabled())
            return false;
    }
    if (!c.action->isVisible() || !c.action->isEnabled())
        return false;
    // Choosing what is already chosen (the mode in use) changes nothing.
    if (c.action->isCheckable() && c.action->isChecked() && !c.menus.isEmpty())
        return false;
    if (c.menus.isEmpty())
        static_cast<QToolButton *>(form.Toolbar1->widgetForAction(c.action))->click();
    else
        c.action->trigger();
    settleEvents(20);
    return true;
}

} // namespace veld::test
