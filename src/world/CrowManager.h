#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "app/Types.h"
#include "world/Crow.h"

// Owns every crow of the program: the active flock, in spawn order, and a pool of spare crows.
// Spawns crows onto spawn points, updates them every frame and pools the finished ones, finds
// the crows a shot touches, moves the flock when the view scrolls, and runs the flock's alarm:
// the first shot of a round raises it, and once its delay has run out every perched crow takes
// off at once. Counts the crows spawned and killed since the last Init. Main thread only.
class CrowManager {
public:
    static CrowManager& Get();

    CrowManager(const CrowManager&) = delete;
    CrowManager& operator=(const CrowManager&) = delete;

    // Starts a round's bookkeeping: clears the alarm and both counters and adds count new crows
    // to the pool. Active crows are left as they are.
    void Init(int count);
    // Takes a crow from the pool (or makes one), Inits it on the spawn point, appends it to the
    // flock and counts it.
    Crow* SpawnCrow(SpawnPoint spawnPoint);
    // The flock's frame: runs the alarm's countdown and, in the take-off frame, sends every
    // perched crow off (sound 19); updates every crow in order and pools the finished ones at
    // once, so the crow after a removed one is still updated in this frame.
    void Update(float dt);
    // The active crows that are not dying and whose hit box touches the circle, in flock order.
    std::vector<Crow*> CrowsInCircle(Vector2 point, float radius) const;
    // Moves every active crow by (dx, 0), so the flock keeps its perches when the town scrolls.
    void MoveAll(float dx);
    // Returns every active crow to the pool, last one first.
    void ClearActive();
    // Raises the alarm with a take-off delay in seconds, unless an alarm was already raised or
    // the flock has already taken off in this round.
    void Alarm(float delay);
    // Counts one kill (Crow::Kill does this).
    void AddKill() { ++killCount; }

    std::size_t GetActiveCount() const { return active.size(); }
    // The active crow at index i (spawn order); null when out of range.
    Crow* GetActiveCrow(std::size_t i) const;
    std::size_t GetPoolCount() const { return pool.size(); }
    bool IsAlarmRaised() const { return alarmRaised; }
    bool IsFlockScared() const { return flockScared; }
    float GetAlarmTimer() const { return alarmTimer; }
    int GetSpawnedCount() const { return spawnedCount; }
    int GetKillCount() const { return killCount; }

private:
    CrowManager();
    ~CrowManager();

    // Retires the crow and puts it on top of the pool.
    void ReturnToPool(Crow* crow);

    float alarmTimer = 0.0f;
    bool alarmRaised = false;
    bool flockScared = false;
    std::vector<Crow*> active;
    std::vector<Crow*> pool;  // the back is the top of the stack
    int spawnedCount = 0;
    int killCount = 0;
    // Every crow ever made; crows are never destroyed before program exit.
    std::vector<std::unique_ptr<Crow>> crows;
};
