#pragma once

#include <chrono>
#include <string>

namespace crow::server {

// Tells whether a high-score service already answers at an address: it fetches the daily list
// and checks for the product word, so another program on the port does not count.
class ServiceProbe {
public:
    // Tries once, then again every 100 ms until `wait` has passed. Each try is limited to a
    // second for the connection and two for the answer.
    static bool Answers(const std::string& address, int port, std::chrono::milliseconds wait);
};

}  // namespace crow::server
