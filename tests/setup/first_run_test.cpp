// The programs as a new user meets them: started as root without the test
// environment's web engine switches, on screen and offscreen.
#include "support/program_start.h"
#include "support/temp_drive.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace veld;

namespace {

const QString kMedium = QStringLiteral(VELD_MEDIUM_DIR);
const QString kEditor = kMedium + QStringLiteral("/Vantomar Installer/Vantomar/Morvane VELD 2.0.exe");
const QString kPlayer = kMedium + QStringLiteral("/Vantomar_Tools/multimedia.exe");

// A website the player can show: its home page and title.
QString writeSite(const QTemporaryDir &dir)
{
    const QString site = dir.path() + QStringLiteral("/Garden Club");
    QDir().mkpath(site);
    QFile page(site + QStringLiteral("/index.htm"));
    page.open(QIODevice::WriteOnly);
    page.write("<html><head><title>Garden Club Home</title></head><body><p>Welcome</p></body></html>");
    return site;
}

class FirstRunTest : public ::testing::Test {
protected:
    test::TempDrive drive;
    QTemporaryDir siteDir;
    QString site;

    FirstRunTest()
    {
        drive.installTree();
        drive.createSettingsKey();
        site = writeSite(siteDir);
    }
};

TEST_F(FirstRunTest, EditorAndPlayerBringUpTheirWebEngineWithoutTheTestSwitches)
{
    const struct {
        QString program;
        QStringList args;
    } programs[] = {{kEditor, {}}, {kPlayer, {site}}};
    for (const auto &p : programs) {
        QProcess program;
        program.setProcessEnvironment(test::userEnvironment(drive.root()));
        program.start(p.program, p.args);
        const QString problem = test::webEngineRunning(program);
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        test::stop(program);
        EXPECT_TRUE(problem.isEmpty()) << p.program.toStdString() << ": " << problem.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("without --no-sandbox"))) << err.toStdString();
    }
}

TEST_F(FirstRunTest, OnAVirtualDisplayTheirWindowsShow)
{
    test::VirtualDisplay display;
    ASSERT_FALSE(display.display().isEmpty()) << "Xvfb could not start (scripts/setup-deps installs it)";
    QProcessEnvironment env = test::userEnvironment(drive.root());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display.display());

    // The player shows the website under its page title; the editor greets a new
    // user with its connection notice, and its main window follows once the user
    // presses OK there.
    const struct {
        QString program;
        QStringList args;
        QString window;
    } programs[] = {{kPlayer, {site}, QStringLiteral("Garden Club Home")},
                    {kEditor, {}, QStringLiteral("Connection Advise")}};
    for (const auto &p : programs) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(p.program, p.args);
        const QString problem = test::webEngineRunning(program);
        EXPECT_TRUE(problem.isEmpty()) << p.program.toStdString() << ": " << problem.toStdString();
        EXPECT_TRUE(test::waitFor([&] { return display.showsWindow(p.window); }))
            << p.window.toStdString() << " not shown; windows: " << display.windowTitles().join(u'|').toStdString();
        if (p.program == kEditor) {
            const QString main = QStringLiteral("Vantomar   Morvane VELD");
            EXPECT_FALSE(display.showsWindow(main));
            // OK, pressed again while the notice is still there.
            EXPECT_TRUE(test::waitFor([&] {
                if (!display.showsWindow(p.window))
                    return true;
                display.pressKeyIn(p.window, QStringLiteral("Return"));
                return false;
            }));
            EXPECT_TRUE(test::waitFor([&] { return display.showsWindow(main); }))
                << "the main window is not shown; windows: " << display.windowTitles().join(u'|').toStdString();
        }
        test::stop(program);
    }
}

} // namespace
