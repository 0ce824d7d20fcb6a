/*
 * Answers network presence by asking the platform shell and nothing more.
 */
#include "common/network_state.h"

#include "platform/shell/shell.h"

namespace veld {

bool Is_Network_Alive()
{
    return shell().isNetworkAlive();
}

} // namespace veld
