// The curl transfer control while the name server does not answer: a request
// still ends within its connect limit, and closing the window (destroying the
// control) does not wait for the lookup.

#include "ftp_test_support.h"

#include "platform/ftp/ftp_transfer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <dlfcn.h>
#include <netdb.h>
#include <thread>

namespace {

// A host whose lookup hangs, like one behind a name server that has gone away.
constexpr const char *kSlowHost = "slow-dns.veld.invalid";
constexpr int kLookupMs = 4000;

} // namespace

// Stands in front of the C library's lookup for this test program: the one slow
// host waits and fails, the missing host fails at once, the names in another
// script of the tests are the loopback, every other name goes to the real lookup.
extern "C" int getaddrinfo(const char *node, const char *service, const struct addrinfo *hints,
                           struct addrinfo **res)
{
    using Fn = int (*)(const char *, const char *, const struct addrinfo *, struct addrinfo **);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "getaddrinfo"));
    if (node && std::strcmp(node, kSlowHost) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kLookupMs));
        return EAI_AGAIN;
    }
    if (node && std::strcmp(node, veld::test::kMissingHost) == 0)
        return EAI_NONAME;
    if (node) {
        const std::string_view name(node);
        for (const char *ace : veld::test::kLoopbackAceNames)
            if (name == ace || name == std::string(ace) + '.')
                return real("127.0.0.1", service, hints, res);
    }
    return real(node, service, hints, res);
}

using namespace veld;
using namespace veld::test;
using ftp::TransferControl;

TEST(FtpSlowDns, ARequestEndsWithinItsConnectLimit)
{
    ftp::FtpTransfer control;
    StateRecorder rec(control);
    control.setURL(QString::fromLatin1(kSlowHost));
    control.setUserName(QStringLiteral("user"));
    control.setPassword(QStringLiteral("pass"));
    control.setTimeouts(500, 500);
    QElapsedTimer clock;
    clock.start();
    const QList<int> states = rec.run(QStringLiteral("DIR"), 10000);
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.last(), TransferControl::Error);
    EXPECT_LT(clock.elapsed(), kLookupMs / 2);
}

TEST(FtpSlowDns, DestroyingTheControlDoesNotWaitForTheLookup)
{
    auto control = std::make_unique<ftp::FtpTransfer>();
    control->setURL(QString::fromLatin1(kSlowHost));
    control->setUserName(QStringLiteral("user"));
    control->setPassword(QStringLiteral("pass"));
    control->setTimeouts(60000, 60000);
    ASSERT_TRUE(control->Execute(QStringLiteral("DIR")));
    pumpEvents(300); // the lookup is under way
    QElapsedTimer clock;
    clock.start();
    control.reset();
    EXPECT_LT(clock.elapsed(), kLookupMs / 2);
}
