#include "editor/conv_page.h"

#include "common/text_pos.h"
#include "editor/conv_engine.h"
#include "common/shared_state.h"
#include "editor/conv_media.h"
#include "editor/conv_texts.h"
#include "editor/conversion_services.h"
#include "editor/template_boxes.h"
#include "platform/files/file_error.h"
#include "platform/files/install_root.h"
#include "platform/ui/ui_services.h"

#include <QStringView>
#include <algorithm>
#include <array>
#include <map>
#include <new>
#include <optional>
#include <unordered_map>
#include <set>
#include <vector>

namespace veld {

using conv::ConvError;
using conv::cutMid;
using namespace conv::texts;
using txt::InStr;
using txt::Mid;

namespace {

const QString Q = QStringLiteral("\"");

// ---------------------------------------------------------------------------
// Clean-up replacements

struct Replacement {
    QString what;
    QString with;
    bool inShort; // also a step of the short conversion
};

// The replacements after the install path, the backslashes and the markers, in
// their order.
const std::array<Replacement, 14> &lateCleanUp()
{
    static const std::array<Replacement, 14> steps{{
        {QStringLiteral("A \r"), QStringLiteral("A "), true},
        {QStringLiteral("/?_"), QStringLiteral("/_"), true},
        {QStringLiteral("'_4"), QStringLiteral("_4"), false},
        {QStringLiteral("?_4"), QStringLiteral("_4"), false},
        {QStringLiteral("'_2"), QStringLiteral("_2"), false},
        {QStringLiteral("?_2"), QStringLiteral("_2"), false},
        {QStringLiteral("'_3"), QStringLiteral("_3"), false},
        {QStringLiteral("'_y"), QStringLiteral("_y"), false},
        {QStringLiteral("?_y"), QStringLiteral("_y"), false},
        {QStringLiteral("A \n"), QStringLiteral("A "), true},
        {QStringLiteral("file://"), QString(), true},
        {QStringLiteral("=k=(document.all)"), QStringLiteral("=\"k=(document.all)"), true},
        {QStringLiteral("ChiamaMotore();"), QStringLiteral("ChiamaMotore();\""), true},
        {QStringLiteral("ClickArea();"), QStringLiteral("ClickArea();\""), true},
    }};
    return steps;
}

bool applies(const Replacement &step, conv::CleanUpSteps which)
{
    return which == conv::CleanUpSteps::Full || step.inShort;
}

// Index of the first late step of the set whose text occurs, or the count when
// none does. Steps before it find nothing, so they change nothing and can be
// skipped. One pass over the text: each step is tried only where a pair of its
// characters stands, one that markup seldom holds (not a letter, digit,
// blank, "/" or "=") and the next (or the one before, at the end).
size_t firstLateStep(const QString &w, conv::CleanUpSteps which)
{
    struct Probe {
        size_t step;
        qsizetype offset; // of the pair in the step's text
    };
    struct Table {
        std::array<std::vector<Probe>, 128> at;           // by the pair's first character
        std::array<std::pair<char16_t, char16_t>, 8> pairs{}; // every pair, the first again to fill
        bool blocks = true;                               // whether pairs holds every pair
        size_t first = 0;                                 // the first step of the set
    };
    static const std::array<Table, 2> tables = [] {
        std::array<Table, 2> t;
        const auto &steps = lateCleanUp();
        for (const conv::CleanUpSteps set : {conv::CleanUpSteps::Full, conv::CleanUpSteps::Short}) {
            Table &table = t[set == conv::CleanUpSteps::Full ? 0 : 1];
            table.first = steps.size();
            size_t count = 0;
            for (size_t i = 0; i < steps.size(); ++i) {
                if (!applies(steps[i], set))
                    continue;
                table.first = std::min(table.first, i);
                const QString &what = steps[i].what; // ASCII, at least two characters
                qsizetype k = 0;
                while (k < what.size() && (what[k].isLetterOrNumber() || what[k] == u' ' || what[k] == u'/'
                                           || what[k] == u'='))
                    ++k;
                if (k == what.size())
                    k = 0;
                if (k + 1 == what.size())
                    --k;
                table.at[what[k].unicode()].push_back({i, k});
                const std::pair<char16_t, char16_t> pair{what[k].unicode(), what[k + 1].unicode()};
                if (std::find(table.pairs.begin(), table.pairs.begin() + qsizetype(count), pair)
                    != table.pairs.begin() + qsizetype(count))
                    continue;
                if (count == table.pairs.size())
                    table.blocks = false;
                else
                    table.pairs[count++] = pair;
            }
            for (size_t k = count; k < table.pairs.size(); ++k)
                table.pairs[k] = table.pairs[0];
        }
        return t;
    }();
    const Table &table = tables[which == conv::CleanUpSteps::Full ? 0 : 1];
    const auto &steps = lateCleanUp();
    size_t best = steps.size();
    const char16_t *text = reinterpret_cast<const char16_t *>(w.constData());
    const qsizetype n = w.size();
    // Blocks where none of the pairs begins are passed over whole.
    constexpr qsizetype kBlock = 64;
    const auto &[a0, a1, a2, a3, a4, a5, a6, a7] = table.pairs;
    for (qsizetype i = 0; i < n && best > table.first; ++i) {
        if (table.blocks && i % kBlock == 0 && i + kBlock < n) {
            char16_t any = 0;
            for (qsizetype k = 0; k < kBlock; ++k) {
                const char16_t c = text[i + k];
                const char16_t d = text[i + k + 1];
                any |= char16_t(((c == a0.first) & (d == a0.second)) | ((c == a1.first) & (d == a1.second))
                                | ((c == a2.first) & (d == a2.second)) | ((c == a3.first) & (d == a3.second))
                                | ((c == a4.first) & (d == a4.second)) | ((c == a5.first) & (d == a5.second))
                                | ((c == a6.first) & (d == a6.second)) | ((c == a7.first) & (d == a7.second)));
            }
            if (!any) {
                i += kBlock - 1;
                continue;
            }
        }
        const char16_t c = text[i];
        if (c >= 128)
            continue;
        for (const Probe &probe : table.at[c]) {
            if (probe.step >= best)
                continue;
            const QString &what = steps[probe.step].what;
            const qsizetype at = i - probe.offset;
            if (at >= 0 && at + what.size() <= n
                && std::equal(what.cbegin(), what.cend(), reinterpret_cast<const QChar *>(text + at)))
                best = probe.step;
        }
    }
    return best;
}

// "ç" and "§" are editing markers in file names, links and sources, but
// letters where a visitor reads them: in text and in alt and title values they
// become character references; everywhere else they are dropped.
class VisibleLetters {
public:
    explicit VisibleLetters(const QString &w) : m_w(w)
    {
        const QStringView v(w);
        for (const QChar marker : {QChar(0x00A7), QChar(0x00E7)})
            for (qsizetype at = v.indexOf(marker); at >= 0; at = v.indexOf(marker, at + 1))
                m_markers.push_back(at);
        std::sort(m_markers.begin(), m_markers.end());
        m_visible.assign(m_markers.size(), false);
    }

    QString run()
    {
        // The markup is walked only as far as the last marker, to tell where
        // each one stands; the text is then copied once around them.
        const qsizetype n = m_w.size();
        qsizetype i = 0;
        while (i < n && m_next < m_markers.size()) {
            const qsizetype lt = m_w.indexOf(u'<', i);
            if (lt < 0) {
                letters(i, n);
                break;
            }
            letters(i, lt);
            i = markup(lt);
        }
        QString out;
        out.reserve(n + 5 * qsizetype(m_markers.size()));
        qsizetype from = 0;
        for (size_t k = 0; k < m_markers.size(); ++k) {
            const qsizetype at = m_markers[k];
            out += QStringView(m_w).mid(from, at - from);
            if (m_visible[k])
                out += m_w[at] == QChar(0x00E7) ? u"&#231;" : u"&#167;";
            from = at + 1;
        }
        out += QStringView(m_w).mid(from);
        return out;
    }

private:
    // Whether a marker stands in [from, to).
    bool markerIn(qsizetype from, qsizetype to)
    {
        while (m_next < m_markers.size() && m_markers[m_next] < from)
            ++m_next;
        return m_next < m_markers.size() && m_markers[m_next] < to;
    }
    // The markers in [from, to) are kept as letters or dropped.
    void mark(qsizetype from, qsizetype to, bool visible)
    {
        markerIn(from, to);
        while (m_next < m_markers.size() && m_markers[m_next] < to)
            m_visible[m_next++] = visible;
    }
    void letters(qsizetype from, qsizetype to) { mark(from, to, true); }
    void raw(qsizetype from, qsizetype to) { mark(from, to, false); }

    // Walks the markup at lt ("<"); answers where the text goes on.
    qsizetype markup(qsizetype lt)
    {
        const qsizetype n = m_w.size();
        const QStringView v(m_w);
        if (lt + 3 < n && m_w[lt + 1] == u'!' && m_w[lt + 2] == u'-' && m_w[lt + 3] == u'-') {
            const qsizetype close = m_w.indexOf(QStringLiteral("-->"), lt + 4);
            const qsizetype end = close < 0 ? n : close + 3;
            raw(lt, end);
            return end;
        }
        if (lt + 1 >= n || !(m_w[lt + 1].isLetter() || m_w[lt + 1] == u'/' || m_w[lt + 1] == u'!'))
            return lt + 1;
        const int te = conv::tagEnd(m_w, int(lt) + 1);
        const qsizetype end = te == 0 ? n : te; // just after the ">"
        tag(lt, end);
        // Scripts and styles are no text.
        qsizetype nameEnd = lt + 1;
        while (nameEnd < end && m_w[nameEnd].isLetterOrNumber())
            ++nameEnd;
        const QStringView name = v.mid(lt + 1, nameEnd - lt - 1);
        for (const QStringView rawElement : {QStringView(u"script"), QStringView(u"style")}) {
            if (name.size() != rawElement.size() || name.compare(rawElement, Qt::CaseInsensitive) != 0)
                continue;
            const qsizetype close =
                conv::findText(v, QStringLiteral("</") + rawElement.toString(), end, Qt::CaseInsensitive);
            const qsizetype after = close < 0 ? n : close;
            raw(end, after);
            return after;
        }
        return end;
    }

    // A tag as written, with the letters of its alt and title values kept.
    void tag(qsizetype lt, qsizetype end)
    {
        if (!markerIn(lt, end))
            return;
        std::vector<std::pair<qsizetype, qsizetype>> values; // [open quote + 1, close quote)
        for (const QStringView visible : {QStringView(u"alt"), QStringView(u"title")}) {
            const int at = conv::findAttribute(m_w, int(lt) + 2, visible);
            if (at == 0 || at - 1 >= end)
                continue;
            qsizetype q = at - 1 + visible.size();
            while (q < end && (m_w[q].isSpace() || m_w[q] == u'='))
                ++q;
            if (q >= end || (m_w[q] != u'"' && m_w[q] != u'\''))
                continue;
            const qsizetype close = m_w.indexOf(m_w[q], q + 1);
            if (close >= 0 && close < end)
                values.emplace_back(q + 1, close);
        }
        std::sort(values.begin(), values.end());
        qsizetype from = lt;
        for (const auto &[open, close] : values) {
            raw(from, open);
            letters(open, close);
            from = close;
        }
        raw(from, end);
    }

    const QString &m_w;
    std::vector<qsizetype> m_markers; // where the markers stand, in order
    std::vector<bool> m_visible;      // for each marker: kept as a letter
    size_t m_next = 0;                // the first marker not yet placed
};

} // namespace

QString conv::cleanUp(const QString &html, CleanUpSteps which)
{
    // The install path, without case, becomes "../" in one copy.
    const QString &root = Install_Root;
    QString w;
    w.reserve(html.size());
    qsizetype from = 0;
    for (qsizetype at = conv::findText(html, root, 0, Qt::CaseInsensitive); at >= 0;
         at = conv::findText(html, root, from, Qt::CaseInsensitive)) {
        w += QStringView(html).mid(from, at - from);
        w += u"../";
        from = at + root.size();
    }
    w += QStringView(html).mid(from);
    // Backslashes stand in paths only: every one becomes a slash.
    char16_t *text = reinterpret_cast<char16_t *>(w.data());
    for (qsizetype k = 0, n = w.size(); k < n; ++k)
        text[k] = text[k] == u'\\' ? u'/' : text[k];
    if (w.contains(QChar(0x00A7)) || w.contains(QChar(0x00E7))) // § ç
        w = VisibleLetters(w).run();
    const auto &steps = lateCleanUp();
    for (size_t i = firstLateStep(w, which); i < steps.size(); ++i)
        if (applies(steps[i], which))
            w.replace(steps[i].what, steps[i].with);
    return w;
}

namespace {

// ---------------------------------------------------------------------------
// Image scan and building

struct ImageRecord {
    int imageStart;
    int styleStart;
    int tagEnd;
    int widthAttr;
    int nameAttr;
    int linkStart;  // -1 without a link
    int linkTagEnd; // the ">" of the link's start tag
    int linkEnd;    // the ">" of the link's "</A>" when the picture ends the link, else 0
};

std::vector<ImageRecord> scanImages(const QString &w, conv::ProgressFeed &feed)
{
    std::vector<ImageRecord> records;
    conv::ForwardFinder fImg(w, QStringLiteral("<img"), Qt::CaseInsensitive);
    conv::ForwardFinder fLink(w, QStringLiteral("<A href"), Qt::CaseInsensitive);
    conv::ForwardFinder fClose(w, QStringLiteral("</A>"), Qt::CaseInsensitive);
    conv::ForwardFinder fStyle(w, QStringLiteral("style"), Qt::CaseInsensitive);
    conv::ForwardFinder fWidth(w, QStringLiteral("width="), Qt::CaseInsensitive);
    conv::ForwardFinder fName(w, QStringLiteral("name="), Qt::CaseInsensitive);

    const int last = int(w.size()) - 4;
    int p = 1;
    while (p <= last) {
        feed.value(p);
        const int img = fImg.find(p);
        if (img == 0)
            break; // no image at or after p, so none at any later p either
        const int firstLink = fLink.find(p);
        bool moved = false;
        int linkStart = -1;
        int linkClose = -1;
        for (;;) {
            const int a = fLink.find(p);
            if (a == 0 || a >= img)
                break;
            const int c = fClose.find(a);
            if (c == 0)
                throw ConvError(kLinkNotClosed + w);
            if (c < img) {
                p = c;
                moved = true;
                continue;
            }
            linkStart = a;
            linkClose = c;
            break;
        }
        // Only the picture's own tag counts: its style attribute, its end
        // outside quoted values.
        const int t = conv::tagEnd(w, img);
        if (t == 0 && fStyle.find(img) != 0)
            throw ConvError(kTagNotClosed);
        const int s = t == 0 ? 0 : conv::findAttribute(w, img + 4, u"style");
        if (s == 0) {
            // Not recorded. Until p passes the image or the first link, every
            // position gives this same outcome, so go straight past them.
            if (moved)
                p = p + 1;
            else
                p = (firstLink != 0 && firstLink < img ? firstLink : img) + 1;
            continue;
        }
        if (records.size() == 100)
            throw ConvError(kTooManyImages);
        int wAttr = fWidth.find(s);
        if (wAttr >= t)
            wAttr = 0;
        int nAttr = fName.find(img);
        if (nAttr >= t)
            nAttr = 0;
        const int linkTagEnd = linkStart == -1 ? 0 : conv::tagEnd(w, linkStart);
        // A picture that ends its link takes the link's end with it; otherwise
        // the scan goes on inside the link, whose rest is kept.
        const bool endsLink = linkStart != -1 && Mid(w, t + 1, linkClose - t - 1).trimmed().isEmpty();
        records.push_back({img, s, t, wAttr, nAttr, linkStart, linkTagEnd, endsLink ? linkClose + 3 : 0});
        p = (endsLink ? std::max(linkClose, t) : t) + 1;
    }
    return records;
}

// Whether text holds "name=" followed by one of the names: one search of the
// text, whatever the number of names.
bool holdsNameOf(const QString &text, std::initializer_list<QStringView> names)
{
    const QStringView v(text);
    static constexpr QStringView key = u"name=";
    for (qsizetype at = v.indexOf(key); at >= 0; at = v.indexOf(key, at + 1))
        for (QStringView name : names)
            if (v.mid(at + key.size()).startsWith(name))
                return true;
    return false;
}

// The size attribute of the first of the keys in tail: WIDTH: 100px gives
// WIDTH="100".
QString sizeAttribute(const QString &tail, std::initializer_list<const char16_t *> keys)
{
    const conv::SizePiece at = conv::findSizePiece(tail, keys);
    if (at.start == 0)
        return {};
    const QString piece = cutMid(tail, at.start, at.end - at.start, kBadStyle);
    qsizetype sep = piece.indexOf(u':');
    if (sep < 0)
        sep = piece.indexOf(u'=');
    QString out = piece.left(sep + 1) + Q + txt::Trim(piece.mid(sep + 1)) + Q;
    out.replace(u':', u'=');
    return out;
}

// Removes from tail a duplicate size attribute (height=50 beside a HEIGHT in the style).
void dropDuplicateSize(QString &tail, const QString &upper, const QString &lower)
{
    const int k = conv::findName(tail, lower);
    if (conv::findName(tail, upper) == 0 || k == 0)
        return;
    int e = InStr(k, tail, QStringLiteral(" "));
    if (e == 0)
        e = InStr(k, tail, QStringLiteral(">"));
    const QString piece = cutMid(tail, k, e - k, kBadStyle);
    if (!piece.isEmpty())
        tail.replace(piece, QString());
}

// What replaces one recorded image (or the link that holds it).
QPair<QString, QString> buildImage(const QString &w, const ImageRecord &r)
{
    const bool linked = r.linkStart != -1;
    const QString head = cutMid(w, r.imageStart, r.styleStart - r.imageStart, kBadStyle);
    QString tail = cutMid(w, r.styleStart, r.tagEnd - r.styleStart + 1, kBadStyle);

    QString idText;
    if (r.nameAttr != 0) {
        const int n = InStr(head, QStringLiteral("name="), Qt::CaseInsensitive);
        if (n != 0) {
            const int src = InStr(n + 5, head, QStringLiteral("src="), Qt::CaseInsensitive);
            if (src == 0)
                throw ConvError(kBadName);
            idText = QStringLiteral(" id=") + Mid(head, n + 5, src - (n + 5));
        }
    }
    // A linked picture takes its link's start with it, and its end when it
    // ends the link; otherwise the link starts again after it, so that the rest
    // of the link stays as it is.
    const int oldStart = linked ? r.linkStart : r.imageStart;
    const int oldEnd = r.linkEnd != 0 ? r.linkEnd : r.tagEnd;
    const QString oldText = cutMid(w, oldStart, oldEnd - oldStart + 1, linked ? kBadLink : kBadStyle);

    dropDuplicateSize(tail, QStringLiteral("HEIGHT"), QStringLiteral("height="));
    dropDuplicateSize(tail, QStringLiteral("WIDTH"), QStringLiteral("width="));

    // Fixed elements keep their published form. The pieces the other forms
    // take below lie within the tag and link the scan found, so cutting them
    // cannot fail: leaving them out for a fixed element changes no outcome.
    if (holdsNameOf(tail, {u"HOMExPAGE", u"mc", u"Argomento", u"pa", u"pu", u"mr", u"ps", u"rr", u"Tasto_Stampa",
                           u"sr", u"Subject"}))
        return {oldText, oldText};

    const QString reopen = linked && r.linkEnd == 0
        ? cutMid(w, r.linkStart, r.linkTagEnd - r.linkStart + 1, kBadLink)
        : QString();
    const QString linkOpen = linked ? cutMid(w, r.linkStart, r.imageStart - r.linkStart, kBadLink)
                                    : QString();
    const QString linkClose = linked ? QStringLiteral("</A>") : QString();
    const QString widthText =
        r.widthAttr != 0 ? cutMid(w, r.widthAttr, r.tagEnd - r.widthAttr, kBadStyle) : QString();
    const QString sizeW = sizeAttribute(tail, {u"WIDTH=", u"WIDTH:", u"width:", u"width="});
    const QString sizeH = sizeAttribute(tail, {u"HEIGHT=", u"HEIGHT:", u"height:", u"height="});
    const int altPos = conv::findAttribute(tail, 1, u"alt");

    const QString spanOpen = QStringLiteral("<SPAN ") + idText;
    const QString spanClose = linkClose + QStringLiteral("</SPAN>") + reopen;
    auto srcRest = [&](const QString &text) {
        const int at = conv::findAttribute(text, 1, u"src");
        if (at == 0)
            throw ConvError(kNoSource);
        return Mid(text, at);
    };

    if (!sizeW.isEmpty() || !sizeH.isEmpty()) {
        const QString geometry = Style_Geometry(tail);
        const QString styled = spanOpen + QStringLiteral("style=") + Q + geometry + Q + u'>' + linkOpen + head;
        if (altPos == 0) {
            if (tail.contains(QStringLiteral("name="))) {
                // A name written before the source (pages of earlier versions)
                // comes along: the hover scripts find the picture by it.
                const int nameAt = conv::findAttribute(tail, 1, u"name");
                const int srcAt = conv::findAttribute(tail, 1, u"src");
                const QString earlyName =
                    nameAt != 0 && nameAt < srcAt ? conv::attributeAt(tail, nameAt) + u' ' : QString();
                return {oldText,
                        styled + u' ' + sizeH + u' ' + sizeW + u' ' + earlyName + srcRest(tail) + u' ' + spanClose};
            }
            return {oldText, styled + srcRest(tail) + u' ' + spanClose};
        }
        const QString altRest = cutMid(tail, altPos, int(tail.size()) - altPos, kBadStyle);
        return {oldText, styled + altRest + u' ' + sizeW + u' ' + sizeH + u'>' + spanClose};
    }

    if (!widthText.isEmpty()) {
        const QString styleText =
            cutMid(w, r.styleStart, r.widthAttr - r.styleStart, kBadStyle) + u'>';
        return {oldText, spanOpen + styleText + linkOpen + head + widthText + u'>' + spanClose};
    }

    const QString tail2 = cutMid(w, r.styleStart, r.tagEnd - r.styleStart, kBadStyle) + u'>';
    // A sound's player stays where the user put it, even without its panel
    // ticked: its controls are the only way to start and stop it.
    const QString geometry = Style_Geometry(tail2);

    QString videoSize;
    const int src2 = conv::findAttribute(tail2, 1, u"src");
    const int alt2 = conv::findAttribute(tail2, 1, u"alt");
    if (src2 != 0 || alt2 != 0) {
        if (src2 == 0)
            throw ConvError(kNoSource);
        const QString tested =
            head + cutMid(tail2, src2, int(tail2.size()) - alt2, kNoSource);
        if (tested.contains(QStringLiteral("/video/")))
            videoSize = tested.contains(QStringLiteral("640x480"))
                ? QStringLiteral("WIDTH=640 HEIGHT=480")
                : QStringLiteral("WIDTH=320 HEIGHT=240");
    }
    const QString styled = spanOpen + QStringLiteral("style=") + Q + geometry + Q + u'>' + linkOpen + head;
    if (altPos == 0) {
        const QString tail3 = tail2.left(tail2.size() - 1) + u' ' + videoSize + u'>';
        if (!linked && src2 == 0 && alt2 == 0)
            return {oldText, QString()};
        return {oldText, styled + srcRest(tail3) + u' ' + spanClose};
    }
    const QString altRest2 =
        cutMid(tail2, altPos, int(tail2.size()) - altPos, kBadStyle);
    return {oldText, styled + altRest2 + QStringLiteral("  >") + spanClose};
}

// ---------------------------------------------------------------------------
// Link-order repair: moves a SPAN start tag that follows a link's start tag in
// front of it. Every swap keeps the text's length, so it is done in place; the
// starts of the tags the passes search for are kept up to date around each
// swap, and the link starts directly followed by a SPAN tag are indexed by the
// text of the two tags, so a swap finds its other places without a search of
// the whole text.

class LinkOrderRepair {
public:
    explicit LinkOrderRepair(QString &w) : m_w(w)
    {
        for (Tracked *t : tracked())
            rescan(*t, 1, int(m_w.size()));
        reindexPairs(1, int(m_w.size()));
    }

    void paragraphLinks()
    {
        int cursor = 0;
        int close = 0;
        bool first = true;
        for (;;) {
            if (first) {
                cursor = next(m_paraLink, 1);
                if (cursor == 0)
                    cursor = InStr(1, m_w, QStringLiteral("<P>"));
                close = cursor ? next(m_close, cursor) : 0;
                first = false;
            } else {
                cursor = next(m_paraLink, cursor + 1);
                close = cursor ? next(m_close, cursor + 1) : 0;
            }
            if (cursor == 0 || close == 0)
                return;
            const int a = within(m_link, cursor, close);
            if (a == 0)
                return;
            const int aq = findWithin(QStringLiteral("\">"), a, close);
            const int s = within(m_span, cursor, close);
            if (s == 0)
                return;
            if (aq == 0)
                throw ConvError(kBadLink);
            const int sq = findWithin(QStringLiteral("\">"), s, close);
            if (sq == 0)
                throw ConvError(kBadLink);
            swapEverywhere(Mid(m_w, a, aq + 2 - a), Mid(m_w, s, sq + 2 - s));
        }
    }

    void allLinks()
    {
        const int length = int(m_w.size());
        int cursor = 0;
        int close = 0;
        bool first = true;
        while (cursor < length) {
            if (first) {
                cursor = next(m_link, 1);
                close = cursor ? next(m_close, cursor) : 0;
                first = false;
            } else {
                cursor = next(m_link, cursor + 1);
                close = cursor ? next(m_close, cursor + 1) : 0;
            }
            if (cursor == 0 || close == 0)
                return;
            const int s = within(m_span, cursor, close);
            if (s == 0)
                continue;
            const int t = findWithin(QStringLiteral(">"), cursor, close);
            const int h = findWithin(QStringLiteral(">"), s, close);
            if (h == 0)
                throw ConvError(kBadLink);
            if (t == 0)
                continue; // an empty link tag: the replacement changes nothing
            swapEverywhere(Mid(m_w, cursor, t - cursor + 1), Mid(m_w, s, h - s + 1));
        }
    }

private:
    struct Tracked {
        QString what;
        std::set<int> at; // 1-based starts
    };

    std::array<Tracked *, 4> tracked() { return {&m_link, &m_close, &m_span, &m_paraLink}; }

    // First start at or after from (1-based), 0 when none.
    static int next(const Tracked &t, int from)
    {
        const auto it = t.at.lower_bound(from);
        return it == t.at.end() ? 0 : *it;
    }
    // First start of t that lies wholly in [from, end).
    static int within(const Tracked &t, int from, int end)
    {
        const int at = next(t, from);
        return at != 0 && at + int(t.what.size()) <= end ? at : 0;
    }
    // First what that lies wholly in [from, end); only that stretch is read.
    int findWithin(const QString &what, int from, int end) const
    {
        if (from < 1 || end - from < what.size())
            return 0;
        const qsizetype at = QStringView(m_w).mid(from - 1, end - from).indexOf(what);
        return at < 0 ? 0 : from + int(at);
    }

    // Brings the starts of t that may begin in [from, to] up to date, reading
    // only that stretch.
    void rescan(Tracked &t, int from, int to)
    {
        const int m = int(t.what.size());
        from = std::max(1, from - m + 1);
        to = std::min(int(m_w.size()) - m + 1, to);
        t.at.erase(t.at.lower_bound(from), t.at.upper_bound(to));
        if (from > to)
            return;
        const QStringView window = QStringView(m_w).mid(from - 1, to - from + m);
        for (qsizetype z = window.indexOf(t.what); z >= 0; z = window.indexOf(t.what, z + 1))
            t.at.insert(from + int(z));
    }

    // The link tag at p through its first ">" and the SPAN tag right after it
    // through its first ">": their text's hash, or nothing when no SPAN tag
    // follows.
    std::optional<size_t> pairKey(int p) const
    {
        const qsizetype linkEnd = m_w.indexOf(u'>', p - 1);
        if (linkEnd < 0 || !m_span.at.count(int(linkEnd) + 2))
            return std::nullopt;
        const qsizetype spanEnd = m_w.indexOf(u'>', linkEnd + 1);
        if (spanEnd < 0)
            return std::nullopt;
        return qHash(QStringView(m_w).mid(p - 1, spanEnd - (p - 1) + 1));
    }

    // Re-indexes the link starts whose pair text may have changed in [from, to]:
    // those from after the second ">" before from, whose tags can reach it.
    void reindexPairs(int from, int to)
    {
        qsizetype lo = from - 1;
        for (int i = 0; i < 2 && lo > 0; ++i)
            lo = std::max<qsizetype>(m_w.lastIndexOf(u'>', lo - 1), 0);
        const int first = int(lo) + 1;
        for (auto it = m_pairOf.lower_bound(first); it != m_pairOf.end() && it->first <= to;) {
            auto bucket = m_pairs.find(it->second);
            bucket->second.erase(it->first);
            if (bucket->second.empty())
                m_pairs.erase(bucket);
            it = m_pairOf.erase(it);
        }
        for (auto it = m_link.at.lower_bound(first); it != m_link.at.end() && *it <= to; ++it) {
            if (const std::optional<size_t> key = pairKey(*it)) {
                m_pairOf.emplace(*it, *key);
                m_pairs[*key].insert(*it);
            }
        }
    }

    // Replaces every linkTag + spanTag by spanTag + linkTag, left to right as
    // a whole-text replacement does.
    void swapEverywhere(const QString &linkTag, const QString &spanTag)
    {
        const QString before = linkTag + spanTag;
        const QString after = spanTag + linkTag;
        if (before == after || !linkTag.startsWith(QStringLiteral("<A"))) {
            if (before != after)
                m_w.replace(before, after);
            for (Tracked *t : tracked())
                rescan(*t, 1, int(m_w.size()));
            m_pairs.clear();
            m_pairOf.clear();
            reindexPairs(1, int(m_w.size()));
            return;
        }
        // Each occurrence begins at a link start; when both tags end at their
        // first ">", the pair index holds exactly the candidates.
        const bool indexed = linkTag.indexOf(u'>') == linkTag.size() - 1
            && spanTag.indexOf(u'>') == spanTag.size() - 1;
        std::vector<int> candidates;
        if (indexed) {
            const auto bucket = m_pairs.find(qHash(QStringView(before)));
            if (bucket != m_pairs.end())
                candidates.assign(bucket->second.begin(), bucket->second.end());
        } else {
            candidates.assign(m_link.at.begin(), m_link.at.end());
        }
        const int len = int(before.size());
        std::vector<int> found;
        int nextAllowed = 1;
        const QStringView v(m_w);
        for (int at : candidates) {
            if (at < nextAllowed || at - 1 + len > v.size())
                continue;
            if (v.mid(at - 1, len) == before) {
                found.push_back(at);
                nextAllowed = at + len;
            }
        }
        for (int at : found) {
            std::copy(after.cbegin(), after.cend(), m_w.begin() + (at - 1));
            for (Tracked *t : tracked())
                rescan(*t, at, at + len - 1);
            reindexPairs(at, at + len - 1);
        }
    }

    QString &m_w;
    Tracked m_link{QStringLiteral("<A"), {}};
    Tracked m_close{QStringLiteral("</A>"), {}};
    Tracked m_span{QStringLiteral("<SPAN"), {}};
    Tracked m_paraLink{QStringLiteral("<P><A"), {}};
    std::unordered_map<size_t, std::set<int>> m_pairs; // pair text hash -> link starts
    std::map<int, size_t> m_pairOf;                     // link start -> pair text hash
};

} // namespace

void conv::repairLinkOrder(QString &text)
{
    if (conv::findText(text, u"</A>", 0, Qt::CaseSensitive) < 0) // both passes stop at once without a link end
        return;
    LinkOrderRepair repair(text);
    repair.paragraphLinks();
    repair.allLinks();
}

QString Style_Property(const QString &text, const QString &upperKey, const QString &lowerKey)
{
    const int u = conv::findName(text, upperKey);
    const int l = conv::findName(text, lowerKey);
    if (u == 0 && l == 0)
        return {};
    const int start = (u == 0) ? l : (l == 0 ? u : std::min(u, l));
    const bool toSemicolon = upperKey == QStringLiteral("POSITION:") || upperKey == QStringLiteral("Z-INDEX:")
        || lowerKey == QStringLiteral("position:") || lowerKey == QStringLiteral("z-index:");
    if (toSemicolon) {
        const int e = InStr(start, text, QStringLiteral(";"));
        if (e == 0)
            throw ConvError(kBadStyle);
        return Mid(text, start, e - start);
    }
    const int e = InStr(start, text, QStringLiteral("px"));
    if (e == 0)
        throw ConvError(kBadStyle);
    return Mid(text, start, e + 2 - start);
}

QString Style_Geometry(const QString &text)
{
    static const std::array<QPair<QString, QString>, 6> keys{{
        {QStringLiteral("HEIGHT:"), QStringLiteral("height:")},
        {QStringLiteral("LEFT:"), QStringLiteral("left:")},
        {QStringLiteral("POSITION:"), QStringLiteral("position:")},
        {QStringLiteral("TOP:"), QStringLiteral("top:")},
        {QStringLiteral("WIDTH:"), QStringLiteral("width:")},
        {QStringLiteral("Z-INDEX:"), QStringLiteral("z-index:")},
    }};
    QString result;
    int position = 1;
    for (;;) {
        const int s = InStr(position, text, QStringLiteral("style"), Qt::CaseInsensitive);
        if (s == 0)
            return result;
        const int a = InStr(s, text, QStringLiteral("alt"));
        const int g = InStr(s, text, QStringLiteral(">"));
        if (a == 0 && g == 0)
            return {};
        const int end = (a == 0) ? g : (g == 0 ? a : std::min(a, g));
        const QString part = Mid(text, s, end - s);
        for (const auto &key : keys) {
            const QString p = Style_Property(part, key.first, key.second);
            if (!p.isEmpty())
                result += p + QStringLiteral("; ");
        }
        position = end;
    }
}

QString conv::convertPage(const QString &html, const QString &titolo, ConvProgress *progress)
{
    ProgressFeed feed(progress);
    // The bar is hidden however the conversion ends.
    struct Finish {
        ProgressFeed &feed;
        ~Finish() { feed.finish(); }
    } finish{feed};

    QString w = cleanUp(html, CleanUpSteps::Full);

    feed.panels(QStringLiteral("Wait"), QStringLiteral("Save of page"), QStringLiteral("in progress..."));
    feed.range(1, int(w.size()) - 3);
    const std::vector<ImageRecord> records = scanImages(w, feed);

    feed.range(1, int(records.size()) + 2);
    QList<QPair<QString, QString>> pairs;
    pairs.reserve(qsizetype(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        feed.value(int(i) + 1);
        pairs.append(buildImage(w, records[i]));
    }
    w = replaceInTurn(w, pairs, QStringLiteral("<img"));

    repairLinkOrder(w);

    if (w.contains(kClockPlaceholder))
        w.replace(kClockPlaceholder, txtScriptOrologio);

    QString out = w;
    if (w.contains(kVideoFolder)) {
        if (w.contains(kVideoFolder + QStringLiteral("160")))
            out = convertFlash(out, progress);
        if (w.contains(kVideoFolder + QStringLiteral("640")) || w.contains(kVideoFolder + QStringLiteral("100"))
            || w.contains(kVideoFolder + QStringLiteral("320")))
            out = convertVideo(out, titolo, progress);
    }
    if (out.contains(kMenuPicture)) {
        const QString menu = Conv_MenuOrizzont(out, false);
        if (!menu.isEmpty())
            out = menu;
    }
    if (out.contains(kAudioFolder))
        out = convertAudio(out, titolo, progress);
    return out;
}

QString conv::failureText()
{
    try {
        throw;
    } catch (const ConvError &e) {
        return e.message();
    } catch (const FileError &) {
        return kBadMenu; // the only file a conversion reads
    } catch (const std::bad_alloc &) {
        return kFullMemory;
    }
}

QString Conv_Page(const QString &html, const QString &titolo, ConvProgress *progress)
{
    if (html.isEmpty())
        return {};
    QString message;
    try {
        return conv::convertPage(html, titolo, progress);
    } catch (...) {
        message = conv::failureText();
    }
    MsgBox(message, mb::OKOnly);
    return {};
}

} // namespace veld
