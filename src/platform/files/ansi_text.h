#pragma once

#include <QByteArray>
#include <QString>

namespace veld::files {

// FileError number of a text write refused because the text holds letters
// outside Windows-1252, which the file would keep only as "?".
constexpr int kOutsideCodePage = 1252;

// A text in Windows-1252 for a file about to be written: a character outside
// the code page would be lost, so it throws FileError kOutsideCodePage naming path.
QByteArray encodeAnsiWhole(const QString &text, const QString &path);

} // namespace veld::files
