/*
 * Keeps one process-wide list of window connectors, stores toolbar handlers by key on the window,
 * and ties a menu item's signal to a plain function. The tie lasts only as long as the window
 * does.
 */
#include "editor/command_wiring.h"

#include "editor/main_form.h"

#include <QAction>
#include <QList>

namespace veld {

namespace {

QList<CommandConnector> &connectors()
{
    // A function-local static, so the list exists before the first registration, whatever the
    // start-up order.
    static QList<CommandConnector> list;
    return list;
}

} // namespace

void registerCommandConnector(CommandConnector connector)
{
    if (!connectors().contains(connector))
        connectors().append(connector);
}

void runCommandConnectors(MainForm &form)
{
    for (CommandConnector connector : connectors())
        connector(form);
}

void setToolbarHandler(MainForm &form, const QString &key, ToolbarHandler handler)
{
    form.toolbarHandlers.insert(key, std::move(handler));
}

void connectItem(MainForm &form, QAction *item, void (*handler)())
{
    QObject::connect(item, &QAction::triggered, &form, [handler] { handler(); });
}

} // namespace veld
