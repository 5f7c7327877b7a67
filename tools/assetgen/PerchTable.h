#pragma once
// The perches of the level: where crows sit on the town skyline. Level x is measured from the
// left edge of town piece 1; y is the screen y. A crow is drawn centred on its spot and is
// 32 x scale pixels tall, so its feet are 16 x scale below the spot. The town pieces are drawn
// so that something lies under the feet along every perch.

#include <array>
#include <vector>

#include "Geometry.h"

struct Spot {
    double x = 0.0;
    double y = 0.0;
    double scale = 0.0;

    double footY() const { return y + 16.0 * scale; }
    Pt foot() const { return {x, footY()}; }
};

struct Perch {
    int number;  // 1-based, as listed in the level table
    int group;   // the town piece the perch belongs to
    bool isLine;
    Spot a;  // the point, or the first end of a line
    Spot b;  // the second end of a line (unused for a point)
    // A point stands for the stretch a.x - halfWidth to a.x + halfWidth at a's height: the game
    // puts its crow anywhere on it, so all of it must carry the crow's feet. 0 for lines.
    double halfWidth = 0.0;

    // The spot at fraction t along a line, or along a point's stretch from its left end.
    Spot at(double t) const;
    // Spots about every pixel along the perch, both ends included (one for a point without a
    // stretch).
    std::vector<Spot> spots() const;
    Pt footA() const { return a.foot(); }
    Pt footB() const { return b.foot(); }
};

inline constexpr int kPerchCount = 96;
extern const std::array<Perch, kPerchCount> kPerches;

// Perch by its 1-based table number.
const Perch& perch(int number);
