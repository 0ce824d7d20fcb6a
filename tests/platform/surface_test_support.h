#pragma once

#include "platform/surface/editing_surface.h"

#include <QCoreApplication>
#include <QString>
#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace veld::test {

inline QString crlf(QString text)
{
    return text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

// Runs the queued events of the surface (DocumentComplete, DisplayChanged).
inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A small page with positioned elements, in the form the editor stores them.
inline QString fixturePage()
{
    return crlf(QStringLiteral(
        "<HTML><HEAD><TITLE>Shop - Fixture</TITLE></HEAD>\n"
        "<BODY>\n"
        "<IMG style=\"Z-INDEX: 5; LEFT: 10px; POSITION: absolute; TOP: 20px\" name=mc1 src=\"C:\\Site\\a.gif\">\n"
        "<DIV style=\"Z-INDEX: 7; LEFT: 30px; POSITION: absolute; TOP: 40px\"><FONT face=Arial size=3>Hello big world</FONT></DIV>\n"
        "<IMG style=\"Z-INDEX: 2; LEFT: 50px; WIDTH: 80px; POSITION: absolute; TOP: 60px; HEIGHT: 90px\" name=mc2 src=\"C:\\Site\\b.gif\">\n"
        "<P id=Para>Plain <A href=\"_4_Other.htm\">link</A> text</P>\n"
        "</BODY></HTML>\n"));
}

} // namespace veld::test
