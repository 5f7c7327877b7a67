// The placement window of the game-complete screen: its message per list and its OK button.
#include "highscores/RankWindow.h"

#include <gtest/gtest.h>

#include "highscores/HighScoreContainerFixture.h"
#include "ui/IUIButton.h"
#include "ui/IUIText.h"

namespace {

// Where the game-complete screen puts the window, and its picture.
constexpr Vector2 kWindowAt{352.0f, 320.0f};
const std::u16string kTexture = u"Graphics/GameEnd.png";

using RankWindowTest = HighScoreWindowTest;

TEST_F(RankWindowTest, MessageNamesTheListAndTheRank) {
    struct Case {
        int list;
        std::int32_t rank;
        const char16_t* message;
    };
    const Case cases[] = {
        {-1, 0, u"You didn't get a highscore"},
        {0, 3, u"Congratulations!\nYou placed 3\n on the daily highscore!"},
        {1, 42, u"Congratulations!\nYou placed 42\n on the monthly highscore!"},
        {2, 0, u"Congratulations!\nYou placed 0\n on the alltime highscore!"},
        {2, -7, u"Congratulations!\nYou placed -7\n on the alltime highscore!"},
        {3, 5, u"You didn't get a highscore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "list " << c.list << " rank " << c.rank);
        RankWindow* window = Make<RankWindow>(kTexture, kWindowAt.x, kWindowAt.y);
        window->Configure(c.list, c.rank);
        RunFrame();

        EXPECT_EQ(window->GetKind(), kKindImage);
        // A solid plate, not a floating text.
        EXPECT_EQ(window->GetSize().x, 320.0f);
        EXPECT_EQ(window->GetSize().y, 150.0f);
        EXPECT_EQ(window->GetColor().a, 1.0f);
        EXPECT_EQ(window->GetTextureRect().y, 208.0f);
        const IUIText& message = *window->GetMessage();
        EXPECT_EQ(message.GetText(), c.message);
        EXPECT_TRUE(message.IsCentred());
        EXPECT_EQ(message.GetAnchor().x, 512.0f);
        EXPECT_EQ(message.GetAnchor().y, 354.0f);
        EXPECT_TRUE(message.IsVisible());
        EXPECT_FALSE(message.GetGlyphs().empty());
        Delete(window);
    }
}

TEST_F(RankWindowTest, OkButtonReportsItsClickAndShowsAndHidesWithTheWindow) {
    RankWindow* window = Make<RankWindow>(kTexture, kWindowAt.x, kWindowAt.y);
    window->Configure(0, 1);
    RunFrame();
    IUIButton& ok = *window->GetOkButton();
    // A button plate of its own (brighter under the mouse), centred under the message.
    EXPECT_EQ(ok.GetPosition().x, 450.0f);
    EXPECT_EQ(ok.GetPosition().y, 420.0f);
    EXPECT_EQ(ok.GetSize().x, 124.0f);
    EXPECT_EQ(ok.GetSize().y, 40.0f);
    EXPECT_EQ(ok.GetLabel()->GetText(), u"OK");
    EXPECT_EQ(ok.GetColor().a, 1.0f);
    EXPECT_EQ(ok.normalRect.x, 322.0f);
    EXPECT_EQ(ok.hoverRect.y, 252.0f);
    EXPECT_LT(ok.GetLabel()->GetColor().g, 0.1f) << "a dark label before any hover";

    // The owner polls the button; the click lasts for one update.
    const Vector2 centre{450.0f + 62.0f, 420.0f + 20.0f};
    ClickAt(centre);
    EXPECT_TRUE(ok.clicked);
    EXPECT_FLOAT_EQ(ok.GetLabel()->GetColor().r, 0.24f) << "the hover label under the mouse";
    RunFrame();
    EXPECT_FALSE(ok.clicked);

    window->Hide();
    EXPECT_FALSE(window->IsVisible());
    EXPECT_FALSE(ok.IsVisible());
    EXPECT_FALSE(ok.GetLabel()->IsVisible());
    EXPECT_FALSE(window->GetMessage()->IsVisible());
    // A hidden window's button does not click.
    ClickAt(centre);
    EXPECT_FALSE(ok.clicked);

    window->Show();
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(ok.IsVisible());
    EXPECT_TRUE(ok.GetLabel()->IsVisible());
    EXPECT_TRUE(window->GetMessage()->IsVisible());
    ClickAt(centre);
    EXPECT_TRUE(ok.clicked);
}

}  // namespace
