#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

// The parser spends its time on every character of text, one at a time. Before
// it reads a page, each longer run of ordinary characters (words and the blanks
// between them, a picture's path, a style) is replaced by one character of a
// private-use plane, which it treats exactly as it would have treated the run;
// the runs are put back while its tree is copied.
//
// A run is replaced only where every one of its characters and the stand-in are
// read alike: in the page's text, and in values of attributes the tree builder
// never compares. Pages whose reading depends on more than their tags
// (SVG and MathML, select lists, framesets, templates, plain text, escaped
// script comments) are condensed only up to that point.
namespace veld::surface {

struct CondensedPage {
    QByteArray utf8;               // what the parser reads
    std::vector<QStringView> runs; // the text behind each stand-in, in order
};

// `text` must outlive the result (the runs point into it).
CondensedPage condensePage(QStringView text);

// Turns parser text back into page text, stand-ins replaced by their runs, and
// notes which runs it met: when one was never met the reader used a stand-in
// where its run would have been read otherwise (as a name, or dropped), and the
// page must be read again without them.
class RunExpander {
public:
    explicit RunExpander(const std::vector<QStringView> &runs)
        : m_runs(runs), m_seen(runs.size(), false), m_left(runs.size())
    {
    }

    QString expand(const char *utf8, size_t size);
    QString expand(const char *utf8);
    bool allSeen() const { return m_left == 0; }

private:
    const std::vector<QStringView> &m_runs;
    std::vector<bool> m_seen;
    size_t m_left;
};

} // namespace veld::surface
