#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/State.h"
#include "highscores/HighScoreClient.h"

class IUIButton;
class IUIText;
class IUITextbox;
class LoadingWindow;
class RankWindow;

// The end of a game: the headline, the score with the round bonus counting into it, the name box,
// and two buttons: submit the score online (then the placement window leads on to the high-score
// screen) or save it locally and return to the menu. The local list is written either way, once.
// The screen acts only on the answer to its own submission; a game is submitted at most once
// successfully: Submit is unusable while a submission is on its way and for good after one
// succeeded, and usable again after a failure.
class StateGameComplete : public State {
public:
    // Submissions go through `client` (the game's own unless a test gives another); it must
    // outlive the screen.
    explicit StateGameComplete(HighScoreClient& client = HighScoreClient::Get());
    // Deletes the elements and gives up a submission still on its way.
    ~StateGameComplete() override;

    // Builds the screen; crowsRemain tells whether crows were left when the game ended. Sets
    // initialised (Init is not used).
    void SetUp(bool crowsRemain);
    void Update(float dt) override;
    bool TransitionIn(float dt) override;
    bool TransitionOut(float dt) override;

    // Read access for tests and the scripted runs.
    std::int32_t GetBonus() const { return bonus; }
    IUIButton* GetSubmitButton() const { return buttons[0]; }
    IUIButton* GetMenuButton() const { return buttons[1]; }
    IUITextbox* GetNameBox() const { return nameBox; }
    IUIText* GetHeadline() const { return headline; }
    IUIText* GetScoreText() const { return scoreText; }
    IUIText* GetBonusText() const { return bonusText; }
    LoadingWindow* GetConnectionWindow() const { return connectionWindow; }
    RankWindow* GetPlacementWindow() const { return placementWindow; }

private:
    // Moves the whole remaining bonus into the score.
    void TakeWholeBonus();
    void RefreshTexts();
    // Posts the game (with the whole bonus) and shows the connection window.
    void Submit();
    // Takes in the answer to the running submission once it has arrived.
    void PollSubmission();
    // Submit is usable unless a submission is on its way or one has succeeded.
    bool CanSubmit() const;
    void RefreshSubmitButton();
    // Places the name box and the three texts that follow it.
    void PlaceNameBlock(float y);
    void PlaceButtons(float y);
    void Leave(State* next);

    HighScoreClient& client;
    // The running submission (none: nothing awaited), what it posted, and whether a submission
    // has succeeded.
    HighScoreTicket submission = kNoHighScoreTicket;
    std::u16string submittedName;
    std::int32_t submittedScore = 0;
    bool submitted = false;
    std::int32_t bonus = 0;
    float countUpDelay = 0.0f;
    std::int32_t randomNumber = 0;
    std::array<IUIButton*, 2> buttons{};
    IUITextbox* nameBox = nullptr;
    IUIText* scoreText = nullptr;
    IUIText* promptText = nullptr;
    IUIText* bonusText = nullptr;
    IUIText* headline = nullptr;
    LoadingWindow* connectionWindow = nullptr;
    RankWindow* placementWindow = nullptr;
};
