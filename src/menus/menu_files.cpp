/*
 * Builds a website's menu files from templates: the style sheet vant.css with the chosen colours,
 * font and height, menu_items.js with the button and sub-item lines, and reference.js, one "name =
 * value" line per dialog setting. Get_Setting_Value and menuTextFromFile read reference.js back.
 * stageMenuFiles reads every template and encodes every output before staging anything, and skips
 * files whose bytes are unchanged; writeMenuFiles stages and commits on its own. Texts enter the
 * JavaScript files through menuTextForFile, which menuTextFromFile reverses.
 */
#include "menus/menu_files.h"

#include "common/element_ids.h"
#include "common/markup_escape.h"
#include "common/page_title.h"
#include "platform/files/file_error.h"
#include "platform/surface/page_writer.h"
#include "platform/files/install_root.h"
#include "platform/files/staged_files.h"
#include "platform/files/ansi_text.h"
#include "platform/files/win_files.h"

#include <QRegularExpression>

namespace veld {

namespace {

// Line ending of reference.js and of every file's end; Get_Setting_Value stops a value at it.
const QString kCrLf = QStringLiteral("\r\n");

bool isAnsi(QChar c)
{
    // Round trip through the code page: a character counts only if it comes back unchanged.
    return files::decodeAnsi(files::encodeAnsi(QString(c))) == QString(c);
}

// A picture's file name in a url() of the style sheet: a character outside
// the code page as its UTF-8 bytes %-escaped, which the browser reads back.
QString cssFileName(const QString &path)
{
    // Only the name after the last backslash is used. A character the code page lacks, such as ★
    // in a Western one, becomes %E2%98%85.
    const QString name = Text_After_Last(path, QStringLiteral("\\"));
    QString out;
    for (const QChar c : name) {
        if (isAnsi(c))
            out += c;
        else
            out += QString::fromLatin1(QString(c).toUtf8().toPercentEncoding());
    }
    return out;
}

QString number(qint64 n)
{
    return QString::number(n);
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A font name or size as it may stand in a style rule: nothing that could end
// the declaration or the rule.
QString cssWord(QString text)
{
    // "Arial; }" becomes "Arial", and "url(x)" becomes "urlx".
    static const QRegularExpression unsafe(QStringLiteral("[;{}<>\"'\\\\:()\\r\\n]"));
    return text.remove(unsafe).trimmed();
}

// Whether the file at path holds exactly these bytes (false when it cannot be read).
bool holdsAlready(const QString &path, const QByteArray &bytes)
{
    try {
        // Sizes are compared first, so a file of another length is never read.
        return files::fileExists(path) && files::fileSize(path) == bytes.size() && files::readAllBytes(path) == bytes;
    } catch (const FileError &) {
        return false;
    }
}

} // namespace

const QStringList &menuSystemFiles()
{
    // Templates copied into the site's media\img; stageMenuFiles plans them in this order.
    static const QStringList names{
        QStringLiteral("vant.css"),          QStringLiteral("java_file_ie.js"),
        QStringLiteral("java_file_fire.js"), QStringLiteral("menu_items.js"),
        QStringLiteral("java_file_opera.js"), QStringLiteral("spacer.gif"),
        QStringLiteral("cascade-menu.jpg"),
    };
    return names;
}

QString menuSystemFile(const QString &name)
{
    return Vantomar_System + QStringLiteral("media\\img\\") + name;
}

QString Get_Setting_Value(const QString &text, const QString &key)
{
    qsizetype at = 0;
    for (;;) {
        // The key counts only at the start of the text or of a line; a hit in mid-line is skipped
        // by moving one character on.
        at = text.indexOf(key, at);
        if (at < 0)
            return {};
        if (at == 0 || text.at(at - 1) == u'\n')
            break;
        ++at;
    }
    const qsizetype from = at + key.size();
    const qsizetype end = text.indexOf(kCrLf, from);
    // The value runs to the CRLF or the end, with any stray "\r" removed. For
    // "a\r\ntxtFontStile.Text = Italic\r\n" and that key it is "Italic".
    QString value = end < 0 ? text.mid(from) : text.mid(from, end - from);
    return value.remove(u'\r');
}

QString menuTextForFile(const QString &text)
{
    return escapeOutsideCodePage(escapeJsString(text), [](QChar c) {
        return QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    });
}

QString menuTextFromFile(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash as the last character is kept as itself.
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar e = text.at(++i);
        if (e == u'r') {
            out += u'\r';
        } else if (e == u'n') {
            out += u'\n';
        } else if (e == u'u' && i + 4 < text.size()) {
            bool ok = false;
            const ushort code = text.mid(i + 1, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 4;
            } else {
                // Invalid hex keeps only the "u", and the four characters are then copied as they
                // are.
                out += e;
            }
        } else {
            out += e;
        }
    }
    return out;
}

QString menuItemBlock(const std::array<MenuButton, 8> &buttons)
{
    const QString cr = QStringLiteral("\r");
    QString block;
    for (int n = 0; n < 8; ++n) {
        const MenuButton &b = buttons[n];
        // Empty buttons are skipped, but n keeps each button's own slot, so a caption in slot 3 is
        // always item3.
        if (b.caption.isEmpty())
            continue;
        const QString k = QString::number(n);
        // Nine units per character plus 30: "Home" gives 66. Both branches of the document.all
        // test below write the same width.
        const QString width = QString::number(b.caption.size() * 9 + 30);
        block += QStringLiteral("this.item") + k + QStringLiteral(" = '") + menuTextForFile(b.caption)
            + QStringLiteral("';") + cr;
        block += QStringLiteral("this.url") + k + QStringLiteral(" = '")
            + (b.subItems.isEmpty() ? menuTextForFile(b.link) : QString()) + QStringLiteral("';") + cr;
        block += QStringLiteral("if (document.all)") + cr;
        block += QStringLiteral("this.menu_width_item") + k + QStringLiteral(" = ") + width + u';' + cr;
        block += QStringLiteral("else") + cr;
        block += QStringLiteral("this.menu_width_item") + k + QStringLiteral(" = ") + width + u';' + cr;
        if (b.subItems.isEmpty())
            continue;
        // The sub menu is ten units per character of its longest caption and never narrower than
        // 80: a longest caption of 12 gives 120.
        qsizetype longest = 8;
        for (const MenuSubItem &sub : b.subItems)
            longest = qMax(longest, sub.caption.size());
        block += QStringLiteral("//Sub Menu ") + k + cr;
        block += QStringLiteral("this.menu_xy") + k + QStringLiteral(" = '-'+this.menu_width_item") + k
            + QStringLiteral("+',21';") + cr;
        block += QStringLiteral("this.menu_width") + k + QStringLiteral(" = ") + QString::number(longest * 10)
            + u';' + cr;
        for (int i = 0; i < b.subItems.size(); ++i) {
            const QString ki = k + u'_' + QString::number(i);
            block += QStringLiteral("this.item") + ki + QStringLiteral(" = '")
                + menuTextForFile(b.subItems[i].caption) + QStringLiteral("';") + cr;
            block += QStringLiteral("this.url") + ki + QStringLiteral(" = '") + menuTextForFile(b.subItems[i].link)
                + QStringLiteral("';") + cr;
        }
    }
    return block;
}

QString menuItemsScript(const QString &templ, const QString &block)
{
    const qsizetype at = templ.indexOf(kMenuItemsMarker);
    if (at < 0)
        return templ;
    // The block goes right after the marker, behind two CRLFs; a template with no marker is
    // returned unchanged.
    return templ.left(at + kMenuItemsMarker.size()) + kCrLf + kCrLf + block
        + templ.mid(at + kMenuItemsMarker.size());
}

namespace {

// The colour as a style value: a transparent slot, the HTML text when it is a
// colour, else the colour number (red in the low byte; a negative number is the
// system button face).
QString cssColour(const MenuColour &c, bool transparent)
{
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (transparent)
        return QStringLiteral("transparent");
    // "&" turns into "#", so "&00FF00" passes the check as "#00FF00".
    const QString html = QString(c.html).replace(u'&', u'#').trimmed();
    if (hex.match(html).hasMatch())
        return html;
    if (c.backColor < 0)
        return QStringLiteral("ButtonFace");
    // Red is in the low byte: backColor 255 gives "#FF0000".
    const qint64 v = c.backColor;
    return QStringLiteral("#%1%2%3")
        .arg(v & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((v >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((v >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace

QString withoutButtonPictureSlots(QString css)
{
    // No picture of that name exists: a page would ask for it in vain.
    for (const char *slot : {"url(Immagine1)", "url(Immagine2)"})
        css.replace(QLatin1String(slot), QStringLiteral("none"));
    return css;
}

QString fillVantCss(QString css, const MenuSettings &s, int height)
{
    // Every "20px" in the template becomes the height, so 24 gives "24px".
    css.replace(QStringLiteral("20px"), QString::number(height) + QStringLiteral("px"));
    if (!s.withoutImages) {
        css.replace(QStringLiteral("Immagine1"), cssFileName(s.picLocal1));
        css.replace(QStringLiteral("Immagine2"), cssFileName(s.picLocal2));
    }
    // With pictures both names were replaced above, so slots remain only when withoutImages is
    // set.
    css = withoutButtonPictureSlots(css);
    const QString N = cssColour(s.normal, s.normalTransparent);
    const QString H = cssColour(s.highlighted, s.highlightedTransparent);
    const QString T = cssColour(s.textColour, false);
    const QString A = cssColour(s.textHighlighted, false);
    const QString B = cssColour(s.dividers, s.dividersTransparent);
    const QString M = cssColour(s.dividers1, s.dividers1Transparent);
    // Each pattern carries the text around its number so that, for example, "BACKGROUND-COLOR: 1"
    // is not matched inside "BACKGROUND-COLOR: 10".
    const std::pair<const char *, QString> fills[] = {
        {"BACKGROUND-COLOR: 1; TEXT-ALIGN: center", QStringLiteral("BACKGROUND-COLOR: ") + N + QStringLiteral("; TEXT-ALIGN: center")},
        {"BACKGROUND-COLOR: 2", QStringLiteral("BACKGROUND-COLOR: ") + N},
        {"BACKGROUND-COLOR: 4; TEXT-ALIGN: center", QStringLiteral("BACKGROUND-COLOR: ") + H + QStringLiteral("; TEXT-ALIGN: center")},
        {"BACKGROUND-COLOR: 5;", QStringLiteral("BACKGROUND-COLOR: ") + H + u';'},
        {"COLOR: 6;", QStringLiteral("COLOR: ") + T + u';'},
        {"; COLOR: 7;", QStringLiteral("; COLOR: ") + T + u';'},
        {"COLOR: 8;", QStringLiteral("COLOR: ") + A + u';'},
        {"COLOR: 9;", QStringLiteral("COLOR: ") + A + u';'},
        {"no-repeat; BACKGROUND-COLOR: 10", QStringLiteral("no-repeat; BACKGROUND-COLOR: ") + B},
        {"FONT-FAMILY: Verdana; BACKGROUND-COLOR: 10", QStringLiteral("FONT-FAMILY: Verdana; BACKGROUND-COLOR: ") + B},
        {"BORDER-BOTTOM-COLOR: 11", QStringLiteral("BORDER-BOTTOM-COLOR: ") + M},
        {"BORDER-TOP-COLOR: 11", QStringLiteral("BORDER-TOP-COLOR: ") + M},
        {"BORDER-RIGHT-COLOR: 11", QStringLiteral("BORDER-RIGHT-COLOR: ") + M},
        {"BORDER-LEFT-COLOR: 11", QStringLiteral("BORDER-LEFT-COLOR: ") + M},
    };
    for (const auto &[what, with] : fills)
        css.replace(QLatin1String(what), with);
    // "Bold Italic" also contains "Bold" and keeps the bold weight.
    if (!s.fontStyle.contains(QStringLiteral("Bold")))
        css.replace(QStringLiteral("FONT-WEIGHT: bold"), QStringLiteral("FONT-WEIGHT: "));
    // Transparent second dividers drop the solid border styles, leaving no visible border lines.
    if (s.dividers1Transparent) {
        for (const char *style : {"BORDER-TOP-STYLE: solid;", "BORDER-RIGHT-STYLE: solid;", "BORDER-LEFT-STYLE: solid;",
                                  "BORDER-BOTTOM-STYLE: solid"})
            css.remove(QLatin1String(style));
    }
    // Must follow the fills, whose pattern still contains "Verdana". A name left empty by cssWord
    // keeps Verdana, and an empty size keeps 11.
    const QString font = cssWord(s.fontName);
    if (!font.isEmpty())
        css.replace(QStringLiteral("FONT-FAMILY: Verdana"), QStringLiteral("FONT-FAMILY: ") + font);
    const QString size = cssWord(s.fontSize);
    if (!size.isEmpty())
        css.replace(QStringLiteral("FONT-SIZE: 11"), QStringLiteral("FONT-SIZE: ") + size);
    return css;
}

QString referenceJsText(const MenuSettings &s)
{
    QStringList lines;
    // Three lines per colour. numberFirst, set only for the normal colour, swaps which text box
    // gets the number and which gets the HTML text.
    const auto colour = [&](const char *box, const char *first, const char *second, const MenuColour &c,
                            bool numberFirst) {
        lines << QLatin1String(box) + QStringLiteral(".BackColor = ") + number(c.backColor);
        lines << QLatin1String(first) + QStringLiteral(".Text = ") + (numberFirst ? c.number : c.html);
        lines << QLatin1String(second) + QStringLiteral(".Text = ") + (numberFirst ? c.html : c.number);
    };
    colour("pNormal", "txtNormalCB", "txtNormal", s.normal, true);
    colour("pHighlighted", "txtHighlighted", "txtHighlightedCB", s.highlighted, false);
    colour("pTextColor", "txtTextColor", "txtTextColorCB", s.textColour, false);
    colour("pTextHighlighted", "txtTextHighlighted", "txtTextHighlightedCB", s.textHighlighted, false);
    colour("pDividers", "txtDividers", "txtDividersCB", s.dividers, false);
    colour("pDividers1", "txtDividers1", "txtDividers1CB", s.dividers1, false);
    lines << QStringLiteral("chkDividers1Trasp.Value = ") + flag(s.dividers1Transparent);
    lines << QStringLiteral("chkDividersTrasp.Value = ") + flag(s.dividersTransparent);
    lines << QStringLiteral("chkHighlightedTrasp.Value = ") + flag(s.highlightedTransparent);
    lines << QStringLiteral("chkNormalTrasp.Value = ") + flag(s.normalTransparent);
    lines << QString();
    for (int n = 0; n < 8; ++n)
        lines << QStringLiteral("txtVoce%1.Text = ").arg(n + 1) + menuTextForFile(s.buttons[n].caption);
    lines << QString();
    for (int n = 0; n < 8; ++n) {
        const MenuButton &b = s.buttons[n];
        const bool own = !b.caption.isEmpty() && b.subItems.isEmpty();
        // A link line is empty for a button without a caption or with sub-items, matching the
        // empty url in menuItemBlock.
        lines << QStringLiteral("txtLink%1.Text = ").arg(n + 1) + (own ? menuTextForFile(b.link) : QString());
    }
    lines << QStringLiteral("txtHeight.Text = ") + s.height;
    lines << QString();
    for (int n = 0; n < 8; ++n) {
        const QList<MenuSubItem> &subs = s.buttons[n].subItems;
        for (int i = 0; i < subs.size(); ++i)
            lines << QStringLiteral("List%1_%2 = ").arg(n + 1).arg(i) + menuTextForFile(subs[i].link);
        for (int i = 0; i < subs.size(); ++i)
            lines << QStringLiteral("lstSottoVoce%1_%2 = ").arg(n + 1).arg(i) + menuTextForFile(subs[i].caption);
    }
    lines << QString();
    lines << QStringLiteral("txtFontName.Text = ") + s.fontName;
    lines << QStringLiteral("txtFontSize.Text = ") + s.fontSize;
    lines << QStringLiteral("txtFontStile.Text = ") + s.fontStyle;
    lines << QString();
    lines << QStringLiteral("sPicLocal1 = ") + surface::withReferencesOutsideCodePage(s.picLocal1);
    lines << QStringLiteral("sPicLocal2 = ") + surface::withReferencesOutsideCodePage(s.picLocal2);
    lines << QStringLiteral("Check1.Value = ") + flag(s.withoutImages);
    // Joined with CRLF, so each key starts a line, as Get_Setting_Value requires.
    return lines.join(kCrLf);
}

void stageMenuFiles(files::StagedFiles &staged, const QString &siteFolder, const MenuSettings &s, int height)
{
    const QString media = files::withBackslash(siteFolder) + QStringLiteral("media\\");
    const QString img = media + QStringLiteral("img\\");
    // Every template is read, and every text encoded, before anything is staged.
    QList<std::pair<QString, QByteArray>> plan;
    for (const QString &name : menuSystemFiles()) {
        // A template that cannot be read throws before anything is staged. Only vant.css and
        // menu_items.js are filled in; the others are copied byte for byte.
        QByteArray bytes = files::readAllBytes(menuSystemFile(name));
        if (name == QStringLiteral("vant.css"))
            bytes = files::encodeAnsiWhole(fillVantCss(files::decodeAnsi(bytes), s, height) + kCrLf, img + name);
        else if (name == QStringLiteral("menu_items.js"))
            bytes = files::encodeAnsiWhole(menuItemsScript(files::decodeAnsi(bytes), menuItemBlock(s.buttons)) + kCrLf, img + name);
        plan.append({img + name, bytes});
    }
    const QString reference = img + QStringLiteral("reference.js");
    plan.append({reference, files::encodeAnsiWhole(referenceJsText(s) + kCrLf, reference)});
    // The folders are staged before the files that go into them.
    staged.makeFolder(media);
    staged.makeFolder(img);
    for (const auto &[path, bytes] : plan) {
        // A file that holds these bytes already keeps its date: Update
        // Website sends what has a new one.
        if (holdsAlready(path, bytes))
            continue;
        staged.write(path, bytes);
    }
}

void writeMenuFiles(const QString &siteFolder, const MenuSettings &s, int height)
{
    // Used when the menu files are written without a page pass; menuOnEveryPage hands its
    // StagedFiles to the pass instead.
    files::StagedFiles staged;
    stageMenuFiles(staged, siteFolder, s, height);
    staged.commit();
}

} // namespace veld
