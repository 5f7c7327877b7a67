// The client and the answer readers against the project's own high-score service.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "highscores/HighScoreClient.h"
#include "highscores/HighScoreResponse.h"
#include "highscores/ServiceProcess.h"
#include "highscores/TempWorkDir.h"

namespace {

using namespace std::chrono_literals;

// Runs one exchange to its end and returns its result (status kFailed if none arrived).
HighScoreResult Exchange(HighScoreClient& client, std::vector<HighScoreField> fields) {
    // The fields are moved into the client, and the ticket is what identifies the answer
    // afterwards.
    const HighScoreTicket ticket = client.StartRequest(std::move(fields));
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    std::unique_ptr<HighScoreResult> taken = client.TakeResult(ticket);
    while (taken == nullptr && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
        taken = client.TakeResult(ticket);
    }
    // Starts as failed, so a timeout looks to the caller like a failed exchange and no null
    // pointer has to be handled.
    HighScoreResult result;
    result.status = HighScoreResult::kFailed;
    if (taken != nullptr) {
        result = *taken;
    }
    return result;
}

TEST(HighScoreServiceTest, SubmittedScoresArePlacedAndListed) {
    // Declared before the service, so the folder is destroyed after it and exists for as long as
    // the process uses it.
    TempWorkDir dir;
    ServiceProcess service(CROW_HIGHSCORE_SERVER, dir.Path().string());
    ASSERT_TRUE(service.Running()) << service.StartLog();
    HighScoreClient client(service.BaseUrl());

    HighScorePlacement placement;
    const HighScoreResult first = Exchange(client, MakeSubmitFields(u"Alice", 5000, 17));
    // The status is checked first, since the response text can be read as a placement only if data
    // arrived.
    ASSERT_EQ(first.status, HighScoreResult::kReceived) << first.code;
    ASSERT_TRUE(ReadHighScorePlacement(first.response, placement)) << first.response;
    // An empty service has room on every list, so the all-time list is the one reported.
    EXPECT_EQ(placement.list, 2) << first.response;

    const HighScoreResult second = Exchange(client, MakeSubmitFields(u"Bob", 7000, 18));
    ASSERT_TRUE(ReadHighScorePlacement(second.response, placement)) << second.response;
    EXPECT_EQ(placement.list, 2);
    HighScorePlacement firstPlacement;
    ReadHighScorePlacement(first.response, firstPlacement);
    // Alice was alone and got the top rank. Bob's 7000 beats her 5000, so he must be given that
    // same rank, and her stored answer still shows the earlier state.
    EXPECT_EQ(placement.rank, firstPlacement.rank) << "the better score takes the top place";

    // Both games were submitted moments ago, so they belong to the day, the month and the all-time
    // list alike.
    for (const char* list : {"daily", "monthly", "alltime"}) {
        SCOPED_TRACE(list);
        const HighScoreResult answer = Exchange(client, MakeListFields(list));
        ASSERT_EQ(answer.status, HighScoreResult::kReceived) << answer.code;
        std::vector<HighScoreListRow> rows;
        ASSERT_TRUE(ReadHighScoreList(answer.response, rows)) << answer.response;
        ASSERT_EQ(rows.size(), 2u) << answer.response;
        // Bob was submitted last but comes first, so the service sorts by score and not by
        // arrival.
        EXPECT_EQ(rows[0].name, "Bob");
        EXPECT_EQ(rows[0].score, 7000);
        EXPECT_EQ(rows[1].name, "Alice");
        EXPECT_EQ(rows[1].score, 5000);
    }
}

TEST(HighScoreServiceTest, RejectedRequestIsDataButNoValidAnswer) {
    TempWorkDir dir;
    ServiceProcess service(CROW_HIGHSCORE_SERVER, dir.Path().string());
    ASSERT_TRUE(service.Running()) << service.StartLog();
    HighScoreClient client(service.BaseUrl());

    // "yearly" is none of the three list names used above. The client still reports the answer as
    // received, because it judges just the exchange; whether the text is a valid list is decided
    // by the reader below.
    const HighScoreResult answer = Exchange(client, MakeListFields("yearly"));
    EXPECT_EQ(answer.status, HighScoreResult::kReceived) << answer.code;
    std::vector<HighScoreListRow> rows;
    EXPECT_FALSE(ReadHighScoreList(answer.response, rows)) << answer.response;
}

}  // namespace
