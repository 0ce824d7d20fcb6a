/*
 * Implements the text searches the page conversions share. findText answers like indexOf but takes
 * shortcuts for short case-sensitive patterns and for case-insensitive ASCII patterns. Name,
 * tag-end and attribute lookups are built on it and speak 1-based positions, with 0 for none.
 * Occurrences lists every start of a pattern once so later lookups are binary searches, and
 * ForwardFinder reuses its last hit during forward sweeps. replaceInTurn applies replacements pair
 * by pair over a piece table that points into the original and the new texts, finding candidate
 * matches from precomputed anchor positions instead of copying the whole text for each pair.
 */
#include "editor/conv_engine.h"

#include "common/text_pos.h"

#include <QStringView>
#include <QVarLengthArray>
#include <algorithm>
#include <deque>

namespace veld::conv {

namespace {

// Letter case folding as Qt's case-insensitive search does it, for the
// characters that can match an ASCII pattern character.
inline char16_t foldForAscii(char16_t c)
{
    // Only ASCII capitals and the two non-ASCII characters that fold onto an ASCII letter change.
    // Any other character is returned as is, so it can match only itself.
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 32);
    if (c == 0x017F) // long s
        return u's';
    if (c == 0x212A) // Kelvin sign
        return u'k';
    return c;
}

bool isAscii(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

} // namespace

qsizetype findText(QStringView text, QStringView what, qsizetype from, Qt::CaseSensitivity cs)
{
    // A pattern of 2 to 8 characters is handled here. For example, "href" from 0 in "a href":
    // indexOf('h') finds 2, the next three characters equal "ref", and 2 is returned. last is the
    // final start at which the pattern still fits. A negative from is left to indexOf.
    if (cs == Qt::CaseSensitive && what.size() > 1 && what.size() <= 8 && from >= 0) {
        // A short pattern: jump between the places of its first character with
        // the fast character search and compare there.
        const QChar first = what[0];
        const QStringView rest = what.mid(1);
        const qsizetype last = text.size() - what.size();
        for (qsizetype at = text.indexOf(first, from); at >= 0 && at <= last; at = text.indexOf(first, at + 1))
            if (text.mid(at + 1, rest.size()) == rest)
                return at;
        return -1;
    }
    // Other case-sensitive lengths, an empty pattern, and a pattern with any non-ASCII character
    // go to Qt's indexOf unchanged.
    if (cs == Qt::CaseSensitive || what.isEmpty() || !isAscii(what))
        return text.indexOf(what, from, cs);
    // Case-insensitive search of an ASCII pattern: jump between the places of
    // its non-letter that markup holds least often with the fast character
    // search, else walk.
    static constexpr QStringView common = u" \"=<>:;/."; // most often first
    QVarLengthArray<char16_t, 32> folded;
    qsizetype anchor = -1;
    qsizetype anchorRank = -1;
    for (qsizetype i = 0; i < what.size(); ++i) {
        const char16_t c = foldForAscii(what[i].unicode());
        folded.append(c);
        if (c >= u'a' && c <= u'z')
            continue;
        const qsizetype known = common.indexOf(QChar(c));
        const qsizetype rank = known < 0 ? common.size() : known;
        if (rank > anchorRank) {
            anchor = i;
            anchorRank = rank;
        }
    }
    const qsizetype n = text.size();
    const qsizetype m = what.size();
    auto matchesAt = [&](qsizetype at) {
        for (qsizetype j = 0; j < m; ++j)
            if (foldForAscii(text[at + j].unicode()) != folded[j])
                return false;
        return true;
    };
    // Unlike indexOf, a negative from simply starts the walk at 0.
    if (from < 0)
        from = 0;
    if (anchor >= 0) {
        const QChar a(folded[anchor]);
        // An anchor hit at hit means a candidate start of hit - anchor. Searching from from +
        // anchor keeps every candidate at or after from. Once a candidate overruns the text, every
        // later one would too. For example, pattern "a=b" (anchor '=' at 1) in "xa=b": '=' at 2
        // gives candidate 1, which matches.
        for (qsizetype hit = text.indexOf(a, from + anchor); hit >= 0; hit = text.indexOf(a, hit + 1)) {
            const qsizetype at = hit - anchor;
            if (at + m > n)
                return -1;
            if (matchesAt(at))
                return at;
        }
        return -1;
    }
    // A pattern made only of letters has no anchor, so each start is tried, checking the first
    // folded character before the full comparison.
    for (qsizetype at = from; at + m <= n; ++at)
        if (foldForAscii(text[at].unicode()) == folded[0] && matchesAt(at))
            return at;
    return -1;
}

int findName(const QString &text, QStringView name, int from)
{
    auto nameChar = [](QChar c) {
        return c.isLetterOrNumber() || c == u'-' || c == u'_';
    };
    // A from below 1 counts as 1. One past the end is still allowed so an empty name can answer
    // it; anything beyond that answers 0.
    if (from < 1)
        from = 1;
    if (from > text.size() + 1)
        return 0;
    if (name.isEmpty())
        return from;
    const QStringView v(text);
    // A hit counts only at the text's start or after a non-name character. For example, "WIDTH:"
    // in "MAX-WIDTH:1;WIDTH:2": the hit at index 4 follows '-' and is skipped; the one at 12
    // follows ';', so 13 is returned.
    for (qsizetype at = findText(v, name, from - 1, Qt::CaseSensitive); at >= 0;
         at = findText(v, name, at + 1, Qt::CaseSensitive))
        if (at == 0 || !nameChar(v[at - 1]))
            return int(at) + 1;
    return 0;
}

int tagEnd(const QString &text, int start)
{
    if (start < 1 || start > text.size())
        return 0;
    // The 1-based start of "<" is, as a 0-based index, the character after it. The tag name is
    // skipped up to a blank or ">" before the attributes are walked.
    qsizetype i = start; // just after the "<"
    while (i < text.size() && !text[i].isSpace() && text[i] != u'>')
        ++i;
    // The visitor never answers true, so the walk yields only the ">" index or -1; -1 falls back
    // to a plain ">" search from start. For example, in `<a title=">">` the quoted ">" is passed
    // over and 13 is returned.
    const qsizetype end = walkAttributes(text, i, [](qsizetype, qsizetype) { return false; });
    if (end >= 0)
        return int(end) + 1;
    return txt::InStr(start, text, QStringLiteral(">"));
}

int findAttribute(const QString &text, int from, QStringView name)
{
    if (from < 1)
        from = 1;
    const QStringView v(text);
    const qsizetype found = walkAttributes(v, from - 1, [&](qsizetype at, qsizetype length) {
        return v.mid(at, length).compare(name, Qt::CaseInsensitive) == 0;
    });
    // A found attribute comes back as -2 - index, so -2 - found restores the 0-based index and 1
    // is added; for example, -7 gives 6. A ">" index or -1 both give 0.
    return found <= -2 ? int(-2 - found) + 1 : 0;
}

QString attributeAt(const QString &text, int at)
{
    const QStringView v(text);
    const qsizetype n = v.size();
    // The start is clamped into the text, so a position past the end yields an empty string.
    const qsizetype start = qBound(qsizetype(0), qsizetype(at) - 1, n);
    qsizetype i = start;
    while (i < n && !v[i].isSpace() && v[i] != u'=' && v[i] != u'>')
        ++i;
    qsizetype j = i;
    while (j < n && v[j].isSpace())
        ++j;
    // A name without "=" is returned alone. An unclosed quote takes the rest of the text, and an
    // unquoted value stops at a blank or ">"; blanks around "=" are kept as written.
    if (j >= n || v[j] != u'=')
        return v.mid(start, i - start).toString();
    ++j;
    while (j < n && v[j].isSpace())
        ++j;
    if (j < n && (v[j] == u'"' || v[j] == u'\'')) {
        const qsizetype close = v.indexOf(v[j], j + 1);
        j = close < 0 ? n : close + 1;
    } else {
        while (j < n && !v[j].isSpace() && v[j] != u'>')
            ++j;
    }
    return v.mid(start, j - start).toString();
}

QString cutMid(const QString &text, int start, int length, const QString &failure)
{
    if (start < 1 || length < 0)
        throw ConvError(failure);
    return txt::Mid(text, start, length);
}

SizePiece findSizePiece(const QString &text, std::initializer_list<const char16_t *> keys)
{
    SizePiece piece;
    for (const char16_t *key : keys) {
        // Each key is searched over the whole text, and the first key that occurs wins even if a
        // later key stands earlier.
        piece.start = findName(text, QStringView(key));
        if (piece.start)
            break;
    }
    if (piece.start == 0)
        return piece;
    // The three ends are tried in order, so a distant "px" beats a nearer blank. For example, in
    // "WIDTH:10 HEIGHT:5px" with key WIDTH, start is 1 and end is 18, not the blank at 9.
    for (QStringView end : {QStringView(u"px"), QStringView(u" "), QStringView(u">")}) {
        const qsizetype at = findText(text, end, piece.start - 1, Qt::CaseSensitive);
        piece.end = at < 0 ? 0 : int(at) + 1;
        if (piece.end)
            break;
    }
    return piece;
}

Occurrences::Occurrences(const QString &text, const QString &what, Qt::CaseSensitivity cs)
{
    if (what.isEmpty())
        return;
    // Each search starts one past the previous hit, so overlapping starts are kept: "aa" in "aaa"
    // gives 1 and 2. The list is therefore ascending, which the binary searches need.
    qsizetype at = findText(text, what, 0, cs);
    while (at >= 0) {
        m_at.push_back(int(at) + 1);
        at = findText(text, what, at + 1, cs);
    }
}

int Occurrences::firstAtOrAfter(int from) const
{
    const auto it = std::lower_bound(m_at.begin(), m_at.end(), from);
    return it == m_at.end() ? 0 : *it;
}

int Occurrences::lastBefore(int position) const
{
    // lower_bound finds the first start not below position; the entry before it is the last start
    // strictly below. For example, starts {3, 9} with position 9 give 3.
    const auto it = std::lower_bound(m_at.begin(), m_at.end(), position);
    return it == m_at.begin() ? 0 : *(it - 1);
}

bool Occurrences::anyWithin(int from, int last) const
{
    const int at = firstAtOrAfter(from);
    return at != 0 && at <= last;
}

int Occurrences::nth(int n) const
{
    return n >= 1 && n <= count() ? m_at[size_t(n - 1)] : 0;
}

int ForwardFinder::find(int from)
{
    // The last hit is reused when from lies between the previous from and that hit, since no match
    // can start in between. A previous 0 is reused for any later from. For example, after find(5)
    // hits 20, find(12) answers 20 unsearched, while find(21) searches again.
    if (m_from >= 0 && from >= m_from && (m_hit == 0 || from <= m_hit))
        return m_hit;
    m_from = from;
    // A from past the end answers 0, and a from below 1 searches from the start.
    const qsizetype at = from > m_text.size() ? -1 : findText(m_text, m_what, std::max(from, 1) - 1, m_cs);
    m_hit = at < 0 ? 0 : int(at) + 1;
    return m_hit;
}

namespace {

// A run of characters of one source text.
struct Piece {
    // src indexes the PieceText's source list; off and len are 0-based within that source.
    int src;
    int off;
    int len;
};

// The text being replaced, held as pieces of the original text and of the new
// texts, so that a replacement costs the pieces it touches, not the whole text.
class PieceText {
public:
    // Source 0 is the original text, and an empty text starts with no pieces. Sources are held by
    // pointer, so each must outlive the PieceText.
    explicit PieceText(const QString &text) { m_src.push_back(&text); if (!text.isEmpty()) m_pieces.push_back({0, 0, int(text.size())}); }

    int addSource(const QString *s)
    {
        m_src.push_back(s);
        return int(m_src.size()) - 1;
    }

    // Rebuilds each piece's start plus a final total. It must follow every change of the pieces
    // before size, pieceAt, equalsAt, mid or replaceRanges are used.
    void index()
    {
        m_starts.resize(m_pieces.size() + 1);
        int at = 0;
        for (size_t i = 0; i < m_pieces.size(); ++i) {
            m_starts[i] = at;
            at += m_pieces[i].len;
        }
        m_starts[m_pieces.size()] = at;
    }
    int size() const { return m_starts.empty() ? 0 : m_starts.back(); }
    size_t pieceCount() const { return m_pieces.size(); }
    const Piece &piece(size_t i) const { return m_pieces[i]; }
    int start(size_t i) const { return m_starts[i]; }
    QStringView view(const Piece &p) const { return QStringView(*m_src[size_t(p.src)]).mid(p.off, p.len); }
    const QString &source(int s) const { return *m_src[size_t(s)]; }

    // Index of the piece holding the 0-based position x (x below size()).
    size_t pieceAt(int x) const
    {
        // upper_bound over the starts, excluding the total, finds the first piece starting after
        // x; the piece before it holds x. For example, starts {0, 5, 9} with x 5 give piece 1.
        return size_t(std::upper_bound(m_starts.begin(), m_starts.end() - 1, x) - m_starts.begin()) - 1;
    }

    bool equalsAt(int x, QStringView what) const
    {
        if (x < 0 || x + what.size() > size())
            return false;
        size_t i = pieceAt(x);
        int off = x - m_starts[i];
        qsizetype done = 0;
        while (done < what.size()) {
            const Piece &p = m_pieces[i];
            const qsizetype take = std::min<qsizetype>(p.len - off, what.size() - done);
            if (view(p).mid(off, take) != what.mid(done, take))
                return false;
            done += take;
            ++i;
            off = 0;
        }
        return true;
    }

    QString mid(int x, int len) const
    {
        QString out;
        // An out-of-range start or a non-positive len gives an empty string, and the length is cut
        // at the text's end.
        if (x < 0 || len <= 0 || x >= size())
            return out;
        len = std::min(len, size() - x);
        size_t i = pieceAt(x);
        int off = x - m_starts[i];
        while (out.size() < len) {
            const Piece &p = m_pieces[i];
            const int take = std::min(p.len - off, len - int(out.size()));
            out += view(p).mid(off, take);
            ++i;
            off = 0;
        }
        return out;
    }

    // Replaces the given non-overlapping ranges [x, x + len) (ascending) by source s.
    void replaceRanges(const std::vector<int> &at, int len, int s)
    {
        // The stretches between ranges are sliced from the current pieces, and each range becomes
        // one piece covering all of source s, or nothing when s is empty. For example, "abcdef"
        // with ranges {1, 4}, len 1 and s "XY" becomes "a", "XY", "cd", "XY", "f".
        std::vector<Piece> next;
        next.reserve(m_pieces.size() + 2 * at.size() + 1);
        const int newLen = int(m_src[size_t(s)]->size());
        auto keep = [&](int a, int b) {
            if (a >= b)
                return;
            size_t i = pieceAt(a);
            while (a < b) {
                const Piece &p = m_pieces[i];
                const int off = a - m_starts[i];
                const int take = std::min(p.len - off, b - a);
                next.push_back({p.src, p.off + off, take});
                a += take;
                ++i;
            }
        };
        int from = 0;
        for (int x : at) {
            keep(from, x);
            if (newLen > 0)
                next.push_back({s, 0, newLen});
            from = x + len;
        }
        keep(from, size());
        m_pieces.swap(next);
    }

    QString materialize() const
    {
        QString out;
        out.reserve(size());
        for (const Piece &p : m_pieces)
            out += view(p);
        return out;
    }

    // The starts are stale afterwards until index() runs again.
    void resetTo(int s)
    {
        m_pieces.clear();
        const int len = int(m_src[size_t(s)]->size());
        if (len > 0)
            m_pieces.push_back({s, 0, len});
    }

private:
    std::vector<const QString *> m_src;
    std::vector<Piece> m_pieces;
    std::vector<int> m_starts;
};

std::vector<int> anchorStarts(const QString &text, const QString &anchor)
{
    // Ascending 0-based starts of every case-insensitive anchor occurrence, overlaps included.
    std::vector<int> at;
    qsizetype i = findText(text, anchor, 0, Qt::CaseInsensitive);
    while (i >= 0) {
        at.push_back(int(i));
        i = findText(text, anchor, i + 1, Qt::CaseInsensitive);
    }
    return at;
}

} // namespace

QString replaceInTurn(const QString &text, const QList<QPair<QString, QString>> &pairs,
                      const QString &anchor)
{
    // A pair that changes nothing is passed over without a look at the text.
    std::vector<qsizetype> changing;
    // Pairs with an empty old text, or with an old text equal to its new one, are dropped. With
    // none left, or an empty text, the text returns unchanged.
    for (qsizetype k = 0; k < pairs.size(); ++k)
        if (!pairs[k].first.isEmpty() && pairs[k].first != pairs[k].second)
            changing.push_back(k);
    if (text.isEmpty() || changing.empty())
        return text;
    PieceText t(text);
    // anchors is indexed by source number: the original first, then each changing pair's new text,
    // then each plain-way result. It grows in step with addSource, so p.src indexes both.
    std::vector<std::vector<int>> anchors;
    anchors.push_back(anchorStarts(text, anchor));
    std::vector<int> newSource(size_t(pairs.size()));
    for (const qsizetype k : changing) {
        newSource[size_t(k)] = t.addSource(&pairs[k].second);
        anchors.push_back(anchorStarts(pairs[k].second, anchor));
    }
    // A deque keeps earlier elements in place as it grows, which the PieceText's pointers into it
    // require.
    std::deque<QString> owned; // texts of pairs done the plain way
    const int A = int(anchor.size());
    const QChar anchorFirst = anchor.isEmpty() ? QChar() : anchor.at(0).toCaseFolded();

    for (const qsizetype k : changing) {
        const QString &oldText = pairs[k].first;
        const QString &newText = pairs[k].second;
        t.index();
        // d is the old text's first anchor position, so a real match at x has an anchor at x + d.
        // For example, old "<a href><img" with anchor "<img" has d 8, and an anchor at 30 gives
        // candidate 22.
        const int d = A > 0 ? int(oldText.indexOf(anchor, 0, Qt::CaseInsensitive)) : -1;
        // Without the anchor, the pair runs on a full copy with QString::replace, and the result
        // becomes the only source.
        if (d < 0) {
            owned.push_back(t.materialize());
            owned.back().replace(oldText, newText);
            const int s = t.addSource(&owned.back());
            anchors.push_back(anchorStarts(owned.back(), anchor));
            t.resetTo(s);
            continue;
        }
        const int L = int(oldText.size());
        const int total = t.size();
        std::vector<int> found;
        int nextAllowed = 0;
        // Candidates arrive in ascending order. A candidate is rejected if it overlaps the last
        // accepted match, falls outside the text, or differs case-sensitively, which leaves the
        // leftmost non-overlapping matches.
        auto consider = [&](int y) {
            const int x = y - d;
            if (x < nextAllowed || x < 0 || x + L > total)
                return;
            if (t.equalsAt(x, oldText)) {
                found.push_back(x);
                nextAllowed = x + L;
            }
        };
        for (size_t i = 0; i < t.pieceCount(); ++i) {
            const Piece &p = t.piece(i);
            const int base = t.start(i);
            const std::vector<int> &an = anchors[size_t(p.src)];
            // Only anchors lying wholly inside this piece's slice of its source count, shifted to
            // positions in the whole text.
            for (auto it = std::lower_bound(an.begin(), an.end(), p.off);
                 it != an.end() && *it + A <= p.off + p.len; ++it)
                consider(base + *it - p.off);
            // Anchors that begin in this piece and run on into the next ones.
            const QStringView v = t.view(p);
            // Only the last A - 1 positions of a piece can begin an anchor that spills into later
            // pieces. These are screened by folded first character, then compared without case.
            for (int y = std::max(0, p.len - A + 1); y < p.len; ++y) {
                if (v.at(y).toCaseFolded() != anchorFirst || base + y + A > total)
                    continue;
                if (t.mid(base + y, A).compare(anchor, Qt::CaseInsensitive) == 0)
                    consider(base + y);
            }
        }
        // All matches of this pair are replaced in one rebuild, so nothing a replacement inserted
        // is read again for the same pair.
        if (!found.empty())
            t.replaceRanges(found, L, newSource[size_t(k)]);
    }
    t.index();
    return t.materialize();
}

} // namespace veld::conv
