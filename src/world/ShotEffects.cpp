/*
 * Keeps two lists of short-lived marks, score pop-ups and sparks, and ages them until they expire.
 * Each spark helper fills in a Spark::Look with its cell, size, life and change of scale, then
 * hands it to Add, which creates the spark. Update removes what has finished, MoveAll shifts
 * everything when the view pans, and Clear drops it all at once.
 */
#include "world/ShotEffects.h"

#include <cmath>
#include <numbers>

#include "engine/GraphicsEngine.h"
#include "ui/UIRoot.h"
#include "world/OrderedUpdate.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Cells of ShotEffects.png.
constexpr Rect kPuffCell{0.0f, 0.0f, 32.0f, 32.0f};  // four frames side by side
constexpr Rect kStarCell{128.0f, 0.0f, 32.0f, 32.0f};
constexpr Rect kDotCell{160.0f, 0.0f, 16.0f, 16.0f};
constexpr Rect kTracerCell{176.0f, 0.0f, 8.0f, 64.0f};
constexpr Rect kFireballCell{0.0f, 32.0f, 64.0f, 64.0f};
constexpr Rect kRingCell{64.0f, 32.0f, 64.0f, 64.0f};

}  // namespace

ShotEffects& ShotEffects::Get() {
    // The marks' sprites belong to the engine, which must therefore outlive this manager.
    GraphicsEngine::Get();
    // The pop-ups' texts are UI elements, deleted through the UI root.
    UIRoot::Get();
    // Function-local statics are destroyed in reverse order of construction, so touching the other
    // two first, if they are built the same way, keeps them alive until this one is gone.
    static ShotEffects instance;
    return instance;
}

void ShotEffects::ShowPoints(std::int32_t points, Vector2 at) {
    // A shot that scored nothing, or less, gets no pop-up.
    if (points <= 0) {
        return;
    }
    popups.push_back(std::make_unique<ScorePopup>(points, at));
}

void ShotEffects::Puff(Vector2 at, float size) {
    Spark::Look look;
    look.cell = kPuffCell;
    look.frames = 4;
    look.size = {size, size};
    look.color = {1.0f, 1.0f, 1.0f, 0.95f};
    look.life = 0.28f;
    look.startScale = 0.8f;
    look.endScale = 1.25f;
    // The random turn makes puffs drawn from the same four frames differ from one another.
    Add(look, at, Random() * 360.0f);
}

void ShotEffects::Flash(Vector2 at, float size, Color color, float life) {
    Spark::Look look;
    look.cell = kStarCell;
    look.size = {size, size};
    look.color = color;
    look.life = life;
    look.startScale = 1.0f;
    look.endScale = 0.6f;
    Add(look, at, Random() * 45.0f);
}

void ShotEffects::Dot(Vector2 at, float size, Color color, float life) {
    Spark::Look look;
    look.cell = kDotCell;
    look.size = {size, size};
    look.color = color;
    look.life = life;
    look.endScale = 0.5f;
    Add(look, at, 0.0f);
}

void ShotEffects::Tracer(Vector2 from, Vector2 to, float width, Color color, float life) {
    const Vector2 d{to.x - from.x, to.y - from.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Under one pixel there is no useful direction to turn the cell to, and at zero length none at
    // all.
    if (length < 1.0f) {
        return;
    }
    Spark::Look look;
    look.cell = kTracerCell;
    // The cell is stretched to the whole distance and centred on the midpoint, so it spans both
    // ends. From (100, 300) to (100, 100) the length is 200, the centre (100, 200) and the
    // rotation -90 + 90 = 0.
    look.size = {width, length};
    look.color = color;
    look.life = life;
    // The cell's head is at its top: turned so that the top points from `from` to `to`.
    const float rotation = std::atan2(d.y, d.x) * 180.0f / kPi + 90.0f;
    Add(look, Vector2{(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f}, rotation);
}

void ShotEffects::Scatter(Vector2 at, float radius, int count, float size, Color color,
                          float life) {
    for (int i = 0; i < count; ++i) {
        const float angle = Random() * 2.0f * kPi;
        // The square root spreads the dots evenly over the disc: a quarter of the draws fall below
        // 0.25 and so within half the radius, which is a quarter of the area. Without it they
        // would crowd the centre.
        const float r = std::sqrt(Random()) * radius;
        // Size varies from 0.75 to 1.25 times the given one and life from 0.8 to 1.2 times, so the
        // dots do not all vanish together.
        Dot(Vector2{at.x + std::cos(angle) * r, at.y + std::sin(angle) * r},
            size * (0.75f + 0.5f * Random()), color, life * (0.8f + 0.4f * Random()));
    }
}

void ShotEffects::Fireball(Vector2 at, float size, float life) {
    Spark::Look look;
    look.cell = kFireballCell;
    look.size = {size, size};
    look.life = life;
    look.startScale = 0.5f;
    look.endScale = 1.0f;
    Add(look, at, Random() * 360.0f);
}

void ShotEffects::Ring(Vector2 at, float size, Color color, float life) {
    Spark::Look look;
    look.cell = kRingCell;
    look.size = {size, size};
    look.color = color;
    look.life = life;
    look.startScale = 0.2f;
    look.endScale = 1.0f;
    Add(look, at, 0.0f);
}

void ShotEffects::CatBrawl(Vector2 at, float life) {
    Spark::Look look;
    look.texture = u"Graphics/CatBrawl.png";
    look.cell = {0.0f, 0.0f, 112.0f, 104.0f};
    // The same measure as the cell, so the picture reaches its native size at the end scale of 1.
    look.size = {112.0f, 104.0f};
    look.life = life;
    look.startScale = 0.85f;
    look.endScale = 1.0f;
    look.wobble = 12.0f;
    Add(look, at, 0.0f);
}

void ShotEffects::Update(float dt) {
    // The empty callbacks take the removed pointer by value, so the pop-up or spark is destroyed
    // as the callback finishes.
    UpdateInOrder(
        popups, [dt](const std::unique_ptr<ScorePopup>& p) { return p->Update(dt); },
        [](std::unique_ptr<ScorePopup>) {});
    UpdateInOrder(
        sparks, [dt](const std::unique_ptr<Spark>& s) { return s->Update(dt); },
        [](std::unique_ptr<Spark>) {});
}

void ShotEffects::MoveAll(float dx) {
    for (const auto& popup : popups) {
        popup->Move(dx);
    }
    for (const auto& spark : sparks) {
        spark->Move(dx, 0.0f);
    }
}

void ShotEffects::Clear() {
    popups.clear();
    sparks.clear();
}

float ShotEffects::Random() {
    // Unsigned arithmetic wraps, which this generator relies on. It has its own seed, so effects
    // draw nothing from the Rand sequence that picks spawn points.
    seed = seed * 1664525u + 1013904223u;
    // The shift keeps the upper 24 bits, which a float holds exactly; divided by 2^24 they give 0
    // up to but not including 1.
    return static_cast<float>(seed >> 8) / 16777216.0f;
}

Spark& ShotEffects::Add(const Spark::Look& look, Vector2 at, float rotation) {
    sparks.push_back(std::make_unique<Spark>(look, at, rotation));
    // The reference is to the heap object, so it survives growth of the list, but not the spark's
    // removal by Update or Clear.
    return *sparks.back();
}
