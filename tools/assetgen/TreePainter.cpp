/*
 * Turns hand-placed limb points into smooth, tapering strokes on the town canvas and grows random
 * twigs from them. Limbs are drawn where told, while twigs are tested against the keep-out first
 * and shortened or dropped where they would cross it. Along a limb, twigsAlong picks the spots and
 * twig draws each one, calling twigsAlong once more for side twigs. Random choices come from the
 * painter's single generator, so changing the order of calls moves the twigs drawn afterwards.
 */
#include "TreePainter.h"

#include <algorithm>
#include <cmath>

// Each span emits its start but not its end, which the next span or the final push supplies, so
// joints aren't doubled. A 42 px span at step 4 gives 10 samples, t = 0 to 0.9. Fewer than three
// points come back unchanged, as a straight line.
Polyline smoothCurve(const Polyline& c, double step) {
    if (c.size() < 3) {
        return c;
    }
    Polyline out;
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        // The missing neighbour at either end is made by mirroring the inner point through the end
        // point.
        Pt p0 = i == 0 ? c[i] * 2.0 - c[i + 1] : c[i - 1];
        Pt p1 = c[i];
        Pt p2 = c[i + 1];
        Pt p3 = i + 2 < c.size() ? c[i + 2] : c[i + 1] * 2.0 - c[i];
        int n = std::max(1, static_cast<int>(length(p2 - p1) / step));
        for (int k = 0; k < n; ++k) {
            double t = static_cast<double>(k) / n;
            double t2 = t * t, t3 = t2 * t;
            Pt p = (p1 * 2.0 + (p2 - p0) * t + (p0 * 2.0 - p1 * 5.0 + p2 * 4.0 - p3) * t2 +
                    (p1 * 3.0 - p0 - p2 * 3.0 + p3) * t3) *
                   0.5;
            out.push_back(p);
        }
    }
    out.push_back(c.back());
    return out;
}

void TreePainter::limb(const Polyline& pts, double w0, double w1, double twigsPer100) {
    Polyline curve = smoothCurve(pts, 4.0);
    town_.taperedLimb(curve, w0, w1);
    twigsAlong(curve, w0, w1, twigsPer100, 0);
}

// Needs at least one point in `pts`, since the tip is appended here.
void TreePainter::perchLimb(Polyline pts, const Perch& perch, double w0, double twigsPer100) {
    const double tipWidth = 3.2;
    const Pt foot = perch.footA();
    // The end disc's centre sits one radius below the foot, so its top touches the foot.
    pts.push_back({foot.x, foot.y + tipWidth / 2.0});
    Polyline curve = smoothCurve(pts, 4.0);
    town_.taperedLimb(curve, w0, tipWidth);
    if (perch.halfWidth > 0.0) {
        // The tip splits into two short level twigs that carry the whole stretch: their top at
        // the feet, a pixel past each end, thinning outwards.
        const double reach = perch.halfWidth + 1.0;
        town_.band({{foot.x - reach, foot.y}, foot, {foot.x + reach, foot.y}}, {1.3, 2.4, 1.3});
    }
    // No twigs on the last stretch: that is where the crow stands.
    Polyline inner(curve.begin(), curve.end() - std::min<std::ptrdiff_t>(4, std::ssize(curve) - 2));
    // The shortened line keeps at least two points, so a very short limb loses fewer than four
    // samples.
    twigsAlong(inner, w0, tipWidth, twigsPer100, 0);
}

void TreePainter::twigsUnder(const Polyline& upper, const std::vector<double>& thickness,
                             double twigsPer100) {
    for (std::size_t i = 1; i < upper.size(); ++i) {
        const Pt a = upper[i - 1], b = upper[i];
        const double len = length(b - a);
        // Rounds down per segment: 30 px at 9 per 100 gives 2 twigs, 10 px gives none.
        const int count = static_cast<int>(len * twigsPer100 / 100.0);
        for (int k = 0; k < count; ++k) {
            const double t = rng_.range(0.05, 0.95);
            Pt p = lerp(a, b, t);
            const double th = lerp(thickness[i - 1], thickness[i], t);
            // Starts inside the band, so the twig's root is hidden by it.
            p.y += th * 0.8;
            Pt along = normalised(b - a) * (rng_.uniform() < 0.5 ? -1.0 : 1.0);
            const double angle = rng_.range(0.5, 1.2);
            Pt d{along.x * std::cos(angle), std::fabs(along.x * std::sin(angle)) + 0.1};
            const double tlen = rng_.range(7.0, 20.0) * std::clamp(th / 4.0 + 0.5, 0.6, 1.4);
            Pt end = p + normalised(d) * tlen;
            // The random draws are already made, so a rejected twig doesn't shift the later ones.
            if (town_.keepOut().clearSegment(p, end, 1.2)) {
                town_.taperedLimb({p, lerp(p, end, 0.5) + Pt{0, 1.0}, end}, std::min(th * 0.5, 2.0),
                                  0.75);
            }
        }
    }
}

void TreePainter::twigsAlong(const Polyline& pts, double w0, double w1, double per100, int depth) {
    double total = 0.0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        total += length(pts[i] - pts[i - 1]);
    }
    if (total < 6.0 || per100 <= 0.0) {
        return;
    }
    double gap = 100.0 / per100;
    // At 10 per 100 the gap is 10 px: the first twig comes 3 to 10 px along, later ones 6 to 14 px
    // apart.
    double at = rng_.range(0.3, 1.0) * gap;
    double run = 0.0;
    double side = rng_.uniform() < 0.5 ? -1.0 : 1.0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        double seg = length(pts[i] - pts[i - 1]);
        // `at` is past `run` on entry, so a zero-length segment is skipped and never divides by
        // zero.
        while (at <= run + seg && at < total - 3.0) {
            double t = (at - run) / seg;
            Pt p = lerp(pts[i - 1], pts[i], t);
            Pt dir = normalised(pts[i] - pts[i - 1]);
            double width = lerp(w0, w1, at / total);
            double angle = side * rng_.range(0.45, 0.95);
            Pt d{dir.x * std::cos(angle) - dir.y * std::sin(angle),
                 dir.x * std::sin(angle) + dir.y * std::cos(angle)};
            // Twigs of a bare tree reach up and out; one pointing down is turned the other way.
            if (d.y > 0.25) {
                d = {dir.x * std::cos(-angle) - dir.y * std::sin(-angle),
                     dir.x * std::sin(-angle) + dir.y * std::cos(-angle)};
            }
            double len = rng_.range(9.0, 26.0) * std::clamp(width / 4.0 + 0.55, 0.6, 1.5) /
                         (1.0 + depth * 0.6);
            // The root sits on the limb's centre line.
            twig(p, d, len, std::min(width * 0.55, 2.4), depth);
            side = -side;
            at += gap * rng_.range(0.6, 1.4);
        }
        run += seg;
    }
}

void TreePainter::twig(Pt start, Pt direction, double len, double width, int depth) {
    width = std::max(width, 0.9);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A twig bends a little upwards along its length.
        Pt bend{direction.x * 0.9, direction.y - 0.25};
        Pt mid = start + direction * (len * 0.5);
        Pt end = mid + normalised(bend) * (len * 0.5);
        Polyline pts{start, mid, end};
        const double margin = width / 2.0 + 0.8;
        // Both halves are tested because the twig is bent.
        if (town_.keepOut().clearSegment(start, mid, margin) &&
            town_.keepOut().clearSegment(mid, end, margin)) {
            town_.taperedLimb(pts, width, 0.75);
            // Uses the length left after shortening; the depth limit ends the recursion after one
            // level.
            if (depth < 1 && len > 12.0) {
                twigsAlong(pts, width, 0.75, 9.0, depth + 1);
            }
            return;
        }
        // A blocked 20 px twig is retried at 11 and then about 6 px before being dropped.
        len *= 0.55;
        if (len < 4.0) {
            return;
        }
    }
}
