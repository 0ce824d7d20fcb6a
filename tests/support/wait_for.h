#pragma once

#include <QDeadlineTimer>
#include <QTest>
#include <functional>

namespace veld::test {

// How long a wait may last before it counts as failed. Waits end as soon as
// their condition holds, so this is only reached when something is wrong; it
// is generous for a slow or heavily loaded machine.
constexpr int kPatienceMs = 60000;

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

} // namespace veld::test
