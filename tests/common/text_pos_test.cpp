/*
 * Checks string helpers that count positions from 1 and answer 0 for no match. InStr and InStrRev
 * are case-sensitive unless told otherwise, and a start or limit past the text gives 0 or an empty
 * string.
 */
#include "common/text_pos.h"

#include <gtest/gtest.h>

using namespace veld::txt;

TEST(TextPos, InStrCountsFromOneAndAnswersZero)
{
    EXPECT_EQ(InStr(QStringLiteral("abcabc"), QStringLiteral("bc")), 2);
    // Starting at 3 skips the "bc" at 2 and finds the one at 5.
    EXPECT_EQ(InStr(3, QStringLiteral("abcabc"), QStringLiteral("bc")), 5);
    EXPECT_EQ(InStr(QStringLiteral("abc"), QStringLiteral("x")), 0);
    EXPECT_EQ(InStr(QStringLiteral("aBc"), QStringLiteral("b")), 0);
    EXPECT_EQ(InStr(QStringLiteral("aBc"), QStringLiteral("b"), Qt::CaseInsensitive), 2);
    EXPECT_EQ(InStr(9, QStringLiteral("abc"), QStringLiteral("a")), 0);
}

TEST(TextPos, InStrRevKeepsTheMatchInsideTheLimit)
{
    EXPECT_EQ(InStrRev(QStringLiteral("abcabc"), QStringLiteral("bc")), 5);
    // The match must end within the limit: the "bc" at 5 ends at 6, so with 5 the earlier one at 2
    // is found.
    EXPECT_EQ(InStrRev(QStringLiteral("abcabc"), QStringLiteral("bc"), 5), 2);
    EXPECT_EQ(InStrRev(QStringLiteral("abcabc"), QStringLiteral("bc"), 6), 5);
    EXPECT_EQ(InStrRev(QStringLiteral("abc"), QStringLiteral("x")), 0);
}

TEST(TextPos, MidLeftRightReplaceTrim)
{
    EXPECT_EQ(Mid(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(Mid(QStringLiteral("abcdef"), 5), QStringLiteral("ef"));
    // A start past the end gives an empty string, not an error.
    EXPECT_EQ(Mid(QStringLiteral("abc"), 7), QString());
    EXPECT_EQ(Left(QStringLiteral("abc"), 5), QStringLiteral("abc"));
    EXPECT_EQ(Right(QStringLiteral("abc"), 2), QStringLiteral("bc"));
    EXPECT_EQ(Replace(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("--")),
              QStringLiteral("a--b--c"));
    // Only spaces are trimmed; the trailing tab stays.
    EXPECT_EQ(Trim(QStringLiteral("  a b \t ")), QStringLiteral("a b \t"));
}
