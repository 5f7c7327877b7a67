/*
 * Reads the system clock and cuts its tick, which may be finer, to the microseconds of Instant.
 */
#include "Clock.h"

namespace crow::server {

Instant SystemClock::Now() const {
    return std::chrono::time_point_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now());
}

}  // namespace crow::server
