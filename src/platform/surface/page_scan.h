#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// A quick look at page text before the parser reads it. The parser spends time
// in proportion to the nesting for every tag, so a hostile page (100,000 nested
// blocks, a tag with 50,000 attributes) would stall the editor for seconds
// before being refused: the scan refuses it first, in one linear pass.
namespace veld::surface {

// Deepest element nesting a page may have.
inline constexpr int kMaxDepth = 512;
// Most attributes one tag may carry.
inline constexpr int kMaxAttributes = 1024;

struct ParserEdit {
    enum Kind {
        CdataAsText,   // a CDATA section in SVG or MathML, [at, end)
        ForeignName,   // the name of an SVG or MathML element named like an
                       // HTML table or form part, in its start or end tag
        BeforeFormEnd, // an HTML "</form>" end tag
    };
    Kind kind;
    qsizetype at;
    qsizetype end = 0;
};

struct PageScan {
    // The elements would nest deeper than kMaxDepth (as a reader builds the
    // tree: unclosed paragraphs, list items and cells close themselves,
    // formatting reopens), or a tag carries more than kMaxAttributes attributes.
    bool tooDeep = false;
    // Characters inside "<% ... %>" blocks met where the page has text (not in
    // scripts, styles, comments or attribute values, where the page writer
    // keeps a "<%" as it stands).
    qsizetype serverScript = 0;
    // Places where the parser is given other text than the page's, for the
    // same tree, in the order of the text (see readableText in page_parser.cpp).
    std::vector<ParserEdit> parserEdits;
};

// A whole page.
PageScan scanPage(QStringView text);
// A fragment read as the content of an element `contextTag`, itself at depth 0.
PageScan scanFragment(QStringView text, const QString &contextTag);

} // namespace veld::surface
