#pragma once

#include <atomic>
#include <chrono>

#include "Clock.h"

namespace crow::server::test {

// A clock the test sets; request threads read it, so it is atomic.
class ManualClock : public Clock {
public:
    explicit ManualClock(Instant start) : micros_(start.time_since_epoch().count()) {}

    Instant Now() const override { return Instant(std::chrono::microseconds(micros_.load())); }
    void Set(Instant moment) { micros_ = moment.time_since_epoch().count(); }
    void Advance(std::chrono::microseconds step) { micros_ += step.count(); }

private:
    std::atomic<long long> micros_;
};

// A UTC moment from its calendar parts, for readable test times.
inline Instant Utc(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                   int second = 0, int micro = 0) {
    using namespace std::chrono;
    const sys_days date =
        std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day);
    return Instant(date) + hours(hour) + minutes(minute) + seconds(second) + microseconds(micro);
}

}  // namespace crow::server::test
