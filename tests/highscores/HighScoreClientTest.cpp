/*
 * Runs HighScoreClient against loopback servers and checks what its callers rely on: the form it
 * posts, one result per exchange, failure in bounded time, one exchange at a time, and results
 * handed out by ticket. A test starts a request, polls with WaitForResult or WaitUntil while the
 * client works in the background, then takes the result and compares it with what the server
 * recorded. Servers are declared before their clients, so a client is destroyed first, while its
 * server can still answer.
 */
#include "highscores/HighScoreClient.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "highscores/FakeHttpServer.h"
#include "highscores/HighScoreResponse.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Polls the queue as a screen would, once per "frame", and returns the elapsed time when a
// result arrives; fails the test if none arrives within the limit or a poll is slow.
Clock::duration WaitForResult(HighScoreClient& client, Clock::duration limit = 15s) {
    // Any untaken result ends the wait, even one from an earlier exchange, so a test must take or
    // abandon the old result before it waits for a new one. On a timeout the failure is recorded
    // but the caller carries on, which is why callers still check the count or the pointer.
    const auto start = Clock::now();
    while (Clock::now() - start < limit) {
        const auto before = Clock::now();
        const std::size_t count = client.ResultCount();
        EXPECT_LT(Clock::now() - before, 100ms) << "polling must not wait for the worker";
        if (count > 0) {
            return Clock::now() - start;
        }
        std::this_thread::sleep_for(5ms);
    }
    ADD_FAILURE() << "no result arrived";
    return Clock::now() - start;
}

// Waits (bounded) until condition holds; false when it never did.
template <typename Condition>
bool WaitUntil(Condition condition, Clock::duration limit = 15s) {
    const auto start = Clock::now();
    while (!condition()) {
        if (Clock::now() - start > limit) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Compares the raw request bytes, so field order, line breaks and the bytes of the name are all
// covered. The base address ends in a slash here, and TargetUrl must not double it.
TEST(HighScoreClientTest, PostsTheFieldsInOrderAsMultipartForm) {
    FakeHttpServer server(FakeHttpServer::Reply(200, "Gloamfieldmoor:1:2:3"));
    HighScoreClient client(server.BaseUrl() + "/");
    EXPECT_EQ(client.TargetUrl(), server.BaseUrl() + "/highscore/gloamfieldmoor/ehs1.0.php");

    // A typed name is narrowed to its low bytes; a 0 unit survives as a 0 byte.
    const HighScoreTicket ticket =
        client.StartRequest(MakeSubmitFields(std::u16string(u"B\u00e5 x:y\0z", 7), -12, 31337));
    WaitForResult(client);
    ASSERT_EQ(client.ResultCount(), 1u);
    const std::unique_ptr<HighScoreResult> result = client.TakeResult(ticket);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->ticket, ticket);
    EXPECT_EQ(result->code, 0);
    EXPECT_EQ(result->status, HighScoreResult::kReceived);
    EXPECT_EQ(result->response, "Gloamfieldmoor:1:2:3");
    EXPECT_EQ(client.ResultCount(), 0u);
    EXPECT_EQ(client.TakeResult(ticket), nullptr) << "a result is handed over once";

    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests[0];
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(request.rfind("POST /highscore/gloamfieldmoor/ehs1.0.php HTTP/1.1\r\n", 0), 0u)
        << request;
    EXPECT_NE(request.find("Content-Type: multipart/form-data; boundary="), std::string::npos);
    std::size_t at = 0;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"version", "1.0"},
        {"action", "submit"},
        {"name", std::string("B\xe5 x:y\0z", 7)},
        {"score", "-12"},
        {"randomfield", "31337"}};
    // Each search starts behind the part found before, so a field that is present but out of order
    // counts as missing. After a miss the position stays put, and the remaining fields are still
    // checked.
    for (const auto& [name, value] : expected) {
        const std::string part =
            "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
        // The part includes the line breaks around the value, so a longer or shorter value does
        // not match.
        const std::size_t found = request.find(part, at);
        EXPECT_NE(found, std::string::npos) << "field " << name << " missing or out of order";
        at = found == std::string::npos ? at : found + part.size();
    }
}

// Needs no server: the fields are built before any client is involved, with the version first and
// the list name passed on as the action.
TEST(HighScoreClientTest, ListFieldsNameTheList) {
    const std::vector<HighScoreField> fields = MakeListFields("monthly");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].name + "=" + fields[0].value, "version=1.0");
    EXPECT_EQ(fields[1].name + "=" + fields[1].value, "action=monthly");
}

// One row of the table below. The defaults cover the usual case of any transfer code and a single
// request, and response is compared only when the status is kReceived.
struct FaultCase {
    const char* description;
    std::string reply;
    std::int32_t status;
    std::string response;      // expected body when received
    int code = -1;             // expected transfer code, -1 for any
    std::size_t requests = 1;  // requests the server receives
};

TEST(HighScoreClientTest, EachFinishedExchangeGivesOneResult) {
    FakeHttpServer target(FakeHttpServer::Reply(200, "Gloamfieldmoor:moved:1"));
    RefusingPort closed;
    const std::string ftp = "ftp" + closed.BaseUrl().substr(4) + "/";
    // Together with the same text plus one byte this tests both sides of the limit: a body of
    // kMaxResponseBytes passes whole, and one more byte makes the exchange fail instead of being
    // cut short.
    const std::string exactlyCap(HighScoreClient::kMaxResponseBytes, 'x');
    // An HTTP error status is not a transfer failure, so the 500 page arrives as kReceived. The
    // refused redirects must give CURLE_UNSUPPORTED_PROTOCOL, which tells a refusal by scheme from
    // a failed connection. The last row redirects to a bare path, which leads back to the same
    // server: it sees the first request plus each followed redirect, so a limit of 3 would mean 4
    // requests.
    const std::vector<FaultCase> cases = {
        {"HTTP error page is data; the reader rejects it",
         FakeHttpServer::Reply(500, "<html>Internal Server Error</html>"),
         HighScoreResult::kReceived, "<html>Internal Server Error</html>"},
        {"empty answer fails", FakeHttpServer::Reply(200, ""), HighScoreResult::kFailed, ""},
        {"answer of exactly the cap is kept", FakeHttpServer::Reply(200, exactlyCap),
         HighScoreResult::kReceived, exactlyCap},
        {"answer beyond the cap fails", FakeHttpServer::Reply(200, exactlyCap + "y"),
         HighScoreResult::kFailed, ""},
        {"redirect to http is followed",
         FakeHttpServer::Reply(302, "", "Location: " + target.BaseUrl() + "/elsewhere\r\n"),
         HighScoreResult::kReceived, "Gloamfieldmoor:moved:1"},
        {"redirect to a file is refused",
         FakeHttpServer::Reply(302, "", "Location: file:///etc/hostname\r\n"),
         HighScoreResult::kFailed, "", CURLE_UNSUPPORTED_PROTOCOL},
        {"redirect to ftp is refused before connecting",
         FakeHttpServer::Reply(302, "", "Location: " + ftp + "\r\n"), HighScoreResult::kFailed, "",
         CURLE_UNSUPPORTED_PROTOCOL},
        {"redirect to itself fails after a few requests",
         FakeHttpServer::Reply(302, "",
                               std::string("Location: ") + HighScoreClient::kPath + "\r\n"),
         HighScoreResult::kFailed, "", CURLE_TOO_MANY_REDIRECTS,
         1 + HighScoreClient::kMaxRedirects},
    };
    // Each row gets its own server and client, so request counts and results cannot carry over
    // from one row to the next.
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.description);
        FakeHttpServer server(c.reply);
        HighScoreClient client(server.BaseUrl());
        const HighScoreTicket ticket = client.StartRequest(MakeListFields("daily"));
        WaitForResult(client);
        // Nothing else arrives later for the same exchange.
        std::this_thread::sleep_for(50ms);
        // Stops the test if the count is not exactly one, as the checks below would then describe
        // the wrong exchange.
        ASSERT_EQ(client.ResultCount(), 1u);
        const std::unique_ptr<HighScoreResult> taken = client.TakeResult(ticket);
        ASSERT_NE(taken, nullptr);
        const HighScoreResult& result = *taken;
        EXPECT_EQ(result.status, c.status) << "code " << result.code;
        if (c.code >= 0) {
            EXPECT_EQ(result.code, c.code);
        }
        if (c.status == HighScoreResult::kReceived) {
            EXPECT_EQ(result.response, c.response);
        }
        // Counts only this server's requests: the followed redirect goes on to target, so this one
        // still sees just the first.
        EXPECT_EQ(server.Requests().size(), c.requests);
    }
    std::vector<HighScoreListRow> rows;
    EXPECT_FALSE(ReadHighScoreList("<html>Internal Server Error</html>", rows));
}

// The 3 s bound lies well below the 5.5 s that the silent-server test demands, so a failure that
// came from running into the time limit would not pass here.
TEST(HighScoreClientTest, RefusedConnectionFailsAtOnce) {
    RefusingPort port;
    HighScoreClient client(port.BaseUrl());
    const HighScoreTicket ticket = client.StartRequest(MakeListFields("alltime"));
    const auto elapsed = WaitForResult(client);
    EXPECT_LT(elapsed, 3s);
    const std::unique_ptr<HighScoreResult> result = client.TakeResult(ticket);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->status, HighScoreResult::kFailed);
    EXPECT_NE(result->code, 0);
}

// The lower bound shows that the client really waits for an answer, the upper one that it gives up
// by itself before the 15 s of WaitForResult run out. The single recorded request shows that it
// does not try again.
TEST(HighScoreClientTest, SilentServerFailsAfterTheTimeLimit) {
    FakeHttpServer server(FakeHttpServer::kSilent);
    HighScoreClient client(server.BaseUrl());
    const HighScoreTicket ticket = client.StartRequest(MakeListFields("alltime"));
    const auto elapsed = WaitForResult(client);
    EXPECT_GE(elapsed, 5500ms);
    EXPECT_LT(elapsed, 10s);
    const std::unique_ptr<HighScoreResult> result = client.TakeResult(ticket);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->status, HighScoreResult::kFailed);
    EXPECT_EQ(server.Requests().size(), 1u);
}

// The 300 ms delay keeps the first exchange running while the second is attempted.
TEST(HighScoreClientTest, RequestWhileBusyIsDropped) {
    FakeHttpServer server(FakeHttpServer::Reply(200, "Gloamfieldmoor:1:2:3"), 300ms);
    HighScoreClient client(server.BaseUrl());
    const HighScoreTicket first = client.StartRequest(MakeSubmitFields(u"first", 1, 1));
    EXPECT_NE(first, kNoHighScoreTicket);
    std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(client.Busy());
    // The requester learns that nothing was started for it.
    EXPECT_EQ(client.StartRequest(MakeSubmitFields(u"second", 2, 2)), kNoHighScoreTicket);
    WaitForResult(client);
    // Longer than the reply delay, so a second request that had been queued instead of dropped
    // would have reached the server and shown up in the counts below.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(client.ResultCount(), 1u);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(server.Requests()[0].find("first"), std::string::npos);

    // Once the result is in, the client is free for the next exchange.
    EXPECT_FALSE(client.Busy());
    const HighScoreTicket third = client.StartRequest(MakeSubmitFields(u"third", 3, 3));
    EXPECT_NE(third, kNoHighScoreTicket);
    EXPECT_NE(third, first);
    // The first result was never taken, so WaitForResult would return at once; waiting for a count
    // of 2 waits for the third request's own result.
    EXPECT_TRUE(WaitUntil([&] { return client.ResultCount() == 2u; }));
    EXPECT_EQ(server.Requests().size(), 2u);
}

// The held server makes the first part independent of timing: no reply can arrive before Release,
// so the request is certainly still running when it is abandoned.
TEST(HighScoreClientTest, OnlyTheRequesterTakesItsResultAndAbandonedOnesAreDropped) {
    FakeHttpServer server(FakeHttpServer::Reply(200, "Gloamfieldmoor:1:2:3"),
                          FakeHttpServer::kHeld);
    HighScoreClient client(server.BaseUrl());

    // Given up while on its way (its screen was left): dropped when it arrives.
    const HighScoreTicket abandoned = client.StartRequest(MakeListFields("daily"));
    EXPECT_EQ(client.TakeResult(abandoned), nullptr) << "still running";
    client.Abandon(abandoned);
    server.Release();
    // An abandoned exchange leaves no result to wait for, so its end shows only in Busy. The reply
    // count then confirms that an answer was sent and the result dropped, not that the exchange
    // never took place.
    ASSERT_TRUE(WaitUntil([&] { return !client.Busy(); }));
    EXPECT_EQ(server.RepliesBegun(), 1);
    EXPECT_EQ(client.ResultCount(), 0u);

    // Kept for its own ticket only.
    const HighScoreTicket kept = client.StartRequest(MakeListFields("monthly"));
    WaitForResult(client);
    // Neither an old ticket nor the null ticket may take the waiting result, and the failed
    // attempts must leave it in place for its owner.
    EXPECT_EQ(client.TakeResult(abandoned), nullptr);
    EXPECT_EQ(client.TakeResult(kNoHighScoreTicket), nullptr);
    ASSERT_EQ(client.ResultCount(), 1u);
    const std::unique_ptr<HighScoreResult> result = client.TakeResult(kept);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->response, "Gloamfieldmoor:1:2:3");

    // Given up once finished: dropped at once.
    const HighScoreTicket late = client.StartRequest(MakeListFields("alltime"));
    WaitForResult(client);
    client.Abandon(late);
    EXPECT_EQ(client.ResultCount(), 0u);
    EXPECT_EQ(client.TakeResult(late), nullptr);
}

// The server records a request before its 400 ms delay, so once one is seen the exchange is under
// way with no reply begun. The inner scope then destroys the client at that moment, and a reply
// count of 1 right after it shows that the destructor waited.
TEST(HighScoreClientTest, DestructionWaitsForTheRunningWorker) {
    FakeHttpServer server(FakeHttpServer::Reply(200, "Gloamfieldmoor:1:2:3"), 400ms);
    {
        HighScoreClient client(server.BaseUrl());
        client.StartRequest(MakeListFields("daily"));
        ASSERT_TRUE(WaitUntil([&] { return !server.Requests().empty(); }));
        EXPECT_EQ(server.RepliesBegun(), 0);
    }
    EXPECT_EQ(server.RepliesBegun(), 1) << "the client was gone before its exchange ended";
}

TEST(HighScoreClientTest, BaseAddressComesFromTheEnvironment) {
    // Cleared first so that a value set in the developer's shell cannot hide the default, and
    // again at the end so that the example address does not reach later tests.
    unsetenv(HighScoreClient::kBaseUrlVariable);
    EXPECT_EQ(HighScoreClient::BaseUrlFromEnvironment(), "http://127.0.0.1:8642");
    setenv(HighScoreClient::kBaseUrlVariable, "", 1);
    EXPECT_EQ(HighScoreClient::BaseUrlFromEnvironment(), "http://127.0.0.1:8642");
    setenv(HighScoreClient::kBaseUrlVariable, "https://scores.example:9000", 1);
    EXPECT_EQ(HighScoreClient::BaseUrlFromEnvironment(), "https://scores.example:9000");
    unsetenv(HighScoreClient::kBaseUrlVariable);
}

}  // namespace
