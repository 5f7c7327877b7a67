#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "world/Projectile.h"

// Owns the projectiles in flight, in order of creation: updates each once per frame and deletes
// a finished one at once (the next one moves into its index and is still updated in the same
// pass). Whatever is left is deleted at program exit. Main thread only.
class ProjectileManager {
public:
    static ProjectileManager& Get();

    ProjectileManager(const ProjectileManager&) = delete;
    ProjectileManager& operator=(const ProjectileManager&) = delete;

    // Appends the projectile; the manager owns it from now on. Null is ignored.
    void Add(Projectile* projectile);
    // Updates every projectile in order and deletes those whose Update returned false.
    void Update(float dt);
    // Deletes every projectile in flight (a round given up).
    void Clear() { projectiles.clear(); }
    // No projectile in flight.
    bool IsEmpty() const { return projectiles.empty(); }
    std::size_t GetCount() const { return projectiles.size(); }
    // The projectile at index i (creation order); null when out of range.
    Projectile* GetProjectile(std::size_t i) const;

private:
    ProjectileManager();
    ~ProjectileManager() = default;

    std::vector<std::unique_ptr<Projectile>> projectiles;
};
