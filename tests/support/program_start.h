#pragma once

#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <memory>

// Starting the built programs as a user would: no switches of the test
// environment that the programs must manage by themselves.
namespace veld::test {

// The environment without the web engine's sandbox and GPU switches that
// scripts/test sets: the programs must switch the sandbox off themselves as root.
inline QProcessEnvironment userEnvironment(const QString &driveRoot)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    env.insert(QStringLiteral("VELD_DRIVES"), driveRoot);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// The web engine helper processes the program started (direct children).
inline int webEngineHelpers(qint64 pid)
{
    int count = 0;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (comm) state ppid ...": comm may hold blanks, the last ')' ends it.
        const qsizetype close = line.lastIndexOf(')');
        const QByteArray comm = line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1);
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (rest.size() > 1 && rest[1].toLongLong() == pid && comm.startsWith("QtWebEngineProc"))
            ++count;
    }
    return count;
}

// Whether the started program brought its web engine up and kept running;
// why not otherwise.
inline QString webEngineRunning(QProcess &program)
{
    if (!program.waitForStarted(kPatienceMs))
        return QStringLiteral("did not start");
    const bool up = waitFor([&] {
        return program.state() != QProcess::Running || webEngineHelpers(program.processId()) > 0;
    });
    if (program.state() != QProcess::Running)
        return QStringLiteral("ended: ") + QString::fromLocal8Bit(program.readAllStandardError());
    if (!up)
        return QStringLiteral("no web engine process");
    // Still there a moment later: the engine did not end it.
    if (program.waitForFinished(2000))
        return QStringLiteral("ended: ") + QString::fromLocal8Bit(program.readAllStandardError());
    return {};
}

inline void stop(QProcess &program)
{
    if (program.state() == QProcess::NotRunning)
        return;
    program.kill();
    program.waitForFinished(kPatienceMs);
}

// Runs an X tool on a display; its output, or nothing when it failed or
// timed out (ok tells which).
inline QString runOnDisplay(const QString &display, const QString &tool, const QStringList &args, bool *ok = nullptr)
{
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    run.setProcessEnvironment(env);
    run.start(tool, args);
    const bool done = run.waitForFinished(kPatienceMs) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    if (!done && run.state() != QProcess::NotRunning)
        stop(run);
    if (ok)
        *ok = done;
    return done ? QString::fromLocal8Bit(run.readAllStandardOutput()) : QString();
}

// A virtual X display for one test, of the given screen size, on a display
// number the server picks itself (tests and people run servers side by side).
class VirtualDisplay {
public:
    explicit VirtualDisplay(const QSize &screen = QSize(1280, 1024))
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        m_server = std::make_unique<QProcess>();
        m_server->setProcessChannelMode(QProcess::SeparateChannels);
        // The server writes the number it took on descriptor 1 once it listens.
        m_server->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"),
                               QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QByteArray number;
        waitFor([&] {
            number += m_server->readAllStandardOutput();
            return number.contains('\n') || m_server->state() == QProcess::NotRunning;
        });
        if (!number.contains('\n') || m_server->state() != QProcess::Running) {
            stop(*m_server);
            return;
        }
        m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~VirtualDisplay()
    {
        if (m_server)
            stop(*m_server);
    }
    QString display() const { return m_display; }

    // Runs an X tool on this display (runOnDisplay).
    QString run(const QString &tool, const QStringList &args, bool *ok = nullptr) const
    {
        return runOnDisplay(m_display, tool, args, ok);
    }

    // The titles of the windows on the display.
    QStringList windowTitles() const
    {
        QStringList titles;
        const QString tree = run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        for (const QString &line : tree.split(u'\n')) {
            const qsizetype open = line.indexOf(QStringLiteral(" \""));
            const qsizetype close = line.indexOf(QStringLiteral("\": ("));
            if (open >= 0 && close > open)
                titles << line.mid(open + 2, close - open - 2);
        }
        return titles;
    }

    // The shown (mapped) windows of exactly that title, newest last.
    QStringList windowsTitled(const QString &title) const
    {
        return run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                               QStringLiteral("^%1$").arg(QRegularExpression::escape(title))})
            .split(u'\n', Qt::SkipEmptyParts);
    }

    // Whether a window of that title is shown (mapped) on the display.
    bool showsWindow(const QString &title) const { return !windowsTitled(title).isEmpty(); }

    // Presses a key in the window of that title, as the user would. The tool
    // may report an error once the key has closed the window, so callers look
    // at the display for the outcome.
    void pressKeyIn(const QString &title, const QString &key) const
    {
        run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
             QStringLiteral("^%1$").arg(QRegularExpression::escape(title)), QStringLiteral("windowfocus"),
             QStringLiteral("--sync"), QStringLiteral("%1"), QStringLiteral("key"), key});
    }

private:
    std::unique_ptr<QProcess> m_server;
    QString m_display;
};

} // namespace veld::test
