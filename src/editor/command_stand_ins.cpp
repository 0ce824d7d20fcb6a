#include "editor/command_stand_ins.h"

#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/mode_toolbar.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QAction>
#include <QWidget>

namespace veld::standin {

void notAvailableYet(const QString &caption)
{
    MsgBox(caption + QStringLiteral(" is not available yet."), mb::OKOnly | mb::Information);
}

QString Set_Element_Position_Html(QString &html, QString &left, QString &top, const QString &tag)
{
    // The photo-show picture is the named SPAN "slide": the same read and write.
    return Set_Named_Element_Position_Html(html, left, top, tag, QStringLiteral("slide"));
}

} // namespace veld::standin

namespace veld {

namespace {

struct StandInRow {
    const char *item;    // object name of the menu item
    const char *caption; // what "... is not available yet." names
};

const StandInRow kStandIns[] = {
    // File
    {"mnu_your_domain", "Publish on Your Web Host"},
};

// QObject::receivers is protected; a pointer to it, named through a class
// that makes it public, may be applied to any object.
struct ReceiverCount : QObject {
    using QObject::receivers;
};

int triggeredReceivers(const QAction *item)
{
    constexpr auto receivers = &ReceiverCount::receivers;
    return (item->*receivers)(SIGNAL(triggered(bool)));
}

// The menus an item stands in listen to it themselves: an item runs a command
// when it has more listeners than a new item in the same menus.
bool runsACommand(QAction *item)
{
    QAction probe;
    for (QObject *owner : item->associatedObjects())
        if (auto *widget = qobject_cast<QWidget *>(owner))
            widget->addAction(&probe);
    const int own = triggeredReceivers(&probe);
    for (QObject *owner : item->associatedObjects())
        if (auto *widget = qobject_cast<QWidget *>(owner))
            widget->removeAction(&probe);
    return triggeredReceivers(item) > own;
}

} // namespace

void Connect_Stand_In_Commands(MainForm &form)
{
    for (const StandInRow &row : kStandIns) {
        QAction *item = form.menuItem(QString::fromLatin1(row.item));
        if (!item || runsACommand(item))
            continue;
        const QString caption = QString::fromUtf8(row.caption);
        QObject::connect(item, &QAction::triggered, &form,
                         [caption] { standin::notAvailableYet(caption); });
    }
}

} // namespace veld
