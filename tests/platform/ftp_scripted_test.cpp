// The scripted stand-in's own faults: what the windows' tests script on it.

#include "ftp_test_support.h"
#include "temp_drive.h"

#include "platform/ftp/scripted_ftp.h"

#include <gtest/gtest.h>

using namespace veld;
using namespace veld::test;
using ftp::ScriptedFtp;
using ftp::TransferControl;

namespace {

// With the login refused, the CD's states stop after the first three and end in state 11 instead
// of running through kFirstRequest. The no-argument Execute then refuses to start, and only the CD
// appears in executed().
TEST(ScriptedFtp, LoginRefusedEndsInErrorAndLeavesNothingToList)
{
    ScriptedFtp ftp;
    ftp.setLoginRefused(true);
    StateRecorder rec(ftp);
    EXPECT_EQ(rec.run(QStringLiteral("CD public_html")), QList<int>({1, 2, 3, 11}));
    EXPECT_FALSE(ftp.Execute());
    EXPECT_EQ(ftp.executed(), QStringList{QStringLiteral("CD public_html")});
}

TEST(ScriptedFtp, ScriptedOutcomesOverrideTheTree)
{
    TempDrive drive;
    drive.put(QStringLiteral("C:\\s\\a.htm"), "a");
    drive.put(QStringLiteral("C:\\s\\b.htm"), "b");
    ScriptedFtp ftp;
    ftp.addFolder(QStringLiteral("/public_html"));
    StateRecorder rec(ftp);
    // This is an ASSERT because every later step expects the connection to stay open in
    // /public_html.
    ASSERT_EQ(rec.run(QStringLiteral("CD public_html")), kFirstRequest);

    // Refuse: the server says no once; the connection stays.
    ftp.script(QStringLiteral("SEND C:\\s\\a.htm*"), ScriptedFtp::Outcome::Refuse);
    // The trailing * makes the pattern match any text that begins with this SEND. The outcome is
    // used up once, so the same SEND repeated next runs as a plain kRequest and stores "a".
    EXPECT_EQ(rec.run(QStringLiteral("SEND C:\\s\\a.htm a.htm")), QList<int>({5, 6, 7, 11}));
    EXPECT_FALSE(ftp.hasFile(QStringLiteral("/public_html/a.htm")));
    EXPECT_EQ(rec.run(QStringLiteral("SEND C:\\s\\a.htm a.htm")), kRequest);
    EXPECT_EQ(ftp.file(QStringLiteral("/public_html/a.htm")), "a");

    // Hang: no end until the test ends it, and nothing else starts meanwhile.
    ftp.script(QStringLiteral("SEND*"), ScriptedFtp::Outcome::Hang);
    ASSERT_TRUE(ftp.Execute(QStringLiteral("SEND C:\\s\\b.htm b.htm")));
    pumpEvents(50);
    EXPECT_TRUE(ftp.StillExecuting());
    EXPECT_FALSE(ftp.Execute(QStringLiteral("DIR")));
    ftp.finishHung();
    // next() collects the hung request's states from the recorder's cursor, because run() was not
    // used to start it.
    const QList<int> hung = rec.next();
    EXPECT_EQ(hung, QList<int>({5, 6, 7, 11}));

    // Drop: the connection is lost; listing needs a new connection first.
    EXPECT_FALSE(ftp.Execute());
    // After the hung SEND ends, listing fails until this CD runs the full first-request sequence
    // again.
    EXPECT_EQ(rec.run(QStringLiteral("CD /public_html")), kFirstRequest);
    // An empty pattern matches the empty text that stands for the no-argument Execute.
    ftp.script(QString(), ScriptedFtp::Outcome::Drop);
    EXPECT_EQ(rec.run(QString()), QList<int>({5, 6, 7, 11}));
    EXPECT_FALSE(ftp.connected());

    // The refused DIR and the Execute that failed to start are both missing, so only requests that
    // started are logged.
    EXPECT_EQ(ftp.executed(),
              QStringList({QStringLiteral("CD public_html"), QStringLiteral("SEND C:\\s\\a.htm a.htm"),
                           QStringLiteral("SEND C:\\s\\a.htm a.htm"), QStringLiteral("SEND C:\\s\\b.htm b.htm"),
                           QStringLiteral("CD /public_html"), QString()}));
    EXPECT_FALSE(rec.raisedInsideExecute());
    EXPECT_FALSE(rec.busyAtFinal());
}

} // namespace
