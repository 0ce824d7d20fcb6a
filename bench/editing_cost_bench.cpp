// What one editing step costs against one writing of the page, on the page of
// bench/save_vs_lxml.py at 100, 400, 1600 and 6400 elements: a letter typed in
// a run of typing, a letter that starts a step of its own, an Undo and a Redo
// (each with the page text asked for after it, as the editor does), and the
// text of a range over the whole body. Prints the times, their ratio to one
// writing of the page, and how each grows when the page has four times the
// elements. Goals: every step at most 1.2 writings, growth at most 4.3.
// Usage: editing_cost_bench [ROUNDS]
#include "platform/surface/editing_surface.h"
#include "platform/surface/page_parser.h"
#include "platform/surface/page_writer.h"
#include "platform/surface/surface_tree_ops.h"
#include "platform/views/qt_ui_services.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

using namespace veld;

namespace {

// The page of bench/save_vs_lxml.py: every fourth element a picture, the others text boxes.
QString elementsPage(int count)
{
    QString html = QStringLiteral("<HTML><HEAD><TITLE>Shop - Products</TITLE></HEAD>\r\n<BODY>\r\n");
    for (int i = 1; i <= count; ++i) {
        if (i % 4 == 0)
            html += QStringLiteral("<IMG style=\"Z-INDEX: %1; LEFT: %2px; WIDTH: 120px; POSITION: absolute; TOP: %3px; "
                                   "HEIGHT: 90px\" name=mc%1 alt=\"\" border=0 "
                                   "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\picture%1.jpg\">\r\n")
                        .arg(i)
                        .arg(10 + i * 7)
                        .arg(20 + i * 5);
        else
            html += QStringLiteral("<DIV style=\"Z-INDEX: %1; LEFT: %2px; POSITION: absolute; TOP: %3px\">"
                                   "<FONT color=#ff0000 face=Arial size=3>Caption \u00a7 %1 &amp; more text "
                                   "for the visitor</FONT></DIV>\r\n")
                        .arg(i)
                        .arg(10 + i * 3)
                        .arg(20 + i * 4);
    }
    return html + QStringLiteral("</BODY></HTML>\r\n");
}

// Processor time of this thread: on a busy machine wall-clock time counts
// the other programs too.
double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Median milliseconds (processor time) of one call, over `rounds` timed
// batches of `batch` calls.
double medianMs(int rounds, int batch, const std::function<void()> &call)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        const double start = threadMs();
        for (int i = 0; i < batch; ++i)
            call();
        times.push_back((threadMs() - start) / batch);
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// The text in the middle box of the page.
surface::NodePtr middleText(EditingSurface &s)
{
    surface::Node *body = s.DOM().body().node().get();
    surface::NodePtr found;
    for (size_t i = body->children.size() / 2; i < body->children.size() && !found; ++i) {
        surface::Node *n = body->children[i].get();
        if (n->is(u"DIV") && !n->children.empty() && !n->children[0]->children.empty())
            found = n->children[0]->children[0];
    }
    return found;
}

struct Row {
    int elements = 0;
    double write = 0, typed = 0, firstTyped = 0, undo = 0, redo = 0, range = 0;
};

Row measure(int elements, int rounds)
{
    Row row;
    row.elements = elements;
    const QString html = elementsPage(elements);
    const int batch = std::max(2, 3200 / elements);

    // Written as the surface writes it, into a text of the size it had before.
    const surface::ParsedPage parsed = surface::parsePage(html);
    const qsizetype size = surface::writeDocument(*parsed.document, parsed.doctype).size();
    row.write = medianMs(rounds, batch, [&] {
        const QString text = surface::writeDocument(*parsed.document, parsed.doctype, size);
        if (text.isEmpty())
            std::abort();
    });

    EditingSurface s;
    s.setDocumentHTML(html);
    const surface::NodePtr text = middleText(s);
    if (!text)
        std::abort();
    // Letters typed one after another at the caret they leave: one step.
    s.selectText({text, 0}, {text, 0});
    row.typed = medianMs(rounds, batch, [&] {
        s.typeText(QStringLiteral("a"));
        if (s.DocumentHTML().isEmpty())
            std::abort();
    });
    // A letter typed at the start of the text, not where the last one left
    // the caret: a step of its own.
    row.firstTyped = medianMs(rounds, batch, [&] {
        s.selectText({text, 0}, {text, 0});
        s.typeText(QStringLiteral("b"));
        if (s.DocumentHTML().isEmpty())
            std::abort();
    });
    // Undo and Redo of steps like those, the page text asked for after each.
    constexpr int perRound = 4;
    for (int i = 0; i < rounds * perRound; ++i) {
        s.selectText({text, 0}, {text, 0});
        s.typeText(QStringLiteral("c"));
    }
    const auto step = [&](int command) {
        for (int i = 0; i < perRound; ++i) {
            if (!s.ExecCommand(command).toBool() || s.DocumentHTML().isEmpty())
                std::abort();
        }
    };
    row.undo = medianMs(rounds, 1, [&] { step(decmd::UNDO); }) / perRound;
    row.redo = medianMs(rounds, 1, [&] { step(decmd::REDO); }) / perRound;

    const HtmlElement body = s.DOM().body();
    row.range = medianMs(rounds, batch, [&] {
        if (body.createTextRange().text().isEmpty())
            std::abort();
    });
    return row;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    installQtUi();
    // The undo history holds 50 steps: at most 12 rounds of 4.
    const int rounds = argc > 1 ? std::clamp(std::atoi(argv[1]), 3, 12) : 9;
    std::vector<Row> rows;
    for (const int elements : {100, 400, 1600, 6400})
        rows.push_back(measure(elements, rounds));

    std::printf("Milliseconds (processor time) of one step, and (in brackets) its ratio to one writing of the page\n");
    std::printf("%8s %9s %17s %17s %17s %17s %17s\n", "elements", "write", "typed in a run", "typed, new step",
                "undo", "redo", "body text range");
    double worstRatio = 0;
    for (const Row &r : rows) {
        const auto ratio = [&](double v) {
            worstRatio = std::max(worstRatio, v / r.write);
            return v / r.write;
        };
        std::printf("%8d %9.3f %9.3f (%4.2f) %9.3f (%4.2f) %9.3f (%4.2f) %9.3f (%4.2f) %9.3f (%4.2f)\n", r.elements,
                    r.write, r.typed, ratio(r.typed), r.firstTyped, ratio(r.firstTyped), r.undo, ratio(r.undo),
                    r.redo, ratio(r.redo), r.range, ratio(r.range));
    }
    std::printf("\nGrowth with four times the elements\n");
    std::printf("%13s %9s %15s %15s %9s %9s %15s\n", "elements", "write", "typed in a run", "typed, new step",
                "undo", "redo", "body text range");
    double worstGrowth = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        const Row &a = rows[i - 1];
        const Row &b = rows[i];
        const auto growth = [&](double x, double y) {
            worstGrowth = std::max(worstGrowth, y / x);
            return y / x;
        };
        std::printf("%6d->%-6d %9.2f %15.2f %15.2f %9.2f %9.2f %15.2f\n", a.elements, b.elements,
                    b.write / a.write, growth(a.typed, b.typed), growth(a.firstTyped, b.firstTyped),
                    growth(a.undo, b.undo), growth(a.redo, b.redo), growth(a.range, b.range));
    }
    std::printf("\nlargest ratio to one writing: %.2f (goal 1.20); largest growth of a step: %.2f (goal 4.30)\n",
                worstRatio, worstGrowth);
    return 0;
}
