/*
 * Builds the HTML snippets the editor inserts for buttons, rollover pictures, interactive areas
 * and the print button. Links and picture paths are escaped for attributes and JavaScript through
 * the markup_escape helpers. Elements start at fixed placeholder positions with fixed z-indexes.
 * The file also turns file names into site-relative paths and display names. It asks the main form
 * for a link target, passing the request and the answer through the shared sRisultato globals.
 */
#include "elements/element_snippets.h"

#include "common/markup_escape.h"
#include "common/element_ids.h"
#include "common/shared_state.h"
#include "editor/main_form.h"

namespace veld {

namespace {

QString attr(const QString &s)
{
    return escapeHtmlAttribute(s);
}

QString js(const QString &s)
{
    return escapeJsInAttribute(s);
}

// The rollover pair of an anchor: the element shows `over` under the pointer and
// `out` again when it leaves.
QString rollover(const QString &name, const QString &over, const QString &out)
{
    // The text ends by closing the anchor's open tag, so it must follow the anchor's other
    // attributes and precede its content.
    return QStringLiteral("onmouseover=\"document.") + name + QStringLiteral(".src='") + js(over)
        + QStringLiteral("'\" onmouseout=\"document.") + name + QStringLiteral(".src='") + js(out)
        + QStringLiteral("'\">");
}

// The picture a rollover names. Its name follows its src: the published copy
// rebuilds such a picture from its src on, and the rollover needs the name.
QString rolloverPicture(const QString &name, const QString &src)
{
    // The tag is left open: callers append their style attribute and the closing ">".
    return QStringLiteral("<img border=0 src=\"") + attr(src) + QStringLiteral("\" name=\"") + name
        + QStringLiteral("\"");
}

} // namespace

QString signedNumberText(int n)
{
    // Non-negative numbers get a leading blank and negative ones carry their minus sign instead: 5
    // gives " 5", -3 gives "-3", so "width:" + " 120" + "px" reads "width: 120px".
    return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n);
}

QString buttonWithNamePicture(const QString &name, const QString &normal)
{
    // The picture sits at z-index 899, just under the z-index 900 caption layer of
    // buttonWithNameText at the same placeholder spot.
    return QStringLiteral("<img border=0 name=\"") + name
        + QStringLiteral("\" style=\"position:absolute; left:100; top:100; z-index:899\"src=\"")
        + attr(normal) + QStringLiteral("\">");
}

QString buttonWithNameText(const QString &name, const QString &normal, const QString &active,
                              const QString &link, const QString &caption, int W, int H,
                              bool hypertext)
{
    // The argument tail shared by both Cambia_Imm calls, giving e.g.
    // Cambia_Imm('normal.gif','document.B1','document.B1').
    const QString ref = QStringLiteral("','document.") + name + QStringLiteral("','document.") + name
        + QStringLiteral("')\"");
    QString out = QStringLiteral("<div align=center style=\"position:absolute; left:100; top:100; width:")
        + signedNumberText(W) + QStringLiteral("px; height:") + signedNumberText(H)
        + QStringLiteral("px; z-index:900\">");
    // A button taller than 30 pixels gets a line break that pushes its caption down.
    if (H > 30)
        out += QStringLiteral("<br>");
    // Without hypertext the link underline is turned off.
    out += hypertext ? QStringLiteral("<a href=\"") : QStringLiteral("<a style='text-decoration: none;' href=\"");
    out += attr(link) + QStringLiteral("\" onMouseOut=\"Cambia_Imm('") + js(normal) + ref
        + QStringLiteral(" onMouseOver=\"Cambia_Imm('") + js(active) + ref
        + QStringLiteral("><FONT COLOR=#9A9A9A FACE=ARIAL SIZE=2><STRONG>") + escapeHtmlText(caption)
        + QStringLiteral("</STRONG></FONT></a></div>");
    return out;
}

QString buttonWithoutName(const QString &name, const QString &normal, const QString &active,
                            const QString &link, int W, int H)
{
    // The picture is drawn 4 pixels smaller each way than the button, e.g. W 100 gives width "
    // 96".
    return QStringLiteral("<a href=\"") + attr(link) + QStringLiteral("\" ") + rollover(name, active, normal)
        + QStringLiteral("<img border=0 name=\"") + name + QStringLiteral("\" src=\"") + attr(normal)
        + QStringLiteral("\" style=\"position: absolute; left: 100; top: 100; z-index: 1010; width: ")
        + signedNumberText(W - 4) + QStringLiteral("; height: ") + signedNumberText(H - 4)
        + QStringLiteral("\"></a><p>");
}

const QString kPrintButtonHtml = QStringLiteral(
    "<a href=\"Javascript:window.print();\" "
    "onmouseover=\"document.Tasto_Stampa.src='media\\img\\printon.gif'\" "
    "onmouseout=\"document.Tasto_Stampa .src='media\\img\\print.gif'\">"
    "<img border=0 name=\"Tasto_Stampa\" src=\"media\\img\\print.gif\" "
    "style=\"position: absolute; left: 100; top: 100; z-index: 1010;\"></a><p>");

QString interactiveArea(const QString &name, const QString &normal, const QString &active,
                         const QString &link)
{
    // The area has a fixed 149 by 110 size at the 10,10 placeholder.
    return QStringLiteral("<a href=\"") + attr(link) + QStringLiteral("\" ") + rollover(name, active, normal)
        + rolloverPicture(name, normal)
        + QStringLiteral(" style=\"position: absolute; left: 10; top: 10; z-index: 1010; width: 149; "
                         "height: 110\"></a><p>");
}

QString doubleImage(const QString &name, const QString &image1, const QString &image2)
{
    // The rollover runs without a link: the anchor has no href.
    return QStringLiteral("<a ") + rollover(name, image2, image1) + rolloverPicture(name, image1)
        + QStringLiteral(" style=\"position: absolute; left: 10; top: 10; z-index: 1010;\"></a><p>");
}

QString activeImage(const QString &name, const QString &image1, const QString &image2,
                     const QString &link)
{
    return QStringLiteral("<a href=\"") + attr(link) + QStringLiteral("\"") + rollover(name, image2, image1)
        + rolloverPicture(name, image1)
        + QStringLiteral(" style=\"position: absolute; left: 10; top: 10; z-index: 1010; \"></a><p>");
}

QString siteRelativePath(const QString &path)
{
    QString out = path;
    // Every occurrence of the site path is removed, then backslashes become slashes. With
    // sPercorsoSito "C:\site\", "C:\site\img\a.gif" becomes "img/a.gif". An empty site path only
    // converts the slashes.
    if (!sPercorsoSito.isEmpty())
        out.remove(sPercorsoSito);
    out.replace(u'\\', u'/');
    return out;
}

QString Page_Display_Name(const QString &fileName)
{
    QString out = fileName;
    // Example: "news_2_.htm" becomes "news".
    for (const char *code : {"_4_", "_2_", "_0_", "_y_", "_x_", ".htm"})
        out.remove(QString::fromLatin1(code));
    return out;
}

QString linkBoxName(const QString &fileName)
{
    QString out = fileName;
    // Unlike Page_Display_Name, "_1_" is removed while "_x_" and ".htm" stay, so "news_1_.htm"
    // gives "news.htm".
    for (const char *code : {"_1_", "_2_", "_y_", "_0_", "_4_"})
        out.remove(QString::fromLatin1(code));
    return out;
}

QString pickLinkTarget()
{
    // The request code is set and the answer slot cleared before the chooser runs. A chooser that
    // is missing, or that sets no answer, therefore yields an empty result.
    sRisultato = QStringLiteral("COLLEGA");
    sRisultato2.clear();
    if (hasMainForm() && mainForm().chooseLinkTarget)
        mainForm().chooseLinkTarget(QStringLiteral("Link to Page"));
    // An answer that Is_Link_Target_Valid rejects is treated as no choice.
    if (sRisultato2.isEmpty() || !Is_Link_Target_Valid(sRisultato2))
        return {};
    return sRisultato2;
}

QString pickLinkBoxName()
{
    const QString target = pickLinkTarget();
    // An empty target from a cancelled or invalid pick stays empty instead of passing through
    // linkBoxName.
    return target.isEmpty() ? QString() : linkBoxName(target);
}

} // namespace veld
