/*
 * Tests two name rules with table-driven cases. Check_Reserved_Name rejects a name that is a whole
 * reserved word, ignoring case, or that holds a character from a forbidden group.
 * Sanitize_File_Name lower-cases media names and swaps unwanted characters and substrings for
 * dashes. Each row runs under SCOPED_TRACE, so a failure names its input. The reserved-name test
 * presets the reason to a sentinel: an accepted name must leave it untouched, and a rejected one
 * must overwrite it with the word in capitals or the text of the last matching group.
 */
#include "common/name_rules.h"

#include <gtest/gtest.h>

using namespace veld;
using namespace Qt::StringLiterals;

namespace {

// Expected reason texts for the first three groups, reused by several rows; the later groups are
// written inline in the table.
const QString kGroup1 = u"''' , '\"' , '&' , ' '"_s;
const QString kGroup2 = u"',' , '\u00E7' , '#' , '\u00A7' , ';' , ':'"_s;
const QString kGroup3 = u"'.' , '111'"_s;

// One row of the table: the name to check and the exact reason it must produce.
struct NameCase {
    QString name;
    QString reason; // "" = accepted
};

TEST(CheckReservedName, VerdictAndReason)
{
    const NameCase cases[] = {
        // whole reserved words, whatever their case
        {u"img"_s, u"IMG"_s},
        {u"Img"_s, u"IMG"_s},
        {u"IMG"_s, u"IMG"_s},
        {u"card"_s, u"CARD"_s},
        {u"days"_s, u"DAYS"_s},
        {u"Html"_s, u"HTML"_s},
        {u"add-to-cart"_s, u"ADD-TO-CART"_s},
        {u"1900"_s, u"1900"_s},
        {u"trasp"_s, u"TRASP"_s}, // the last word of the list
        {u"Img2"_s, u""_s},
        {u"Index"_s, u""_s},
        {u"Home"_s, u""_s},
        {u"my site"_s, u""_s}, // a blank inside is fine
        // character groups: the last matching group is reported
        {u"my site "_s, kGroup1},
        {u"Tom's"_s, kGroup1},
        {u"say \"hi\""_s, kGroup1},
        {u"a&b:c"_s, kGroup2},
        {u"one, two"_s, kGroup2},
        {u"HTML#"_s, kGroup2},
        {u"news.htm"_s, kGroup3},
        {u"page111"_s, kGroup3},
        {u"page11"_s, u""_s},
        {u"a\\b"_s, u"'\\' , '/' , '|'"_s},
        {u"a|b"_s, u"'\\' , '/' , '|'"_s},
        {u"a?"_s, u"'<' , '>' , '?'"_s},
        {u"\u00A3 5"_s, u"'!' , '=' , '\u00A3'"_s},
        {u"50%"_s, u"'$' , '%' , '(' , ')'"_s},
        {u"{x"_s, u"'{' , '}'"_s},
        {u"x^2"_s, u"'^' , '[' , ']'"_s},
        {u"90\u00B0"_s, u"'*' , '+' , '\u00B0'"_s},
        {u"me@home"_s, u"'@' , '\u20AC'"_s},
        {u"5 \u20AC"_s, u"'@' , '\u20AC'"_s},
        {u"x@y.z"_s, u"'@' , '\u20AC'"_s},       // groups 3 and 11: the later wins
        {u"img."_s, kGroup3},                    // a group wins over the reserved word
        {u"\u00C7"_s, u""_s},                    // upper-case cedilla is not forbidden
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Sentinel text: when the name is accepted, the call must not write the reason, so it
        // still reads this afterwards.
        QString reason = u"untouched"_s;
        const bool rejected = Check_Reserved_Name(c.name, reason);
        // The verdict and the expected reason must agree, so each row checks both whether the name
        // is rejected and what text it gives.
        EXPECT_EQ(rejected, !c.reason.isEmpty());
        EXPECT_EQ(reason, c.reason.isEmpty() ? u"untouched"_s : c.reason);
    }
}

TEST(CheckReservedName, EmptyNamePassesAndKeepsTheReason)
{
    QString reason;
    // An empty name is no reserved word and holds no forbidden character, so it passes and the
    // default-constructed reason stays empty.
    EXPECT_FALSE(Check_Reserved_Name(QString(), reason));
    EXPECT_TRUE(reason.isEmpty());
}

TEST(SanitizeFileName, CleansMediaNames)
{
    // The rows show the order of steps. Substitutions are case-sensitive and happen before
    // lower-casing: "Salto" loses "alt" and becomes "s-o", but "ALTO" only becomes "alto", and
    // "CAFFÈ" keeps its accent as "caffè". "111" collapses to one dash from the left, so "11111"
    // gives "-11". Blanks and each forbidden character become one dash, while the double quote is
    // kept.
    const std::pair<QString, QString> cases[] = {
        {u"Mia Foto (1).JPG"_s, u"mia-foto--1-.jpg"_s},
        {u"Salto.gif"_s, u"s-o.gif"_s},
        {u"ALTO.gif"_s, u"alto.gif"_s},
        {u"caff\u00E8.wav"_s, u"caffe.wav"_s},
        {u"photo_1.jpg"_s, u"photo_1.jpg"_s},
        {u"CAFF\u00C8.wav"_s, u"caff\u00E8.wav"_s}, // upper-case accents are only lower-cased
        {u"a\u00E0\u00F9\u00F2\u00E9\u00EC.png"_s, u"aauoei.png"_s},
        {u"x111y.gif"_s, u"x-y.gif"_s},
        {u"11111.gif"_s, u"-11.gif"_s},
        {u"say \"hi\".txt"_s, u"say-\"hi\".txt"_s},
        {u"'&,\u00E7#\u00A7;:\\|/<>?!=\u00A3$%()^{}[]*+\u00B0@\u20AC"_s,
         QString(31, u'-')},
        {QString(), QString()},
    };
    for (const auto &[name, expected] : cases) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(Sanitize_File_Name(name), expected);
    }
}

} // namespace
