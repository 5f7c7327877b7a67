#include "HighScoreServer.h"

#include <sys/socket.h>

#include <optional>
#include <thread>

#include "ClientAddress.h"
#include "ConnectionServer.h"

namespace crow::server {

namespace {

// httplib's logger sees only the request and the response, so what the handler learns for the
// log line (the action, why it failed, when the request began) is kept per thread: a connection
// is served by one thread from its request line to its answer.
struct RequestNote {
    std::optional<std::chrono::steady_clock::time_point> start;
    std::string action;
    std::string detail;
};
thread_local RequestNote note;

const char* const kTextType = "text/plain; charset=iso-8859-1";

WaitingRoom::Limits RoomLimits(const ServerSettings& settings) {
    WaitingRoom::Limits limits;
    limits.readTimeout = settings.readTimeout;
    // An idle kept-alive connection is closed after the same time a silent sender gets, in
    // whole seconds.
    limits.idleTimeout = std::chrono::ceil<std::chrono::seconds>(settings.readTimeout);
    limits.writeTimeout = settings.writeTimeout;
    limits.maxBody = settings.maxBodyBytes;
    limits.connectionsPerAddress = settings.connectionsPerAddress;
    return limits;
}

void SetError(httplib::Response& response, int status, const std::string& message) {
    response.status = status;
    response.set_content("Error: " + message + "\n", kTextType);
    note.detail = message;
}

}  // namespace

HighScoreServer::HighScoreServer(const ServerSettings& settings, HighScoreService& service,
                                 RequestLog& log)
    : settings_(settings),
      service_(service),
      log_(log),
      http_(std::make_unique<ConnectionServer>(
          settings.threads > 0 ? settings.threads : ServerSettings::DefaultThreads(),
          RoomLimits(settings))) {
    Configure();
}

HighScoreServer::~HighScoreServer() = default;

void HighScoreServer::Configure() {
    http_->set_payload_max_length(settings_.maxBodyBytes);
    // httplib's default socket options include SO_REUSEPORT, which lets a second server bind the
    // same port and take half of its connections. SO_REUSEADDR alone refuses that and still
    // allows a restart while the last connections linger in TIME_WAIT.
    http_->set_socket_options([this](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket_ = sock;
    });
    // httplib writes an answer's head and body separately; with Nagle's algorithm the body would
    // wait for the client's delayed acknowledgement (about 40 ms on Linux).
    http_->set_tcp_nodelay(true);
    // A kept-alive connection is closed after this many requests (time limits: RoomLimits).
    http_->set_keep_alive_max_count(100);

    http_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        note.start = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });

    http_->Post(
        kPath, [this](const httplib::Request& request, httplib::Response& response,
                      const httplib::ContentReader& reader) { Answer(request, response, reader); });

    // Every other failure httplib detects itself (unknown path or method, a request it cannot
    // parse) gets a one-line text too.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) {
            const std::string message =
                response.status == 404 ? "no such resource"
                : response.status == 413
                    ? "request body too large"
                    : "request refused (HTTP " + std::to_string(response.status) + ")";
            SetError(response, response.status, message);
        }
    });

    http_->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        RequestRecord record;
        record.address = Client(request);
        record.method = request.method;
        record.path = request.path;
        record.status = response.status;
        record.action = std::move(note.action);
        record.detail = std::move(note.detail);
        if (note.start) {
            record.duration = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - *note.start);
        }
        note = RequestNote{};
        log_.Request(record);
    });
}

void HighScoreServer::Answer(const httplib::Request& request, httplib::Response& response,
                             const httplib::ContentReader& reader) {
    const auto tooLarge = [&] {
        SetError(response, 413,
                 "request body larger than " + std::to_string(settings_.maxBodyBytes) + " bytes");
    };
    if (!request.is_multipart_form_data()) {
        // Read the body anyway, so that a kept-alive connection stays in step.
        const bool read = reader([](const char*, std::size_t) { return true; });
        if (!read && response.status == 413) {
            tooLarge();
        } else {
            SetError(response, 415, "expected a multipart/form-data body");
        }
        return;
    }
    std::vector<FormField> fields;
    const bool read = reader(
        [&fields](const httplib::MultipartFormData& part) {
            fields.push_back(FormField{part.name, {}});
            return true;
        },
        [&fields](const char* data, std::size_t length) {
            if (fields.empty()) {
                return false;
            }
            fields.back().value.append(data, length);
            return true;
        });
    if (!read) {
        if (response.status == 413) {
            tooLarge();
        } else {
            SetError(response, 400, "malformed multipart body");
        }
        return;
    }
    ServiceReply reply = service_.Handle(fields, Client(request));
    response.status = reply.status;
    response.set_content(reply.body, kTextType);
    note.action = std::move(reply.action);
    note.detail = std::move(reply.detail);
}

std::string HighScoreServer::Client(const httplib::Request& request) const {
    // Several header lines are one list, in order.
    std::string forwardedFor;
    const std::size_t lines = request.get_header_value_count("X-Forwarded-For");
    for (std::size_t i = 0; i < lines; ++i) {
        if (i > 0) {
            forwardedFor += ',';
        }
        forwardedFor += request.get_header_value("X-Forwarded-For", i);
    }
    return ClientAddress::Of(request.remote_addr, forwardedFor, settings_.trustedProxies);
}

int HighScoreServer::Bind(std::string& error) {
    int port = settings_.port;
    if (port == 0) {
        port = http_->bind_to_any_port(settings_.address);
    } else if (!http_->bind_to_port(settings_.address, port)) {
        port = -1;
    }
    if (port <= 0) {
        error = "cannot listen on " + settings_.address + ":" + std::to_string(settings_.port) +
                " (the port is taken, perhaps by another copy of this service, or the address"
                " is not one of this machine)";
        return -1;
    }
    // httplib listens with a backlog of 5; a burst of new connections beyond it waits a second
    // for the client's SYN to be sent again. Listening again only raises the backlog.
    listen(listenSocket_, SOMAXCONN);
    return port;
}

bool HighScoreServer::Run() {
    inRun_ = true;
    bool ok = true;
    if (!stopRequested_) {
        ok = http_->listen_after_bind();
    }
    inRun_ = false;
    return ok;
}

void HighScoreServer::Stop() {
    stopRequested_ = true;
    // httplib ignores a stop that comes before its accept loop has begun; a Run() that has not
    // seen the request yet is about to start that loop, so wait for it (briefly) and stop it.
    while (inRun_ && !http_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    http_->stop();
}

}  // namespace crow::server
