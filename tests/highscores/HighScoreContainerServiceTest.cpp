// The high-score panel against the project's own service: scores submitted by two games appear
// under all three online tabs, best first and numbered from 1.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "highscores/HighScoreContainer.h"
#include "highscores/HighScoreContainerFixture.h"
#include "highscores/ServiceProcess.h"
#include "ui/IUIListViewer.h"
#include "ui/LoadingWindow.h"

namespace {

using namespace std::chrono_literals;
using HighScoreContainerServiceTest = HighScoreWindowTest;

// Runs one submission to its end; false when no answer with data arrived.
bool Submit(HighScoreClient& client, const std::u16string& name, std::int32_t score) {
    // The ticket names this one exchange, so the loop below picks up its own answer. The steady
    // clock keeps the 15 s limit unaffected by changes to the system time.
    const HighScoreTicket ticket = client.StartRequest(MakeSubmitFields(name, score, 17));
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    std::unique_ptr<HighScoreResult> result = client.TakeResult(ticket);
    // A null result means no answer yet; the first TakeResult may come too early, hence the
    // polling every 2 ms until the deadline.
    while (result == nullptr && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
        result = client.TakeResult(ticket);
    }
    // Still null here means the deadline passed. A result with another status is an exchange that
    // ended without data; both give false.
    return result != nullptr && result->status == HighScoreResult::kReceived;
}

TEST_F(HighScoreContainerServiceTest, OnlineTabsListTheSubmittedGames) {
    ServiceProcess service(CROW_HIGHSCORE_SERVER, work->Path().string());
    ASSERT_TRUE(service.Running()) << service.StartLog();
    HighScoreClient client(service.BaseUrl());
    ASSERT_TRUE(Submit(client, u"Alice", 5000));
    // Bob comes second but scores higher, so the expected order below can only come from sorting
    // by score, not from the order of arrival.
    ASSERT_TRUE(Submit(client, u"Bob", 7000));

    HighScoreContainer* panel =
        Make<HighScoreContainer>(u"Graphics/TopplistaRam.png", 225.0f, 332.0f, client);
    panel->Build();
    RunFrame();
    for (int tab : {HighScoreContainer::kTabTop100, HighScoreContainer::kTabMonthly,
                    HighScoreContainer::kTabDaily}) {
        SCOPED_TRACE(tab);
        ClickAt(CentreOf(*panel->GetTab(tab)));
        RunFrame();
        // Two conditions, because an exchange can be over while its result still waits in the
        // client: a count of 0 shows that the panel has taken it.
        ASSERT_TRUE(RunFramesUntil([&] { return !client.Busy() && client.ResultCount() == 0; }));
        RunFrame();
        EXPECT_EQ(panel->GetSelectedTab(), tab);
        EXPECT_FALSE(panel->GetConnectionWindow()->IsVisible());
        EXPECT_EQ(FilledRows(*panel->GetList()),
                  (std::vector<std::vector<std::u16string>>{{u"1", u"Bob", u"7000"},
                                                            {u"2", u"Alice", u"5000"}}));
    }
}

}  // namespace
