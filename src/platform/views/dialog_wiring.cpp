/*
 * Small helpers for the editor's Qt dialogs: a key-code mapping, a narrow help button, a
 * right-aligned widget row, and widening a window or message box so its whole title fits in the
 * title bar.
 */
#include "platform/views/dialog_wiring.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace veld {

// Escape gives 27 and F1 gives 112; any other key gives 0.
int dialogKeyCode(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_F1:
        return 112;
    default:
        return 0;
    }
}

QPushButton *newHelpButton(QWidget *parent, const QString &toolTip)
{
    auto *button = new QPushButton(QStringLiteral("?"), parent);
    button->setToolTip(toolTip);
    button->setFixedWidth(24);
    return button;
}

QHBoxLayout *rightAlignedRow(std::initializer_list<QWidget *> widgets)
{
    // The leading stretch pushes the widgets, in the order given, to the right end of the row.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *widget : widgets)
        row->addWidget(widget);
    return row;
}

int titleBarWidth(const QWidget *window, const QString &title)
{
    // Title bars write in a bold face; the icon and three buttons take the rest.
    QFont font = window->font();
    font.setBold(true);
    // Adds a fixed 152 pixels (4 × 32 + 24) to the measured advance of the bold title.
    const int decorations = 4 * 32 + 24;
    return QFontMetrics(font).horizontalAdvance(title) + decorations;
}

void fitTitle(QWidget *window)
{
    const int wanted = titleBarWidth(window, window->windowTitle());
    // Both limits are only raised, never lowered, so a window whose bounds are already wider keeps
    // them.
    if (window->maximumWidth() < wanted)
        window->setMaximumWidth(wanted);
    if (window->minimumWidth() < wanted)
        window->setMinimumWidth(wanted);
}

void fitTitle(QMessageBox &box)
{
    // The box takes the width its layout asks for when it is shown.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(&box, box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace veld
