// The HTTP side of the service that does not depend on the storage: time limits, the request
// log, and the probe that tells whether a service already listens.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <sstream>

#include "ManualClock.h"
#include "ServiceHarness.h"
#include "ServiceProbe.h"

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
