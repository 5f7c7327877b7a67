/*
 * Keeps the projectiles in a vector of owning pointers and steps them in order, destroying each
 * one as soon as its own Update returns false.
 */
#include "world/ProjectileManager.h"

#include "engine/GraphicsEngine.h"
#include "world/OrderedUpdate.h"

ProjectileManager& ProjectileManager::Get() {
    static ProjectileManager instance;
    return instance;
}

ProjectileManager::ProjectileManager() {
    // Projectiles hold engine sprites until they are deleted here, at the latest at exit.
    GraphicsEngine::Get();
}

void ProjectileManager::Add(Projectile* projectile) {
    if (projectile != nullptr) {
        // The pointer must come from new and have no other owner, since the list's unique_ptr will
        // delete it.
        projectiles.emplace_back(projectile);
    }
}

void ProjectileManager::Update(float dt) {
    UpdateInOrder(
        projectiles, [dt](const std::unique_ptr<Projectile>& p) { return p->Update(dt); },
        [](std::unique_ptr<Projectile> finished) { finished.reset(); });
}

Projectile* ProjectileManager::GetProjectile(std::size_t i) const {
    return i < projectiles.size() ? projectiles[i].get() : nullptr;
}
