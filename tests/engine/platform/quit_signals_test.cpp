// SIGTERM and SIGINT become a quit request instead of ending the process.

#include "engine/platform/quit_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace engine {
namespace {

TEST(QuitSignals, TermAndIntAreReadAsAQuitRequest) {
    for (int sig : {SIGTERM, SIGINT}) {
        QuitSignals signals;
        EXPECT_FALSE(signals.requested());
        ASSERT_EQ(raise(sig), 0);
        EXPECT_TRUE(signals.requested());
        EXPECT_EQ(signals.signal(), sig);
        EXPECT_TRUE(signals.requested());
    }
}

TEST(QuitSignals, TheMaskIsRestoredAfterwards) {
    { QuitSignals signals; }
    sigset_t mask;
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &mask), 0);
    EXPECT_FALSE(sigismember(&mask, SIGTERM));
    EXPECT_FALSE(sigismember(&mask, SIGINT));
}

}  // namespace
}  // namespace engine
