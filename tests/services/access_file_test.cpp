/*
 * These tests check the functions that edit and read an access script. In that script, the count
 * line "Conta = n;" and numbered Utente, Pw and Link records sit between an opening "// da qui"
 * line and a closing "// a qui" line. Each editor returns an Outcome and must leave the text
 * unchanged unless it returns Done. Every case rebuilds its text from kReadyMade so edits never
 * carry over between cases. Further tests cover value checks, escapes for characters outside the
 * code page, the file's exact name and owner-only permissions, and the two code tables with their
 * encoders.
 */
#include "common/access_codes.h"
#include "platform/files/win_files.h"
#include "services/access_file.h"
#include "services/script_data_block.h"
#include "temp_drive.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace veld;
using namespace veld::access;
namespace sd = veld::scriptdata;

namespace {

// kHead ends with the opening marker line and its CR LF; kTail begins with the CR LF that ends the
// closing marker line.
const QString kHead = QStringLiteral("var Conta=0;\r\nfunction crypt(s) {}\r\n// da qui\r\n");
const QString kTail = QStringLiteral("\r\nfunction ClickArea() {}\r\n");
// A ready-made file: the opening marker line, CR LF, the closing marker line.
const QString kReadyMade = kHead + QStringLiteral("// a qui") + kTail;

// Builds record i as the writer lays it out, with the link prefixed "_0_" and suffixed ".htm". For
// example, rec(2, "bernard", "other99", "CLUB") yields three lines ending in Link [2] =
// "_0_CLUB.htm". Callers pass lowercase user ids and passwords because the writer stores them
// lowercased.
QString rec(int i, const QString &user, const QString &pw, const QString &page)
{
    // arg(i) fills all three %1 markers; the three-argument arg then fills %2, %3 and %4 in that
    // order.
    return QStringLiteral("Utente [%1] = \"%2\"\r\nPw [%1] = \"%3\"\r\nLink [%1] = \"_0_%4.htm\"\r\n")
        .arg(i).arg(user, pw, page);
}

// Records are added in list order, so the first becomes index 1; a failed add is reported but the
// build continues.
QString withRecords(std::initializer_list<std::array<QString, 3>> records)
{
    QString text = kReadyMade;
    for (const auto &r : records)
        EXPECT_EQ(addAccessRecord(text, r[0], r[1], r[2]), Outcome::Done);
    return text;
}

// Every line of the block holds at most one entry.
void expectOneEntryPerLine(const QString &text)
{
    // Two "] = \"" on one line would mean two entries ran together without a line break.
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        EXPECT_LE(line.count(QStringLiteral("] = \"")), 1) << line.toStdString();
}

} // namespace

TEST(AccessFile, FirstAndSecondRecordLayout)
{
    QString text = kReadyMade;
    // "Annette" and "SeCret1" are stored as "annette" and "secret1", while the page "MEMBERS"
    // keeps its case.
    ASSERT_EQ(addAccessRecord(text, QStringLiteral("Annette"), QStringLiteral("SeCret1"),
                              QStringLiteral("MEMBERS")),
              Outcome::Done);
    // The marker line keeps its CR, loses its LF; the block; the closing line.
    EXPECT_EQ(text, QStringLiteral("var Conta=0;\r\nfunction crypt(s) {}\r\n// da qui\r")
                        + QStringLiteral("\r\nConta = 1;\r\n\r\n")
                        + rec(1, QStringLiteral("annette"), QStringLiteral("secret1"),
                              QStringLiteral("MEMBERS"))
                        + QStringLiteral("// a qui") + kTail);

    ASSERT_EQ(addAccessRecord(text, QStringLiteral("bernard"), QStringLiteral("other99"),
                              QStringLiteral("CLUB")),
              Outcome::Done);
    EXPECT_TRUE(text.contains(QStringLiteral("Conta = 2;")));
    // After the second add, an extra CR LF stands before the closing line, unlike the first layout
    // checked above.
    EXPECT_TRUE(text.contains(
        rec(1, QStringLiteral("annette"), QStringLiteral("secret1"), QStringLiteral("MEMBERS"))
        + rec(2, QStringLiteral("bernard"), QStringLiteral("other99"), QStringLiteral("CLUB"))
        + QStringLiteral("\r\n// a qui\r\n") + kTail));
    EXPECT_TRUE(text.endsWith(kTail));
}

TEST(AccessFile, ReadersGiveWhatWasWritten)
{
    const QString text = withRecords({{"annette", "secret1", "MEMBERS"},
                                      {"bernard", "other99", "CLUB"}});
    // countText gives the count line without its semicolon; readLink drops the "_0_" prefix but
    // keeps ".htm".
    EXPECT_EQ(sd::readCount(text), 2);
    EXPECT_EQ(sd::countText(text), QStringLiteral("Conta = 2"));
    EXPECT_EQ(readLink(text, 2), QStringLiteral("CLUB.htm"));
    EXPECT_EQ(sd::readValue(text, QStringLiteral("Pw"), 1), QStringLiteral("secret1"));
    // An index past the last record gives a null QString.
    EXPECT_EQ(sd::readValue(text, QStringLiteral("Pw"), 3), QString());
    const auto records = readAccessRecords(text);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2);
    // records->at(1) is the second record: the list is zero-based while record indexes start at 1.
    EXPECT_EQ(records->at(1).user, QStringLiteral("bernard"));
    EXPECT_EQ(records->at(1).page, QStringLiteral("CLUB.htm"));
    // A file with markers but no records gives an empty list, not a failure.
    EXPECT_EQ(readAccessRecords(kReadyMade)->size(), 0);
}

TEST(AccessFile, DuplicatesAreTheSameUserAndPasswordInAnyCase)
{
    struct Case {
        const char *user, *pw;
        Outcome outcome;
    };
    // Only a case-insensitive match of both user and password counts as a duplicate; ids that
    // begin with or are cut from another id do not.
    const Case cases[] = {
        {"ANNETTE", "Secret1", Outcome::Duplicate}, // both equal, any case
        {"annette", "secret2", Outcome::Done},      // same user, other password
        {"annette1", "secret1", Outcome::Done},     // a user id that begins with another
        {"annett", "secret1", Outcome::Done},
    };
    for (const Case &c : cases) {
        QString text = withRecords({{"annette", "secret1", "MEMBERS"}});
        // On Duplicate, the out-parameter receives the page of the record already present.
        QString page;
        EXPECT_EQ(addAccessRecord(text, QString::fromLatin1(c.user), QString::fromLatin1(c.pw),
                                  QStringLiteral("OTHER"), &page),
                  c.outcome)
            << c.user;
        if (c.outcome == Outcome::Duplicate) {
            EXPECT_EQ(page, QStringLiteral("MEMBERS.htm"));
            // A duplicate adds nothing, so the count stays at 1.
            EXPECT_EQ(sd::readCount(text), 1);
        } else {
            EXPECT_EQ(sd::readCount(text), 2);
        }
    }
}

TEST(AccessFile, RemoveRenumbersAndKeepsOneLinePerEntry)
{
    struct Case {
        const char *user, *page;
        QStringList remainingUsers, remainingPages;
    };
    // The three cases remove the first, middle and last record. Two records share the user
    // annette, so the page is what picks one.
    const Case cases[] = {
        {"bernard", "CLUB.htm", {"annette", "annette"}, {"MEMBERS.htm", "PRIVATE.htm"}},
        {"annette", "MEMBERS.htm", {"bernard", "annette"}, {"CLUB.htm", "PRIVATE.htm"}},
        {"annette", "PRIVATE.htm", {"annette", "bernard"}, {"MEMBERS.htm", "CLUB.htm"}},
    };
    for (const Case &c : cases) {
        QString text = withRecords({{"annette", "secret1", "MEMBERS"},
                                    {"bernard", "other99", "CLUB"},
                                    {"annette", "secret3", "PRIVATE"}});
        ASSERT_EQ(removeAccessRecord(text, QString::fromLatin1(c.user), QString::fromLatin1(c.page)),
                  Outcome::Done);
        // The remaining two records are renumbered 1 and 2 and the count is rewritten, so no "[3]"
        // may be left.
        EXPECT_TRUE(text.contains(QStringLiteral("\r\nConta = 2;\r\n")));
        EXPECT_FALSE(text.contains(QStringLiteral("[3]")));
        expectOneEntryPerLine(text);
        const auto records = readAccessRecords(text);
        ASSERT_TRUE(records);
        ASSERT_EQ(records->size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(records->at(i).index, i + 1);
            EXPECT_EQ(records->at(i).user, c.remainingUsers[i]) << c.user << c.page;
            EXPECT_EQ(records->at(i).page, c.remainingPages[i]);
        }
        // Removal keeps the closing line framed by CR LF and the tail unchanged.
        EXPECT_TRUE(text.contains(QStringLiteral("\r\n// a qui\r\n")));
        EXPECT_TRUE(text.endsWith(kTail));
    }
}

TEST(AccessFile, RemovingTheOnlyRecordLeavesACountOfZeroAndTheNextIsOne)
{
    QString text = withRecords({{"annette", "secret1", "MEMBERS"}});
    ASSERT_EQ(removeAccessRecord(text, QStringLiteral("annette"), QStringLiteral("MEMBERS.htm")),
              Outcome::Done);
    EXPECT_TRUE(text.contains(QStringLiteral("Conta = 0;")));
    EXPECT_FALSE(text.contains(QStringLiteral("annette")));
    // Removing the last record must not remove the markers, so a later add still finds its place.
    EXPECT_TRUE(sd::hasMarkers(text, QStringLiteral("// a qui")));
    EXPECT_EQ(readAccessRecords(text)->size(), 0);

    ASSERT_EQ(addAccessRecord(text, QStringLiteral("bernard"), QStringLiteral("other99"),
                              QStringLiteral("CLUB")),
              Outcome::Done);
    // After a removal down to zero, the next add starts again at Conta = 1 and index 1.
    EXPECT_TRUE(text.contains(QStringLiteral("Conta = 1;")));
    EXPECT_EQ(readLink(text, 1), QStringLiteral("CLUB.htm"));
    expectOneEntryPerLine(text);
}

TEST(AccessFile, RemoveAndChangeFindTheRecordByWholeUserAndPage)
{
    // These ids differ only by a suffix, so a prefix match would pick the wrong record.
    QString text = withRecords({{"annette1", "secret1", "MEMBERS"},
                                {"annette", "secret2", "MEMBERS"}});
    const QString before = text;
    // "annette" does exist, but not with CLUB.htm, so both user and page must match; "annett"
    // below matches no whole id.
    EXPECT_EQ(removeAccessRecord(text, QStringLiteral("annette"), QStringLiteral("CLUB.htm")),
              Outcome::NotFound);
    EXPECT_EQ(changeAccessPassword(text, QStringLiteral("annett"), QStringLiteral("MEMBERS.htm"),
                                   QStringLiteral("x")),
              Outcome::NotFound);
    EXPECT_EQ(text, before);

    ASSERT_EQ(changeAccessPassword(text, QStringLiteral("annette"), QStringLiteral("MEMBERS.htm"),
                                   QStringLiteral("NewPass")),
              Outcome::Done);
    // Record 2 is annette, added second. The new password is stored lowercased, and record 1
    // (annette1) keeps its own password.
    EXPECT_EQ(sd::readValue(text, QStringLiteral("Pw"), 2), QStringLiteral("newpass"));
    EXPECT_EQ(sd::readValue(text, QStringLiteral("Pw"), 1), QStringLiteral("secret1"));
}

TEST(AccessFile, ChangingAPasswordThatBeginsAnotherKeepsTheOther)
{
    QString text = withRecords({{"annette", "secret", "MEMBERS"}});
    // A file whose password holds the old one as its start must not be touched.
    ASSERT_EQ(changeAccessPassword(text, QStringLiteral("annette"), QStringLiteral("MEMBERS.htm"),
                                   QStringLiteral("secret-longer")),
              Outcome::Done);
    // This time the old value "secret-longer" begins with the new one "secret", the other
    // direction of the prefix case.
    ASSERT_EQ(changeAccessPassword(text, QStringLiteral("annette"), QStringLiteral("MEMBERS.htm"),
                                   QStringLiteral("secret")),
              Outcome::Done);
    EXPECT_EQ(sd::readValue(text, QStringLiteral("Pw"), 1), QStringLiteral("secret"));
    // The closing quote and CR LF right after "secret" show that no "-longer" was left behind.
    EXPECT_TRUE(text.contains(QStringLiteral("Pw [1] = \"secret\"\r\n")));
}

TEST(AccessFile, FilesWithoutTheirMarkersOrWithABadCountAreNotRewritten)
{
    const QString withCount = withRecords({{"annette", "secret1", "MEMBERS"}});
    QString badCount = withCount;
    // Replacing the digit with a word keeps both markers, so only the count check can refuse this
    // text.
    badCount.replace(QStringLiteral("Conta = 1;"), QStringLiteral("Conta = one;"));
    struct Case {
        const char *name;
        QString text;
        Outcome outcome;
    };
    // In the third case, an "a qui" before the opening marker makes the file count as having no
    // markers, even though a proper closing line follows.
    const Case cases[] = {
        {"no opening marker", QStringLiteral("var x;\r\n// a qui\r\n"), Outcome::NoMarkers},
        {"no closing line", QStringLiteral("// da qui\r\nvar y;\r\n"), Outcome::NoMarkers},
        {"'a qui' before the opening", QStringLiteral("// ecco a qui\r\n// da qui\r\n// a qui\r\n"),
         Outcome::NoMarkers},
        {"count not a number", badCount, Outcome::BadCount},
    };
    for (const Case &c : cases) {
        QString text = c.text;
        EXPECT_EQ(addAccessRecord(text, QStringLiteral("bernard"), QStringLiteral("other99"),
                                  QStringLiteral("CLUB")),
                  c.outcome)
            << c.name;
        EXPECT_EQ(removeAccessRecord(text, QStringLiteral("annette"), QStringLiteral("MEMBERS.htm")),
                  c.outcome)
            << c.name;
        EXPECT_EQ(changeAccessPassword(text, QStringLiteral("annette"),
                                       QStringLiteral("MEMBERS.htm"), QStringLiteral("zzzzzz")),
                  c.outcome)
            << c.name;
        // All three editors must return the same outcome and leave the text exactly as given.
        EXPECT_EQ(text, c.text) << c.name;
    }
    // readAccessRecords also refuses a bad count instead of returning a list.
    EXPECT_FALSE(readAccessRecords(badCount));
}

TEST(ScriptDataBlock, PlacingAtTheMarkerKeepsWhatFollows)
{
    const QString search = QStringLiteral("var a;\r\n// da qui\r\n// a qui\r\nfunction f() {}\r\n");
    ASSERT_TRUE(sd::hasMarkers(search));
    // The LF after the opening marker is replaced by the block, leaving "// da qui\r" followed by
    // the block's own CR LF; everything from the closing line on is kept.
    EXPECT_EQ(sd::placeAtMarker(search, QStringLiteral("\r\nConta = 0;\r\n")),
              QStringLiteral("var a;\r\n// da qui\r\r\nConta = 0;\r\n// a qui\r\nfunction f() {}\r\n"));
}

TEST(AccessFile, ValuesTheScriptCannotHoldAreRefused)
{
    // Each bad value holds a double quote, apostrophe, backslash, CR or LF. Good values may hold
    // letters beyond Latin-1.
    for (const char *bad : {"pa\"ss1", "pa'ss11", "pa\\ss11", "pass\r11", "pass\n11"})
        EXPECT_FALSE(accessValueProblem(QString::fromLatin1(bad)).isEmpty()) << bad;
    for (const char *good : {"secret1", "Łódź-x.9", "abc_def"})
        EXPECT_TRUE(accessValueProblem(QString::fromUtf8(good)).isEmpty()) << good;
}

TEST(AccessFile, TheFileIsWrittenForItsOwnerOnlyAndFoundByExactName)
{
    test::TempDrive drive;
    const QString site = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\");
    drive.putText(site + QStringLiteral("media\\img\\access.js"), kReadyMade);
    // The folder is given without a trailing backslash; the path gains "\media\img\Access.js" with
    // that capital A.
    const QString path = accessFilePath(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop"));
    EXPECT_EQ(path, site + QStringLiteral("media\\img\\Access.js"));
    EXPECT_FALSE(accessFilePresent(path)); // "access.js" is not "Access.js"

    // The lowercase file is removed so the write creates Access.js rather than meeting the other
    // name.
    files::deleteFile(site + QStringLiteral("media\\img\\access.js"));
    writeAccessFile(path, withRecords({{"annette", "secret1", "MEMBERS"}}));
    EXPECT_TRUE(accessFilePresent(path));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(drive.host(path)).constData(), &st), 0);
    // Mode 0600 allows reading and writing by the owner only; the group and other bits must be
    // clear.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The text read back ends with one more CR LF than the text given to writeAccessFile.
    EXPECT_TRUE(readAccessFile(path).endsWith(kTail + QStringLiteral("\r\n")));
}

TEST(AccessCodes, TablesGiveDistinctTwoDigitCodes)
{
    // Text codes tell case apart; password codes do not.
    EXPECT_NE(Encode_Access_Text(QStringLiteral("a")), Encode_Access_Text(QStringLiteral("A")));
    EXPECT_EQ(Encode_Access_Password(QStringLiteral("a")), Encode_Access_Password(QStringLiteral("A")));
    // Only single characters of a table have a code; space, underscore, empty and two-character
    // strings give an empty QString.
    for (const char *none : {" ", "_", "", "ab"}) {
        EXPECT_EQ(Encode_Access_Text(QString::fromLatin1(none)), QString()) << none;
        EXPECT_EQ(Encode_Access_Password(QString::fromLatin1(none)), QString()) << none;
    }
    EXPECT_EQ(Encode_Access_Text(QStringLiteral("§")), QString());
    for (const auto &[chars, encode] :
         {std::pair{Access_Code_Table.chars, &Encode_Access_Text},
          std::pair{Access_Password_Table.chars, &Encode_Access_Password}}) {
        QSet<QString> seen;
        for (const QChar c : chars) {
            const QString code = encode(QString(c));
            // Each character of each table must give exactly two digits.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d$")).match(code).hasMatch());
            seen.insert(code);
        }
        // Distinctness follows when the set of codes is as large as the table, 64 characters for
        // text and 38 for passwords.
        EXPECT_EQ(seen.size(), chars.size());
    }
    EXPECT_EQ(Access_Code_Table.chars.size(), 64);
    EXPECT_EQ(Access_Password_Table.chars.size(), 38);
}

TEST(AccessFile, CharactersOutsideTheCodePageAreKeptAsScriptEscapes)
{
    const struct {
        QString text, stored;
    } cases[] = {
        {QStringLiteral("Link [1] = \"_0_ŁÓDŹ.htm\""), QStringLiteral("Link [1] = \"_0_\\u0141ÓD\\u0179.htm\"")},
        {QStringLiteral("CAFÉ € ok"), QStringLiteral("CAFÉ € ok")},                 // all in the code page
        {QStringLiteral("a😀b"), QStringLiteral("a\\uD83D\\uDE00b")},              // a pair, unit by unit
        {QStringLiteral("x\\u0041 \\u00E9 \\u01 \\"), QStringLiteral("x\\u0041 \\u00E9 \\u01 \\")}, // not ours: kept
    };
    for (const auto &c : cases) {
        EXPECT_EQ(escapeOutsideCodePage(c.text), c.stored) << c.text.toStdString();
        EXPECT_EQ(unescapeOutsideCodePage(c.stored), c.text) << c.text.toStdString();
    }

    test::TempDrive drive;
    const QString path = QStringLiteral("C:\\Site\\media\\img\\Access.js");
    // Folders are made parent first, one level at a time.
    files::makeFolder(QStringLiteral("C:\\Site"));
    files::makeFolder(QStringLiteral("C:\\Site\\media"));
    files::makeFolder(QStringLiteral("C:\\Site\\media\\img"));
    QString text = QStringLiteral("var Conta=0;\r\n// da qui\r\n// a qui\r\n");
    ASSERT_EQ(addAccessRecord(text, QStringLiteral("annette"), QStringLiteral("secret1"), QStringLiteral("ŁÓDŹ")),
              Outcome::Done);
    writeAccessFile(path, text);
    const auto records = readAccessRecords(readAccessFile(path));
    ASSERT_TRUE(records && records->size() == 1);
    // The page is stored escaped but read back unescaped, with ".htm" added.
    EXPECT_EQ(records->first().page, QStringLiteral("ŁÓDŹ.htm"));
    // The removal matches against the read-back file, so the escaped page must match the unescaped
    // name given.
    EXPECT_EQ(removeAccessRecord(text = readAccessFile(path), QStringLiteral("annette"), QStringLiteral("ŁÓDŹ.htm")),
              Outcome::Done);
}

TEST(AccessCodes, ValuesOutsideTheTablesAreCodedWhole)
{
    QString tableOnly;
    for (const QChar c : QStringLiteral("My-Club.2"))
        tableOnly += Encode_Access_Text(QString(c));
    EXPECT_EQ(encodeAccessLink(QStringLiteral("My-Club.2")), tableOnly) << "names the table covers keep their codes";
    // A character outside the table takes eight digits: the mark "00" followed by its UTF-16 unit
    // in six decimal digits. For example, "_" gives "00000095" and Ł gives "00000321".
    EXPECT_EQ(encodeAccessLink(QStringLiteral("_Ł")), QStringLiteral("00000095") + QStringLiteral("00000321"));
    EXPECT_EQ(encodeAccessLink(QStringLiteral("aé")),
              Encode_Access_Text(QStringLiteral("a")) + QStringLiteral("00000233"));

    // User ids and passwords: those the tables cover keep the codes earlier
    // copies had; a character outside is its table's mark and its unit.
    QString user, pw;
    for (const QChar c : QStringLiteral("ANNETTE-2"))
        user += Encode_Access_Text(QString(c));
    for (const QChar c : QStringLiteral("X-9.Z"))
        pw += Encode_Access_Password(QString(c));
    // User ids and passwords are upper-cased before coding, so lowercase input matches the codes
    // of the uppercase characters.
    EXPECT_EQ(encodeAccessUser(QStringLiteral("annette-2")), user);
    EXPECT_EQ(encodeAccessPw(QStringLiteral("x-9.z")), pw);
    // ł is first upper-cased to Ł, unit 321, which is outside the table, so it is coded as
    // "00000321".
    EXPECT_EQ(encodeAccessUser(QStringLiteral("łu")),
              QStringLiteral("00000321") + Encode_Access_Text(QStringLiteral("U")));
    // The password table's mark is "02", so "_" gives "02000095".
    EXPECT_EQ(encodeAccessPw(QStringLiteral("_f")),
              QStringLiteral("02000095") + Encode_Access_Password(QStringLiteral("F")));
    // Each pair differs only by characters outside the tables, so their codes differ only if those
    // characters are coded rather than dropped.
    for (const auto &[a, b] : {std::pair{"Łukasz", "ukasz"}, std::pair{"anna@club.org", "annaclub.org"},
                               std::pair{"secret_1", "secret1"}, std::pair{"pässwörd", "psswrd"}}) {
        EXPECT_NE(encodeAccessUser(QString::fromUtf8(a)), encodeAccessUser(QString::fromUtf8(b))) << a;
        EXPECT_NE(encodeAccessPw(QString::fromUtf8(a)), encodeAccessPw(QString::fromUtf8(b))) << a;
    }
    // No character of a table has its mark for a code, so a coded text reads
    // back pair by pair.
    for (const QChar c : Access_Code_Table.chars)
        EXPECT_NE(Encode_Access_Text(QString(c)), QStringLiteral("00")) << QString(c).toStdString();
    // Because "00" and "02" are never table codes, a reader can tell an eight-digit escape from a
    // two-digit code.
    for (const QChar c : Access_Password_Table.chars)
        EXPECT_NE(Encode_Access_Password(QString(c)), QStringLiteral("02")) << QString(c).toStdString();
}
