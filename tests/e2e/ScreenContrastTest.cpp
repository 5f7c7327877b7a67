// What a player must read over the sky, measured in the frames of a real game with WCAG
// contrast: the score counter's black digits in a round and in the shop, the shop's black lines,
// the white score pop-ups on the town and on the sky, the reload gauge, the game-complete
// screen's white texts, whose letters carry a dark outline of their own, on their plates, and the
// sound-level indicator's words on its plate.
// Every glyph is found where the game drew it (the sprites of the texts and of the counters) and
// its cell in the picture tells which screen pixels are its fill and which surround it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "e2e/ScriptedRunTest.h"
#include "e2e/WholeGameSteps.h"
#include "engine/Sprite.h"
#include "game/Game.h"
#include "screens/StateGameComplete.h"
#include "screens/StatePlay.h"
#include "screens/StatePreGame.h"
#include "support/Contrast.h"
#include "ui/IUIImage.h"
#include "ui/IUINumbers.h"
#include "ui/IUIStatusBar.h"
#include "ui/IUIText.h"
#include "ui/SoundLevelIndicator.h"
#include "ui/UIRoot.h"
#include "weapons/GameSession.h"
#include "weapons/WeaponCatalogue.h"
#include "world/ScorePopup.h"
#include "world/ShotEffects.h"

namespace {

// One glyph on screen: its quad's top-left corner and its cell in the picture.
struct Glyph {
    int x, y;
    int u, v, w, h;
    char16_t code;
};

// The glyphs of one text or counter, all cut from one picture.
struct Drawn {
    std::string name;
    const RgbaImage* picture;
    std::vector<Glyph> glyphs;
};

RgbaImage ReadGamePicture(const ScriptedRun& run, const std::string& name) {
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(ReadPngFile((run.WorkDir() / "Source/Graphics" / name).string(), image, error))
        << error;
    return image;
}

Glyph Place(const Sprite& sprite, int u, int v, char16_t code) {
    const Vector2 centre = sprite.GetPosition();
    const int w = static_cast<int>(sprite.width), h = static_cast<int>(sprite.height);
    return {static_cast<int>(std::lround(centre.x - sprite.width / 2)),
            static_cast<int>(std::lround(centre.y - sprite.height / 2)),
            u,
            v,
            w,
            h,
            code};
}

Drawn TextGlyphs(const std::string& name, const IUIText& text, const RgbaImage& font) {
    Drawn drawn{name, &font, {}};
    std::size_t n = 0;
    for (char16_t code : text.GetText()) {
        if (code == u'\n' || n >= text.GetGlyphs().size()) {
            continue;
        }
        const Sprite& glyph = *text.GetGlyphs()[n++];
        const int s = static_cast<int>(glyph.width), c = code & 0xFF;
        drawn.glyphs.push_back(Place(glyph, (c % 16) * s, (c / 16) * s, code));
    }
    return drawn;
}

Drawn CounterGlyphs(const std::string& name, const IUINumbers& counter, const RgbaImage& digits) {
    Drawn drawn{name, &digits, {}};
    int value = counter.value;
    for (const Sprite* digit : counter.GetDigits()) {
        if (digit->visible) {
            const int d = value % 10;
            drawn.glyphs.push_back(Place(*digit, d * static_cast<int>(digit->width), 0,
                                         static_cast<char16_t>(u'0' + d)));
        }
        value /= 10;
    }
    return drawn;
}

// The shop's counter: the one counter the UI tree shows there.
const IUINumbers* ShownCounter() {
    for (const IUIElement* element : UIRoot::Get().GetChildren()) {
        const auto* counter = dynamic_cast<const IUINumbers*>(element);
        if (counter != nullptr && counter->IsVisible()) {
            return counter;
        }
    }
    return nullptr;
}

// Alpha (0-1) of a glyph's picture at (i, j) of its quad, and how much of that is white fill
// (the outline around a letter is dark, so it adds alpha but no fill).
double AlphaAt(const Drawn& d, const Glyph& g, int i, int j) {
    return d.picture->At(g.u + i, g.v + j).a / 255.0;
}
double FillAt(const Drawn& d, const Glyph& g, int i, int j) {
    if (i < 0 || j < 0 || i >= g.w || j >= g.h) {
        return 0.0;
    }
    const Rgba p = d.picture->At(g.u + i, g.v + j);
    return p.r / 255.0 * p.a / 255.0;
}

double LuminanceAt(const RgbaImage& frame, int x, int y) {
    const Rgba p = frame.At(x, y);
    return contrast::Luminance(p.r, p.g, p.b);
}

// The largest value `measure` gives each screen pixel over every glyph of every element.
template <class Measure>
std::vector<double> Cover(const RgbaImage& frame, const std::vector<Drawn>& all, Measure measure) {
    std::vector<double> cover(static_cast<std::size_t>(frame.width) * frame.height, 0.0);
    for (const Drawn& d : all) {
        for (const Glyph& g : d.glyphs) {
            for (int j = 0; j < g.h; ++j) {
                for (int i = 0; i < g.w; ++i) {
                    const int x = g.x + i, y = g.y + j;
                    if (x >= 0 && y >= 0 && x < frame.width && y < frame.height) {
                        double& c = cover[static_cast<std::size_t>(y) * frame.width + x];
                        c = std::max(c, measure(d, g, i, j));
                    }
                }
            }
        }
    }
    return cover;
}

struct Mean {
    double sum = 0;
    int count = 0;
    void Add(double v) {
        sum += v;
        ++count;
    }
    double Value() const { return count > 0 ? sum / count : 0.0; }
};

// Each glyph's solid ink (the pixels where `ink` is at least 0.9: all of a black glyph, the
// white fill of a white one) against what lies behind the text within two pixels of the glyph
// (the sky, or the plate under the text; no glyph of any element on the screen covers those
// pixels).
template <class Measure>
void ExpectInkOnBackdrop(const RgbaImage& frame, const std::vector<Drawn>& all, Measure inkAt) {
    const std::vector<double> inked = Cover(frame, all, AlphaAt);
    for (const Drawn& d : all) {
        double worst = 1e9;
        char16_t worstCode = 0;
        for (const Glyph& g : d.glyphs) {
            Mean ink, sky;
            std::vector<bool> seen(static_cast<std::size_t>(g.w + 4) * (g.h + 4), false);
            for (int j = 0; j < g.h; ++j) {
                for (int i = 0; i < g.w; ++i) {
                    const double a = AlphaAt(d, g, i, j);
                    if (inkAt(d, g, i, j) >= 0.9) {
                        ink.Add(LuminanceAt(frame, g.x + i, g.y + j));
                    }
                    for (int dj = -2; dj <= 2 && a >= 0.5; ++dj) {
                        for (int di = -2; di <= 2; ++di) {
                            const int x = g.x + i + di, y = g.y + j + dj;
                            const std::size_t k =
                                static_cast<std::size_t>(j + dj + 2) * (g.w + 4) + (i + di + 2);
                            if (seen[k] || x < 0 || y < 0 || x >= frame.width ||
                                y >= frame.height ||
                                inked[static_cast<std::size_t>(y) * frame.width + x] > 0.02) {
                                continue;
                            }
                            seen[k] = true;
                            sky.Add(LuminanceAt(frame, x, y));
                        }
                    }
                }
            }
            if (ink.count > 0 && sky.count > 0) {
                const double ratio = contrast::Ratio(ink.Value(), sky.Value());
                if (ratio < worst) {
                    worst = ratio;
                    worstCode = g.code;
                }
            }
        }
        ASSERT_LT(worst, 1e9) << d.name << " drew no glyph";
        EXPECT_GE(worst, contrast::kReadable)
            << d.name << ": \"" << static_cast<char>(worstCode) << "\" reads at " << worst << ":1";
    }
}

// Black glyphs against the sky (or a plate) around them.
void ExpectBlackOnSky(const RgbaImage& frame, const std::vector<Drawn>& all) {
    ExpectInkOnBackdrop(frame, all, AlphaAt);
}

// White glyphs' fill against the plate around them, outline aside.
void ExpectWhiteOnPlate(const RgbaImage& frame, const std::vector<Drawn>& all) {
    ExpectInkOnBackdrop(frame, all, FillAt);
}

// White glyphs: each glyph's solid fill against the pixels just outside its fill (its outline,
// where the picture has one), leaving out pixels another glyph fills.
void ExpectWhiteOnOutline(const RgbaImage& frame, const std::vector<Drawn>& all) {
    const std::vector<double> filled = Cover(frame, all, FillAt);
    for (const Drawn& d : all) {
        double worst = 1e9;
        char16_t worstCode = 0;
        for (const Glyph& g : d.glyphs) {
            Mean fill, outline;
            for (int j = 0; j < g.h; ++j) {
                for (int i = 0; i < g.w; ++i) {
                    const double f = FillAt(d, g, i, j);
                    const int x = g.x + i, y = g.y + j;
                    if (f >= 0.9) {
                        fill.Add(LuminanceAt(frame, x, y));
                    }
                    bool besideFill = false;
                    for (int dj = -1; dj <= 1; ++dj) {
                        for (int di = -1; di <= 1; ++di) {
                            besideFill = besideFill || FillAt(d, g, i + di, j + dj) >= 0.5;
                        }
                    }
                    if (f <= 0.1 && besideFill && x >= 0 && y >= 0 && x < frame.width &&
                        y < frame.height &&
                        filled[static_cast<std::size_t>(y) * frame.width + x] <= 0.1) {
                        outline.Add(LuminanceAt(frame, x, y));
                    }
                }
            }
            if (fill.count > 0 && outline.count > 0) {
                const double ratio = contrast::Ratio(fill.Value(), outline.Value());
                if (ratio < worst) {
                    worst = ratio;
                    worstCode = g.code;
                }
            }
        }
        ASSERT_LT(worst, 1e9) << d.name << " drew no glyph";
        EXPECT_GE(worst, contrast::kReadable)
            << d.name << ": \"" << static_cast<char>(worstCode) << "\" reads at " << worst << ":1";
    }
}

// The mean luminance of the screen pixels in [x0, x1) x [y0, y1).
double MeanLuminance(const RgbaImage& frame, int x0, int x1, int y0, int y1) {
    Mean mean;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            mean.Add(LuminanceAt(frame, x, y));
        }
    }
    return mean.Value();
}

// The reload gauge: its fill against the empty track beside it, its light rim against the
// background just outside the gauge, and the rim against the dark outline round it (which is
// opaque, so that the rim reads the same wherever the gauge stands).
void ExpectGaugeReads(const RgbaImage& frame, const Sprite& gaugeFrame, float fill) {
    const Vector2 centre = gaugeFrame.GetPosition();
    const int left = static_cast<int>(std::lround(centre.x - gaugeFrame.width / 2));
    const int top = static_cast<int>(std::lround(centre.y - gaugeFrame.height / 2));
    const int right = left + static_cast<int>(gaugeFrame.width);
    // The fill and the track inside the 4-pixel frame.
    const int split = left + 4 + static_cast<int>(200.0f * fill);
    ASSERT_GT(split - (left + 4), 8) << "too little fill to measure";
    ASSERT_GT(right - 4 - split, 8) << "too little track to measure";
    const double filled = MeanLuminance(frame, left + 6, split - 2, top + 6, top + 10);
    const double track = MeanLuminance(frame, split + 2, right - 6, top + 6, top + 10);
    EXPECT_GE(contrast::Ratio(filled, track), contrast::kReadable) << "fill on the track";
    const double rim = MeanLuminance(frame, left + 8, right - 8, top + 1, top + 3);
    const double outline = MeanLuminance(frame, left + 8, right - 8, top, top + 1);
    const double outside = MeanLuminance(frame, left + 8, right - 8, top - 4, top - 2);
    EXPECT_GE(contrast::Ratio(rim, outside), contrast::kReadable) << "rim on the background";
    EXPECT_GE(contrast::Ratio(rim, outline), contrast::kReadable) << "rim on its outline";
}

}  // namespace

class ScreenContrast : public ScriptedRunTest {};

TEST_F(ScreenContrast, CountersAndTextsStandOutInARoundTheShopAndAtTheGameEnd) {
    ScriptedRun* game = StartRun();
    ASSERT_NE(game, nullptr);
    const std::string shots = ScreenshotFolder();
    const RgbaImage font = ReadGamePicture(*game, "FranklinGothicDemiCond18.png");
    const RgbaImage digits = ReadGamePicture(*game, "Numbers36.png");
    ASSERT_FALSE(font.Empty() || digits.Empty());

    // A round: the black score counter at the top left, on the sky.
    ASSERT_TRUE(WaitForMenu(*game));
    ASSERT_NE(OpenShop(*game), nullptr);
    // The rifle, whose gauge shows while it reloads.
    GameSession& session = GameSession::Get();
    session.score += GetWeaponEntry(WeaponId::Rifle)->price;
    session.SelectWeapon(CreateWeapon(WeaponId::Rifle));
    StatePlay* round = StartRound(*game);
    ASSERT_NE(round, nullptr);
    game->MouseMove(900, 400);  // the crosshair well away from the counter
    ASSERT_TRUE(game->RunFor(0.5f));
    game->SaveScreenshot(shots + "/contrast-round.png");
    ExpectBlackOnSky(game->Capture(),
                     {CounterGlyphs("round score", *round->GetScoreDisplay(), digits)});

    // Score pop-ups on the black ground and on the open sky, and the reload gauge while the rifle
    // reloads after a shot into the empty sky.
    ShotEffects& effects = ShotEffects::Get();
    effects.ShowPoints(646, {300.0f, 750.0f});
    effects.ShowPoints(100, {760.0f, 150.0f});
    ASSERT_TRUE(game->RunUntil([&] { return round->IsFlockSpawned(); }, 30.0f));
    game->MouseMove(700, 110);
    ASSERT_TRUE(game->Step());
    ASSERT_TRUE(game->Click(700, 110));
    ASSERT_TRUE(game->RunUntil([&] { return round->GetReloadFrame()->IsVisible(); }, 5.0f));
    ASSERT_TRUE(game->Step());
    ASSERT_EQ(effects.GetPopupCount(), 2u);
    game->SaveScreenshot(shots + "/contrast-popups.png");
    const RgbaImage& popups = game->Capture();
    ExpectWhiteOnOutline(popups,
                         {TextGlyphs("pop-up on the town", effects.GetPopup(0)->GetText(), font),
                          TextGlyphs("pop-up on the sky", effects.GetPopup(1)->GetText(), font)});
    ExpectGaugeReads(popups, *round->GetReloadFrame()->GetSprite(),
                     round->GetReloadBar()->GetShownFraction());

    // The shop after that round: the counter and the two black lines under it.
    ASSERT_TRUE(ShootUntilScored(*game));
    ASSERT_TRUE(
        game->RunUntil([&] { return game->CurrentScreenAs<StatePreGame>() != nullptr; }, 90.0f));
    StatePreGame* shop = WaitForShop(*game);
    ASSERT_NE(shop, nullptr);
    game->MouseMove(1000, 600);
    ASSERT_TRUE(game->Step());
    game->SaveScreenshot(shots + "/contrast-shop.png");
    const IUINumbers* shopScore = ShownCounter();
    ASSERT_NE(shopScore, nullptr);
    EXPECT_EQ(shop->GetLastRoundText()->GetText().rfind(u"Last round: +", 0), 0u);
    ExpectBlackOnSky(game->Capture(),
                     {CounterGlyphs("shop score", *shopScore, digits),
                      TextGlyphs("round line", *shop->GetRoundText(), font),
                      TextGlyphs("last-round line", *shop->GetLastRoundText(), font)});

    // The game's end after the last round: white texts from the top of the sky to the horizon.
    GameSession::Get().round = 19;
    ASSERT_NE(StartRound(*game), nullptr);
    ASSERT_TRUE(ShootUntilScored(*game));
    StateGameComplete* complete = WaitForGameComplete(*game);
    ASSERT_NE(complete, nullptr);
    game->MouseMove(1000, 300);
    ASSERT_TRUE(game->RunFor(0.5f));
    game->SaveScreenshot(shots + "/contrast-game-complete.png");
    const RgbaImage end = game->Capture();
    ExpectWhiteOnOutline(end, {TextGlyphs("headline", *complete->GetHeadline(), font),
                               TextGlyphs("score line", *complete->GetScoreText(), font),
                               TextGlyphs("bonus line", *complete->GetBonusText(), font)});
    // The headline on its banner, the lines below on their plates, whatever town lies behind.
    ExpectWhiteOnPlate(end, {TextGlyphs("headline on its banner", *complete->GetHeadline(), font),
                             TextGlyphs("score on its plate", *complete->GetScoreText(), font),
                             TextGlyphs("bonus on its plate", *complete->GetBonusText(), font),
                             TextGlyphs("prompt on its plate", *complete->GetPromptText(), font)});

    // The sound-level indicator on the sky of the game's end, as a sound key shows it (the keys
    // themselves type into the name box here), with a level and muted.
    Game::Get().ShowSoundLevel(0.7f, false);
    ASSERT_TRUE(game->Step());
    game->SaveScreenshot(shots + "/contrast-sound-level.png");
    const SoundLevelIndicator* indicator = Game::Get().GetSoundLevelIndicator();
    ASSERT_NE(indicator, nullptr);
    ASSERT_TRUE(indicator->IsShown());
    ExpectWhiteOnPlate(game->Capture(),
                       {TextGlyphs("sound level", *indicator->GetLevelText(), font)});
    Game::Get().ShowSoundLevel(0.0f, true);
    ASSERT_TRUE(game->Step());
    ExpectWhiteOnPlate(game->Capture(), {TextGlyphs("muted", *indicator->GetLevelText(), font)});
}
