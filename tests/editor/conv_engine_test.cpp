// The fast paths of the conversions against the plain way of doing the same
// rules: whole-text replacements one after the other, searches from scratch.
#include "common/text_pos.h"
#include "editor/conv_engine.h"
#include "editor/conv_page.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <optional>

using namespace veld;
using veld::txt::InStr;
using veld::txt::Mid;

namespace {

// Draws count tokens uniformly, each draw advancing the shared generator, so a fixed seed repeats
// the same texts on every run; a count of 0 gives an empty string.
QString randomText(QRandomGenerator &rng, const QStringList &tokens, int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += tokens.at(int(rng.bounded(qsizetype(tokens.size()))));
    return out;
}

// The reference result: each pair is applied to the whole current text in list order, so a later
// pair also sees what earlier pairs wrote. A pair with empty old text leaves the text unchanged.
QString sequentialReplace(QString text, const QList<QPair<QString, QString>> &pairs)
{
    for (const auto &p : pairs)
        if (!p.first.isEmpty())
            text.replace(p.first, p.second);
    return text;
}

} // namespace

// 3000 seeded rounds of texts with 1 to 39 tokens, since bounded excludes its upper limit. "<img",
// "<IMG", "<i" and "mg" can also join into anchors across token borders.
TEST(ReplaceInTurn, GivesTheResultOfWholeTextReplacementsInOrder)
{
    QRandomGenerator rng(20240611);
    const QStringList tokens{QStringLiteral("<img"), QStringLiteral("<IMG"), QStringLiteral("<i"),
                             QStringLiteral("mg"), QStringLiteral("a"), QStringLiteral("b"),
                             QStringLiteral(">"), QStringLiteral("<"), QStringLiteral(" ")};
    for (int round = 0; round < 3000; ++round) {
        const QString text = randomText(rng, tokens, int(rng.bounded(1, 40)));
        QList<QPair<QString, QString>> pairs;
        const int count = int(rng.bounded(1, 6));
        for (int k = 0; k < count; ++k) {
            QString oldText;
            // The case-ignoring search starts at a random offset, so the piece may surround any
            // "<img", not only the first. A result of -1 sends the round to the other branch.
            const int anchor = int(text.indexOf(QStringLiteral("<img"), rng.bounded(qsizetype(text.size())),
                                                Qt::CaseInsensitive));
            // Two rounds in three cut a piece of 4 to 11 characters. It starts 0 to 2 characters
            // before the anchor but never before 0, since bounded(anchor + 1) is at most anchor:
            // with anchor 1 the start is 1 or 0. Otherwise the old text holds "<iMg", which
            // differs in case from the anchor given to replaceInTurn.
            if (anchor >= 0 && rng.bounded(3) != 0) // mostly a piece of the text, as the conversions cut them
                oldText = text.mid(anchor - rng.bounded(anchor + 1) % 3, int(rng.bounded(4, 12)));
            else
                oldText = randomText(rng, tokens, 1) + QStringLiteral("<iMg") + randomText(rng, tokens, 2);
            // One new text in five is a null QString; the rest have 0 to 4 tokens. This covers
            // both deletions and insertions of anchor-like text.
            const QString newText = rng.bounded(5) == 0 ? QString() : randomText(rng, tokens, int(rng.bounded(0, 5)));
            pairs.append({oldText, newText});
            // The repeated old text only meets what the first of the two pairs left, so it often
            // changes nothing unless that pair's new text rebuilt an occurrence.
            if (rng.bounded(4) == 0)
                pairs.append({oldText, randomText(rng, tokens, 2)}); // the same old text again
        }
        ASSERT_EQ(conv::replaceInTurn(text, pairs, QStringLiteral("<img")), sequentialReplace(text, pairs))
            << "text: " << text.toStdString();
    }
}

TEST(ReplaceInTurn, OldTextWithoutTheAnchorIsStillReplaced)
{
    const QList<QPair<QString, QString>> pairs{{QStringLiteral("<img a>"), QStringLiteral("X")},
                                               {QStringLiteral("b"), QStringLiteral("<img a>")},
                                               {QStringLiteral("<img a>"), QStringLiteral("Y")}};
    // Sequentially "<img a> b <IMG a> b" becomes "X b <IMG a> b", then "X <img a> <IMG a> <img
    // a>", then "X Y <IMG a> Y". The third pair must find the text the second pair wrote, and the
    // capitalised tag stays because replace is case-sensitive.
    const QString text = QStringLiteral("<img a> b <IMG a> b");
    EXPECT_EQ(conv::replaceInTurn(text, pairs, QStringLiteral("<img")), sequentialReplace(text, pairs));
}

namespace {

// The link-order repair as the rules word it, with a whole-text replacement per turn.
std::optional<QString> plainRepair(QString w)
{
    // Positions are 1-based with 0 for not found, as the checks against 0 and the searches
    // starting at 1 show. Mid takes a start and a length.
    const QString Q = QStringLiteral("\"");
    // Pass 1.
    int cursor = InStr(1, w, QStringLiteral("<P><A"));
    if (cursor == 0)
        cursor = InStr(1, w, QStringLiteral("<P>"));
    int close = cursor ? InStr(cursor, w, QStringLiteral("</A>")) : 0;
    while (cursor != 0 && close != 0) {
        const QString part = Mid(w, cursor, close - cursor);
        const int a = InStr(part, QStringLiteral("<A"));
        if (a == 0)
            break;
        const int aq = InStr(a, part, Q + u'>');
        const int s = InStr(part, QStringLiteral("<SPAN"));
        if (s == 0)
            break;
        const int sq = InStr(s, part, Q + u'>');
        // A tag in the slice without its closing quote and bracket makes the whole repair fail;
        // the test pairs this with repairLinkOrder throwing ConvError.
        if (aq == 0 || sq == 0)
            return std::nullopt;
        // aq + 2 - a keeps both characters of the closing quote and bracket: with a = 1 and aq =
        // 15 the link is characters 1 to 16.
        const QString link = Mid(part, a, aq + 2 - a);
        const QString span = Mid(part, s, sq + 2 - s);
        // The swap hits every place in the whole text where this SPAN tag directly follows this
        // link tag, not only the slice.
        w.replace(link + span, span + link);
        // Later rounds look only for "<P><A" after the current start, with no "<P>" fallback.
        cursor = InStr(cursor + 1, w, QStringLiteral("<P><A"));
        close = cursor ? InStr(cursor + 1, w, QStringLiteral("</A>")) : 0;
    }
    // Pass 2.
    cursor = 0;
    bool first = true;
    // The second pass visits every "<A" in turn and leaves through the break once no further "<A"
    // or "</A>" is found.
    while (cursor < w.size()) {
        if (first) {
            cursor = InStr(1, w, QStringLiteral("<A"));
            close = cursor ? InStr(cursor, w, QStringLiteral("</A>")) : 0;
            first = false;
        } else {
            cursor = InStr(cursor + 1, w, QStringLiteral("<A"));
            close = cursor ? InStr(cursor + 1, w, QStringLiteral("</A>")) : 0;
        }
        if (cursor == 0 || close == 0)
            break;
        const QString part = Mid(w, cursor, close - cursor);
        // A slice without a SPAN is passed by; the next round searches from cursor + 1.
        if (!part.contains(QStringLiteral("<SPAN")))
            continue;
        // a is always 1 here, since the slice begins with "<A". Tags end at their first ">", not
        // at a quote and bracket, so in title="a>b" the link tag ends inside the title.
        const int a = InStr(part, QStringLiteral("<A"));
        const int t = InStr(a, part, QStringLiteral(">"));
        const int s = InStr(part, QStringLiteral("<SPAN"));
        const int h = InStr(s, part, QStringLiteral(">"));
        if (h == 0)
            return std::nullopt;
        const QString link = Mid(part, a, t - a + 1);
        const QString span = Mid(part, s, h - s + 1);
        w.replace(link + span, span + link);
    }
    return w;
}

} // namespace

// Random texts of paragraph, link and SPAN tags, some with ">" inside a quoted title.
// repairLinkOrder must throw ConvError exactly when plainRepair gives up, and must otherwise give
// its result.
TEST(LinkOrderRepair, GivesTheResultOfTheTurnByTurnReplacements)
{
    QRandomGenerator rng(77);
    const QStringList tokens{QStringLiteral("<P>"), QStringLiteral("<A href=\"x.htm\">"),
                             QStringLiteral("<A href=y>"), QStringLiteral("<A"), QStringLiteral("</A>"),
                             QStringLiteral("<SPAN style=\"s\">"), QStringLiteral("<SPAN>"),
                             QStringLiteral("\">"), QStringLiteral(">"), QStringLiteral("t"),
                             QStringLiteral("<P><A href=\"p.htm\" title=\"a>b\">")};
    int swapped = 0;
    // Every tenth round draws up to 149 tokens instead of up to 29.
    for (int round = 0; round < 3000; ++round) {
        // Mostly short texts, now and then a long one where swaps meet each other.
        const QString text = randomText(rng, tokens, int(rng.bounded(1, round % 10 == 0 ? 150 : 30)));
        const std::optional<QString> expected = plainRepair(text);
        QString actual = text;
        bool failed = false;
        try {
            conv::repairLinkOrder(actual);
        } catch (const conv::ConvError &) {
            failed = true;
        }
        ASSERT_EQ(failed, !expected.has_value()) << "text: " << text.toStdString();
        if (expected) {
            ASSERT_EQ(actual, *expected) << "text: " << text.toStdString();
            swapped += actual != text;
        }
    }
    // Without this check, a corpus that never triggers a swap would pass by comparing texts that
    // never change.
    EXPECT_GT(swapped, 100); // the corpus does exercise the swaps
}

// findText must agree with QString::indexOf in both case modes. The texts have 0 to 29 tokens, two
// of them escaped non-ASCII letters, and the start offsets run up to one past the end.
TEST(FindText, AnswersAsQtsSearchWithAndWithoutCase)
{
    QRandomGenerator rng(5);
    const QStringList tokens{QStringLiteral("<"), QStringLiteral("I"), QStringLiteral("m"), QStringLiteral("G"),
                             QStringLiteral("s"), QStringLiteral("\u017f"), QStringLiteral("\u212a"),
                             QStringLiteral("k"), QStringLiteral("="), QStringLiteral("t"), QStringLiteral("Y"),
                             QStringLiteral("</A>"), QStringLiteral("px")};
    const QStringList patterns{QStringLiteral("<img"), QStringLiteral("style"), QStringLiteral("name="),
                               QStringLiteral("k="), QStringLiteral("<A href"), QStringLiteral("s"),
                               QStringLiteral("</A>"), QStringLiteral("px"), QStringLiteral("<IMG"),
                               QStringLiteral("mGs\u017f=ktY"), QStringLiteral("=k=Ys")};
    for (const Qt::CaseSensitivity cs : {Qt::CaseInsensitive, Qt::CaseSensitive}) {
        for (int round = 0; round < 3000; ++round) {
            const QString text = randomText(rng, tokens, int(rng.bounded(0, 30)));
            // Patterns cycle by round, so each of the eleven is tried 272 or 273 times per case
            // mode.
            const QString &what = patterns.at(round % patterns.size());
            const qsizetype from = rng.bounded(text.size() + 2);
            ASSERT_EQ(conv::findText(text, what, from, cs), text.indexOf(what, from, cs))
                << text.toStdString() << " / " << what.toStdString() << " from " << from << " case " << int(cs);
        }
    }
}
