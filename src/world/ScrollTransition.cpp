/*
 * Drives the town's scroll frame by frame and carries the crows and shot effects along by the step
 * that SilhouetteManager::Update returns, until no time is left.
 */
#include "world/ScrollTransition.h"

#include "engine/SoundManager.h"
#include "world/Cloud.h"
#include "world/CrowManager.h"
#include "world/ShotEffects.h"
#include "world/SilhouetteManager.h"

bool ScrollTransition::Begin() {
    SoundManager::Get().Play(SoundId::ChangeSilhouette, false, 0.5f);
    return true;
}

State::Transition* ScrollTransition::Update(float dt) {
    SilhouetteManager& silhouettes = SilhouetteManager::Get();
    const float step = silhouettes.Update(dt);
    if (step != 0.0f) {
        CrowManager::Get().MoveAll(-step);
        ShotEffects::Get().MoveAll(-step);
        if (currentNukeCloud != nullptr) {
            currentNukeCloud->MoveParts(step, 0.0f);
        }
    }
    // Tested after the moves, so the final step still reaches the crows and effects.
    if (silhouettes.GetTimeLeft() == 0.0f) {
        return nullptr;
    }
    return this;
}

bool ScrollTransition::End() {
    return true;
}
