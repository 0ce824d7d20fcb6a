#pragma once

#include <QString>

// Text routines that find an element's tag in a page text by its current
// position, size or name and rewrite its position, size, caption or the page's
// background. They touch no file.
namespace veld {

// Whether text holds prefix + value followed directly by "px", ";", " ", ">" or
// a double quote (so "LEFT: 23" does not stand in "LEFT: 238px"). The position
// (0-based) of the first such match, -1 when none or when value is empty.
int findValueWithEnding(const QString &text, const QString &prefix, const QString &value);

// The style text of an element from the first word (e.g. "LEFT") up to, not
// including, the first "px" after it, else the first ";", else the first double
// quote; "" when the element text holds none of them after the word.
QString elementValueText(const QString &elementText, const QString &word);

// The position of an element in a page text. kind "IMG": the first IMG tag
// whose name attribute is name, or without a name the first that stands at
// oldLeft and oldTop. kind "SPAN": the first SPAN element holding "name=" +
// name (default "slide") and a picture. With kind "SPAN" and left and top both
// empty it is a read: left and top receive the current values and the text
// comes back unchanged. Otherwise the element's LEFT and TOP become left and
// top, in every identical copy of its text. No such element: html unchanged.
QString Set_Element_Position_Html(const QString &html, QString &left, QString &top, const QString &kind,
                                  const QString &oldTop, const QString &oldLeft,
                                  const QString &name = {});

// One element's text with its LEFT and TOP texts (elementValueText) made
// "LEFT: " + left and "TOP: " + top; a value it lacks stays lacking.
QString movedElementText(const QString &element, const QString &left, const QString &top);

// The usual spellings of the picture, link and body tag names made one
// ("<img" -> "<IMG", "<a" -> "<A", "<body" -> "<BODY").
QString normaliseTagNames(const QString &html);

// The size of an element in a page text: normalises html in place, then takes
// the first IMG tag scoring 3 or more (its name 10, oldLeft 1, oldTop 1,
// oldHeight 1, z-index 1, each only when given) and writes newHeight and
// newWidth into it, appending the attributes it lacks. Returns the text
// (normalised, also when no tag matched).
QString Set_Image_Size_Html(QString &html, const QString &oldTop, const QString &oldLeft,
                            const QString &oldHeight, const QString &oldWidth, const QString &newHeight,
                            const QString &newWidth, const QString &name, const QString &zIndex);

// One IMG tag with its size: "HEIGHT: " or "height=" followed by oldHeight
// (whole) becomes newHeight, the width the same; a value the tag lacks is
// appended as an attribute (both: " height=" + h + "px width=" + w + "px").
QString resizedImageTag(const QString &tag, const QString &oldHeight, const QString &oldWidth,
                        const QString &newHeight, const QString &newWidth);

// The caption (ALT) of the first IMG tag standing at left and top (either
// spelling "LEFT: " / "left=" ...) and holding the z-index text. oldCaption is
// the caption the element has now; newCaption is written escaped for the
// attribute. Only that tag changes (every identical copy of it). found tells
// whether a tag matched; the text comes back unchanged when none did.
QString setImageCaptionHtml(const QString &html, const QString &left, const QString &top,
                               const QString &zIndex, const QString &oldCaption, const QString &newCaption,
                               bool *found = nullptr);

// One IMG tag with newCaption as its only ALT attribute, escaped for it.
QString captionedImageTag(const QString &tag, const QString &newCaption);

// The usual spellings of the body tag and of the background attributes made
// one ("<BODY", "bgcolor", "background").
QString normaliseBackgroundNames(const QString &html);

// A background written into a normalised page text: a bare "<BODY>" gets the
// attribute; otherwise the first background attribute of the text (its
// "background=" or else its "bgcolor=") is replaced. colour ("#rrggbb") is
// written when picture is empty. A text with neither is returned unchanged.
QString writeBackgroundHtml(const QString &html, const QString &colour, const QString &picture);

} // namespace veld
