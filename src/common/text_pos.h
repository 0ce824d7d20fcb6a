#pragma once

#include <QString>

// 1-based text positions, as the page rules count them: a search answers the
// position of the first character, or 0 when not found.
namespace veld::txt {

// InStr: position of what in text at or after start (1-based), 0 when absent.
// An empty "what" answers start when start <= len + 1.
int InStr(int start, const QString &text, const QString &what,
          Qt::CaseSensitivity cs = Qt::CaseSensitive);
inline int InStr(const QString &text, const QString &what,
                 Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return InStr(1, text, what, cs);
}
// InStrRev: last position of what lying within the first start characters (-1 = all).
int InStrRev(const QString &text, const QString &what, int start = -1,
             Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Mid: length characters from start (1-based); length < 0 means to the end.
QString Mid(const QString &text, int start, int length = -1);
QString Left(const QString &text, int length);
QString Right(const QString &text, int length);
// Replace every occurrence (no re-scan of what was inserted).
QString Replace(const QString &text, const QString &what, const QString &with,
                Qt::CaseSensitivity cs = Qt::CaseSensitive);
// Trim blanks (spaces only) at both ends, as the old runtime's Trim.
QString Trim(const QString &text);

} // namespace veld::txt
