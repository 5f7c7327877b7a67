#pragma once
// TreePainter: bare winter trees for the town. The main limbs are given by hand (so that the
// tips of the perch table end exactly under the crows' feet); smaller twigs grow from them at
// random (fixed seed) wherever they stay clear of the perched crows.

#include <cstdint>

#include "Geometry.h"
#include "PerchTable.h"
#include "Rng.h"
#include "TownPainter.h"

class TreePainter {
public:
    TreePainter(TownPainter& town, std::uint64_t seed) : town_(town), rng_(seed) {}

    // A limb through `pts` (base first), `w0` thick at the base and `w1` at the end, with
    // about `twigsPer100` twigs per 100 pixels of its length.
    void limb(const Polyline& pts, double w0, double w1, double twigsPer100);
    // A limb that ends in the tip of a point perch: the top of its rounded end lies exactly on
    // the crow's feet, and where the point has a stretch the tip splits into two short level
    // twigs under all of it.
    void perchLimb(Polyline pts, const Perch& perch, double w0, double twigsPer100);

    // Twigs hanging from the underside of a limb drawn as a band (whose upper edge carries
    // crows): they sprout from the band's lower edge and point down and outwards.
    void twigsUnder(const Polyline& upperEdge, const std::vector<double>& thickness,
                    double twigsPer100);

private:
    void twigsAlong(const Polyline& pts, double w0, double w1, double per100, int depth);
    void twig(Pt start, Pt direction, double len, double width, int depth);

    TownPainter& town_;
    Rng rng_;
};

// Smooth curve through the control points (Catmull-Rom), sampled about every `step` pixels.
Polyline smoothCurve(const Polyline& control, double step);
