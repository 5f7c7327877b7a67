/*
 * Draws a black skyline on one cairo surface, reducing nearly everything to filled polygons and
 * discs. Roofs, wires, poles and hills end in fill(), and building() and band() first close an
 * open line into a ring for it. Decorations work out a bounding box, ask keepOut_ about it, and
 * return false with the canvas untouched when it is not clear. Y grows downwards, so a top has a
 * smaller y than its base. piece() crops the canvas as it stands, so painting has to come first.
 */
#include "TownPainter.h"

#include <algorithm>
#include <cmath>

namespace {

void addPath(cairo_t* cr, const Polyline& pts) {
    cairo_new_path(cr);
    cairo_move_to(cr, pts.front().x, pts.front().y);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        cairo_line_to(cr, pts[i].x, pts[i].y);
    }
    cairo_close_path(cr);
}

}  // namespace

// Only a reference to keepOut is stored, so it must outlive the painter. The translation, colour
// and fill rule set here stay in force for later drawing; the winding rule keeps an outline solid
// where it overlaps itself in the same direction.
TownPainter::TownPainter(const KeepOut& keepOut)
    : keepOut_(keepOut), canvas_(kCanvasWidth, kHeight) {
    cairo_translate(canvas_.cr(), -kLeftLevelX, 0.0);
    cairo_set_source_rgba(canvas_.cr(), 0, 0, 0, 1);
    cairo_set_fill_rule(canvas_.cr(), CAIRO_FILL_RULE_WINDING);
}

Image TownPainter::piece(int i) const {
    // Neighbouring pieces share three columns, and the last one ends exactly at the canvas edge:
    // 1021 * 5 + 1024 = 6129.
    return canvas_.toImage().crop(1021 * i, 0, 1024, kHeight);
}

void TownPainter::fill(const Polyline& outline) {
    // Fewer than three points enclose no area, and addPath() reads front(), which an empty outline
    // lacks.
    if (outline.size() < 3) {
        return;
    }
    addPath(cr(), outline);
    cairo_fill(cr());
}

void TownPainter::building(const Polyline& top) {
    Polyline outline = top;
    // Right corner before left, so the ring carries on from the end of `top` without crossing
    // itself. `top` must not be empty.
    outline.push_back({top.back().x, kBottom});
    outline.push_back({top.front().x, kBottom});
    fill(outline);
}

void TownPainter::band(const Polyline& pts, double thickness) {
    band(pts, std::vector<double>(pts.size(), thickness));
}

// Needs at least two points, because an end point takes its direction from its neighbour, and one
// thickness per point.
void TownPainter::band(const Polyline& pts, const std::vector<double>& thickness) {
    // The lower edge is the upper edge moved straight down by the vertical extent of a band of
    // this thickness at the local slope, so the upper edge stays exactly on the given points.
    std::vector<double> drop(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        Pt dir = i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
        if (i > 0 && i + 1 < pts.size()) {
            // Summing unit vectors gives the bend's middle direction whatever the lengths of the
            // two segments.
            dir = normalised(pts[i + 1] - pts[i]) + normalised(pts[i] - pts[i - 1]);
        }
        Pt n = normalised(dir);
        // n.x is the cosine of the slope: at 45 degrees a 1.5 thick band drops 1.5 / 0.707 = 2.12.
        // The floor of 0.15 limits the drop on near-vertical parts to about 6.7 times the
        // thickness.
        double cosine = std::max(std::fabs(n.x), 0.15);
        drop[i] = thickness[i] / cosine;
    }
    Polyline outline = pts;
    // Walks back from the last point so the lower edge joins the upper one end to end; testing
    // before decrementing keeps the unsigned index from wrapping.
    for (std::size_t i = pts.size(); i-- > 0;) {
        outline.push_back({pts[i].x, pts[i].y + drop[i]});
    }
    fill(outline);
}

void TownPainter::sagWire(Pt a, Pt b, double sag, double thickness) {
    Polyline pts;
    // About one segment per 6 pixels, so a 310 pixel wire gets 51; the minimum of 4 keeps short
    // wires curved.
    const int steps = std::max(4, static_cast<int>(length(b - a) / 6.0));
    for (int i = 0; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        Pt p = lerp(a, b, t);
        // The parabola is 0 at both ends, 0.75 of `sag` at t = 0.25 and the full `sag` at t = 0.5.
        p.y += sag * 4.0 * t * (1.0 - t);
        pts.push_back(p);
    }
    band(pts, thickness);
}

void TownPainter::pole(double x, double topY, double halfWidth, double groundY) {
    double bottomHalf = halfWidth * 1.25;
    // The foot is a quarter wider than the top and reaches 4 pixels below groundY, so no gap shows
    // where the ground slopes.
    fill({{x - halfWidth, topY},
          {x + halfWidth, topY},
          {x + bottomHalf, groundY + 4},
          {x - bottomHalf, groundY + 4}});
}

void TownPainter::rect(double x0, double y0, double x1, double y1) {
    fill({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

void TownPainter::disc(Pt c, double r) {
    cairo_new_path(cr());
    cairo_arc(cr(), c.x, c.y, r, 0, 2 * kPi);
    cairo_fill(cr());
}

void TownPainter::taperedLimb(const Polyline& pts, double w0, double w1) {
    // The full length is needed first, since the width shrinks with distance along the limb, not
    // with point index.
    double total = 0.0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        total += length(pts[i] - pts[i - 1]);
    }
    double run = 0.0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        Pt a = pts[i - 1];
        Pt b = pts[i];
        double seg = length(b - a);
        // w0 and w1 are full widths, hence the halving. The check on total avoids dividing by zero
        // when the points coincide.
        double ra = lerp(w0, w1, total > 0 ? run / total : 0.0) / 2.0;
        double rb = lerp(w0, w1, total > 0 ? (run + seg) / total : 1.0) / 2.0;
        Pt n = perpendicular(b - a);
        fill({a + n * ra, b + n * rb, b - n * rb, a - n * ra});
        // The disc fills the wedge left open between two quads at a bend. Point a needs one only
        // in the first segment; later it is the previous b.
        disc(b, rb);
        if (i == 1) {
            disc(a, ra);
        }
        run += seg;
    }
}

void TownPainter::house(double x0, double x1, double eaveY, double roofTop, Roof roof,
                        double ridge) {
    // The overhang is 8% of the width up to 75 pixels, then stays at 6: a 22 pixel lean-to gets
    // 1.76.
    const double overhang = std::min(6.0, (x1 - x0) * 0.08), lip = 3.0;
    Polyline top{{x0, eaveY + lip}, {x0 - overhang, eaveY + lip}, {x0 - overhang, eaveY}};
    const double mid = (x0 + x1) / 2;
    switch (roof) {
        case Roof::Gable:
            top.push_back({mid, roofTop});
            break;
        case Roof::Hip:
            top.push_back({mid - ridge / 2, roofTop});
            top.push_back({mid + ridge / 2, roofTop});
            break;
        case Roof::Shed:
            // A shed roof rises straight up at the left edge and slopes down to the right eave, so
            // its high side is the left.
            top.push_back({x0 - overhang, roofTop});
            break;
    }
    top.push_back({x1 + overhang, eaveY});
    top.push_back({x1 + overhang, eaveY + lip});
    top.push_back({x1, eaveY + lip});
    building(top);
}

bool TownPainter::checkedRect(double x0, double y0, double x1, double y1) {
    if (!keepOut_.clearBox(Box{x0, y0, x1, y1})) {
        return false;
    }
    rect(x0, y0, x1, y1);
    return true;
}

bool TownPainter::chimney(double x, double baseY, double topY, double width) {
    Box box{x - width / 2 - 1.2, topY, x + width / 2 + 1.2, baseY};
    if (!keepOut_.clearBox(box)) {
        return false;
    }
    // The stack starts 2.0 below topY and the cap is 2.2 deep; the 0.2 overlap prevents a seam.
    rect(x - width / 2, topY + 2.0, x + width / 2, baseY);
    rect(x - width / 2 - 1.2, topY, x + width / 2 + 1.2, topY + 2.2);
    return true;
}

bool TownPainter::antenna(double x, double baseY, double topY, double span) {
    Box box{x - span / 2 - 1, topY, x + span / 2 + 1, baseY};
    if (!keepOut_.clearBox(box)) {
        return false;
    }
    rect(x - 0.7, topY, x + 0.7, baseY);
    // Two booms of a television antenna with their elements.
    for (int k = 0; k < 2; ++k) {
        double y = topY + 3.0 + k * 7.0;
        // The lower boom is shorter: a span of 16 gives half lengths of 8 and 5.6.
        double half = span / 2 - k * span * 0.15;
        rect(x - half, y, x + half, y + 1.2);
        for (int e = 0; e < 5; ++e) {
            double ex = x - half + (2 * half) * e / 4.0;
            rect(ex - 0.5, y - 2.0, ex + 0.5, y + 3.2);
        }
    }
    return true;
}

bool TownPainter::streetLamp(double x, double groundY, double height, bool facingRight) {
    double dir = facingRight ? 1.0 : -1.0;
    double top = groundY - height;
    // min and max keep the box's corners in order for a lamp facing either way.
    Box box{std::min(x, x + dir * 16) - 3, top - 3, std::max(x, x + dir * 16) + 3, groundY};
    if (!keepOut_.clearBox(box)) {
        return false;
    }
    fill({{x - 1.0, top + 2}, {x + 1.0, top + 2}, {x + 1.6, groundY}, {x - 1.6, groundY}});
    rect(x - 2.6, groundY - 6, x + 2.6, groundY);  // foot
    // Curved arm and the lamp head hanging from its end.
    cairo_new_path(cr());
    // The arm starts inside the post, whose top is at top + 2, so the two join.
    cairo_move_to(cr(), x, top + 3);
    cairo_curve_to(cr(), x, top - 2, x + dir * 8, top - 3, x + dir * 13, top + 1);
    cairo_set_line_width(cr(), 1.6);
    cairo_stroke(cr());
    double hx = x + dir * 13;
    fill({{hx - 4.5, top + 6}, {hx + 4.5, top + 6}, {hx + 1.6, top + 1}, {hx - 1.6, top + 1}});
    disc({hx, top + 6.5}, 1.6);
    return true;
}

bool TownPainter::spruce(double x, double groundY, double height, double halfWidth, Rng& rng) {
    Box box{x - halfWidth - 2, groundY - height - 2, x + halfWidth + 2, groundY};
    // A rejected tree returns before using rng, so later trees sharing that generator then get
    // different shapes.
    if (!keepOut_.clearBox(box)) {
        return false;
    }
    rect(x - 1.5, groundY - height * 0.2, x + 1.5, groundY);
    // Tiers of drooping branches, widest at the bottom, with a ragged edge.
    const int tiers = std::max(5, static_cast<int>(height / 9));
    Polyline left, right;
    for (int i = 0; i <= tiers; ++i) {
        double t = static_cast<double>(i) / tiers;  // 0 at the tip
        double y = groundY - height + t * height * 0.88;
        double w = halfWidth * (0.08 + 0.92 * std::pow(t, 0.95));
        double jag = rng.range(0.7, 1.1);
        // Each tier adds a low outer tip and a higher inner notch at 45% of the width, which makes
        // the saw-tooth edge.
        left.push_back({x - w * jag, y + 2.5});
        left.push_back({x - w * 0.45, y + 0.5});
        right.push_back({x + w * rng.range(0.7, 1.1), y + 2.5});
        right.push_back({x + w * 0.45, y + 0.5});
    }
    Polyline outline{{x, groundY - height}};
    // Index 0, the outer tip of the top tier, is skipped on both sides so the tree ends in a
    // point. The right side runs down and the left back up, keeping the ring in order.
    for (std::size_t i = 1; i < right.size(); ++i) {
        outline.push_back(right[i]);
    }
    outline.push_back({x, groundY - height * 0.1});
    for (std::size_t i = left.size(); i-- > 1;) {
        outline.push_back(left[i]);
    }
    fill(outline);
    return true;
}

bool TownPainter::picketFence(double x0, double x1, double groundY, double height, double spacing) {
    Box box{x0 - 1, groundY - height - 2, x1 + 1, groundY};
    if (!keepOut_.clearBox(box)) {
        return false;
    }
    rect(x0, groundY - height * 0.75, x1, groundY - height * 0.75 + 1.5);
    rect(x0, groundY - height * 0.3, x1, groundY - height * 0.3 + 1.5);
    // `spacing` must be positive or the loop never ends. From -100 to -72 at 5, pickets stand at
    // -99 to -74.
    for (double x = x0 + 1; x <= x1 - 1; x += spacing) {
        fill({{x - 1.1, groundY},
              {x - 1.1, groundY - height + 1.8},
              {x, groundY - height},
              {x + 1.1, groundY - height + 1.8},
              {x + 1.1, groundY}});
    }
    return true;
}

bool TownPainter::railFence(double x0, double x1, double groundY, double height,
                            double postSpacing) {
    Box box{x0 - 2, groundY - height - 2, x1 + 2, groundY};
    if (!keepOut_.clearBox(box)) {
        return false;
    }
    // The 0.01 keeps rounding in the repeated additions from losing the post at x1: -1010 to -790
    // at 22 gives 11 posts.
    for (double x = x0; x <= x1 + 0.01; x += postSpacing) {
        rect(x - 1.3, groundY - height, x + 1.3, groundY);
    }
    rect(x0, groundY - height + 2, x1, groundY - height + 3.6);
    rect(x0, groundY - height * 0.5, x1, groundY - height * 0.5 + 1.6);
    return true;
}

void TownPainter::ground(double x0, double x1, const std::function<double(double)>& y) {
    Polyline top;
    for (double x = x0; x < x1; x += 4.0) {
        top.push_back({x, y(x)});
    }
    // The loop stops short of x1, so this adds the exact right edge once, even when the width is
    // no multiple of 4.
    top.push_back({x1, y(x1)});
    building(top);
}
