/*
 * Runs the menu as a state whose parts start out of sight and are moved in small steps. Init must
 * come first, since Update and both transitions use the elements it creates. Update keeps the
 * flock going and reads the buttons' clicked flags; two of the choices start a scroll through
 * Leave and hand over a next screen that is already initialised. Both transitions keep no progress
 * of their own: they read the current button height and alpha back from the elements, and share
 * animationDone. The crows, perches and session belong to shared objects, not to the menu.
 */
#include "screens/StateMenu.h"

#include <algorithm>

#include "app/InputManager.h"
#include "app/Random.h"
#include "engine/GraphicsEngine.h"
#include "screens/ScreenConstants.h"
#include "screens/ScreenParts.h"
#include "screens/StatePreGame.h"
#include "screens/StateViewHighScore.h"
#include "ui/IUIButton.h"
#include "ui/IUIImage.h"
#include "ui/IUIText.h"
#include "weapons/GameSession.h"
#include "world/CrowManager.h"
#include "world/Entity.h"
#include "world/Level.h"
#include "world/ScrollTransition.h"
#include "world/SilhouetteManager.h"

namespace {

// Both the number Init aims for and the level to which Update refills the flock.
constexpr int kMenuCrows = 15;
constexpr float kButtonsStartY = 798.0f;  // just below the screen
constexpr float kButtonsTargetY = 568.0f;
constexpr float kButtonsX = 416.0f;
constexpr float kArmsAlpha = 0.3f;
// Draws of a random perch before giving up on a crow for this frame; the level always has
// perches in view, so this only guards against a damaged table.
constexpr int kMaxPerchDraws = 1000;

// Starts at alpha 0, because TransitionIn raises the alpha from whatever the image holds.
IUIImage* MakeImage(const char16_t* texture, std::uint32_t layer, float x, float y, Rect source,
                    float w, float h) {
    auto* image = new IUIImage(texture, layer, x, y);
    image->SetTextureRect(source);
    image->SetSize(w, h);
    image->SetAlpha(0.0f);
    return image;
}

}  // namespace

// The title is an Entity rather than a UI element, so it is deleted directly. The crows sit in the
// shared manager and would outlast the menu if they were not cleared here.
StateMenu::~StateMenu() {
    for (IUIButton* button : buttons) {
        DeleteElement(button);
    }
    DeleteElement(versionText);
    DeleteElement(arms);
    DeleteElement(townLogo);
    DeleteElement(studioLogo);
    DeleteElement(partnerLogo);
    delete title;
    CrowManager::Get().ClearActive();
}

bool StateMenu::Init() {
    versionText = new IUIText(kUiFont, u"v1.02", 20, Vector2{5.0f, 10.0f});
    versionText->SetTextColor(Color{0.0f, 0.0f, 0.0f, 1.0f});

    // The session is shared, so a screen that leads here must record its score before it calls
    // Init, as StateGameComplete does.
    GameSession::Get().Reset();

    // These x positions last only until the first PlaceButtons call, which stacks all three
    // buttons at kButtonsX.
    buttons[0] = MakeMenuButton(416.0f, kButtonsStartY, 0);
    buttons[1] = MakeMenuButton(204.0f, kButtonsStartY, 1);
    buttons[2] = MakeMenuButton(628.0f, kButtonsStartY, 6);

    title = new Entity(kTitleTexture, 20, 512.0f, 160.0f);
    title->SetSize(640.0f, 256.0f);
    title->SetCentered(true);
    ShowTitleFrame(title->PlayAnimation(1, 0.1f));
    title->Show();

    arms =
        MakeImage(u"Graphics/KommunvapenR.png", 2, 512.0f, 260.0f, Rect{0, 0, 800, 512}, 800, 512);
    arms->SetCentered(true);
    townLogo =
        MakeImage(u"Graphics/TarnvikKommun.png", 25, 16.0f, 708.0f, Rect{0, 0, 192, 64}, 128, 43);
    studioLogo =
        MakeImage(u"Graphics/Brasswick.png", 25, 793.0f, 688.0f, Rect{0, 0, 289, 96}, 216, 72);
    partnerLogo =
        MakeImage(u"Graphics/Tinderleaf.png", 25, 677.0f, 724.0f, Rect{0, 0, 150, 35}, 120, 28);

    initialised = !GraphicsEngine::Get().textureLoadFailed;

    Level::Get().PreparePositions();
    CrowManager::Get().Init(0);
    int placed = 0;
    // At most 60 tries for 15 crows, so the loop ends even if PlaceCrow keeps failing; Update
    // fills any gap later, one crow a frame.
    for (int attempt = 0; placed < kMenuCrows && attempt < kMenuCrows * 4; ++attempt) {
        if (PlaceCrow(true)) {
            ++placed;
        }
    }
    takeOffTimer = 0.0f;
    return initialised;
}

bool StateMenu::PlaceCrow(bool resetWhenExhausted) {
    Level& level = Level::Get();
    const float scroll = SilhouetteManager::Get().GetScroll();
    for (int draw = 0; draw < kMaxPerchDraws; ++draw) {
        SpawnPoint perch = level.TakeRandomSpawnPoint();
        if (perch.scale < 0.0f) {
            // Every perch is taken: start over with all of them.
            if (!resetWhenExhausted) {
                return false;
            }
            level.ResetPositions();
            continue;
        }
        // The limit applies to the x from the table, before the scroll shift. With scroll at 1000,
        // a perch at x 500 gets its crow at 500 - (1000 - 1021) = 521.
        if (perch.x < 1024.0f) {
            CrowManager::Get().SpawnCrow(
                SpawnPoint{perch.x - (scroll - 1021.0f), perch.y, perch.scale});
            return true;
        }
    }
    return false;
}

void StateMenu::Update(float dt) {
    InputManager::Get().EndFrame();

    CrowManager& crows = CrowManager::Get();
    takeOffTimer -= dt;
    if (takeOffTimer <= 0.0f) {
        // The count must be above zero here, as it is the divisor of the modulo below.
        if (crows.GetActiveCount() > 0) {
            Crow* crow =
                crows.GetActiveCrow(static_cast<std::size_t>(Rand()) % crows.GetActiveCount());
            if (crow != nullptr && crow->IsIdle()) {
                crow->StartFlying();
            }
        }
        // The next wait is 0.5 to 6.44 s; a draw of 50 gives 3.5 s. It is drawn even when no crow
        // took off.
        takeOffTimer = 0.5f + 0.06f * static_cast<float>(Rand() % 100);
    } else if (crows.GetActiveCount() < static_cast<std::size_t>(kMenuCrows)) {
        PlaceCrow(true);
    }

    if (buttons[0]->clicked) {
        // Comes before the shop's Init, so that anything drawn there already follows the game's
        // seed.
        StartNewGame();
        Leave(2);
        auto* shop = new StatePreGame;
        shop->Init();
        nextState = shop;
    } else if (buttons[1]->clicked) {
        Leave(0);
        auto* scores = new StateViewHighScore;
        scores->Init();
        nextState = scores;
    } else if (buttons[2]->clicked) {
        nextState = nullptr;
    }

    crows.Update(dt);
}

void StateMenu::StartNewGame() {
    // From here on the game is a function of its seed and its frames: the main sequence starts
    // from the seed, and the perches are as the table lists them, whatever the menu drew before.
    GameSession& session = GameSession::Get();
    session.seed = DrawGameSeed();
    SeedRandFromGame(session.seed);
    Level::Get().RestoreTableOrder();
}

void StateMenu::Leave(int piece) {
    SilhouetteManager::Get().BeginTransition(piece, 1.5f, 0.0f);
    // TransitionIn leaves this true when it finishes; without the reset TransitionOut would return
    // at once and nothing would move out.
    animationDone = false;
    transition = new ScrollTransition;
    ShowTitleFrame(title->PlayAnimation(2, 0.1f));
}

// Frames are stacked 256 pixels apart in the texture, so frame 2 starts at y 512. A negative frame
// keeps the current picture.
void StateMenu::ShowTitleFrame(int frame) {
    if (frame >= 0) {
        title->SetTextureRect(0.0f, 256.0f * static_cast<float>(frame), 640.0f, 256.0f);
    }
}

void StateMenu::PlaceButtons(float y) {
    buttons[0]->SetPosition(kButtonsX, y);
    buttons[1]->SetPosition(kButtonsX, y + 48.0f);
    buttons[2]->SetPosition(kButtonsX, y + 96.0f);
}

bool StateMenu::TransitionIn(float dt) {
    if (animationDone) {
        return true;
    }
    // Assumed done until a part below proves unfinished. The title is not waited for.
    animationDone = true;
    const float s = std::min(dt, 0.05f);

    const int frame = title->UpdateAnimation(s);
    if (frame != 4 && frame != -1) {
        ShowTitleFrame(frame);
    }

    const float y = Approach(buttons[0]->GetPosition().y, kButtonsTargetY, s);
    PlaceButtons(y);
    if (y > kButtonsTargetY) {
        animationDone = false;
    }

    arms->SetAlpha(std::min(arms->GetColor().a + 0.4f * s, kArmsAlpha));
    for (IUIImage* logo : {townLogo, studioLogo, partnerLogo}) {
        logo->SetAlpha(std::min(logo->GetColor().a + 2.2f * s, 1.0f));
    }
    // Only the arms are checked: they need 0.75 s (0.3 at 0.4 per second), while the logos are
    // full after about 0.45 s.
    if (arms->GetColor().a < kArmsAlpha) {
        animationDone = false;
    }
    return animationDone;
}

bool StateMenu::TransitionOut(float dt) {
    if (animationDone) {
        return true;
    }
    animationDone = true;
    const float s = std::min(dt, 0.05f);

    const int frame = title->UpdateAnimation(dt);
    if (frame > 0) {
        ShowTitleFrame(frame);
    }

    // The reference lies 10 pixels above the resting height, because a distance of zero would
    // never grow. With s at 0.05 the top button goes from 568 to 570, then to 572.4.
    const float y = RecedeTo(buttons[0]->GetPosition().y, 558.0f, kButtonsStartY, s);
    PlaceButtons(y);
    if (y < kButtonsStartY) {
        animationDone = false;
    }

    arms->SetAlpha(std::max(arms->GetColor().a - 0.4f * s, 0.0f));
    for (IUIImage* logo : {townLogo, studioLogo, partnerLogo}) {
        logo->SetAlpha(std::max(logo->GetColor().a - 2.2f * s, 0.0f));
    }
    if (arms->GetColor().a > 0.0f) {
        animationDone = false;
    }
    return animationDone;
}
