/*
 * Builds the fixed-size advertising window and keeps it to one instance through a SingleWindow
 * holder; the menu handler shows and raises that instance. WA_DeleteOnClose is set, so closing the
 * window deletes it. Sizes are given in twips and divided by 15 to get pixels. Printing hides both
 * buttons, lets the window repaint, sends its image to the printer, then shows the buttons again.
 * A click released on the link label opens the maker's home address.
 */
#include "common/frm_advertising.h"

#include "common/maker_links.h"
#include "common/single_window.h"
#include "platform/ui/ui_services.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace veld {

namespace {
constexpr int kTwipsPerPixel = 15;
SingleWindow<frmAdvertising> g_instance;
} // namespace

frmAdvertising::frmAdvertising(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Vantomar Morvane"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // 12315 by 9885 twips gives 821 by 659 pixels, by integer division.
    const QSize size(12315 / kTwipsPerPixel, 9885 / kTwipsPerPixel);
    setFixedSize(size);
    setStyleSheet(QStringLiteral("background: #c0c0c0;"));

    Picture1 = new QLabel(this);
    Picture1->setGeometry(0, 0, size.width(), size.height());
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setWordWrap(true);
    Picture1->setText(QStringLiteral(
        "<h1>Vantomar Morvane VELD 2.0</h1><p>Your website, made by you, in three steps.</p>"
        "<p>Publish it on the Vantomar FREE Web Space.</p>"));

    // The buttons are children of the picture label, so they sit over it.
    cmdStampa = new QPushButton(QStringLiteral("Print"), Picture1);
    cmdStampa->move(8, 8);
    cmdEsci = new QPushButton(QStringLiteral("Exit"), Picture1);
    cmdEsci->move(size.width() - cmdEsci->sizeHint().width() - 8, 8);

    lblLink = new QLabel(Picture1);
    // A 96 by 63 pixel area (1440 by 945 twips), kept 20 pixels in from the bottom-right corner.
    lblLink->setGeometry(size.width() - 1440 / kTwipsPerPixel - 20,
                         size.height() - 945 / kTwipsPerPixel - 20, 1440 / kTwipsPerPixel,
                         945 / kTwipsPerPixel);
    lblLink->setCursor(Qt::PointingHandCursor);
    lblLink->installEventFilter(this);

    connect(cmdEsci, &QPushButton::clicked, this, &frmAdvertising::cmdEsci_Click);
    connect(cmdStampa, &QPushButton::clicked, this, &frmAdvertising::cmdStampa_Click);
}

bool frmAdvertising::eventFilter(QObject *watched, QEvent *event)
{
    // Only a release on the label counts as a click, and it is consumed there.
    if (watched == lblLink && event->type() == QEvent::MouseButtonRelease) {
        lblLink_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmAdvertising::cmdEsci_Click()
{
    close();
}

bool frmAdvertising::printWindowImage()
{
    return ui().printImage(grab().toImage());
}

void frmAdvertising::cmdStampa_Click()
{
    cmdStampa->hide();
    cmdEsci->hide();
    // Lets pending events run so the window repaints without the buttons before its image is
    // taken.
    DoEvents();
    // A failed print leaves the window as it was and says nothing.
    printWindowImage();
    cmdStampa->show();
    cmdEsci->show();
    DoEvents();
}

void frmAdvertising::lblLink_Click()
{
    openAddress(Maker_Home_Address());
}

frmAdvertising *frmAdvertising::instance()
{
    return g_instance.get();
}

bool frmAdvertising::isOpen()
{
    // A loaded window that is hidden counts as not open.
    return g_instance.isLoaded() && g_instance.loaded()->isVisible();
}

void mnu_advertising_Click()
{
    frmAdvertising *window = frmAdvertising::instance();
    window->show();
    window->raise();
}

} // namespace veld
