#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "app/Types.h"
#include "world/Feather.h"
#include "world/FeatherCloud.h"

// Pools the feathers and the feather clouds for the whole run (499 feathers are made when the
// manager is created, so bursts during play reuse objects; a burst that needs more makes new
// ones, which then join the pool) and updates the clouds alive. Every feather is held either by
// the pool or by the cloud that borrowed it, every cloud by the pool or the list of clouds alive;
// none is destroyed before program exit. Main thread only.
class FeatherManager {
public:
    static constexpr int kInitialFeathers = 499;

    static FeatherManager& Get();

    FeatherManager(const FeatherManager&) = delete;
    FeatherManager& operator=(const FeatherManager&) = delete;

    // A burst of count feathers at the spawn point's position with its scale: each gets a
    // random launch vector of up to 50 pixels a second, multiplied by spread, or is thrown
    // along direction when that is not (0, 0). Returns the cloud, now alive.
    FeatherCloud* SpawnFeatherCloud(SpawnPoint at, int count, float spread, Vector2 direction);
    // Updates every cloud in order; a cloud with no feather left is returned to its pool at once.
    void Update(float dt);
    // Returns every cloud alive, with its feathers, to the pools (a round given up).
    void Clear();
    // No cloud alive (the play screen waits for this before it ends a round).
    bool IsEmpty() const { return clouds.empty(); }
    // Hides a finished feather and puts it on top of the pool.
    void ReturnFeather(std::unique_ptr<Feather> feather);

    std::size_t GetCloudCount() const { return clouds.size(); }
    FeatherCloud* GetCloud(std::size_t i) const {
        return i < clouds.size() ? clouds[i].get() : nullptr;
    }
    std::size_t GetFeatherPoolCount() const { return featherPool.size(); }
    std::size_t GetCloudPoolCount() const { return cloudPool.size(); }

private:
    FeatherManager();
    ~FeatherManager() = default;

    std::vector<std::unique_ptr<FeatherCloud>> clouds;
    std::vector<std::unique_ptr<FeatherCloud>> cloudPool;  // the back is the top of the stack
    std::vector<std::unique_ptr<Feather>> featherPool;     // the back is the top of the stack
};
