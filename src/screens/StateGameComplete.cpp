#include "screens/StateGameComplete.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/InputManager.h"
#include "app/Random.h"
#include "app/WideString.h"
#include "engine/GraphicsEngine.h"
#include "highscores/HighScoreClient.h"
#include "highscores/HighScoreResponse.h"
#include "highscores/HighScoreTable.h"
#include "highscores/RankWindow.h"
#include "screens/ScreenConstants.h"
#include "screens/ScreenHost.h"
#include "screens/ScreenParts.h"
#include "screens/StateMenu.h"
#include "screens/StateViewHighScore.h"
#include "ui/IUIButton.h"
#include "ui/IUIImage.h"
#include "ui/IUIText.h"
#include "ui/IUITextbox.h"
#include "ui/LoadingWindow.h"
#include "weapons/GameSession.h"
#include "world/ScrollTransition.h"
#include "world/SilhouetteManager.h"

namespace {

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGreyedOut{0.3f, 0.3f, 0.3f, 1.0f};
constexpr float kButtonsOutY = 798.0f;
constexpr float kButtonsInY = 648.0f;
constexpr float kNameBoxOutY = 898.0f;
constexpr float kNameBoxInY = 608.0f;
constexpr float kNameBoxX = 404.5f;

// The screen's pictures: a plate behind the score and the bonus, one behind the prompt and the
// name box (its slot under the box), placed from the name box; the banner behind the two-line
// headline; the placement window.
constexpr const char16_t* kPlatesTexture = u"Graphics/GameEnd.png";
constexpr Rect kScorePlateRect{0.0f, 0.0f, 336.0f, 64.0f};
constexpr Rect kNamePlateRect{0.0f, 64.0f, 336.0f, 76.0f};
constexpr float kPlateX = 344.0f;
constexpr float kScorePlateAboveBox = 100.0f;
constexpr float kNamePlateAboveBox = 36.0f;
constexpr Rect kBannerRect{0.0f, 144.0f, 512.0f, 64.0f};
constexpr float kBannerX = 256.0f;
constexpr float kBannerAboveHeadline = 18.0f;
// Below the name box (layer 20) and the texts (20), above the town.
constexpr std::uint32_t kPlateLayer = 19;
constexpr float kPlacementX = 352.0f;
constexpr float kPlacementY = 320.0f;

// The name box: white text on a dark field; while selected, black on the orange highlight.
constexpr Color kNameText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kSelectedNameText{0.0f, 0.0f, 0.0f, 1.0f};

IUIImage* MakePicture(const Rect& rect, float x, float y) {
    auto* picture = new IUIImage(kPlatesTexture, kPlateLayer, x, y);
    picture->SetTextureRect(rect);
    picture->SetSize(rect.width, rect.height);
    return picture;
}

std::u16string Decimal(std::int32_t value) {
    return Widen(std::to_string(value));
}

IUIText* MakeText(const std::u16string& text, float x, float y) {
    return new IUIText(kUiFont, text, 20, Vector2{x, y}, kWhite, true);
}

}  // namespace

StateGameComplete::StateGameComplete(HighScoreClient& highScoreClient, PendingScores& queue)
    : client(highScoreClient), pending(queue) {}

StateGameComplete::~StateGameComplete() {
    // Neither Menu nor a successful submission saved the game: the program is closing on this
    // screen. The game goes into the local list and waits to be sent.
    if (nameBox != nullptr && !savedLocally) {
        const PendingScore game = FinishedGame();
        HighScoreTable::AddScore(nameBox->GetText(), game.score);
        pending.Add(game);
    }
    DeleteElement(buttons[0]);
    DeleteElement(buttons[1]);
    DeleteElement(nameBox);
    DeleteElement(scoreText);
    DeleteElement(promptText);
    DeleteElement(bonusText);
    DeleteElement(headline);
    DeleteElement(scorePlate);
    DeleteElement(namePlate);
    DeleteElement(banner);
    DeleteElement(connectionWindow);
    DeleteElement(placementWindow);
    if (submission != kNoHighScoreTicket) {
        client.Abandon(submission);
    }
}

void StateGameComplete::SetUp(bool crowsRemain) {
    buttons[0] = MakeMenuButton(300.0f, kButtonsOutY, 4);
    buttons[1] = MakeMenuButton(532.0f, kButtonsOutY, 5);

    GameSession& session = GameSession::Get();
    bonus = 0;
    std::u16string headlineText;
    if (!crowsRemain) {
        bonus = 100000;
        headlineText = u"Game Over!\nYou managed to deal with all crows!";
    } else {
        headlineText = u"Game Over!\nAll crows aren't gone but you did a good job!";
    }
    headline = MakeText(headlineText, 458.0f, -80.0f);
    banner = MakePicture(kBannerRect, kBannerX, -80.0f - kBannerAboveHeadline);
    scorePlate = MakePicture(kScorePlateRect, kPlateX, kButtonsOutY - kScorePlateAboveBox);
    namePlate = MakePicture(kNamePlateRect, kPlateX, kButtonsOutY - kNamePlateAboveBox);

    scoreText = MakeText(u"Your score: " + Decimal(session.score), 512.0f, 528.0f);
    if (session.round < 21) {
        bonus += (20 - session.round) * 100000;
        bonusText = MakeText(u"Roundbonus: " + Decimal(bonus), 512.0f, 548.0f);
    } else {
        bonusText = MakeText(u"No Roundbonus", 512.0f, 548.0f);
    }

    promptText = MakeText(u"Enter your name", 512.0f, 488.0f);
    countUpDelay = 1.5f;
    nameBox = new IUITextbox(u"Graphics/White.png", kNameBoxX, kButtonsOutY);
    nameBox->SetTextureRect(0.0f, 0.0f, 2.0f, 2.0f);
    nameBox->SetColor(1.0f, 0.67f, 0.1f, 0.3f);
    nameBox->SetSize(215.0f, 22.0f);
    nameBox->SetTextColors(kNameText, kSelectedNameText);
    nameBox->SetText(u"Anonymous", kUiFont);
    // The player can type at once: the first character replaces the suggestion.
    nameBox->FocusWithTextSelected();

    randomNumber = Rand() % 2147483647;
    submissionId = NewSubmissionId();

    connectionWindow = new LoadingWindow(u"Graphics/VapenBakgrund.png", 400.0f, 200.0f);
    connectionWindow->Configure(u"Connection failed!", u"Connecting...");
    connectionWindow->Hide();

    ScreenHost::Get().ShowCursor();
    initialised = !GraphicsEngine::Get().textureLoadFailed;
}

void StateGameComplete::RefreshTexts() {
    scoreText->SetText(u"Your score: " + Decimal(GameSession::Get().score));
    bonusText->SetText(u"Roundbonus: " + Decimal(bonus));
}

// Score and bonus change together, so their sum stays the same. A second call finds bonus at 0 and
// adds nothing, which lets both Submit and the Menu button use it.
void StateGameComplete::TakeWholeBonus() {
    GameSession& session = GameSession::Get();
    session.score += bonus;
    session.roundScore += bonus;
    bonus = 0;
    RefreshTexts();
}

// Expects a next screen that is already initialised. animationDone is still true from the
// slide-in; clearing it is what makes TransitionOut move the elements.
void StateGameComplete::Leave(State* next) {
    SilhouetteManager::Get().BeginTransition(0, 1.5f, 0.0f);
    animationDone = false;
    transition = new ScrollTransition;
    nextState = next;
}

void StateGameComplete::Update(float dt) {
    InputManager::Get().EndFrame();
    countUpDelay -= dt;

    if (placementWindow != nullptr) {
        if (placementWindow->GetOkButton()->clicked) {
            placementWindow->Hide();
            auto* scores = new StateViewHighScore;
            scores->Init();
            Leave(scores);
        } else {
            dt = std::min(dt, 0.05f);
            PlaceButtons(RecedeTo(buttons[0]->GetPosition().y, 638.0f, kButtonsOutY, dt));
            PlaceNameBox(RecedeTo(nameBox->GetPosition().y, 598.0f, kNameBoxOutY, dt));
        }
    }

    PollSubmission();
    RefreshSubmitButton();

    if (countUpDelay <= 0.0f && bonus > 0) {
        std::int32_t step = static_cast<std::int32_t>(static_cast<float>(bonus) * dt * 4.0f);
        step = std::min(std::max(step, 9), bonus);
        GameSession& session = GameSession::Get();
        session.score += step;
        session.roundScore += step;
        bonus -= step;
        RefreshTexts();
    }

    if (buttons[1]->clicked) {
        TakeWholeBonus();
        HighScoreTable::AddScore(nameBox->GetText(), GameSession::Get().score);
        savedLocally = true;
        // Menu alone keeps the game local, as the player chose; after a try that did not get
        // through, the game is sent once the service can be reached.
        if (attempted && !submitted) {
            pending.Add(FinishedGame());
        }
        auto* menu = new StateMenu;
        menu->Init();
        Leave(menu);
    } else if (buttons[0]->clicked && CanSubmit()) {
        Submit();
    }
}

void StateGameComplete::Submit() {
    // The whole bonus goes in first, so that the score posted (and recorded once it is accepted)
    // is the final one and no count-up adds to it afterwards.
    TakeWholeBonus();
    submittedName = nameBox->GetText();
    submittedScore = GameSession::Get().score;
    // Set even if the client refuses the request below, so that Menu then queues the game.
    attempted = true;
    submission = client.StartRequest(
        MakeSubmitFields(submittedName, submittedScore, randomNumber, submissionId));
    connectionWindow->Show();
    if (submission == kNoHighScoreTicket) {
        // The client is still busy with an exchange of an earlier screen: nothing was sent, and
        // the player may try again.
        connectionWindow->ShowFailure();
    }
    RefreshSubmitButton();
}

void StateGameComplete::PollSubmission() {
    if (submission == kNoHighScoreTicket) {
        return;
    }
    const std::unique_ptr<HighScoreResult> result = client.TakeResult(submission);
    if (result == nullptr) {
        return;
    }
    submission = kNoHighScoreTicket;
    HighScorePlacement placement;
    // A finished exchange without a body is as good as a failed one: nothing more will come.
    if (result->status != HighScoreResult::kReceived ||
        !ReadHighScorePlacement(result->response, placement)) {
        connectionWindow->Show();
        connectionWindow->ShowFailure();
        return;
    }
    connectionWindow->Hide();
    submitted = true;
    placementWindow = new RankWindow(kPlatesTexture, kPlacementX, kPlacementY);
    placementWindow->Configure(placement.list, placement.rank);
    buttons[1]->disabled = true;
    buttons[1]->SetColor(kGreyedOut);
    // The game as it was posted, even if the name box was edited while the answer was on its way.
    HighScoreTable::AddScore(submittedName, submittedScore);
    savedLocally = true;
}

// Gives the same score during the count-up as after it: 5000 with 2000 still in bonus makes 7000,
// as does 7000 with 0.
PendingScore StateGameComplete::FinishedGame() const {
    PendingScore game;
    game.submissionId = submissionId;
    game.name = Narrow(nameBox->GetText());
    game.score = GameSession::Get().score + bonus;
    game.randomNumber = randomNumber;
    return game;
}

bool StateGameComplete::CanSubmit() const {
    return !submitted && submission == kNoHighScoreTicket;
}

void StateGameComplete::RefreshSubmitButton() {
    const bool usable = CanSubmit();
    buttons[0]->disabled = !usable;
    buttons[0]->SetColor(usable ? kWhite : kGreyedOut);
}

void StateGameComplete::PlaceButtons(float y) {
    buttons[0]->SetPosition(300.0f, y);
    buttons[1]->SetPosition(532.0f, y);
}

void StateGameComplete::PlaceHeadline(float y) {
    headline->SetPosition(512.0f, y);
    banner->SetPosition(kBannerX, y - kBannerAboveHeadline);
}

void StateGameComplete::PlaceNameBlock(float y) {
    PlaceNameBox(y);
    scorePlate->SetPosition(kPlateX, y - kScorePlateAboveBox);
    scoreText->SetPosition(512.0f, y - 80.0f);
    bonusText->SetPosition(512.0f, y - 60.0f);
}

void StateGameComplete::PlaceNameBox(float y) {
    nameBox->SetPosition(kNameBoxX, y);
    namePlate->SetPosition(kPlateX, y - kNamePlateAboveBox);
    promptText->SetPosition(512.0f, y - 20.0f);
}

bool StateGameComplete::TransitionIn(float dt) {
    if (animationDone) {
        return true;
    }
    const float s = std::min(dt, 0.05f);
    const float y = Approach(buttons[0]->GetPosition().y, kButtonsInY, s);
    PlaceButtons(y);
    const float boxY = Approach(nameBox->GetPosition().y, kNameBoxInY, s);
    PlaceNameBlock(boxY);
    const float headY = Approach(headline->GetAnchor().y, 20.0f, s);
    PlaceHeadline(headY);
    animationDone = y == kButtonsInY && boxY == kNameBoxInY && headY == 20.0f;
    return animationDone;
}

bool StateGameComplete::TransitionOut(float dt) {
    if (animationDone) {
        return true;
    }
    const float s = std::min(dt, 0.05f);
    const float y = RecedeTo(buttons[0]->GetPosition().y, 638.0f, kButtonsOutY, s);
    PlaceButtons(y);
    const float boxY = RecedeTo(nameBox->GetPosition().y, 598.0f, kNameBoxOutY, s);
    PlaceNameBlock(boxY);
    // The headline drops away towards the bottom of the screen, slowing as it gets there.
    const float headY = Approach(headline->GetAnchor().y, 798.0f, s);
    PlaceHeadline(headY);
    animationDone = y == kButtonsOutY && boxY == kNameBoxOutY && headY == 798.0f;
    return animationDone;
}
