#pragma once

#include "patience.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>
#include <functional>

namespace veld::test {

// Runs events until the condition holds; false when the time ran out.
inline bool waitFor(const std::function<bool()> &condition, int timeoutMs = kPatienceMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Lets queued events arrive for at least ms, and for at least a few rounds so
// that events queued by events also arrive however slow the machine is.
inline void settleEvents(int ms)
{
    QElapsedTimer t;
    t.start();
    for (int round = 0; round < 3 || t.elapsed() < ms; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace veld::test
