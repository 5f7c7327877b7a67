#pragma once

#include <cstdint>

#include "Clock.h"

namespace crow::server {

// The UTC day and month a moment falls in, as plain integers the stores index on: the daily list
// is every entry with today's day key, the monthly list every entry with this month's key.
struct CalendarKeys {
    std::int32_t day = 0;    // whole days since 1970-01-01 UTC
    std::int32_t month = 0;  // year * 12 + (month - 1), UTC

    // The keys of the UTC day and month containing `moment`.
    static CalendarKeys At(Instant moment);
};

}  // namespace crow::server
