/*
 * Tests the start-up sequence: Main shows a splash whose two timers lead to one load of the main
 * window through a factory, after which a wizard may be shown depending on the "Wizard" setting
 * and whether the network is up. Closing the wizard, or ending the program while it is shown,
 * writes its settings back. Each test gets a temporary drive with a settings key, a scripted UI, a
 * fake shell and a fixed screen size, and the fixture deletes any splash or wizard left loaded.
 * The tray icon's forwarding of double clicks is checked here too.
 */
#include "common/frm_splash.h"
#include "common/frm_wizard.h"
#include "common/help.h"
#include "common/registry.h"
#include "common/shared_state.h"
#include "common/startup.h"
#include "support/fake_shell.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace veld;

namespace {

const QString kKey = QStringLiteral("Vantomar");
const QString kSection = QStringLiteral("Parametri");

QString setting(const QString &name)
{
    // The "<missing>" default lets a test tell a setting that was never written from one written
    // as an empty string.
    return Read_Registry_String(kKey, kSection, name, QStringLiteral("<missing>"));
}

void setSetting(const QString &name, const QString &value)
{
    Write_Registry_String(kKey, kSection, name, value);
}

void runDeferredDeletes()
{
    // Forms that unload themselves are only destroyed once deferred-delete events are delivered,
    // so tests flush them here before checking that an instance is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class StartUp : public ::testing::Test {
protected:
    test::TempDrive drive;
    test::ScopedScriptedUi ui;
    test::ScopedFakeShell shell;
    std::unique_ptr<QWidget> mainWindow;
    int loads = 0;

    StartUp()
    {
        drive.createSettingsKey();
        // With the 15 twips per pixel that the size check below uses, this is a 1024 by 768
        // screen.
        setScreenTwips([] { return QSizeF(15360, 11520); });
    }
    ~StartUp() override
    {
        // Cleared so the fixed screen size does not carry into later tests.
        setScreenTwips({});
        delete frmSplash::instance();
        if (frmWizard::isLoaded())
            delete frmWizard::instance();
    }

    // The window is kept in mainWindow so it outlives the factory call, and loads counts how often
    // the program asked for it.
    MainWindowFactory factory()
    {
        return [this]() -> QWidget * {
            ++loads;
            mainWindow = std::make_unique<QWidget>();
            return mainWindow.get();
        };
    }

    // Main, then the splash timers as they fall due.
    void start()
    {
        Main(factory());
        frmSplash *splash = frmSplash::instance();
        ASSERT_NE(splash, nullptr);
        // Timer1 ticks twice at 1000 ms (the second tick stops it) before TimerStart falls due at
        // 3000 ms.
        splash->Timer1_Timer();
        splash->Timer1_Timer();
        splash->TimerStart_Timer();
        runDeferredDeletes();
    }
};

TEST_F(StartUp, MainShowsTheSplashThenItsStartTimerShowsTheMainWindow)
{
    Main(factory());
    frmSplash *splash = frmSplash::instance();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    // 9000 by 7500 twips at 15 twips per pixel gives 600 by 500 pixels.
    EXPECT_EQ(splash->size(), QSize(9000 / 15, 7500 / 15));
    EXPECT_TRUE(splash->TimerStart->isActive());
    EXPECT_EQ(splash->TimerStart->interval(), 3000);
    EXPECT_TRUE(splash->Timer1->isActive());
    EXPECT_EQ(splash->Timer1->interval(), 1000);
    EXPECT_EQ(loads, 0);

    splash->Timer1_Timer();
    EXPECT_TRUE(splash->Timer1->isActive());
    splash->Timer1_Timer();
    EXPECT_FALSE(splash->Timer1->isActive());
    EXPECT_EQ(loads, 0);

    splash->TimerStart_Timer();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(startedMainWindow(), mainWindow.get());
    EXPECT_TRUE(mainWindow->isVisible());
    runDeferredDeletes();
    // The splash unloads itself after showing the main window; it is gone only once the deferred
    // deletes have run.
    EXPECT_EQ(frmSplash::instance(), nullptr); // unloaded
}

TEST_F(StartUp, StartTickDuringTheLoadIsDropped)
{
    // The load waits on a modal notice; the start timer falls due meanwhile.
    Main([this]() -> QWidget * {
        ++loads;
        // A start tick arriving while the load is still running must neither start a second load
        // nor hide the splash.
        frmSplash::instance()->TimerStart_Timer();
        EXPECT_TRUE(frmSplash::instance()->isVisible()); // splash stays until the load ends
        mainWindow = std::make_unique<QWidget>();
        return mainWindow.get();
    });
    // The tick after the load finishes shows the window; loads stays at 1.
    frmSplash::instance()->TimerStart_Timer();
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(mainWindow->isVisible());
}

TEST_F(StartUp, LoadThatEndedTheProgramShowsNothingMore)
{
    // The network is up, so the wizard would have shown had the factory not returned null to say
    // the program ended.
    shell->networkAlive = true;
    Main([this]() -> QWidget * {
        ++loads;
        return nullptr;
    });
    frmSplash *splash = frmSplash::instance();
    splash->TimerStart_Timer();
    EXPECT_FALSE(splash->TimerStart->isActive());
    EXPECT_FALSE(frmWizard::isLoaded());
    EXPECT_EQ(setting(QStringLiteral("Wizard On")), QStringLiteral("<missing>"));
}

TEST_F(StartUp, WizardOnlyWhenNotSwitchedOffAndTheNetworkIsUp)
{
    const struct {
        const char *wizard; // nullptr: no value
        bool network;
        bool shown;
    } cases[] = {
        {nullptr, true, true}, {"", true, true},   {"1", true, true},
        {"0", true, false},    {"0", false, false}, {nullptr, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("Wizard=") + (c.wizard ? c.wizard : "(none)") +
                     (c.network ? " online" : " offline"));
        // A fresh drive for each case keeps an earlier case's "Wizard" value from leaking into
        // this one.
        test::TempDrive fresh;
        fresh.createSettingsKey();
        // The CD path is the prefix of the wizard's page path checked below.
        sPercorsoCD = QStringLiteral("D:\\CD");
        if (c.wizard)
            setSetting(QStringLiteral("Wizard"), QString::fromLatin1(c.wizard));
        shell->networkAlive = c.network;

        start();
        EXPECT_TRUE(mainWindow->isVisible());
        const bool shown = frmWizard::isLoaded() && frmWizard::instance()->isVisible();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(setting(QStringLiteral("Wizard On")),
                  c.shown ? QStringLiteral("True") : QStringLiteral("<missing>"));
        if (c.shown) {
            frmWizard *w = frmWizard::instance();
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Wizard - 3 Steps for Vantomar"));
            EXPECT_FALSE(w->chkShow->isHidden());
            EXPECT_EQ(w->sPercorso, QStringLiteral("D:\\CD/_HELP/_4_3steps.htm"));
            EXPECT_DOUBLE_EQ(w->leftTwips, 2418.4);
            EXPECT_DOUBLE_EQ(w->topTwips, 940);
        }
        // Unloaded so the next case starts with no wizard.
        if (frmWizard::isLoaded())
            delete frmWizard::instance();
    }
}

TEST_F(StartUp, WizardStartsEvenWithoutACdPath)
{
    shell->networkAlive = true;
    start();
    EXPECT_TRUE(mainWindow->isVisible());
    ASSERT_TRUE(frmWizard::isLoaded());
    EXPECT_TRUE(frmWizard::instance()->isVisible());
    // With an empty CD path the page path is just the "/_HELP" part.
    EXPECT_EQ(frmWizard::instance()->sPercorso, QStringLiteral("/_HELP/_4_3steps.htm"));
}

TEST_F(StartUp, ClosingTheWizardWritesItsSettings)
{
    const struct {
        bool ticked;
        const char *wizardAfter;
    } cases[] = {{true, "0"}, {false, "1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ticked ? "ticked" : "not ticked");
        // Reset for each case because the ticked case leaves "0" behind.
        setSetting(QStringLiteral("Wizard"), QStringLiteral("1"));
        shell->networkAlive = true;
        ASSERT_TRUE(wizardSetup());
        EXPECT_EQ(setting(QStringLiteral("Wizard On")), QStringLiteral("True"));

        frmWizard::instance()->chkShow->setChecked(c.ticked);
        frmWizard::instance()->close();
        runDeferredDeletes();
        EXPECT_FALSE(frmWizard::isLoaded());
        EXPECT_EQ(setting(QStringLiteral("Wizard")), QString::fromLatin1(c.wizardAfter));
        EXPECT_EQ(setting(QStringLiteral("Wizard On")), QStringLiteral("False"));
    }
}

TEST_F(StartUp, EndingTheProgramWithTheWizardOpenRecordsItClosed)
{
    int ends = 0;
    // Ending the program is counted through the hook.
    setEndProgramHook([&] { ++ends; });
    setSetting(QStringLiteral("Wizard"), QStringLiteral("1"));
    shell->networkAlive = true;
    ASSERT_TRUE(wizardSetup());
    frmWizard::instance()->chkShow->setChecked(true);
    EXPECT_EQ(setting(QStringLiteral("Wizard On")), QStringLiteral("True"));

    endProgram();
    setEndProgramHook({});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(setting(QStringLiteral("Wizard On")), QStringLiteral("False"));
    EXPECT_EQ(setting(QStringLiteral("Wizard")), QStringLiteral("0"));

    // A wizard loaded but never shown (an offline start) writes nothing.
    delete frmWizard::instance();
    setSetting(QStringLiteral("Wizard"), QStringLiteral("1"));
    setSetting(QStringLiteral("Wizard On"), QStringLiteral("True"));
    shell->networkAlive = false;
    // Offline, the wizard is set up but not shown, so ending the program leaves both settings as
    // they were.
    EXPECT_FALSE(wizardSetup());
    setEndProgramHook([&] { ++ends; });
    endProgram();
    setEndProgramHook({});
    EXPECT_EQ(setting(QStringLiteral("Wizard On")), QStringLiteral("True"));
    EXPECT_EQ(setting(QStringLiteral("Wizard")), QStringLiteral("1"));
}

TEST_F(StartUp, WizardWithoutAPageUnloadsItself)
{
    // instance() loads the wizard without wizardSetup; with no page path, fAvvia unloads it and
    // records it closed.
    frmWizard *w = frmWizard::instance();
    w->sPercorso.clear();
    w->fAvvia();
    runDeferredDeletes();
    EXPECT_FALSE(frmWizard::isLoaded());
    EXPECT_EQ(setting(QStringLiteral("Wizard On")), QStringLiteral("False"));
}

TEST_F(StartUp, TrayIconCarriesDoubleClicksToTheWindow)
{
    QList<int> events;
    Tray_Add_Icon([&](int message) { events << message; }, QStringLiteral("tip"));
    EXPECT_TRUE(ui->trayVisible);
    EXPECT_EQ(ui->trayTip, QStringLiteral("tip"));
    ui->doubleClickTray();
    EXPECT_EQ(events, QList<int>({WM_LBUTTONDBLCLK}));
    Tray_Remove_Icon();
    EXPECT_FALSE(ui->trayVisible);
    // After removal the icon passes nothing on, so the one event stays the only one.
    ui->doubleClickTray();
    EXPECT_EQ(events.size(), 1);
}

} // namespace
