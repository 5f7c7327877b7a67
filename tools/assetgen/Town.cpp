/*
 * Draws the skyline on one wide canvas, cuts it into six images and tests the result against the
 * perch table. paintTown lays the ground along groundY first, lets the west and east painters add
 * to it, and cuts the pieces only when both are done. checkPerches works on the finished pieces,
 * so it judges the pixels themselves and not the plan. The townplan helpers are shared with the
 * painters.
 */
#include "Town.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "KeepOut.h"
#include "PerchTable.h"
#include "TownPainter.h"
#include "TownPlan.h"

namespace townplan {

double groundY(double x) {
    double y = 704.0 + 2.5 * std::sin(x / 53.0) + 1.5 * std::sin(x / 17.0 + 2.0);
    // Outside the streets the land rolls: fields west of the town and east of x 4100.
    double west = smoothstep(0.0, -250.0, x);
    double east = smoothstep(4080.0, 4300.0, x);
    y += (west + east) * (5.0 * std::sin(x / 140.0 + 1.0) + 3.0);
    return y;
}

// Samples a quadratic Bezier at nine points, both ends included. Its control point is where the
// two lines meet, so the curve leaves along dirA and arrives along dirB without a kink: (0, 0)
// heading (1, 0) and (10, 10) heading (0, 1) give the control (10, 0). Parallel lines have no
// crossing and fall back to the midpoint.
Polyline fillet(Pt endA, Pt dirA, Pt startB, Pt dirB) {
    // Where the line through endA along dirA meets the line through startB along dirB.
    double den = dirA.x * dirB.y - dirA.y * dirB.x;
    Pt control = lerp(endA, startB, 0.5);
    if (std::fabs(den) > 1e-9) {
        Pt d = startB - endA;
        double t = (d.x * dirB.y - d.y * dirB.x) / den;
        control = endA + dirA * t;
    }
    Polyline out;
    for (int i = 0; i <= 8; ++i) {
        double t = i / 8.0;
        out.push_back(endA * ((1 - t) * (1 - t)) + control * (2 * t * (1 - t)) + startB * (t * t));
    }
    return out;
}

void ledge(TownPainter& town, int n) {
    const Perch& p = perch(n);
    const double feet = p.a.footY();
    town.rect(p.a.x - p.halfWidth - 1.0, feet, p.a.x + p.halfWidth + 1.0, feet + 2.0);
}

}  // namespace townplan

TownPieces paintTown() {
    KeepOut keepOut;
    TownPainter town(keepOut);
    town.ground(TownPainter::kLeftLevelX, TownPainter::kLeftLevelX + TownPainter::kCanvasWidth,
                townplan::groundY);
    townplan::paintWest(town);
    townplan::paintEast(town);
    TownPieces out;
    for (int i = 0; i < 6; ++i) {
        out.pieces[static_cast<std::size_t>(i)] = town.piece(i);
    }
    return out;
}

namespace {

// Alpha of the town at level (x, y), read from whichever piece shows that column.
int alphaAt(const std::array<Image, 6>& pieces, double x, double y) {
    int column = static_cast<int>(std::floor(x)) + 1022;  // column of the whole strip
    int row = static_cast<int>(std::floor(y));
    if (row < 0 || row >= 768 || column < 0) {
        return 0;
    }
    // Pieces advance by 1021 columns: x = 0 is column 1022, hence piece 1, local column 1. The cap
    // at 5 lets the last piece serve its extra columns up to 1023.
    int piece = std::min(column / 1021, 5);
    int local = column - piece * 1021;
    if (local > 1023) {
        return 0;
    }
    return pieces[static_cast<std::size_t>(piece)].at(local, row).a;
}

}  // namespace

std::vector<PerchProblem> checkPerches(const std::array<Image, 6>& pieces) {
    std::vector<PerchProblem> problems;
    for (const Perch& p : kPerches) {
        for (const Spot& s : p.spots()) {
            int support = 0;
            // The strongest of three rows counts, so a support starting up to two rows below the
            // feet still passes.
            for (int k = 0; k < 3; ++k) {
                support = std::max(support, alphaAt(pieces, s.x, std::floor(s.footY()) + k));
            }
            int centre = alphaAt(pieces, s.x, s.y);
            int head = alphaAt(pieces, s.x, s.y - 8.0 * s.scale);
            char text[160];
            if (support < 128) {
                std::snprintf(text, sizeof text, "nothing under the feet at (%.1f, %.1f): %d", s.x,
                              s.footY(), support);
                problems.push_back({p.number, text});
            }
            if (centre >= 128 || head >= 128) {
                std::snprintf(text, sizeof text, "body not on sky at (%.1f, %.1f): %d / %d", s.x,
                              s.y, centre, head);
                problems.push_back({p.number, text});
            }
        }
    }
    return problems;
}
