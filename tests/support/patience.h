#pragma once

namespace veld::test {

// How long a wait may last before it counts as failed. Waits end as soon as
// their condition holds, so this is only reached when something is wrong; it
// is generous for a slow or heavily loaded machine.
constexpr int kPatienceMs = 60000;

} // namespace veld::test
