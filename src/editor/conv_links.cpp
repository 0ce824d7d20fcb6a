/*
 * Moves each linked picture's link inside its span. This applies where "<A HREF=" is followed by a
 * "<span" whose "<img" precedes the span's "</SPAN>". That stretch, through the next "</a>", is
 * rebuilt as: the span's opening, the link's opening, the picture, "</a>", then whatever lay
 * between "</SPAN>" and that "</a>". The pairs are applied by replaceInTurn, and two marker
 * characters are then removed from the whole result.
 */
#include "editor/conv_links.h"

#include "common/text_pos.h"
#include "editor/conv_engine.h"
#include "editor/conv_texts.h"
#include "platform/ui/ui_services.h"

#include <vector>

namespace veld {

using txt::Mid;

namespace {

struct LinkedPicture {
    int link;  // "<A HREF="
    int span;  // "<span"
    int image; // "<img"
    int spanClose;
    int linkClose; // "</a>"
};

} // namespace

QString Conv_Link(const QString &testoConv, ConvProgress *progress)
{
    const QString &t = testoConv;
    conv::ProgressFeed feed(progress);
    feed.panels(QStringLiteral("Wait.."), QStringLiteral("Process:"), QStringLiteral("Links.."));
    feed.range(1, int(t.size()) - 6);

    const auto ci = Qt::CaseInsensitive;
    // Each pattern is found once, case-insensitively, so each lookup below is a binary search.
    const conv::Occurrences links(t, QStringLiteral("<A HREF="), ci);
    const conv::Occurrences spans(t, QStringLiteral("<span"), ci);
    const conv::Occurrences images(t, QStringLiteral("<img"), ci);
    const conv::Occurrences spanCloses(t, QStringLiteral("</SPAN>"), ci);
    const conv::Occurrences linkCloses(t, QStringLiteral("</a>"), ci);

    std::vector<LinkedPicture> found;
    const int last = int(t.size()) - 8;
    int x = 1;
    while (x <= last) {
        feed.value(x);
        const int a = links.firstAtOrAfter(x);
        if (a == 0)
            break;
        const int s = spans.firstAtOrAfter(a);
        const int i = s ? images.firstAtOrAfter(s) : 0;
        const int e = s ? spanCloses.firstAtOrAfter(s) : 0;
        // A link is skipped if it lacks a later span, picture or span close, or if its picture
        // lies past the span's close.
        if (s == 0 || i == 0 || e == 0 || i >= e) {
            x = a + 1; // every position up to a finds this same link
            continue;
        }
        const int c = linkCloses.firstAtOrAfter(e);
        // A linked picture without a later "</a>", or a 101st one, ends the conversion with a
        // message and an empty result.
        if (c == 0) {
            MsgBox(conv::kLinkedPictureNotClosed, mb::OKOnly);
            return {};
        }
        if (found.size() == 100) {
            MsgBox(conv::kTooManyLinkedPictures, mb::OKOnly);
            return {};
        }
        found.push_back({a, s, i, e, c});
        // The search resumes after this "</a>", so linked pictures never overlap.
        x = c + 1;
    }

    QList<QPair<QString, QString>> pairs;
    for (const LinkedPicture &f : found) {
        // The old text runs from the link through all four characters of "</a>". For example, a
        // link at 10 and "</a>" at 50 give Mid(t, 10, 44), ending at 53.
        const QString old = Mid(t, f.link, f.linkClose + 3 - f.link + 1);
        const QString rebuilt = Mid(t, f.span, f.image - f.span) + Mid(t, f.link, f.span - f.link)
            + Mid(t, f.image, f.spanClose - f.image) + Mid(t, f.linkClose, 4)
            + Mid(t, f.spanClose, f.linkClose - f.spanClose);
        pairs.append({old, rebuilt});
    }
    // Every old text contains its "<img", so each pair takes the anchored path.
    QString out = conv::replaceInTurn(t, pairs, QStringLiteral("<img"));
    out.remove(QChar(0x00E7)); // ç
    out.remove(QChar(0x00A7)); // §
    return out;
}

} // namespace veld
