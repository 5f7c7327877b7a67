// Which answers take a queued game out of the queue, against fake services on loopback: the
// service's places or its refusal of bad input do; anything that may go another way next time
// keeps the game, and ends the pass.
#include "highscores/PendingScores.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "highscores/FakeHttpServer.h"
#include "support/TestLog.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Starts a pass and drives it to its end by calling Update every 2 ms, as the game's frames would.
// It returns false if the pass still runs after 30 s, so a stuck queue fails the test instead of
// hanging it. A pass that is already over before the first check returns true without any Update.
bool SendQueue(PendingScores& queue) {
    queue.SendAll();
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (queue.Sending()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
        queue.Update();
    }
    return true;
}

// The fake service gives both queued games the same reply, so the number of requests shows whether
// the pass went on: two when the first game was taken out, one when it was kept.
TEST(PendingScoresTest, OnlyThePlacesOrARefusalOfBadInputTakeAGameOut) {
    const struct {
        const char* name;
        std::string reply;
        bool leaves;
        bool logged;  // a refusal is worth a line: the game is gone for good
    } cases[] = {
        {"placed", FakeHttpServer::Reply(200, "Gloamfieldmoor:3:12:57"), true, false},
        {"bad input", FakeHttpServer::Reply(400, "Error: score must be a decimal integer"), true,
         true},
        {"body too large", FakeHttpServer::Reply(413, "Error: body too large"), true, true},
        {"not a form", FakeHttpServer::Reply(415, "Error: not multipart/form-data"), true, true},
        {"limit per address", FakeHttpServer::Reply(429, "Error: too many submissions"), false,
         false},
        {"database failed", FakeHttpServer::Reply(500, "Error: storage failed"), false, false},
        {"proxy without a service", FakeHttpServer::Reply(502, "<html>Bad gateway</html>"), false,
         false},
        {"wrong path", FakeHttpServer::Reply(404, "Error: not found"), false, false},
        {"a login page on the way", FakeHttpServer::Reply(200, "<html>Sign in</html>"), false,
         false},
        {"no answer at all", "", false, false},
    };
    const fs::path folder = fs::path(::testing::TempDir()) / "pending-answers";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Games kept by the case before must not be loaded again here. The log lies beside this
        // folder, not in it, so this call leaves it alone.
        fs::remove_all(folder);
        TestLog log((folder.string() + "-log.txt"));
        FakeHttpServer server(c.reply);
        PendingScores queue(folder / "pending-scores", server.BaseUrl());
        // The ids are 32 characters long and differ, so the two games stay distinct entries.
        const PendingScore first{std::string(32, 'a'), "first", 10, 1};
        const PendingScore second{std::string(32, 'b'), "second", 20, 2};
        ASSERT_TRUE(queue.Add(first));
        ASSERT_TRUE(queue.Add(second));
        ASSERT_TRUE(SendQueue(queue));
        const std::vector<PendingScore> left = queue.File().Load();
        if (c.leaves) {
            EXPECT_EQ(left, std::vector<PendingScore>{}) << "each game went and left";
            EXPECT_EQ(server.Requests().size(), 2u);
        } else {
            // The comparison covers order as well: the game that was tried and kept is still ahead
            // of the second.
            EXPECT_EQ(left, (std::vector<PendingScore>{first, second}));
            EXPECT_EQ(server.Requests().size(), 1u) << "the pass ends at the first game kept";
        }
        // Each refused game writes one line, so a refusal gives two for the two games; placed and
        // kept games write none.
        EXPECT_EQ(log.LineCount(), c.logged ? 2 : 0) << log.Contents();
        for (const std::string& request : server.Requests()) {
            // Only the presence of the id field is checked; the blank line after its name ends the
            // headers of that form part.
            EXPECT_NE(request.find("name=\"submissionid\"\r\n\r\n"), std::string::npos);
        }
    }
    fs::remove_all(folder);
}

}  // namespace
