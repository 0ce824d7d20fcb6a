#pragma once

#include "platform/surface/page_dom.h"
#include "platform/surface/page_scan.h"

// Page text into the surface's tree, through gumbo.
namespace veld::surface {

struct ParsedPage {
    NodePtr document;   // children: comments and the HTML element
    QString doctype;    // the text after "<!DOCTYPE " ("" when the page has none)
    bool frameset = false;
    bool tooDeep = false; // nesting beyond what the surface accepts (not read then)
    qsizetype serverScript = 0; // characters in "<% ... %>" blocks (see PageScan)
};

// How page text is read: a plain page in one pass of our own (see
// page_plain.h), any other condensed for the parser (see page_condense.h); or
// every page condensed, or every page as it stands. All give the same tree.
enum class PageReading { Quick, Condensed, AsItStands };

ParsedPage parsePage(const QString &html, PageReading reading = PageReading::Quick);
// Nodes of an HTML fragment read as the content of an element `contextTag`
// (upper case, "BODY" when empty). Empty when it nests too deep.
std::vector<NodePtr> parseFragment(const QString &html, const QString &contextTag);

// Bytes that no text page holds: a NUL or another control character other
// than tab, line feed, form feed, carriage return and escape.
bool looksBinary(const QByteArray &bytes);

} // namespace veld::surface
