/*
 * Provides the base dialog behaviour. Key presses become classic key codes and are routed to the
 * Esc and help handlers. The "?" tooltip is refreshed from the caption as the pointer enters or
 * moves over it. Each show fits the title and moves the dialog clear of the last help window.
 * showAnswerDialog runs a dialog modally and clears the shared answer unless the dialog was
 * accepted.
 */
#include "common/veld_dialog.h"

#include "common/shared_state.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/help_placement.h"
#include "platform/ui/ui_services.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace veld {

VeldDialog::VeldDialog(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

QPushButton *VeldDialog::createHelpButton(const QString &toolTip, HelpTip tip)
{
    cmdHelp = newHelpButton(this, toolTip);
    m_tip = tip;
    // The dialog filters the button's own events to see the pointer enter and move, which the
    // clicked signal does not report.
    cmdHelp->installEventFilter(this);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    return cmdHelp;
}

void VeldDialog::Form_KeyDown(int KeyCode)
{
    // Only 27 (Esc) and 112 (F1) are handled; other codes do nothing here.
    if (KeyCode == 27)
        escapePressed();
    else if (KeyCode == 112)
        cmdHelp_Click();
}

void VeldDialog::cmdHelp_Click()
{
    showCaptionHelp(m_captionHelp, windowTitle());
}

void VeldDialog::cmdHelp_MouseMove()
{
    // A Fixed tip, or a dialog without the button, keeps the tooltip it was created with.
    if (m_tip != HelpTip::FollowsCaption || !cmdHelp)
        return;
    const QString tip = captionHelpTip(m_captionHelp, windowTitle());
    // An empty tip (a caption without a page) leaves the previous tooltip in place.
    if (!tip.isEmpty())
        cmdHelp->setToolTip(tip);
}

void VeldDialog::escapePressed()
{
    reject();
}

void VeldDialog::Form_QueryUnload(bool) {}

void VeldDialog::keyPressEvent(QKeyEvent *event)
{
    // A zero code goes to QDialog's usual key handling.
    if (const int code = dialogKeyCode(event))
        Form_KeyDown(code);
    else
        QDialog::keyPressEvent(event);
}

void VeldDialog::closeEvent(QCloseEvent *event)
{
    // spontaneous() is true for the close box and false for a programmatic close().
    Form_QueryUnload(event->spontaneous());
    // A dialog still on screen ends through reject(); one that ended itself closes.
    QDialog::closeEvent(event);
}

void VeldDialog::showEvent(QShowEvent *event)
{
    fitTitle(this);
    QDialog::showEvent(event);
    // Runs after the base showEvent, once the dialog has its place on screen.
    keepClearOfHelp();
}

void VeldDialog::keepClearOfHelp()
{
    const std::optional<QRect> help = help_place::lastHelpWindow();
    const QScreen *where = screen();
    // Without a help window, without a screen, or when embedded in another widget, the dialog
    // stays where it is.
    if (!help || !where || !isWindow())
        return;
    const QRect frame = frameGeometry();
    const QPoint to = help_place::besideHelpWindow(frame, *help, where->availableGeometry());
    // The dialog moves only when besideHelpWindow answers a different top-left.
    if (to != frame.topLeft())
        move(to);
}

void VeldDialog::changeEvent(QEvent *event)
{
    // A title changed while the dialog is hidden is fitted at the next show.
    if (event->type() == QEvent::WindowTitleChange && isVisible())
        fitTitle(this);
    QDialog::changeEvent(event);
}

bool VeldDialog::eventFilter(QObject *watched, QEvent *event)
{
    // cmdHelp is tested because the filter can still receive events after the button is gone.
    if (watched == cmdHelp && cmdHelp
        && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove))
        cmdHelp_MouseMove();
    return QDialog::eventFilter(watched, event);
}

bool showAnswerDialog(QDialog *dialog, const QString &windowClass)
{
    if (ui().showModal(dialog, windowClass) == QDialog::Accepted)
        return true;
    // Any ending other than Accepted clears bConferma and sRisultato, so the caller never reads an
    // earlier answer.
    bConferma = false;
    sRisultato.clear();
    return false;
}

} // namespace veld
