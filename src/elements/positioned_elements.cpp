/*
 * Works out z-index values for new elements from the Z-INDEX declarations in page text, decides
 * whether an open page of the website can take an insert, pastes snippets at the end of the body,
 * and gives pasted elements a name and a place of their own. fzIndexOfText normalises the spelling
 * and then scans each declaration with readValue; FzIndex reads the open page's HTML when it is
 * given no text. placePastedElements first collects each pasted subtree, then renames clashing
 * names and rewrites the paste's event handlers to match, and last shifts the outermost positioned
 * elements until they cover no other element's position. The editing surface comes from
 * editorSurface(), and the website path comes from sPercorsoSito.
 */
#include "elements/positioned_elements.h"

#include "common/editor_html.h"
#include "common/element_ids.h"
#include "common/shared_state.h"
#include "editor/command_rules.h"
#include "editor/main_form.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QRegularExpression>
#include <QSet>

#include <limits>
#include <unordered_set>

namespace veld {

namespace {

// This is the single spelling that every variant is normalised to, so that one case-sensitive
// indexOf search finds them all.
const QString kZIndex = QStringLiteral("Z-INDEX");

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The value after a "Z-INDEX" that ends at `from`, when it is a whole number.
bool readValue(const QString &t, qsizetype from, qint64 &value)
{
    // Blanks may stand on either side of the colon: "Z-INDEX : 12;" skips the blanks, reads the
    // colon, reads "12", stops at ';' and gives 12.
    qsizetype i = from;
    while (i < t.size() && isBlank(t[i]))
        ++i;
    if (i >= t.size() || t[i] != u':')
        return false;
    ++i;
    while (i < t.size() && isBlank(t[i]))
        ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    const qsizetype first = i;
    // Clamping at each digit keeps v at or below 2147483647, so v * 10 + 9 never overflows qint64;
    // "99999999999" reads as 2147483647.
    constexpr qint64 limit = std::numeric_limits<qint32>::max();
    qint64 v = 0;
    while (i < t.size() && isAsciiDigit(t[i])) {
        v = qMin(limit, v * 10 + (t[i].unicode() - u'0'));
        ++i;
    }
    // A colon with no digits after it, as in "Z-INDEX: auto", is not a value.
    if (i == first)
        return false;
    // "5px", "1.5" or "12abc" are no z-index values.
    if (i < t.size() && (t[i].isLetterOrNumber() || t[i] == u'.' || t[i] == u'%' || t[i] == u'_'))
        return false;
    // A saturated negative value ends up as -2147483647.
    value = negative ? -v : v;
    return true;
}

} // namespace

QString normalisedZIndex(QString text)
{
    // Only these three mixed spellings are rewritten; any other mix of case stays as it is and the
    // search does not match it.
    for (const char *spelling : {"z-index", "Z-index", "z-Index"})
        text.replace(QString::fromLatin1(spelling), kZIndex);
    return text;
}

QString fzIndexOfText(const QString &sTesto)
{
    const QString t = normalisedZIndex(sTesto);

    bool found = false;
    qint64 highest = 0;
    // Each search starts after the previous match, so every declaration is read exactly once.
    for (qsizetype at = t.indexOf(kZIndex); at >= 0; at = t.indexOf(kZIndex, at + kZIndex.size())) {
        qint64 v = 0;
        if (!readValue(t, at + kZIndex.size(), v))
            continue;
        // The first value found replaces the starting 0 even when it is negative: a page holding
        // only "Z-INDEX:-5" gives highest -5 and the result "-4".
        if (!found || v > highest)
            highest = v;
        found = true;
    }
    if (!found)
        return QStringLiteral("1");
    // The result is clamped, so a highest value of 2147483647 gives "2147483647" rather than
    // 2147483648.
    return QString::number(qMin<qint64>(highest + 1, std::numeric_limits<qint32>::max()));
}

QString FzIndex(const QString &sTesto)
{
    if (!sTesto.isEmpty())
        return fzIndexOfText(sTesto);
    // An empty argument means the open page: its HTML is fetched through Get_Editor_Html and
    // scanned.
    EditingSurface *surface = editorSurface();
    if (!surface)
        return QStringLiteral("1500");
    QString html;
    return fzIndexOfText(Get_Editor_Html(html, surface));
}

bool pageIsOpen()
{
    EditingSurface *surface = editorSurface();
    // A surface that is loaded but has no body yet does not count as an open page.
    return surface && surface->isLoaded() && !surface->DOM().body().isNull();
}

bool websitePageIsOpen()
{
    // The start page or a catalogue page may stand in the surface with no website
    // open: an insert there would copy into no website.
    return pageIsOpen() && !sPercorsoSito.isEmpty()
        && editorSurface()->CurrentDocumentPath().startsWith(sPercorsoSito, Qt::CaseInsensitive);
}

bool requireOpenPage()
{
    // This guard needs a page that lies under the website path, not just any loaded document.
    if (websitePageIsOpen())
        return true;
    MsgBox(kNoPageOpenMessage, mb::OKOnly | mb::Information);
    return false;
}

QString styleLengthsInPixels(const QString &snippet)
{
    // Group 2 is the quoted attribute value, in either double or single quotes; only that group is
    // rewritten.
    static const QRegularExpression style(QStringLiteral(R"((\bstyle\s*=\s*)("[^"]*"|'[^']*'))"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The lookbehind rejects "margin-left" and "x-top". The lookahead rejects a number followed by
    // a unit or a further digit, so "left:100px" does not match at any backtracked length, while
    // "left: 1.5" and "left:-20" do.
    static const QRegularExpression length(
        QStringLiteral(R"((?<![-\w])((?:left|top|width|height)\s*:\s*-?\d+(?:\.\d+)?)(?![\w.%]))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype from = 0;
    for (auto it = style.globalMatch(snippet); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Text outside the style values, including visible text such as "left:100", is copied
        // unchanged.
        out += QStringView(snippet).mid(from, m.capturedStart(2) - from);
        QString value = m.captured(2);
        // The first group is kept and "px" is appended: style="left:100; top:5px" becomes
        // style="left:100px; top:5px".
        value.replace(length, QStringLiteral("\\1px"));
        out += value;
        from = m.capturedEnd(2);
    }
    out += QStringView(snippet).mid(from);
    return out;
}

bool Paste_At_Body_End(const QString &snippet)
{
    if (!pageIsOpen())
        return false;
    TextRange range = editorSurface()->DOM().body().createTextRange();
    if (range.isNull())
        return false;
    // Collapsing to the end puts the caret after the body's last content, so the paste lands
    // there.
    range.collapse(false);
    range.select();
    return range.pasteHTML(styleLengthsInPixels(snippet));
}

namespace {

bool isPositioned(const HtmlElement &e)
{
    // An element counts as positioned only when its inline style sets position, left and top all
    // three.
    return !e.style().position().isEmpty() && !e.style().left().isEmpty() && !e.style().top().isEmpty();
}

// Whole-word uses of a name in the event handlers of an element
// ("document.mc1.src"), moved to another name.
void renameInHandlers(HtmlElement &e, const QString &from, const QString &to)
{
    // The name is escaped so that regex characters in it match literally; \b keeps "mc1" from
    // matching inside "mc10".
    const QRegularExpression word(QStringLiteral("\\b") + QRegularExpression::escape(from) + QStringLiteral("\\b"));
    // The loop runs over a copied list, so the setAttribute calls inside it do not change the list
    // being walked.
    const QList<surface::Attribute> attributes = e.node()->attributes;
    for (const surface::Attribute &a : attributes) {
        // Only attributes whose names start with "on", in any case, are rewritten; src and other
        // attributes keep the old name.
        if (!a.name.startsWith(QStringLiteral("on"), Qt::CaseInsensitive) || !a.value.contains(word))
            continue;
        QString value = a.value;
        e.setAttribute(a.name, value.replace(word, to));
    }
}

} // namespace

void placePastedElements(const QList<HtmlElement> &pasted)
{
    EditingSurface *surface = editorSurface();
    if (!surface || pasted.isEmpty())
        return;
    // Nodes are tracked by pointer; the set grows below to hold every descendant of a pasted top
    // element.
    std::unordered_set<const surface::Node *> inPaste;
    QList<HtmlElement> pastedAll;
    const QList<HtmlElement> all = surface->DOM().getElementsByTagName(QStringLiteral("*"));
    for (const HtmlElement &top : pasted)
        inPaste.insert(top.node().get());
    // In document order a parent comes before its children: one look up suffices.
    for (const HtmlElement &e : all) {
        const surface::Node *n = e.node().get();
        // A child joins when its parent is already in the set, so a single document-order pass
        // reaches the whole subtree.
        if (inPaste.count(n) || (n->parent && inPaste.count(n->parent))) {
            inPaste.insert(n);
            pastedAll.append(e);
        }
    }

    // Names: the first element of a name keeps it.
    QSet<QString> taken;
    // These are the exact (offsetLeft, offsetTop) pairs of positioned elements outside the paste;
    // a copy that lands on one of them counts as covering it.
    QSet<QPair<int, int>> occupied;
    for (const HtmlElement &e : all) {
        if (inPaste.count(e.node().get()))
            continue;
        // Every name outside the paste is reserved before the pasted names are checked.
        taken.insert(e.name());
        if (isPositioned(e))
            occupied.insert({e.offsetLeft(), e.offsetTop()});
    }
    // The page's text is read once; each new name is added to it, so the next
    // one counts past it.
    QString html;
    for (HtmlElement &e : pastedAll) {
        const QString name = e.name();
        const QString kind = elementKindOfName(name);
        // A name with no kind, or one that nothing holds yet, is kept and reserved, so a later
        // pasted element with the same name is the one that gets renamed.
        if (kind.isEmpty() || !taken.contains(name)) {
            taken.insert(name);
            continue;
        }
        // The page HTML is read lazily, only when the first rename is needed; the trailing blank
        // separates it from the names appended to it.
        if (html.isEmpty())
            html = surface->DocumentHTML() + u' ';
        const QString renamed = Next_Element_Id(html, kind);
        // The new name is appended so that Next_Element_Id counts past it: two clashing names of
        // one kind get two successive numbers.
        html += renamed + u' ';
        e.setName(renamed);
        // Handlers are rewritten in every pasted element, so a script in one element that refers
        // to another follows that element's new name.
        for (HtmlElement &other : pastedAll)
            renameInHandlers(other, name, renamed);
        taken.insert(renamed);
    }

    // Places: a copy never hides behind what it was copied from. What moves
    // is each positioned element of the paste that no other one of it holds
    // (a picture inside a pasted link moves, the link has no place).
    QList<HtmlElement> placed;
    for (const HtmlElement &e : pastedAll) {
        if (!isPositioned(e))
            continue;
        bool held = false;
        // The walk climbs only through ancestors inside the paste; a positioned ancestor means the
        // element moves with it and is not shifted itself.
        for (HtmlElement up = e.parentElement(); !up.isNull() && inPaste.count(up.node().get()); up = up.parentElement())
            held = held || isPositioned(up);
        if (!held)
            placed.append(e);
    }
    // A shift is rejected only on an exact match of both offsets; positions that are merely near
    // an occupied one pass.
    const auto covers = [&](int shift) {
        for (const HtmlElement &e : placed)
            if (occupied.contains({e.offsetLeft() + shift, e.offsetTop() + shift}))
                return true;
        return false;
    };
    int shift = 0;
    // The shift grows by 20 pixels each time, 0, 20, 40 and so on, until no placed element lands
    // on an occupied pair.
    while (covers(shift))
        shift += kPasteOffset;
    // When nothing is covered, the paste keeps its place and its z-index; this is how a cut
    // element pasted back stays where it was.
    if (shift == 0)
        return;
    for (HtmlElement &e : placed) {
        HtmlStyle style = e.style();
        // The new positions are written in pixels from the layout offsets, whatever unit the style
        // used before.
        style.setProperty(QStringLiteral("LEFT"), QString::number(e.offsetLeft() + shift) + QStringLiteral("px"));
        style.setProperty(QStringLiteral("TOP"), QString::number(e.offsetTop() + shift) + QStringLiteral("px"));
        // Each moved element gets a z-index one above the highest value on the page, as FzIndex
        // reads it.
        style.setZIndex(FzIndex());
    }
}

QString cleanElementName(const QString &name)
{
    QString out = name;
    // The replacement runs in order: "my style.1" becomes "myxstyle.1", then "myxstylex1", then
    // after the next step "myxstilex1".
    for (const char16_t c : {u' ', u'_', u'\r', u'\n', u'!', u',', u'.', u'?', u';', u':'})
        out.replace(QChar(c), u'x');
    // Only the all-lower and all-upper spellings are rewritten.
    out.replace(QStringLiteral("style"), QStringLiteral("stile"));
    out.replace(QStringLiteral("STYLE"), QStringLiteral("STILE"));
    // These characters go in a second round, after the style rewrite.
    for (const char16_t c : {u'*', u'/', u'+', u'-'})
        out.replace(QChar(c), u'x');
    return out;
}

QString pageElementName(const QString &kindWord)
{
    QString html;
    if (EditingSurface *surface = editorSurface())
        Get_Editor_Html(html, surface);
    // An empty text would make the name count over the whole website.
    if (html.isEmpty())
        html = QStringLiteral(" ");
    return Next_Element_Id(html, kindWord);
}

bool isOpenPagePopup()
{
    EditingSurface *surface = editorSurface();
    return surface && isPopupPage(surface->CurrentDocumentPath(), sPercorsoSito);
}

void forgetOddPopupSize(MainForm &form)
{
    // A height of 600 or a width of 800 keeps both fields: 800×400 is kept, while 500×300 clears
    // both.
    if (form.PAltezzaPop == QStringLiteral("600") || form.PLarghezzaPop == QStringLiteral("800"))
        return;
    form.PLarghezzaPop.clear();
    form.PAltezzaPop.clear();
}

QString setZIndexMarker(const QString &snippet, const QString &marker, const QString &z,
                           const QString &tail)
{
    QString out = snippet;
    // Every occurrence of the marker is replaced, not just the first.
    out.replace(marker, QStringLiteral("Z-INDEX: ") + z + tail);
    return out;
}

} // namespace veld
