/*
 * Checks the seven-digit counter by reading its digit sprites back into a string. Tests set the
 * value, run a frame so the counter picks it up, and compare the visible digits or their
 * positions. Digit 0 is the ones place, so reading order runs from the highest index down.
 */
#include <string>

#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "ui/IUINumbers.h"
#include "ui/ToolkitFixture.h"

namespace {

constexpr float kDigitWidth = 24;
constexpr float kDigitHeight = 38;

// The digits drawn, leading one first, read back from the strip cells they show.
std::string Shown(const IUINumbers& numbers) {
    std::string digits;
    for (int i = IUINumbers::kDigitCount - 1; i >= 0; --i) {
        const Sprite* digit = numbers.GetDigits()[i];
        if (digit->visible) {
            // Dividing by the reciprocal width turns the texture coordinate back into pixels. The
            // added half rounds to the nearest cell: a left edge of 72 gives 3.5 and so the digit
            // 3, even if round-off makes it 71.99.
            const float left = digit->textureCoordinates[4] / digit->texture->reciprocalWidth;
            digits += static_cast<char>('0' + static_cast<int>(left / kDigitWidth + 0.5f));
        }
    }
    return digits;
}

using NumbersTest = ToolkitTest;

TEST_F(NumbersTest, ShowsTheValueWithOrWithoutLeadingZeros) {
    struct Case {
        std::int32_t value;
        bool hideLeadingZeros;
        const char* shown;
    };
    // A lone zero survives the hiding of leading zeros, values over seven digits keep their lowest
    // seven, and negative ones show as 0.
    const Case cases[] = {
        {0, true, "0"},        {1234, true, "1234"},       {250, false, "0000250"},
        {0, false, "0000000"}, {9999999, true, "9999999"}, {123456789, true, "3456789"},
        {-5, true, "0"},
    };
    // One counter serves all cases, so digits hidden by one case must come back in the next.
    IUINumbers* numbers =
        Make<IUINumbers>(u"Graphics/Numbers36.png", 300.0f, 200.0f, kDigitWidth, kDigitHeight);
    for (const Case& c : cases) {
        numbers->value = c.value;
        numbers->hideLeadingZeros = c.hideLeadingZeros;
        frames::Run();
        EXPECT_EQ(Shown(*numbers), c.shown) << c.value;
    }
}

TEST_F(NumbersTest, DigitsStepNineTenthsOfADigitWidthFromTheAnchor) {
    IUINumbers* numbers =
        Make<IUINumbers>(u"Graphics/Numbers36.png", 300.0f, 200.0f, kDigitWidth, kDigitHeight);
    numbers->value = 1234;
    frames::Run();
    const auto& digits = numbers->GetDigits();
    // The step is 21.6 pixels and the hundreds digit sits on the anchor, which puts the ones at
    // 343.2 and the thousands at 278.4.
    EXPECT_FLOAT_EQ(TopLeft(digits[0]).x, 300.0f + 0.9f * kDigitWidth * 2);  // ones
    EXPECT_FLOAT_EQ(TopLeft(digits[3]).x, 300.0f - 0.9f * kDigitWidth);      // thousands
    EXPECT_FLOAT_EQ(TopLeft(digits[0]).y, 200.0f);

    // Moving takes effect at the next update.
    numbers->SetPosition(100, 50);
    EXPECT_FLOAT_EQ(TopLeft(digits[0]).x, 300.0f + 0.9f * kDigitWidth * 2);
    frames::Run();
    EXPECT_FLOAT_EQ(TopLeft(digits[0]).x, 100.0f + 0.9f * kDigitWidth * 2);
}

TEST_F(NumbersTest, AHiddenCounterStaysHiddenUntilShown) {
    IUINumbers* numbers =
        Make<IUINumbers>(u"Graphics/Numbers36.png", 300.0f, 200.0f, kDigitWidth, kDigitHeight);
    numbers->value = 42;
    numbers->Hide();
    frames::Run();
    EXPECT_EQ(Shown(*numbers), "");
    numbers->Show();
    // No frame runs after Show, so it must bring back the two digits in use and leave the leading
    // ones hidden.
    EXPECT_EQ(Shown(*numbers), "42");
    numbers->SetColor(Color{0, 0, 0, 1});
    // The millions digit is hidden at 42 but must take the colour too, or it would appear in the
    // old one later.
    EXPECT_EQ(numbers->GetDigits()[6]->red, 0.0f);
}

}  // namespace
