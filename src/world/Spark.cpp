/*
 * Drives a short-lived sprite from its age: the constructor sets the fixed properties and calls
 * Apply for age 0, then Update adds time and calls Apply again until the life runs out.
 */
#include "world/Spark.h"

#include <algorithm>
#include <cmath>
#include <numbers>

Spark::Spark(const Look& sparkLook, Vector2 at, float rotation)
    : Entity(sparkLook.texture, 21, at.x, at.y), look(sparkLook), baseRotation(rotation) {
    SetSize(look.size);
    SetCentered(true);
    SetRotation(rotation);
    Apply();
}

bool Spark::Update(float dt) {
    age += dt;
    if (age >= look.life) {
        return false;
    }
    Apply();
    return true;
}

void Spark::Apply() {
    const float t = look.life > 0.0f ? std::clamp(age / look.life, 0.0f, 1.0f) : 1.0f;
    // With 4 frames, t = 0.6 gives int(2.4) = 2; a life of 0 makes t 1, and the min then holds
    // frame 3 instead of 4.
    const int frame =
        std::min(look.frames - 1, static_cast<int>(t * static_cast<float>(look.frames)));
    SetTextureRect(look.cell.x + static_cast<float>(frame) * look.cell.width, look.cell.y,
                   look.cell.width, look.cell.height);
    SetScale(look.startScale + (look.endScale - look.startScale) * t);
    if (look.wobble != 0.0f) {
        SetRotation(baseRotation +
                    look.wobble * std::sin(age * 5.0f * 2.0f * std::numbers::pi_v<float>));
    }
    const float fade = std::min(1.0f, 2.0f * (1.0f - t));
    SetColor(look.color.r, look.color.g, look.color.b, look.color.a * fade);
}
