/*
 * Posts a request for the daily list, with a new HTTP client for each try, until the reply
 * identifies the service or the time is up.
 */
#include "ServiceProbe.h"

#include <httplib.h>

#include <thread>

#include "HighScoreServer.h"
#include "HighScoreService.h"

namespace crow::server {

bool ServiceProbe::Answers(const std::string& address, int port, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const std::string word = HighScoreService::kProductWord;
    while (true) {
        httplib::Client client(address, port);
        client.set_connection_timeout(std::chrono::seconds(1));
        client.set_read_timeout(std::chrono::seconds(2));
        client.set_write_timeout(std::chrono::seconds(2));
        const httplib::MultipartFormDataItems fields = {{"version", "1.0", "", ""},
                                                        {"action", "daily", "", ""}};
        const httplib::Result result = client.Post(HighScoreServer::kPath, fields);
        // A failed connection gives an empty result, so that is tested first; a body shorter than
        // the word does not match.
        if (result && result->status == 200 && result->body.compare(0, word.size(), word) == 0) {
            return true;
        }
        // Tested after the try, so a zero wait still makes one.
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace crow::server
