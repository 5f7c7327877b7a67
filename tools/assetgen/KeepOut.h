#pragma once
// KeepOut: the places where crows of the perch table sit, as boxes around each possible crow
// body (sampled every pixel along lines). Decorations of the town (twigs, chimneys, lamps) are
// only drawn where they stay out of these boxes, so a perched crow is seen against the sky.

#include <vector>

#include "Geometry.h"

struct Box {
    double x0, y0, x1, y1;
};

class KeepOut {
public:
    // Builds the boxes for every perch of the table.
    KeepOut();

    // True when a disc of radius r at p touches no crow box.
    bool clearDisc(Pt p, double r) const;
    // True when the segment a-b, thickened by r on each side, touches no crow box.
    bool clearSegment(Pt a, Pt b, double r) const;
    // True when the rectangle touches no crow box.
    bool clearBox(const Box& b) const;

    const std::vector<Box>& boxes() const { return boxes_; }

private:
    std::vector<Box> boxes_;  // sorted by x0
    double widest_ = 0.0;     // largest box width, to bound the search by x
};
