// The HTTP side of the service that does not depend on the storage: time limits, the request
// log, the client address behind a reverse proxy, and the probe that tells whether a service
// already listens.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>

#include "ManualClock.h"
#include "ServiceHarness.h"
#include "ServiceProbe.h"
#include "StoreFactory.h"

namespace crow::server::test {
namespace {

using namespace std::chrono_literals;

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        database_ = TestDatabase::Create(Backend::Sqlite, error);
        ASSERT_TRUE(database_) << error;
    }

    std::unique_ptr<ServiceHarness> Serve(const ServerSettings& settings,
                                          std::FILE* log = nullptr) {
        auto service = std::make_unique<ServiceHarness>(*database_, settings, clock_, log);
        std::string error;
        EXPECT_TRUE(service->Start(error)) << error;
        return service;
    }

    ManualClock clock_{Utc(2024, 5, 17, 12)};
    std::unique_ptr<TestDatabase> database_;
};

TEST_F(HttpTest, SilentAndStalledClientsAreCutOffWhileOthersAreServed) {
    ServerSettings settings;
    settings.readTimeout = 300ms;
    settings.threads = 4;
    const auto service = Serve(settings);
    const std::string path = HighScoreServer::kPath;
    const std::string stalls[] = {
        "",                                           // connects, sends nothing
        "POST " + path + " HTTP/1.1\r\nHost: x\r\n",  // stops inside the headers
        "POST " + path +
            " HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=B\r\n"
            "Content-Length: 500\r\n\r\n--B\r\n",  // stops inside the body
    };
    std::vector<std::future<std::chrono::milliseconds>> cutOff;
    for (const std::string& stall : stalls) {
        cutOff.push_back(std::async(std::launch::async, [&service, stall] {
            const auto start = std::chrono::steady_clock::now();
            service->Raw(stall, 10s);
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
        }));
    }
    // While three of the four request threads wait on stalled clients, others are still served.
    std::this_thread::sleep_for(100ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(service->List("daily").status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 250ms);
    for (std::size_t i = 0; i < cutOff.size(); ++i) {
        const std::chrono::milliseconds waited = cutOff[i].get();
        EXPECT_GE(waited, 250ms) << "stall " << i;
        EXPECT_LT(waited, 3s) << "stall " << i;
    }
}

// Connections from 127.0.0.2 (another loopback address) that each send one header byte per round
// and never finish their request, as a slow-header attack does.
class SlowSenders {
public:
    SlowSenders(int port, int count) {
        for (int i = 0; i < count; ++i) {
            const int sock = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in from{};
            from.sin_family = AF_INET;
            inet_pton(AF_INET, "127.0.0.2", &from.sin_addr);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(static_cast<std::uint16_t>(port));
            inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
            if (bind(sock, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
                connect(sock, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
                sockets_.push_back(sock);
            } else {
                close(sock);
            }
        }
        thread_ = std::thread([this] { Send(); });
    }
    ~SlowSenders() {
        {
            std::lock_guard lock(lock_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
        for (const int sock : sockets_) {
            close(sock);
        }
    }

    std::size_t connected() const { return sockets_.size(); }

    // Waits (up to a minute) until `rounds` rounds of bytes went out.
    bool WaitForRounds(int rounds) {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, std::chrono::minutes(1), [&] { return rounds_ >= rounds; });
    }

    // Waits (up to a minute) until the server has closed at least `count` of the connections.
    bool WaitForClosed(std::size_t count) {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, std::chrono::minutes(1), [&] { return closed_ >= count; });
    }

private:
    void Send() {
        const std::string request = "POST " + std::string(HighScoreServer::kPath) +
                                    " HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::string(4000, 'a');
        std::vector<bool> open(sockets_.size(), true);
        for (std::size_t round = 0;; ++round) {
            std::size_t closed = 0;
            for (std::size_t i = 0; i < sockets_.size(); ++i) {
                if (open[i]) {
                    // A closed connection shows as readable with nothing to read.
                    pollfd ready{sockets_[i], POLLIN, 0};
                    char byte = 0;
                    if (poll(&ready, 1, 0) > 0 && recv(sockets_[i], &byte, 1, MSG_DONTWAIT) <= 0) {
                        open[i] = false;
                    } else {
                        send(sockets_[i], &request[round % request.size()], 1, MSG_NOSIGNAL);
                    }
                }
                closed += open[i] ? 0 : 1;
            }
            std::unique_lock lock(lock_);
            rounds_ = static_cast<int>(round) + 1;
            closed_ = closed;
            changed_.notify_all();
            // The attack's own pace: well within the server's read time limit.
            if (changed_.wait_for(lock, 200ms, [&] { return stop_; })) {
                return;
            }
        }
    }

    std::vector<int> sockets_;
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool stop_ = false;
    int rounds_ = 0;
    std::size_t closed_ = 0;
};

TEST_F(HttpTest, SlowSendersCannotHoldTheRequestThreads) {
    ServerSettings settings;
    settings.threads = 4;
    settings.readTimeout = 2s;
    settings.connectionsPerAddress = 32;
    const auto service = Serve(settings);
    SlowSenders slow(service->port(), 100);
    ASSERT_EQ(slow.connected(), 100u);
    ASSERT_TRUE(slow.WaitForRounds(3));

    // Every request thread could be waiting on a slow sender; other clients are still answered.
    EXPECT_EQ(service->List("daily").status, 200);
    EXPECT_EQ(service->Submit("steady", "42").status, 200);
    // The slow address may hold only its 32 connections; the other 68 are closed.
    EXPECT_TRUE(slow.WaitForClosed(68));
    EXPECT_EQ(service->List("alltime").status, 200);
}

TEST_F(HttpTest, EveryRequestIsLoggedOnOneLineAndNamesAreNot) {
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    {
        auto service = Serve(ServerSettings{}, log);
        EXPECT_EQ(service->Submit("secret-name", "10").status, 200);
        EXPECT_EQ(service->Submit("secret-name", "ten").status, 400);
        EXPECT_EQ(service->List("monthly").status, 200);
        // A request path with a line break in it (percent-encoded) must not split a line.
        const std::string response =
            service->Raw("GET /no%0Ahere HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(response.rfind("HTTP/1.1 404", 0), 0u) << response;
    }  // stopping the service waits for its threads, so every line is written
    std::rewind(log);
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, log)) > 0) {
        text.append(buffer, n);
    }
    std::fclose(log);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // The request threads write their lines after answering, so the lines need not come in the
    // order the requests were sent: each request is found by what it alone has, on exactly one
    // line, and there is no other line.
    const std::string post = " 127.0.0.1 POST " + std::string(HighScoreServer::kPath);
    const std::vector<std::vector<std::string>> requests = {
        {post + " 200 submit "},
        {post + " 400 submit ", "\"score must be"},
        {post + " 200 monthly "},
        {" 127.0.0.1 GET /no\\x0ahere 404 "},
    };
    EXPECT_EQ(lines.size(), requests.size()) << text;
    for (const std::vector<std::string>& parts : requests) {
        const auto matches =
            std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
                return std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
                    return line.find(part) != std::string::npos;
                });
            });
        EXPECT_EQ(matches, 1) << parts.front() << "\n" << text;
    }
    EXPECT_EQ(text.find("secret-name"), std::string::npos);
}

TEST_F(HttpTest, OnlyATrustedProxyNamesTheClientThatIsLimitedAndKept) {
    struct Row {
        const char* what;
        std::vector<std::string> trusted;
        std::vector<std::string> statuses;   // of submissions forwarded for .1, .2, .1
        std::vector<std::string> addresses;  // kept with the stored entries, oldest first
    };
    const Row rows[] = {
        {"untrusted peer", {"192.0.2.1"}, {"200", "429", "429"}, {"127.0.0.1"}},
        {"trusted proxy",
         {"192.0.2.1", "127.0.0.1"},
         {"200", "200", "429"},
         {"198.51.100.1", "198.51.100.2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string error;
        database_ = TestDatabase::Create(Backend::Sqlite, error);
        ASSERT_TRUE(database_) << error;
        ServerSettings settings;
        settings.rateLimit = 1;
        settings.trustedProxies = row.trusted;
        std::vector<std::string> statuses;
        {
            const auto service = Serve(settings);
            for (const char* client : {"198.51.100.1", "198.51.100.2", "198.51.100.1"}) {
                statuses.push_back(std::to_string(service->Submit("n", "1", "1", client).status));
            }
        }
        EXPECT_EQ(statuses, row.statuses);
        database_->Apply(settings);
        const auto store = StoreFactory::Open(settings, error);
        ASSERT_TRUE(store) << error;
        std::vector<StoredScore> entries;
        ASSERT_TRUE(store->Recent(10, entries, error)) << error;
        std::vector<std::string> addresses;
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            addresses.push_back(entry->address);
        }
        EXPECT_EQ(addresses, row.addresses);
    }
}

TEST_F(HttpTest, AQuieterRequestLogLeavesOutAnsweredRequests) {
    struct Case {
        RequestLogLevel level;
        bool answeredLogged;
        bool refusedLogged;
    };
    const Case cases[] = {
        {RequestLogLevel::All, true, true},
        {RequestLogLevel::Errors, false, true},
        {RequestLogLevel::None, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        std::FILE* log = std::tmpfile();
        ASSERT_NE(log, nullptr);
        {
            ServerSettings settings;
            settings.requestLog = c.level;
            auto service = Serve(settings, log);
            EXPECT_EQ(service->Submit("a", "10").status, 200);
            EXPECT_EQ(service->Submit("a", "ten").status, 400);
        }  // stopping the service waits for its threads, so every line is written
        std::rewind(log);
        std::string text;
        char buffer[4096];
        for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, log)) > 0;) {
            text.append(buffer, n);
        }
        std::fclose(log);
        EXPECT_EQ(text.find(" 200 submit ") != std::string::npos, c.answeredLogged) << text;
        EXPECT_EQ(text.find(" 400 submit ") != std::string::npos, c.refusedLogged) << text;
    }
}

TEST_F(HttpTest, ProbeRecognisesOnlyARunningHighScoreService) {
    const auto service = Serve(ServerSettings{});
    EXPECT_TRUE(ServiceProbe::Answers("127.0.0.1", service->port(), 0ms));

    // Another HTTP server on a port is not the service.
    httplib::Server other;
    other.Post(".*", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hello", "text/plain");
    });
    const int otherPort = other.bind_to_any_port("127.0.0.1");
    ASSERT_GT(otherPort, 0);
    std::thread otherThread([&] { other.listen_after_bind(); });
    EXPECT_FALSE(ServiceProbe::Answers("127.0.0.1", otherPort, 0ms));
    other.stop();
    otherThread.join();
    // Once stopped, nothing listens there; the probe gives up after its wait.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ServiceProbe::Answers("127.0.0.1", otherPort, 300ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
}

}  // namespace
}  // namespace crow::server::test
