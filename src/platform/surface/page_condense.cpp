#include "platform/surface/page_condense.h"

#include <QStringEncoder>

#include <array>
#include <cstring>
#include <string_view>

namespace veld::surface {

namespace {

// Stand-ins: the private-use planes 15 and 16, without the two noncharacters
// that end each plane.
constexpr char32_t kFirstPlane = 0xF0000;
constexpr char32_t kSecondPlane = 0x100000;
constexpr size_t kPerPlane = 0xFFFE;
constexpr size_t kMostRuns = 2 * kPerPlane;
// Shorter runs cost more to put back than the parser saves on them.
constexpr qsizetype kShortestRun = 4;

bool isAsciiAlpha(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isBlank(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// A character the parser reads as it stands and alike in every state: no
// control (a reader turns line ends and NUL into others), no lone surrogate or
// noncharacter (the text it is given holds a replacement there), no byte-order
// mark.
bool isPlainChar(char16_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return false;
    if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFEFF)
        return false;
    return !(c >= 0xFDD0 && c <= 0xFDEF) && c < 0xFFFE;
}

// Characters of a text run: none of those that start or end markup, a
// character reference, a comment or an attribute.
bool isTextRunChar(char16_t c)
{
    static constexpr auto ascii = [] {
        std::array<bool, 128> t{};
        for (int k = 0x20; k < 0x7F; ++k)
            t[size_t(k)] = true;
        for (char k : std::string_view("<>&\"'=`-!/?"))
            t[size_t(k)] = false;
        return t;
    }();
    return c < 0x80 ? ascii[c] : isPlainChar(c);
}

bool sameAsciiName(QStringView name, std::string_view lower)
{
    if (size_t(name.size()) != lower.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char16_t c = name[i].unicode();
        if (c >= 'A' && c <= 'Z')
            c += 32;
        if (c != char16_t(uchar(lower[size_t(i)])))
            return false;
    }
    return true;
}

template <typename Names>
bool isOneOf(QStringView name, const Names &names)
{
    for (std::string_view n : names)
        if (sameAsciiName(name, n))
            return true;
    return false;
}

// Elements whose content the parser reads as text up to their end tag.
constexpr std::string_view kRawTextTags[] = {"script", "style", "title", "textarea", "xmp", "iframe", "noembed", "noframes"};

bool isRawTextTag(QStringView name)
{
    return isOneOf(name, kRawTextTags);
}

// Elements after which reading depends on more than the tags: other
// namespaces, start tags ignored in a list or a frameset, template modes,
// the rest of the page as text.
bool endsCondensing(QStringView name)
{
    static constexpr std::string_view names[] = {"svg", "math", "select", "frameset", "template", "plaintext"};
    return isOneOf(name, names);
}

// Attributes whose value the tree builder reads.
bool isReadAttribute(QStringView name)
{
    static constexpr std::string_view names[] = {"type", "encoding"};
    return isOneOf(name, names);
}

// Elements whose attribute values the tree builder compares (of the open
// ones with equal attributes only the last three are reopened).
bool isFormattingTag(QStringView name)
{
    static constexpr std::string_view names[] = {"a", "b", "big", "code", "em", "font", "i", "nobr",
                                                  "s", "small", "strike", "strong", "tt", "u"};
    return isOneOf(name, names);
}

// Whether the page holds something a stand-in could be mistaken for (a
// character of the stand-in planes, or a numeric reference that reads as one),
// or a lone surrogate (its replacement would depend on where the text is cut).
bool unfitForStandIns(QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0xD800 && c != '&')
            continue;
        if (c >= 0xD800 && c <= 0xDFFF) {
            if ((c & 0xFF80) == 0xDB80) // high surrogate of planes 15 and 16
                return true;
            if (c >= 0xDC00 || i + 1 >= n || !text[i + 1].isLowSurrogate())
                return true;
            ++i;
            continue;
        }
        if (c != '&' || i + 1 >= n || text[i + 1] != u'#')
            continue;
        qsizetype k = i + 2;
        const bool hex = k < n && (text[k] == u'x' || text[k] == u'X');
        if (hex)
            ++k;
        char32_t value = 0;
        for (; k < n; ++k) {
            const char16_t d = text[k].unicode();
            int digit;
            if (d >= '0' && d <= '9')
                digit = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                digit = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                digit = d - 'A' + 10;
            else
                break;
            value = value * (hex ? 16 : 10) + char32_t(digit);
            if (value >= kFirstPlane)
                return true;
        }
    }
    return false;
}

// The first place of a text at or after a position, for searches that go
// forward through one page: a place found is kept for the searches after it,
// so the page is searched once in all, however many tags ask.
class ForwardSearch {
public:
    explicit ForwardSearch(QStringView needle) : m_needle(needle) {}
    qsizetype find(QStringView text, qsizetype from)
    {
        if (m_from < 0 || from < m_from || (m_at >= 0 && m_at < from)) {
            m_from = from;
            m_at = text.indexOf(m_needle, from);
        }
        return m_at;
    }

private:
    QStringView m_needle;
    qsizetype m_from = -1; // where the last search started (none yet)
    qsizetype m_at = -1;   // what it found (-1: nothing after m_from)
};

class Condenser {
public:
    explicit Condenser(QStringView text)
        : m_text(text), m_n(text.size()), m_out(3 * m_n + 16, Qt::Uninitialized)
    {
        m_at = m_out.data();
    }

    CondensedPage run()
    {
        qsizetype i = 0;
        while (i < m_n && !m_stopped) {
            const char16_t c = m_text[i].unicode();
            if (c == '<')
                i = markup(i);
            else if (c == '&')
                i = pastReference(i + 1);
            else if (c != ' ' && isTextRunChar(c))
                i = textRun(i);
            else
                ++i;
        }
        copyTo(m_n);
        m_out.truncate(m_at - m_out.constData());
        return {std::move(m_out), std::move(m_runs)};
    }

private:
    QStringView m_text;
    qsizetype m_n;
    QByteArray m_out;
    char *m_at;
    qsizetype m_copied = 0; // the text before this is in m_out
    std::vector<QStringView> m_runs;
    QStringEncoder m_encoder{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
    bool m_stopped = false;
    ForwardSearch m_commentEnd{u"-->"};
    ForwardSearch m_bangCommentEnd{u"--!>"};
    ForwardSearch m_scriptEscape{u"<!--"};

    void copyTo(qsizetype end)
    {
        if (end > m_copied)
            m_at = m_encoder.appendToBuffer(m_at, m_text.mid(m_copied, end - m_copied));
        m_copied = end;
    }

    void standIn(qsizetype from, qsizetype to)
    {
        if (to - from < kShortestRun || m_runs.size() >= kMostRuns)
            return;
        copyTo(from);
        const size_t k = m_runs.size();
        const char32_t c = k < kPerPlane ? kFirstPlane + char32_t(k) : kSecondPlane + char32_t(k - kPerPlane);
        *m_at++ = char(0xF0 | (c >> 18));
        *m_at++ = char(0x80 | ((c >> 12) & 0x3F));
        *m_at++ = char(0x80 | ((c >> 6) & 0x3F));
        *m_at++ = char(0x80 | (c & 0x3F));
        m_runs.push_back(m_text.mid(from, to - from));
        m_copied = to;
    }

    // Words and single blanks between them; the run starts and ends on a word
    // character, so blanks the tree builder treats apart stay as they are.
    qsizetype textRun(qsizetype from)
    {
        qsizetype end = from + 1;
        for (qsizetype j = end; j < m_n; ++j) {
            const char16_t c = m_text[j].unicode();
            if (c == ' ')
                continue;
            if (!isTextRunChar(c))
                break;
            end = j + 1;
        }
        standIn(from, end);
        return end;
    }

    // A character reference takes letters, digits, '#' and ';' after its '&':
    // none of them may go into a run.
    qsizetype pastReference(qsizetype from) const
    {
        qsizetype i = from;
        while (i < m_n) {
            const char16_t c = m_text[i].unicode();
            if (!isAsciiAlpha(c) && !(c >= '0' && c <= '9') && c != '#' && c != ';')
                break;
            ++i;
        }
        return i;
    }

    qsizetype past(qsizetype from, char16_t c) const
    {
        const qsizetype at = m_text.indexOf(QChar(c), from);
        return at < 0 ? m_n : at + 1;
    }

    // At a '<' in text: where the text goes on after the markup it starts.
    qsizetype markup(qsizetype lt)
    {
        if (lt + 1 >= m_n)
            return m_n;
        const char16_t c = m_text[lt + 1].unicode();
        if (isAsciiAlpha(c))
            return tag(lt + 1, true);
        if (c == '!') {
            if (m_text.mid(lt + 2).startsWith(u"--"))
                return comment(lt + 4);
            return past(lt + 2, '>'); // doctype, bogus comment
        }
        if (c == '/') {
            if (lt + 2 >= m_n)
                return m_n;
            const char16_t d = m_text[lt + 2].unicode();
            if (isAsciiAlpha(d))
                return tag(lt + 2, false);
            return d == '>' ? lt + 3 : past(lt + 2, '>');
        }
        if (c == '?')
            return past(lt + 1, '>');
        return lt + 1; // a '<' that is text
    }

    qsizetype comment(qsizetype from)
    {
        if (from < m_n && m_text[from] == u'>')
            return from + 1; // <!-->
        if (m_text.mid(from).startsWith(u"->"))
            return from + 2; // <!--->
        const qsizetype a = m_commentEnd.find(m_text, from);
        const qsizetype b = m_bangCommentEnd.find(m_text, from);
        if (a < 0 && b < 0)
            return m_n;
        if (b < 0 || (a >= 0 && a < b))
            return a + 3;
        return b + 4;
    }

    // A tag from its name on, as the tokenizer reads it; where the text goes on.
    qsizetype tag(qsizetype nameStart, bool start)
    {
        enum class S { BeforeName, Name, AfterName, BeforeValue, Unquoted, AfterQuoted, SelfClosing };
        qsizetype i = nameStart;
        while (i < m_n && !isBlank(m_text[i].unicode()) && m_text[i] != u'/' && m_text[i] != u'>')
            ++i;
        const QStringView name = m_text.mid(nameStart, i - nameStart);
        const bool valuesUnread = start && !isFormattingTag(name);
        S s = S::BeforeName;
        qsizetype attrStart = i;
        qsizetype valueStart = i;
        QStringView attr;
        while (i < m_n) {
            const char16_t c = m_text[i].unicode();
            switch (s) {
            case S::BeforeName:
            case S::AfterName:
                if (isBlank(c)) {
                    ++i;
                } else if (c == '/') {
                    s = S::SelfClosing;
                    ++i;
                } else if (c == '>') {
                    return tagEnd(i + 1, name, start);
                } else if (c == '=' && s == S::AfterName) {
                    s = S::BeforeValue;
                    ++i;
                } else {
                    s = S::Name;
                    attrStart = i++;
                }
                break;
            case S::Name:
                if (isBlank(c) || c == '/' || c == '>' || c == '=') {
                    attr = m_text.mid(attrStart, i - attrStart);
                    s = c == '=' ? S::BeforeValue : S::AfterName;
                    if (c == '=')
                        ++i;
                } else {
                    ++i;
                }
                break;
            case S::BeforeValue:
                if (isBlank(c)) {
                    ++i;
                } else if (c == '"' || c == '\'') {
                    const qsizetype close = m_text.indexOf(QChar(c), i + 1);
                    if (close < 0)
                        return m_n;
                    if (valuesUnread && !isReadAttribute(attr) && isPlainValue(i + 1, close))
                        standIn(i + 1, close);
                    s = S::AfterQuoted;
                    i = close + 1;
                } else if (c == '>') {
                    return tagEnd(i + 1, name, start);
                } else {
                    s = S::Unquoted;
                    valueStart = i;
                }
                break;
            case S::Unquoted:
                if (isBlank(c) || c == '>') {
                    if (valuesUnread && !isReadAttribute(attr) && isPlainValue(valueStart, i))
                        standIn(valueStart, i);
                    if (c == '>')
                        return tagEnd(i + 1, name, start);
                    s = S::BeforeName;
                    ++i;
                } else {
                    ++i;
                }
                break;
            case S::AfterQuoted:
            case S::SelfClosing:
                if (c == '>')
                    return tagEnd(i + 1, name, start);
                if (s == S::AfterQuoted && isBlank(c)) {
                    s = S::BeforeName;
                    ++i;
                } else if (s == S::AfterQuoted && c == '/') {
                    s = S::SelfClosing;
                    ++i;
                } else {
                    s = S::BeforeName; // read again there
                }
                break;
            }
        }
        return m_n; // a tag cut by the end of the page is dropped
    }

    bool isPlainValue(qsizetype from, qsizetype to) const
    {
        for (qsizetype k = from; k < to; ++k) {
            const char16_t c = m_text[k].unicode();
            if (c == '&' || !isPlainChar(c))
                return false;
        }
        return true;
    }

    qsizetype tagEnd(qsizetype after, QStringView name, bool start)
    {
        if (!start)
            return after;
        if (endsCondensing(name)) {
            m_stopped = true;
            return after;
        }
        return isRawTextTag(name) ? rawText(after, name) : after;
    }

    // Text up to the end tag of `name`; where the text goes on after it.
    qsizetype rawText(qsizetype from, QStringView name)
    {
        std::string_view lower;
        for (std::string_view n : kRawTextTags)
            if (sameAsciiName(name, n))
                lower = n;
        // "<!--" in a script changes where it ends.
        const qsizetype escape = lower == "script" ? m_scriptEscape.find(m_text, from) : -1;
        for (qsizetype at = from;;) {
            const qsizetype lt = m_text.indexOf(u"</", at);
            if (lt < 0)
                return m_n;
            if (escape >= 0 && escape < lt) {
                m_stopped = true;
                return from;
            }
            const qsizetype after = lt + 2 + qsizetype(lower.size());
            if (after >= m_n)
                return m_n; // no end tag: text to the end
            const char16_t c = m_text[after].unicode();
            if (sameAsciiName(m_text.mid(lt + 2, qsizetype(lower.size())), lower)
                && (isBlank(c) || c == '/' || c == '>'))
                return tag(lt + 2, false);
            at = lt + 2;
        }
    }
};

int standInIndex(const uchar *p, const uchar *end)
{
    if (end - p < 4 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80)
        return -1;
    int high;
    int base;
    if (p[0] == 0xF3 && p[1] >= 0xB0 && p[1] <= 0xBF) {
        high = p[1] & 0x0F;
        base = 0;
    } else if (p[0] == 0xF4 && p[1] >= 0x80 && p[1] <= 0x8F) {
        high = p[1] & 0x0F;
        base = int(kPerPlane);
    } else {
        return -1;
    }
    return base + ((high << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F));
}

void appendUtf8(QString &out, const uchar *from, const uchar *to)
{
    const auto *text = reinterpret_cast<const char *>(from);
    for (const uchar *p = from; p < to; ++p)
        if (*p >= 0x80) {
            out += QString::fromUtf8(text, to - from);
            return;
        }
    out += QLatin1StringView(text, to - from);
}

} // namespace

CondensedPage condensePage(QStringView text)
{
    if (unfitForStandIns(text))
        return {text.toUtf8(), {}};
    return Condenser(text).run();
}

QString RunExpander::expand(const char *utf8, size_t size)
{
    const auto *p = reinterpret_cast<const uchar *>(utf8);
    const uchar *end = p + size;
    const uchar *copied = p;
    QString out;
    if (!m_runs.empty()) {
        for (const uchar *q = p; q < end; ++q) {
            if (*q < 0xF3)
                continue;
            const int k = standInIndex(q, end);
            if (k < 0 || size_t(k) >= m_runs.size())
                continue;
            // Made at its size: grown in steps, a long text would take twice
            // its memory, mapped in afresh at every read.
            if (out.isNull())
                out.reserve(qsizetype(end - p) + m_runs[size_t(k)].size());
            if (q > copied)
                appendUtf8(out, copied, q);
            out += m_runs[size_t(k)];
            if (!m_seen[size_t(k)]) {
                m_seen[size_t(k)] = true;
                --m_left;
            }
            q += 3;
            copied = q + 1;
        }
    }
    if (copied == p)
        return QString::fromUtf8(utf8, qsizetype(size));
    if (copied < end)
        appendUtf8(out, copied, end);
    return out;
}

QString RunExpander::expand(const char *utf8)
{
    return expand(utf8, std::strlen(utf8));
}

} // namespace veld::surface
