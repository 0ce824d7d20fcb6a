// The player program itself, as a disc starts it: a page of the disc sends
// nothing of this computer away.
#include "platform/web_view_test_support.h"
#include "platform/website_probe.h"
#include "support/program_start.h"
#include "support/temp_drive.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace veld;

namespace {

const QString kPlayer = QStringLiteral(VELD_MEDIUM_DIR "/Vantomar_Tools/multimedia.exe");

} // namespace

// The home page of the disc tries every road, by itself, while a listener on
// this computer waits for what it can send: the settings and the key beside
// them never arrive, nor any other file outside the website.
TEST(PlayerProgram, APageOfTheDiscSendsNothingOutsideItsWebsiteAway)
{
    test::TempDrive drive;
    drive.createSettingsKey();
    QTemporaryDir disc;
    const QString website = disc.path() + QStringLiteral("/My Site");
    test::writePopupWebsite(website);
    const test::OutsideFiles outside = test::writeOutsideFiles(disc.path() + QStringLiteral("/Private"));
    test::Listener listener;
    test::writeProbePage(website, QStringLiteral("index.htm"), outside, listener, QString(), QStringList(), true);

    QProcess player;
    player.setProcessEnvironment(test::userEnvironment(drive.root()));
    player.start(kPlayer, {website});
    const QString problem = test::webEngineRunning(player);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    // Every road ran: the page, its workers, the roads out and the move.
    for (const char *note : {"probe:alive", "worker:alive", "shared:alive", "roads:done", "move worker:alive"})
        EXPECT_TRUE(test::waitFor([&] { return listener.got(QLatin1String(note)); }, 60000))
            << note << " never came: " << listener.received().toStdString();
    test::settleEvents(2000);
    test::stop(player);
    EXPECT_EQ(test::markersAt(listener, outside).join(u' ').toStdString(), "") << listener.received().toStdString();
}
