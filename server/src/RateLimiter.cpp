/*
 * Keeps a queue of accepted times per address under one lock; a call first sheds that address's
 * expired times, then compares what is left with the limit.
 */
#include "RateLimiter.h"

namespace crow::server {

namespace {
constexpr std::chrono::seconds kWindow(60);
}

RateLimiter::RateLimiter(int limit) : limit_(limit) {}

bool RateLimiter::Allow(const std::string& address, Instant now) {
    if (limit_ <= 0) {
        return true;
    }
    std::lock_guard lock(lock_);
    if (now >= nextPrune_) {
        Prune(now);
        nextPrune_ = now + kWindow;
    }
    std::deque<Instant>& times = recent_[address];
    while (!times.empty() && times.front() <= now - kWindow) {
        times.pop_front();
    }
    // With limit 3 and times 0, 10 and 20 s, 59 s is refused unrecorded; 60 s passes.
    if (times.size() >= static_cast<std::size_t>(limit_)) {
        return false;
    }
    times.push_back(now);
    return true;
}

void RateLimiter::Prune(Instant now) {
    for (auto it = recent_.begin(); it != recent_.end();) {
        if (it->second.empty() || it->second.back() <= now - kWindow) {
            it = recent_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace crow::server
