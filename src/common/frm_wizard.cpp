/*
 * A modeless window holding a web browser on the wizard's help page, with a check box that stops
 * the wizard from being offered again. wizardSetup fills in the position, caption and page path on
 * the single loaded instance. It then navigates and shows the window only while the network is
 * alive. Every close passes through closeEvent into Form_Unload, which writes the settings once:
 * "Wizard" = "0" if the box is checked, and "Wizard On" = "False", the flag that Show_Help reads
 * to hold back automatic help.
 */
#include "common/frm_wizard.h"

#include "common/help.h"
#include "common/network_state.h"
#include "common/registry.h"
#include "common/shared_state.h"
#include "common/single_window.h"
#include "platform/browser/web_browser.h"
#include "platform/ui/ui_services.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPointer>
#include <QTimer>

namespace veld {

namespace {

constexpr int kTwipsPerPixel = 15;
SingleWindow<frmWizard> g_wizard;

void writeSetting(const QString &name, const QString &value)
{
    Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), name, value);
}

} // namespace

frmWizard::frmWizard(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // 12285 / 15 = 819 and 9150 / 15 = 610 pixels.
    setFixedSize(12285 / kTwipsPerPixel, 9150 / kTwipsPerPixel);

    chkShow = new QCheckBox(QStringLiteral("Don't show me the Wizard again"), this);
    chkShow->setGeometry(8, 4, width() - 16, chkShow->sizeHint().height());
    // The check box stays hidden until wizardSetup makes it visible.
    chkShow->hide();

    WebBrowser1 = new WebBrowser(this);
    // On screen the page fills the window below the check box.
    if (QWidget *view = createBrowserView(WebBrowser1, this)) {
        const int top = chkShow->geometry().bottom() + 4;
        view->setGeometry(0, top, width(), height() - top);
    }

    // The load starts the focus timer.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &frmWizard::Timer1_Timer);
    Timer1->start();
}

frmWizard *frmWizard::instance()
{
    return g_wizard.get();
}

bool frmWizard::isLoaded()
{
    return g_wizard.isLoaded();
}

void frmWizard::fAvvia()
{
    // Closing runs Form_Unload through closeEvent, so an empty path still writes "Wizard On" =
    // "False".
    if (sPercorso.isEmpty()) {
        close();
        return;
    }
    WebBrowser1->Navigate(sPercorso);
}

void frmWizard::Timer1_Timer()
{
    // Taking the focus may fail while the window is hidden; that is of no matter.
    ++m_timer1Ticks;
    if (m_timer1Ticks == 1) {
        activateWindow();
        DoEvents();
    } else if (m_timer1Ticks == 2) {
        Timer1->stop();
        activateWindow();
        DoEvents();
    }
}

void frmWizard::Form_Unload()
{
    // This guard makes the settings get written once, even if a close is delivered again.
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (chkShow->isChecked())
        writeSetting(QStringLiteral("Wizard"), QStringLiteral("0"));
    writeSetting(QStringLiteral("Wizard On"), QStringLiteral("False"));
}

void frmWizard::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

bool wizardSetup(double W, double H)
{
    frmWizard *wizard = frmWizard::instance();
    // Worked example: a 1920 x 1080 screen gives W 28800 and H 16200. Left = 28800 - 23328 - 500 =
    // 4972 twips, or 331 pixels. Top = 16200 - 14175 - 500 = 1525 twips, or 102 pixels.
    wizard->leftTwips = W - W * 81 / 100 - 500;
    wizard->topTwips = H - H * 87.5 / 100 - 500;
    wizard->move(qRound(wizard->leftTwips / kTwipsPerPixel),
                 qRound(wizard->topTwips / kTwipsPerPixel));
    wizard->chkShow->setVisible(true);
    wizard->setWindowTitle(QStringLiteral("Wizard - 3 Steps for Vantomar"));
    wizard->sPercorso = sPercorsoCD + QStringLiteral("/_HELP/_4_3steps.htm");
    // When offline, the window stays loaded and hidden with its caption and path set, and "Wizard
    // On" is left untouched.
    if (!Is_Network_Alive())
        return false;
    wizard->fAvvia();
    wizard->show();
    writeSetting(QStringLiteral("Wizard On"), QStringLiteral("True"));
    wizard->activateWindow();
    DoEvents();
    return true;
}

bool wizardSetup()
{
    const QSizeF screen = screenTwips();
    // The height is rounded to whole twips, as the splash does before calling the two-argument
    // form.
    return wizardSetup(screen.width(), qRound(screen.height()));
}

} // namespace veld
