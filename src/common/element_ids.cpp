/*
 * Makes element names from a kind's two-letter prefix plus the number after the highest already
 * present in page text. It also maps names back to kinds and offers small string helpers.
 * Next_Element_Id passes the digits after each prefix occurrence to a HighestNumber. HighestNumber
 * holds them as a decimal string, so ids of any length compare and increment exactly.
 */
#include "common/element_ids.h"

#include "common/page_title.h"
#include "common/shared_state.h"
#include "common/text_pos.h"
#include "platform/files/win_files.h"

#include <algorithm>
#include <stdexcept>

namespace veld {

namespace {

struct ElementKind {
    const char16_t *word;
    const char16_t *prefix;
};

// The twelve prefixes all differ, so elementKindOfName matches at most one kind.
const ElementKind kElementKinds[] = {
    {u"immagine_attiva", u"ia"},   {u"doppia_immagine", u"di"},  {u"area_interattiva", u"ai"},
    {u"pulsante_attivo", u"pu"},   {u"pulsante_ripetuto", u"pa"}, {u"pulsante_senza", u"ps"},
    {u"marchio", u"mc"},           {u"menu", u"mn"},             {u"marchio_ripetuto", u"mr"},
    {u"stampa_ripetuto", u"sr"},   {u"senza_ripetuto", u"rr"},   {u"menu_ripetuto", u"me"},
};

QString prefixOf(const QString &kindWord)
{
    for (const ElementKind &kind : kElementKinds) {
        if (kindWord == QStringView(kind.word))
            return QString::fromUtf16(kind.prefix);
    }
    // An empty prefix would match everywhere: refuse it instead.
    throw std::invalid_argument("unknown element kind: " + kindWord.toStdString());
}

// The highest number seen so far, as decimal digits without leading zeros
// ("" = none yet), so an id of any length compares and increments exactly.
class HighestNumber {
public:
    void offer(QStringView digits)
    {
        // Leading zeros are dropped so "007" and "7" compare equal; "000" keeps one "0".
        while (digits.size() > 1 && digits.front() == u'0')
            digits = digits.mid(1);
        // A longer digit string is larger; strings of equal length compare character by character.
        if (m_digits.isEmpty() || digits.size() > m_digits.size()
            || (digits.size() == m_digits.size() && digits > QStringView(m_digits)))
            m_digits = digits.toString();
    }

    QString next() const
    {
        if (m_digits.isEmpty())
            return QStringLiteral("1");
        QString out = m_digits;
        // Carries from the right: "199" becomes "200", and "99" becomes "1" + "00" = "100".
        for (qsizetype i = out.size() - 1; i >= 0; --i) {
            if (out[i] != u'9') {
                out[i] = QChar(out[i].unicode() + 1);
                return out;
            }
            out[i] = u'0';
        }
        return u'1' + out;
    }

private:
    QString m_digits;
};

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Every occurrence of the prefix followed by digits counts, wherever it stands.
void scan(const QString &text, const QString &prefix, HighestNumber &highest)
{
    // Searching again from at + 1 also finds overlapping occurrences; a prefix with no digit after
    // it offers nothing.
    for (qsizetype at = text.indexOf(prefix); at >= 0; at = text.indexOf(prefix, at + 1)) {
        const qsizetype first = at + prefix.size();
        qsizetype end = first;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        if (end > first)
            highest.offer(QStringView(text).mid(first, end - first));
    }
}

bool isEditingPage(const QString &name)
{
    return (name.startsWith(u'\u00E7') || name.startsWith(u'\u00A7'))
        && isPageFileName(name);
}

} // namespace

QString Next_Element_Id(QString &html, const QString &kindWord)
{
    const QString prefix = prefixOf(kindWord);
    HighestNumber highest;

    if (!html.isEmpty()) {
        scan(html, prefix, highest);
    } else {
        // Every plain file of the site folder that passes isEditingPage is read; readAllText's
        // FileError is not caught here.
        const QString folder = files::withBackslash(sPercorsoSito);
        for (const QString &name : files::list(folder, files::ListKind::PlainFiles)) {
            if (!isEditingPage(name))
                continue;
            // Each page overwrites html, so it ends holding the last page read, with those tag
            // starts upper-cased.
            html = files::readAllText(folder + name);
            html.replace(QStringLiteral("<img"), QStringLiteral("<IMG"));
            html.replace(QStringLiteral("<Img"), QStringLiteral("<IMG"));
            html.replace(QStringLiteral("<a"), QStringLiteral("<A"));
            scan(html, prefix, highest);
        }
    }
    // When no number was found the id ends in "1", for example "mc1".
    return prefix + highest.next();
}

QString elementKindOfName(const QString &name)
{
    for (const ElementKind &kind : kElementKinds) {
        const QStringView prefix(kind.prefix);
        // "mc12" gives "marchio", while "mc" and "mc1a" give "".
        if (name.size() > prefix.size() && name.startsWith(prefix)
            && std::all_of(name.begin() + prefix.size(), name.end(), isDigit))
            return QString::fromUtf16(kind.word);
    }
    return {};
}

QString Color_To_Html(qint32 colour)
{
    if (colour < 0 || colour > 0xFFFFFF)
        throw std::invalid_argument("colour out of range: " + std::to_string(colour));
    const QString hex = QString::number(colour, 16).toUpper().rightJustified(6, u'0');
    // The hex digits read BBGGRR, so the pairs are reversed: 0x0000FF gives "0000FF" and then
    // "#FF0000".
    return u'#' + hex.mid(4, 2) + hex.mid(2, 2) + hex.mid(0, 2);
}

QString Find_Wrapped_Text(const QString &text, QString &phrase)
{
    using namespace txt;
    if (InStr(text, phrase) > 0)
        return phrase;

    // Try a CR LF after the first blank, then after the second, and so on, one
    // break at a time. When no form is found the phrase comes back without line
    // breaks, or with CR LF after a final blank when it ends with one.
    const int length = int(phrase.size());
    // Line breaks are removed on each pass, so only one CR LF stands at a time, after the blank it
    // follows. With "a b c", the first pass finds the blank at 2 and tries "a \r\nb c". The next
    // pass starts at 3 and tries "a b \r\nc".
    for (int i = 1; i <= length; ++i) {
        phrase.remove(u'\r');
        phrase.remove(u'\n');
        const int p = InStr(i, phrase, QStringLiteral(" "));
        if (p == 0)
            continue;
        phrase = Left(phrase, p) + QStringLiteral("\r\n") + Mid(phrase, p + 1);
        i = p;
        if (InStr(text, phrase) > 0)
            break;
    }
    return phrase;
}

QString Text_After_Last(const QString &text, const QString &separator)
{
    if (separator.isEmpty())
        return text;
    const int at = txt::InStrRev(text, separator);
    // The position is 1-based, so "a/b/c" with "/" gives 4, and Mid from 5 returns "c".
    return at == 0 ? text : txt::Mid(text, at + int(separator.size()));
}

QString Cut_At_Nul(QString &text)
{
    // Without a NUL the text comes back unchanged.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

bool Is_Link_Target_Valid(const QString &)
{
    return true;
}

} // namespace veld
