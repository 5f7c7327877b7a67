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

// A point perch stands for a short stretch, and the game puts its crow anywhere on it: this
// paints a flat top 2 px thick under all of point n's stretch (a pole's cap, a chimney's cap,
// an aerial's top bar), its upper edge at the crow's feet and a pixel longer than the stretch
// at each end, so that the end columns are covered.
void ledge(TownPainter& town, int n);

void paintWest(TownPainter& town);
void paintEast(TownPainter& town);

}  // namespace townplan
