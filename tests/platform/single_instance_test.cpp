#include "platform/shell/single_instance.h"
#include "support/wait_for.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace veld;

namespace {

TEST(SingleInstance, ASecondCopyOnTheSameFolderBringsTheFirstToTheFront)
{
    QTemporaryDir driveRoot, otherRoot;
    int fronted = 0;
    {
        SingleInstance first(driveRoot.path(), QStringLiteral("veld-test"));
        ASSERT_TRUE(first.claim([&] { ++fronted; }));

        SingleInstance second(driveRoot.path(), QStringLiteral("veld-test"));
        EXPECT_FALSE(second.claim({}));
        EXPECT_TRUE(test::waitFor([&] { return fronted == 1; }));

        // Another drive root is another editor's; so is another program.
        SingleInstance elsewhere(otherRoot.path(), QStringLiteral("veld-test"));
        EXPECT_TRUE(elsewhere.claim({}));
        SingleInstance installer(driveRoot.path(), QStringLiteral("veld-setup-test"));
        EXPECT_TRUE(installer.claim({}));
    }
    // Once the first has ended, the next copy is the first again.
    SingleInstance next(driveRoot.path(), QStringLiteral("veld-test"));
    EXPECT_TRUE(next.claim({}));
    EXPECT_EQ(fronted, 1);
}

} // namespace
