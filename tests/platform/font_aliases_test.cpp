#include "platform/browser/font_aliases.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace veld;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The font configuration is written whole or not at all: on a full disk the one
// written before stays byte for byte, the process keeps the configuration it
// had and the answer is false.
TEST(FontAliases, AFullDiskKeepsTheConfigurationWrittenBefore)
{
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    const auto disk = test::smallDiskOver(cache.path());
    if (!disk->mounted())
        GTEST_SKIP() << disk->why();
    const QByteArray cacheHome = qgetenv("XDG_CACHE_HOME");
    const QByteArray configuration = qgetenv("FONTCONFIG_FILE");
    struct Restore {
        QByteArray cacheHome, configuration;
        ~Restore()
        {
            qputenv("XDG_CACHE_HOME", cacheHome);
            qputenv("FONTCONFIG_FILE", configuration);
        }
    } restore{cacheHome, configuration};
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    qunsetenv("FONTCONFIG_FILE");
    const QString folder = cache.path() + QStringLiteral("/morvane-veld");
    const QString file = folder + QStringLiteral("/fonts.conf");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile before(file);
        ASSERT_TRUE(before.open(QIODevice::WriteOnly));
        before.write("<fontconfig><!-- written before --></fontconfig>\n");
    }
    disk->leaveFree(0);

    EXPECT_FALSE(installFontAliases());
    EXPECT_EQ(bytesOf(file), QByteArray("<fontconfig><!-- written before --></fontconfig>\n"));
    EXPECT_TRUE(qgetenv("FONTCONFIG_FILE").isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("fonts.conf")});
}
