/*
 * Shows the high-score panel and leads back to the menu. Init builds the elements below the screen
 * or fully transparent, and the transitions move them by reading back their current position and
 * alpha. Each transition first assumes it is finished and lets any element still on its way
 * withdraw that, so the slowest one decides the end.
 */
#include "screens/StateViewHighScore.h"

#include <algorithm>

#include "app/InputManager.h"
#include "engine/GraphicsEngine.h"
#include "highscores/HighScoreContainer.h"
#include "highscores/PendingScores.h"
#include "screens/ScreenConstants.h"
#include "screens/ScreenParts.h"
#include "screens/StateMenu.h"
#include "ui/IUIButton.h"
#include "ui/IUIImage.h"
#include "world/ScrollTransition.h"
#include "world/SilhouetteManager.h"

namespace {

constexpr float kArmsAlpha = 0.3f;
constexpr float kButtonX = 768.0f;
constexpr float kButtonInY = 648.0f;
constexpr float kOutY = 798.0f;
constexpr float kPanelX = 225.0f;

}  // namespace

StateViewHighScore::~StateViewHighScore() {
    DeleteElement(backButton);
    DeleteElement(panel);
    DeleteElement(arms);
}

bool StateViewHighScore::Init() {
    arms = new IUIImage(u"Graphics/KommunvapenR.png", 2, 512.0f, 260.0f);
    arms->SetTextureRect(0.0f, 0.0f, 800.0f, 512.0f);
    arms->SetSize(800.0f, 512.0f);
    arms->SetAlpha(0.0f);
    arms->SetCentered(true);

    backButton = MakeMenuButton(800.0f, kOutY, 2, 30);

    panel = new HighScoreContainer(u"Graphics/TopplistaRam.png", kPanelX, kOutY);
    panel->Build();
    // Games that did not reach the online lists before get another try now, beside the panel's
    // own fetches.
    PendingScores::Get().SendAll();

    // Checked after the arms, button and panel are created, so that their textures count too.
    initialised = !GraphicsEngine::Get().textureLoadFailed;
    return initialised;
}

void StateViewHighScore::Update(float dt) {
    InputManager::Get().EndFrame();
    arms->SetAlpha(std::min(arms->GetColor().a + 0.4f * dt, kArmsAlpha));
    if (backButton->clicked) {
        // Cleared so that TransitionOut plays its animation instead of returning true at once.
        animationDone = false;
        transition = new ScrollTransition;
        auto* menu = new StateMenu;
        menu->Init();
        nextState = menu;
        SilhouetteManager::Get().BeginTransition(1, 1.5f, 0.0f);
    }
}

bool StateViewHighScore::TransitionIn(float dt) {
    if (animationDone) {
        return true;
    }
    animationDone = true;
    const float s = std::min(dt, 0.05f);

    const float y = Approach(backButton->GetPosition().y, kButtonInY, s);
    backButton->SetPosition(kButtonX, y);
    if (y > kButtonInY) {
        animationDone = false;
    }

    // The panel counts as arrived 52 pixels short of its place and keeps gliding while the
    // rest is still moving.
    const float panelY = panel->GetPosition().y + s * (332.0f - panel->GetPosition().y) * 4.0f;
    // Each step covers 4 * s of the remaining distance, at most a fifth: from 798 the first capped
    // step goes to 704.8. Such a glide gets ever closer to 332 without a clear end, hence the
    // earlier limit of 384, passed after ten capped steps.
    panel->SetPosition(kPanelX, panelY);
    if (panelY > 384.0f) {
        animationDone = false;
    }

    // The fade uses the uncapped dt and takes 0.75 seconds from 0 to 0.3. Clamping to the limit
    // gives the test below an exact end.
    arms->SetAlpha(std::min(arms->GetColor().a + 0.4f * dt, kArmsAlpha));
    if (arms->GetColor().a < kArmsAlpha) {
        animationDone = false;
    }
    return animationDone;
}

bool StateViewHighScore::TransitionOut(float dt) {
    if (animationDone) {
        return true;
    }
    animationDone = true;
    const float s = std::min(dt, 0.05f);

    const float y = RecedeTo(backButton->GetPosition().y, 638.0f, kOutY, s);
    backButton->SetPosition(kButtonX, y);
    if (y < kOutY) {
        animationDone = false;
    }

    // The reference is above where the panel can rest, so there is a distance to grow from even if
    // it has glided all the way.
    const float panelY = Recede(panel->GetPosition().y, 322.0f, s);
    panel->SetPosition(kPanelX, panelY);
    if (panelY < kOutY) {
        animationDone = false;
    }

    arms->SetAlpha(std::max(arms->GetColor().a - 0.4f * dt, 0.0f));
    if (arms->GetColor().a > 0.0f) {
        animationDone = false;
    }
    return animationDone;
}
