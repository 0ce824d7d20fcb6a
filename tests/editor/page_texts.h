#pragma once

#include <QString>

// Small page texts shared by the tests of the save and its conversions.
namespace veld::test {

inline QString pageWith(const QString &body)
{
    return QStringLiteral("<HTML><HEAD><TITLE>p</TITLE></HEAD>\r\n<BODY>\r\n") + body
        + QStringLiteral("</BODY></HTML>\r\n");
}

// count positioned pictures without a size, numbered from 1.
inline QString positionedImages(int count)
{
    QString body;
    for (int i = 1; i <= count; ++i)
        body += QStringLiteral("<IMG style=\"Z-INDEX: %1; LEFT: %2px; POSITION: absolute; TOP: 10px\" alt=\"\" "
                               "src=\"media\\img\\p%1.gif\">\r\n")
                    .arg(i)
                    .arg(i * 3);
    return body;
}

} // namespace veld::test
