#pragma once

#include <string>

#include "app/Types.h"
#include "support/GLWindow.h"

class DrawableObject;

// Fixture for the world's tests that need sprites: the shared GL window and engine, small
// stand-in textures of the game's sheet sizes written into the working directory's data folder,
// and the start-up frame sequences. Every test starts with no active crow, no feather cloud
// and no projectile, and with the random generator at seed 1.
class WorldTest : public GLTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Removes everything a test may have left in play.
    static void ClearWorld();
};

// The texture rectangle a drawable shows, recovered from its sprite's texture coordinates (a
// mirrored rectangle comes back with a negative width).
Rect TextureRectOf(const DrawableObject& object);
// Whether the drawable's sprite shows the cached texture of that name.
bool ShowsTexture(const DrawableObject& object, const std::u16string& name);
// The smallest difference between two angles in degrees (0 to 180).
float AngleDistance(float a, float b);
// A seed after which the calling thread's next Rand() % modulus equals value, skipping `skip`
// numbers first.
unsigned int SeedWhere(int skip, int modulus, int value);

// Compares two rectangles component by component within a small tolerance.
::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected,
                                    float tolerance = 0.01f);
