/*
 * Turns a page's cascade-menu placeholder picture into the menu's script block, sized and placed
 * from the placeholder's own style. Conv_MenuOrizzont reads the font style from the website's
 * settings file, puts common tags in upper case so that one spelling is enough for the searches,
 * finds the first SPAN (or else IMG) naming the picture, and fills the block's zero positions
 * through positionValue.
 */
#include "editor/neighbour_hooks.h"

#include "common/shared_state.h"
#include "common/text_pos.h"
#include "platform/files/win_files.h"

#include <array>

namespace veld {

namespace {

// The part of element from the first word up to the first end marker that
// occurs after it (the first kind in the list that occurs decides).
QString positionValue(const QString &element, const QString &word,
                      std::initializer_list<const char *> markers)
{
    const int at = txt::InStr(element, word);
    if (at == 0)
        return {};
    // The list order decides, not nearness: a later marker kind is tried only when no earlier kind
    // occurs anywhere after the word.
    for (const char *marker : markers) {
        const int end = txt::InStr(at + int(word.size()), element, QString::fromLatin1(marker));
        if (end != 0)
            return txt::Mid(element, at, end - at);
    }
    return {};
}

} // namespace

QString Conv_MenuOrizzont(const QString &s, bool bMuovi)
{
    // The settings come first: a missing file fails even without a placeholder.
    const QString settings = files::readAllText(sPercorsoSito + QStringLiteral("media\\img\\reference.js"));
    if (bMuovi)
        return {};
    QString fontStyle;
    const QString key = QStringLiteral("txtFontStile.Text = ");
    const int k = txt::InStr(settings, key);
    // The value runs from after the key to the end of its line; with no key, or no CRLF after it,
    // the style stays empty and the menu is not italic.
    const int eol = k ? txt::InStr(k, settings, QStringLiteral("\r\n")) : 0;
    if (eol != 0)
        fontStyle = txt::Mid(settings, k + int(key.size()), eol - k - int(key.size())).remove(u'\r');
    // Compared verbatim: "txtFontStile.Text = Bold Italic" makes the menu italic, while quotes or
    // spaces around the value do not.
    const bool italic = fontStyle == QStringLiteral("Italic") || fontStyle == QStringLiteral("Bold Italic");

    QString text = s;
    static const std::array<QPair<const char *, const char *>, 15> normal{{
        {"<img", "<IMG"}, {"<Img", "<IMG"}, {"<a", "<A"}, {"<body", "<BODY"}, {"<Body", "<BODY"},
        {"height:", "HEIGHT:"}, {"width:", "WIDTH:"}, {"height=", "HEIGHT="}, {"width=", "WIDTH="},
        {"<div", "<DIV"}, {"</div", "</DIV"}, {"<td", "<TD"}, {"<Span", "<SPAN"}, {"</Span", "</SPAN"},
        {"<span", "<SPAN"},
    }};
    // The replacements run over the whole page, so the returned text carries the upper-case tags
    // everywhere, not only in the menu element.
    for (const auto &n : normal)
        text.replace(QString::fromLatin1(n.first), QString::fromLatin1(n.second));
    text.replace(QStringLiteral("</span"), QStringLiteral("</SPAN"));

    const QString picture = QStringLiteral("cascade-menu.jpg");
    QString element;
    // Each SPAN is cut at the first "</SPAN>" (7 characters) after it; the first cut holding the
    // picture wins, and IMG tags are searched only when no SPAN matched.
    for (int at = txt::InStr(text, QStringLiteral("<SPAN")); at != 0 && element.isEmpty();
         at = txt::InStr(at + 1, text, QStringLiteral("<SPAN"))) {
        const int end = txt::InStr(at, text, QStringLiteral("</SPAN>"));
        if (end == 0)
            break;
        const QString candidate = txt::Mid(text, at, end + 7 - at);
        if (candidate.contains(picture))
            element = candidate;
    }
    for (int at = txt::InStr(text, QStringLiteral("<IMG")); at != 0 && element.isEmpty();
         at = txt::InStr(at + 1, text, QStringLiteral("<IMG"))) {
        const int end = txt::InStr(at, text, QStringLiteral(">"));
        if (end == 0)
            break;
        const QString candidate = txt::Mid(text, at, end + 1 - at);
        if (candidate.contains(picture))
            element = candidate;
    }
    if (element.isEmpty())
        return {};

    const QString script = QStringLiteral("<SCRIPT language=JavaScript>caricamy(0)</SCRIPT>");
    QString block = QStringLiteral(
        "  <LINK  href='media/img/vant.css' type=text/css rel=stylesheet></LINK>\r\n"
        "  <SCRIPT language=JavaScript1.2  src='media/img/menu_items.js'></SCRIPT>\r\n"
        "  <DIV>\r\n"
        "  <TABLE style=\"Z-INDEX: 0; LEFT: 0px; WIDTH: 0px; TOP: 0px; position: absolute; HEIGHT: 0px;\" "
        "cellSpacing=0 cellPadding=0 border=0>\r\n"
        "    <TR>\r\n"
        "      <TD>\r\n");
    block += QStringLiteral("        ")
        + (italic ? QStringLiteral("<EM>") + script + QStringLiteral("</EM>") : script)
        + QStringLiteral("\r\n");
    block += QStringLiteral("      </TD>\r\n    </TR>\r\n   </TABLE>\r\n   </DIV>\r\n");

    // An element holding "TOP: 120px;" gives "TOP: 120", which replaces "TOP: 0" so that the
    // block's own "px" follows: "TOP: 120px".
    const std::array<QPair<QString, QString>, 5> fills{{
        {QStringLiteral("TOP: 0"), positionValue(element, QStringLiteral("TOP"), {"px", ";", "\"", " "})},
        {QStringLiteral("LEFT: 0"), positionValue(element, QStringLiteral("LEFT"), {"px", ";", "\""})},
        {QStringLiteral("Z-INDEX: 0"), positionValue(element, QStringLiteral("Z-INDEX"), {";", "\"", ">"})},
        {QStringLiteral("WIDTH: 0"), positionValue(element, QStringLiteral("WIDTH"), {"px", " ", ";", "\""})},
        {QStringLiteral("HEIGHT: 0"), positionValue(element, QStringLiteral("HEIGHT"), {"px", " ", ";", "\""})},
    }};
    // A value that is not found leaves its zero in the block.
    for (const auto &slot : fills)
        if (!slot.second.isEmpty())
            block.replace(slot.first, slot.second);
    return text.replace(element, block);
}

} // namespace veld
