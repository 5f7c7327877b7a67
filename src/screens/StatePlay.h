#pragma once

#include <memory>
#include <vector>

#include "app/State.h"
#include "app/Types.h"

class Bonustext;
class CrowManager;
class FeatherManager;
class IUIImage;
class IUINumbers;
class IUIStatusBar;
class LoadingWindow;
class PausePlate;
class ProjectileManager;
class SilhouetteManager;
class Weapon;

// One round: the flock is placed on the town (as soon as the coming level is generated), the
// player may drag the view with the right button until the first shot alarms the flock, and the
// chosen weapon fires until no crow, projectile or feather cloud is left. Then the round leads to
// the next shop or, after the last round or a wiped-out flock, to the game-complete screen.
//
// A round can be paused until it ends: the world, the weapon, the round's timers and every sound
// stop, and a plate offers Resume and Quit to menu. Quitting ends the game as the shop's Back
// does: the town scrolls to the menu, which starts a new game session.
class StatePlay : public State {
public:
    StatePlay();
    ~StatePlay() override;

    bool Init() override;
    void Update(float dt) override;
    // The score display and the drag hints drop in; the round score starts at 0.
    bool TransitionIn(float dt) override;
    // The score display rises away.
    bool TransitionOut(float dt) override;

    // Pauses the round unless it is already leaving (the round is over or quit). True when the
    // round is paused now.
    bool Pause();
    // Plays on from where the pause stopped.
    void Resume();
    // The pause key: pauses a running round, resumes a paused one.
    void TogglePause();
    bool IsPaused() const { return paused; }

    // Read access for tests and the scripted runs.
    bool IsFlockSpawned() const { return flockSpawned; }
    IUINumbers* GetScoreDisplay() const { return scoreDisplay; }
    Bonustext* GetBonusText() const { return bonusText; }
    const PausePlate* GetPausePlate() const { return pausePlate.get(); }
    const IUIStatusBar* GetReloadBar() const { return reloadBar; }
    const IUIImage* GetReloadFrame() const { return reloadFrame; }

private:
    // Puts one crow on each spawn point of the generated level.
    void SpawnFlock();
    // Shows or hides the reload gauge: its frame and its fill.
    void ShowReloadGauge(bool shown);
    // Right-button dragging of the town until the flock is alarmed; the hints leave after.
    void UpdateDragging(float dt);
    // Ends the round when the world is empty: to the next shop or to the game-complete screen.
    void CheckRoundEnd();
    // A frame of the paused round: only the plate's buttons act.
    void UpdatePaused();
    // Gives the round up: the world is cleared and the town scrolls to a new main menu.
    void QuitToMenu();
    // Leaves for next (already set up): the menu music fades in and the town scrolls to piece.
    void ScrollAwayTo(int piece, State* next);

    Weapon* weapon = nullptr;
    CrowManager* crowManager;
    ProjectileManager* projectileManager;
    FeatherManager* featherManager;
    SilhouetteManager* silhouettes;
    Bonustext* bonusText = nullptr;
    Vector2 lastDrag;
    LoadingWindow* loadingWindow = nullptr;
    IUIStatusBar* reloadBar = nullptr;
    IUIImage* reloadFrame = nullptr;
    IUINumbers* scoreDisplay = nullptr;
    std::vector<IUIImage*> hints;
    std::unique_ptr<PausePlate> pausePlate;
    bool flockSpawned = false;
    bool paused = false;
};
