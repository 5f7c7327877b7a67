#pragma once

#include <cstddef>
#include <string_view>

namespace crow::server {

// Tells, from the bytes a connection has sent so far, whether they hold a whole HTTP request
// (request line, headers and a body of the length the headers give), so that a request thread
// only takes it up when it can be read without waiting on the client.
class RequestFraming {
public:
    // Headers longer than this are never complete; the HTTP reader refuses them.
    static constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
    // Bodies are waited for only up to this size; a larger one is read by the request thread.
    static constexpr std::size_t kMaxBufferedBody = 64 * 1024;

    // True when `received` begins with a whole request, or with something the HTTP reader will
    // answer or refuse without waiting for more: headers past kMaxHeaderBytes, a body larger than
    // `maxBody` or kMaxBufferedBody, a chunked body, or a request that expects "100 Continue".
    static bool IsComplete(std::string_view received, std::size_t maxBody);
};

}  // namespace crow::server
