#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace crow::server {

// What one log line says about a finished request.
struct RequestRecord {
    std::string address;
    std::string method;
    std::string path;
    int status = 0;
    std::string action;                                 // empty when unknown
    std::optional<std::chrono::microseconds> duration;  // from the request line to the answer
    std::string detail;                                 // why it failed; empty on success
};

// Which requests get a log line: all of them, only those refused or failed (status other than
// 200), or none. Start, stop and storage messages are always written.
enum class RequestLogLevel { All, Errors, None };

// The service's log: one line per request and a few lines about start and stop, each beginning
// with the UTC time. Lines are written whole (one write under a lock) and flushed, so that lines
// of concurrent requests never mix and a crash loses none. Text from clients is escaped, so a line
// is always one line; names are never logged.
class RequestLog {
public:
    // Writes to `out`, which stays owned by the caller.
    explicit RequestLog(std::FILE* out, RequestLogLevel level = RequestLogLevel::All);

    void Request(const RequestRecord& record);
    void Message(std::string_view text);

private:
    void Write(const std::string& line);

    std::FILE* out_;
    RequestLogLevel level_;
    std::mutex lock_;
};

}  // namespace crow::server
