#include "world/FeatherManager.h"

#include <cmath>
#include <numbers>

#include "app/Random.h"
#include "engine/GraphicsEngine.h"
#include "world/OrderedUpdate.h"

namespace {

// A direction uniform in angle with a length uniform in [0, 1].
Vector2 RandomDiscVector() {
    const float angle = RandFraction() * 2.0f * std::numbers::pi_v<float>;
    const float length = RandFraction();
    return Vector2{std::cos(angle) * length, std::sin(angle) * length};
}

}  // namespace

FeatherManager& FeatherManager::Get() {
    static FeatherManager instance;
    return instance;
}

FeatherManager::FeatherManager() {
    // The feathers' sprites belong to the engine, which must therefore outlive this manager.
    GraphicsEngine::Get();
    allFeathers.reserve(kInitialFeathers);
    for (int i = 0; i < kInitialFeathers; ++i) {
        allFeathers.push_back(std::make_unique<Feather>());
        featherPool.push_back(allFeathers.back().get());
    }
}

FeatherCloud* FeatherManager::SpawnFeatherCloud(SpawnPoint at, int count, float spread,
                                                Vector2 direction) {
    FeatherCloud* cloud = nullptr;
    if (cloudPool.empty()) {
        allClouds.push_back(std::make_unique<FeatherCloud>());
        cloud = allClouds.back().get();
    } else {
        cloud = cloudPool.back();
        cloudPool.pop_back();
    }
    for (int i = 0; i < count; ++i) {
        Feather* feather = nullptr;
        if (featherPool.empty()) {
            allFeathers.push_back(std::make_unique<Feather>());
            feather = allFeathers.back().get();
        } else {
            feather = featherPool.back();
            featherPool.pop_back();
        }
        const Vector2 disc = RandomDiscVector();
        feather->Launch(at, Vector2{disc.x * 50.0f, disc.y * 50.0f}, spread, direction);
        cloud->Add(feather);
    }
    clouds.push_back(cloud);
    return cloud;
}

void FeatherManager::Update(float dt) {
    UpdateInOrder(
        clouds, [dt](FeatherCloud* cloud) { return cloud->Update(dt); },
        [this](FeatherCloud* finished) {
            for (std::size_t i = 0; i < finished->GetFeatherCount(); ++i) {
                ReturnFeather(finished->GetFeather(i));
            }
            finished->Clear();
            cloudPool.push_back(finished);
        });
}

void FeatherManager::ReturnFeather(Feather* feather) {
    feather->Hide();
    featherPool.push_back(feather);
}
