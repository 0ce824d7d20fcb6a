#pragma once

#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QProcessEnvironment>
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

// A virtual X display for one test.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        for (int n = 90 + int(QCoreApplication::applicationPid() % 300), tries = 0; tries < 20; ++n, ++tries) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            m_server = std::make_unique<QProcess>();
            m_server->start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                   QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (waitFor([&] { return QFile::exists(socket) || m_server->state() == QProcess::NotRunning; })
                && m_server->state() == QProcess::Running) {
                m_display = QStringLiteral(":%1").arg(n);
                return;
            }
            stop(*m_server);
        }
    }
    ~VirtualDisplay()
    {
        if (m_server)
            stop(*m_server);
    }
    QString display() const { return m_display; }

    // The titles of the windows on the display.
    QStringList windowTitles() const
    {
        QProcess info;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        info.setProcessEnvironment(env);
        info.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        if (!info.waitForFinished(kPatienceMs))
            return {};
        QStringList titles;
        for (const QString &line : QString::fromLocal8Bit(info.readAllStandardOutput()).split(u'\n')) {
            const qsizetype open = line.indexOf(QStringLiteral(" \""));
            const qsizetype close = line.indexOf(QStringLiteral("\": ("));
            if (open >= 0 && close > open)
                titles << line.mid(open + 2, close - open - 2);
        }
        return titles;
    }

    // Whether a window of that title is shown (mapped) on the display.
    bool showsWindow(const QString &title) const
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                               QStringLiteral("^%1$").arg(QRegularExpression::escape(title))});
        return tool.waitForFinished(kPatienceMs) && tool.exitCode() == 0
               && !tool.readAllStandardOutput().trimmed().isEmpty();
    }

    // Presses a key in the window of that title, as the user would. The tool
    // may report an error once the key has closed the window, so callers look
    // at the display for the outcome.
    void pressKeyIn(const QString &title, const QString &key) const
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"),
                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                    QStringLiteral("^%1$").arg(QRegularExpression::escape(title)), QStringLiteral("windowfocus"),
                    QStringLiteral("--sync"), QStringLiteral("%1"), QStringLiteral("key"), key});
        tool.waitForFinished(kPatienceMs);
    }

private:
    std::unique_ptr<QProcess> m_server;
    QString m_display;
};

} // namespace veld::test
