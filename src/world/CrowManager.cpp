/*
 * Keeps crows alive in one owning list while raw pointers to them pass between the active flock
 * and the pool. A round calls Init, then SpawnCrow, then Update each frame; finished or cleared
 * crows go back through ReturnToPool for reuse.
 */
#include "world/CrowManager.h"

#include "engine/GraphicsEngine.h"
#include "engine/SoundManager.h"
#include "world/OrderedUpdate.h"

CrowManager& CrowManager::Get() {
    static CrowManager instance;
    return instance;
}

CrowManager::CrowManager() {
    // The crows' sprites belong to the engine, which must therefore outlive this manager.
    GraphicsEngine::Get();
}

CrowManager::~CrowManager() = default;

void CrowManager::Init(int count) {
    // alarmTimer needs no reset: it is read only once an alarm is raised, and Alarm sets it then.
    alarmRaised = false;
    flockScared = false;
    for (int i = 0; i < count; ++i) {
        crows.push_back(std::make_unique<Crow>());
        // The pointer stays valid when the owning vector grows, since only the unique_ptrs move.
        pool.push_back(crows.back().get());
    }
    killCount = 0;
    spawnedCount = 0;
}

Crow* CrowManager::SpawnCrow(SpawnPoint spawnPoint) {
    Crow* crow = nullptr;
    if (pool.empty()) {
        crows.push_back(std::make_unique<Crow>());
        crow = crows.back().get();
    } else {
        crow = pool.back();
        pool.pop_back();
    }
    crow->Init(spawnPoint);
    active.push_back(crow);
    ++spawnedCount;
    return crow;
}

void CrowManager::Update(float dt) {
    alarmTimer -= dt;
    bool takeOff = false;
    // flockScared stays set until the next Init, so the flock leaves once. A delay of 0.5 with dt
    // 0.2 fires in the third update.
    if (!flockScared && alarmRaised && alarmTimer <= 0.0f) {
        flockScared = true;
        SoundManager::Get().Play(SoundId::CrowsFlyAway, false, 1.0f);
        takeOff = true;
    }
    UpdateInOrder(
        active,
        [takeOff, dt](Crow* crow) {
            // Every perched crow of the level takes off, seen or not; those outside the view
            // finish in their own update below.
            if (takeOff && crow->IsIdle()) {
                crow->StartFlying();
            }
            return crow->Update(dt);
        },
        [this](Crow* crow) { ReturnToPool(crow); });
}

std::vector<Crow*> CrowManager::CrowsInCircle(Vector2 point, float radius) const {
    std::vector<Crow*> hits;
    for (Crow* crow : active) {
        // Falling crows are skipped so that they cannot take up a shot.
        if (!crow->IsDying() && crow->HitTest(point, radius)) {
            hits.push_back(crow);
        }
    }
    return hits;
}

void CrowManager::MoveAll(float dx) {
    for (Crow* crow : active) {
        crow->Move(dx, 0.0f);
    }
}

void CrowManager::ClearActive() {
    while (!active.empty()) {
        Crow* crow = active.back();
        active.pop_back();
        ReturnToPool(crow);
    }
}

void CrowManager::Alarm(float delay) {
    // A later shot must not restart the countdown of the first.
    if (alarmRaised || flockScared) {
        return;
    }
    alarmRaised = true;
    alarmTimer = delay;
}

Crow* CrowManager::GetActiveCrow(std::size_t i) const {
    return i < active.size() ? active[i] : nullptr;
}

void CrowManager::ReturnToPool(Crow* crow) {
    // Retiring first makes an arrow let go before the crow can be reused.
    crow->Retire();
    pool.push_back(crow);
}
