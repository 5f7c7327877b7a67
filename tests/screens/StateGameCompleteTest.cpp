// The game-complete screen's online submission, against fake services on loopback: the screen
// acts only on the answer to its own submission, submits a game once, and records locally what
// it posted. And its name box, which has the keyboard from the start with the suggested name
// selected.
#include "screens/StateGameComplete.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/InputManager.h"
#include "app/StateManager.h"
#include "app/WindowMessage.h"
#include "highscores/FakeHttpServer.h"
#include "highscores/HighScoreClient.h"
#include "highscores/HighScoreTable.h"
#include "highscores/PendingScores.h"
#include "highscores/RankWindow.h"
#include "screens/ScreenConstants.h"
#include "screens/ScreenFixture.h"
#include "ui/IUIButton.h"
#include "ui/IUIText.h"
#include "ui/IUITextbox.h"
#include "ui/LoadingWindow.h"
#include "ui/UIRoot.h"
#include "weapons/GameSession.h"

namespace {

using namespace std::chrono_literals;
using Rows = std::vector<std::vector<std::u16string>>;
using GameCompleteTest = ScreenTest;

constexpr float kFrame = 0.05f;

// One frame of the game: the UI, then the screens.
void RunFrame(StateManager& manager) {
    InputManager::Get().BeginUpdate();
    UpdateUI(kFrame);
    manager.Update(kFrame);
}

// Waits (bounded) until condition holds, without running frames.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Frames (a few milliseconds apart) until condition holds; false when it did not within 15 s.
bool RunFramesUntil(StateManager& manager, const std::function<bool()>& condition) {
    return WaitUntil([&] {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(4ms);
        RunFrame(manager);
        return false;
    });
}

void SendMouse(std::uint32_t code, int x, int y) {
    InputManager::Get().HandleMessage(code, 0, PackMousePosition(x, y));
}

// A full click on the middle of a button: press (one frame), release (one frame).
void Click(StateManager& manager, const IUIButton& button) {
    const int x = static_cast<int>(button.GetPosition().x + button.GetSize().x / 2.0f);
    const int y = static_cast<int>(button.GetPosition().y + button.GetSize().y / 2.0f);
    SendMouse(kMsgMouseMove, x, y);
    SendMouse(kMsgLeftButtonDown, x, y);
    RunFrame(manager);
    SendMouse(kMsgLeftButtonUp, x, y);
    RunFrame(manager);
}

// A game over after round 12 with all crows dealt with (900000 bonus on 5000 points), its
// screen current and arrived.
StateGameComplete* BeginGameComplete(StateManager& manager, HighScoreClient& client,
                                     PendingScores& pending) {
    GameSession& session = GameSession::Get();
    session.Reset();
    session.round = 12;
    session.score = 5000;
    auto* complete = new StateGameComplete(client, pending);
    complete->SetUp(false);
    manager.SetState(complete);
    EXPECT_TRUE(RunFramesUntil(manager, [&] { return complete->animationDone; }));
    return complete;
}

// The game's queue of unsent games, in the test's own data folder (the fixture empties it).
PendingScores& TestQueue() {
    static PendingScores queue("data/crow-of-tarnvik/pending-scores", "http://127.0.0.1:9");
    return queue;
}

StateGameComplete* BeginGameComplete(StateManager& manager, HighScoreClient& client) {
    return BeginGameComplete(manager, client, TestQueue());
}

// The local list as (name, score) rows.
Rows LocalRecords() {
    std::vector<std::u16string> ranks;
    std::vector<std::u16string> names;
    std::vector<std::u16string> scores;
    HighScoreTable::LoadForDisplay(ranks, names, scores);
    Rows rows;
    for (std::size_t i = 0; i < names.size(); ++i) {
        rows.push_back({names[i], scores[i]});
    }
    return rows;
}

// The value of a form field of a raw multipart request, or "" when it has none.
std::string FieldOf(const std::string& request, const std::string& name) {
    const std::string marker = "name=\"" + name + "\"\r\n\r\n";
    const std::size_t start = request.find(marker);
    if (start == std::string::npos) {
        return "";
    }
    const std::size_t value = start + marker.size();
    return request.substr(value, request.find("\r\n", value) - value);
}

// The connection window's failure notice is up and both buttons can be used again.
void ExpectFailureShown(const StateGameComplete& complete) {
    const LoadingWindow& window = *complete.GetConnectionWindow();
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(window.GetMessage()->GetText(), u"Connection failed!");
    EXPECT_TRUE(window.GetOkButton()->IsVisible());
    EXPECT_FALSE(complete.GetSubmitButton()->disabled);
    EXPECT_FALSE(complete.GetMenuButton()->disabled);
    EXPECT_EQ(complete.GetPlacementWindow(), nullptr);
}

// A key as the window procedure hands it on while a text box has the keyboard: the key-down,
// then its character (for keys that type).
void KeyToFocusedBox(std::uint32_t message, std::uint64_t code) {
    ASSERT_NE(focusedTextbox, nullptr) << "no text box has the keyboard";
    focusedTextbox->HandleKey(message, code);
}

TEST_F(GameCompleteTest, TheNameBoxTakesTheFirstKeysWithTheSuggestionSelected) {
    RefusingPort refused;
    HighScoreClient client(refused.BaseUrl());
    struct Case {
        const char* what;
        std::function<void(StateManager&, StateGameComplete&)> input;
        const char16_t* name;
        bool typingGoesOn;
    };
    const Case cases[] = {
        {"typing",
         [](StateManager&, StateGameComplete&) {
             KeyToFocusedBox(kMsgKeyDown, 'T');
             KeyToFocusedBox(kMsgChar, u'T');
             KeyToFocusedBox(kMsgKeyDown, 'O');
             KeyToFocusedBox(kMsgChar, u'o');
         },
         u"To", true},
        {"Backspace",
         [](StateManager&, StateGameComplete&) { KeyToFocusedBox(kMsgKeyDown, kKeyBackspace); },
         u"", true},
        {"Enter",
         [](StateManager&, StateGameComplete&) { KeyToFocusedBox(kMsgKeyDown, kKeyEnter); },
         u"Anonymous", false},
        {"a press in the box",
         [](StateManager& manager, StateGameComplete& complete) {
             const IUITextbox& box = *complete.GetNameBox();
             const int x = static_cast<int>(box.GetPosition().x + 20.0f);
             const int y = static_cast<int>(box.GetPosition().y + 11.0f);
             SendMouse(kMsgMouseMove, x, y);
             SendMouse(kMsgLeftButtonDown, x, y);
             RunFrame(manager);
             SendMouse(kMsgLeftButtonUp, x, y);
             RunFrame(manager);
         },
         u"Anonymous", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(std::filesystem::path("Source") / HighScoreTable::kFileName);
        StateManager manager;
        StateGameComplete* complete = BeginGameComplete(manager, client);
        IUITextbox* box = complete->GetNameBox();
        EXPECT_EQ(focusedTextbox, box) << "the name box has the keyboard from the start";
        EXPECT_TRUE(box->HasSelection());
        EXPECT_TRUE(box->GetSelectionHighlight()->IsVisible());
        EXPECT_EQ(box->GetText(), u"Anonymous");

        c.input(manager, *complete);
        RunFrame(manager);
        EXPECT_EQ(box->GetText(), c.name);
        EXPECT_FALSE(box->HasSelection());
        EXPECT_FALSE(box->GetSelectionHighlight()->IsVisible());
        EXPECT_EQ(focusedTextbox, c.typingGoesOn ? box : nullptr);
        if (c.typingGoesOn) {
            KeyToFocusedBox(kMsgChar, u'!');
            EXPECT_EQ(box->GetText(), std::u16string(c.name) + u"!") << "typing goes on at the end";
        }

        // The name is what the game is saved under.
        Click(manager, *complete->GetMenuButton());
        EXPECT_EQ(LocalRecords(), (Rows{{box->GetText(), u"905000"}}));
    }
}

TEST_F(GameCompleteTest, AnswersToOtherRequestsAreLeftToTheirRequester) {
    // A list fetch of the high-score screen finished after that screen was left: a list whose
    // tokens, read as ranks, would place the player 5th on the monthly list; or a failure.
    FakeHttpServer lists(FakeHttpServer::Reply(200, "Gloamfieldmoor:ann:5:bob:3"));
    RefusingPort refused;
    const struct {
        const char* name;
        std::string url;
    } cases[] = {{"list answer", lists.BaseUrl()}, {"failed fetch", refused.BaseUrl()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen of the case before, torn down with its manager, saved its game on the way.
        std::filesystem::remove(std::filesystem::path("Source") / HighScoreTable::kFileName);
        HighScoreClient client(c.url);
        client.StartRequest(MakeListFields("alltime"));
        ASSERT_TRUE(WaitUntil([&] { return client.ResultCount() == 1; }));

        StateManager manager;
        StateGameComplete* complete = BeginGameComplete(manager, client);
        ASSERT_TRUE(RunFramesUntil(manager, [&] { return complete->GetBonus() == 0; }));
        EXPECT_EQ(complete->GetPlacementWindow(), nullptr);
        EXPECT_FALSE(complete->GetSubmitButton()->disabled);
        EXPECT_FALSE(complete->GetMenuButton()->disabled);
        EXPECT_FALSE(complete->GetConnectionWindow()->IsVisible());
        EXPECT_FALSE(complete->GetConnectionWindow()->GetOkButton()->IsVisible());
        EXPECT_EQ(LocalRecords(), Rows{});
        EXPECT_EQ(client.ResultCount(), 1u) << "the answer stays for its own requester";
    }
}

TEST_F(GameCompleteTest, SubmissionOfALeftScreenIsNotTakenByTheNextGame) {
    FakeHttpServer server(FakeHttpServer::Reply(200, "Gloamfieldmoor:3:5:7"),
                          FakeHttpServer::kHeld);
    HighScoreClient client(server.BaseUrl());
    StateManager manager;

    // Submit, then back to the menu while the answer is still on its way.
    StateGameComplete* first = BeginGameComplete(manager, client);
    Click(manager, *first->GetSubmitButton());
    Click(manager, *first->GetMenuButton());
    ASSERT_TRUE(RunFramesUntil(manager, [&] { return manager.GetCurrent() != first; }));

    StateGameComplete* next = BeginGameComplete(manager, client);
    server.Release();
    ASSERT_TRUE(RunFramesUntil(manager, [&] { return !client.Busy(); }));
    RunFrame(manager);
    EXPECT_EQ(next->GetPlacementWindow(), nullptr);
    EXPECT_FALSE(next->GetConnectionWindow()->IsVisible());
    EXPECT_FALSE(next->GetSubmitButton()->disabled);
    EXPECT_FALSE(next->GetMenuButton()->disabled);
    EXPECT_EQ(LocalRecords(), (Rows{{u"Anonymous", u"905000"}})) << "the first game, saved once";
    EXPECT_EQ(client.ResultCount(), 0u) << "nobody waits for that answer any more";
}

TEST_F(GameCompleteTest, SubmittingDuringTheCountUpPostsAndRecordsTheWholeScoreOnce) {
    FakeHttpServer server(FakeHttpServer::Reply(200, "Gloamfieldmoor:150:42:7"),
                          FakeHttpServer::kHeld);
    HighScoreClient client(server.BaseUrl());
    StateManager manager;
    StateGameComplete* complete = BeginGameComplete(manager, client);
    complete->GetNameBox()->SetText(u"Ada", kUiFont);
    ASSERT_TRUE(RunFramesUntil(manager, [&] { return complete->GetBonus() < 900000; }));
    ASSERT_GT(complete->GetBonus(), 0);

    Click(manager, *complete->GetSubmitButton());
    EXPECT_EQ(complete->GetBonus(), 0);
    EXPECT_EQ(GameSession::Get().score, 905000);
    EXPECT_TRUE(complete->GetConnectionWindow()->IsVisible());
    // On its way: Submit cannot be used; a name typed now is not the one posted.
    RunFrame(manager);
    EXPECT_TRUE(complete->GetSubmitButton()->disabled);
    complete->GetNameBox()->SetText(u"Later", kUiFont);
    server.Release();
    ASSERT_TRUE(RunFramesUntil(manager, [&] { return complete->GetPlacementWindow() != nullptr; }));
    EXPECT_EQ(complete->GetPlacementWindow()->GetMessage()->GetText(),
              RankWindow::PlacementMessage(2, 7));

    // A second click 0.2 s later, while the buttons start to drop away.
    for (int frame = 0; frame < 4; ++frame) {
        RunFrame(manager);
    }
    Click(manager, *complete->GetSubmitButton());
    ASSERT_TRUE(RunFramesUntil(manager, [&] { return !client.Busy(); }));
    RunFrame(manager);
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(FieldOf(requests[0], "name"), "Ada");
    EXPECT_EQ(FieldOf(requests[0], "score"), "905000");
    EXPECT_EQ(LocalRecords(), (Rows{{u"Ada", u"905000"}}));
    EXPECT_EQ(GameSession::Get().score, 905000);
    EXPECT_TRUE(complete->GetSubmitButton()->disabled);
    EXPECT_TRUE(complete->GetMenuButton()->disabled);
}

TEST_F(GameCompleteTest, SubmissionTurnedAwayOrFailedCanBeRetried) {
    FakeHttpServer server(FakeHttpServer::Reply(500, "<html>Internal error</html>"),
                          FakeHttpServer::kHeld);
    HighScoreClient client(server.BaseUrl());
    // A fetch of another screen still runs: the client turns the submission away.
    client.StartRequest(MakeListFields("daily"));
    StateManager manager;
    StateGameComplete* complete = BeginGameComplete(manager, client);
    Click(manager, *complete->GetSubmitButton());
    ExpectFailureShown(*complete);
    server.Release();
    ASSERT_TRUE(RunFramesUntil(manager, [&] { return !client.Busy(); }));
    RunFrame(manager);
    EXPECT_EQ(client.ResultCount(), 1u) << "the fetch's answer stays for its own requester";

    // Now the submission goes out, and the error page fails it; a failure can be retried too.
    for (std::size_t attempt = 2; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        Click(manager, *complete->GetSubmitButton());
        ASSERT_TRUE(RunFramesUntil(
            manager, [&] { return server.Requests().size() == attempt && !client.Busy(); }));
        RunFrame(manager);
        ExpectFailureShown(*complete);
        EXPECT_EQ(FieldOf(server.Requests().back(), "action"), "submit");
    }
    EXPECT_EQ(LocalRecords(), Rows{});
}

TEST_F(GameCompleteTest, AGameThatDidNotReachTheListsWaitsInTheQueue) {
    enum class Try { None, Failed, OnItsWay, Succeeded };
    enum class Exit { Menu, Closed };
    const struct {
        const char* name;
        Try attempt;
        Exit exit;
        bool queued;
    } cases[] = {
        // Menu alone is the player's choice of the local list only.
        {"menu without a try", Try::None, Exit::Menu, false},
        {"menu after a failed try", Try::Failed, Exit::Menu, true},
        {"menu while the answer is on its way", Try::OnItsWay, Exit::Menu, true},
        {"closed without a try", Try::None, Exit::Closed, true},
        {"closed after a failed try", Try::Failed, Exit::Closed, true},
        {"closed while the answer is on its way", Try::OnItsWay, Exit::Closed, true},
        {"closed after the game got through", Try::Succeeded, Exit::Closed, false},
    };
    std::string previousId;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("data");
        std::filesystem::remove(std::filesystem::path("Source") / HighScoreTable::kFileName);
        FakeHttpServer server(c.attempt == Try::Succeeded
                                  ? FakeHttpServer::Reply(200, "Gloamfieldmoor:3:5:7")
                                  : FakeHttpServer::Reply(500, "<html>Internal error</html>"),
                              FakeHttpServer::kHeld);
        if (c.attempt != Try::OnItsWay) {
            server.Release();
        }
        HighScoreClient client(server.BaseUrl());
        std::string id;
        {
            StateManager manager;
            StateGameComplete* complete = BeginGameComplete(manager, client);
            complete->GetNameBox()->SetText(u"Ada", kUiFont);
            id = complete->GetSubmissionId();
            if (c.attempt != Try::None) {
                Click(manager, *complete->GetSubmitButton());
            }
            if (c.attempt == Try::Failed) {
                ASSERT_TRUE(RunFramesUntil(manager, [&] {
                    return complete->GetConnectionWindow()->GetOkButton()->IsVisible();
                }));
            }
            if (c.attempt == Try::Succeeded) {
                ASSERT_TRUE(RunFramesUntil(
                    manager, [&] { return complete->GetPlacementWindow() != nullptr; }));
            }
            if (c.exit == Exit::Menu) {
                Click(manager, *complete->GetMenuButton());
                ASSERT_TRUE(
                    RunFramesUntil(manager, [&] { return manager.GetCurrent() != complete; }));
            }
            // The program closing tears the screens down (as the game's shutdown does).
            manager.Clear();
        }
        server.Release();
        EXPECT_EQ(LocalRecords(), (Rows{{u"Ada", u"905000"}})) << "the whole score, saved once";
        const std::vector<PendingScore> queued = TestQueue().File().Load();
        if (c.queued) {
            ASSERT_EQ(queued.size(), 1u);
            EXPECT_EQ(queued[0], (PendingScore{id, "Ada", 905000, queued[0].randomNumber}));
        } else {
            EXPECT_EQ(queued, std::vector<PendingScore>{});
        }
        // Every game has an id of its own, sent with each of its submissions.
        EXPECT_TRUE(PendingScoreFile::IsSubmissionId(id)) << id;
        EXPECT_NE(id, previousId);
        previousId = id;
        for (const std::string& request : server.Requests()) {
            EXPECT_EQ(FieldOf(request, "submissionid"), id);
            if (!queued.empty()) {
                EXPECT_EQ(FieldOf(request, "randomfield"), std::to_string(queued[0].randomNumber));
            }
        }
    }
}

}  // namespace
