/*
 * Checks that Is_Network_Alive returns whatever presence answer the scoped fake shell is set to
 * give, for both answers.
 */
#include "common/network_state.h"
#include "support/fake_shell.h"

#include <gtest/gtest.h>

using namespace veld;

TEST(NetworkState, FollowsTheSystemPresenceAnswer)
{
    test::ScopedFakeShell fake;
    for (bool alive : {true, false}) {
        fake->networkAlive = alive;
        EXPECT_EQ(Is_Network_Alive(), alive);
    }
}
