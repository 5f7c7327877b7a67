#pragma once

#include <array>
#include <cstdint>

// One perch of the built-in town: a point (x1, y1, scale1) or a line from (x1, y1) with scale1
// to (x2, y2) with scale2, in level coordinates. group is the town piece it sits on (1-5). A
// point stands for the level stretch x1 - halfWidth to x1 + halfWidth at height y1, all of it
// with something under the crow's feet; lines have halfWidth 0.
struct PerchEntry {
    std::int32_t group;
    std::int32_t kind;  // SpawnPosition::kPoint or SpawnPosition::kLine
    float x1, y1, scale1;
    float x2, y2, scale2;
    float halfWidth;
};

constexpr std::size_t kPerchCount = 96;

// The 96 perches (46 lines, 50 points) in the order the level creates them.
extern const std::array<PerchEntry, kPerchCount> kPerchTable;
