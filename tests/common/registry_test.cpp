/*
 * Tests the settings layer over registry_store on a temporary drive. Read_Registry_String and
 * Write_Registry_String handle plain values, and there is also a browser version lookup.
 * readRegistrySecret seals clear-text secrets in place. Plain reads trim blanks, stop at the first
 * NUL, and fall back to the trimmed default for a missing key or value or a value too long. Writes
 * are lost while the settings key does not exist. Secret reads turn a clear value into a sealed
 * one, tighten the store and key file to owner-only, and refuse altered or foreign values with a
 * message while keeping the stored text.
 */
#include "common/browser_version.h"
#include "common/registry.h"
#include "common/shared_state.h"
#include "platform/settings/registry_store.h"
#include "platform/settings/sealed_secret.h"
#include "support/temp_drive.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace veld;

namespace {

const QString kKey = QStringLiteral("Vantomar");
const QString kSection = QStringLiteral("Parametri");
// The store path that matches kKey and kSection, used to inspect or plant raw values past the read
// and write functions.
const QString kPath = QStringLiteral("Software\\Vantomar\\Parametri");

QString read(const QString &name, const QString &defaultValue = QString())
{
    return Read_Registry_String(kKey, kSection, name, defaultValue);
}

// What the settings key holds, straight from the store.
QString stored(const QString &name)
{
    QString value;
    // "<missing>" keeps an absent value apart from a stored empty one.
    return registry_store::queryValue(kPath, name, value) ? value : QStringLiteral("<missing>");
}

} // namespace

TEST(Registry, WithoutTheKeyReadsGiveDefaultsAndWritesAreLost)
{
    test::TempDrive drive;
    EXPECT_EQ(read(QStringLiteral("Wizard On")), QString());
    // Even the default is trimmed of blanks.
    EXPECT_EQ(read(QStringLiteral("PercorsoCD"), QStringLiteral("  D:\\CD  ")), QStringLiteral("D:\\CD"));
    Write_Registry_String(kKey, kSection, QStringLiteral("Wizard On"), QStringLiteral("True"));
    // The write made no key, so the value reads as the empty default again, and neither key nor
    // store file appears.
    EXPECT_EQ(read(QStringLiteral("Wizard On")), QString());
    EXPECT_FALSE(registry_store::keyExists(kPath));
    EXPECT_FALSE(QFile::exists(registry_store::storeFile()));
}

TEST(Registry, WriteThenReadUnderTheKey)
{
    test::TempDrive drive;
    // With the key present, writes persist.
    drive.createSettingsKey();
    Write_Registry_String(kKey, kSection, QStringLiteral("Wizard On"), QStringLiteral("True"));
    Write_Registry_String(kKey, kSection, QStringLiteral("PercorsoCD"), QStringLiteral("C:\\Vantomar_Folder\\CD\\"));
    EXPECT_EQ(read(QStringLiteral("Wizard On"), QStringLiteral("False")), QStringLiteral("True"));
    EXPECT_EQ(read(QStringLiteral("PercorsoCD")), QStringLiteral("C:\\Vantomar_Folder\\CD\\"));
    EXPECT_EQ(read(QStringLiteral("Wizard"), QStringLiteral("x")), QStringLiteral("x"));
    // Stored as the text's characters, nothing added; no letter is lost, inside
    // the ANSI code page or outside it.
    Write_Registry_String(kKey, kSection, QStringLiteral("Help"), QStringLiteral(" 0 € \u0100"));
    // The store keeps the leading blank, and only the read trims it.
    EXPECT_EQ(stored(QStringLiteral("Help")), QStringLiteral(" 0 € \u0100"));
    EXPECT_EQ(read(QStringLiteral("Help")), QStringLiteral("0 € \u0100"));
    Write_Registry_String(kKey, kSection, QStringLiteral("Site"), QStringLiteral("Wrocław Garden"));
    EXPECT_EQ(read(QStringLiteral("Site")), QStringLiteral("Wrocław Garden"));
    Write_Registry_String(kKey, kSection, QStringLiteral("Wizard On"), QString());
    EXPECT_EQ(stored(QStringLiteral("Wizard On")), QString());
    // A stored empty value reads as empty, not as the default: only a missing value falls back.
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
    // Values are planted straight into the store, past the write function, so NULs and long texts
    // reach the reader. A tab is kept because only blanks are trimmed. The rows show 255
    // characters read whole, while 256, counting a NUL, give the default.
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
        // The default itself carries blanks, so each fallback row also shows it comes back
        // trimmed.
        EXPECT_EQ(read(QStringLiteral("V"), QStringLiteral(" default ")), c.result) << c.what;
    }
}

TEST(Registry, BrowserVersion)
{
    test::TempDrive drive;
    // A marker value, so the test sees that Read_Browser_Version replaced it.
    sVersioneIE = QStringLiteral("x");
    Read_Browser_Version();
    // With no browser key the version takes the fallback "5.5".
    EXPECT_EQ(sVersioneIE, QStringLiteral("5.5"));

    registry_store::createKey(QStringLiteral("Software\\Microsoft\\Internet Explorer"));
    registry_store::setValue(QStringLiteral("Software\\Microsoft\\Internet Explorer"), QStringLiteral("Version"),
                             QStringLiteral("6.0.2900.2180 "));
    // The trailing blank of the stored version is trimmed on read.
    EXPECT_EQ(Read_Microsoft_Registry_String(QStringLiteral("Internet Explorer"), QStringLiteral("Version"),
                                             QStringLiteral("5.5")),
              QStringLiteral("6.0.2900.2180"));
    Read_Browser_Version();
    EXPECT_EQ(sVersioneIE, QStringLiteral("6.0.2900.2180"));
    // A value absent from its key gives the empty default.
    EXPECT_EQ(Read_Microsoft_Registry_String(QStringLiteral("Shared Tools"), QStringLiteral("PATH"), QString()),
              QString());
}

namespace {

// Permission bits of the real file, masked to the nine rwx bits, or -1 when stat fails.
int hostMode(const QString &hostPath)
{
    struct stat st {};
    if (::stat(QFile::encodeName(hostPath).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// Raw bytes of the store file, empty if it cannot be opened, searched for leftover clear text.
QByteArray storeBytes()
{
    QFile file(registry_store::storeFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

SecretSetting readSecret(const QString &name)
{
    return readRegistrySecret(kKey, kSection, name);
}

// A settings key whose store is readable by everyone, as older versions left it.
void openStore(test::TempDrive &drive)
{
    // Makes the key and then widens the store to mode 0644, readable by all.
    drive.createSettingsKey();
    QFile::setPermissions(registry_store::storeFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                           | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

} // namespace

TEST(RegistrySecret, ClearValueIsSealedInPlaceAndReadsTheSame)
{
    test::TempDrive drive;
    openStore(drive);
    const QString password = QStringLiteral("Łódź pass=9;");
    // Written by hand: characters outside the ANSI code page are kept.
    ASSERT_TRUE(registry_store::setValue(kPath, QStringLiteral("Web Space Password"), QStringLiteral("  ") + password));
    // Precondition: the store starts readable by everyone.
    ASSERT_EQ(hostMode(registry_store::storeFile()), 0644);

    // The name in lower case still finds the value.
    SecretSetting secret = readSecret(QStringLiteral("web space password"));
    EXPECT_EQ(secret.value, password);
    EXPECT_TRUE(secret.refusal.isEmpty());
    const QByteArray bytes = storeBytes();
    // Neither the password, a fragment of it, nor a percent-escaped piece of it may remain in the
    // file.
    for (const QByteArray &clear : {password.toUtf8(), QByteArray("pass"), QByteArray("%C5%81")})
        EXPECT_FALSE(bytes.contains(clear)) << bytes.constData();
    EXPECT_TRUE(stored(QStringLiteral("Web Space Password")).startsWith(QStringLiteral("VELD-BOX-1:")));
    // Sealing makes both the store and the key file owner-only (0600).
    EXPECT_EQ(hostMode(registry_store::storeFile()), 0600);
    EXPECT_EQ(hostMode(drive.host(secrets::keyFile())), 0600);

    // Read again: the sealed value, left as it is.
    const QString sealed = stored(QStringLiteral("Web Space Password"));
    secret = readSecret(QStringLiteral("Web Space Password"));
    EXPECT_EQ(secret.value, password);
    // Reading a sealed value leaves its stored text unchanged.
    EXPECT_EQ(stored(QStringLiteral("Web Space Password")), sealed);
    // Other settings still read; later writes keep the file owner-only.
    Write_Registry_String(kKey, kSection, QStringLiteral("Wizard On"), QStringLiteral("True"));
    EXPECT_EQ(read(QStringLiteral("Wizard On")), QStringLiteral("True"));
    // Later plain writes keep the store at 0600.
    EXPECT_EQ(hostMode(registry_store::storeFile()), 0600);
    EXPECT_EQ(readSecret(QStringLiteral("Web Space Password")).value, password);
}

TEST(RegistrySecret, NothingToSealIsLeftAlone)
{
    test::TempDrive drive;
    openStore(drive);
    const SecretSetting missing = readSecret(QStringLiteral("Template_Server_Password"));
    // A missing secret gives an empty value and no refusal.
    EXPECT_TRUE(missing.value.isEmpty());
    EXPECT_TRUE(missing.refusal.isEmpty());
    ASSERT_TRUE(registry_store::setValue(kPath, QStringLiteral("Template_Server_Password"), QStringLiteral("  ")));
    const SecretSetting blank = readSecret(QStringLiteral("Template_Server_Password"));
    EXPECT_TRUE(blank.value.isEmpty());
    EXPECT_TRUE(blank.refusal.isEmpty());
    // Blanks are not sealed: the raw value, the store's open mode and the absent key file all stay
    // as they were.
    EXPECT_EQ(stored(QStringLiteral("Template_Server_Password")), QStringLiteral("  "));
    EXPECT_EQ(hostMode(registry_store::storeFile()), 0644);
    EXPECT_FALSE(QFile::exists(drive.host(secrets::keyFile())));
}

TEST(RegistrySecret, SealedValueWrittenByTheDeployerIsRead)
{
    test::TempDrive drive;
    drive.createSettingsKey();
    // Seals with the current key as a deployer would; the trailing blank shows the value is
    // trimmed before unsealing while the store keeps it.
    const QString sealed = QString::fromLatin1(secrets::seal(QStringLiteral("s3cret \"x\"")));
    ASSERT_TRUE(registry_store::setValue(kPath, QStringLiteral("Template_Server_Password"), sealed + u' '));
    const SecretSetting secret = readSecret(QStringLiteral("Template_Server_Password"));
    EXPECT_EQ(secret.value, QStringLiteral("s3cret \"x\""));
    EXPECT_TRUE(secret.refusal.isEmpty());
    EXPECT_EQ(stored(QStringLiteral("Template_Server_Password")), sealed + u' ');
}

TEST(RegistrySecret, AlteredOrForeignValueIsRefusedAndKept)
{
    test::TempDrive drive;
    drive.createSettingsKey();
    const QString name = QStringLiteral("Web Space Password");
    const QString secretText = QStringLiteral("hunter2-secret");
    // Plants a freshly sealed value before each spoiling step.
    const auto sealNew = [&] {
        ASSERT_TRUE(registry_store::setValue(kPath, name, QString::fromLatin1(secrets::seal(secretText))));
    };
    const auto keyHost = [&] { return drive.host(secrets::keyFile()); };
    const struct {
        const char *what;
        std::function<void()> spoil;
    } cases[] = {
        {"a flipped character",
         [&] {
             QString v = stored(name);
             // Ten characters past the prefix colon, inside the payload; swapping between A and B
             // always changes the character.
             const qsizetype at = v.indexOf(u':') + 10;
             v[at] = v[at] == u'A' ? u'B' : u'A';
             registry_store::setValue(kPath, name, v);
         }},
        {"cut short", [&] { registry_store::setValue(kPath, name, stored(name).left(30)); }},
        {"not base64", [&] { registry_store::setValue(kPath, name, QStringLiteral("VELD-BOX-1:@@@@")); }},
        {"no key (another user's)", [&] { QFile::remove(keyHost()); }},
        {"a broken key", [&] { drive.put(secrets::keyFile(), QByteArray("short")); }},
        {"another key", [&] {
             QFile::remove(keyHost());
             // Removing the key and sealing again leaves a new key that cannot open the planted
             // value.
             secrets::seal(QStringLiteral("x")); // makes a new key
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sealNew();
        c.spoil();
        const QString before = stored(name);
        const SecretSetting secret = readSecret(name);
        EXPECT_TRUE(secret.value.isEmpty());
        EXPECT_EQ(secret.refusal, QStringLiteral("The setting \"Web Space Password\" could not be read: it was "
                                                 "changed, or sealed for another user. Set it again."));
        // A refused value is never rewritten or removed.
        EXPECT_EQ(stored(name), before); // left as it was
    }
}

TEST(RegistrySecret, ClearValueStillReadWhenItCannotBeSealed)
{
    test::TempDrive drive;
    drive.createSettingsKey();
    // The key cannot be made: its place is taken by a folder.
    QDir().mkpath(drive.host(secrets::keyFile()));
    ASSERT_TRUE(registry_store::setValue(kPath, QStringLiteral("Web Space Password"), QStringLiteral("clear-9")));
    // Reading twice shows the clear value keeps being served as is and is neither lost nor
    // rewritten.
    for (int n = 0; n < 2; ++n) {
        const SecretSetting secret = readSecret(QStringLiteral("Web Space Password"));
        EXPECT_EQ(secret.value, QStringLiteral("clear-9"));
        EXPECT_TRUE(secret.refusal.isEmpty());
        EXPECT_EQ(stored(QStringLiteral("Web Space Password")), QStringLiteral("clear-9"));
    }
}
