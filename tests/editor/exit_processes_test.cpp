#include "common/shared_state.h"
#include "common/startup.h"
#include "editor/main_form.h"
#include "platform/browser/web_browser.h"
#include "platform/shell/processes.h"
#include "platform/views/browser_view.h"
#include "platform/views/surface_view.h"
#include "platform/web_view_test_support.h"
#include "support/temp_drive.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

using namespace veld;

namespace {

const char *const kChildMode = "VELD_EXIT_TEST_CHILD";

// Whether pid is a web engine helper that still runs.
bool helperRunning(qint64 pid)
{
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return processRunning(pid) && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("QtWebEngineProcess");
}

} // namespace

// Run by the test below in a process of its own: the main window with its two
// web views on screen, a page shown, then File > Exit the way the user ends
// the program (which ends this process).
TEST(ExitChild, ShowsAPageAndExitsThroughTheFileMenu)
{
    if (qEnvironmentVariableIsEmpty(kChildMode))
        GTEST_SKIP() << "run by ProgramExit";
    test::prepareWebEngine();
    test::TempDrive drive;
    drive.createSettingsKey();
    drive.putText(QStringLiteral("C:\\Pages\\page.htm"), QStringLiteral("<HTML><BODY><P>Page</P></BODY></HTML>"));
    sPercorsoSito.clear();
    auto *form = new MainForm;
    auto *surface = new SurfaceView(form->centralWidget());
    surface->attach(form->DHTMLEdit1);
    auto *browser = new BrowserView(form->centralWidget());
    browser->attach(form->WebBrowser1);
    browser->resize(400, 300);
    form->show();
    form->WebBrowser1->setVisible(true);
    form->WebBrowser1->Navigate(QStringLiteral("C:\\Pages\\page.htm"));
    ASSERT_TRUE(test::waitFor([&] { return browser->page()->renderProcessPid() > 0 && surface->page()->renderProcessPid() > 0; }));
    std::printf("READY\n");
    std::fflush(stdout);
    form->FileExit->trigger();
    // The program ends inside Exit; getting here is the failure.
    FAIL() << "File > Exit returned";
}

TEST(ProgramExit, FileExitLeavesNoWebEngineProcessRunning)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kChildMode), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ExitChild.ShowsAPageAndExitsThroughTheFileMenu")});
    ASSERT_TRUE(child.waitForStarted());
    const qint64 pid = child.processId();

    // The helpers the program started, noted while it runs.
    QList<qint64> helpers;
    QByteArray out;
    ASSERT_TRUE(test::waitFor([&] {
        out += child.readAllStandardOutput();
        for (qint64 id : descendantProcesses(pid))
            if (!helpers.contains(id) && helperRunning(id))
                helpers << id;
        return child.state() == QProcess::NotRunning;
    }, 60000)) << out.toStdString();
    ASSERT_TRUE(out.contains("READY")) << out.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    ASSERT_FALSE(helpers.isEmpty());

    // The program has ended: so have they.
    QList<qint64> left;
    for (qint64 id : helpers)
        if (helperRunning(id)) {
            left << id;
            ::kill(pid_t(id), SIGKILL);
        }
    EXPECT_TRUE(left.isEmpty()) << left.size() << " of " << helpers.size() << " web engine processes outlived the program";
}
