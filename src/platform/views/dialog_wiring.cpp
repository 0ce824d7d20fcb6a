#include "platform/views/dialog_wiring.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace veld {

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
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *widget : widgets)
        row->addWidget(widget);
    return row;
}

} // namespace veld
