#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "HighScoreService.h"
#include "RequestLog.h"
#include "ServerSettings.h"

namespace httplib {
class ContentReader;
struct Request;
struct Response;
}  // namespace httplib

namespace crow::server {

class ConnectionServer;

// The HTTP side of the service: answers multipart form posts to kPath through a
// HighScoreService, with the body limit (413), read and write time limits and thread count from
// the settings, and logs one line per request.
class HighScoreServer {
public:
    // The one path the game posts to.
    static constexpr const char* kPath = "/highscore/gloamfieldmoor/ehs1.0.php";

    HighScoreServer(const ServerSettings& settings, HighScoreService& service, RequestLog& log);
    ~HighScoreServer();
    HighScoreServer(const HighScoreServer&) = delete;
    HighScoreServer& operator=(const HighScoreServer&) = delete;

    // Binds the listening socket to the settings' address and port (port 0: a free port).
    // Returns the port, or -1 with `error` set.
    int Bind(std::string& error);

    // Serves requests until Stop(); call after a successful Bind. Returns false if serving could
    // not start.
    bool Run();

    // Makes Run() return; safe to call from another thread, before or during Run().
    void Stop();

private:
    void Configure();
    // Reads one post's multipart body and answers it through the service.
    void Answer(const httplib::Request& request, httplib::Response& response,
                const httplib::ContentReader& reader);

    // The client's address: the peer's, or from a trusted proxy the one it forwards.
    std::string Client(const httplib::Request& request) const;

    const ServerSettings& settings_;
    HighScoreService& service_;
    RequestLog& log_;
    std::unique_ptr<ConnectionServer> http_;
    int listenSocket_ = -1;  // httplib's listening socket, once bound
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> inRun_{false};
};

}  // namespace crow::server
