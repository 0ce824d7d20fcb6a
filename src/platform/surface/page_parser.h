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

// How page text reaches the parser: condensed (quicker, see page_condense.h)
// or as it stands. Both give the same tree.
enum class PageReading { Condensed, AsItStands };

ParsedPage parsePage(const QString &html, PageReading reading = PageReading::Condensed);
// Nodes of an HTML fragment read as the content of an element `contextTag`
// (upper case, "BODY" when empty). Empty when it nests too deep.
std::vector<NodePtr> parseFragment(const QString &html, const QString &contextTag);

} // namespace veld::surface
