#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "ui/IUIStatusBar.h"
#include "ui/ToolkitFixture.h"

namespace {

class StatusBarTest : public ToolkitTest {
protected:
    IUIStatusBar* MakeBar() {
        return Make<IUIStatusBar>(u"Graphics/White.png", 412.0f, 728.0f, 200.0f, 8.0f);
    }
};

TEST_F(StatusBarTest, FillsFromTheLeftEdgeInProportionToValueOverMaximum) {
    IUIStatusBar* bar = MakeBar();
    struct Case {
        float value;
        float maximum;
        float width;
    };
    const Case cases[] = {{5, 0, 0}, {0, 1, 0}, {1, 1, 200}, {0.25f, 1, 50}, {30, 40, 150}};
    for (const Case& c : cases) {
        bar->value = c.value;
        bar->maximum = c.maximum;
        frames::Run();
        SCOPED_TRACE(c.value);
        EXPECT_FLOAT_EQ(bar->GetSize().x, c.width);
        EXPECT_FLOAT_EQ(bar->GetSize().y, 8.0f);
        EXPECT_FLOAT_EQ(TopLeft(bar->GetSprite()).x, 412.0f);  // grows from the left edge
        // The texture is cut, not stretched: the rectangle is as wide as the drawn bar.
        const Sprite* sprite = bar->GetSprite();
        const float cut = (sprite->textureCoordinates[0] - sprite->textureCoordinates[4]) /
                          sprite->texture->reciprocalWidth;
        EXPECT_NEAR(cut, c.width, 1e-3f);
    }
}

TEST_F(StatusBarTest, EasingApproachesTheNewFillWithoutPassingIt) {
    IUIStatusBar* bar = MakeBar();
    bar->maximum = 1;
    bar->easingRate = 3;
    bar->value = 1;
    float last = 0;
    for (int i = 0; i < 30; ++i) {
        frames::Run(0.1f);
        EXPECT_GE(bar->GetShownFraction(), last);
        EXPECT_LE(bar->GetShownFraction(), 1.0f);
        last = bar->GetShownFraction();
    }
    EXPECT_GT(last, 0.99f);

    // A step that would overshoot lands on the target, rising and falling.
    bar->easingRate = 50;
    bar->value = 0.2f;
    frames::Run(0.5f);
    EXPECT_FLOAT_EQ(bar->GetShownFraction(), 0.2f);
    bar->value = 0.9f;
    frames::Run(0.5f);
    EXPECT_FLOAT_EQ(bar->GetShownFraction(), 0.9f);

    // Without easing the bar jumps.
    bar->easingRate = 0;
    bar->value = 0.4f;
    frames::Run(0.001f);
    EXPECT_FLOAT_EQ(bar->GetShownFraction(), 0.4f);
}

TEST_F(StatusBarTest, MovesWithTheVectorFormOfSetPosition) {
    IUIStatusBar* bar = MakeBar();
    bar->maximum = 1;
    bar->value = 0.5f;
    bar->SetPosition(Vector2{100, 20});
    frames::Run();
    EXPECT_FLOAT_EQ(TopLeft(bar->GetSprite()).x, 100.0f);
    // The two-float form is not remembered as the bar's place.
    bar->SetPosition(300.0f, 20.0f);
    frames::Run();
    EXPECT_FLOAT_EQ(TopLeft(bar->GetSprite()).x, 100.0f);
}

}  // namespace
