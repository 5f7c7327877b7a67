/*
 * Builds each log line completely, from timestamp and escaped fields, before Write takes the lock,
 * so formatting does not hold up other threads. Request applies the level filter first, while
 * Message bypasses it.
 */
#include "RequestLog.h"

#include <ctime>

namespace crow::server {

namespace {

// Runs outside the lock, hence gmtime_r with a local buffer instead of gmtime's shared one.
std::string Timestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

// Printable ASCII stays; anything else (line breaks, control and high bytes) becomes \xNN, and
// so do the quote and the backslash where a field is quoted.
std::string Escape(std::string_view text, bool quoted = true) {
    std::string out;
    for (const char c : text) {
        // Going through unsigned char keeps high bytes from becoming negative, so 0xE9 prints as
        // \xe9; the buffer holds those four characters and the terminator.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && (!quoted || (byte != '\\' && byte != '"'))) {
            out += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        }
    }
    return out;
}

}  // namespace

RequestLog::RequestLog(std::FILE* out, RequestLogLevel level) : out_(out), level_(level) {}

void RequestLog::Request(const RequestRecord& record) {
    if (level_ == RequestLogLevel::None ||
        (level_ == RequestLogLevel::Errors && record.status == 200)) {
        return;
    }
    // An empty action is written as "-", as is a missing duration below, so these columns keep
    // their place.
    std::string line = Timestamp() + " " + Escape(record.address) + " " + Escape(record.method) +
                       " " + Escape(record.path) + " " + std::to_string(record.status) + " " +
                       (record.action.empty() ? "-" : Escape(record.action));
    if (record.duration) {
        char ms[32];
        // Microseconds divided by 1000 as a double keep the fraction: 1234 gives " 1.23ms".
        std::snprintf(ms, sizeof ms, " %.2fms",
                      static_cast<double>(record.duration->count()) / 1000);
        line += ms;
    } else {
        line += " -";
    }
    if (!record.detail.empty()) {
        // The surrounding quotes are added after escaping, so a bare quote can only be a
        // delimiter.
        line += " \"" + Escape(record.detail) + "\"";
    }
    Write(line);
}

void RequestLog::Message(std::string_view text) {
    Write(Timestamp() + " " + Escape(text, false));
}

void RequestLog::Write(const std::string& line) {
    std::lock_guard lock(lock_);
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
}

}  // namespace crow::server
