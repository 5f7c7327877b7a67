/*
 * Checks which address ClientAddress::Of settles on, given the connecting peer, the forwarded-for
 * text and the list of trusted proxies. One table covers direct clients, single and chained
 * proxies, forged entries and malformed text, and a last call covers an empty proxy list.
 */
#include "ClientAddress.h"

#include <gtest/gtest.h>

namespace crow::server {
namespace {

TEST(ClientAddressTest, OnlyTrustedProxiesNameTheClient) {
    const std::vector<std::string> proxies = {"10.0.0.1", "10.0.0.2", "::1"};
    struct Row {
        const char* what;
        const char* peer;
        const char* forwardedFor;
        const char* client;
    };
    const Row rows[] = {
        {"no header", "203.0.113.7", "", "203.0.113.7"},
        {"untrusted peer with a forged header", "203.0.113.7", "198.51.100.1", "203.0.113.7"},
        {"trusted proxy", "10.0.0.1", "198.51.100.1", "198.51.100.1"},
        {"trusted proxy over IPv6", "::1", " 2001:db8::5 ", "2001:db8::5"},
        {"trusted proxy without a header", "10.0.0.1", "", "10.0.0.1"},
        // The client may send its own header; only what the trusted chain appended counts.
        {"a forged entry left of the real client", "10.0.0.1", "1.2.3.4, 198.51.100.1",
         "198.51.100.1"},
        {"two trusted proxies in a row", "10.0.0.1", "1.2.3.4, 198.51.100.1, 10.0.0.2",
         "198.51.100.1"},
        {"only trusted hops", "10.0.0.1", "10.0.0.2", "10.0.0.2"},
        {"a malformed entry stops the walk", "10.0.0.1", "198.51.100.1, 10.0.0.2, bogus",
         "10.0.0.1"},
        {"an empty entry stops the walk", "10.0.0.1", "198.51.100.1,", "10.0.0.1"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ClientAddress::Of(row.peer, row.forwardedFor, proxies), row.client) << row.what;
    }
    EXPECT_EQ(ClientAddress::Of("10.0.0.1", "198.51.100.1", {}), "10.0.0.1") << "none trusted";
}

}  // namespace
}  // namespace crow::server
