// The town strip: start-up set-up, clipping of every piece, the eased scroll, panning and its
// limits, and the scroll transition that carries the crows and the mushroom cloud along.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/GraphicsEngine.h"
#include "support/SoundRecorder.h"
#include "support/TestLog.h"
#include "ui/IUIImage.h"
#include "world/Cloud.h"
#include "world/CrowManager.h"
#include "world/FeatherManager.h"
#include "world/Level.h"
#include "world/ScrollTransition.h"
#include "world/SilhouetteManager.h"
#include "world/WorldSetup.h"
#include "world/WorldTestSupport.h"

namespace {

constexpr Rect kSource{1.0f, 0.0f, 1022.0f, 768.0f};

std::u16string PieceName(int i) {
    return u"Graphics/Siluett" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u".png";
}

class SilhouetteTest : public WorldTest {
protected:
    static void SetUpTestSuite() {
        WorldTest::SetUpTestSuite();
        // The start-up's world, once for the whole suite (it pools 500 crows).
        ASSERT_TRUE(SetupWorld());
    }
    void SetUp() override {
        WorldTest::SetUp();
        RebuildStrip();
    }

    // The six start-up pieces, resting on piece 1.
    void RebuildStrip() {
        strip.Clear();
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(strip.AddPiece(PieceName(i), kSource));
        }
        strip.ResetView();
        strip.Update(0.0f);
    }
    // Brings the view to exactly this scroll (an eased scroll to piece 0 with that base).
    void ScrollTo(float scroll) {
        strip.BeginTransition(0, 0.5f, scroll);
        strip.Update(1.0f);
        ASSERT_FLOAT_EQ(strip.GetScroll(), scroll);
    }

    SilhouetteManager& strip = SilhouetteManager::Get();
};

TEST_F(SilhouetteTest, StartUpBuildsTheWorldAndRestsOnPieceOne) {
    EXPECT_EQ(strip.GetPieceCount(), 6u);
    EXPECT_FLOAT_EQ(strip.GetScroll(), 1022.0f);
    EXPECT_EQ(strip.GetCurrentPiece(), 1);
    const float starts[] = {0, 1021, 2042, 3063, 4084, 5105};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(strip.GetPieceStart(i), starts[i]);
        EXPECT_TRUE(ShowsTexture(*strip.GetPiece(i).image, PieceName(static_cast<int>(i))));
    }
    EXPECT_GE(CrowManager::Get().GetPoolCount(), 500u);
    EXPECT_GE(FeatherManager::Get().GetFeatherPoolCount(),
              static_cast<std::size_t>(FeatherManager::kInitialFeathers));
    EXPECT_TRUE(Level::Get().ArePositionsBuilt());
}

TEST_F(SilhouetteTest, SetupAgainResetsThePerchesInsteadOfAddingThem) {
    Level& level = Level::Get();
    level.ResetPositions();
    for (int i = 0; i < 40; ++i) {
        level.TakeRandomSpawnPoint();
    }
    ASSERT_FALSE(level.GetUsed().empty());
    ASSERT_TRUE(SetupWorld());
    EXPECT_EQ(level.GetAvailable().size(), 96u);
    EXPECT_TRUE(level.GetUsed().empty());
    EXPECT_EQ(strip.GetPieceCount(), 6u);
}

TEST_F(SilhouetteTest, MissingTownTextureFailsTheSetUp) {
    TestLog log;
    EXPECT_FALSE(strip.AddPiece(u"Graphics/NoSuchPiece.png", kSource));
    EXPECT_TRUE(log.Contains("Graphics/NoSuchPiece.png"));
    GraphicsEngine::Get().textureLoadFailed = false;
}

TEST_F(SilhouetteTest, LayoutClipsEveryPieceToTheScreen) {
    struct Expected {
        std::size_t piece;
        bool shown;
        float x;
        Rect rect;  // the texture rectangle; its width is also the drawn width
    };
    struct Case {
        float scroll;
        std::vector<Expected> pieces;
    };
    const Case cases[] = {
        // Piece 1 at offset 0: drawn whole at x = 0; its right neighbour begins at 1021.
        {1021.0f,
         {{1, true, 0.0f, {1, 0, 1022, 768}},
          {0, true, 0.0f, {1022, 0, 1, 768}},
          {2, true, 1021.0f, {1, 0, 3, 768}},
          {3, false, 0, {}}}},
        // The start-up view: piece 1 cut by one column.
        {1022.0f, {{1, true, 0.0f, {2, 0, 1021, 768}}, {2, true, 1020.0f, {1, 0, 4, 768}}}},
        // Offsets of exactly +1024 and -1024 are hidden.
        {2045.0f, {{1, false, 0, {}}, {2, true, 0.0f, {4, 0, 1019, 768}}}},
        {1018.0f,
         {{2, false, 0, {}},
          {0, true, 0.0f, {1019, 0, 4, 768}},
          {1, true, 3.0f, {1, 0, 1021, 768}}}},
        // Fractions: the left cut is floored, the position is not.
        {1021.5f, {{1, true, 0.0f, {1, 0, 1022, 768}}, {2, true, 1020.5f, {1, 0, 4, 768}}}},
        {0.0f, {{0, true, 0.0f, {1, 0, 1022, 768}}, {1, true, 1021.0f, {1, 0, 3, 768}}}},
        // The far end: the last piece is cut at the screen's right edge.
        {5102.0f, {{5, true, 3.0f, {1, 0, 1021, 768}}, {4, true, 0.0f, {1019, 0, 4, 768}}}},
    };
    for (const Case& c : cases) {
        ScrollTo(c.scroll);
        for (const Expected& e : c.pieces) {
            const IUIImage& image = *strip.GetPiece(e.piece).image;
            EXPECT_EQ(image.IsVisible(), e.shown) << "scroll " << c.scroll << " piece " << e.piece;
            if (!e.shown) {
                continue;
            }
            EXPECT_FLOAT_EQ(image.GetPosition().x, e.x) << "scroll " << c.scroll;
            EXPECT_FLOAT_EQ(image.GetPosition().y, 0.0f);
            EXPECT_TRUE(RectNear(image.GetTextureRect(), e.rect))
                << "scroll " << c.scroll << " piece " << e.piece;
            EXPECT_FLOAT_EQ(image.GetSize().x, e.rect.width);
            EXPECT_FLOAT_EQ(image.GetSize().y, 768.0f);
        }
    }
}

TEST_F(SilhouetteTest, NarrowPieceEndingInsideTheScreenIsDrawnWhole) {
    strip.Clear();
    for (int i = 0; i < 3; ++i) {
        strip.AddPiece(PieceName(i), Rect{0.0f, 0.0f, 300.0f, 700.0f});
    }
    ScrollTo(0.0f);
    const IUIImage& second = *strip.GetPiece(1).image;
    EXPECT_FLOAT_EQ(second.GetPosition().x, 299.0f);
    EXPECT_FLOAT_EQ(second.GetPosition().y, 68.0f);
    EXPECT_TRUE(RectNear(second.GetTextureRect(), Rect{0, 0, 300, 700}));
    EXPECT_TRUE(strip.GetPiece(2).image->IsVisible());
}

TEST_F(SilhouetteTest, EasedScrollIsHalfwayAtHalfTimeAndEndsOnThePiece) {
    ScrollTo(3066.0f);
    strip.BeginTransition(1, 1.5f, 0.0f);
    EXPECT_FLOAT_EQ(strip.GetTargetScroll(), 1022.0f);
    float moved = 0.0f;
    for (int i = 0; i < 3; ++i) {
        moved += strip.Update(0.25f);
    }
    EXPECT_NEAR(strip.GetScroll(), (3066.0f + 1022.0f) / 2.0f, 0.01f);
    EXPECT_EQ(strip.GetCurrentPiece(), 0) << "the piece changes only when the scroll ends";
    for (int i = 0; i < 3; ++i) {
        moved += strip.Update(0.25f);
    }
    EXPECT_FLOAT_EQ(strip.GetScroll(), 1022.0f);
    EXPECT_EQ(strip.GetCurrentPiece(), 1);
    EXPECT_FLOAT_EQ(strip.GetTimeLeft(), 0.0f);
    EXPECT_NEAR(moved, 1022.0f - 3066.0f, 0.01f);
    EXPECT_FLOAT_EQ(strip.Update(0.25f), 0.0f) << "nothing moves once the scroll is over";

    // Full widths: piece 3 is reached at 3 x 1022.
    strip.BeginTransition(3, 1.5f, 0.0f);
    EXPECT_FLOAT_EQ(strip.GetTargetScroll(), 3066.0f);
}

TEST_F(SilhouetteTest, PanningGoalStaysWithinTheTown) {
    ScrollTo(3066.0f);
    strip.Pan(-100000.0f);
    EXPECT_FLOAT_EQ(strip.GetTargetScroll(), 1024.0f);
    strip.Pan(100000.0f);
    EXPECT_FLOAT_EQ(strip.GetTargetScroll(), 5102.0f);
    strip.Pan(-100.0f);
    EXPECT_FLOAT_EQ(strip.GetTargetScroll(), 5002.0f);
    EXPECT_TRUE(strip.IsPanning());
}

TEST_F(SilhouetteTest, PanningGlidesWithoutOvershootAndStopsBelowPointNinePixels) {
    struct Case {
        float start;
        float drag;
        float dt;
    };
    const Case cases[] = {
        {3066.0f, 100.0f, 1.0f / 60.0f},
        {3066.0f, -2000.0f, 0.05f},
        {1100.0f, 4000.0f, 0.5f},  // a step capped at 2048 pixels
        {3066.0f, 0.5f, 0.016f},   // less than the snap distance: one step and done
    };
    for (const Case& c : cases) {
        ScrollTo(c.start);
        strip.Pan(c.drag);
        const float target = strip.GetTargetScroll();
        int frames = 0;
        while (strip.IsPanning() && frames < 10000) {
            const float before = target - strip.GetScroll();
            const float step = strip.Update(c.dt);
            const float after = target - strip.GetScroll();
            EXPECT_LE(std::fabs(step), 2048.0f);
            EXPECT_LE(std::fabs(step), std::fabs(before) + 1e-3f) << "overshoot";
            EXPECT_GE(after * before, 0.0f) << "crossed the goal";
            EXPECT_EQ(strip.IsPanning(), std::fabs(after) >= 0.9f - 1e-3f);
            ++frames;
        }
        EXPECT_FALSE(strip.IsPanning());
        EXPECT_LT(std::fabs(target - strip.GetScroll()), 0.9f) << "start " << c.start;
        EXPECT_FLOAT_EQ(strip.Update(c.dt), 0.0f);
    }
}

TEST_F(SilhouetteTest, ScrollTransitionCarriesTheFlockAndTheMushroomCloud) {
    SoundRecorder sounds;
    ScrollTo(1022.0f);
    CrowManager& flock = CrowManager::Get();
    Crow* crow = flock.SpawnCrow(SpawnPoint{500.0f, 400.0f, 0.5f});
    NukeCloud cloud(300.0f, 500.0f);
    currentNukeCloud = &cloud;
    const float cloudX = cloud.GetPart(0)->GetPosition().x;

    strip.BeginTransition(3, 1.5f, 0.0f);
    ScrollTransition transition;
    EXPECT_TRUE(transition.Begin());
    EXPECT_EQ(sounds.Ids(), std::vector<SoundId>{SoundId::ChangeSilhouette});
    int frames = 0;
    State::Transition* next = &transition;
    while (next == &transition && frames < 100) {
        next = transition.Update(0.125f);
        ++frames;
    }
    currentNukeCloud = nullptr;
    EXPECT_EQ(next, nullptr);
    EXPECT_EQ(frames, 12);
    EXPECT_TRUE(transition.End());
    // The crow keeps its perch in the town; the cloud is moved the other way.
    EXPECT_FLOAT_EQ(strip.GetScroll(), 3066.0f);
    EXPECT_NEAR(crow->GetPosition().x, 500.0f - 2044.0f, 0.05f);
    EXPECT_NEAR(cloud.GetPart(0)->GetPosition().x, cloudX + 2044.0f, 0.05f);
}

TEST_F(SilhouetteTest, LevelPointLandsOnScreenRelativeToTheScroll) {
    // A round is played from scroll 3066: the screen shows level x 2045 to 3069.
    const SpawnPoint left = Level::ToScreen(SpawnPoint{2045.0f, 400.0f, 0.6f}, 3066.0f);
    EXPECT_FLOAT_EQ(left.x, 0.0f);
    EXPECT_FLOAT_EQ(left.y, 400.0f);
    EXPECT_FLOAT_EQ(left.scale, 0.6f);
    EXPECT_FLOAT_EQ(Level::ToScreen(SpawnPoint{3069.0f, 0.0f, 0.6f}, 3066.0f).x, 1024.0f);
    // The menu rests on piece 1 (scroll 1022): level x below 1024 is in view.
    EXPECT_FLOAT_EQ(Level::ToScreen(SpawnPoint{84.0f, 420.0f, 0.7f}, 1022.0f).x, 83.0f);
}

}  // namespace
