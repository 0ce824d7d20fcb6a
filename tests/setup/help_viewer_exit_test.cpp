// The help viewer the editor starts ends with the editor: File > Exit leaves
// no help window behind.
#include "common/registry.h"
#include "support/program_start.h"
#include "support/temp_drive.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

using namespace veld;

namespace {

const QString kEditor = QStringLiteral(VELD_MEDIUM_DIR "/Vantomar Installer/Vantomar/Morvane VELD 2.0.exe");

// The processes running the program at hostProgram.
QList<qint64> processesOf(const QString &hostProgram)
{
    const QString wanted = QFileInfo(hostProgram).canonicalFilePath();
    QList<qint64> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && QFileInfo(QStringLiteral("/proc/") + entry + QStringLiteral("/exe")).canonicalFilePath() == wanted)
            found << pid;
    }
    return found;
}

// Whether this machine counts as online for the editor (a non-loopback
// interface up and running): help is shown only then.
bool online()
{
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces())
        if (!(i.flags() & QNetworkInterface::IsLoopBack) && (i.flags() & QNetworkInterface::IsUp)
            && (i.flags() & QNetworkInterface::IsRunning))
            return true;
    return false;
}

// Activates the window of that title through the window manager and presses
// keys in it, one after the other, as the user would.
void pressKeys(const QString &display, const QString &title, const QString &keys)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                      QStringLiteral("--name"), u'^' + title + u'$',
                                                      QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                                      QStringLiteral("%1"), QStringLiteral("key"),
                                                      QStringLiteral("--delay"), QStringLiteral("300")}
                                              + keys.split(u' '));
    tool.waitForFinished(test::kPatienceMs);
}

} // namespace

TEST(HelpViewerExit, FileExitEndsTheHelpViewerTheEditorStarted)
{
    if (!online())
        GTEST_SKIP() << "the editor shows help only with a network interface up";
    test::TempDrive drive;
    drive.installTree();
    drive.createSettingsKey();
    // A user who asked not to see the start-up wizard again: it would take
    // the keyboard.
    Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), QStringLiteral("Wizard"), QStringLiteral("0"));
    const QString viewer = drive.host(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Vantomar_Tools\\Help.exe"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELD_MEDIUM_DIR "/Vantomar_Tools/Help.exe"), viewer));
    ASSERT_TRUE(QFileInfo(viewer).isExecutable()) << viewer.toStdString();

    test::VirtualDisplay display;
    ASSERT_FALSE(display.display().isEmpty()) << "Xvfb could not start";
    QProcessEnvironment env = test::userEnvironment(drive.root());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display.display());
    QProcess windowManager;
    windowManager.setProcessEnvironment(env);
    windowManager.start(QStringLiteral("openbox"), {});
    ASSERT_TRUE(windowManager.waitForStarted(test::kPatienceMs));
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(kEditor, {});
    ASSERT_TRUE(editor.waitForStarted(test::kPatienceMs));

    // The new user's connection notice, then the main window.
    const QString notice = QStringLiteral("Connection Advise");
    const QString main = QStringLiteral("Vantomar   Morvane VELD");
    EXPECT_TRUE(test::waitFor([&] {
        if (display.showsWindow(main))
            return true;
        if (display.showsWindow(notice))
            display.pressKeyIn(notice, QStringLiteral("Return"));
        return false;
    })) << display.windowTitles().join(u'|').toStdString();

    // Help > Help Topics Vantomar Morvane: the last menu, its fourth item. On
    // a busy machine a key can come before its menu; any help page the viewer
    // shows will do, as what is proven is that it ends with the editor.
    const auto helpShown = [&] {
        for (const QString &t : display.windowTitles())
            if (t.startsWith(QStringLiteral("Help - ")))
                return true;
        return false;
    };
    EXPECT_TRUE(test::waitFor([&] {
        if (helpShown())
            return true;
        pressKeys(display.display(), main, QStringLiteral("Escape Escape alt+f Left Down Down Down Return"));
        return test::waitFor(helpShown, 20000);
    }, 150000)) << display.windowTitles().join(u'|').toStdString();
    const QList<qint64> viewers = processesOf(viewer);
    EXPECT_FALSE(viewers.isEmpty());

    // File > Exit.
    EXPECT_TRUE(test::waitFor([&] {
        if (display.showsWindow(main))
            pressKeys(display.display(), main, QStringLiteral("Escape alt+f Up Return"));
        return editor.waitForFinished(5000);
    })) << display.windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(test::waitFor([&] { return processesOf(viewer).isEmpty(); }, 5000))
        << "the help viewer is still running";
    EXPECT_FALSE(helpShown()) << display.windowTitles().join(u'|').toStdString();
    for (const qint64 pid : processesOf(viewer))
        ::kill(pid_t(pid), SIGKILL);
    test::stop(editor);
    test::stop(windowManager);
}
