// Six rounds of one game: each round's flock sits on spots of its own, not on the spots of the
// round before, and every crow of every flock stands on a perch with the town under its feet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/RgbaImage.h"
#include "e2e/ScriptedRunTest.h"
#include "e2e/WholeGameSteps.h"
#include "screens/StatePlay.h"
#include "world/Crow.h"
#include "world/CrowManager.h"
#include "world/PerchTable.h"
#include "world/SilhouetteManager.h"
#include "world/SpawnPosition.h"

namespace {

constexpr int kRounds = 6;
constexpr int kFlock = 250;
// Two crows this close (level pixels) sit, to the player's eye, on the same spot.
constexpr float kSameSpot = 2.0f;
constexpr double kMostSharedWithTheRoundBefore = 0.15;
// Level x is measured from the left edge of piece 1, which starts 1021 pixels into the strip.
constexpr float kPieceOneStart = 1021.0f;

// A perched crow in level coordinates.
struct Perched {
    float x, y, scale;
};

// The flock as it sits, read from the crow manager before any shot.
std::vector<Perched> ReadFlock() {
    const float toLevel = SilhouetteManager::Get().GetScroll() - kPieceOneStart;
    const CrowManager& crows = CrowManager::Get();
    std::vector<Perched> flock;
    for (std::size_t i = 0; i < crows.GetActiveCount(); ++i) {
        const Crow* crow = crows.GetActiveCrow(i);
        const Vector2 p = crow->GetPosition();
        flock.push_back({p.x + toLevel, p.y, crow->GetScale()});
    }
    return flock;
}

// Share of the flock's crows that lie within kSameSpot of a crow of the other flock.
double SharedSpots(const std::vector<Perched>& flock, const std::vector<Perched>& before) {
    int shared = 0;
    for (const Perched& c : flock) {
        for (const Perched& b : before) {
            if (std::hypot(c.x - b.x, c.y - b.y) <= kSameSpot) {
                ++shared;
                break;
            }
        }
    }
    return flock.empty() ? 0.0 : static_cast<double>(shared) / static_cast<double>(flock.size());
}

// Whether the crow sits on the perch: on a line's segment (with the scale it has there), or on
// a point's stretch (its height and scale, within its half-width).
bool OnPerch(const Perched& c, const PerchEntry& e) {
    constexpr float kTolerance = 0.05f;
    if (e.kind == SpawnPosition::kPoint) {
        return std::fabs(c.y - e.y1) <= kTolerance && std::fabs(c.scale - e.scale1) <= 1e-4f &&
               std::fabs(c.x - e.x1) <= e.halfWidth + kTolerance;
    }
    const float dx = e.x2 - e.x1;
    const float dy = e.y2 - e.y1;
    const float t =
        std::clamp(((c.x - e.x1) * dx + (c.y - e.y1) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    const float scale = e.scale1 + (e.scale2 - e.scale1) * t;
    return std::hypot(c.x - (e.x1 + dx * t), c.y - (e.y1 + dy * t)) <= kTolerance &&
           std::fabs(c.scale - scale) <= 0.01f;
}

// The six town pieces as the game loads them; level x shows in column x + 1 - (i - 1) x 1021
// of piece i.
class TownAlpha {
public:
    bool Load(std::string& error) {
        for (int i = 0; i < 6; ++i) {
            const std::string path = "Source/Graphics/Siluett" + std::to_string(i) + ".png";
            if (!ReadPngFile(path, pieces[static_cast<std::size_t>(i)], error)) {
                return false;
            }
        }
        return true;
    }
    int At(float x, float y) const {
        const int level = static_cast<int>(std::floor(x));
        const int piece = std::clamp((level + 1021) / 1021, 0, 5);
        return pieces[static_cast<std::size_t>(piece)]
            .At(level + 1 - (piece - 1) * 1021, static_cast<int>(std::floor(y)))
            .a;
    }
    // Something opaque in the three rows from the crow's feet (16 x scale below its centre).
    bool Supports(const Perched& c) const {
        const float feet = std::floor(c.y + 16.0f * c.scale);
        return std::max({At(c.x, feet), At(c.x, feet + 1.0f), At(c.x, feet + 2.0f)}) >= 128;
    }

private:
    RgbaImage pieces[6];
};

class RoundFlocks : public ScriptedRunTest {};

TEST_F(RoundFlocks, EachRoundSitsOnSpotsOfItsOwnAndOnTheTown) {
    ScriptedRunOptions options;
    options.seed = 20270103;
    ScriptedRun* game = StartRun(options);
    ASSERT_NE(game, nullptr);
    TownAlpha town;
    std::string error;
    ASSERT_TRUE(town.Load(error)) << error;
    ASSERT_TRUE(WaitForMenu(*game));
    ASSERT_NE(OpenShop(*game), nullptr);

    std::vector<Perched> before;
    std::string figures;
    for (int r = 1; r <= kRounds; ++r) {
        SCOPED_TRACE("round " + std::to_string(r));
        StatePlay* round = StartRound(*game);
        ASSERT_NE(round, nullptr);
        const std::vector<Perched> flock = ReadFlock();
        EXPECT_EQ(flock.size(), static_cast<std::size_t>(kFlock));
        int offPerch = 0;
        int unsupported = 0;
        for (const Perched& c : flock) {
            const bool onPerch = std::any_of(kPerchTable.begin(), kPerchTable.end(),
                                             [&](const PerchEntry& e) { return OnPerch(c, e); });
            if (!onPerch && ++offPerch <= 3) {
                ADD_FAILURE() << "crow at (" << c.x << ", " << c.y << ") scale " << c.scale
                              << " is on no perch";
            }
            if (!town.Supports(c) && ++unsupported <= 3) {
                ADD_FAILURE() << "nothing under the feet of the crow at (" << c.x << ", " << c.y
                              << ") scale " << c.scale;
            }
        }
        EXPECT_EQ(offPerch, 0);
        EXPECT_EQ(unsupported, 0);
        if (r > 1) {
            const double shared = SharedSpots(flock, before);
            char line[96];
            std::snprintf(line, sizeof line,
                          "round %d: %.1f %% of the crows within %.0f px of round %d\n", r,
                          shared * 100.0, kSameSpot, r - 1);
            figures += line;
            RecordProperty("shared_round_" + std::to_string(r), std::to_string(shared));
            EXPECT_LE(shared, kMostSharedWithTheRoundBefore);
        }
        before = flock;

        // The flock is sent off as if it had flown away: the empty round ends at once and leads
        // to the next shop, which starts the next round's generation.
        CrowManager::Get().ClearActive();
        if (r < kRounds) {
            ASSERT_NE(WaitForShop(*game), nullptr);
        }
    }
    std::printf("%s", figures.c_str());
    EXPECT_TRUE(game->ErrorLogLines().empty());
}

}  // namespace
