/*
 * Runs one round from the drop-in of the score and hints to the hand-over to the next screen. Init
 * borrows the session's weapon and builds the elements, so it has to come before everything else.
 * Update then drives each frame: a paused round goes to the plate's buttons, a running one steps
 * the world, places the flock once the level is ready, moves the view, updates the weapon and
 * tests for the end. The round end and quitting both leave through ScrollAwayTo, and animationDone
 * decides whether TransitionOut still has something to move.
 */
#include "screens/StatePlay.h"

#include <algorithm>

#include "app/InputManager.h"
#include "engine/GraphicsEngine.h"
#include "engine/SoundManager.h"
#include "screens/PausePlate.h"
#include "screens/ScreenHost.h"
#include "screens/ScreenParts.h"
#include "screens/StateGameComplete.h"
#include "screens/StateMenu.h"
#include "screens/StatePreGame.h"
#include "ui/IUIImage.h"
#include "ui/IUINumbers.h"
#include "ui/IUIStatusBar.h"
#include "ui/LoadingWindow.h"
#include "weapons/GameSession.h"
#include "weapons/Weapon.h"
#include "world/Bonustext.h"
#include "world/Cloud.h"
#include "world/CrowManager.h"
#include "world/FeatherManager.h"
#include "world/Level.h"
#include "world/ProjectileManager.h"
#include "world/ScrollTransition.h"
#include "world/ShotEffects.h"
#include "world/SilhouetteManager.h"

namespace {

// Rounds count from 0 in the session, so 19 is the twentieth round.
constexpr int kLastRound = 19;
// The cloud gets this share of the frame time: a frame of 0.05 s advances it by 0.009 s.
constexpr float kNukeCloudTimeScale = 0.18f;

// The hint starts at y = -500, far above the view, and TransitionIn brings it down to 40. The
// caller owns the result, which the destructor deletes through the hints list.
IUIImage* MakeHint(const char16_t* texture, float x, float w, float h, Rect source) {
    auto* hint = new IUIImage(texture, 20, x, -500.0f);
    hint->SetSize(w, h);
    hint->SetTextureRect(source);
    hint->SetCentered(true);
    return hint;
}

// Starts the menu music again, faded in over three seconds.
void FadeToMenuMusic() {
    Channel* music = SoundManager::Get().Play(SoundId::Menu, true, 0.0f);
    ScreenHost::Get().CrossfadeMusic(music, 3.0f);
}

}  // namespace

StatePlay::StatePlay()
    : crowManager(&CrowManager::Get()),
      projectileManager(&ProjectileManager::Get()),
      featherManager(&FeatherManager::Get()),
      silhouettes(&SilhouetteManager::Get()) {}

StatePlay::~StatePlay() {
    // UI elements are linked into the tree under UIRoot, so they go through DeleteElement; the
    // bonus text and the cloud take a plain delete. The list holds raw pointers and would not
    // delete the hints itself.
    for (IUIImage* hint : hints) {
        DeleteElement(hint);
    }
    delete bonusText;
    ShotEffects::Get().Clear();
    DeleteElement(reloadBar);
    DeleteElement(reloadFrame);
    DeleteElement(scoreDisplay);
    DeleteElement(loadingWindow);
    pausePlate.reset();
    delete currentNukeCloud;
    // Update and TransitionOut test this pointer against null before stepping the cloud, so it
    // must not keep the address of a deleted one.
    currentNukeCloud = nullptr;
}

bool StatePlay::Init() {
    crowManager->Init(0);
    GameSession& session = GameSession::Get();
    // The pointer is borrowed from the session, so the destructor leaves it alone. A weapon must
    // have been chosen by now, because it is used here without a null test.
    weapon = session.currentWeapon;
    weapon->Select();

    // The gauge: a framed track round the 200 x 8 fill, centred at (512, 728), the fill growing
    // from the left.
    reloadFrame =
        new IUIImage(u"Graphics/ReloadGauge.png", IUIStatusBar::kLayer - 1, 512.0f, 728.0f);
    reloadFrame->SetSize(208.0f, 16.0f);
    reloadFrame->SetTextureRect(0.0f, 0.0f, 208.0f, 16.0f);
    reloadFrame->SetCentered(true);
    reloadFrame->Hide();
    // The fill is placed by its top left corner, unlike the centred frame: 412 = 512 - 200 / 2 and
    // 724 = 728 - 8 / 2. Its picture lies below the frame's 16 rows in the same texture.
    reloadBar = new IUIStatusBar(u"Graphics/ReloadGauge.png", 412.0f, 724.0f, 200.0f, 8.0f);
    reloadBar->SetTextureRect(0.0f, 16.0f, 200.0f, 8.0f);
    reloadBar->value = 0.0f;
    reloadBar->maximum = 1.0f;
    reloadBar->Hide();

    scoreDisplay = new IUINumbers(u"Graphics/Numbers36.png", 30.0f, -50.0f, 24.0f, 38.0f);
    scoreDisplay->value = session.score;
    scoreDisplay->SetColor(0.0f, 0.0f, 0.0f, 1.0f);
    scoreDisplay->hideLeadingZeros = false;

    bonusText = new Bonustext;
    bonusText->Setup();

    hints.push_back(MakeHint(u"Graphics/Mouse.png", 512.0f, 32.0f, 50.0f, Rect{0, 0, 32, 50}));
    hints.push_back(MakeHint(u"Graphics/MouseArrow.png", 552.0f, 25.0f, 23.0f, Rect{0, 0, 25, 23}));
    // The negative width reads the arrow from its right edge backwards, which mirrors it, so one
    // picture serves both sides. The arrows stand 40 to the right and left of the mouse picture at
    // 512.
    hints.push_back(
        MakeHint(u"Graphics/MouseArrow.png", 472.0f, 25.0f, 23.0f, Rect{25, 0, -25, 23}));

    // An x of -1 means that no drag is under way.
    lastDrag = Vector2{-1.0f, 0.0f};
    ScreenHost::Get().HideCursor();
    pausePlate = std::make_unique<PausePlate>();

    loadingWindow = new LoadingWindow(u"Graphics/VapenBakgrund.png", 400.0f, 200.0f);
    loadingWindow->Configure(u"Generating level", u"Generating level");
    // The flock is placed here when the worker has already finished, otherwise by Update in a
    // later frame. flockSpawned keeps the two places from both doing it.
    if (Level::Get().IsLevelReady()) {
        SpawnFlock();
        loadingWindow->Hide();
        flockSpawned = true;
    } else {
        loadingWindow->Show();
    }

    initialised = !GraphicsEngine::Get().textureLoadFailed;
    return initialised;
}

void StatePlay::SpawnFlock() {
    const float scroll = silhouettes->GetScroll();
    for (;;) {
        const SpawnPoint p = Level::Get().PopSpawnPoint();
        // A negative scale marks the end of the spawn points.
        if (p.scale < 0.0f) {
            break;
        }
        // Level positions hold for a scroll of 1021, so the difference is taken off: at a scroll
        // of 1121 a point at x = 600 gives a crow at 500.
        crowManager->SpawnCrow(SpawnPoint{p.x - (scroll - 1021.0f), p.y, p.scale});
    }
}

bool StatePlay::TransitionIn(float dt) {
    // A round paused while its display still slides in lets Update run, for the plate's
    // buttons; the slide goes on after the resume.
    if (animationDone || paused) {
        return true;
    }
    GameSession::Get().roundScore = 0;
    // Assumed finished until an element below proves to be short of its place, so the slowest one
    // decides when the slide ends.
    animationDone = true;

    // A long frame counts as 0.05 s at most, so a stall does not make the elements leap.
    const float s = std::min(dt, 0.05f);
    const float y = Approach(scoreDisplay->GetPosition().y, 20.0f, s);
    scoreDisplay->SetPosition(30.0f, y);
    if (y < 20.0f) {
        animationDone = false;
    }
    for (IUIImage* hint : hints) {
        const Vector2 position = hint->GetPosition();
        const float hintY = Approach(position.y, 40.0f, s);
        hint->SetPosition(position.x, hintY);
        if (hintY < 40.0f) {
            animationDone = false;
        }
    }

    if (Weapon::crosshair != nullptr) {
        const Vector2 mouse = InputManager::Get().GetMousePosition();
        Weapon::crosshair->SetPosition(mouse);
        // Set together with the crosshair, so that the two agree when the round begins.
        Weapon::lastCrosshairPosition = mouse;
    }
    return animationDone;
}

bool StatePlay::TransitionOut(float dt) {
    if (animationDone) {
        return true;
    }
    const float s = std::min(dt, 0.05f);
    const float y = Recede(scoreDisplay->GetPosition().y, 30.0f, s);
    scoreDisplay->SetPosition(30.0f, y);
    if (currentNukeCloud != nullptr) {
        currentNukeCloud->Update(dt * kNukeCloudTimeScale);
    }
    // The same height at which Init built the display.
    return y <= -50.0f;
}

void StatePlay::Update(float dt) {
    // Nothing below sees the time of a paused frame, which is what freezes the world and the
    // round's timers.
    if (paused) {
        UpdatePaused();
        return;
    }
    featherManager->Update(dt);
    ShotEffects::Get().Update(dt);
    InputManager::Get().EndFrame();
    crowManager->Update(dt);
    projectileManager->Update(dt);

    GameSession& session = GameSession::Get();
    scoreDisplay->value = session.score;

    if (Level::Get().IsLevelReady() && !flockSpawned) {
        SpawnFlock();
        loadingWindow->Hide();
        flockSpawned = true;
    }

    // Comes after the spawn, so crows placed in this frame also take part in this frame's
    // movement. A drag made before the flock exists needs no correction, as SpawnFlock reads the
    // scroll when it runs.
    UpdateDragging(dt);

    // Before the spawn the crow count is 0 as well, and without this guard the round would end
    // before it began.
    if (flockSpawned) {
        // Tests the fraction stored in the frame before, so the gauge follows the weapon one frame
        // late: a bar that has just reached 1.0 is still shown full once and then hidden.
        ShowReloadGauge(reloadBar->value != 1.0f);
        reloadBar->value = weapon->GetReloadFraction();

        // With the last crow gone the weapon is put away, though the round goes on until the
        // projectiles and feathers are gone too. The gauge is hidden again here because the call
        // above may just have shown it.
        if (crowManager->GetActiveCount() == 0) {
            weapon->Deselect();
            ShowReloadGauge(false);
            ScreenHost::Get().ShowCursor();
        } else {
            weapon->Update(dt);
        }
        if (currentNukeCloud != nullptr) {
            currentNukeCloud->Update(dt * kNukeCloudTimeScale);
        }
        CheckRoundEnd();

        if (Weapon::multiKillCount > 1) {
            bonusText->SetTimeLeft(1.5f);
            bonusText->Show();
            // Reset so that one multiple kill starts the text once and not in every frame.
            Weapon::multiKillCount = 0;
        }
    }
    bonusText->Update(dt);
}

void StatePlay::ShowReloadGauge(bool shown) {
    // The fill's visibility stands for both parts, so the frame must not be shown or hidden on its
    // own.
    if (shown == reloadBar->IsVisible()) {
        return;
    }
    if (shown) {
        reloadFrame->Show();
        reloadBar->Show();
    } else {
        reloadBar->Hide();
        reloadFrame->Hide();
    }
}

void StatePlay::UpdateDragging(float dt) {
    if (!crowManager->IsAlarmRaised() && !crowManager->IsFlockScared()) {
        InputManager& input = InputManager::Get();
        if (input.IsRightButtonHeld()) {
            const Vector2 mouse = input.GetMousePosition();
            // The first frame of a drag only sets the starting point, giving d = 0 and no jump.
            if (lastDrag.x == -1.0f) {
                lastDrag = mouse;
            }
            const float d = mouse.x - lastDrag.x;
            if (d != 0.0f) {
                // The view pans against the mouse so that the town follows it: from 500 to 510, d
                // is 10 and the pan is -10. When the update below then reports -4, crows and
                // effects shift by +4.
                silhouettes->Pan(-d);
            }
            lastDrag = mouse;
        } else {
            lastDrag.x = -1.0f;
        }
    } else {
        // The flock is alarmed: dragging has ended and the hints rise out of view.
        lastDrag.x = -1.0f;
        const float s = std::min(dt, 0.05f);
        for (IUIImage* hint : hints) {
            const Vector2 position = hint->GetPosition();
            hint->SetPosition(position.x, Approach(position.y, -100.0f, s, 2.0f));
        }
    }
    // A glide started by a drag runs to its end even after the alarm: the weapon holds its fire
    // while the view moves, so a glide left hanging would keep it from firing for the round.
    const float moved = silhouettes->Update(dt);
    if (moved != 0.0f) {
        crowManager->MoveAll(-moved);
        ShotEffects::Get().MoveAll(-moved);
    }
}

void StatePlay::CheckRoundEnd() {
    const bool worldEmpty = crowManager->GetActiveCount() == 0 && projectileManager->IsEmpty() &&
                            featherManager->IsEmpty();
    if (!worldEmpty) {
        return;
    }
    const int spawned = crowManager->GetSpawnedCount();
    const int killed = crowManager->GetKillCount();
    // The test for 0 keeps an empty flock from counting as wiped out, since 0 <= 0 would hold.
    // With 250 crows, 250 kills end the game, while 249 lead to the next shop.
    const bool wipedOut = spawned != 0 && killed != 0 && spawned <= killed;
    GameSession& session = GameSession::Get();

    // The last pop-ups and puffs go with the round.
    ShotEffects::Get().Clear();
    // Counted before the comparison, so the last round arrives there as 20, and before the shop is
    // built, which shows this number plus one.
    session.round += 1;
    if (wipedOut || session.round == kLastRound + 1) {
        // The score display stays: animationDone is left set, so the out-animation ends at once.
        auto* complete = new StateGameComplete;
        // A flock wiped out in the last round counts as wiped out, so the argument is false there
        // too.
        complete->SetUp(!wipedOut);
        ScrollAwayTo(0, complete);
    } else {
        // Cleared so that TransitionOut moves the score display away.
        animationDone = false;
        auto* shop = new StatePreGame;
        shop->Init();
        ScrollAwayTo(2, shop);
    }
    ScreenHost::Get().ShowCursor();
}

void StatePlay::ScrollAwayTo(int piece, State* next) {
    FadeToMenuMusic();
    silhouettes->BeginTransition(piece, 1.5f, 0.0f);
    transition = new ScrollTransition;
    // From here on Pause refuses, because it acts only while nextState is still this screen.
    nextState = next;
}

bool StatePlay::Pause() {
    // Gives true for a round already paused and false for one that is leaving.
    if (paused || nextState != this) {
        return paused;
    }
    paused = true;
    SoundManager::Get().PauseAll();
    // The player needs the pointer for the plate; the crosshair waits with the weapon.
    if (Weapon::crosshair != nullptr) {
        Weapon::crosshair->Hide();
    }
    ScreenHost::Get().ShowCursor();
    pausePlate->Show();
    return true;
}

void StatePlay::Resume() {
    if (!paused) {
        return;
    }
    paused = false;
    pausePlate->Hide();
    SoundManager::Get().ResumeAll();
    // A drag begins anew: the mouse moved during the pause, and the town must not jump.
    lastDrag.x = -1.0f;
    // If the last crow fell before the pause, the weapon is already put away and the pointer stays
    // visible. A selected weapon must have a crosshair, as there is no null test here.
    if (weapon->IsSelected()) {
        ScreenHost::Get().HideCursor();
        Weapon::crosshair->Show();
    }
}

void StatePlay::TogglePause() {
    if (paused) {
        Resume();
    } else {
        Pause();
    }
}

void StatePlay::UpdatePaused() {
    // Update returns before its own EndFrame call when paused, so this one takes its place and
    // each frame makes the call once.
    InputManager::Get().EndFrame();
    if (pausePlate->ResumeClicked()) {
        Resume();
    } else if (pausePlate->QuitClicked()) {
        QuitToMenu();
    }
}

void StatePlay::QuitToMenu() {
    // Comes first because it may hide the pointer and show the crosshair again; Deselect and
    // ShowCursor below then have the last word.
    Resume();
    // The weapon is put away (its looping sounds stopped) before the menu's new session
    // deletes it.
    weapon->Deselect();
    ShowReloadGauge(false);
    bonusText->Hide();
    ScreenHost::Get().ShowCursor();
    // Update returns right after UpdatePaused, so CheckRoundEnd does not take this emptied world
    // for a finished round in the same frame.
    crowManager->ClearActive();
    projectileManager->Clear();
    featherManager->Clear();
    ShotEffects::Get().Clear();

    animationDone = false;
    auto* menu = new StateMenu;
    menu->Init();
    ScrollAwayTo(1, menu);
}
