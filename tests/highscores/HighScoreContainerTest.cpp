// The high-score panel: its layout, the local list from the file, and the online lists fetched
// from fake services on loopback.
#include "highscores/HighScoreContainer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "highscores/FakeHttpServer.h"
#include "highscores/HighScoreContainerFixture.h"
#include "highscores/HighScoreTable.h"
#include "ui/IUIButton.h"
#include "ui/IUIListViewer.h"
#include "ui/IUIScrollBar.h"
#include "ui/IUIText.h"
#include "ui/LoadingWindow.h"

namespace {

using namespace std::chrono_literals;
using Rows = std::vector<std::vector<std::u16string>>;

// Label colours of the tabs: an unselected tab is orange and brightens under the mouse, the
// selected one is white in both states.
constexpr Color kOrange{1.0f, 0.788f, 0.215f, 1.0f};
constexpr Color kOrangeHover{1.0f, 0.87f, 0.294f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Where the high-score screen rests the panel.
constexpr Vector2 kPanelAt{225.0f, 332.0f};

::testing::AssertionResult SameColor(Color actual, Color expected) {
    // The tolerance of 0.002 per channel absorbs float rounding but is smaller than one step of an
    // 8-bit channel (1/255, about 0.0039), so a colour that is one step off still fails.
    const auto near = [](float a, float b) { return a > b - 0.002f && a < b + 0.002f; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
           << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b << ", "
           << expected.a << ")";
}

// A byte string literal, embedded zeros included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    // N counts the terminating zero the compiler adds, hence N - 1: "\x03\0\0\0" has N = 5 and
    // gives 4 bytes. Passing the length matters, since a string built from the bare pointer would
    // stop at the first zero.
    return std::string(literal, N - 1);
}

// The value of the form field "action" of a raw multipart request, or "" when it has none.
std::string ActionOf(const std::string& request) {
    // In multipart form data a blank line ends the headers of a part and the value follows it
    // directly, so the marker takes in both line breaks after the field name.
    const std::string marker = "name=\"action\"\r\n\r\n";
    const std::size_t start = request.find(marker);
    if (start == std::string::npos) {
        return "";
    }
    const std::size_t value = start + marker.size();
    // The value runs up to the next line break. If there is none, find gives npos, and npos minus
    // the start is still longer than what is left, so substr returns the rest of the request.
    return request.substr(value, request.find("\r\n", value) - value);
}

// One action per request, in the order of the server's request list, so a comparison checks both
// how many fetches were made and their sequence. A request without the field shows up as an empty
// string instead of being skipped.
std::vector<std::string> ActionsOf(const FakeHttpServer& server) {
    std::vector<std::string> actions;
    for (const std::string& request : server.Requests()) {
        actions.push_back(ActionOf(request));
    }
    return actions;
}

// Adds the steps the panel tests share: build a panel, click a tab, wait for the client, check
// labels and columns. The helpers use ASSERT and EXPECT themselves; a failed ASSERT in one of them
// ends that helper, while the calling test runs on.
class HighScoreContainerTest : public HighScoreWindowTest {
protected:
    // The panel belongs to the fixture, so a test that wants it gone earlier must use Delete, not
    // the delete operator. The client is passed by reference and stays the test's own. The frame
    // after Build gives the panel one update before anything is checked.
    HighScoreContainer* MakePanel(HighScoreClient& client, Vector2 at = kPanelAt) {
        HighScoreContainer* panel =
            Make<HighScoreContainer>(u"Graphics/TopplistaRam.png", at.x, at.y, client);
        panel->Build();
        RunFrame();
        return panel;
    }

    // Clicks a tab and runs the frame in which the panel sees the click.
    static void ClickTab(HighScoreContainer& panel, int tab) {
        ClickAt(CentreOf(*panel.GetTab(tab)));
        RunFrame();
    }

    // Frames until the client has nothing running or queued.
    static void WaitUntilSettled(HighScoreClient& client) {
        // Waiting for Busy to end is not enough, since a finished answer may still lie in the
        // client until the panel takes it. This also means the helper cannot be used while a
        // submission's answer is left in the client: the count would stay above 0 until the time
        // limit.
        ASSERT_TRUE(RunFramesUntil([&] { return !client.Busy() && client.ResultCount() == 0; }));
        RunFrame();
    }

    // The label colour a tab shows now and the two it keeps for the mouse states.
    static void ExpectLabel(const IUIButton& tab, Color normal, Color hover) {
        EXPECT_TRUE(SameColor(tab.normalColor, normal));
        EXPECT_TRUE(SameColor(tab.hoverColor, hover));
        // After ClickTab the mouse still rests on the clicked tab, so its label shows the hover
        // colour. The expected colour therefore follows the hovered flag of the tab.
        EXPECT_TRUE(SameColor(tab.GetLabel()->GetColor(), tab.hovered ? hover : normal));
    }

    static void ExpectSelected(const HighScoreContainer& panel, int selected) {
        EXPECT_EQ(panel.GetSelectedTab(), selected);
        for (int i = 0; i < HighScoreContainer::kTabCount; ++i) {
            SCOPED_TRACE(i);
            if (i == selected) {
                // White is expected for both states, so the selected label does not change when
                // the mouse passes over it.
                ExpectLabel(*panel.GetTab(i), kWhite, kWhite);
            } else {
                ExpectLabel(*panel.GetTab(i), kOrange, kOrangeHover);
            }
        }
    }

    static void ExpectColumnsAt(const IUIListViewer& list, float rankX, float nameX, float scoreX) {
        const std::vector<Vector2> places = ColumnPlaces(list);
        // Must stop the helper on a wrong count, because the loop below indexes three places.
        ASSERT_EQ(places.size(), 3u);
        const float xs[] = {rankX, nameX, scoreX};
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_FLOAT_EQ(places[c].x, xs[c]) << "column " << c;
            EXPECT_FLOAT_EQ(places[c].y, 10.0f) << "column " << c;
        }
    }
};

// The panel is built at y 798 and then moved to 332, so the positions below hold only if tabs,
// list and bar move along with it.
TEST_F(HighScoreContainerTest, BuildLaysOutTabsListBarAndWindowAndFollowsThePanel) {
    ASSERT_TRUE(HighScoreTable::AddScore(u"Ada", 300));
    ASSERT_TRUE(HighScoreTable::AddScore(u"Bo", 200));
    RefusingPort port;
    HighScoreClient client(port.BaseUrl());
    HighScoreContainer* panel = MakePanel(client, Vector2{225.0f, 798.0f});
    panel->SetPosition(kPanelAt);
    RunFrame();

    EXPECT_EQ(panel->GetKind(), kKindImage);
    EXPECT_EQ(panel->GetSize().x, 572.0f);
    EXPECT_EQ(panel->GetSize().y, 346.0f);
    const char16_t* labels[] = {u"LOCAL", u"TOP 100", u"MONTHLY", u"DAILY"};
    for (int i = 0; i < HighScoreContainer::kTabCount; ++i) {
        SCOPED_TRACE(i);
        const IUIButton& tab = *panel->GetTab(i);
        // Tabs are 96 wide and stand 128 apart, which leaves gaps of 32. Tab 2, for example,
        // starts at 225 + 16 + 256 = 497.
        EXPECT_FLOAT_EQ(tab.GetPosition().x, kPanelAt.x + 16.0f + 128.0f * i);
        EXPECT_FLOAT_EQ(tab.GetPosition().y, kPanelAt.y + 8.0f);
        EXPECT_EQ(tab.GetSize().x, 96.0f);
        EXPECT_EQ(tab.GetSize().y, 16.0f);
        EXPECT_TRUE(SameColor(tab.GetColor(), Color{0.0f, 0.0f, 0.0f, 1.0f}));
        EXPECT_EQ(tab.GetLabel()->GetText(), labels[i]);
        EXPECT_TRUE(tab.IsVisible());
    }
    ExpectSelected(*panel, HighScoreContainer::kTabLocal);

    const IUIListViewer& list = *panel->GetList();
    EXPECT_FLOAT_EQ(list.GetArea().x, kPanelAt.x + 20.0f);
    EXPECT_FLOAT_EQ(list.GetArea().y, kPanelAt.y + 40.0f);
    EXPECT_EQ(list.GetArea().width, 512.0f);
    EXPECT_EQ(list.GetArea().height, 256.0f);
    // Rows are 20 high, so the area of 256 holds 12.8 of them. The thirteenth starts at 240 and is
    // cut by the lower edge; the fourteenth starts at 260, below the area, and is the spare that
    // comes into view when the list is scrolled part-way.
    ASSERT_EQ(list.GetCells().size(), 14u);
    for (std::size_t i = 0; i < list.GetCells().size(); ++i) {
        SCOPED_TRACE(i);
        const IUIListViewer::Cell& cell = *list.GetCells()[i];
        EXPECT_FLOAT_EQ(cell.GetPosition().y, kPanelAt.y + 40.0f + 20.0f * i);
        EXPECT_TRUE(cell.IsVisible()) << "rows past the data keep their stripes";
        EXPECT_TRUE(SameColor(cell.GetColor(), i % 2 == 0 ? Color{1.0f, 0.67f, 0.1f, 1.0f}
                                                          : Color{0.9f, 0.57f, 0.1f, 1.0f}));
    }
    // The list's own image is fully transparent, so the stripes seen on screen come from the
    // cells.
    EXPECT_EQ(list.GetColor().a, 0.0f);

    const IUIScrollBar& bar = *panel->GetScrollBar();
    // The link goes both ways: the list knows its bar and the bar its target. Both pointers must
    // name the pair owned by this panel.
    EXPECT_EQ(list.scrollBar, &bar);
    EXPECT_EQ(bar.target, &list);
    // The track begins where the list ends: 20 + 512 = 532 from the panel's left edge, with the
    // same top and height as the list area.
    EXPECT_FLOAT_EQ(bar.GetTrack().x, kPanelAt.x + 532.0f);
    EXPECT_FLOAT_EQ(bar.GetTrack().y, kPanelAt.y + 40.0f);
    EXPECT_EQ(bar.GetTrack().height, 256.0f);
    EXPECT_FALSE(bar.IsVisible()) << "two rows fit without scrolling";

    const LoadingWindow& window = *panel->GetConnectionWindow();
    EXPECT_EQ(window.GetPosition().x, 400.0f);
    EXPECT_EQ(window.GetPosition().y, 650.0f);
    EXPECT_FALSE(window.IsVisible());

    EXPECT_EQ(FilledRows(list), (Rows{{u"1", u"Ada", u"300"}, {u"2", u"Bo", u"200"}}));
    // The local list has its own column places; the online lists put name and score further left
    // (see the fetch test below).
    ExpectColumnsAt(list, 10.0f, 45.0f, 416.0f);
}

// A file that is missing or damaged gives an empty list without an error window, as no connection
// is involved.
TEST_F(HighScoreContainerTest, LocalListShowsTheFileOrNothing) {
    struct Case {
        const char* name;
        std::string file;  // bytes of HighScores.bin; empty: no file
        Rows rows;
    };
    // Count 3 but only two records (rank 1 "A" 5, rank 2 "B" 4): damaged.
    const std::string shortFile = Bytes(
        "\x03\0\0\0"
        "\x01\0\0\0\x01\0\0\0A\0\x05\0\0\0"
        "\x02\0\0\0\x01\0\0\0B\0\x04\0\0\0");
    // The stored ranks are shown as they are, not renumbered.
    const std::string storedRanks = Bytes(
        "\x02\0\0\0"
        "\x07\0\0\0\x01\0\0\0A\0\x05\0\0\0"
        "\x09\0\0\0\x00\0\0\0\xfc\xff\xff\xff");
    // The stored-ranks bytes read as little-endian 32-bit numbers: count 2, then rank 7, name
    // length 1, "A" as one UTF-16 unit, score 5, then rank 9, length 0 with no name bytes, and fc
    // ff ff ff, which is -4. The damaged file must give no rows at all, not the two records that
    // could still be read.
    const Case cases[] = {
        {"no file", "", {}},
        {"damaged file", shortFile, {}},
        {"stored ranks", storedRanks, {{u"7", u"A", u"5"}, {u"9", u"", u"-4"}}},
    };
    RefusingPort port;
    HighScoreClient client(port.BaseUrl());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file of the previous case. In the first round there is none, and remove then
        // just returns false.
        std::filesystem::remove(work->Data(HighScoreTable::kFileName));
        if (!c.file.empty()) {
            WriteBytesTo(work->Data(HighScoreTable::kFileName), c.file);
        }
        HighScoreContainer* panel = MakePanel(client);
        EXPECT_EQ(FilledRows(*panel->GetList()), c.rows);
        EXPECT_EQ(panel->GetList()->RowCount(), static_cast<std::int32_t>(c.rows.size()));
        EXPECT_FALSE(panel->GetConnectionWindow()->IsVisible());
        // Each case needs a newly built panel, because the file was already read for this one.
        Delete(panel);
    }
}

// Runs the whole path for each online tab: click, request with the tab's action, waiting window,
// answer, rows or failure message.
TEST_F(HighScoreContainerTest, OnlineTabFetchesItsListAndShowsTheAnswer) {
    struct Case {
        const char* name;
        int tab;
        std::string reply;
        const char* action;
        Rows rows;
        bool failure;
    };
    // The last two cases both end with no rows but differ in the window: a valid answer with
    // nothing after the separator is an empty list, while an error page counts as a failed
    // connection. In the odd case "beta" has no score to pair with and is dropped.
    const Case cases[] = {
        {"two pairs",
         HighScoreContainer::kTabTop100,
         FakeHttpServer::Reply(200, "Gloamfieldmoor:alpha:100:beta:50"),
         "alltime",
         {{u"1", u"alpha", u"100"}, {u"2", u"beta", u"50"}},
         false},
        {"odd token count",
         HighScoreContainer::kTabMonthly,
         FakeHttpServer::Reply(200, "Gloamfieldmoor:alpha:100:beta"),
         "monthly",
         {{u"1", u"alpha", u"100"}},
         false},
        {"empty list",
         HighScoreContainer::kTabDaily,
         FakeHttpServer::Reply(200, "Gloamfieldmoor:"),
         "daily",
         {},
         false},
        {"error page",
         HighScoreContainer::kTabDaily,
         FakeHttpServer::Reply(500, "<html>Internal error</html>"),
         "daily",
         {},
         true},
    };
    // One local row is stored so that the panel starts non-empty and the switch to an online tab
    // has something to clear.
    ASSERT_TRUE(HighScoreTable::AddScore(u"Local", 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server(c.reply);
        HighScoreClient client(server.BaseUrl());
        HighScoreContainer* panel = MakePanel(client);
        ASSERT_EQ(panel->GetList()->RowCount(), 1);

        ClickTab(*panel, c.tab);
        ExpectSelected(*panel, c.tab);
        EXPECT_TRUE(panel->GetConnectionWindow()->IsVisible());
        EXPECT_EQ(panel->GetConnectionWindow()->GetMessage()->GetText(), u"Connecting...");
        EXPECT_EQ(panel->GetList()->RowCount(), 0) << "the local rows leave with their tab";
        WaitUntilSettled(client);

        EXPECT_EQ(ActionsOf(server), std::vector<std::string>{c.action});
        EXPECT_EQ(FilledRows(*panel->GetList()), c.rows);
        if (!c.rows.empty()) {
            // These places differ from those of the local list: the name stands at 38 instead of
            // 45 and the score at 256 instead of 416, so switching tabs has to move the columns
            // too.
            ExpectColumnsAt(*panel->GetList(), 10.0f, 38.0f, 256.0f);
        }
        const LoadingWindow& window = *panel->GetConnectionWindow();
        EXPECT_EQ(window.IsVisible(), c.failure);
        // The same window serves both phases: on failure the message changes, the OK button
        // appears and the icon goes away.
        if (c.failure) {
            EXPECT_EQ(window.GetMessage()->GetText(), u"Connection failed!");
            EXPECT_TRUE(window.GetOkButton()->IsVisible());
            EXPECT_FALSE(window.GetIcon()->IsVisible());
        }
        Delete(panel);
    }
}

// Nothing accepts connections on the port, so the exchange fails without any answer. The failure
// too has to be taken out of the client by the panel, otherwise WaitUntilSettled would time out.
TEST_F(HighScoreContainerTest, FailedFetchShowsConnectionFailedUntilOk) {
    RefusingPort port;
    HighScoreClient client(port.BaseUrl());
    HighScoreContainer* panel = MakePanel(client);
    ClickTab(*panel, HighScoreContainer::kTabTop100);
    WaitUntilSettled(client);

    LoadingWindow& window = *panel->GetConnectionWindow();
    ASSERT_TRUE(window.IsVisible());
    EXPECT_EQ(window.GetMessage()->GetText(), u"Connection failed!");
    EXPECT_TRUE(window.GetMessage()->IsVisible());
    ASSERT_TRUE(window.GetOkButton()->IsVisible());
    EXPECT_EQ(panel->GetList()->RowCount(), 0);
    EXPECT_EQ(panel->GetSelectedTab(), HighScoreContainer::kTabTop100);

    // ClickAt runs the press and release frames itself, and the window has to be closed by the end
    // of them; no further frame follows before the checks.
    ClickAt(CentreOf(*window.GetOkButton()));
    EXPECT_FALSE(window.IsVisible());
    EXPECT_FALSE(window.GetOkButton()->IsVisible());
    EXPECT_FALSE(window.GetMessage()->IsVisible());
    // Confirming the failure closes the message but does not send the player back to LOCAL.
    EXPECT_EQ(panel->GetSelectedTab(), HighScoreContainer::kTabTop100);
}

TEST_F(HighScoreContainerTest, BackFromDailyToLocalRecoloursLabelsAndReloadsTheFile) {
    ASSERT_TRUE(HighScoreTable::AddScore(u"Old", 10));
    FakeHttpServer server(FakeHttpServer::Reply(200, "Gloamfieldmoor:alpha:100:beta:50"));
    HighScoreClient client(server.BaseUrl());
    HighScoreContainer* panel = MakePanel(client);
    ASSERT_EQ(FilledRows(*panel->GetList()), (Rows{{u"1", u"Old", u"10"}}));

    ClickTab(*panel, HighScoreContainer::kTabDaily);
    WaitUntilSettled(client);
    ASSERT_EQ(panel->GetList()->RowCount(), 2);
    ExpectSelected(*panel, HighScoreContainer::kTabDaily);

    // The file changed meanwhile (a game was saved): LOCAL reads it again.
    ASSERT_TRUE(HighScoreTable::AddScore(u"New", 999));
    ClickTab(*panel, HighScoreContainer::kTabLocal);
    ExpectSelected(*panel, HighScoreContainer::kTabLocal);
    // The new score of 999 goes above the old 10, so "Old" moves from rank 1 to rank 2. A list
    // kept from the first load would show one row.
    EXPECT_EQ(FilledRows(*panel->GetList()), (Rows{{u"1", u"New", u"999"}, {u"2", u"Old", u"10"}}));
    ExpectColumnsAt(*panel->GetList(), 10.0f, 45.0f, 416.0f);
    EXPECT_FALSE(panel->GetConnectionWindow()->IsVisible());
    // A single request shows that neither building the panel nor returning to LOCAL contacts the
    // server.
    EXPECT_EQ(ActionsOf(server), std::vector<std::string>{"daily"});
}

// A slow answer must land only under the tab it was fetched for.
TEST_F(HighScoreContainerTest, AnswerForALeftTabIsNotShownUnderTheNewOne) {
    ASSERT_TRUE(HighScoreTable::AddScore(u"Local", 1));
    // The delay of 300 ms keeps the reply back while the test clicks the second tab, so the answer
    // arrives when its own tab is no longer selected.
    FakeHttpServer server(FakeHttpServer::Reply(200, "Gloamfieldmoor:alpha:100"), 300ms);
    HighScoreClient client(server.BaseUrl());
    HighScoreContainer* panel = MakePanel(client);

    // Back to LOCAL while the daily list is on its way.
    ClickTab(*panel, HighScoreContainer::kTabDaily);
    ClickTab(*panel, HighScoreContainer::kTabLocal);
    EXPECT_FALSE(panel->GetConnectionWindow()->IsVisible());
    WaitUntilSettled(client);
    // Leaving the tab does not cancel the request: the server still replies, and the answer is
    // taken out of the client without being shown.
    EXPECT_EQ(server.RepliesBegun(), 1);
    EXPECT_EQ(FilledRows(*panel->GetList()), (Rows{{u"1", u"Local", u"1"}}));
    EXPECT_FALSE(panel->GetConnectionWindow()->IsVisible());
    ExpectSelected(*panel, HighScoreContainer::kTabLocal);

    // On to MONTHLY while the daily list is on its way: the monthly list is fetched after it.
    ClickTab(*panel, HighScoreContainer::kTabDaily);
    ClickTab(*panel, HighScoreContainer::kTabMonthly);
    EXPECT_TRUE(panel->GetConnectionWindow()->IsVisible());
    // The count runs over the whole test: one reply from the first half, then the abandoned daily
    // fetch, then the monthly one.
    ASSERT_TRUE(RunFramesUntil([&] { return server.RepliesBegun() == 3; }));
    WaitUntilSettled(client);
    EXPECT_EQ(ActionsOf(server), (std::vector<std::string>{"daily", "daily", "monthly"}));
    EXPECT_EQ(FilledRows(*panel->GetList()), (Rows{{u"1", u"alpha", u"100"}}));
    EXPECT_FALSE(panel->GetConnectionWindow()->IsVisible());
    ExpectSelected(*panel, HighScoreContainer::kTabMonthly);
}

// The client also carries the game-complete screen's submissions: their answers are not lists,
// and they stay for the screen that asked.
TEST_F(HighScoreContainerTest, SubmitAnswersAreLeftToTheirRequesterAndNotShownAsAList) {
    ASSERT_TRUE(HighScoreTable::AddScore(u"Local", 1));
    FakeHttpServer server(FakeHttpServer::Reply(200, "Gloamfieldmoor:3:5:7:9"), 200ms);
    HighScoreClient client(server.BaseUrl());
    // The ticket is not kept, so nobody in this test collects the submission's answer. It stays in
    // the client, which lets ResultCount show whether the panel took something that was not its
    // own.
    client.StartRequest(MakeSubmitFields(u"Player", 500, 1));
    HighScoreContainer* panel = MakePanel(client);

    // While the submission runs, TOP 100 waits for it, then the list comes.
    ClickTab(*panel, HighScoreContainer::kTabTop100);
    ASSERT_TRUE(RunFramesUntil([&] { return server.RepliesBegun() == 2; }));
    // The expected rest is 1, the submission's answer, while the list's answer has been taken by
    // the panel. WaitUntilSettled waits for 0 and would not end here.
    ASSERT_TRUE(RunFramesUntil([&] { return !client.Busy() && client.ResultCount() == 1; }));
    RunFrame();
    EXPECT_EQ(ActionsOf(server), (std::vector<std::string>{"submit", "alltime"}));
    // The same reply served as a list: two pairs.
    EXPECT_EQ(FilledRows(*panel->GetList()), (Rows{{u"1", u"3", u"5"}, {u"2", u"7", u"9"}}));
    EXPECT_EQ(client.ResultCount(), 1u) << "the submission's answer was taken by the panel";

    // A submission answer that arrives while no fetch runs leaves the shown list alone.
    ClickTab(*panel, HighScoreContainer::kTabLocal);
    client.StartRequest(MakeSubmitFields(u"Player", 500, 2));
    // Now both submission answers are waiting: the one from the start of the test and this one.
    ASSERT_TRUE(RunFramesUntil([&] { return !client.Busy() && client.ResultCount() == 2; }));
    RunFrame();
    EXPECT_EQ(FilledRows(*panel->GetList()), (Rows{{u"1", u"Local", u"1"}}));
    EXPECT_FALSE(panel->GetConnectionWindow()->IsVisible());
    EXPECT_EQ(client.ResultCount(), 2u);
}

// The high-score screen was left while a list was on its way: nobody takes that answer.
TEST_F(HighScoreContainerTest, AnswerForAPanelThatIsGoneIsDropped) {
    // A held reply is not sent until Release, so the request is certain to be still out when the
    // panel is deleted, however fast the machine is.
    FakeHttpServer server(FakeHttpServer::Reply(200, "Gloamfieldmoor:alpha:100"),
                          FakeHttpServer::kHeld);
    HighScoreClient client(server.BaseUrl());
    HighScoreContainer* panel = MakePanel(client);
    ClickTab(*panel, HighScoreContainer::kTabTop100);
    ASSERT_TRUE(client.Busy());
    // The order matters: the panel must be gone before the reply is let through, or it could still
    // take the answer itself.
    Delete(panel);
    server.Release();
    ASSERT_TRUE(RunFramesUntil([&] { return !client.Busy(); }));
    EXPECT_EQ(server.RepliesBegun(), 1);
    // A count of 0 with no panel left to take anything means that the client threw the answer away
    // instead of storing it.
    EXPECT_EQ(client.ResultCount(), 0u);
}

TEST_F(HighScoreContainerTest, LongListShowsTheBarAndScrolls) {
    std::string payload = "Gloamfieldmoor:";
    for (int i = 0; i < 20; ++i) {
        // Builds "p0:1000:p1:999:" and so on up to "p19:981:". The separator at the very end
        // yields no extra token.
        payload.append("p").append(std::to_string(i)).append(":");
        payload.append(std::to_string(1000 - i)).append(":");
    }
    FakeHttpServer server(FakeHttpServer::Reply(200, payload));
    HighScoreClient client(server.BaseUrl());
    HighScoreContainer* panel = MakePanel(client);
    ClickTab(*panel, HighScoreContainer::kTabTop100);
    WaitUntilSettled(client);

    IUIListViewer& list = *panel->GetList();
    IUIScrollBar& bar = *panel->GetScrollBar();
    ASSERT_EQ(list.RowCount(), 20);
    EXPECT_TRUE(bar.IsVisible());
    // The value 1 is the lower end of the bar; the list follows in the next frame.
    bar.value = 1.0f;
    RunFrame();
    // Twenty rows of 20 make 400, of which 256 fit, so the list can scroll by 144. That is seven
    // whole rows (140) and 4 more, which makes row index 7 the first one, partly cut.
    EXPECT_EQ(list.GetFirstRow(), 7);
    // The last filled row is index 19: rank 20, name p19, score 1000 - 19 = 981.
    EXPECT_EQ(FilledRows(list).back(), (std::vector<std::u16string>{u"20", u"p19", u"981"}));

    // Back to LOCAL (no file): the bar goes with the long list.
    ClickTab(*panel, HighScoreContainer::kTabLocal);
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_FALSE(bar.IsVisible());
    // The scroll position goes back to the top as well, not just the bar's visibility.
    EXPECT_EQ(bar.value, 0.0f);
}

}  // namespace
