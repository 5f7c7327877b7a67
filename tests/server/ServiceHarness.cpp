/*
 * Runs the high-score service inside the test process and talks to it over loopback as a client
 * would. The constructor fixes the settings and the log, Start builds store, service and server in
 * that order and hands the server to a background thread, and the destructor ends that thread
 * before taking them down in reverse. Requests need a successful Start, which sets the port they
 * connect to. Submit and List are built on Post, while Raw bypasses the HTTP client so that a test
 * can send any bytes. The free functions at the end take answer bodies apart.
 */
#include "ServiceHarness.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "StoreFactory.h"

namespace crow::server::test {

ServiceHarness::ServiceHarness(const TestDatabase& database, ServerSettings settings,
                               const Clock& clock, std::FILE* log)
    : settings_(std::move(settings)), clock_(clock) {
    database.Apply(settings_);
    // Address and port are overwritten whatever the caller chose. Port 0 lets the system pick a
    // free one, so harnesses running side by side do not collide.
    settings_.address = "127.0.0.1";
    settings_.port = 0;
    if (settings_.threads == 0) {
        settings_.threads = 4;
    }
    if (log == nullptr) {
        // The handle is also kept in nullLog_ so that the destructor closes only a file opened
        // here; a log passed in stays the caller's to close.
        nullLog_ = std::fopen("/dev/null", "w");
        log = nullLog_;
    }
    log_ = std::make_unique<RequestLog>(log, settings_.requestLog);
}

ServiceHarness::~ServiceHarness() {
    // The thread is joinable only if Start succeeded. Stop must come before join, which would
    // otherwise wait for Run forever.
    if (thread_.joinable()) {
        server_->Stop();
        thread_.join();
    }
    // Users go before what they use: the server was given the service, and the service the store.
    server_.reset();
    service_.reset();
    store_.reset();
    if (nullLog_ != nullptr) {
        std::fclose(nullLog_);
    }
}

bool ServiceHarness::Start(std::string& error) {
    store_ = StoreFactory::Open(settings_, error);
    if (!store_) {
        return false;
    }
    service_ = std::make_unique<HighScoreService>(*store_, clock_, settings_.rateLimit);
    server_ = std::make_unique<HighScoreServer>(settings_, *service_, *log_);
    // Binding happens before the thread starts, so the port is known and a failure can be reported
    // when Start returns.
    port_ = server_->Bind(error);
    if (port_ < 0) {
        return false;
    }
    thread_ = std::thread([this] { server_->Run(); });
    return true;
}

Answer ServiceHarness::Post(const std::vector<FormField>& fields,
                            const std::string& forwardedFor) const {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(std::chrono::seconds(5));
    client.set_read_timeout(std::chrono::seconds(10));
    httplib::MultipartFormDataItems items;
    for (const FormField& field : fields) {
        items.push_back({field.name, field.value, "", ""});
    }
    httplib::Headers headers;
    if (!forwardedFor.empty()) {
        headers.emplace("X-Forwarded-For", forwardedFor);
    }
    const httplib::Result result = client.Post(HighScoreServer::kPath, headers, items);
    Answer answer;
    // Any HTTP status counts as a result, errors included. Without one, the answer keeps its
    // status of -1 and an empty body.
    if (result) {
        answer.status = result->status;
        answer.body = result->body;
    }
    return answer;
}

Answer ServiceHarness::Submit(const std::string& name, const std::string& score,
                              const std::string& token, const std::string& forwardedFor) const {
    return Post({{"version", "1.0"},
                 {"action", "submit"},
                 {"name", name},
                 {"score", score},
                 {"randomfield", token}},
                forwardedFor);
}

Answer ServiceHarness::List(const std::string& action) const {
    return Post({{"version", "1.0"}, {"action", action}});
}

std::string ServiceHarness::Raw(const std::string& bytes, std::chrono::milliseconds limit) const {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string received;
    // A refused connection returns the same empty string as a server that sends nothing.
    if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(sock);
        return received;
    }
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error return; the default SIGPIPE would end the test process.
        const ssize_t n = send(sock, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            // Reading still follows, since the server may have answered before it stopped
            // accepting data.
            break;
        }
        sent += static_cast<std::size_t>(n);
    }
    // One deadline covers all reads, so a server that trickles bytes cannot extend the wait. Time
    // spent sending is not counted.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd ready{sock, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char buffer[4096];
        const ssize_t n = recv(sock, buffer, sizeof buffer, 0);
        // Zero means the server closed the connection, a negative value an error; either way what
        // has arrived so far is returned.
        if (n <= 0) {
            break;
        }
        received.append(buffer, static_cast<std::size_t>(n));
    }
    close(sock);
    return received;
}

bool GameTokens(const std::string& body, std::vector<std::string>& tokens) {
    const std::string word = HighScoreService::kProductWord;
    tokens.clear();
    if (body.size() < word.size() + 1 || body.compare(0, word.size(), word) != 0) {
        return false;
    }
    std::string token;
    // The character after the word is skipped unseen. A remainder of "ann:300::bob:200" gives ann,
    // 300, bob, 200.
    for (std::size_t i = word.size() + 1; i < body.size(); ++i) {
        if (body[i] == ':') {
            if (!token.empty()) {
                tokens.push_back(token);
            }
            token.clear();
        } else {
            token += body[i];
        }
    }
    // The last token usually has no ":" after it, so the loop has not stored it yet.
    if (!token.empty()) {
        tokens.push_back(token);
    }
    return true;
}

std::vector<std::pair<std::string, std::string>> GamePairs(const std::string& body) {
    std::vector<std::string> tokens;
    std::vector<std::pair<std::string, std::string>> pairs;
    if (GameTokens(body, tokens)) {
        // Five tokens give two pairs. Writing the test as i + 1 also avoids subtracting from a
        // size of zero.
        for (std::size_t i = 0; i + 1 < tokens.size(); i += 2) {
            pairs.emplace_back(tokens[i], tokens[i + 1]);
        }
    }
    return pairs;
}

}  // namespace crow::server::test
