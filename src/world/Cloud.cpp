/*
 * Builds two kinds of cloud from textured sprites and animates them frame by frame. The
 * constructors scatter the parts with random offsets through AddPart and then set each part's
 * life; this must come before the first update, because a part starts with life 0 and would hide
 * at once. A derived cloud's Update passes the frame time to its parts, which compute rotation,
 * scale and alpha from the life they have left. The nuke cloud also drives a separate mushroom
 * sprite from an age that counts up alongside the parts' falling life.
 */
#include "world/Cloud.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/Random.h"

NukeCloud* currentNukeCloud = nullptr;

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// A direction uniform in angle with a length uniform in [0, 1].
Vector2 RandomDiscVector() {
    const float angle = RandFraction() * 2.0f * std::numbers::pi_v<float>;
    // The length is not corrected for area, so the points crowd towards the centre: half of them
    // fall within half the radius.
    const float length = RandFraction();
    return Vector2{std::cos(angle) * length, std::sin(angle) * length};
}

// A number in [-4, 4].
float NukeJitter() {
    // A raw value of 0 gives -4 and 32767 gives 4.
    return (static_cast<float>(Rand()) / 16383.5f - 1.0f) * 4.0f;
}

// Offsets of the left half of the mushroom cap from the cloud's centre; the right half mirrors
// them in x.
constexpr float kCapOffsets[11][2] = {{-36, -4},  {-70, 10},  {-98, -4},  {-88, -34},
                                      {-60, -50}, {-40, -58}, {-20, -60}, {-8, -60},
                                      {-14, -30}, {-42, -30}, {-68, -26}};

// Every part of the nuke cloud, and its picture, lives this long.
constexpr float kNukeCloudLife = 2.0f;

// The mushroom picture: drawn over the flash, tall enough to tower over the town; its stem's
// foot starts near the ground below the cloud's centre.
constexpr std::uint32_t kMushroomLayer = 203;
constexpr float kMushroomSize = 600.0f;
constexpr float kMushroomAbove = 40.0f;
constexpr float kMushroomStartScale = 0.25f;
constexpr float kMushroomGrowTime = 0.4f;
constexpr float kMushroomFade = 0.4f;

}  // namespace

Cloud::CloudPart::CloudPart(float partSize, int sense, float x, float y)
    : Entity(u"Graphics/CloudPart.png", 5, x, y), size(partSize), spinSense(sense) {
    // The draws give a pulse of 0.25 to 2.23, a spin of 0.5 to 0.995 and a whole-degree rotation
    // of 0 to 359.
    pulse = static_cast<float>(Rand() % 100) * 0.02f + 0.25f;
    spin = static_cast<float>(Rand() % 100) * 0.005f + 0.5f;
    baseRotation = static_cast<float>(Rand() % 360);
}

bool Cloud::CloudPart::Update(float dt) {
    life -= dt;
    if (life <= 0.0f) {
        Hide();
        return true;
    }
    // The turn shrinks with the remaining life, so a part ends at its base rotation: with spin 0.5
    // and 2 seconds left it is 90 degrees away, with 1 second left 45.
    const float turn = life * 90.0f * spin;
    SetRotation(spinSense == 0 ? baseRotation + turn : baseRotation - turn);
    // Swings between 0.85 and 1.05; the 90 degree offset makes it arrive at 1.05 as life reaches
    // 0.
    SetScale(std::sin((pulse * life * 160.0f + 90.0f) * kDegrees) * 0.1f + 0.95f);
    // Fully opaque until the last 0.2 seconds.
    SetAlpha(std::min(life, 0.2f) * 5.0f);
    return true;
}

void Cloud::Update(float /*dt*/) {}

void Cloud::MoveParts(float dx, float dy) {
    for (const auto& part : parts) {
        part->Move(dx, dy);
    }
}

Cloud::CloudPart& Cloud::AddPart(float size, int spinSense, float x, float y) {
    auto part = std::make_unique<CloudPart>(size, spinSense, x, y);
    part->SetSize(size, size);
    part->SetTextureRect(0.0f, 0.0f, 128.0f, 128.0f);
    part->SetCentered(true);
    parts.push_back(std::move(part));
    // The vector holds pointers, so this reference stays valid when later parts make it grow.
    return *parts.back();
}

CatCloud::CatCloud(float x, float y) {
    for (int i = 0; i < 4; ++i) {
        const Vector2 disc = RandomDiscVector();
        // Column i % 2 and row i / 2 sit 8 pixels either side of the centre: part 2 is at (-8, +8)
        // before its jitter of up to 8 pixels.
        const float px = x + static_cast<float>(i % 2) * 16.0f - 8.0f + disc.x * 8.0f;
        const float py = y + static_cast<float>(i / 2) * 16.0f - 8.0f + disc.y * 8.0f;
        const int sense = Rand() % 2;
        const float size = static_cast<float>(Rand() % 48 + 48);
        // The part draws its own random values before its life is drawn.
        CloudPart& part = AddPart(size, sense, px, py);
        part.SetLife(1.0f - static_cast<float>(Rand() % 100) * 0.004f + 1.0f);
    }
}

void CatCloud::Update(float dt) {
    for (const auto& part : parts) {
        part->Update(dt);
    }
}

NukeCloud::NukeCloud(float x, float y)
    : mushroom(std::make_unique<Entity>(u"Graphics/NukeCloud.png", kMushroomLayer, x,
                                        y - kMushroomAbove)) {
    mushroom->SetSize(kMushroomSize, kMushroomSize);
    mushroom->SetTextureRect(0.0f, 0.0f, 256.0f, 256.0f);
    mushroom->SetCentered(true);
    mushroom->SetScale(kMushroomStartScale);
    for (int i = 0; i < 24; ++i) {
        // Drawn into locals because C++ leaves the evaluation order of call arguments open, which
        // would leave the order of the random draws open too.
        const float jx = NukeJitter();
        const float jy = NukeJitter();
        const float size = static_cast<float>(Rand() % 32 + 64);
        // Twelve rows of two, 28 pixels apart, so the last row starts 308 below y; the two columns
        // spin in opposite senses.
        AddPart(size, 1 - i % 2, x + static_cast<float>(i % 2) * 18.0f - 9.0f + jx,
                y + static_cast<float>(i / 2) * 28.0f + jy)
            .SetLife(kNukeCloudLife);
    }
    for (const auto& offset : kCapOffsets) {
        const float ox = offset[0];
        const float oy = offset[1];
        float jx = NukeJitter();
        float jy = NukeJitter();
        float size = static_cast<float>(Rand() % 32 + 64);
        // The offset (-70, 10) puts one part at x - 70 and its partner at x + 70, each with its
        // own jitter and size.
        AddPart(size, 0, x + ox + jx, y + oy + jy).SetLife(kNukeCloudLife);
        jx = NukeJitter();
        jy = NukeJitter();
        size = static_cast<float>(Rand() % 32 + 64);
        AddPart(size, 1, x - ox + jx, y + oy + jy).SetLife(kNukeCloudLife);
    }
}

NukeCloud::~NukeCloud() = default;

void NukeCloud::Update(float dt) {
    for (const auto& part : parts) {
        part->Update(dt);
        part->Move(0.0f, -50.0f * dt);
    }
    age += dt;
    const float grown = std::min(age / kMushroomGrowTime, 1.0f);
    // Eases out, fast at first: at age 0.2 grown is 0.5, the eased value 0.75 and the scale
    // 0.8125.
    mushroom->SetScale(kMushroomStartScale +
                       (1.0f - kMushroomStartScale) * (1.0f - (1.0f - grown) * (1.0f - grown)));
    mushroom->Move(0.0f, -50.0f * dt);
    // Stays at 1 until age 1.6, is 0.5 at 1.8, and the clamp holds it at 0 after 2.0.
    mushroom->SetAlpha(std::clamp((kNukeCloudLife - age) / kMushroomFade, 0.0f, 1.0f));
}

void NukeCloud::MoveParts(float dx, float dy) {
    Cloud::MoveParts(dx, dy);
    // The mushroom is not in the parts list, so the base call does not move it.
    mushroom->Move(dx, dy);
}
