#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Clock.h"
#include "HighScoreForm.h"
#include "HighScoreServer.h"
#include "HighScoreService.h"
#include "RequestLog.h"
#include "ScoreStore.h"
#include "ServerSettings.h"
#include "TestDatabase.h"

namespace crow::server::test {

// An HTTP answer as a client sees it; status -1 when the exchange itself failed.
struct Answer {
    int status = -1;
    std::string body;
};

// The real service, in this process, on a free loopback port: store, rate limiter, service and
// HTTP server built from `settings` and the test's clock, served on a background thread.
class ServiceHarness {
public:
    // Log lines go to `log` (a null device when not given).
    ServiceHarness(const TestDatabase& database, ServerSettings settings, const Clock& clock,
                   std::FILE* log = nullptr);
    ~ServiceHarness();
    ServiceHarness(const ServiceHarness&) = delete;
    ServiceHarness& operator=(const ServiceHarness&) = delete;

    // Opens the store and starts serving; false with `error` set when that fails.
    bool Start(std::string& error);

    int port() const { return port_; }

    // One multipart form post of `fields` to the service's path, with an X-Forwarded-For header
    // when `forwardedFor` is not empty.
    Answer Post(const std::vector<FormField>& fields, const std::string& forwardedFor = "") const;
    Answer Submit(const std::string& name, const std::string& score,
                  const std::string& token = "12345", const std::string& forwardedFor = "") const;
    Answer List(const std::string& action) const;

    // Sends `bytes` as they are on a new connection, then reads until the server closes it or
    // `limit` passes; returns what arrived.
    std::string Raw(const std::string& bytes,
                    std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

private:
    ServerSettings settings_;
    const Clock& clock_;
    std::FILE* nullLog_ = nullptr;
    std::unique_ptr<RequestLog> log_;
    std::unique_ptr<ScoreStore> store_;
    std::unique_ptr<HighScoreService> service_;
    std::unique_ptr<HighScoreServer> server_;
    std::thread thread_;
    int port_ = -1;
};

// Reads an answer the way the game does: it must begin with the product word and one more
// character; the rest is cut at every run of ":" (no empty tokens). False if the word is missing.
bool GameTokens(const std::string& body, std::vector<std::string>& tokens);

// A list answer read by the game: (name, score) pairs in order; a lone last token is dropped.
std::vector<std::pair<std::string, std::string>> GamePairs(const std::string& body);

}  // namespace crow::server::test
