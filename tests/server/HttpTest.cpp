// The HTTP side of the service that does not depend on the storage: time limits, the request
// log, the client address behind a reverse proxy, and the probe that tells whether a service
// already listens.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <future>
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
