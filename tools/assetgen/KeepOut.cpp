#include "KeepOut.h"

#include <algorithm>
#include <cmath>

#include "PerchTable.h"

namespace {

// A crow of scale s centred on its spot: about 12 s wide where its body is, 32 s tall, feet on
// the support. The box stops just above the feet, where the support begins.
Box crowBox(const Spot& s) {
    // With y 100 and scale 0.5 the feet are at 108, so the box runs from 92 to 107.2 and 3 to each
    // side of x.
    return Box{s.x - 6.0 * s.scale, s.footY() - 32.0 * s.scale, s.x + 6.0 * s.scale,
               s.footY() - 0.8};
}

double distanceToBox(Pt p, const Box& b) {
    // On each axis at most one difference is positive. Inside the box's span the 0.0 wins, so a
    // point within the box has distance 0.
    double dx = std::max({b.x0 - p.x, 0.0, p.x - b.x1});
    double dy = std::max({b.y0 - p.y, 0.0, p.y - b.y1});
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

KeepOut::KeepOut() {
    for (const Perch& p : kPerches) {
        if (!p.isLine) {
            // One box over the whole stretch the point's crow may sit on.
            Box box = crowBox(p.a);
            box.x0 -= p.halfWidth;
            box.x1 += p.halfWidth;
            boxes_.push_back(box);
            continue;
        }
        double len = length(p.footB() - p.footA());
        int steps = std::max(1, static_cast<int>(std::ceil(len)));
        for (int i = 0; i <= steps; ++i) {
            boxes_.push_back(crowBox(p.at(static_cast<double>(i) / steps)));
        }
    }
    std::sort(boxes_.begin(), boxes_.end(), [](const Box& a, const Box& b) { return a.x0 < b.x0; });
    for (const Box& b : boxes_) {
        widest_ = std::max(widest_, b.x1 - b.x0);
    }
}

bool KeepOut::clearDisc(Pt p, double r) const {
    // A box starting left of this bound ends before p.x - r even at the widest width, so it cannot
    // touch the disc.
    auto first = std::lower_bound(boxes_.begin(), boxes_.end(), p.x - r - widest_,
                                  [](const Box& b, double x) { return b.x0 < x; });
    for (auto it = first; it != boxes_.end() && it->x0 <= p.x + r; ++it) {
        if (distanceToBox(p, *it) <= r) {
            return false;
        }
    }
    return true;
}

bool KeepOut::clearSegment(Pt a, Pt b, double r) const {
    double len = length(b - a);
    // Discs at most half a pixel apart stand in for the thickened segment; both ends are tested.
    int steps = std::max(1, static_cast<int>(std::ceil(len / 0.5)));
    for (int i = 0; i <= steps; ++i) {
        if (!clearDisc(lerp(a, b, static_cast<double>(i) / steps), r)) {
            return false;
        }
    }
    return true;
}

bool KeepOut::clearBox(const Box& b) const {
    auto first = std::lower_bound(boxes_.begin(), boxes_.end(), b.x0 - widest_,
                                  [](const Box& box, double x) { return box.x0 < x; });
    for (auto it = first; it != boxes_.end() && it->x0 <= b.x1; ++it) {
        // Shared edges count as touching. The loop condition has already checked the fourth side.
        if (it->x1 >= b.x0 && it->y1 >= b.y0 && it->y0 <= b.y1) {
            return false;
        }
    }
    return true;
}
