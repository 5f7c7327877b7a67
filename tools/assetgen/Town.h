#pragma once
// The six town pieces Siluett0..5: one continuous skyline drawn on a single canvas and cut into
// pieces, so that column 1022 of piece i is column 1 of piece i + 1.

#include <array>
#include <string>
#include <vector>

#include "Image.h"

struct TownPieces {
    std::array<Image, 6> pieces;
};

TownPieces paintTown();

// One finding of the perch check: perch number and what is wrong.
struct PerchProblem {
    int perch;
    std::string what;
};

// Checks every perch against the pieces: something opaque right under the feet, sky at the
// crow's centre and 8 x scale above it. Returns the problems found (empty when all is well).
std::vector<PerchProblem> checkPerches(const std::array<Image, 6>& pieces);
