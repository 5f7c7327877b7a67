/*
 * Derives both keys by calendar arithmetic in UTC, so the machine's time zone has no effect.
 */
#include "CalendarKeys.h"

namespace crow::server {

CalendarKeys CalendarKeys::At(Instant moment) {
    using namespace std::chrono;
    // Rounds down even before 1970: one microsecond before the epoch is day -1, not 0.
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    CalendarKeys keys;
    keys.day = static_cast<std::int32_t>(day.time_since_epoch().count());
    // Consecutive months differ by one across a new year: December 2023 is 24287, January 2024 is
    // 24288.
    keys.month =
        static_cast<std::int32_t>(static_cast<int>(date.year()) * 12 +
                                  static_cast<int>(static_cast<unsigned>(date.month())) - 1);
    return keys;
}

}  // namespace crow::server
