#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Types.h"
#include "highscores/HighScoreClient.h"
#include "ui/IUIImage.h"

class IUIButton;
class IUIListViewer;
class IUIScrollBar;
class LoadingWindow;

// The framed high-score panel: four tabs (LOCAL, TOP 100, MONTHLY, DAILY) over a three-column
// list (rank, name, score) with a vertical scroll bar, and a connection window shown while an
// online list is fetched. LOCAL shows the local file; the other tabs fetch the all-time, monthly
// and daily lists through a HighScoreClient. The frame is drawn in layer 21 at the panel position;
// the tabs, the list and its bar follow every SetPosition; the connection window stays at a fixed
// place on screen. Main thread only.
class HighScoreContainer : public IUIImage {
public:
    static constexpr std::uint32_t kLayer = 21;
    static constexpr int kTabCount = 4;
    static constexpr int kTabLocal = 0;
    static constexpr int kTabTop100 = 1;
    static constexpr int kTabMonthly = 2;
    static constexpr int kTabDaily = 3;

    // The frame of that texture at (x, y). Usable after Build. Online lists are fetched through
    // `client` (the game's own client unless a test gives another); it must outlive the panel.
    HighScoreContainer(const std::u16string& frameTexture, float x, float y,
                       HighScoreClient& client = HighScoreClient::Get());
    // Deletes the tabs, the scroll bar, the list and the connection window, and gives up a fetch
    // still on its way.
    ~HighScoreContainer() override;

    // Sizes the frame, builds the list, its scroll bar, the tabs and the hidden connection window,
    // and shows the LOCAL list (an empty list when the local file is missing or damaged). Once.
    void Build();

    // Place the frame there, then the list at (x + 20, y + 40) and tab i at (x + 16 + 128 i, y +
    // 8).
    void SetPosition(Vector2 position) override;
    void SetPosition(float x, float y) override;
    // Takes in a finished fetch (rows, or the failure notice), starts a fetch that had to wait for
    // the client, and acts on the tab clicked in the last frame. Returns true.
    bool Update(float dt) override;

    int GetSelectedTab() const { return selectedTab; }
    IUIListViewer* GetList() const { return list; }
    IUIScrollBar* GetScrollBar() const { return scrollBar; }
    LoadingWindow* GetConnectionWindow() const { return connectionWindow; }
    IUIButton* GetTab(int index) const { return tabs[static_cast<std::size_t>(index)]; }

private:
    // Moves the list, the scroll bar (through the list) and the tabs with the frame.
    void PlaceParts(Vector2 position);
    // Fills the list from the local file (empty when it cannot be read).
    void ShowLocalList();
    // Replaces the list's rows by three columns whose texts stand at those x positions in a row.
    void ShowColumns(const std::vector<std::u16string>& ranks,
                     const std::vector<std::u16string>& rowNames,
                     const std::vector<std::u16string>& scores, float rankX, float nameX,
                     float scoreX);
    // Empties the list.
    void ShowNoRows();
    // Asks for an online list: empties the list, shows the connection window and starts the
    // request, or keeps it waiting while the client is still busy with an earlier exchange.
    void FetchList(const std::string& action);
    // Starts the waiting request once the client is idle.
    void StartWaitingFetch();
    // Takes in the answer to the running fetch once it has arrived.
    void PollResult();
    // Shows a received list answer, or the failure notice when it is not a valid answer.
    void TakeListAnswer(const std::string& response);
    void ShowConnectionFailure();
    // The tab clicked in the last frame (first in tab order), or -1.
    int ClickedTab() const;
    // Moves the selection and gives the labels their colours (white selected, orange otherwise).
    void SelectTab(int tab);

    HighScoreClient& client;
    bool built = false;
    int selectedTab = kTabLocal;
    IUIListViewer* list = nullptr;              // owned, deleted through UIRoot
    IUIScrollBar* scrollBar = nullptr;          // owned, deleted through UIRoot
    LoadingWindow* connectionWindow = nullptr;  // owned, deleted through UIRoot
    std::array<IUIButton*, kTabCount> tabs{};   // owned, deleted through UIRoot
    std::vector<std::u16string> rankTexts;
    std::vector<std::u16string> names;
    std::vector<std::u16string> scoreTexts;
    // The ticket and the list of this panel's fetch that runs on the client (none: nothing
    // awaited), and the list whose fetch waits for the client to become idle (empty: none).
    HighScoreTicket runningTicket = kNoHighScoreTicket;
    std::string runningFetch;
    std::string waitingFetch;
};
