/*
 * Builds and edits the vertical menu's scripts and style rules. An entry's level is carried in its
 * caption: a leading "...." marks level 2 and "........" marks level 3. The edit helpers add or
 * remove one "...." within the allowed nesting, and menuItemJs turns the entry list into the
 * myMenu array script, with one menuN array per submenu. Colours are written into buildmenu.js
 * declarations and the menu's style rules, each followed by its number, and readMenuColours reads
 * both back. hookMenuScripts and menuHolderPicture put the menu's links, scripts, onload call and
 * holder picture into a page.
 */
#include "menus/menu_vertical.h"

#include "common/markup_escape.h"

#include <QRegularExpression>

namespace veld {

namespace {

const QString kFour = QStringLiteral("....");
const QString kEight = QStringLiteral("........");
const QString kCrLf = QStringLiteral("\r\n");

QString q(const QString &value)
{
    return u'"' + menuItemJsText(value) + u'"';
}

// "name[index] = new Array(type,caption,tip,target);"
QString entryLine(const QString &array, int index, const QString &type, const QString &caption,
                  const QString &tip, const QString &target, bool wideSeparator = false)
{
    // wideSeparator puts two spaces before "=", which level-3 separator lines use. For example,
    // entryLine("myMenu", 2, "L", "Home", "", "index.htm") gives myMenu[2] = new
    // Array("L","Home","","index.htm"); followed by CR LF.
    return array + u'[' + QString::number(index) + (wideSeparator ? QStringLiteral("]  = new Array(") : QStringLiteral("] = new Array("))
        + q(type) + u',' + q(caption) + u',' + q(tip) + u',' + q(target) + QStringLiteral(");") + kCrLf;
}

QString withPageExtension(const QString &link)
{
    // The test ignores case: "Page.HTML" is kept as it is, while "page" becomes "page.htm".
    const QString lower = link.toLower();
    if (lower.endsWith(QStringLiteral(".htm")) || lower.endsWith(QStringLiteral(".html")))
        return link;
    return link + QStringLiteral(".htm");
}

// The comment that follows each colour declaration of buildmenu.js.
QString commentOf(int keyIndex)
{
    // Keys 0 and 1 (normal, highlighted) are followed by "// menu"; keys 2 and 3 by "//
    // separator".
    return keyIndex < 2 ? QStringLiteral("// menu") : QStringLiteral("// separator");
}

// The value between `key` and the first `end` after it, or a null text.
QString between(const QString &text, const QString &key, const QString &end)
{
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype from = at + key.size();
    const qsizetype to = text.indexOf(end, from);
    // A missing key or end gives a null text, which setMenuCssColours uses to tell a missing hover
    // end apart from an empty value.
    return to < 0 ? QString() : text.mid(from, to - from);
}

// The digits right after `mark` following the first `key`.
QString numberAfter(const QString &text, const QString &key, const QString &mark)
{
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype m = text.indexOf(mark, at + key.size());
    if (m < 0)
        return {};
    qsizetype end = m + mark.size();
    while (end < text.size() && text[end].isDigit())
        ++end;
    // Digits are taken up to the first non-digit. For example, with mark "; //", the text ... =
    // "#FF0000"; //255 // menu gives "255".
    return text.mid(m + mark.size(), end - m - mark.size());
}

} // namespace

QString menuItemJsText(const QString &value)
{
    QString out;
    for (const QChar c : escapeJsString(value)) {
        if (c.unicode() < 0x7F)
            out += c;
        else
            out += QStringLiteral("\\u") + QString::number(c.unicode(), 16).rightJustified(4, u'0');
    }
    return out;
}

QStringList menuItemValues(const QString &line)
{
    const qsizetype open = line.indexOf(QStringLiteral("new Array("));
    if (open < 0)
        return {};
    QStringList values;
    QString value;
    bool inside = false;
    // Starts just past "new Array(", which is 10 characters. Outside quotes, anything other than a
    // quote or ")" (commas, spaces) is skipped, and ")" ends the scan only there.
    for (qsizetype i = open + 10; i < line.size(); ++i) {
        const QChar c = line[i];
        if (!inside) {
            if (c == u'"') {
                inside = true;
                value.clear();
            } else if (c == u')') {
                break;
            }
            continue;
        }
        if (c == u'"') {
            inside = false;
            values.append(value);
        } else if (c == u'\\' && i + 1 < line.size()) {
            const QChar e = line[++i];
            if (e == u'n')
                value += u'\n';
            else if (e == u'r')
                value += u'\r';
            else if (e == u't')
                value += u'\t';
            else if (e == u'u' && i + 4 < line.size()) {
                value += QChar(char16_t(line.mid(i + 1, 4).toUShort(nullptr, 16)));
                i += 4;
            } else {
                value += e;
            }
        } else {
            value += c;
        }
    }
    // Only a line with exactly four quoted fields counts. For example, myMenu[0] = new
    // Array("L","Home","","index.htm"); gives L, Home, an empty tip and index.htm.
    return values.size() == 4 ? values : QStringList();
}

int menuEntryLevel(const QString &caption)
{
    // Eight dots are tested first, because they also start with four.
    if (caption.startsWith(kEight))
        return 3;
    if (caption.startsWith(kFour))
        return 2;
    return 1;
}

QString menuCaptionText(const QString &caption)
{
    // Removes every run of four dots anywhere in the caption, so a level-3 caption loses both
    // groups.
    return QString(caption).remove(kFour);
}

QString menuLinkDisplay(const QString &link)
{
    QString out = link;
    // Each marker and ".htm" is removed wherever it appears; for example "_y_news.htm" shows as
    // "news".
    for (const char *code : {"_4_", "_2_", "_y_", "_0_", ".htm"})
        out.remove(QLatin1String(code));
    return out;
}

bool menuEntryIsParent(const QList<MenuEntry> &entries, int i)
{
    // A parent is followed directly by an entry exactly one level deeper, so the last entry never
    // is one.
    return i + 1 < entries.size() && menuEntryLevel(entries[i + 1].caption) == menuEntryLevel(entries[i].caption) + 1;
}

bool menuEntriesValid(const QList<MenuEntry> &entries)
{
    for (int i = 0; i < entries.size(); ++i) {
        const int level = menuEntryLevel(entries[i].caption);
        // A level-1 entry directly followed by a level-3 one is invalid, and so is any entry that
        // is not a parent and has no link.
        if (level == 1 && i + 1 < entries.size() && menuEntryLevel(entries[i + 1].caption) == 3)
            return false;
        if (!menuEntryIsParent(entries, i) && entries[i].link.isEmpty())
            return false;
    }
    return true;
}

bool menuEntryDeeper(QList<MenuEntry> &entries, int i)
{
    if (i <= 0 || i >= entries.size())
        return false;
    const int level = menuEntryLevel(entries[i].caption);
    // The first entry cannot go deeper, and level 3 is the deepest. A level-2 entry right after a
    // level-1 entry stays, because as level 3 it would follow level 1 directly. The entries after
    // it are not checked.
    if (level == 3 || (level == 2 && menuEntryLevel(entries[i - 1].caption) == 1))
        return false;
    entries[i].caption.prepend(kFour);
    return true;
}

bool menuEntryHigher(QList<MenuEntry> &entries, int i)
{
    if (i < 0 || i >= entries.size())
        return false;
    const int level = menuEntryLevel(entries[i].caption);
    // A level-2 entry with a level-3 child stays, since level 1 would then sit directly above
    // level 3. A level-1 entry answers true without any change.
    if (level == 2 && i + 1 < entries.size() && menuEntryLevel(entries[i + 1].caption) == 3)
        return false;
    if (entries[i].caption.startsWith(kFour))
        entries[i].caption.remove(0, 4);
    return true;
}

QString menuItemJs(const QList<MenuEntry> &entries)
{
    QString text = QStringLiteral("var myMenu = new Array();") + kCrLf;
    // k is the index in myMenu. E names the current level-2 array, starting at menu20, and F is
    // the index in it. G names the current level-3 array, starting at menu40, and j is the index
    // in it.
    int k = 0, E = 20, F = 0, G = 40, j = 0;
    bool parentMet = false;
    const auto holds = [&text](const QString &array, int index) {
        return text.contains(array + u'[' + QString::number(index) + u']');
    };
    const auto declare = [&text](const QString &array) {
        const QString line = QStringLiteral("var ") + array + QStringLiteral(" = new Array();");
        if (!text.contains(line))
            text += line + kCrLf;
    };
    for (int i = 0; i < entries.size(); ++i) {
        const MenuEntry &e = entries[i];
        const QString link = withPageExtension(e.link);
        const bool parent = menuEntryIsParent(entries, i);
        switch (menuEntryLevel(e.caption)) {
        case 1:
            // After each entry, k points at the separator just written, so this step moves past
            // it. Tracing two level-1 entries gives the entries at myMenu[0] and [2] and the
            // separators at [1] and [3].
            if (holds(QStringLiteral("myMenu"), k))
                ++k;
            if (parent) {
                // The first parent uses menu20. Each later parent moves on to the next array and
                // restarts F at 0.
                if (parentMet) {
                    ++E;
                    F = 0;
                }
                parentMet = true;
                text += entryLine(QStringLiteral("myMenu"), k, QStringLiteral("M"), e.caption, e.toolTip,
                                  QStringLiteral("menu") + QString::number(E));
            } else {
                text += entryLine(QStringLiteral("myMenu"), k, QStringLiteral("L"), e.caption, e.toolTip, link);
            }
            ++k;
            text += entryLine(QStringLiteral("myMenu"), k, QStringLiteral("S"), {}, {}, {});
            break;
        case 2: {
            const QString array = QStringLiteral("menu") + QString::number(E);
            declare(array);
            if (holds(array, F))
                ++F;
            const QString caption = menuCaptionText(e.caption);
            if (parent) {
                // Once the current level-3 array holds something at j, that is, after a run of
                // level-3 entries, the next level-2 parent gets a fresh array.
                if (holds(QStringLiteral("menu") + QString::number(G), j))
                    ++G;
                text += entryLine(array, F, QStringLiteral("M"), caption, e.toolTip, QStringLiteral("menu") + QString::number(G));
            } else {
                text += entryLine(array, F, QStringLiteral("L"), caption, e.toolTip, link);
            }
            ++F;
            text += entryLine(array, F, QStringLiteral("S"), {}, {}, {});
            break;
        }
        default: {
            // j goes on after a level-3 entry and restarts at 0 after any other level. mid(8)
            // below drops the eight leading dots.
            if (i > 0 && menuEntryLevel(entries[i - 1].caption) == 3)
                ++j;
            else
                j = 0;
            const QString array = QStringLiteral("menu") + QString::number(G);
            declare(array);
            text += entryLine(array, j, QStringLiteral("L"), e.caption.mid(8), e.toolTip, link);
            ++j;
            text += entryLine(array, j, QStringLiteral("S"), {}, {}, {}, true);
            break;
        }
        }
    }
    return text;
}

QString buildMenuMissingKey(const QString &script)
{
    // Each of the first four keys needs a ";" after it and its comment after that. The answer is
    // the first key that fails, or empty when all four pass.
    for (int i = 0; i < 4; ++i) {
        const QString &key = kBuildMenuKeys[i];
        const qsizetype at = script.indexOf(key);
        const qsizetype semicolon = at < 0 ? -1 : script.indexOf(u';', at);
        if (semicolon < 0 || script.indexOf(commentOf(i), semicolon) < 0)
            return key;
    }
    return {};
}

QString setBuildMenuColours(const QString &script, const MenuColours &colours)
{
    // Keys 2 and 3 both take the top-line colour.
    const QString *fields[4][2] = {{&colours.normal, &colours.normalNumber},
                                  {&colours.highlighted, &colours.highlightedNumber},
                                  {&colours.topLine, &colours.topLineNumber},
                                  {&colours.topLine, &colours.topLineNumber}};
    QString out = script;
    for (int i = 0; i < 4; ++i) {
        const QString &key = kBuildMenuKeys[i];
        const QString &html = *fields[i][0];
        const QString &number = *fields[i][1];
        // An empty number leaves that declaration untouched.
        if (number.isEmpty())
            continue;
        const qsizetype at = out.indexOf(key);
        const qsizetype semicolon = at < 0 ? -1 : out.indexOf(u';', at);
        const qsizetype comment = semicolon < 0 ? -1 : out.indexOf(commentOf(i), semicolon);
        if (comment < 0)
            continue; // checked before anything is written
        const QString declaration = out.mid(at, semicolon - at);
        const QString tail = out.mid(semicolon, comment - semicolon);
        const QString written = key + u'"' + html + u'"';
        // Both replacements are by text, so every identical declaration changes. Traced with a key
        // K: K"#000000"; //0 // menu becomes K"#FF0000"; //255 // menu when the colour is #FF0000
        // and the number is 255.
        out.replace(declaration, written);
        out.replace(written + tail, written + QStringLiteral("; //") + number + u' ');
    }
    return out;
}

// Rewrites one rule's colour and the number kept after it as "//N". "//" is no
// comment in CSS, so an empty block follows it: the stray text then forms a rule
// of its own that browsers drop, instead of swallowing the next rule. A number
// (and block) left by an earlier write is replaced, not stacked.
static void setCssColour(QString &css, const QString &key, const QString &end, const QString &colour, const QString &number)
{
    const qsizetype at = css.indexOf(key);
    if (at < 0)
        return;
    const qsizetype close = css.indexOf(end, at + key.size());
    if (close < 0)
        return;
    qsizetype tail = close + end.size();
    // Matches a " //N {} " tail left right after the rule's end by an earlier write, so that tail
    // is replaced rather than added to.
    static const QRegularExpression oldNumber(QStringLiteral(" *//\\d* *(\\{\\} *)?"));
    const QRegularExpressionMatch m =
        oldNumber.match(css, tail, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (m.hasMatch())
        tail += m.capturedLength();
    // For example, the result is key + "#FF0000" + end + " //255 {} ".
    css.replace(at, tail - at, key + colour + end + QStringLiteral(" //") + number + QStringLiteral(" {} "));
}

QString setMenuCssColours(const QString &css, const MenuColours &colours)
{
    QString out = css;
    const QString hoverEnd = QStringLiteral("; font-size: 8pt}");
    // A missing text rule is appended with black before any colour is set; the hover rule is
    // appended too when it or its end is missing.
    if (!out.contains(kMenuCssText))
        out += kCrLf + kMenuCssText + QStringLiteral("#000000}") + kCrLf;
    if (!out.contains(kMenuCssHover) || between(out, kMenuCssHover, hoverEnd).isNull())
        out += kCrLf + kMenuCssHover + QStringLiteral("#000000") + hoverEnd + kCrLf;
    if (!colours.textNumber.isEmpty())
        setCssColour(out, kMenuCssText, QStringLiteral("}"), colours.text, colours.textNumber);
    if (!colours.textHighlightedNumber.isEmpty())
        setCssColour(out, kMenuCssHover, hoverEnd, colours.textHighlighted, colours.textHighlightedNumber);
    return out;
}

MenuColours readMenuColours(const QString &script, const QString &css)
{
    MenuColours c;
    // Only the first three keys are read, since key 3 is written with the same top-line values as
    // key 2.
    QString *fields[3][2] = {{&c.normal, &c.normalNumber}, {&c.highlighted, &c.highlightedNumber}, {&c.topLine, &c.topLineNumber}};
    for (int i = 0; i < 3; ++i) {
        // The "var " prefix makes the match a declaration only.
        const QString key = QStringLiteral("var ") + kBuildMenuKeys[i];
        *fields[i][0] = between(script, key + u'"', QStringLiteral("\""));
        *fields[i][1] = numberAfter(script, key, QStringLiteral("; //"));
    }
    c.text = between(css, kMenuCssText, QStringLiteral("}"));
    c.textNumber = numberAfter(css, kMenuCssText, QStringLiteral("} //"));
    // The hover colour runs up to the first ";" after its key.
    c.textHighlighted = between(css, kMenuCssHover, QStringLiteral(";"));
    c.textHighlightedNumber = numberAfter(css, kMenuCssHover, QStringLiteral("} //"));
    return c;
}

bool hasMenuHook(const QString &html)
{
    // The onload call marks a page that has already been hooked.
    return html.contains(QStringLiteral("buildMenu('myMenu')"));
}

QString hookMenuScripts(const QString &html)
{
    const QString hook = QStringLiteral("<link href=\"media\\img\\vant.css\" rel=\"stylesheet\" type=\"text/css\">\r\n"
                                        "<script language=\"javascript\" src=\"media\\img\\buildmenu.js\"></script>\r\n"
                                        "<script language=\"javascript\" src=\"media\\img\\menuitem.js\"></script>\r\n"
                                        "<BODY onload=\"buildMenu('myMenu')\"");
    QString out = html;
    // The spellings are tried in order, and only the first one found is hooked, at each place it
    // appears.
    for (const char *body : {"<BODY", "<Body", "<body"}) {
        // What was put in is not searched again.
        QString next;
        qsizetype from = 0;
        const QString tag = QLatin1String(body);
        for (qsizetype at = out.indexOf(tag); at >= 0; at = out.indexOf(tag, from)) {
            next += QStringView(out).mid(from, at - from);
            next += hook;
            // The old tag is dropped. The hook ends with its own <BODY onload=..., and whatever
            // followed the old tag (attributes, ">") comes after it.
            from = at + tag.size();
        }
        next += QStringView(out).mid(from);
        out = next;
        if (out != html)
            break;
    }
    return out;
}

QString menuHolderPicture(const QString &zIndex)
{
    // The z-index is put in as given, with no check.
    return QStringLiteral("<IMG id=menuHolder style=\"Z-INDEX: ") + zIndex
        + QStringLiteral("; LEFT: 10px; POSITION: absolute; TOP: 10px\" src=\"media/img/menuvert.gif\">");
}

} // namespace veld
