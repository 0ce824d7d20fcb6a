#include "platform/shell/processes.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace veld;

namespace {

const char *const kInsideMode = "VELD_PID_REUSE_TEST";

void ignoreTerm(int)
{
}

// Writes n in decimal (in a forked process: no formatting of the library).
void writeNumber(int fd, long n)
{
    char digits[24];
    int at = sizeof digits;
    do {
        digits[--at] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    (void)!::write(fd, digits + at, sizeof digits - at);
}

// A helper of ours that outlives the request to end; its child ends on it.
// Once the child has ended, the helper makes the next process started take
// the child's number, starts one, and tells both numbers through out.
[[noreturn]] void runHelper(int out)
{
    struct sigaction action = {};
    action.sa_handler = ignoreTerm;
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // Tells its number only once the request to end would end it.
        ::signal(SIGTERM, SIG_DFL);
        const pid_t self = ::getpid();
        (void)!::write(out, &self, sizeof self);
        for (;;)
            ::pause();
    }
    ::waitpid(child, nullptr, 0);
    const int last = ::open("/proc/sys/kernel/ns_last_pid", O_WRONLY);
    writeNumber(last, child - 1);
    ::close(last);
    const pid_t taker = ::fork();
    if (taker == 0) {
        ::signal(SIGTERM, SIG_DFL);
        for (;;)
            ::pause();
    }
    (void)!::write(out, &taker, sizeof taker);
    for (;;)
        ::pause();
}

} // namespace

// Run by the test below as the first process of a process namespace of its
// own, where process numbers are given out in order and can be chosen.
TEST(ProcessesInNamespace, EndingChildrenSparesTheProcessThatTookAnEndedOnesNumber)
{
    if (qEnvironmentVariableIsEmpty(kInsideMode))
        GTEST_SKIP() << "run by Processes.EndingChildrenSparesAProcessThatTookAnEndedOnesNumber";
    std::printf("INSIDE\n");
    std::fflush(stdout);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t helper = ::fork();
    if (helper == 0)
        runHelper(pipe[1]);
    // Only the helper writes: a helper gone early gives an end of file, not a wait.
    ::close(pipe[1]);
    pid_t child = 0, taker = 0;
    ASSERT_EQ(::read(pipe[0], &child, sizeof child), ssize_t(sizeof child));

    // The helper and its child are asked to end; the child ends and its number
    // goes to a new process; the helper is killed after the wait.
    endChildProcesses(2000);
    ASSERT_EQ(::read(pipe[0], &taker, sizeof taker), ssize_t(sizeof taker))
        << "the helper ended before it started the process that takes the number";
    ASSERT_EQ(taker, child) << "the new process did not take the ended one's number";
    EXPECT_TRUE(test::waitFor([&] { return !processRunning(helper); }, 5000)) << "the helper outlived the end";
    EXPECT_TRUE(processRunning(taker)) << "a process that was not listed was killed";
    ::kill(taker, SIGKILL);
}

TEST(Processes, EndingChildrenSparesAProcessThatTookAnEndedOnesNumber)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root for a process namespace";
    QProcess inner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kInsideMode), QStringLiteral("1"));
    inner.setProcessEnvironment(env);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start(QStringLiteral("unshare"),
                {QStringLiteral("--pid"), QStringLiteral("--mount"), QStringLiteral("--fork"), QStringLiteral("--mount-proc"),
                 QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=ProcessesInNamespace.EndingChildrenSparesTheProcessThatTookAnEndedOnesNumber")});
    ASSERT_TRUE(inner.waitForFinished(60000));
    const QByteArray out = inner.readAll();
    if (!out.contains("INSIDE"))
        GTEST_SKIP() << "no process namespace here: " << out.toStdString();
    EXPECT_EQ(inner.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}
