/*
 * Shows a fixed-size, centred splash window. When its start timer fires, it builds the main window
 * through the factory it was given, swaps that window in, offers the wizard unless the "Wizard"
 * setting is "0", and closes itself. The file-level QPointer lets instance() reach the splash
 * while it lives. Closing deletes the splash (WA_DeleteOnClose), and the pointer then reads
 * nullptr. Timer1 does nothing but let queued events run on two ticks.
 */
#include "common/frm_splash.h"

#include "common/frm_wizard.h"
#include "common/help.h"
#include "common/registry.h"
#include "platform/ui/ui_services.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace veld {

namespace {

constexpr int kTwipsPerPixel = 15;
QPointer<frmSplash> g_splash;

} // namespace

frmSplash::frmSplash(MainWindowFactory loadMainForm, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_loadMainForm(std::move(loadMainForm))
{
    g_splash = this;
    setAttribute(Qt::WA_DeleteOnClose);
    // 9000 / 15 = 600 and 7500 / 15 = 500 pixels: the twips size in whole pixels.
    setFixedSize(9000 / kTwipsPerPixel, 7500 / kTwipsPerPixel);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // With no primary screen, the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    TimerStart = new QTimer(this);
    TimerStart->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
    connect(TimerStart, &QTimer::timeout, this, &frmSplash::TimerStart_Timer);
}

frmSplash::~frmSplash() = default;

frmSplash *frmSplash::instance()
{
    return g_splash;
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    QLinearGradient band(0, 0, width(), 0);
    band.setColorAt(0, QColor(0x1f, 0x4e, 0x9c));
    band.setColorAt(1, QColor(0x6f, 0xa8, 0xdc));
    // The band starts a third of the way down and is a quarter of the height tall: at 500 pixels
    // that is y 166 and height 125. The title is centred in the same rectangle.
    p.fillRect(QRect(0, height() / 3, width(), height() / 4), band);

    QFont title = font();
    title.setPointSize(28);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, height() / 3, width(), height() / 4), Qt::AlignCenter,
               QStringLiteral("Morvane VELD 2.0"));

    QFont small = font();
    small.setPointSize(12);
    p.setFont(small);
    p.setPen(QColor(0x1f, 0x4e, 0x9c));
    p.drawText(QRect(0, height() * 2 / 3, width(), 40), Qt::AlignCenter,
               QStringLiteral("Vantomar  -  Web and Multimedia Editor"));
}

void frmSplash::Timer1_Timer()
{
    ++m_timer1Ticks;
    // Timer1 stops itself on the second tick, so a third tick never comes.
    if (m_timer1Ticks == 1) {
        DoEvents();
    } else if (m_timer1Ticks == 2) {
        DoEvents();
        Timer1->stop();
    }
}

void frmSplash::TimerStart_Timer()
{
    // A tick that falls due while the main window loads (its notice is modal) is dropped.
    if (m_starting)
        return;
    // The guard stays set once the main window is shown, since the splash then closes. It is
    // cleared only when the factory yields no window.
    m_starting = true;

    QWidget *main = m_loadMainForm ? m_loadMainForm() : nullptr;
    // The timer is stopped after the factory returns, so a null result leaves the splash on screen
    // with no further tick to retry.
    TimerStart->stop();
    if (!main) {
        m_starting = false;
        return;
    }
    setMainWindow(main);
    hide();
    main->show();

    const QSizeF screen = screenTwips();
    const double W = screen.width();
    // The height is rounded to whole twips and the width is not, the same way wizardSetup() does
    // it.
    const double H = qRound(screen.height());
    const QString wizard = Read_Registry_String(QStringLiteral("Vantomar"),
                                                QStringLiteral("Parametri"),
                                                QStringLiteral("Wizard"), QString());
    // An unset setting reads as empty, so the wizard is offered unless the setting is exactly "0".
    if (wizard != QStringLiteral("0"))
        wizardSetup(W, H);

    close();
}

} // namespace veld
