#pragma once

#include <string>
#include <vector>

namespace crow::server {

// Which client a request comes from. Behind a reverse proxy every request arrives from the
// proxy, which names the client in X-Forwarded-For; only the proxies the operator trusts may do
// so, since anyone can send that header.
class ClientAddress {
public:
    // The client of a request from `peer` with the X-Forwarded-For value `forwardedFor` (empty
    // when absent). From a trusted peer, the header's addresses are read from the right (each
    // proxy appends the address it was reached from) past trusted proxies; the first other
    // address is the client. A malformed entry, or a peer that is not trusted, leaves the last
    // address known to be true: the nearest hop.
    static std::string Of(const std::string& peer, const std::string& forwardedFor,
                          const std::vector<std::string>& trustedProxies);

    // Whether `text` is an IPv4 or IPv6 address.
    static bool Valid(const std::string& text);
};

}  // namespace crow::server
