// The queue of unsent games against the project's own high-score service: each game is sent until
// the service has it, once, however often it goes out; a refused game leaves the queue, and an
// unreachable service leaves the queue as it was.
#include "highscores/PendingScores.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "highscores/FakeHttpServer.h"
#include "highscores/HighScoreResponse.h"
#include "highscores/ServiceProcess.h"
#include "highscores/TempWorkDir.h"
#include "support/TestLog.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Games = std::vector<PendingScore>;

// Waits (bounded) until condition holds; false when it never did.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// One pass over the queue, driven as the game's frames drive it, to its end.
bool SendQueue(PendingScores& queue) {
    queue.SendAll();
    return WaitUntil([&] {
        queue.Update();
        return !queue.Sending();
    });
}

PendingScore Game(char idDigit, std::string name, std::int32_t score) {
    return {std::string(32, idDigit), std::move(name), score, 11};
}

class PendingScoresService : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.Running()) << service.StartLog(); }

    std::filesystem::path QueuePath() const { return dir.Path() / "data" / "pending-scores"; }

    // The names on the service's all-time list, best first.
    std::vector<std::string> Listed() {
        HighScoreClient client(service.BaseUrl());
        const HighScoreTicket ticket = client.StartRequest(MakeListFields("alltime"));
        std::unique_ptr<HighScoreResult> result;
        EXPECT_TRUE(WaitUntil([&] { return (result = client.TakeResult(ticket)) != nullptr; }));
        std::vector<HighScoreListRow> rows;
        EXPECT_TRUE(result != nullptr && ReadHighScoreList(result->response, rows));
        std::vector<std::string> names;
        for (const HighScoreListRow& row : rows) {
            names.push_back(row.name);
        }
        return names;
    }

    // A moderator's removal of every entry under name, with the service's own command.
    void RemoveByName(const std::string& name) {
        std::vector<std::string> arguments = {
            CROW_HIGHSCORE_SERVER, "admin",
            "remove-name",         name,
            "--database",          (dir.Path() / "service" / "highscores.sqlite").string()};
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    TempWorkDir dir;
    TestLog log{(dir.Path() / "ErrorLog.txt").string()};
    ServiceProcess service{CROW_HIGHSCORE_SERVER, (dir.Path() / "service").string()};
};

TEST_F(PendingScoresService, EachGameIsSentUntilTheServiceHasItAndARefusedOneIsDropped) {
    // The service down: the queue stays as it is, for the next start.
    const Games games = {Game('a', "Ann", 300), Game('b', "Bob", 200),
                         Game('c', std::string(102, 'x'), 100)};
    for (const PendingScore& game : games) {
        ASSERT_TRUE(PendingScoreFile(QueuePath()).Add(game));
    }
    {
        RefusingPort down;
        PendingScores queue(QueuePath(), down.BaseUrl());
        ASSERT_TRUE(SendQueue(queue));
        EXPECT_EQ(queue.File().Load(), games);
    }
    EXPECT_EQ(log.LineCount(), 0) << "an unreachable service is not an error";

    // The next start, with the service up: the two games are listed, the name the service
    // refuses as too long is taken out with a line in the log, and nothing is left.
    PendingScores queue(QueuePath(), service.BaseUrl());
    ASSERT_TRUE(SendQueue(queue));
    EXPECT_EQ(queue.File().Load(), Games{});
    EXPECT_FALSE(std::filesystem::exists(QueuePath()));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(log.LineCount(), 1);
    EXPECT_TRUE(log.Contains("refused a queued score (HTTP 400: Error: "));
}

TEST_F(PendingScoresService, AGameSentAgainAfterTheSenderWentIsStoredOnce) {
    ASSERT_TRUE(PendingScoreFile(QueuePath()).Add(Game('d', "Dora", 500)));
    {
        // The game sends, the service stores the score, and the game is gone before it takes in
        // the answer (killed, or closed at that moment): the queue still holds the game.
        PendingScores first(QueuePath(), service.BaseUrl());
        first.SendAll();
        first.Update();
        ASSERT_TRUE(first.Sending());
        ASSERT_TRUE(WaitUntil([&] { return Listed() == std::vector<std::string>{"Dora"}; }));
    }
    ASSERT_EQ(PendingScoreFile(QueuePath()).Load().size(), 1u);

    PendingScores next(QueuePath(), service.BaseUrl());
    ASSERT_TRUE(SendQueue(next));
    EXPECT_EQ(next.File().Load(), Games{});
    EXPECT_EQ(Listed(), std::vector<std::string>{"Dora"});
}

TEST_F(PendingScoresService, AGameAModeratorRemovedDoesNotComeBack) {
    PendingScores queue(QueuePath(), service.BaseUrl());
    ASSERT_TRUE(queue.Add(Game('e', "Eve", 900)));
    ASSERT_TRUE(SendQueue(queue));
    ASSERT_EQ(Listed(), std::vector<std::string>{"Eve"});
    RemoveByName("Eve");
    ASSERT_EQ(Listed(), std::vector<std::string>{});

    // An old copy of the queue still holds the game: it goes out again and leaves the queue,
    // and the lists stay without it.
    ASSERT_TRUE(queue.Add(Game('e', "Eve", 900)));
    ASSERT_TRUE(SendQueue(queue));
    EXPECT_EQ(queue.File().Load(), Games{});
    EXPECT_EQ(Listed(), std::vector<std::string>{});
}

}  // namespace
