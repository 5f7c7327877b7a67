#include "weapons/ShotLook.h"

#include <algorithm>
#include <cmath>

#include "world/ShotEffects.h"

namespace {

// One gun's marks; a size of 0 leaves that mark out.
struct Look {
    WeaponId weapon;
    float flashSize;
    Color flash;
    float flashLife;
    float tracerWidth;
    float tracerLength;  // 0 for a tracer all the way from the gun
    Color tracer;
    float tracerLife;
    float muzzleSpread;  // the gun's muzzle wanders this far along the bottom edge
    int pellets;
    float pelletSpread;
    float puffSize;
};

// clang-format off
constexpr Look kLooks[] = {
    // A small pale spark.
    {WeaponId::Pistol,       20.0f, {1.0f, 0.95f, 0.7f, 1.0f},  0.10f,
     0.0f, 0.0f,   {},                          0.0f,  0.0f,  0, 0.0f,  30.0f},
    // A long white tracer from the gun and a bright star.
    {WeaponId::Rifle,        34.0f, {1.0f, 1.0f, 1.0f, 1.0f},   0.14f,
     5.0f, 0.0f,   {0.85f, 0.95f, 1.0f, 0.9f},  0.12f, 0.0f,  0, 0.0f,  38.0f},
    // A wide orange blast with the pellets sparking over its spread.
    {WeaponId::Shotgun,      70.0f, {1.0f, 0.7f, 0.3f, 0.85f},  0.16f,
     0.0f, 0.0f,   {},                          0.0f,  0.0f,  12, 30.0f, 48.0f},
    // Short yellow-orange tracers and an orange flash.
    {WeaponId::AssaultRifle, 26.0f, {1.0f, 0.75f, 0.35f, 1.0f}, 0.12f,
     4.0f, 130.0f, {1.0f, 0.8f, 0.35f, 1.0f},   0.12f, 60.0f, 0, 0.0f,  32.0f},
    // A hail of short red tracers from a wandering muzzle, small red sparks.
    {WeaponId::Minigun,      16.0f, {1.0f, 0.45f, 0.3f, 1.0f},  0.10f,
     3.0f, 100.0f, {1.0f, 0.42f, 0.3f, 1.0f},   0.11f, 160.0f, 0, 0.0f, 28.0f},
};
// clang-format on

const Look* FindLook(WeaponId weapon) {
    for (const Look& look : kLooks) {
        if (look.weapon == weapon) {
            return &look;
        }
    }
    return nullptr;
}

}  // namespace

void ShotLook::Show(WeaponId weapon, Vector2 point, std::int32_t kills) {
    const Look* look = FindLook(weapon);
    if (look == nullptr) {
        return;
    }
    ShotEffects& effects = ShotEffects::Get();
    if (look->tracerWidth > 0.0f) {
        // The gun is below the middle of the screen; its muzzle may wander along the bottom.
        const float wander = (effects.Random() - 0.5f) * 2.0f * look->muzzleSpread;
        const Vector2 gun{512.0f + (point.x - 512.0f) * 0.4f + wander, 800.0f};
        Vector2 from = gun;
        if (look->tracerLength > 0.0f) {
            const float dx = point.x - gun.x, dy = point.y - gun.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            const float k = length > 0.0f ? std::min(1.0f, look->tracerLength / length) : 0.0f;
            from = Vector2{point.x - dx * k, point.y - dy * k};
        }
        effects.Tracer(from, point, look->tracerWidth, look->tracer, look->tracerLife);
    }
    if (look->flashSize > 0.0f) {
        effects.Flash(point, look->flashSize, look->flash, look->flashLife);
    }
    if (look->pellets > 0) {
        effects.Scatter(point, look->pelletSpread, look->pellets, 9.0f, {1.0f, 0.85f, 0.45f, 1.0f},
                        0.35f);
    }
    if (kills > 0) {
        effects.Puff(point, look->puffSize);
    }
}
