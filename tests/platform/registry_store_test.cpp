/*
 * Tests registry_store, which keeps registry-style keys and named values in one text file at the
 * drive root: each key is a bracketed group line and each value is a name=value line under it.
 * Each test starts from a fresh test::TempDrive, so storeFile() points into a scratch root. The
 * cases cover several rules. Key paths and value names ignore case, and paths ignore stray
 * backslashes. Values go only into keys already created. Any text round-trips without breaking the
 * line layout. Edits made by another writer are read back. Deletion spares keys that have
 * sub-keys. A write that fails on a full disk leaves the file byte for byte as it was.
 */
#include "platform/files/drive_map.h"
#include "platform/settings/registry_store.h"
#include "support/small_disk.h"
#include "support/temp_drive.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace veld;

namespace {

// The key most cases write under; no test finds it until createKey has made it.
const QString kSettings = QStringLiteral("Software\\Vantomar\\Parametri");

QString query(const QString &key, const QString &name)
{
    // If queryValue returned true without writing, the sentinel would appear in the result. On
    // false the helper answers "<missing>", which keeps an absent value apart from an empty one
    // such as the "empty" case below.
    QString value = QStringLiteral("<unchanged>");
    return registry_store::queryValue(key, name, value) ? value : QStringLiteral("<missing>");
}

QByteArray storeBytes()
{
    // Reads the raw store so tests can compare bytes rather than parsed values; a file that is
    // absent or cannot be opened gives an empty array.
    QFile f(registry_store::storeFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(RegistryStore, WritesOnlyIntoExistingKeys)
{
    test::TempDrive drive;
    // Pins the store to registry.ini directly under drives::driveRoot(); later tests write to this
    // path by hand.
    EXPECT_EQ(registry_store::storeFile(), drives::driveRoot() + QStringLiteral("/registry.ini"));
    EXPECT_FALSE(registry_store::keyExists(kSettings));
    // setValue refuses a key that createKey has not made, and the failed call must not create the
    // key as a side effect.
    EXPECT_FALSE(registry_store::setValue(kSettings, QStringLiteral("Wizard"), QStringLiteral("0")));
    EXPECT_EQ(query(kSettings, QStringLiteral("Wizard")), QStringLiteral("<missing>"));
    EXPECT_FALSE(registry_store::keyExists(kSettings));

    registry_store::createKey(kSettings);
    // Creating a key creates the keys above it; key paths ignore case.
    EXPECT_TRUE(registry_store::keyExists(QStringLiteral("Software\\Vantomar")));
    EXPECT_TRUE(registry_store::keyExists(QStringLiteral("SOFTWARE\\vantomar\\PARAMETRI")));
    // Leading, trailing and doubled backslashes are ignored, so this spelling names the same key.
    EXPECT_TRUE(registry_store::keyExists(QStringLiteral("\\Software\\\\Vantomar\\Parametri\\")));
    // Paths match by whole component, not by prefix: "Param" is not "Parametri".
    EXPECT_FALSE(registry_store::keyExists(QStringLiteral("Software\\Vantomar\\Param")));
    // An empty path names no key.
    EXPECT_FALSE(registry_store::keyExists(QString()));

    // The path's case differs from the created key, yet the write lands in it; the space in the
    // name must survive the file format.
    EXPECT_TRUE(registry_store::setValue(QStringLiteral("software\\VANTOMAR\\parametri"),
                                         QStringLiteral("Wizard On"), QStringLiteral("True")));
    EXPECT_EQ(query(kSettings, QStringLiteral("Wizard On")), QStringLiteral("True"));
    // Value names ignore case too: one value, rewritten.
    EXPECT_TRUE(registry_store::setValue(kSettings, QStringLiteral("WIZARD ON"), QStringLiteral("False")));
    EXPECT_EQ(query(kSettings, QStringLiteral("wizard on")), QStringLiteral("False"));
    // "izard" occurs once in the raw bytes, so the second setValue replaced the first line instead
    // of adding a differently cased duplicate; the substring avoids depending on which case the
    // stored name kept.
    EXPECT_EQ(storeBytes().count("izard"), 1);
    // Names match exactly within one key: "Wizard" does not find "Wizard On", and a parent key
    // does not see its child's values.
    EXPECT_EQ(query(kSettings, QStringLiteral("Wizard")), QStringLiteral("<missing>"));
    EXPECT_EQ(query(QStringLiteral("Software\\Vantomar"), QStringLiteral("Wizard On")), QStringLiteral("<missing>"));
}

// A change that finds the disk full, with nothing or only part of the new file
// fitting: the settings stay byte for byte, the change answers false and says
// which file and why.
TEST(RegistryStore, AFullDiskKeepsTheSettingsAndTellsWhy)
{
    test::TempDrive drive;
    registry_store::createKey(kSettings);
    // Gives the store known content before the disk shrinks; every later byte comparison is
    // against this state.
    ASSERT_TRUE(registry_store::setValue(kSettings, QStringLiteral("Wizard"), QStringLiteral("0")));
    // When the small disk cannot be mounted, the case is skipped with its reason rather than
    // failing.
    const auto disk = test::smallDiskOver(drive.root());
    if (!disk->mounted())
        GTEST_SKIP() << disk->why();
    const QByteArray before = storeBytes();
    // 6000 characters is more than the 4096 bytes of room in the second pass, so each change
    // outgrows the free space in both passes.
    const QString large(6000, u'h'); // under any buffer size
    // Three kinds of change, each reporting through the optional FileError pointer: one new value
    // with Kept access, a batch rewrite of an existing value with OwnerOnly access, and a new key
    // whose long name grows the file.
    const std::function<bool(std::optional<FileError> *)> changes[] = {
        [&](auto *failure) {
            return registry_store::setValue(kSettings, QStringLiteral("Web Space Host"), large,
                                            registry_store::FileAccess::Kept, failure);
        },
        [&](auto *failure) {
            return registry_store::setValues(kSettings, {{QStringLiteral("Wizard"), large}},
                                             registry_store::FileAccess::OwnerOnly, failure);
        },
        [&](auto *failure) { return registry_store::createKey(QStringLiteral("Software\\Other\\") + large, failure); },
    };
    // With room 0 nothing of the new file fits; with 4096 part of it fits before the disk fills.
    for (const qint64 room : {0, 4096}) {
        disk->leaveFree(room);
        for (const auto &change : changes) {
            SCOPED_TRACE(room);
            std::optional<FileError> failure;
            EXPECT_FALSE(change(&failure));
            // The store must be unchanged after each failure, so the next change in the loop
            // starts from the same bytes.
            EXPECT_EQ(storeBytes(), before);
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->number(), FileError::DiskFull);
            // The reported path is the store itself, not a temporary used while writing it.
            EXPECT_EQ(failure->path(), registry_store::storeFile());
        }
        // The parsed value is still the one written before the disk shrank.
        EXPECT_EQ(query(kSettings, QStringLiteral("Wizard")), QStringLiteral("0"));
        // No hidden .veld* file may remain in the drive root after the failures.
        EXPECT_EQ(QDir(drive.root()).entryList({QStringLiteral(".veld*")}, QDir::Files | QDir::Hidden), QStringList());
    }
}

TEST(RegistryStore, AnyNameAndValueRoundTrips)
{
    test::TempDrive drive;
    // Brackets, "=", "%" and spaces in a key path are characters a group header could misread; the
    // key must still be created and found.
    const QString key = QStringLiteral("Software\\Odd [Key] = 100%\\Sub");
    registry_store::createKey(key);
    // Each name or value carries something the file syntax could misread: separators, brackets,
    // comment markers, percent signs, outer blanks, line breaks, an embedded NUL, an empty value,
    // non-ASCII text and a tab.
    const struct {
        QString name;
        QString value;
    } cases[] = {
        {"PercorsoCD", "C:\\Vantomar_Folder\\Vantomar\\"},
        {"Wizard On", "True"},
        {"a=b", "x=y"},
        {"[group]", "[not a group]"},
        {"; comment", "# not a comment"},
        {"percent", "%41%%"},
        {"blanks", "  kept  "},
        {"lines", "one\r\ntwo\nthree"},
        {"nul", QString("abc") + QChar(0) + "def"},
        {"empty", ""},
        {"accents", "§ ç € ü"},
        {"tab", "a\tb"},
    };
    // All values are written before any is read back, so a later write that damaged an earlier
    // line would show up.
    for (const auto &c : cases)
        ASSERT_TRUE(registry_store::setValue(key, c.name, c.value)) << c.name.toStdString();
    for (const auto &c : cases)
        EXPECT_EQ(query(key, c.name), c.value) << c.name.toStdString();
    EXPECT_TRUE(registry_store::keyExists(key));
    // The parent key was made by createKey along the way and still matches case-insensitively
    // despite its odd characters.
    EXPECT_TRUE(registry_store::keyExists(QStringLiteral("software\\odd [key] = 100%")));
    // The file stays one key per line: nothing of a value leaks into a line of its own.
    const QList<QByteArray> lines = storeBytes().split('\n');
    // Only group headers start with "[". Three are expected: Software, its Odd child and Sub below
    // that. Neither the "[group]" name nor a line-break value may produce a header of its own.
    int groups = 0;
    for (const QByteArray &line : lines)
        groups += line.startsWith('[');
    EXPECT_EQ(groups, 3);
}

TEST(RegistryStore, ReadsWhatAnotherProcessWrote)
{
    test::TempDrive drive;
    registry_store::createKey(kSettings);
    // createKey writes the key as a group header in plain backslash form.
    EXPECT_TRUE(storeBytes().contains("[Software\\Vantomar\\Parametri]"));
    // Another program (the installer) rewrites the file between two calls.
    QFile f(registry_store::storeFile());
    // Replaces the whole store with CR LF lines, written outside registry_store.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The value is percent-escaped: "%3B" must read back as ";".
    f.write("[Software\\Vantomar\\Parametri]\r\nPercorsoCD=http://example.invalid/cd%3Bx\r\nWizard=0\r\n");
    f.close();
    // This answer comes from the newly written bytes, not from what the store held before.
    EXPECT_EQ(query(kSettings, QStringLiteral("PercorsoCD")), QStringLiteral("http://example.invalid/cd;x"));
    EXPECT_EQ(query(kSettings, QStringLiteral("Wizard")), QStringLiteral("0"));
}

TEST(RegistryStore, DeleteKeys)
{
    test::TempDrive drive;
    registry_store::createKey(QStringLiteral("Software\\Shop\\Parametri"));
    registry_store::createKey(kSettings);
    registry_store::setValue(QStringLiteral("Software\\Shop\\Parametri"), QStringLiteral("A"), QStringLiteral("1"));
    registry_store::setValue(kSettings, QStringLiteral("A"), QStringLiteral("2"));

    // A key with sub-keys stays, as in the registry.
    registry_store::deleteKey(QStringLiteral("Software\\Shop"));
    // deleteKey leaves a key that still has sub-keys.
    EXPECT_TRUE(registry_store::keyExists(QStringLiteral("Software\\Shop")));
    // The path is given in other case; deleting the leaf also takes its values.
    registry_store::deleteKey(QStringLiteral("software\\shop\\parametri"));
    EXPECT_FALSE(registry_store::keyExists(QStringLiteral("Software\\Shop\\Parametri")));
    EXPECT_EQ(query(QStringLiteral("Software\\Shop\\Parametri"), QStringLiteral("A")), QStringLiteral("<missing>"));
    // With its sub-key gone, the parent can now be deleted.
    registry_store::deleteKey(QStringLiteral("Software\\Shop"));
    EXPECT_FALSE(registry_store::keyExists(QStringLiteral("Software\\Shop")));
    // Re-creating starts without the old values; other keys are untouched.
    registry_store::createKey(QStringLiteral("Software\\Shop\\Parametri"));
    EXPECT_EQ(query(QStringLiteral("Software\\Shop\\Parametri"), QStringLiteral("A")), QStringLiteral("<missing>"));
    EXPECT_EQ(query(kSettings, QStringLiteral("A")), QStringLiteral("2"));
    // The test only needs this call to return for a missing key.
    registry_store::deleteKey(QStringLiteral("Software\\Missing")); // nothing to do
}

// A hand-edited file in another encoding, with comments and CR LF line ends:
// a change rewrites the lines of what it changes and keeps every other byte.
TEST(RegistryStore, AChangeKeepsTheBytesOfTheLinesItDoesNotChange)
{
    test::TempDrive drive;
    // The file mixes bytes outside ASCII, both comment styles and a blank line. Any line the store
    // parsed and re-emitted, instead of copying it, would show up as a byte difference.
    const QByteArray original = "; edited by hand \xE9t\xE9\r\n"
                                "[Software\\Vantomar\\Parametri]\r\n"
                                "PercorsoCD=C:\\Caf\xE9\\CD\r\n"
                                "# \x80\x81 note\r\n"
                                "Wizard=0\r\n"
                                "\r\n"
                                "[Software\\Shop]\r\n"
                                "Name=\xC5\x81\xF3\x64\xBC\r\n";
    // Each case states its expected file as one substring replacement on the original, so every
    // byte outside "from" must match exactly.
    const struct {
        const char *name;
        std::function<void()> change;
        QByteArray from; // expected: the original with from replaced by to
        QByteArray to;
    } cases[] = {
        {"a value rewritten", [] { registry_store::setValue(kSettings, QStringLiteral("WIZARD"), QStringLiteral("1")); },
         "Wizard=0\r\n", "Wizard=1\r\n"},
        {"a value added", [] { registry_store::setValue(kSettings, QStringLiteral("Automatic Help"), QStringLiteral("0")); },
         "Wizard=0\r\n", "Wizard=0\r\nAutomatic Help=0\r\n"},
        {"a key created", [] { registry_store::createKey(QStringLiteral("Software\\Other")); },
         "Name=\xC5\x81\xF3\x64\xBC\r\n", "Name=\xC5\x81\xF3\x64\xBC\r\n[Software]\r\n\r\n[Software\\Other]\r\n\r\n"},
        {"a key deleted", [] { registry_store::deleteKey(QStringLiteral("Software\\Shop")); },
         "[Software\\Shop]\r\nName=\xC5\x81\xF3\x64\xBC\r\n", ""},
        // Last: the value read back below.
        {"two values in one write",
         [] {
             // Both values go in one call. The Name line is rewritten with new bytes for the new
             // text, and A is appended right after it in the same group with a CR LF ending.
             registry_store::setValues(QStringLiteral("Software\\Shop"),
                                       {{QStringLiteral("Name"), QStringLiteral("Łódź")}, {QStringLiteral("A"), QStringLiteral("b")}},
                                       registry_store::FileAccess::OwnerOnly);
         },
         "Name=\xC5\x81\xF3\x64\xBC\r\n", "Name=\xC5\x81\xC3\xB3\x64\xC5\xBA\r\nA=b\r\n"},
    };
    // Every case rewrites the original first, so the cases don't depend on one another.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(registry_store::storeFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(original);
        f.close();
        c.change();
        QByteArray expected = original;
        // QByteArray::replace swaps every occurrence; each "from" occurs just once in the
        // original.
        expected.replace(c.from, c.to);
        EXPECT_EQ(storeBytes(), expected);
    }
    // The name is looked up in lower case, and the stored bytes read back as the text the last
    // case wrote.
    EXPECT_EQ(query(QStringLiteral("Software\\Shop"), QStringLiteral("name")), QStringLiteral("Łódź"));
}
