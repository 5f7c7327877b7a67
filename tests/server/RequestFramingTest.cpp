/*
 * Runs a table of received byte strings through RequestFraming::IsComplete and shows that complete
 * means there is nothing left to wait for: a request whose body has arrived, but also one that can
 * be refused or answered at once.
 */
#include "RequestFraming.h"

#include <gtest/gtest.h>

#include <string>

namespace crow::server {
namespace {

TEST(RequestFramingTest, ARequestIsCompleteOnlyWithItsWholeBody) {
    // Ends without the blank line, so that a case can add headers of its own before ending them.
    const std::string head = "POST /p HTTP/1.1\r\nHost: x\r\n";
    struct Case {
        std::string received;
        bool complete;
    };
    const Case cases[] = {
        {"", false},
        {"POST /p HTTP/1.1\r\nHost: x", false},
        {"GET / HTTP/1.1\r\n\r\n", true},
        {"GET / HTTP/1.1\n\n", true},
        {head + "Content-Length: 5\r\n\r\n1234", false},
        {head + "content-length:  5 \r\n\r\n12345", true},
        {head + "Content-Length: 5\r\n\r\n12345GET / HTTP/1.1\r\n", true},  // next one follows
        {head + "Content-Length: 9000\r\n\r\n12", true},  // over the body limit: refused at once
        {head + "Content-Length: x5\r\n\r\n", true},      // malformed: refused at once
        {head + "Transfer-Encoding: chunked\r\n\r\n", true},
        {head + "Expect: 100-continue\r\nContent-Length: 5\r\n\r\n", true},
        {head + "X-Slow: " + std::string(RequestFraming::kMaxHeaderBytes, 'a'), true},
        {head + "X-Content-Length: 5\r\n\r\n", true},
    };
    for (const Case& c : cases) {
        // The limit of 8192 bytes is what makes the 9000 case complete.
        EXPECT_EQ(RequestFraming::IsComplete(c.received, 8192), c.complete) << c.received;
    }
}

}  // namespace
}  // namespace crow::server
