#include "Crows.h"

#include <cmath>

#include "Canvas.h"
#include "Geometry.h"

namespace {

constexpr Color kInk = rgb(8, 8, 12);
constexpr Color kSheen = rgb(40, 44, 62);

// How a perched crow holds itself, in a 16 x 32 cell facing left with the feet on the bottom
// edge; the pose is mirrored for a crow facing right. The body is an ellipse along an axis that
// leans forward from the vertical; head, tail and legs hang on that axis.
struct Perched {
    double lean = 0.42;  // radians the body axis leans forward from the vertical
    double bodyL = 7.8;  // half length and half width of the body
    double bodyW = 4.3;
    Pt headShift{0.0, 0.0};  // moves the head from its place at the top of the neck
    double headR = 2.9;
    double beakAngle = 0.25;  // below straight ahead, radians
    double beakOpen = 0.0;    // gape in radians
    bool lookBack = false;    // head turned to look behind
    double tailAngle = 0.32;  // radians the tail points back from straight down
    double wingOpen = 0.0;    // 0 folded, 1 half open
    bool mirrored = false;
    bool eye = true;  // a tiny glint that shows where the crow looks
};

void ellipse(cairo_t* cr, Pt c, double rx, double ry, double angle) {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

// Draws one perched crow into the cell whose top-left corner is (ox, oy), w wide.
void perchedCrow(cairo_t* cr, double ox, double oy, double w, const Perched& p, Color ink,
                 Color sheen) {
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    if (p.mirrored) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    const double shift = (w - 16.0) / 2.0;
    const Pt body{10.0 + shift, 31.0 - 3.4 - p.bodyL * std::cos(p.lean) - 0.6};
    const Pt up{-std::sin(p.lean), -std::cos(p.lean)};  // along the body towards the head
    const Pt front{up.y, -up.x};                        // towards the breast
    const double bodyAngle = std::atan2(up.y, up.x) + kPi / 2;

    // Legs and toes.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double legTop = body.y + p.bodyL * 0.55;
    const double legX = body.x - 1.2;
    cairo_move_to(cr, legX - 0.4, legTop);
    cairo_line_to(cr, legX - 0.9, 30.9);
    cairo_move_to(cr, legX + 1.1, legTop);
    cairo_line_to(cr, legX + 1.0, 30.9);
    strokeWith(cr, ink, 1.35);
    cairo_move_to(cr, legX - 3.2, 31.35);
    cairo_line_to(cr, legX + 2.4, 31.35);
    strokeWith(cr, ink, 1.1);

    // Tail from the rump, narrowing to a blunt end.
    Pt tailRoot = body - up * (p.bodyL * 0.8);
    Pt tailDir{std::sin(p.tailAngle), std::cos(p.tailAngle)};
    Pt tailSide{-tailDir.y, tailDir.x};
    Pt tailEnd = tailRoot + tailDir * 6.2;
    polygon(cr, {tailRoot + tailSide * 1.6, tailEnd + tailSide * 1.0, tailEnd - tailSide * 1.0,
                 tailRoot - tailSide * 1.9});
    fillWith(cr, ink);

    // Body, neck, head.
    ellipse(cr, body, p.bodyW, p.bodyL, bodyAngle);
    Pt neck = body + up * (p.bodyL * 0.85) + front * 0.4;
    Pt head = body + up * (p.bodyL + 2.2) + front * 0.9 + p.headShift;
    ellipse(cr, neck, 2.9, 3.3, bodyAngle);
    ellipse(cr, head, p.headR * 1.05, p.headR * 0.92, 0);
    fillWith(cr, ink);

    // A strong beak: deep at the root, tapering to a point, open when the crow caws.
    double a = p.lookBack ? -p.beakAngle : kPi + p.beakAngle;
    double side = p.lookBack ? -1.0 : 1.0;
    Pt dir{std::cos(a), std::sin(a)};
    Pt down{-dir.y * side, dir.x * side};
    Pt root = head + dir * (p.headR * 0.75);
    Pt tip = root + dir * 3.5 + down * 0.3;
    polygon(cr, {root - down * 1.3, root + dir * 1.6 - down * 0.9, tip, root + down * 1.0});
    fillWith(cr, ink);
    if (p.beakOpen > 0.0) {
        Pt lowerDir{std::cos(a + side * p.beakOpen), std::sin(a + side * p.beakOpen)};
        polygon(cr, {root + down * 0.4, root + lowerDir * 2.6 + down * 0.3, root + down * 1.2});
        fillWith(cr, ink);
    }

    if (p.wingOpen > 0.0) {
        // Both wings held out and drooping, as a crow dries them.
        for (double s : {-1.0, 1.0}) {
            Pt shoulder{body.x + s * 1.5, body.y - 5.5};
            Pt elbow{body.x + s * (3.0 + 3.0 * p.wingOpen), body.y - 6.8};
            Pt tip2{body.x + s * (4.0 + 6.0 * p.wingOpen), body.y + 6.0};
            polygon(cr, {shoulder,
                         elbow,
                         {tip2.x + s * 0.4, body.y - 2.0},
                         tip2,
                         {tip2.x - s * 1.1, tip2.y - 1.2},
                         {tip2.x - s * 1.6, tip2.y + 0.8},
                         {tip2.x - s * 2.7, tip2.y - 0.6},
                         {tip2.x - s * 3.3, tip2.y + 1.0},
                         {body.x + s * 1.0, body.y + 4.5}});
            fillWith(cr, ink);
        }
    } else {
        // The folded wing's edge catches a little light along the back.
        Pt w0 = body + up * (p.bodyL * 0.55) - front * 1.2;
        Pt w1 = body - up * (p.bodyL * 0.95) - front * 0.4;
        cairo_move_to(cr, w0.x, w0.y);
        cairo_curve_to(cr, w0.x - front.x * 2.4, w0.y - front.y * 2.4, w1.x - front.x * 1.6,
                       w1.y - front.y * 1.6, w1.x, w1.y);
        strokeWith(cr, sheen, 0.6);
    }
    if (p.eye) {
        Pt eye = head + Pt{p.lookBack ? 1.0 : -1.0, -0.55};
        cairo_arc(cr, eye.x, eye.y, 0.42, 0, 2 * kPi);
        fillWith(cr, rgb(64, 68, 86));
    }
    cairo_restore(cr);
}

Perched poseFor(int f) {
    Perched p;
    switch (f) {
        case 0:
            break;
        case 1:
            p.mirrored = true;
            break;
        case 2:  // looking back over its shoulder
            p.lookBack = true;
            p.headShift = {1.6, 0.2};
            break;
        case 3:  // preening: head down at the breast
            p.headShift = {0.6, 3.6};
            p.beakAngle = 1.2;
            break;
        case 4:  // hunched against the cold
            p.bodyW = 5.0;
            p.bodyL = 7.2;
            p.lean = 0.3;
            p.headShift = {0.6, 2.2};
            p.headR = 3.0;
            p.tailAngle = 0.42;
            break;
        case 5:  // cawing, head raised and beak open
            p.headShift = {0.2, -1.4};
            p.beakAngle = -0.3;
            p.beakOpen = 0.5;
            p.lean = 0.3;
            break;
        case 6:  // peering down
            p.headShift = {-0.4, 1.4};
            p.beakAngle = 0.8;
            p.lean = 0.55;
            break;
        case 7:  // leaning forward, ready to take off
            p.lean = 0.72;
            p.headShift = {-0.2, 0.4};
            p.beakAngle = 0.05;
            p.tailAngle = 0.62;
            break;
        case 8:
            p = poseFor(4);
            p.mirrored = true;
            break;
        case 9:
            p = poseFor(5);
            p.mirrored = true;
            break;
        case 10:
            p = poseFor(6);
            p.mirrored = true;
            break;
        case 11:
            p = poseFor(2);
            p.mirrored = true;
            break;
        case 12:  // wings half open
            p.wingOpen = 1.0;
            p.lean = 0.3;
            break;
    }
    return p;
}

// A flying crow seen from the side, facing left, in a 38 x 56 cell; wing 0 up, 1 level, 2 down.
void sideFlyer(cairo_t* cr, double ox, int wing) {
    cairo_save(cr);
    cairo_translate(cr, ox, 0);
    const double by = 28.0;
    // Tail fan behind the body.
    polygon(cr,
            {{25, by - 1.5}, {35.5, by - 3.8}, {36.5, by + 1.0}, {35.0, by + 4.2}, {25, by + 2.0}});
    fillWith(cr, kInk);
    ellipse(cr, {19.5, by}, 9.2, 3.9, -0.05);
    ellipse(cr, {9.6, by - 1.6}, 3.6, 3.3, 0);
    ellipse(cr, {13.0, by - 0.6}, 3.6, 3.2, 0);
    fillWith(cr, kInk);
    polygon(cr, {{6.6, by - 2.9}, {1.6, by - 1.0}, {6.6, by + 0.2}});
    fillWith(cr, kInk);
    // A broad wing from the shoulder: leading edge to the tip, fingered primaries, then the
    // trailing edge of the secondaries back to the body.
    const Pt shoulder{16.5, by - 2.0};
    double angle = wing == 0 ? -1.35 : (wing == 1 ? -0.32 : 1.2);
    double len = wing == 1 ? 16.0 : 23.0;
    Pt dir{std::cos(angle), std::sin(angle)};
    Pt back{-dir.y, dir.x};
    if (back.x < 0 || (wing == 1 && back.y < 0)) {
        back = back * -1.0;
    }
    Pt tip = shoulder + dir * len;
    Pt lead = shoulder - back * 2.0;
    cairo_move_to(cr, lead.x, lead.y);
    Pt c1 = lead + dir * (len * 0.45) - back * 1.4;
    cairo_curve_to(cr, c1.x, c1.y, tip.x - dir.x * 4 - back.x, tip.y - dir.y * 4 - back.y, tip.x,
                   tip.y);
    for (int k = 1; k <= 4; ++k) {
        Pt notch = tip + back * (k * 2.1 - 0.6) - dir * (k * 1.2 + 2.2);
        Pt finger = tip + back * (k * 2.1) - dir * (k * 1.2);
        cairo_line_to(cr, notch.x, notch.y);
        cairo_line_to(cr, finger.x, finger.y);
    }
    Pt trail = shoulder + dir * (len * 0.42) + back * 9.0;
    Pt root = shoulder + back * 6.5;
    cairo_curve_to(cr, trail.x + dir.x * 3, trail.y + dir.y * 3, trail.x, trail.y, root.x, root.y);
    cairo_close_path(cr);
    fillWith(cr, kInk);
    cairo_restore(cr);
}

// A flying crow seen from above, head up, in a 58 x 38 cell.
void topFlyer(cairo_t* cr, double ox, double oy, int wing) {
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    const double cx = 29.0;
    polygon(cr, {{cx - 2.5, 27}, {cx - 5.0, 36.5}, {cx, 37.5}, {cx + 5.0, 36.5}, {cx + 2.5, 27}});
    fillWith(cr, kInk);
    ellipse(cr, {cx, 19}, 3.9, 9.5, 0);
    ellipse(cr, {cx, 8.2}, 3.2, 3.6, 0);
    fillWith(cr, kInk);
    polygon(cr, {{cx - 1.4, 5.8}, {cx, 1.2}, {cx + 1.4, 5.8}});
    fillWith(cr, kInk);
    double span = wing == 1 ? 27.0 : 21.0;
    double tipY = wing == 0 ? 5.0 : (wing == 1 ? 15.0 : 30.0);
    for (double s : {-1.0, 1.0}) {
        Pt root{cx + s * 2.5, 15.5};
        Pt tip{cx + s * span, tipY};
        cairo_move_to(cr, root.x, root.y - 2.0);
        cairo_curve_to(cr, cx + s * span * 0.45, 11.5 + (tipY - 15) * 0.3, tip.x - s * 4, tipY - 1,
                       tip.x, tip.y);
        for (int k = 1; k <= 4; ++k) {
            double fx = tip.x - s * k * 2.6;
            double fy = tip.y + 2.4 + k * 1.2 + (wing == 2 ? -k * 0.6 : 0.0);
            cairo_line_to(cr, fx + s * 0.8, fy);
            cairo_line_to(cr, fx, fy - 1.6);
        }
        cairo_curve_to(cr, cx + s * span * 0.55, 22.0 + (tipY - 15) * 0.2, cx + s * 6, 23.0, root.x,
                       24.0);
        cairo_close_path(cr);
        fillWith(cr, kInk);
    }
    cairo_restore(cr);
}

// A limp falling crow, head down, wings trailing up, in a 32 x 56 cell.
void faller(cairo_t* cr, double ox, int frame) {
    cairo_save(cr);
    cairo_translate(cr, ox, 0);
    const double cx = 16.0;
    const double tilt = frame == 0 ? 0.12 : -0.14;
    ellipse(cr, {cx, 30}, 5.0, 10.0, tilt);
    ellipse(cr, {cx - tilt * 10, 42.5}, 3.2, 3.6, 0);
    ellipse(cr, {cx - tilt * 14, 45.0}, 3.4, 3.3, 0);
    fillWith(cr, kInk);
    const double hx = cx - tilt * 14;
    polygon(cr, {{hx - 1.5, 47.5}, {hx - 0.2 - tilt * 8, 54.0}, {hx + 1.5, 47.5}});
    fillWith(cr, kInk);
    // Tail fanned out above the body, with a ragged end.
    const double tx = cx + tilt * 12;
    polygon(cr, {{tx - 2.6, 21},
                 {tx - 5.5, 9.5},
                 {tx - 3.5, 10.4},
                 {tx - 1.8, 8.6},
                 {tx, 9.8},
                 {tx + 1.8, 8.6},
                 {tx + 3.5, 10.4},
                 {tx + 5.5, 9.5},
                 {tx + 2.6, 21}});
    fillWith(cr, kInk);
    // Legs sticking out from under the tail.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - 2.0, 22.5);
    cairo_line_to(cr, cx - 6.0, 17.0);
    cairo_line_to(cr, cx - 8.0, 17.4);
    cairo_move_to(cr, cx + 2.0, 22.5);
    cairo_line_to(cr, cx + 5.5, 16.0);
    cairo_line_to(cr, cx + 7.5, 15.8);
    strokeWith(cr, kInk, 1.2);
    // Wings trailing up from the shoulders; one is spread further than the other.
    for (double s : {-1.0, 1.0}) {
        double reach = (frame == 0) == (s < 0) ? 1.0 : 0.7;
        Pt root{cx + s * 3.2, 37.5};
        Pt tip{cx + s * (4.0 + 10.5 * reach), 37.0 - 33.0 * reach};
        cairo_move_to(cr, root.x, root.y);
        cairo_curve_to(cr, cx + s * 10.0 * reach, 34.0, tip.x + s * 0.5, tip.y + 12.0, tip.x,
                       tip.y);
        for (int k = 1; k <= 4; ++k) {
            cairo_line_to(cr, tip.x - s * (k * 1.7 - 0.4), tip.y + k * 2.3 + 1.8);
            cairo_line_to(cr, tip.x - s * k * 1.7, tip.y + k * 2.3 - 0.4);
        }
        cairo_curve_to(cr, cx + s * 5.0, 18.0, cx + s * 3.5, 24.0, cx + s * 2.2, 27.0);
        cairo_close_path(cr);
        fillWith(cr, kInk);
    }
    cairo_restore(cr);
}

}  // namespace

Image paintSittingCrows() {
    Canvas c(64, 128);
    for (int f = 0; f < 13; ++f) {
        double w = f == 12 ? 22.0 : 16.0;
        cairo_t* cr = c.cr();
        cairo_save(cr);
        // Keep every pose inside its cell (a spare pixel at the sides and the top).
        cairo_rectangle(cr, (f % 4) * 16 + 1, (f / 4) * 32 + 1, w - 2, 31);
        cairo_clip(cr);
        perchedCrow(cr, (f % 4) * 16, (f / 4) * 32, w, poseFor(f), kInk, kSheen);
        cairo_restore(cr);
    }
    return c.toImage();
}

Image paintFlyingCrows() {
    Canvas c(128, 132);
    for (int f = 0; f < 3; ++f) {
        cairo_save(c.cr());
        cairo_rectangle(c.cr(), f * 38 + 1, 1, 36, 54);
        cairo_clip(c.cr());
        sideFlyer(c.cr(), f * 38, f);
        cairo_restore(c.cr());
        double ox = (f % 2) * 58, oy = 56 + (f / 2) * 38;
        cairo_save(c.cr());
        cairo_rectangle(c.cr(), ox + 1, oy + 1, 56, 36);
        cairo_clip(c.cr());
        topFlyer(c.cr(), ox, oy, f);
        cairo_restore(c.cr());
    }
    return c.toImage();
}

Image paintFallingCrows() {
    Canvas c(64, 56);
    for (int f = 0; f < 2; ++f) {
        cairo_save(c.cr());
        cairo_rectangle(c.cr(), f * 32 + 1, 1, 30, 54);
        cairo_clip(c.cr());
        faller(c.cr(), f * 32, f);
        cairo_restore(c.cr());
    }
    return c.toImage();
}

Image paintFeathers() {
    Canvas c(128, 48);
    cairo_t* cr = c.cr();
    // Half widths of the vane along the feather (t from the quill to the tip): narrow on the
    // leading edge, broad on the trailing one, with a small split in the broad side.
    auto shape = [](double t) {
        if (t < 0.12) {
            return 0.0;
        }
        double u = (t - 0.12) / 0.88;
        return std::pow(std::sin(kPi * std::pow(u, 0.7)), 0.6);
    };
    auto split = [](double t) { return 1.0 - 0.35 * std::exp(-std::pow((t - 0.58) / 0.03, 2)); };
    for (int f = 0; f < 12; ++f) {
        const double ox = (f % 4) * 32, oy = (f / 4) * 16;
        const double theta = f * kPi / 6.0;  // turn about the long axis
        const double face = std::cos(theta);
        const double curl = std::sin(theta);
        cairo_save(cr);
        cairo_rectangle(cr, ox + 1, oy + 1, 30, 14);
        cairo_clip(cr);
        cairo_translate(cr, ox, oy + 8);
        auto shaftY = [&](double t) { return -1.2 * t * face + 0.8 * curl * t * t; };
        const int n = 40;
        cairo_new_path(cr);
        for (int k = 0; k <= n; ++k) {
            double t = static_cast<double>(k) / n;
            double y = shaftY(t) - 3.0 * shape(t) * face - 1.3 * curl * shape(t);
            if (k == 0) {
                cairo_move_to(cr, 2.5 + 27.0 * t, y);
            } else {
                cairo_line_to(cr, 2.5 + 27.0 * t, y);
            }
        }
        for (int k = n; k >= 0; --k) {
            double t = static_cast<double>(k) / n;
            double y = shaftY(t) + 6.0 * shape(t) * split(t) * face - 1.3 * curl * shape(t);
            cairo_line_to(cr, 2.5 + 27.0 * t, y);
        }
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, -4, 0, 6);
        Color light = mix(rgb(34, 36, 52), rgb(84, 88, 112), 0.5 + 0.5 * face);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.07, 0.07, 0.1);
        cairo_pattern_add_color_stop_rgb(g, 1, light.r, light.g, light.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setColor(cr, rgb(8, 8, 12, 0.85));
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
        // The shaft, from the bare quill to the tip.
        cairo_move_to(cr, 1.5, shaftY(0));
        for (int k = 1; k <= 10; ++k) {
            double t = k / 10.0;
            cairo_line_to(cr, 2.5 + 27.0 * t, shaftY(t));
        }
        strokeWith(cr, rgb(120, 122, 138), 0.9);
        cairo_restore(cr);
    }
    return c.toImage();
}

void perchedCrowShape(cairo_t* cr, Pt feet, double height, bool facingRight, Color color) {
    cairo_save(cr);
    double k = height / 32.0;
    cairo_translate(cr, feet.x - 8.0 * k, feet.y - 32.0 * k);
    cairo_scale(cr, k, k);
    Perched p = poseFor(0);
    p.mirrored = facingRight;
    p.eye = false;
    perchedCrow(cr, 0, 0, 16, p, color, color);
    cairo_restore(cr);
}

namespace {

// A broad crow's wing from `shoulder` towards `angle`, with five fingered primaries at its tip;
// `back` (+1 or -1) says on which side of the wing its trailing edge lies.
void wingShape(cairo_t* cr, Pt shoulder, double angle, double length, double chord, double back) {
    const Pt d{std::cos(angle), std::sin(angle)};
    const Pt b = Pt{-d.y, d.x} * back;
    const Pt lead = shoulder - b * (chord * 0.15);
    const Pt tip = shoulder + d * length;
    cairo_move_to(cr, lead.x, lead.y);
    const Pt c1 = lead + d * (length * 0.5) - b * (chord * 0.12);
    const Pt c2 = tip - d * (length * 0.2) - b * (chord * 0.05);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, tip.x, tip.y);
    for (int k = 0; k < 5; ++k) {
        const double fan = (k - 1) * 0.13 * back;
        const Pt fd{std::cos(angle + fan), std::sin(angle + fan)};
        const Pt base = tip - d * (chord * (0.22 + 0.05 * k)) + b * (chord * 0.17 * k);
        const Pt end = base + fd * (chord * (0.42 - 0.03 * k));
        const Pt notch = base + b * (chord * 0.05);
        if (k > 0) {
            cairo_line_to(cr, base.x, base.y);
        }
        cairo_line_to(cr, end.x, end.y);
        cairo_line_to(cr, notch.x + fd.x * chord * 0.08, notch.y + fd.y * chord * 0.08);
    }
    const Pt trail = shoulder + d * (length * 0.45) + b * (chord * 0.95);
    const Pt root = shoulder + b * (chord * 0.75);
    cairo_curve_to(cr, trail.x + d.x * 4, trail.y + d.y * 4, trail.x - d.x * 6, trail.y - d.y * 6,
                   root.x, root.y);
    cairo_close_path(cr);
}

}  // namespace

void flyingCrowShape(cairo_t* cr, Pt centre, double span, double tilt) {
    cairo_save(cr);
    cairo_translate(cr, centre.x, centre.y);
    cairo_rotate(cr, tilt);
    const double k = span / 100.0;
    cairo_scale(cr, k, k);
    // The far wing, raised behind the body, then body, head, beak and a wedge of tail.
    wingShape(cr, {-4, -1}, -1.95, 36, 15, -1.0);
    cairo_fill(cr);
    ellipse(cr, {2, 3}, 19, 7.5, 0.04);
    ellipse(cr, {-13, 1}, 8, 7, 0);
    ellipse(cr, {-20, -0.5}, 7, 6.4, 0);
    cairo_fill(cr);
    polygon(cr, {{-24.5, -3.8}, {-30, -2.2}, {-37, 1.8}, {-30, 2.8}, {-24, 4.0}});
    polygon(cr, {{15, -1}, {35, -4.5}, {38, 1.5}, {36, 8.5}, {15, 7}});
    cairo_fill(cr);
    // The near wing, raised high over the back.
    wingShape(cr, {-2, 0}, -1.28, 44, 17, 1.0);
    cairo_fill(cr);
    cairo_restore(cr);
}
