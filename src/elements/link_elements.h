#pragma once

#include <QString>

// What the e-mail and download links share: the link around a text or a
// picture, and the page-file write that puts it right after the BODY tag.
namespace veld {

// The text template with its words "Insert Text" made the link: the opening,
// ">", the link text as page text, "</A>" (the template's dots stay behind).
QString textLinkElement(const QString &textTemplate, const QString &opening, const QString &linkText);

// The opening, ">", the picture template with the picture's path and the
// z-index, "</A>".
QString pictureLinkElement(const QString &opening, const QString &picturePath, const QString &zIndex,
                             const QString &left = QStringLiteral("238"), const QString &top = QStringLiteral("108"));

// Checks a picture and copies it into the website; its path there, or "" after
// telling the user why not.
QString copyLinkPicture(const QString &picturePath);

// Puts the element after the BODY tag of the page text and rewrites the open
// page with it. False when the text holds no BODY tag (nothing written, nothing
// said) or the write failed (told).
bool writeElementIntoOpenPage(const QString &pageText, const QString &element);

} // namespace veld
