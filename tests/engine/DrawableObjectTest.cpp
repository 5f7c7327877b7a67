// Geometry of drawables: anchoring, size and scale around the top-left corner, rotation wrap.
#include <gtest/gtest.h>

#include "engine/DrawableObject.h"
#include "engine/GraphicsEngine.h"
#include "support/GLWindow.h"
#include "support/PngWriter.h"

namespace {

class DrawableObjectTest : public GLTest {
protected:
    // This hides the base class's function of the same name, so that one has to be called here by
    // hand, before the texture is written.
    static void SetUpTestSuite() {
        GLTest::SetUpTestSuite();
        ASSERT_TRUE(
            WriteTextureFile("Graphics/GeometryRed.png", 4, 4, SolidImage(4, 4, 255, 0, 0)));
    }
};

// The sprite's position is the middle of the drawn quad, whereas the object's own GetPosition
// gives the anchor, so the two differ unless the object is centred.
void ExpectCentre(const DrawableObject& object, float x, float y) {
    const Vector2 centre = object.GetSprite()->GetPosition();
    EXPECT_NEAR(centre.x, x, 1e-3f);
    EXPECT_NEAR(centre.y, y, 1e-3f);
}

TEST_F(DrawableObjectTest, RotationsWrapIntoZeroTo360) {
    struct Case {
        float start;
        bool relative;
        float value;
        float expected;
    };
    // A relative case adds to the start angle before wrapping: 10 - 370 = -360, which becomes 0. A
    // full turn also ends at 0, not 360.
    const Case cases[] = {
        {0, true, 370, 10}, {0, false, -90, 270}, {5, true, -10, 355},
        {0, false, 720, 0}, {10, true, -370, 0},  {0, false, 359.5f, 359.5f},
    };
    DrawableObject object(u"Graphics/GeometryRed.png", 30, 0, 0);
    for (const Case& c : cases) {
        object.SetRotation(c.start);
        if (c.relative) {
            object.Rotate(c.value);
        } else {
            object.SetRotation(c.value);
        }
        EXPECT_FLOAT_EQ(object.GetRotation(), c.expected)
            << c.start << (c.relative ? " rotated by " : " set to ") << c.value;
    }
}

TEST_F(DrawableObjectTest, ScaleAndSizeKeepTheTopLeftCorner) {
    DrawableObject object(u"Graphics/GeometryRed.png", 30, 100, 100);
    object.SetSize(50, 50);
    object.SetTextureRect(0, 0, 4, 4);
    // Half the size is added to the corner: 100 + 50 / 2 = 125.
    ExpectCentre(object, 125, 125);

    object.SetScale(2);
    // GetSize returns the scaled size, while SetSize takes the unscaled one.
    EXPECT_FLOAT_EQ(object.GetSize().x, 100);
    EXPECT_FLOAT_EQ(object.GetSize().y, 100);
    ExpectCentre(object, 150, 150);
    EXPECT_FLOAT_EQ(object.GetPosition().x, 100);

    // Drawn: exactly (100, 100) to (200, 200).
    GraphicsEngine::Get().Render();
    // The far edges are exclusive: pixel 199 is the last one covered and 200 shows the background
    // again.
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(100, 100), 255, 0, 0));
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(199, 199), 255, 0, 0));
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(99, 150), 255, 255, 255));
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(150, 200), 255, 255, 255));

    // A new size at scale 2 still starts at the corner.
    object.SetSize(30, 10);
    // 30 x 10 at scale 2 is drawn as 60 x 20, so the centre lies 30 and 10 from the corner.
    ExpectCentre(object, 130, 110);
    EXPECT_FLOAT_EQ(object.GetSize().x, 60);

    // Moving keeps the scale and the corner meaning.
    object.Move(10, -20);
    ExpectCentre(object, 140, 90);
    EXPECT_FLOAT_EQ(object.GetPosition().x, 110);
    EXPECT_FLOAT_EQ(object.GetPosition().y, 80);
}

TEST_F(DrawableObjectTest, CentringChangesTheMeaningNotTheStoredPosition) {
    DrawableObject object(u"Graphics/GeometryRed.png", 30, 100, 100);
    object.SetSize(50, 50);
    object.SetScale(2);
    object.SetCentered(true);
    // The same stored (100, 100) is now the centre, where the corner meaning gave 150.
    ExpectCentre(object, 100, 100);
    EXPECT_FLOAT_EQ(object.GetPosition().x, 100);
    EXPECT_FLOAT_EQ(object.GetPosition().y, 100);

    // Centred: size and scale grow around the centre.
    object.SetScale(1);
    object.SetSize(20, 40);
    ExpectCentre(object, 100, 100);
    object.SetPosition(Vector2{300, 250});
    ExpectCentre(object, 300, 250);
    object.SetCentered(true);  // no change when equal
    ExpectCentre(object, 300, 250);

    object.SetCentered(false);
    // Back to the corner meaning with a size of 20 x 40 at scale 1: 300 + 10 and 250 + 20. The
    // stored position itself stays as it was.
    ExpectCentre(object, 310, 270);
    EXPECT_FLOAT_EQ(object.GetPosition().x, 300);
    object.SetPosition(12.5f, 7.25f);
    EXPECT_FLOAT_EQ(object.GetPosition().x, 12.5f);
    EXPECT_FLOAT_EQ(object.GetPosition().y, 7.25f);
    ExpectCentre(object, 22.5f, 27.25f);
}

}  // namespace
