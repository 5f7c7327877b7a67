// The perches and the spawn-point generator: the built-in table, reading and writing perches,
// the spacing rule of lines, the draw and the generation, and the level-to-screen rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "app/DataFile.h"
#include "app/Random.h"
#include "world/Level.h"
#include "world/PerchTable.h"
#include "world/SpawnPosition.h"

namespace {

// Exact comparison is meant: these values are copied or read back, not recomputed, so no rounding
// is allowed for.
bool SamePoint(SpawnPoint a, SpawnPoint b) {
    return a.x == b.x && a.y == b.y && a.scale == b.scale;
}

// Every pair of spots of one line keeps the spacing rule.
void ExpectSpaced(const std::vector<SpawnPoint>& spots, const char* what) {
    // Starting j after i visits each pair once and never compares a spot with itself.
    for (std::size_t i = 0; i < spots.size(); ++i) {
        for (std::size_t j = i + 1; j < spots.size(); ++j) {
            const float d = std::hypot(spots[i].x - spots[j].x, spots[i].y - spots[j].y);
            // The distance grows with the size of both crows: two spots of scale 0.5 need 8 * (0.5
            // + 0.5) = 8 units between them.
            EXPECT_GE(d, 8.0f * (spots[i].scale + spots[j].scale))
                << what << " spots " << i << ", " << j;
        }
    }
}

TEST(PerchTableTest, NinetySixPerchesInTableOrder) {
    Level level;
    level.BuildPositions();
    const auto& perches = level.GetAvailable();
    ASSERT_EQ(perches.size(), 96u);
    int lines = 0;
    for (std::size_t i = 0; i < perches.size(); ++i) {
        const PerchEntry& entry = kPerchTable[i];
        // The kind decides the casts below, so a mismatch must stop the test before a perch is
        // treated as the wrong class. Messages count perches from 1, while the table index starts
        // at 0.
        ASSERT_EQ(perches[i]->GetKind(), entry.kind) << "perch " << i + 1;
        if (entry.kind == SpawnPosition::kLine) {
            ++lines;
            const auto& line = static_cast<const LinePosition&>(*perches[i]);
            EXPECT_TRUE(SamePoint(line.GetStart(), {entry.x1, entry.y1, entry.scale1}));
            EXPECT_TRUE(SamePoint(line.GetEnd(), {entry.x2, entry.y2, entry.scale2}));
            EXPECT_FLOAT_EQ(line.GetLength(), std::hypot(entry.x2 - entry.x1, entry.y2 - entry.y1));
        } else {
            const auto& point = static_cast<const PointPosition&>(*perches[i]);
            EXPECT_TRUE(SamePoint(point.GetPoint(), {entry.x1, entry.y1, entry.scale1}));
        }
        // Every perch sits in the play area, piece 1 to 5.
        EXPECT_GE(entry.x1, 0.0f);
        // Five pieces of 1021 units end at x = 5105, and a line has to fit with its farther end,
        // whichever of the two that is.
        EXPECT_LE(std::max(entry.x1, entry.x2), 5 * 1021.0f);
    }
    // The other 50 of the 96 perches are points, a split the file size and the draw test below
    // also depend on.
    EXPECT_EQ(lines, 46);
    // Spot checks against the table's first, a middle and its last row.
    EXPECT_FLOAT_EQ(kPerchTable[0].x2, 655.0f);
    EXPECT_FLOAT_EQ(kPerchTable[19].x1, 2972.0f);
    EXPECT_FLOAT_EQ(kPerchTable[95].x1, 5094.0f);
    EXPECT_FLOAT_EQ(kPerchTable[95].y1, 466.0f);

    // Built once per level: a second call adds nothing.
    level.BuildPositions();
    EXPECT_EQ(level.GetAvailable().size(), 96u);
}

class PerchFileTest : public ::testing::Test {
protected:
    // The data file is opened by its bare name but lies under Source, so that folder has to exist
    // first.
    void SetUp() override { std::filesystem::create_directories("Source"); }
    void TearDown() override {
        // Closes a file left open by a failed ASSERT or by the last step of a test, before it is
        // removed.
        CloseDataFile();
        std::filesystem::remove("Source/PerchTest.bin");
    }
};

TEST_F(PerchFileTest, PerchesSurviveTheDataFileAndAShortFileFails) {
    Level level;
    level.BuildPositions();
    ASSERT_TRUE(OpenDataFile("PerchTest.bin", DataFileMode::Write));
    for (const auto& perch : level.GetAvailable()) {
        ASSERT_TRUE(perch->Save());
    }
    CloseDataFile();
    // 50 points of 16 bytes and 46 lines of 28 bytes.
    EXPECT_EQ(std::filesystem::file_size("Source/PerchTest.bin"), 50u * 16u + 46u * 28u);

    ASSERT_TRUE(OpenDataFile("PerchTest.bin", DataFileMode::Read));
    for (const auto& original : level.GetAvailable()) {
        // Read picks the class from the stored kind code and hands over a new object. Records
        // carry no count or index, so they must be read in the order they were saved.
        const std::unique_ptr<SpawnPosition> copy = SpawnPosition::Read();
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->GetKind(), original->GetKind());
        if (copy->GetKind() == SpawnPosition::kLine) {
            const auto& a = static_cast<const LinePosition&>(*copy);
            const auto& b = static_cast<const LinePosition&>(*original);
            EXPECT_TRUE(SamePoint(a.GetStart(), b.GetStart()));
            EXPECT_TRUE(SamePoint(a.GetEnd(), b.GetEnd()));
            // The length is not part of the 28 bytes, so loading has to work it out again from the
            // two ends.
            EXPECT_FLOAT_EQ(a.GetLength(), b.GetLength());
        } else {
            EXPECT_TRUE(SamePoint(static_cast<const PointPosition&>(*copy).GetPoint(),
                                  static_cast<const PointPosition&>(*original).GetPoint()));
        }
    }
    EXPECT_EQ(SpawnPosition::Read(), nullptr) << "past the end";
    CloseDataFile();

    // A line cut off after its first end.
    ASSERT_TRUE(OpenDataFile("PerchTest.bin", DataFileMode::Write));
    // The kind code and one end take 16 of the 28 bytes, so the second end is missing entirely.
    WriteInt32(SpawnPosition::kLine);
    WriteFloat32(1.0f);
    WriteFloat32(2.0f);
    WriteFloat32(0.5f);
    CloseDataFile();
    ASSERT_TRUE(OpenDataFile("PerchTest.bin", DataFileMode::Read));
    LinePosition line;
    std::int32_t kind = -1;
    // Takes the kind code off the file first, so that Load starts at the first coordinate and
    // fails for want of the second end, not because of a misplaced start.
    ReadInt32(kind);
    EXPECT_EQ(kind, SpawnPosition::kLine);
    EXPECT_FALSE(line.Load());
    CloseDataFile();

    // An unknown kind code.
    ASSERT_TRUE(OpenDataFile("PerchTest.bin", DataFileMode::Write));
    // Seven is neither kPoint nor kLine, so Read has no class to build and must return null.
    WriteInt32(7);
    CloseDataFile();
    ASSERT_TRUE(OpenDataFile("PerchTest.bin", DataFileMode::Read));
    EXPECT_EQ(SpawnPosition::Read(), nullptr);
}

TEST(LinePositionTest, EveryLineOfTheTableFillsUpKeepingItsSpacing) {
    for (std::size_t i = 0; i < kPerchCount; ++i) {
        const PerchEntry& e = kPerchTable[i];
        if (e.kind != SpawnPosition::kLine) {
            continue;
        }
        LinePosition line({e.x1, e.y1, e.scale1}, {e.x2, e.y2, e.scale2});
        std::vector<SpawnPoint> given;
        // A negative scale is the mark for "no spot left", so the loop runs until the line refuses
        // and that last answer is not kept in given.
        for (SpawnPoint s = line.GetSpawnPoint(); s.scale >= 0.0f; s = line.GetSpawnPoint()) {
            given.push_back(s);
            // Guards against a line that never refuses, which would otherwise keep this loop
            // running forever.
            ASSERT_LT(given.size(), 200u) << "line " << i + 1 << " never fills up";
        }
        ASSERT_FALSE(given.empty()) << "line " << i + 1;
        ExpectSpaced(given, "table line");
        for (const SpawnPoint& s : given) {
            // The small margins allow for rounding where a spot is worked out between the ends.
            // min and max are needed because a line may run in either direction and its scale may
            // rise or fall.
            EXPECT_GE(s.x, std::min(e.x1, e.x2) - 0.01f);
            EXPECT_LE(s.x, std::max(e.x1, e.x2) + 0.01f);
            EXPECT_GE(s.scale, std::min(e.scale1, e.scale2) - 1e-4f);
            EXPECT_LE(s.scale, std::max(e.scale1, e.scale2) + 1e-4f);
        }
        // The refused request that ended the loop must not leave an entry behind, or the occupied
        // list would be longer than the spots given.
        EXPECT_EQ(line.GetOccupied().size(), given.size());
        line.Reset();
        EXPECT_TRUE(line.GetOccupied().empty());
        // Occupied spots are what made the line full, so emptying them has to make room again.
        EXPECT_GE(line.GetSpawnPoint().scale, 0.0f) << "a reset line gives spots again";
    }
}

TEST(LinePositionTest, LineShorterThanTheSpacingGivesOneSpot) {
    // The spacing here is 8 * (0.5 + 0.5) = 8 units but the line is only 5 long, so wherever the
    // first spot falls, no second one fits.
    LinePosition line({100.0f, 100.0f, 0.5f}, {105.0f, 100.0f, 0.5f});
    const SpawnPoint first = line.GetSpawnPoint();
    EXPECT_GE(first.scale, 0.0f);
    // A full line has to keep refusing with the same mark, scale -1 at x 0, however often it is
    // asked.
    for (int i = 0; i < 20; ++i) {
        const SpawnPoint next = line.GetSpawnPoint();
        EXPECT_FLOAT_EQ(next.scale, -1.0f);
        EXPECT_FLOAT_EQ(next.x, 0.0f);
    }
    // Even a line whose two ends coincide.
    LinePosition dot({50.0f, 50.0f, 0.5f}, {50.0f, 50.0f, 0.5f});
    // A length of zero must not spoil the position, for instance through a division. The first
    // spot is the shared end itself, and a second would be 0 units away where 8 are needed.
    EXPECT_FLOAT_EQ(dot.GetSpawnPoint().x, 50.0f);
    EXPECT_LT(dot.GetSpawnPoint().scale, 0.0f);
}

TEST(PointPositionTest, SpotsSpreadOverTheStretchAtThePointsHeightAndScale) {
    // A fixed seed makes the spread checks below give the same result on each run.
    SeedRand(11);
    // A half width of 5 around x = 200 gives the stretch from 195 to 205.
    PointPosition twig({200.0f, 300.0f, 0.6f}, 5.0f);
    float lowest = 1e9f;
    float highest = -1e9f;
    std::set<float> xs;
    // The outermost unit at each end is a tenth of the stretch, so an even draw puts about 20 of
    // the 200 spots there, ample for the limits 196 and 204.
    for (int i = 0; i < 200; ++i) {
        const SpawnPoint s = twig.GetSpawnPoint();
        EXPECT_GE(s.x, 195.0f);
        EXPECT_LE(s.x, 205.0f);
        EXPECT_EQ(s.y, 300.0f);
        EXPECT_EQ(s.scale, 0.6f);
        lowest = std::min(lowest, s.x);
        highest = std::max(highest, s.x);
        xs.insert(s.x);
    }
    // The whole stretch is used, not a few fixed places on it.
    EXPECT_LT(lowest, 196.0f);
    EXPECT_GT(highest, 204.0f);
    // Some repeats among the 200 draws are tolerated, but a draw from a few fixed steps would fall
    // far short of 150 different values.
    EXPECT_GT(xs.size(), 150u);

    // Without a stretch (as read from a data file) a point is always itself.
    PointPosition fixed({200.0f, 300.0f, 0.6f});
    // A point never fills up by itself and answers each request. Giving it only once per round is
    // the level's doing.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(SamePoint(fixed.GetSpawnPoint(), {200.0f, 300.0f, 0.6f}));
    }
    // Every point of the table has a stretch; lines have none.
    for (const PerchEntry& e : kPerchTable) {
        if (e.kind == SpawnPosition::kPoint) {
            EXPECT_GT(e.halfWidth, 0.0f);
        } else {
            EXPECT_EQ(e.halfWidth, 0.0f);
        }
    }
}

TEST(LinePositionTest, AfterAResetNoSpotFallsOnASpotOfTheGenerationBefore) {
    SeedRand(5);
    // Short lines, where fresh spots would often fall on old ones.
    for (int n : {23, 61, 17}) {
        // The numbers count table rows from 1, as the failure messages do, so 23 means index 22.
        const PerchEntry& e = kPerchTable[static_cast<std::size_t>(n - 1)];
        LinePosition line({e.x1, e.y1, e.scale1}, {e.x2, e.y2, e.scale2});
        std::vector<SpawnPoint> before;
        // In the first round before is still empty, so the distance to old spots is checked from
        // the second round on.
        for (int generation = 0; generation < 30; ++generation) {
            std::vector<SpawnPoint> now;
            // Four requests may yield fewer than four spots, since a short line fills up and its
            // refusals are dropped.
            for (int i = 0; i < 4; ++i) {
                const SpawnPoint s = line.GetSpawnPoint();
                if (s.scale >= 0.0f) {
                    now.push_back(s);
                }
            }
            // Avoiding the old spots must not go so far that a short line has nothing left to
            // give.
            ASSERT_FALSE(now.empty()) << "line " << n << " gave nothing";
            ExpectSpaced(now, "after a reset");
            for (const SpawnPoint& s : now) {
                for (const SpawnPoint& b : before) {
                    EXPECT_GE(std::hypot(s.x - b.x, s.y - b.y), LinePosition::kRepeatDistance)
                        << "line " << n << " generation " << generation;
                }
            }
            line.Reset();
            EXPECT_TRUE(line.GetOccupied().empty());
            // Reset moves the occupied spots into the last generation, which the next round then
            // keeps away from.
            EXPECT_EQ(line.GetLastGeneration().size(), now.size());
            // Replaced, not added to: a spot need only avoid the round directly before it and may
            // return after that.
            before = now;
        }
    }
}

TEST(LevelTest, DrawTakesPointsAndFullLinesOutOfUse) {
    Level level;
    level.BuildPositions();
    std::set<std::size_t> pointsGiven;
    std::size_t drawn = 0;
    // Runs until no perch can give a spot. A point leaves the available list after one draw, a
    // line only once it is full.
    for (SpawnPoint s = level.TakeRandomSpawnPoint(); s.scale >= 0.0f;
         s = level.TakeRandomSpawnPoint()) {
        ++drawn;
        // A spot does not say which perch it came from, so its owner is found by place. The height
        // can be compared exactly because a point passes its own on unchanged.
        for (std::size_t i = 0; i < kPerchCount; ++i) {
            const PerchEntry& e = kPerchTable[i];
            // A point's spot lies on its stretch, at its height.
            if (e.kind == SpawnPosition::kPoint && e.y1 == s.y &&
                std::fabs(s.x - e.x1) <= e.halfWidth) {
                // insert reports false when the index is already in the set, which means the same
                // point was drawn a second time.
                EXPECT_TRUE(pointsGiven.insert(i).second) << "a point given twice";
            }
        }
    }
    // Together with the check above, this shows that each of the 96 - 46 = 50 points was given
    // exactly once.
    EXPECT_EQ(pointsGiven.size(), 50u);
    EXPECT_TRUE(level.GetAvailable().empty());
    EXPECT_EQ(level.GetUsed().size(), 96u);
    // The points account for just 50 draws, so more than 96 in total means the 46 lines gave more
    // than one spot each on average.
    EXPECT_GT(drawn, 96u);

    // Reset brings the used perches back, the last used first.
    const SpawnPosition* lastUsed = level.GetUsed().back().get();
    // The perch objects themselves move between the lists, so the address noted above still
    // identifies the same perch afterwards.
    level.ResetPositions();
    EXPECT_TRUE(level.GetUsed().empty());
    ASSERT_EQ(level.GetAvailable().size(), 96u);
    EXPECT_EQ(level.GetAvailable().front().get(), lastUsed);
    EXPECT_GE(level.TakeRandomSpawnPoint().scale, 0.0f);
}

TEST(LevelTest, GenerationIsSortedLargestXFirstAndPopsFromTheLeft) {
    Level level;
    level.BuildPositions();
    level.GenerateSpawnPoints(250);
    EXPECT_TRUE(level.IsLevelReady());
    // A copy is taken because popping below shrinks the level's own list.
    const std::vector<SpawnPoint> points = level.GetSpawnPoints();
    ASSERT_EQ(points.size(), 250u);
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end(),
                               [](SpawnPoint a, SpawnPoint b) { return a.x > b.x; }));

    // Spots of one line keep their spacing; each point appears at most once.
    for (const auto& perch : level.GetUsed()) {
        // Lines that filled up are in the used list and the rest are still available, so both
        // lists are searched to cover each line.
        if (perch->GetKind() == SpawnPosition::kLine) {
            ExpectSpaced(static_cast<const LinePosition&>(*perch).GetOccupied(), "generated");
        }
    }
    for (const auto& perch : level.GetAvailable()) {
        if (perch->GetKind() == SpawnPosition::kLine) {
            ExpectSpaced(static_cast<const LinePosition&>(*perch).GetOccupied(), "generated");
        }
        // Depends on 250 draws being enough to reach each of the 50 points.
        EXPECT_NE(perch->GetKind(), SpawnPosition::kPoint) << "points are used up by then";
    }

    float previous = -1.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const SpawnPoint p = level.PopSpawnPoint();
        // The list runs from the largest x down, so popping from its far end gives rising x. Equal
        // values are allowed, as spots may share an x.
        EXPECT_GE(p.x, previous);
        previous = p.x;
    }
    // Popping an empty list is allowed and returns the same "no spot" mark as a full line.
    const SpawnPoint none = level.PopSpawnPoint();
    EXPECT_FLOAT_EQ(none.scale, -1.0f);
    EXPECT_FLOAT_EQ(none.x, 0.0f);
    EXPECT_FLOAT_EQ(none.y, 0.0f);
}

TEST(LevelTest, GenerationStopsEarlyWhenEveryPerchIsUsed) {
    Level level;
    level.BuildPositions();
    // Asks for far more than the perches can hold, so generation has to stop when the last line
    // fills up and not when the count is reached.
    level.GenerateSpawnPoints(100000);
    EXPECT_TRUE(level.IsLevelReady());
    EXPECT_TRUE(level.GetAvailable().empty());
    const std::size_t all = level.GetSpawnPoints().size();
    // The exact total depends on how the random spots pack the lines, so only bounds are checked:
    // above the usual 250 and below the number asked for.
    EXPECT_GT(all, 250u);
    EXPECT_LT(all, 100000u);

    // A level without perches generates nothing and is ready at once.
    Level empty;
    empty.GenerateSpawnPoints(250);
    EXPECT_TRUE(empty.IsLevelReady());
    EXPECT_TRUE(empty.GetSpawnPoints().empty());
}

TEST(LevelTest, ResetEmptiesTheSpawnPointsAndLetsLinesStartOver) {
    Level level;
    level.BuildPositions();
    level.GenerateSpawnPoints(250);
    level.ResetPositions();
    EXPECT_TRUE(level.GetSpawnPoints().empty());
    for (const auto& perch : level.GetAvailable()) {
        if (perch->GetKind() == SpawnPosition::kLine) {
            // The occupied spots belong to the lines and not to the level's list, so the reset has
            // to reach into each perch as well.
            EXPECT_TRUE(static_cast<const LinePosition&>(*perch).GetOccupied().empty());
        }
    }
    EXPECT_EQ(level.GetAvailable().size(), 96u);
}

TEST(LevelTest, RestoredPerchesGiveTheSpotsOfAFreshLevel) {
    // Whatever was drawn before, a seed then gives the spots it gives on a level just built: the
    // perches are back in table order and no line remembers an earlier generation.
    Level fresh;
    fresh.BuildPositions();
    fresh.GenerateSpawnPoints(250, 1234u);

    Level used;
    used.BuildPositions();
    used.GenerateSpawnPoints(250, 99u);
    // Reset alone is not enough: it puts the last used perch first and leaves lines remembering
    // their last generation. The extra draw then disturbs the state further, so RestoreTableOrder
    // has more to undo.
    used.ResetPositions();
    used.TakeRandomSpawnPoint();
    used.RestoreTableOrder();
    EXPECT_TRUE(used.GetUsed().empty());
    EXPECT_TRUE(used.GetSpawnPoints().empty());
    used.GenerateSpawnPoints(250, 1234u);

    const auto& a = fresh.GetSpawnPoints();
    const auto& b = used.GetSpawnPoints();
    // The loop indexes both lists by the size of the first, so unequal sizes must stop the test
    // here.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Equal seeds over equal starting states repeat the same arithmetic, so the coordinates
        // must match exactly, without tolerance.
        EXPECT_EQ(a[i].x, b[i].x) << i;
        EXPECT_EQ(a[i].y, b[i].y) << i;
    }
}

TEST(LevelTest, PrepareBuildsOnceAndResetsAfterwards) {
    Level level;
    EXPECT_FALSE(level.ArePositionsBuilt());
    // The first call finds nothing built and fills the perches; the one further down must reset
    // them instead.
    level.PreparePositions();
    EXPECT_TRUE(level.ArePositionsBuilt());
    EXPECT_EQ(level.GetAvailable().size(), 96u);
    // Two draws may retire points or leave spots on lines, which gives the second call something
    // to put back.
    level.TakeRandomSpawnPoint();
    level.TakeRandomSpawnPoint();
    level.PreparePositions();
    // Still 96: building again would have doubled the perches, and skipping the reset could leave
    // drawn points missing.
    EXPECT_EQ(level.GetAvailable().size(), 96u);
    EXPECT_TRUE(level.GetUsed().empty());
}

}  // namespace
