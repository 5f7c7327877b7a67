#pragma once
// The layout of the town, in level coordinates. TownWest paints the outskirts left of the play
// area and the first two pieces of the town; TownEast paints the rest.

#include "PerchTable.h"
#include "TownPainter.h"

namespace townplan {

// Height of the ground at level x: gentle in town, rolling fields outside it.
double groundY(double x);

// Feet of the first and last spot of a perch.
inline Pt footA(int n) {
    return perch(n).footA();
}
inline Pt footB(int n) {
    return perch(n).footB();
}

// Points of a smooth bend from the end of one straight wire to the start of the next (a
// quadratic curve whose control point is where the two wires' lines meet).
Polyline fillet(Pt endA, Pt dirA, Pt startB, Pt dirB);

void paintWest(TownPainter& town);
void paintEast(TownPainter& town);

}  // namespace townplan
