/*
 * Shows the notice that the free web space is full, with a link made of two labels: a word and an
 * underline that appears while the pointer is over either label and disappears when it moves over
 * the window. An event filter on both labels turns a mouse release into the link's click and
 * restores the underline on enter and move. The window's own mouse moves clear the underline.
 * Clicking the link hides the window, opens the address read from the settings, and accepts the
 * dialog; Cancel rejects it.
 */
#include "transfer/frm_web_size.h"

#include "common/maker_links.h"
#include "common/registry.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

namespace {

// 21 underscores; the same text is put back each time the pointer returns to the link.
const QString kUnderline = QString(21, u'_');

} // namespace

QString moreSpaceAddress()
{
    return Read_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"),
                                QStringLiteral("More Web Space Address"), Hosting_Home_Address());
}

frmWebSize::frmWebSize(QWidget *parent)
    : VeldDialog(parent)
{
    setWindowTitle(QStringLiteral("Vantomar Morvane"));
    // Tracking lets move events arrive with no button held, which mouseMoveEvent needs to clear
    // the underline.
    setMouseTracking(true);
    auto *notice = new QLabel(
        QStringLiteral("<b>Vantomar FREE Web Space</b><br><br>"
                       "The data you put into the web space exceeds the 20 megabytes allowed.<br>"
                       "To add more space to your website, click on the word below."),
        this);
    notice->setWordWrap(true);
    notice->setMouseTracking(true);
    lblFocus = new QLabel(QStringLiteral("More Space"), this);
    lblFocus->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    lblFocus->setCursor(Qt::PointingHandCursor);
    lblFocus->setMouseTracking(true);
    // Both labels send their events here first, so clicks and moves on them are handled in
    // eventFilter.
    lblFocus->installEventFilter(this);
    lblClick = new QLabel(kUnderline, this);
    lblClick->setStyleSheet(QStringLiteral("color: blue"));
    lblClick->setCursor(Qt::PointingHandCursor);
    lblClick->setMouseTracking(true);
    lblClick->installEventFilter(this);
    cmdAnnulla = new QPushButton(QStringLiteral("Cancel"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(notice);
    layout->addWidget(lblFocus, 0, Qt::AlignHCenter);
    layout->addWidget(lblClick, 0, Qt::AlignHCenter);
    // Zero spacing keeps the underline directly under the word; the 12 pixels added next separate
    // the Cancel row.
    layout->setSpacing(0);
    layout->addSpacing(12);
    layout->addLayout(rightAlignedRow({cmdAnnulla}));

    connect(cmdAnnulla, &QPushButton::clicked, this, &frmWebSize::cmdAnnulla_Click);
}

void frmWebSize::showEvent(QShowEvent *event)
{
    VeldDialog::showEvent(event);
    QApplication::beep();
}

bool frmWebSize::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblFocus || watched == lblClick) {
        if (event->type() == QEvent::MouseButtonRelease) {
            // Either label runs the same action, because lblFocus_Click only calls lblClick_Click.
            watched == lblClick ? lblClick_Click() : lblFocus_Click();
            return true;
        }
        if (event->type() == QEvent::Enter)
            lblClick_MouseMove();
        if (event->type() == QEvent::MouseMove) {
            lblClick_MouseMove();
            // Consumed so the move does not reach mouseMoveEvent, which would clear the underline.
            return true; // not on to the window, which would hide the underline
        }
    }
    return VeldDialog::eventFilter(watched, event);
}

void frmWebSize::mouseMoveEvent(QMouseEvent *event)
{
    // Reached only for moves the filter did not consume, that is, moves over the window away from
    // the link.
    Form_MouseMove();
    VeldDialog::mouseMoveEvent(event);
}

void frmWebSize::lblClick_MouseMove()
{
    lblClick->setText(kUnderline);
}

void frmWebSize::Form_MouseMove()
{
    lblClick->setText(QString());
}

void frmWebSize::lblClick_Click()
{
    hide();
    // Events are processed so the window is hidden before the address is opened.
    DoEvents();
    openAddress(moreSpaceAddress());
    // Hidden, still loaded: the modal show ends.
    accept();
}

void frmWebSize::lblFocus_Click()
{
    lblClick_Click();
}

void frmWebSize::cmdAnnulla_Click()
{
    reject();
}

} // namespace veld
