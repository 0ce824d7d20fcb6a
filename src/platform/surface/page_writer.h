#pragma once

#include "platform/surface/page_dom.h"

// The page writer: the only producer of page text. What it writes is the data
// format that every conversion and page operation searches:
//  - tag names in upper case; attribute names as written in the source;
//  - attributes in source order, except that an IMG with a style writes the
//    style first (the published-copy conversion cuts an image at its style and
//    expects the source and the name behind it);
//  - style values as normalizeStyle() writes them (Z-INDEX first, so it is
//    never the last property);
//  - style, src and href values always in double quotes; any other value bare
//    when it holds no blank, quote, "<", ">" or backquote and is not empty,
//    otherwise in double quotes; an empty value as "". So event handlers such
//    as k=(document.all)?...ChiamaMotore(); stay bare, which is what the
//    clean-up of the published copy expects when it adds its quotes;
//  - Windows-1252 characters raw, every other character as &#N; (a
//    non-breaking space as &nbsp;, "&" as &amp; and in text "<" ">" as
//    &lt; &gt;; a line break inside an attribute value as &#13;&#10;);
//  - line ends CR LF, no wrapping: the line breaks are those of the text;
//  - paths as they stand (Windows form).
namespace veld::surface {

// The whole page: doctype, <HTML>, <HEAD>, <BODY>, ending with CR LF.
// `expectedSize`: about the length it will have (written in one piece then).
QString writeDocument(const Node &document, const QString &doctype, qsizetype expectedSize = 0);
// One node as outerHTML / the children of a node as innerHTML.
QString writeOuter(const Node &node);
QString writeInner(const Node &node);
// Text and attribute escaping of the dialect (exposed for the tests and ranges).
void appendEscapedText(QString &out, QStringView text);

// Page text as a Windows-1252 file can hold it: every character outside the
// code page as a character reference ("Ł" as "&#321;"), all else as it stands.
// For page texts put together from pieces the page writer did not write.
QString withReferencesOutsideCodePage(const QString &text);
// Script or style sheet text as such a file holds it, where references mean
// nothing: "\uXXXX" in a script, "\XXXXXX" in a style sheet.
QString withEscapesOutsideCodePage(const QString &text, bool styleSheet);
// The reverse, for text shown to the user again: "&#N;" of a character outside
// the code page back as the character; every other reference stays.
QString withoutReferencesOutsideCodePage(const QString &text);

} // namespace veld::surface
