#include "common/browser_version.h"
#include "common/registry.h"
#include "common/shared_state.h"
#include "platform/settings/registry_store.h"
#include "support/temp_drive.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace veld;

namespace {

const QString kKey = QStringLiteral("Vantomar");
const QString kSection = QStringLiteral("Parametri");
const QString kPath = QStringLiteral("Software\\Vantomar\\Parametri");

QString read(const QString &name, const QString &defaultValue = QString())
{
    return Read_Registry_String(kKey, kSection, name, defaultValue);
}

// What the settings key holds, straight from the store.
QString stored(const QString &name)
{
    QString value;
    return registry_store::queryValue(kPath, name, value) ? value : QStringLiteral("<missing>");
}

} // namespace

TEST(Registry, WithoutTheKeyReadsGiveDefaultsAndWritesAreLost)
{
    test::TempDrive drive;
    EXPECT_EQ(read(QStringLiteral("Wizard On")), QString());
    EXPECT_EQ(read(QStringLiteral("PercorsoCD"), QStringLiteral("  D:\\CD  ")), QStringLiteral("D:\\CD"));
    Write_Registry_String(kKey, kSection, QStringLiteral("Wizard On"), QStringLiteral("True"));
    EXPECT_EQ(read(QStringLiteral("Wizard On")), QString());
    EXPECT_FALSE(registry_store::keyExists(kPath));
    EXPECT_FALSE(QFile::exists(registry_store::storeFile()));
}

TEST(Registry, WriteThenReadUnderTheKey)
{
    test::TempDrive drive;
    drive.createSettingsKey();
    Write_Registry_String(kKey, kSection, QStringLiteral("Wizard On"), QStringLiteral("True"));
    Write_Registry_String(kKey, kSection, QStringLiteral("PercorsoCD"), QStringLiteral("C:\\Vantomar_Folder\\CD\\"));
    EXPECT_EQ(read(QStringLiteral("Wizard On"), QStringLiteral("False")), QStringLiteral("True"));
    EXPECT_EQ(read(QStringLiteral("PercorsoCD")), QStringLiteral("C:\\Vantomar_Folder\\CD\\"));
    EXPECT_EQ(read(QStringLiteral("Wizard"), QStringLiteral("x")), QStringLiteral("x"));
    // Stored as the text's characters, nothing added; text goes through the ANSI code page.
    Write_Registry_String(kKey, kSection, QStringLiteral("Help"), QStringLiteral(" 0 € \u0100"));
    EXPECT_EQ(stored(QStringLiteral("Help")), QStringLiteral(" 0 € ?"));
    EXPECT_EQ(read(QStringLiteral("Help")), QStringLiteral("0 € ?"));
    Write_Registry_String(kKey, kSection, QStringLiteral("Wizard On"), QString());
    EXPECT_EQ(stored(QStringLiteral("Wizard On")), QString());
    EXPECT_EQ(read(QStringLiteral("Wizard On"), QStringLiteral("dflt")), QString());
    // Another key is another place.
    EXPECT_EQ(Read_Registry_String(kKey, QStringLiteral("Other"), QStringLiteral("Wizard On"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(Registry, StoredValuesAsTheReadBufferSeesThem)
{
    test::TempDrive drive;
    drive.createSettingsKey();
    const QString nul(QChar(0));
    const QString a255(255, u'a');
    const struct {
        const char *what;
        QString value;
        QString result;
    } cases[] = {
        {"plain", "abc", "abc"},
        {"with a terminating NUL", "abc" + nul, "abc"},
        {"cut at the first NUL", "ab" + nul + "cd", "ab"},
        {"blanks trimmed", "  abc  ", "abc"},
        {"blanks before a NUL", "abc " + nul + "x", "abc"},
        {"tab is no blank", "\tabc\t", "\tabc\t"},
        {"only blanks", "   ", ""},
        {"255 bytes read whole", a255, a255},
        {"256 bytes give the default", a255 + "b", "default"},
        {"255 characters and a NUL are 256 bytes", a255 + nul, "default"},
        {"254 characters and a NUL", a255.left(254) + nul, a255.left(254)},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(registry_store::setValue(kPath, QStringLiteral("V"), c.value));
        EXPECT_EQ(read(QStringLiteral("V"), QStringLiteral(" default ")), c.result) << c.what;
    }
}

TEST(Registry, BrowserVersion)
{
    test::TempDrive drive;
    sVersioneIE = QStringLiteral("x");
    Read_Browser_Version();
    EXPECT_EQ(sVersioneIE, QStringLiteral("5.5"));

    registry_store::createKey(QStringLiteral("Software\\Microsoft\\Internet Explorer"));
    registry_store::setValue(QStringLiteral("Software\\Microsoft\\Internet Explorer"), QStringLiteral("Version"),
                             QStringLiteral("6.0.2900.2180 "));
    EXPECT_EQ(Read_Microsoft_Registry_String(QStringLiteral("Internet Explorer"), QStringLiteral("Version"),
                                             QStringLiteral("5.5")),
              QStringLiteral("6.0.2900.2180"));
    Read_Browser_Version();
    EXPECT_EQ(sVersioneIE, QStringLiteral("6.0.2900.2180"));
    EXPECT_EQ(Read_Microsoft_Registry_String(QStringLiteral("Shared Tools"), QStringLiteral("PATH"), QString()),
              QString());
}
