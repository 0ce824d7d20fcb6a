#pragma once

#include <QStringList>

namespace veld {

// The programs running on this machine, one name per process: the path of its
// executable when it can be read, else the first word of its command line,
// else its short name. Processes that vanish during the walk are skipped.
QStringList runningProgramNames();

// Whether any running program's upper-cased name contains the given upper-case text.
bool isProgramRunning(const QString &upperCaseName);

} // namespace veld
