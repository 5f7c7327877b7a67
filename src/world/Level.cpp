/*
 * Draws a round's spawn points from a stock of perches, on the calling thread or on a worker.
 * Perches move from available to used as they are spent, and ResetPositions or RestoreTableOrder
 * brings them back. The public methods that touch the lists join any worker first; the private
 * ones they share with the worker do not, because the worker cannot wait for itself.
 */
#include "world/Level.h"

#include <algorithm>

#include "app/Random.h"
#include "world/PerchTable.h"

namespace {

// A negative scale marks the absence of a point, so a real point needs a scale of 0 or more.
constexpr SpawnPoint kNoPoint{0.0f, 0.0f, -1.0f};
// Level x is measured from the left edge of piece 1, which starts 1021 pixels into the strip.
constexpr float kPieceOneStart = 1021.0f;

}  // namespace

Level& Level::Get() {
    static Level instance;
    return instance;
}

Level::~Level() {
    // A worker still running at exit would write into the lists being destroyed.
    WaitForGeneration();
}

void Level::BuildPositions() {
    WaitForGeneration();
    if (positionsBuilt) {
        return;
    }
    for (const PerchEntry& entry : kPerchTable) {
        const SpawnPoint first{entry.x1, entry.y1, entry.scale1};
        if (entry.kind == SpawnPosition::kLine) {
            available.push_back(std::make_unique<LinePosition>(
                first, SpawnPoint{entry.x2, entry.y2, entry.scale2}));
        } else {
            available.push_back(std::make_unique<PointPosition>(first, entry.halfWidth));
        }
    }
    positionsBuilt = true;
}

void Level::RestoreTableOrder() {
    WaitForGeneration();
    available.clear();
    used.clear();
    spawnPoints.clear();
    // Must be cleared before BuildPositions, which would otherwise return at once and leave the
    // level without perches.
    positionsBuilt = false;
    BuildPositions();
}

void Level::PreparePositions() {
    if (positionsBuilt) {
        ResetPositions();
    } else {
        BuildPositions();
    }
}

void Level::ResetPositions() {
    WaitForGeneration();
    // Draws pick by index, so order matters: from A, B, C, D with B and then A retired, this
    // leaves C, D, A, B, and the same seed may then pick other perches.
    while (!used.empty()) {
        available.push_back(std::move(used.back()));
        used.pop_back();
    }
    for (const auto& perch : available) {
        perch->Reset();
    }
    spawnPoints.clear();
}

SpawnPoint Level::TakeRandomSpawnPoint() {
    WaitForGeneration();
    return DrawSpawnPoint();
}

void Level::GenerateSpawnPoints(int count) {
    WaitForGeneration();
    levelReady.store(false, std::memory_order_relaxed);
    Generate(count);
}

void Level::GenerateSpawnPoints(int count, unsigned int seed) {
    SeedRand(seed);
    GenerateSpawnPoints(count);
}

void Level::StartGeneration(int count, unsigned int seed) {
    WaitForGeneration();
    levelReady.store(false, std::memory_order_relaxed);
    worker = std::thread([this, count, seed] {
        SeedRand(seed);
        Generate(count);
    });
}

void Level::WaitForGeneration() {
    // joinable is false before the first worker and after each join, so repeated calls return at
    // once.
    if (worker.joinable()) {
        worker.join();
    }
}

SpawnPoint Level::PopSpawnPoint() {
    WaitForGeneration();
    if (spawnPoints.empty()) {
        return kNoPoint;
    }
    const SpawnPoint last = spawnPoints.back();
    spawnPoints.pop_back();
    return last;
}

SpawnPoint Level::ToScreen(SpawnPoint levelPoint, float scroll) {
    // At scroll 1121 a level x of 300 lands at 300 - (1121 - 1021) = 200.
    return SpawnPoint{levelPoint.x - (scroll - kPieceOneStart), levelPoint.y, levelPoint.scale};
}

const std::vector<std::unique_ptr<SpawnPosition>>& Level::GetAvailable() {
    WaitForGeneration();
    return available;
}

const std::vector<std::unique_ptr<SpawnPosition>>& Level::GetUsed() {
    WaitForGeneration();
    return used;
}

const std::vector<SpawnPoint>& Level::GetSpawnPoints() {
    WaitForGeneration();
    return spawnPoints;
}

SpawnPoint Level::DrawSpawnPoint() {
    while (!available.empty()) {
        const std::size_t i = static_cast<std::size_t>(Rand()) % available.size();
        SpawnPosition& perch = *available[i];
        const SpawnPoint spot = perch.GetSpawnPoint();
        if (perch.GetKind() == SpawnPosition::kPoint) {
            RetirePerch(i);
            return spot;
        }
        if (spot.scale >= 0.0f) {
            // A line with room left stays available.
            return spot;
        }
        // A full line: drop it and draw again. Each pass either returns or shortens available, so
        // the loop ends.
        RetirePerch(i);
    }
    return kNoPoint;
}

void Level::Generate(int count) {
    for (int i = 0; i < count; ++i) {
        const SpawnPoint spot = DrawSpawnPoint();
        if (spot.scale < 0.0f) {
            break;
        }
        spawnPoints.push_back(spot);
    }
    // Largest x first: the play screen pops from the back and so spawns from left to right.
    std::stable_sort(spawnPoints.begin(), spawnPoints.end(),
                     [](const SpawnPoint& a, const SpawnPoint& b) { return a.x > b.x; });
    // Must stay last: the release store publishes the sorted list to a thread that reads true
    // through the acquire load.
    levelReady.store(true, std::memory_order_release);
}

void Level::RetirePerch(std::size_t i) {
    // The move leaves a null pointer at i, which the erase removes; the remaining perches keep
    // their order.
    used.push_back(std::move(available[i]));
    available.erase(available.begin() + static_cast<std::ptrdiff_t>(i));
}
