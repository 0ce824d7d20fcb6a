#pragma once

#include "platform/views/dialog_wiring.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QWidget>

// Whether a shown window shows every text whole: its title, and the texts of
// its labels, buttons and lists.
namespace veld::test {

inline QString describe(const QWidget *w, const QString &text)
{
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return name + QStringLiteral(" \"") + text + QStringLiteral("\"");
}

// The texts of the window that do not fit where they are shown, one line each
// ("lblResult "The connection..." 380x20 needs 380x40"). The title counts too.
inline QStringList cutTexts(QWidget *window)
{
    QStringList cut;
    const auto add = [&](const QWidget *w, const QString &text, QSize has, QSize needs) {
        cut << describe(w, text) + QStringLiteral(" %1x%2 needs %3x%4").arg(has.width()).arg(has.height())
                                       .arg(needs.width()).arg(needs.height());
    };
    if (!window->windowTitle().isEmpty() && window->width() < titleBarWidth(window, window->windowTitle()))
        add(window, window->windowTitle(), window->size(), {titleBarWidth(window, window->windowTitle()), 0});
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
            continue;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->text().trimmed().isEmpty() || !label->pixmap().isNull())
                continue;
            const QSize hint = label->sizeHint();
            if (label->wordWrap()) {
                const int needed = label->heightForWidth(label->width());
                if (needed > label->height())
                    add(w, label->text(), label->size(), {label->width(), needed});
            } else if (hint.width() > label->width() || hint.height() > label->height()) {
                add(w, label->text(), label->size(), hint);
            }
        } else if (auto *push = qobject_cast<QPushButton *>(w)) {
            // A push button asks for a width of its own; its text needs the room
            // inside the button's frame, and a pixel on each side.
            if (push->text().isEmpty())
                continue;
            const int needed = push->fontMetrics().horizontalAdvance(QString(push->text()).remove(u'&'))
                               + 2 * push->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, push) + 2;
            if (needed > push->width())
                add(w, push->text(), push->size(), {needed, push->height()});
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (button->text().isEmpty() || qobject_cast<QToolButton *>(w))
                continue;
            const QSize hint = button->sizeHint();
            if (hint.width() > button->width())
                add(w, button->text(), button->size(), hint);
        } else if (auto *list = qobject_cast<QComboBox *>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.editable = list->isEditable();
            option.frame = list->hasFrame();
            const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, list);
            // A line edit keeps a small margin on both sides of its text.
            const int margins = list->isEditable() ? 4 : 0;
            const int needed = list->fontMetrics().horizontalAdvance(list->currentText()) + margins;
            if (needed > field.width())
                add(w, list->currentText(), field.size(), {needed, field.height()});
        }
    }
    return cut;
}

} // namespace veld::test
