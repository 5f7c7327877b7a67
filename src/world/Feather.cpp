#include "world/Feather.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "app/Distance.h"
#include "app/Random.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSpinSequence = 3;
constexpr float kFrameSeconds = 0.1f;
// Seconds over which the burst velocity fades out.
constexpr float kBurstSeconds = 0.8f;

Vector2 Normalised(Vector2 v) {
    const float length = Distance(v.x, v.y);
    if (length == 0.0f) {
        return v;
    }
    return Vector2{v.x / length, v.y / length};
}

constexpr int kSpinFrames = 12;

// How the spin animation stands after a launch skipped r + 1 frames of a freshly started
// player, for each r. Stepping there frame by frame is a good part of a launch, yet the outcome
// depends only on the sequence (whose entries never change once registered) and the fixed
// frame time, so the player itself works it out once per sequence and launches copy it.
struct SpinStarts {
    const std::int32_t* sequence = nullptr;
    AnimationPlayer players[kSpinFrames];
    std::int32_t frames[kSpinFrames] = {};
};
SpinStarts spinStarts;

float SkipSeconds(int r) {
    return static_cast<float>(r + 1) * kFrameSeconds + 0.01f;
}

}  // namespace

Feather::Feather() : Entity(u"Graphics/Feather.png", 23, 0.0f, 0.0f) {
    Hide();
}

void Feather::Launch(SpawnPoint at, Vector2 v, float spread, Vector2 d) {
    // First, while v is still in registers: worked out after the calls below, the compiler
    // reloaded the spilled v with a wider load than it had stored, a stall that cost about a
    // sixth of the launch.
    if (v.x != 0.0f || v.y != 0.0f) {
        direction = Normalised(v);
    }
    settled = false;
    phase = static_cast<float>(Rand() % 360) / 360.0f;
    phaseRate = static_cast<float>(Rand() % 100) * 0.005f + 0.75f;
    sway = Vector2{0.0f, 1.0f};
    fadeTimer = kBurstSeconds;
    SetPosition(at.x, at.y);

    if (d.x == 0.0f && d.y == 0.0f) {
        burstVelocity = Vector2{v.x * spread, v.y * spread};
    } else {
        // Thrown along the impact, with the feather's own direction as a little scatter.
        const Vector2 w = Normalised(
            Vector2{d.x * spread + direction.x / spread, d.y * spread + direction.y / spread});
        burstVelocity = Vector2{w.x * 500.0f + v.x * 1.5f, w.y * 500.0f + v.y * 1.5f};
    }
    wind = burstVelocity.x * 0.05f;
    fallSpeed = 0.0f;

    scale = at.scale * phaseRate;
    SetScale(scale);
    SetSize(32.0f, 16.0f);
    SetAlpha(1.0f);
    age = 0.0f;

    // Start on a random frame: play from frame 0 and skip r + 1 frames at once.
    const int r = Rand() % kSpinFrames;
    PlayAnimation(kSpinSequence, kFrameSeconds);
    const int frame = SkipSpinFrames(r);
    if (frame >= 0) {
        SetFrame(frame);
    }

    const float launchAngle = std::atan2(burstVelocity.y, burstVelocity.x) * 180.0f / kPi;
    SetRotation(launchAngle + 270.0f + static_cast<float>(Rand() % 45) - 22.5f);
    heading = GetRotation();
    Show();
}

bool Feather::Update(float dt) {
    age += dt;
    fadeTimer = std::max(0.0f, fadeTimer - dt);
    fallSpeed = std::min(200.0f, fallSpeed + 150.0f * dt / (age + 2.0f));

    const float k = (fadeTimer / kBurstSeconds) * (fadeTimer / kBurstSeconds);
    const Vector2 velocity{k * burstVelocity.x + wind + sway.x,
                           k * burstVelocity.y + sway.y * fallSpeed};
    direction = velocity;
    const Vector2 position = GetPosition();
    const Vector2 next{position.x + velocity.x * scale * dt, position.y + velocity.y * scale * dt};

    if (!settled) {
        if (heading < 1.0f || heading > 359.0f) {
            SetRotation(0.0f);
            settled = true;
        } else {
            // Turn upright the shorter way, at most 90 degrees a second.
            const float turn = 90.0f * dt;
            if (heading < 180.0f) {
                heading -= std::min(turn, 180.0f - heading);
            } else {
                heading += std::min(turn, 360.0f - heading);
            }
            // fmod keeps the sign: a heading pushed just below 0 settles at the next update.
            heading = std::fmod(heading, 360.0f);
        }
    }

    phase += phaseRate * dt;
    sway.x = std::sin(phase * kPi) * 100.0f;
    // The fall speed pulses (0.8 to 1.0) at twice the rate of the sideways sway.
    sway.y = std::cos(2.0f * kPi * phase) * 0.1f + 0.9f;

    SetRotation(std::cos(phase * kPi) * 45.0f + heading);

    if (age >= 4.0f) {
        return false;
    }
    if (age >= 3.0f) {
        SetAlpha(4.0f - age);
    }

    SetPosition(next);
    if (animation.playing) {
        const int frame = UpdateAnimation(dt);
        if (frame >= 0) {
            SetFrame(frame);
        }
    }
    const float tx = std::trunc(next.x);
    const float ty = std::trunc(next.y);
    return tx >= 0.0f && tx <= 1024.0f && ty >= 0.0f && ty <= 768.0f;
}

std::int32_t Feather::SkipSpinFrames(int r) {
    // A player that counts its loops, or has no sequence, is stepped as it is.
    if (!animation.playing || animation.loopsLeft != -1) {
        return UpdateAnimation(SkipSeconds(r));
    }
    if (spinStarts.sequence != animation.sequence) {
        for (int i = 0; i < kSpinFrames; ++i) {
            spinStarts.players[i] = animation;
            spinStarts.frames[i] = spinStarts.players[i].Update(SkipSeconds(i));
        }
        spinStarts.sequence = animation.sequence;
    }
    animation = spinStarts.players[r];
    return spinStarts.frames[r];
}

void Feather::SetFrame(int frame) {
    SetTextureRect(static_cast<float>(frame % 4 * 32), static_cast<float>(frame / 4 * 16), 32.0f,
                   16.0f);
}
