#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Clock.h"

namespace crow::server {

// Allows each client address at most `limit` submissions in any 60-second window (a sliding
// window: the times of the last `limit` accepted submissions are kept per address). A limit of 0
// allows everything. Safe to call from many threads.
class RateLimiter {
public:
    explicit RateLimiter(int limit);

    // Whether `address` may submit at `now`; an allowed submission is counted.
    bool Allow(const std::string& address, Instant now);

private:
    // Drops addresses with nothing left in the window, so memory follows the active clients.
    void Prune(Instant now);

    int limit_;
    std::mutex lock_;
    std::unordered_map<std::string, std::deque<Instant>> recent_;
    Instant nextPrune_{};
};

}  // namespace crow::server
