#pragma once

#include <QString>

// The parameter line of the help viewer:
//   "/PERCORSO:" page "+/CAPTION:" caption "+/LEFT:" x "+/TOP:" y "+/SHOW:" flag
// The editor builds it; the viewer parses it back.
namespace veld::help_line {

struct HelpRequest {
    QString page;    // Windows-form path or web address of the help page
    QString caption; // window title
    QString left;    // viewer's left edge in twips, as written (locale decimal mark)
    QString top;     // viewer's top edge in twips
    QString show;    // "False" for an explicit request, anything else automatic
};

QString build(const HelpRequest &request);

// False when the text is not a help parameter line (a marker missing or out of order).
// Blanks around the whole line and one pair of enclosing double quotes (the form
// kept in sParam.txt) are accepted.
bool parse(const QString &line, HelpRequest &request);

// A twips text written with either decimal mark ("2918.4" or "2918,4"); false when
// it is not a number.
bool twipsValue(const QString &text, double &value);

} // namespace veld::help_line
