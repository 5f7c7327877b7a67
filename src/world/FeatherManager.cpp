/*
 * Creates bursts by taking a cloud and its feathers from two stacks, launching the feathers and
 * putting the cloud in the list of live ones. Feathers come back one at a time through
 * ReturnFeather while their cloud is being updated, and the emptied cloud follows at the end of
 * its own step. Clear takes the same way back for bursts that are cut short.
 */
#include "world/FeatherManager.h"

#include <cmath>
#include <numbers>

#include "app/Random.h"
#include "engine/GraphicsEngine.h"
#include "world/OrderedUpdate.h"

namespace {

// A direction uniform in angle with a length uniform in [0, 1].
Vector2 RandomDiscVector() {
    // With the length uniform rather than the area, the vectors crowd towards the centre: half of
    // them fall within half the radius, a quarter of the disc.
    const float angle = RandFraction() * 2.0f * std::numbers::pi_v<float>;
    const float length = RandFraction();
    return Vector2{std::cos(angle) * length, std::sin(angle) * length};
}

// The top of a pool (its back), or a new object when the pool is empty.
template <typename T>
std::unique_ptr<T> TakeFromPool(std::vector<std::unique_ptr<T>>& pool) {
    if (pool.empty()) {
        return std::make_unique<T>();
    }
    std::unique_ptr<T> taken = std::move(pool.back());
    pool.pop_back();
    return taken;
}

}  // namespace

FeatherManager& FeatherManager::Get() {
    static FeatherManager instance;
    return instance;
}

FeatherManager::FeatherManager() {
    // The feathers' sprites belong to the engine, which must therefore outlive this manager.
    GraphicsEngine::Get();
    featherPool.reserve(kInitialFeathers);
    for (int i = 0; i < kInitialFeathers; ++i) {
        featherPool.push_back(std::make_unique<Feather>());
    }
}

FeatherCloud* FeatherManager::SpawnFeatherCloud(SpawnPoint at, int count, float spread,
                                                Vector2 direction) {
    std::unique_ptr<FeatherCloud> cloud = TakeFromPool(cloudPool);
    // A count of zero or less still makes an empty cloud live; the next Update finds it without
    // feathers and pools it.
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Feather> feather = TakeFromPool(featherPool);
        const Vector2 disc = RandomDiscVector();
        feather->Launch(at, Vector2{disc.x * 50.0f, disc.y * 50.0f}, spread, direction);
        cloud->Add(std::move(feather));
    }
    clouds.push_back(std::move(cloud));
    // The pointer survives growth of the list, which moves only the owning pointers, but a
    // finished cloud is reused for a later burst.
    return clouds.back().get();
}

void FeatherManager::Update(float dt) {
    UpdateInOrder(
        clouds, [dt](const std::unique_ptr<FeatherCloud>& cloud) { return cloud->Update(dt); },
        [this](std::unique_ptr<FeatherCloud> finished) {
            finished->ReturnFeathers();
            cloudPool.push_back(std::move(finished));
        });
}

void FeatherManager::Clear() {
    for (std::unique_ptr<FeatherCloud>& cloud : clouds) {
        cloud->ReturnFeathers();
        cloudPool.push_back(std::move(cloud));
    }
    clouds.clear();
}

void FeatherManager::ReturnFeather(std::unique_ptr<Feather> feather) {
    feather->Hide();
    featherPool.push_back(std::move(feather));
}
