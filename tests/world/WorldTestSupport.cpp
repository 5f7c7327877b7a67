/*
 * Prepares the shared world for tests and reads back what drawables show. The suite set-up writes
 * plain textures to disk and fills the animation table, which must happen before a test loads a
 * sprite. The managers are singletons that outlive a test, so they are emptied both before and
 * after each one. The free functions turn sprite data into texture rectangles, compare angles and
 * rectangles, and search for random seeds.
 */
#include "world/WorldTestSupport.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

#include "app/Random.h"
#include "engine/AnimationTable.h"
#include "engine/DrawableObject.h"
#include "engine/GraphicsEngine.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "support/PngWriter.h"
#include "world/CrowManager.h"
#include "world/FeatherManager.h"
#include "world/ProjectileManager.h"

namespace {

struct FixtureTexture {
    const char* name;
    int width;
    int height;
};

// The game's sheets at their real sizes, so texture rectangles map as they do in the game.
constexpr FixtureTexture kTextures[] = {
    {"Graphics/KrakaSittande.png", 64, 128}, {"Graphics/KrakaFlygande.png", 128, 132},
    {"Graphics/KrakaFallande.png", 64, 56},  {"Graphics/Feather.png", 128, 48},
    {"Graphics/CloudPart.png", 128, 128},    {"Graphics/MenyKnapparEN.png", 384, 512},
    {"Graphics/Siluett0.png", 1024, 768},    {"Graphics/Siluett1.png", 1024, 768},
    {"Graphics/Siluett2.png", 1024, 768},    {"Graphics/Siluett3.png", 1024, 768},
    {"Graphics/Siluett4.png", 1024, 768},    {"Graphics/Siluett5.png", 1024, 768},
};

void RegisterStartupSequences() {
    AnimationTable& table = AnimationTable::Get();
    // The table is shared by every suite in the process, so a filled one is left alone; adding
    // again would append duplicates.
    if (table.GetSequenceCount() > 0) {
        return;
    }
    // The length given to AddSequence counts the closing negative entry too: wingBeat has five
    // entries, feather thirteen.
    const std::int32_t wingBeat[] = {0, 1, 2, 1, -2};
    const std::int32_t titleIn[] = {4, 3, 2, 1, 0, -1};
    const std::int32_t titleOut[] = {0, 1, 2, 3, 4, -1};
    const std::int32_t feather[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -2};
    table.AddSequence(5, wingBeat);
    table.AddSequence(6, titleIn);
    table.AddSequence(6, titleOut);
    table.AddSequence(13, feather);
}

}  // namespace

void WorldTest::SetUpTestSuite() {
    GLTest::SetUpTestSuite();
    // A function-local static runs its initialiser once per process, so later suites reuse the
    // files and the remembered result.
    static const bool written = [] {
        bool ok = true;
        for (const FixtureTexture& t : kTextures) {
            // The write stands left of && so that one failure does not skip the remaining
            // textures.
            ok = WriteTextureFile(t.name, t.width, t.height,
                                  SolidImage(t.width, t.height, 20, 20, 20)) &&
                 ok;
        }
        return ok;
    }();
    ASSERT_TRUE(written) << "could not write the fixture textures";
    RegisterStartupSequences();
}

void WorldTest::SetUp() {
    GLTest::SetUp();
    ClearWorld();
    // Seeding comes last, so numbers drawn while clearing cannot shift a test's random sequence.
    SeedRand(1);
}

void WorldTest::TearDown() {
    ClearWorld();
}

void WorldTest::ClearWorld() {
    CrowManager::Get().ClearActive();
    CrowManager::Get().Init(0);
    // Every feather is finished at the age of 4 s.
    FeatherManager::Get().Update(10.0f);
    // The step limit keeps a projectile that never ends from hanging the run.
    for (int i = 0; i < 1000 && !ProjectileManager::Get().IsEmpty(); ++i) {
        ProjectileManager::Get().Update(1.0f);
    }
}

Rect TextureRectOf(const DrawableObject& object) {
    const Sprite* sprite = object.GetSprite();
    if (sprite == nullptr || sprite->texture == nullptr) {
        return Rect{};
    }
    const float w = static_cast<float>(sprite->texture->width);
    const float h = static_cast<float>(sprite->texture->height);
    // For a 1024 pixel wide texture, a left u of 1/1024 and a right u of 1023/1024 give x = 1 and
    // width 1022.
    const float* uv = sprite->textureCoordinates;
    // Strip order: (right, top), (right, bottom), (left, top), (left, bottom).
    return Rect{uv[4] * w, uv[1] * h, (uv[0] - uv[4]) * w, (uv[3] - uv[1]) * h};
}

bool ShowsTexture(const DrawableObject& object, const std::u16string& name) {
    const Sprite* sprite = object.GetSprite();
    // Textures are compared by pointer, which relies on LoadTexture returning the cached object
    // for a name.
    return sprite != nullptr && sprite->texture != nullptr &&
           sprite->texture == GraphicsEngine::Get().LoadTexture(name);
}

float AngleDistance(float a, float b) {
    // Angles 350 and 10 differ by 340, which is more than half a turn, so the result is 20.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

unsigned int SeedWhere(int skip, int modulus, int value) {
    // The search has no upper bound, so value must be a possible remainder, from 0 to modulus - 1.
    // On return the generator has already used skip + 1 numbers; seed it again with the result
    // before relying on the sequence.
    for (unsigned int seed = 1;; ++seed) {
        SeedRand(seed);
        for (int i = 0; i < skip; ++i) {
            Rand();
        }
        if (Rand() % modulus == value) {
            return seed;
        }
    }
}

::testing::AssertionResult RectNear(const Rect& a, const Rect& e, float tolerance) {
    if (std::fabs(a.x - e.x) <= tolerance && std::fabs(a.y - e.y) <= tolerance &&
        std::fabs(a.width - e.width) <= tolerance && std::fabs(a.height - e.height) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream text;
    text << "rect (" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << "), expected ("
         << e.x << ", " << e.y << ", " << e.width << ", " << e.height << ")";
    return ::testing::AssertionFailure() << text.str();
}
