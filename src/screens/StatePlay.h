#pragma once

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
class ProjectileManager;
class SilhouetteManager;
class Weapon;

// One round: the flock is placed on the town (as soon as the coming level is generated), the
// player may drag the view with the right button until the first shot alarms the flock, and the
// chosen weapon fires until no crow, projectile or feather cloud is left. Then the round leads to
// the next shop or, after the last round or a wiped-out flock, to the game-complete screen.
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

    // Read access for tests and the scripted runs.
    bool IsFlockSpawned() const { return flockSpawned; }
    IUINumbers* GetScoreDisplay() const { return scoreDisplay; }
    Bonustext* GetBonusText() const { return bonusText; }

private:
    // Puts one crow on each spawn point of the generated level.
    void SpawnFlock();
    // Right-button dragging of the town until the flock is alarmed; the hints leave after.
    void UpdateDragging(float dt);
    // Ends the round when the world is empty: to the next shop or to the game-complete screen.
    void CheckRoundEnd();

    Weapon* weapon = nullptr;
    CrowManager* crowManager;
    ProjectileManager* projectileManager;
    FeatherManager* featherManager;
    SilhouetteManager* silhouettes;
    Bonustext* bonusText = nullptr;
    Vector2 lastDrag;
    LoadingWindow* loadingWindow = nullptr;
    IUIStatusBar* reloadBar = nullptr;
    IUINumbers* scoreDisplay = nullptr;
    std::vector<IUIImage*> hints;
    bool flockSpawned = false;
};
