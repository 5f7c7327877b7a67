#include "Crosshairs.h"

#include <cmath>
#include <functional>
#include <vector>

#include "Canvas.h"
#include "Geometry.h"
#include "Palette.h"

using namespace palette;

namespace {

// The dark line hugs each stroke by 1.2 pixels a side; the light rim adds 0.8 pixels beyond
// it, so on a light background the dark line is never more than two pixels from the mark's edge.
constexpr double kDarkExtra = 2.4;
constexpr double kRimExtra = 4.0;
const Color kDarkLine = rgb(16, 8, 8);
const Color kLightRim = rgb(255, 255, 255, 0.9);

// One stroke of a mark: its path, its colour and its width. Dots are zero-length strokes with
// round caps.
struct Stroke {
    std::function<void(cairo_t*)> path;
    Color colour;
    double width;
};

Stroke dot(double x, double y, double radius, Color colour) {
    return {[x, y](cairo_t* cr) {
                cairo_move_to(cr, x, y);
                cairo_close_path(cr);
            },
            colour, 2.0 * radius};
}

Stroke segment(Pt from, Pt to, double width, Color colour) {
    return {[from, to](cairo_t* cr) {
                cairo_move_to(cr, from.x, from.y);
                cairo_line_to(cr, to.x, to.y);
            },
            colour, width};
}

Stroke arc(Pt centre, double radius, double from, double to, double width, Color colour) {
    return {[=](cairo_t* cr) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, centre.x, centre.y, radius, from, to);
            },
            colour, width};
}

Pt polar(Pt centre, double radius, double angle) {
    return {centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius};
}

// Draws a mark inside its cell in three passes over all its strokes: the light rim, the dark line,
// the colours. Each pass covers the whole mark, so no rim cuts across a stroke drawn earlier.
void mark(cairo_t* cr, double x, double y, double w, double h, const std::vector<Stroke>& strokes) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int pass = 0; pass < 3; ++pass) {
        for (const Stroke& s : strokes) {
            cairo_new_path(cr);
            s.path(cr);
            const double extra = pass == 0 ? kRimExtra : pass == 1 ? kDarkExtra : 0.0;
            setColor(cr, pass == 0 ? kLightRim : pass == 1 ? kDarkLine : s.colour);
            cairo_set_line_width(cr, s.width + extra);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

}  // namespace

Image paintCrosshairs() {
    Canvas c(128, 64);
    cairo_t* cr = c.cr();
    const Color yellow = rgb(255, 214, 40), violet = rgb(200, 150, 255);

    // Dot (0, 0, 8, 8): a red dot with a white glint.
    mark(cr, 0, 0, 8, 8, {dot(4, 4, 1.7, kRed)});
    cairo_arc(cr, 3.5, 3.5, 0.6, 0, 2 * kPi);
    fillWith(cr, kWhite);

    // Ring (9, 0, 34, 34): a red ring with four white ticks and a centre dot.
    const Pt ring{26, 17};
    std::vector<Stroke> ringMark = {arc(ring, 11.5, 0, 2 * kPi, 2.2, kRed)};
    for (int k = 0; k < 4; ++k) {
        const double a = k * kPi / 2;
        ringMark.push_back(segment(polar(ring, 6.0, a), polar(ring, 13.0, a), 1.6, kWhite));
    }
    ringMark.push_back(dot(ring.x, ring.y, 1.4, kRed));
    mark(cr, 9, 0, 34, 34, ringMark);

    // Nuke sight (44, 0, 34, 34): a broken ring with a trefoil of marks.
    const Pt nuke{61, 17};
    std::vector<Stroke> nukeMark;
    for (int k = 0; k < 3; ++k) {
        const double a = -kPi / 2 + k * 2 * kPi / 3;
        nukeMark.push_back(arc(nuke, 12.5, a - 0.7, a + 0.7, 2.4, yellow));
        nukeMark.push_back(segment(polar(nuke, 4.5, a), polar(nuke, 9.0, a), 2.0, kRed));
    }
    nukeMark.push_back(dot(nuke.x, nuke.y, 1.6, kRed));
    mark(cr, 44, 0, 34, 34, nukeMark);

    // Particle sight (80, 0, 32, 32): a diamond inside a dotted circle.
    const Pt particle{96, 16};
    std::vector<Stroke> particleMark;
    for (int k = 0; k < 8; ++k) {
        const double a = k * kPi / 4;
        particleMark.push_back(arc(particle, 12.0, a, a + 0.42, 1.8, violet));
    }
    particleMark.push_back({[](cairo_t* cr) {
                                cairo_move_to(cr, 96, 11.5);
                                cairo_line_to(cr, 100.5, 16);
                                cairo_line_to(cr, 96, 20.5);
                                cairo_line_to(cr, 91.5, 16);
                                cairo_close_path(cr);
                            },
                            kWhite, 1.5});
    particleMark.push_back(dot(particle.x, particle.y, 1.5, kRed));
    mark(cr, 80, 0, 32, 32, particleMark);

    // Bow sight (0, 35, 16, 16): a bold red cross with a gap and a white centre.
    const Pt bow{8, 43};
    std::vector<Stroke> bowMark;
    for (int k = 0; k < 4; ++k) {
        const double a = k * kPi / 2;
        bowMark.push_back(segment(polar(bow, 2.6, a), polar(bow, 4.6, a), 2.0, kRed));
    }
    bowMark.push_back(dot(bow.x, bow.y, 0.9, kWhite));
    mark(cr, 0, 35, 16, 16, bowMark);
    return c.toImage();
}
