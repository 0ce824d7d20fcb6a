// The help viewer the editor starts ends with the editor: File > Exit leaves
// no help window behind.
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

} // namespace

TEST(HelpViewerExit, FileExitEndsTheHelpViewerTheEditorStarted)
{
    if (!online())
        GTEST_SKIP() << "the editor shows help only with a network interface up";
    test::TempDrive drive;
    drive.installTree();
    drive.createSettingsKey();
    const QString viewer = drive.host(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Vantomar_Tools\\Help.exe"));
    ASSERT_TRUE(QFileInfo(viewer).isExecutable()) << viewer.toStdString();

    test::VirtualDisplay display;
    ASSERT_FALSE(display.display().isEmpty()) << "Xvfb could not start";
    QProcessEnvironment env = test::userEnvironment(drive.root());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display.display());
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

    // Help > Help Topics: the last item of the last menu.
    const QString help = QStringLiteral("Help - Topics Vantomar");
    EXPECT_TRUE(test::waitFor([&] {
        if (display.showsWindow(help))
            return true;
        display.pressKeyIn(main, QStringLiteral("alt+f Left Up Return"));
        return test::waitFor([&] { return display.showsWindow(help); }, 3000);
    })) << display.windowTitles().join(u'|').toStdString();
    const QList<qint64> viewers = processesOf(viewer);
    EXPECT_FALSE(viewers.isEmpty());

    // File > Exit.
    display.pressKeyIn(main, QStringLiteral("alt+f Up Return"));
    EXPECT_TRUE(editor.waitForFinished(test::kPatienceMs)) << display.windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(test::waitFor([&] { return processesOf(viewer).isEmpty(); }, 5000))
        << "the help viewer is still running";
    EXPECT_FALSE(display.showsWindow(help));
    for (const qint64 pid : processesOf(viewer))
        ::kill(pid_t(pid), SIGKILL);
    test::stop(editor);
}
