#pragma once

#include <QList>
#include <QStringList>

namespace veld {

// The programs running on this machine, one name per process: the path of its
// executable when it can be read, else the first word of its command line,
// else its short name. Processes that vanish during the walk are skipped.
QStringList runningProgramNames();

// Whether any running program's upper-cased name contains the given upper-case text.
bool isProgramRunning(const QString &upperCaseName);

// The processes pid started, and theirs, as they run now (children first).
QList<qint64> descendantProcesses(qint64 pid);

// Whether the process runs (an ended one waiting to be reaped does not).
bool processRunning(qint64 pid);

// Ends every process this program started, and theirs (the web engine's
// helpers among them): asked to end, killed when still running after
// timeoutMs. For a program that ends at once, so that nothing outlives it;
// programs started apart (the help viewer) are not its children and stay.
// Each process is held from the moment it is listed, so no signal reaches
// another process that took the number of one that ended meanwhile.
void endChildProcesses(int timeoutMs = 1000);

} // namespace veld
