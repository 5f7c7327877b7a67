/*
 * Drives an IUIButton with simulated mouse messages and checks when it reports a click, which
 * texture rectangle and label colour it shows, and that a click starts one sound. In the
 * table-driven test, Dispatch sends the messages of one Frame, one UI update follows, and the
 * button's click flag is compared before the input frame ends. Configure gives the buttons
 * distinct texture cells, so that ShownRect and SameRect can tell from the sprite alone which
 * state is drawn. Input and the element tree are singletons, so each table row must clean up
 * before the next one starts.
 */
#include <AL/al.h>

#include <cmath>

#include <string>
#include <vector>

#include "app/InputManager.h"
#include "engine/Sound.h"
#include "engine/SoundManager.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "ui/IUIButton.h"
#include "ui/IUIText.h"
#include "ui/ToolkitFixture.h"

namespace {

// A 64 x 32 button at (100, 100): inside means 100 < x < 164 and 100 < y < 132.
constexpr Rect kNormal{0, 0, 192, 64};
constexpr Rect kPressed{192, 0, 192, 64};
constexpr Rect kHover{0, 64, 192, 64};

// Hands the same pointer back, so it can wrap both a fixture-made button and a plain `new`.
IUIButton* Configure(IUIButton* button) {
    button->SetTextureRect(kNormal);
    button->pressedRect = kPressed;
    button->hoverRect = kHover;
    button->SetSize(64, 32);
    return button;
}

// The texture rectangle the sprite shows, back in texture pixels.
Rect ShownRect(const Sprite* sprite) {
    // The reciprocals turn normalised coordinates into pixels: with kPressed shown, uv[4] * w
    // gives the left edge 192, and uv[0] * w gives 384, so the width is 192.
    const float w = 1.0f / sprite->texture->reciprocalWidth;
    const float h = 1.0f / sprite->texture->reciprocalHeight;
    const float* uv = sprite->textureCoordinates;  // (uRight, vTop), ..., (uLeft, vBottom)
    return Rect{uv[4] * w, uv[1] * h, (uv[0] - uv[4]) * w, (uv[3] - uv[1]) * h};
}

// The tolerance absorbs float rounding from the trip through normalised coordinates; the three
// cells lie at least 64 pixels apart, so it cannot confuse them.
bool SameRect(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f &&
           std::abs(a.width - b.width) < 0.01f && std::abs(a.height - b.height) < 0.01f;
}

class ButtonTest : public ToolkitTest {
protected:
    IUIButton* MakeButton() {
        return Configure(Make<IUIButton>(u"Graphics/MenyKnapparEN.png", 20u, 100.0f, 100.0f));
    }
};

// One frame: the mouse messages dispatched before it (m move, d left down, u left up, all at
// one point) and whether that frame's update reports a click.
struct Frame {
    const char* messages;
    int x;
    int y;
    bool click;
};

struct ClickCase {
    const char* name;
    std::vector<Frame> frames;
    bool disable = false;
    bool hide = false;
};

// An empty string sends nothing, so its coordinates do not matter. FAIL returns from this function
// only; the calling test records the failure and goes on.
void Dispatch(const Frame& frame) {
    for (const char* m = frame.messages; *m != '\0'; ++m) {
        switch (*m) {
            case 'm':
                frames::Move(frame.x, frame.y);
                break;
            case 'd':
                frames::Press(frame.x, frame.y);
                break;
            case 'u':
                frames::Release(frame.x, frame.y);
                break;
            default:
                FAIL() << "unknown message " << *m;
        }
    }
}

TEST_F(ButtonTest, ReportsAClickOnlyInTheUpdateOfAReleaseThatFollowsAPressOnIt) {
    // With "mdu" the first update takes only the press and the release counts in the second, hence
    // false, then true. A press begun outside still clicks if the pointer is over the button at
    // release. The trailing flags are disable, then hide.
    const std::vector<ClickCase> cases = {
        {"press, then release later",
         {{"md", 120, 110, false}, {"", 0, 0, false}, {"u", 120, 110, true}, {"", 0, 0, false}}},
        {"press and release in one dispatch: a click in the next update",
         {{"mdu", 120, 110, false}, {"", 0, 0, true}, {"", 0, 0, false}}},
        {"down, up, down in one dispatch: a click, then a held press that clicks on release",
         {{"mdud", 120, 110, false},
          {"", 0, 0, true},
          {"", 0, 0, false},
          {"", 0, 0, false},
          {"u", 120, 110, true}}},
        {"press, move off, release",
         {{"md", 120, 110, false}, {"m", 300, 300, false}, {"u", 300, 300, false}}},
        {"press off, move on, release",
         {{"md", 20, 20, false}, {"m", 120, 110, false}, {"u", 120, 110, true}}},
        {"press off, release off", {{"md", 20, 20, false}, {"u", 20, 20, false}}},
        {"edge of the box is outside", {{"md", 164, 110, false}, {"u", 164, 110, false}}},
        {"disabled", {{"md", 120, 110, false}, {"u", 120, 110, false}}, true},
        {"hidden", {{"md", 120, 110, false}, {"u", 120, 110, false}}, false, true},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleted at the end of the case, so not through Make.
        IUIButton* button =
            Configure(new IUIButton(u"Graphics/MenyKnapparEN.png", 20u, 100.0f, 100.0f));
        button->disabled = c.disable;
        if (c.hide) {
            button->Hide();
        }
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            Dispatch(c.frames[f]);
            InputManager::Get().BeginUpdate();
            UpdateUI(0.016f);
            // Read between the update and EndFrame, in every frame, so a click that comes early,
            // late or twice fails the row and names the frame.
            EXPECT_EQ(button->clicked, c.frames[f].click) << "frame " << f;
            InputManager::Get().EndFrame();
        }
        if (c.disable || c.hide) {
            // The press landed inside the button's box, yet a disabled or hidden button must not
            // switch to its pressed or hover cell.
            EXPECT_TRUE(SameRect(ShownRect(button->GetSprite()), kNormal));
        }
        // All rows place their button at the same spot, so a leftover one would receive the next
        // row's messages too.
        UIRoot::Get().DeleteChild(button);
        InputManager::Get().ResetForTesting();
        InputManager::Get().EndFrame();
    }
}

TEST_F(ButtonTest, APressHeldWhileDisabledDoesNotClickOnceEnabledAgain) {
    IUIButton* button = MakeButton();
    frames::Move(120, 110);
    frames::Press(120, 110);
    frames::Run();
    // Proves that the press registered; without it the final check could pass for a button that
    // never reacted.
    ASSERT_TRUE(button->armed);
    button->disabled = true;
    frames::Release(120, 110);
    frames::Run();
    button->disabled = false;
    frames::Run();
    EXPECT_FALSE(button->clicked);
}

TEST_F(ButtonTest, ShowsPressedAndHoverRectanglesAndRecoloursTheLabel) {
    IUIButton* button = MakeButton();
    button->SetLabel(u"Go", kGameFont);
    button->SetNormalColor(1, 0, 0, 1);
    button->SetHoverColor(0, 1, 0, 1);

    frames::Move(500, 500);
    frames::Run();
    EXPECT_TRUE(SameRect(ShownRect(button->GetSprite()), kNormal));
    EXPECT_FALSE(button->hovered);
    EXPECT_EQ(button->GetLabel()->GetColor().r, 1.0f);

    frames::Move(120, 110);
    frames::Run();
    EXPECT_TRUE(button->hovered);
    EXPECT_TRUE(SameRect(ShownRect(button->GetSprite()), kHover));
    EXPECT_EQ(button->GetLabel()->GetColor().g, 1.0f);

    // A press arrives with its own position and leaves the mouse where it was: pressed but not
    // hovered shows the pressed rectangle.
    frames::Move(500, 500);
    frames::Press(120, 110);
    frames::Run();
    EXPECT_TRUE(button->pressed);
    EXPECT_FALSE(button->hovered);
    EXPECT_TRUE(SameRect(ShownRect(button->GetSprite()), kPressed));

    // The label sits centred on the button and follows it.
    button->SetPosition(200, 300);
    // Half the size is added to the new position: 200 + 64 / 2 = 232 and 300 + 32 / 2 = 316.
    EXPECT_EQ(button->GetLabel()->GetAnchor().x, 232.0f);
    EXPECT_EQ(button->GetLabel()->GetAnchor().y, 316.0f);
    button->Hide();
    EXPECT_FALSE(button->GetLabel()->IsVisible());
}

TEST_F(ButtonTest, AClickPlaysTheClickSoundOnceAtVolume08) {
    SoundManager& sound = SoundManager::Get();
    ASSERT_TRUE(sound.IsReady()) << "needs the null sound device (ALSOFT_DRIVERS=null)";
    const Sound* click = sound.GetSound(IUIButton::kClickSound);
    ASSERT_NE(click, nullptr);

    // Finds the sources that play the click: OpenAL Soft names sources with small numbers.
    auto clickSources = [&] {
        std::vector<ALuint> found;
        for (ALuint source = 1; source < 256; ++source) {
            ALint buffer = 0;
            ALint state = 0;
            // Skips unused names, since querying one would raise an OpenAL error.
            if (alIsSource(source)) {
                alGetSourcei(source, AL_BUFFER, &buffer);
                alGetSourcei(source, AL_SOURCE_STATE, &state);
                // A source that has finished keeps its buffer, so the state must be checked as
                // well.
                if (static_cast<ALuint>(buffer) == click->buffer && state == AL_PLAYING) {
                    found.push_back(source);
                }
            }
        }
        return found;
    };
    // Counting from a baseline keeps clicks still sounding from earlier tests out of the result.
    const std::size_t before = clickSources().size();

    MakeButton();
    frames::Move(120, 110);
    frames::Press(120, 110);
    frames::Run();
    EXPECT_EQ(clickSources().size(), before);
    frames::Release(120, 110);
    frames::Run();
    // No new message arrives before this second run, so a sound that repeated each frame would
    // show up as an extra source.
    frames::Run();

    const std::vector<ALuint> playing = clickSources();
    ASSERT_EQ(playing.size(), before + 1);
    ALfloat gain = 0.0f;
    // Starts at the wrong answer, so a query that writes nothing fails the check below.
    ALint looping = AL_TRUE;
    alGetSourcef(playing.back(), AL_GAIN, &gain);
    alGetSourcei(playing.back(), AL_LOOPING, &looping);
    EXPECT_FLOAT_EQ(gain, IUIButton::kClickVolume);
    EXPECT_EQ(looping, AL_FALSE);
}

}  // namespace
