/*
 * Finds the client by starting at the connected peer and stepping left through the forwarded list
 * for as long as the current address is a trusted proxy.
 */
#include "ClientAddress.h"

#include <arpa/inet.h>

#include <algorithm>

namespace crow::server {

namespace {

std::string Trimmed(const std::string& text, std::size_t begin, std::size_t end) {
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) {
        ++begin;
    }
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) {
        --end;
    }
    return text.substr(begin, end - begin);
}

}  // namespace

std::string ClientAddress::Of(const std::string& peer, const std::string& forwardedFor,
                              const std::vector<std::string>& trustedProxies) {
    // Compares text, so an IPv6 address matches only in the spelling the list uses.
    const auto trusted = [&](const std::string& address) {
        return std::find(trustedProxies.begin(), trustedProxies.end(), address) !=
               trustedProxies.end();
    };
    std::string client = peer;
    std::size_t end = forwardedFor.size();
    while (trusted(client) && end > 0) {
        // After the first step end is the index of a comma, so the search starts just before it.
        const std::size_t comma = forwardedFor.rfind(',', end - 1);
        const std::size_t begin = comma == std::string::npos ? 0 : comma + 1;
        const std::string hop = Trimmed(forwardedFor, begin, end);
        // An empty entry, as between two commas, also ends the walk here.
        if (!Valid(hop)) {
            break;
        }
        client = hop;
        end = comma == std::string::npos ? 0 : comma;
    }
    return client;
}

bool ClientAddress::Valid(const std::string& text) {
    // Sized for the longer IPv6 form; only the success of the parse matters, not the bytes.
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 ||
           inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

}  // namespace crow::server
