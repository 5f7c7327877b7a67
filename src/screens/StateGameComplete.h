#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/State.h"
#include "highscores/HighScoreClient.h"
#include "highscores/PendingScores.h"

class IUIButton;
class IUIImage;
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
//
// No finished game is lost: Menu after a submission that did not succeed (it failed, or its
// answer had not come), and the game closed on this screen before a submission succeeded, put the
// game in the queue of pending scores, which sends it later. Every submission of one game carries
// the same submission id, drawn at set-up, so the service stores it once.
class StateGameComplete : public State {
public:
    // Submissions go through `client` and unsent games into `pending` (the game's own unless a
    // test gives others); both must outlive the screen.
    explicit StateGameComplete(HighScoreClient& client = HighScoreClient::Get(),
                               PendingScores& pending = PendingScores::Get());
    // Deletes the elements and gives up a submission still on its way. When the screen goes
    // without the game having been saved (the game was closed on it), saves it in the local list
    // and queues it.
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
    IUIText* GetPromptText() const { return promptText; }
    IUIImage* GetScorePlate() const { return scorePlate; }
    IUIImage* GetNamePlate() const { return namePlate; }
    LoadingWindow* GetConnectionWindow() const { return connectionWindow; }
    const std::string& GetSubmissionId() const { return submissionId; }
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
    // Places the headline and its banner.
    void PlaceHeadline(float y);
    // Places the name box and the three texts and the two plates that follow it.
    void PlaceNameBlock(float y);
    // Places the name box with its plate and prompt only (the score lines stay).
    void PlaceNameBox(float y);
    void PlaceButtons(float y);
    void Leave(State* next);
    // The finished game as it would be posted now (the whole bonus counted in).
    PendingScore FinishedGame() const;

    HighScoreClient& client;
    PendingScores& pending;
    // The running submission (none: nothing awaited), what it posted, and whether a submission
    // has succeeded.
    HighScoreTicket submission = kNoHighScoreTicket;
    std::u16string submittedName;
    std::int32_t submittedScore = 0;
    bool submitted = false;
    // Whether Submit was used, and whether the game is in the local list.
    bool attempted = false;
    bool savedLocally = false;
    std::string submissionId;
    std::int32_t bonus = 0;
    float countUpDelay = 0.0f;
    std::int32_t randomNumber = 0;
    std::array<IUIButton*, 2> buttons{};
    IUITextbox* nameBox = nullptr;
    IUIText* scoreText = nullptr;
    IUIText* promptText = nullptr;
    IUIText* bonusText = nullptr;
    IUIText* headline = nullptr;
    IUIImage* banner = nullptr;      // behind the headline
    IUIImage* scorePlate = nullptr;  // behind the score and the bonus
    IUIImage* namePlate = nullptr;   // behind the prompt and the name box
    LoadingWindow* connectionWindow = nullptr;
    RankWindow* placementWindow = nullptr;
};
