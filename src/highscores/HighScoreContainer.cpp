#include "highscores/HighScoreContainer.h"

#include "highscores/HighScoreResponse.h"
#include "highscores/HighScoreTable.h"
#include "ui/IUIButton.h"
#include "ui/IUIListViewer.h"
#include "ui/IUIScrollBar.h"
#include "ui/IUIText.h"
#include "ui/LoadingWindow.h"
#include "ui/UIRoot.h"

namespace {

const std::u16string kFont = u"Graphics/FranklinGothicDemiCond18";
const std::u16string kWhiteTexture = u"Graphics/White.png";
const std::u16string kScrollBarTexture = u"Graphics/Scrollbar.png";

// The service's list names behind the tabs; LOCAL has none.
const char* const kTabLists[HighScoreContainer::kTabCount] = {"", "alltime", "monthly", "daily"};
const char16_t* const kTabLabels[HighScoreContainer::kTabCount] = {u"LOCAL", u"TOP 100", u"MONTHLY",
                                                                   u"DAILY"};

constexpr Color kLabelOrange{1.0f, 0.788f, 0.215f, 1.0f};
constexpr Color kLabelOrangeHover{1.0f, 0.87f, 0.294f, 1.0f};
constexpr Color kLabelWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kTextBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Where the texts sit inside a row: the top offset, and the column x positions of each kind of
// list (the local list has wider names).
constexpr float kTextY = 10.0f;
constexpr float kLocalRankX = 10.0f;
constexpr float kLocalNameX = 45.0f;
constexpr float kLocalScoreX = 416.0f;
constexpr float kOnlineRankX = 10.0f;
constexpr float kOnlineNameX = 38.0f;
constexpr float kOnlineScoreX = 256.0f;

// Gives a tab label its two colours, and the one for the current mouse state at once, so that
// the label does not wait for the button's next update to change.
void SetLabelColors(IUIButton* tab, Color normal, Color hover) {
    tab->SetNormalColor(normal.r, normal.g, normal.b, normal.a);
    tab->SetHoverColor(hover.r, hover.g, hover.b, hover.a);
    if (tab->GetLabel() != nullptr) {
        tab->GetLabel()->SetTextColor(tab->hovered ? hover : normal);
    }
}

}  // namespace

HighScoreContainer::HighScoreContainer(const std::u16string& frameTexture, float posX, float posY,
                                       HighScoreClient& highScoreClient)
    : IUIImage(frameTexture, kLayer, posX, posY), client(highScoreClient) {}

HighScoreContainer::~HighScoreContainer() {
    UIRoot& root = UIRoot::Get();
    for (IUIButton* tab : tabs) {
        if (tab != nullptr) {
            root.DeleteChild(tab);
        }
    }
    if (scrollBar != nullptr) {
        root.DeleteChild(scrollBar);
    }
    if (list != nullptr) {
        root.DeleteChild(list);
    }
    if (connectionWindow != nullptr) {
        root.DeleteChild(connectionWindow);
    }
    if (runningTicket != kNoHighScoreTicket) {
        client.Abandon(runningTicket);
    }
}

void HighScoreContainer::Build() {
    if (built) {
        return;
    }
    built = true;

    SetSize(572.0f, 346.0f);
    SetTextureRect(0.0f, 0.0f, 572.0f, 346.0f);
    SetCentered(false);
    selectedTab = kTabLocal;
    const Vector2 at = GetPosition();

    list = new IUIListViewer(kWhiteTexture, at.x + 20.0f, at.y + 40.0f);
    // Rows past the data keep their stripes, so the list area always looks like a table.
    list->showEmptyCells = true;
    list->BuildCells(u"Graphics/Cell.png", 20.0f, nullptr, at.x + 16.0f, at.y + 64.0f, 512.0f,
                     256.0f, Rect{0.0f, 0.0f, 2.0f, 16.0f});
    // The bar shows the scroll position; the list's own indicator stays invisible.
    list->SetColor(1.0f, 1.0f, 1.0f, 0.0f);
    list->SetPosition(at.x + 20.0f, at.y + 40.0f);
    list->SetRowColors({Color{1.0f, 0.67f, 0.1f, 1.0f}, Color{0.9f, 0.57f, 0.1f, 1.0f}});

    const Rect area = list->GetArea();
    scrollBar = new IUIScrollBar(kScrollBarTexture, area.x + area.width, area.y);
    scrollBar->SetTextureRect(0.0f, 80.0f, 20.0f, 20.0f);
    scrollBar->SetSize(20.0f, 20.0f);
    scrollBar->Configure(kScrollBarTexture, IUIScrollBar::kVertical, Rect{0.0f, 0.0f, 20.0f, 20.0f},
                         Rect{area.x + area.width, area.y, 20.0f, area.height});
    list->scrollBar = scrollBar;
    scrollBar->target = list;

    for (int i = 0; i < kTabCount; ++i) {
        IUIButton* tab =
            new IUIButton(kWhiteTexture, kLayer, at.x + 16.0f + 128.0f * i, at.y + 8.0f);
        tab->SetSize(96.0f, 16.0f);
        tab->SetColor(0.0f, 0.0f, 0.0f, 1.0f);
        tab->SetLabel(kTabLabels[i], kFont);
        if (i == kTabLocal) {
            SetLabelColors(tab, kLabelWhite, kLabelWhite);
        } else {
            SetLabelColors(tab, kLabelOrange, kLabelOrangeHover);
        }
        tabs[static_cast<std::size_t>(i)] = tab;
    }

    connectionWindow = new LoadingWindow(u"Graphics/VapenBakgrund.png", 400.0f, 650.0f);
    connectionWindow->Configure(u"Connection failed!", u"Connecting...");
    connectionWindow->Hide();

    ShowLocalList();
}

void HighScoreContainer::SetPosition(Vector2 position) {
    IUIImage::SetPosition(position);
    if (built) {
        PlaceParts(GetPosition());
    }
}

void HighScoreContainer::SetPosition(float posX, float posY) {
    SetPosition(Vector2{posX, posY});
}

void HighScoreContainer::PlaceParts(Vector2 at) {
    list->SetPosition(at.x + 20.0f, at.y + 40.0f);
    for (int i = 0; i < kTabCount; ++i) {
        tabs[static_cast<std::size_t>(i)]->SetPosition(at.x + 16.0f + 128.0f * i, at.y + 8.0f);
    }
}

bool HighScoreContainer::Update(float dt) {
    IUIImage::Update(dt);
    if (!built) {
        return true;
    }
    PollResult();
    StartWaitingFetch();

    // The tabs come after the panel in the UI tree, so their clicks are those of the last frame.
    const int tab = ClickedTab();
    if (tab == kTabLocal) {
        // Nothing online is awaited for the local list any more.
        waitingFetch.clear();
        connectionWindow->Hide();
        ShowLocalList();
        SelectTab(tab);
    } else if (tab > kTabLocal) {
        SelectTab(tab);
        FetchList(kTabLists[tab]);
    }
    return true;
}

void HighScoreContainer::ShowLocalList() {
    std::vector<std::u16string> ranks;
    std::vector<std::u16string> rowNames;
    std::vector<std::u16string> scores;
    if (HighScoreTable::LoadForDisplay(ranks, rowNames, scores)) {
        ShowColumns(ranks, rowNames, scores, kLocalRankX, kLocalNameX, kLocalScoreX);
    } else {
        ShowNoRows();
    }
}

void HighScoreContainer::ShowColumns(const std::vector<std::u16string>& ranks,
                                     const std::vector<std::u16string>& rowNames,
                                     const std::vector<std::u16string>& scores, float rankX,
                                     float nameX, float scoreX) {
    list->Clear();
    list->AddColumn(ranks, kFont, rankX, kTextY, kTextBlack);
    list->AddColumn(rowNames, kFont, nameX, kTextY, kTextBlack);
    list->AddColumn(scores, kFont, scoreX, kTextY, kTextBlack);
    list->Refresh(0);
}

void HighScoreContainer::ShowNoRows() {
    list->Clear();
    list->Refresh(0);
}

void HighScoreContainer::FetchList(const std::string& action) {
    rankTexts.clear();
    names.clear();
    scoreTexts.clear();
    // The rows of the tab left behind must not stand under the new one, nor after a failure.
    ShowNoRows();
    connectionWindow->Show();
    // A request for this very list that is still running answers this click too.
    if (action == runningFetch) {
        waitingFetch.clear();
        return;
    }
    waitingFetch = action;
    StartWaitingFetch();
}

void HighScoreContainer::StartWaitingFetch() {
    // Only one fetch of ours at a time; the client may also be busy with another screen's
    // exchange. Either way the fetch waits (a turned-away request too) and is tried next frame.
    if (waitingFetch.empty() || runningTicket != kNoHighScoreTicket || client.Busy()) {
        return;
    }
    const HighScoreTicket ticket = client.StartRequest(MakeListFields(waitingFetch));
    if (ticket == kNoHighScoreTicket) {
        return;
    }
    runningTicket = ticket;
    runningFetch = waitingFetch;
    waitingFetch.clear();
}

void HighScoreContainer::PollResult() {
    if (runningTicket == kNoHighScoreTicket) {
        return;
    }
    const std::unique_ptr<HighScoreResult> result = client.TakeResult(runningTicket);
    if (result == nullptr) {
        return;
    }
    runningTicket = kNoHighScoreTicket;
    const std::string fetched = runningFetch;
    runningFetch.clear();
    if (fetched != kTabLists[selectedTab]) {
        // The player moved to another tab while this list was on its way.
        return;
    }
    // A finished exchange without a body is as good as a failed one: nothing more will come.
    if (result->status != HighScoreResult::kReceived) {
        ShowConnectionFailure();
        return;
    }
    TakeListAnswer(result->response);
}

void HighScoreContainer::TakeListAnswer(const std::string& response) {
    connectionWindow->Hide();
    if (!ReadHighScoreListColumns(response, rankTexts, names, scoreTexts)) {
        ShowNoRows();
        ShowConnectionFailure();
        return;
    }
    ShowColumns(rankTexts, names, scoreTexts, kOnlineRankX, kOnlineNameX, kOnlineScoreX);
}

void HighScoreContainer::ShowConnectionFailure() {
    // Show first: the failure look only swaps the message and the icon for the OK button.
    connectionWindow->Show();
    connectionWindow->ShowFailure();
}

int HighScoreContainer::ClickedTab() const {
    for (int i = 0; i < kTabCount; ++i) {
        if (tabs[static_cast<std::size_t>(i)]->clicked) {
            return i;
        }
    }
    return -1;
}

void HighScoreContainer::SelectTab(int tab) {
    SetLabelColors(tabs[static_cast<std::size_t>(selectedTab)], kLabelOrange, kLabelOrangeHover);
    selectedTab = tab;
    SetLabelColors(tabs[static_cast<std::size_t>(selectedTab)], kLabelWhite, kLabelWhite);
}
