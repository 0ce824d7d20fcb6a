/*
 * Builds a link around text or a picture and writes an element into the open page right after its
 * BODY tag. The two builders only fill templates and cannot fail. copyLinkPicture and
 * writeElementIntoOpenPage are the steps that can fail, and each reports it through an empty or
 * false result.
 */
#include "elements/link_elements.h"

#include "common/markup_escape.h"
#include "common/media_copy.h"
#include "editor/template_boxes.h"
#include "elements/geometry_commands.h"
#include "elements/picture_check.h"
#include "elements/repeated_elements.h"
#include "platform/ui/ui_services.h"

namespace veld {

QString textLinkElement(const QString &textTemplate, const QString &opening, const QString &linkText)
{
    QString element = textTemplate;
    // Every "Insert Text" in the template is replaced; the link text is escaped, so any markup in
    // it shows as text.
    return element.replace(QStringLiteral("Insert Text"), opening + u'>' + escapeHtmlText(linkText) + QStringLiteral("</A>"));
}

QString pictureLinkElement(const QString &opening, const QString &picturePath, const QString &zIndex,
                             const QString &left, const QString &top)
{
    QString picture = TAG_IMG;
    // Each replace needs the template's exact text, such as "LEFT: 238px"; with the default 238
    // and 108 the position stays as the template has it.
    picture.replace(QStringLiteral("LEFT: 238px"), QStringLiteral("LEFT: ") + left + QStringLiteral("px"));
    picture.replace(QStringLiteral("TOP: 108px"), QStringLiteral("TOP: ") + top + QStringLiteral("px"));
    picture.replace(QStringLiteral("Z-INDEX: 100"), QStringLiteral("Z-INDEX: ") + zIndex);
    picture.replace(kTagImgDummyPath, escapeHtmlAttribute(picturePath));
    return opening + u'>' + picture + QStringLiteral("</A>");
}

QString copyLinkPicture(const QString &picturePath)
{
    const QString problem = pictureFileProblem(picturePath);
    if (!problem.isEmpty()) {
        MsgBox(problem, mb::OKOnly | mb::Exclamation);
        return {};
    }
    return Copy_Media_Into_Site(picturePath);
}

bool writeElementIntoOpenPage(const QString &pageText, const QString &element)
{
    QString text = pageText;
    // Only these two spellings are raised to "<BODY" before insertAfterBody searches; other
    // spellings such as "<bODY" stay as written.
    text.replace(QStringLiteral("<body"), QStringLiteral("<BODY"));
    text.replace(QStringLiteral("<Body"), QStringLiteral("<BODY"));
    const QString changed = insertAfterBody(text, element);
    if (changed.isEmpty())
        return false;
    return Rewrite_Open_Page(changed);
}

} // namespace veld
