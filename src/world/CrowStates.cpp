#include <cmath>

#include "app/Random.h"
#include "engine/GraphicsEngine.h"
#include "world/Crow.h"
#include "world/FeatherManager.h"

namespace {

// One of the crow's sprite sheets, looked up in the texture cache on first use and then kept:
// the cache holds its records for the whole run, so the pointer stays valid, and every kill or
// take-off is spared a lookup by name. A failed load is not kept, so the next use tries (and
// logs) again, just as a lookup by name would.
class SheetTexture {
public:
    explicit constexpr SheetTexture(const char16_t* textureName) : name(textureName) {}

    Texture* Get() {
        if (texture == nullptr) {
            texture = GraphicsEngine::Get().LoadTexture(name);
        }
        return texture;
    }

private:
    const char16_t* name;
    Texture* texture = nullptr;
};

SheetTexture perchedSheet(u"Graphics/KrakaSittande.png");
SheetTexture flyingSheet(u"Graphics/KrakaFlygande.png");
SheetTexture fallingSheet(u"Graphics/KrakaFallande.png");

const Crow::StateIdle idleState;
const Crow::StateFly flyState;
const Crow::StateDie dieState;
const Crow::State* const states[Crow::kStateCount] = {&idleState, &flyState, &dieState};

// Seconds a pose is held: 3.0 to 9.93 while perched.
float PerchedPoseSeconds() {
    return static_cast<float>(Rand() % 100) * 0.07f + 3.0f;
}

}  // namespace

const Crow::State* Crow::GetState(int id) {
    if (id < 0 || id >= kStateCount) {
        return nullptr;
    }
    return states[id];
}

void Crow::StateIdle::Enter(Crow& crow) const {
    crow.SetTexture(perchedSheet.Get());
    crow.SetPerchedPose(Rand() % 13);
    crow.poseDuration = PerchedPoseSeconds();
    crow.SetRotation(0.0f);
}

const Crow::State* Crow::StateIdle::Update(Crow& crow, float dt) const {
    crow.timer += dt;
    if (crow.timer >= crow.poseDuration) {
        crow.timer = 0.0f;
        crow.poseDuration = PerchedPoseSeconds();
        crow.SetPerchedPose(Rand() % 13);
    }
    return this;
}

void Crow::StateFly::Enter(Crow& crow) const {
    crow.SetTexture(flyingSheet.Get());
    const float vx = static_cast<float>(Rand() % 100 - 50);
    // Never 0 or above: the crow always climbs.
    const float vy = static_cast<float>(Rand() % 40 - 50);
    const float length = std::hypot(vx, vy);
    Vector2 direction{vx, vy};
    if (length > 0.0f) {
        direction = Vector2{vx / length, vy / length};
    }
    // Larger crows fly faster.
    const float speed = (crow.scale + 0.6f) * crow.speedFactor * 240.0f * 0.5f;
    crow.velocity = Vector2{direction.x * speed, direction.y * speed};
    const int frame = crow.PlayAnimation(0, 0.1f);
    crow.SetFlyingFrame(frame, true);
}

const Crow::State* Crow::StateFly::Update(Crow& crow, float dt) const {
    const int frame = crow.UpdateAnimation(crow.speedFactor * dt);
    if (frame != -1) {
        crow.SetFlyingFrame(frame, false);
    }
    return this;
}

void Crow::StateDie::Enter(Crow& crow) const {
    const Vector2 position = crow.GetPosition();
    const SpawnPoint at{position.x, position.y, crow.scale};
    FeatherManager& feathers = FeatherManager::Get();
    switch (crow.deathKind) {
        case 2:
            feathers.SpawnFeatherCloud(at, 3 + Rand() % 3, 1.0f, Vector2{});
            break;
        case 3:
            feathers.SpawnFeatherCloud(at, 20 - Rand() % 3, 4.0f, Vector2{});
            crow.Hide();
            break;
        case 4: {
            const float strength = std::hypot(crow.impact.x, crow.impact.y);
            feathers.SpawnFeatherCloud(at, 20, strength / (crow.scale * 100.0f), crow.impact);
            crow.Hide();
            break;
        }
        case 5:
            crow.Hide();
            return;
        default:
            break;
    }
    crow.SetTexture(fallingSheet.Get());
    crow.SetSize(32.0f, 56.0f);
    crow.SetFallingPose(Rand() % 2);
    crow.TurnAlongVelocity(90.0f);
    crow.poseDuration = PerchedPoseSeconds();
}

const Crow::State* Crow::StateDie::Update(Crow& crow, float dt) const {
    switch (crow.deathKind) {
        case 0:
        case 1:
        case 2:
            if (crow.deathKind != 1) {
                // Gravity in pixels per second squared; a held crow (kind 1) keeps its velocity.
                crow.velocity.y += 300.0f * dt;
            }
            crow.timer += dt;
            if (crow.timer >= crow.poseDuration) {
                crow.timer = 0.0f;
                crow.poseDuration = static_cast<float>(Rand() % 100) * 0.07f + 0.2f;
                crow.SetFallingPose(Rand() % 2);
            }
            // Half a turn further than on entering: the falling crow hangs head first.
            crow.TurnAlongVelocity(270.0f);
            return this;
        case 3:
        case 4:
        case 5:
            return nullptr;
        case 6:
            // Skewered: its arrow places it every frame.
            crow.velocity = Vector2{};
            return this;
        default:
            return this;
    }
}
