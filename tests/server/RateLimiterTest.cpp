#include "RateLimiter.h"

#include <gtest/gtest.h>

namespace crow::server {
namespace {

using namespace std::chrono_literals;

TEST(RateLimiterTest, AllowsEachAddressItsLimitInAnySixtySeconds) {
    RateLimiter limiter(2);
    const Instant t0 = Instant(std::chrono::seconds(1'700'000'000));
    EXPECT_TRUE(limiter.Allow("10.0.0.1", t0));
    EXPECT_TRUE(limiter.Allow("10.0.0.1", t0 + 30s));
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t0 + 31s));
    EXPECT_TRUE(limiter.Allow("10.0.0.2", t0 + 31s));  // addresses are counted apart
    // Refusals are not counted: the first slot comes free exactly 60 s after its use.
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t0 + 60s - 1us));
    EXPECT_TRUE(limiter.Allow("10.0.0.1", t0 + 60s));
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t0 + 61s));
    EXPECT_TRUE(limiter.Allow("10.0.0.1", t0 + 90s));
}

TEST(RateLimiterTest, ZeroMeansNoLimit) {
    RateLimiter limiter(0);
    const Instant t0 = Instant(std::chrono::seconds(1'700'000'000));
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(limiter.Allow("10.0.0.1", t0));
    }
}

}  // namespace
}  // namespace crow::server
