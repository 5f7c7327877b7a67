/*
 * Draws the projectile sprites as vector shapes with cairo, each painter building its own canvas
 * and returning it as an image. Shapes are laid down from back to front, so later ones hide the
 * joints and inner ends of earlier ones. The small path helpers leave a path on the context, and a
 * fill helper then paints it. Coordinates are picture units with y pointing down, and the cells of
 * a sheet are reached by translating or clipping.
 */
#include "Props.h"

#include <cmath>

#include "Canvas.h"
#include "Geometry.h"

namespace {

const Color kOutline = rgb(24, 18, 16);

// Adds an ellipse by scaling a unit circle. The scale is undone before anything is stroked, so the
// outline keeps an even width instead of being stretched with the shape. The new sub-path stops
// cairo from joining the ellipse to an earlier point. Both radii must be nonzero, as a zero scale
// puts the context into an error state.
void ellipsePath(cairo_t* cr, Pt c, double rx, double ry, double angle = 0.0) {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

// Paints the current path and uses it up, because only the fill preserves it. The stroke is
// centred on the edge, so half the width lies outside: a width of 1.2 adds 0.6 all round.
void fillAndOutline(cairo_t* cr, Color fill, double width = 1.2) {
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A spiky tuft-edged blob: fur standing on end around an ellipse.
void furBlob(cairo_t* cr, Pt c, double rx, double ry, int spikes, double spike) {
    // Points alternate between the ellipse and tips pushed out by the fraction spike. The cat's
    // body, with 14 spikes and 0.16, gets 29 points, the last falling on the first, and tips at 14
    // * 1.16 = 16.24. Any unfinished path is dropped, and the new one is left for the caller to
    // paint.
    cairo_new_path(cr);
    for (int i = 0; i <= spikes * 2; ++i) {
        double a = i * kPi / spikes;
        double r = (i % 2 == 0) ? 1.0 : 1.0 + spike;
        Pt p{c.x + std::cos(a) * rx * r, c.y + std::sin(a) * ry * r};
        if (i == 0) {
            cairo_move_to(cr, p.x, p.y);
        } else {
            cairo_line_to(cr, p.x, p.y);
        }
    }
    cairo_close_path(cr);
}

}  // namespace

Image paintCat() {
    Canvas c(128, 128);
    cairo_t* cr = c.cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const Color fur = rgb(78, 74, 84), light = rgb(150, 146, 156), pink = rgb(230, 130, 140);
    // Clips to the sprite's cell, so no stroke or fur tip can spill into the rest of the 128 x 128
    // sheet.
    cairo_rectangle(cr, 0, 0, 72, 70);
    cairo_clip(cr);

    // Tail straight up behind, bristling.
    cairo_move_to(cr, 44, 46);
    cairo_curve_to(cr, 60, 40, 66, 24, 62, 6);
    // The same path is stroked twice, dark and then narrower in the fur colour, which leaves a rim
    // of (8.5 - 6.0) / 2 = 1.25 on each side.
    cairo_set_line_width(cr, 8.5);
    setColor(cr, kOutline);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 6.0);
    setColor(cr, fur);
    cairo_stroke(cr);
    // Four legs flung out to the corners, paws spread.
    const Pt hips[4] = {{28, 36}, {44, 36}, {29, 48}, {43, 48}};
    const Pt paws[4] = {{7, 21}, {65, 21}, {8, 63}, {64, 63}};
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, hips[i].x, hips[i].y);
        cairo_line_to(cr, paws[i].x, paws[i].y);
        cairo_set_line_width(cr, 9.0);
        setColor(cr, kOutline);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 6.5);
        setColor(cr, fur);
        cairo_stroke(cr);
        ellipsePath(cr, paws[i], 4.6, 4.0);
        fillAndOutline(cr, light, 1.3);
        for (int k = -1; k <= 1; ++k) {
            // d points from hip to paw and side is its perpendicular. For the first paw d is about
            // (-0.81, -0.58), so the middle claw starts near (3.6, 18.6), 4.2 out from the paw's
            // centre, with its neighbours 2.2 to either side.
            Pt d = normalised(paws[i] - hips[i]);
            Pt side{-d.y, d.x};
            Pt claw = paws[i] + d * 4.2 + side * (k * 2.2);
            cairo_move_to(cr, claw.x, claw.y);
            cairo_line_to(cr, claw.x + d.x * 2.4, claw.y + d.y * 2.4);
            strokeWith(cr, rgb(245, 240, 230), 0.9);
        }
    }
    // Body with fur on end, lighter belly.
    furBlob(cr, {36, 44}, 14, 14, 14, 0.16);
    // All four hip points lie within 14 of the centre (36, 44), so painting the body after the
    // legs hides where they join.
    fillAndOutline(cr, fur, 1.4);
    ellipsePath(cr, {36, 47}, 7.5, 8.5);
    fillWith(cr, light);
    // Head: ears flat back, eyes wide, mouth open in a yowl.
    cairo_move_to(cr, 21, 20);
    cairo_line_to(cr, 15, 6);
    cairo_line_to(cr, 29, 13);
    cairo_close_path(cr);
    cairo_move_to(cr, 51, 20);
    cairo_line_to(cr, 57, 6);
    cairo_line_to(cr, 43, 13);
    cairo_close_path(cr);
    fillAndOutline(cr, fur, 1.3);
    cairo_move_to(cr, 20.5, 16);
    cairo_line_to(cr, 17.5, 9.5);
    cairo_line_to(cr, 25, 13.5);
    cairo_close_path(cr);
    cairo_move_to(cr, 51.5, 16);
    cairo_line_to(cr, 54.5, 9.5);
    cairo_line_to(cr, 47, 13.5);
    cairo_close_path(cr);
    fillWith(cr, pink);
    furBlob(cr, {36, 22}, 14, 12, 12, 0.1);
    fillAndOutline(cr, fur, 1.4);
    // s mirrors each eye about x = 36, giving centres at 29.8 and 42.2. The highlight's -1.4 is
    // not multiplied by s, so both glints sit on the same side, as from one light.
    for (double s : {-1.0, 1.0}) {
        ellipsePath(cr, {36 + s * 6.2, 19.5}, 4.6, 5.0);
        fillAndOutline(cr, rgb(250, 226, 80), 1.0);
        ellipsePath(cr, {36 + s * 6.2, 19.8}, 1.2, 3.6);
        fillWith(cr, rgb(10, 10, 10));
        cairo_arc(cr, 36 + s * 6.2 - 1.4, 17.8, 0.9, 0, 2 * kPi);
        fillWith(cr, rgb(255, 255, 255));
    }
    ellipsePath(cr, {36, 29.5}, 4.2, 3.6);
    fillAndOutline(cr, rgb(120, 30, 40), 1.0);
    cairo_move_to(cr, 33.6, 27.2);
    cairo_line_to(cr, 34.4, 29.4);
    cairo_move_to(cr, 38.4, 27.2);
    cairo_line_to(cr, 37.6, 29.4);
    strokeWith(cr, rgb(255, 255, 255), 0.9);
    cairo_move_to(cr, 34.5, 25.2);
    cairo_line_to(cr, 37.5, 25.2);
    cairo_line_to(cr, 36, 26.6);
    cairo_close_path(cr);
    fillWith(cr, pink);
    for (double s : {-1.0, 1.0}) {
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, 36 + s * 5.5, 26 + k * 1.5);
            cairo_line_to(cr, 36 + s * 17, 23 + k * 3.2);
        }
    }
    strokeWith(cr, rgb(235, 235, 240, 0.9), 0.6);
    return c.toImage();
}

Image paintArrows() {
    Canvas c(64, 64);
    cairo_t* cr = c.cr();
    const Color wood = rgb(150, 100, 52), steel = rgb(196, 200, 210), red = rgb(210, 40, 36);
    const Color white = rgb(245, 240, 230);
    // Seen from behind: four fletching vanes around the nock.
    cairo_save(cr);
    // The origin moves to the centre of the first 16 x 16 cell. The vane corners reach about 6.65
    // from it, inside the 8 available.
    cairo_translate(cr, 8, 8);
    for (int k = 0; k < 4; ++k) {
        cairo_save(cr);
        // Turns of 45, 135, 225 and 315 degrees; even k is red, so opposite vanes share a colour.
        cairo_rotate(cr, k * kPi / 2 + kPi / 4);
        cairo_move_to(cr, 0, -1.0);
        cairo_line_to(cr, 6.5, -1.4);
        cairo_line_to(cr, 6.5, 1.4);
        cairo_line_to(cr, 0, 1.0);
        cairo_close_path(cr);
        fillAndOutline(cr, k % 2 == 0 ? red : white, 0.7);
        cairo_restore(cr);
    }
    cairo_arc(cr, 0, 0, 2.3, 0, 2 * kPi);
    fillAndOutline(cr, wood, 0.8);
    cairo_restore(cr);
    // Turning: a short foreshortened arrow at an angle.
    cairo_save(cr);
    cairo_translate(cr, 24, 8);
    cairo_rotate(cr, -0.75);
    cairo_move_to(cr, -6.5, 0);
    cairo_line_to(cr, 3.5, 0);
    strokeWith(cr, wood, 1.6);
    cairo_move_to(cr, 3.0, -2.2);
    cairo_line_to(cr, 7.2, 0);
    cairo_line_to(cr, 3.0, 2.2);
    cairo_close_path(cr);
    fillAndOutline(cr, steel, 0.6);
    cairo_move_to(cr, -6.8, -0.6);
    cairo_line_to(cr, -3.2, -3.6);
    cairo_line_to(cr, -2.0, -0.6);
    cairo_close_path(cr);
    cairo_move_to(cr, -6.8, 0.6);
    cairo_line_to(cr, -3.2, 3.6);
    cairo_line_to(cr, -2.0, 0.6);
    cairo_close_path(cr);
    fillAndOutline(cr, red, 0.6);
    cairo_restore(cr);
    // The long arrow for carrying a crow: point at the top.
    cairo_rectangle(cr, 48, 0, 16, 64);
    // This clip is not undone, so it holds to the end of the function; anything for the left-hand
    // cells must be drawn before it.
    cairo_clip(cr);
    cairo_rectangle(cr, 55.1, 9, 1.8, 47);
    fillWith(cr, wood);
    cairo_move_to(cr, 56, 1.0);
    cairo_line_to(cr, 59.2, 11.5);
    cairo_line_to(cr, 56, 9.8);
    cairo_line_to(cr, 52.8, 11.5);
    cairo_close_path(cr);
    fillAndOutline(cr, steel, 0.7);
    for (double s : {-1.0, 1.0}) {
        cairo_move_to(cr, 56 + s * 0.8, 46);
        cairo_line_to(cr, 56 + s * 5.2, 52);
        cairo_line_to(cr, 56 + s * 5.2, 61);
        cairo_line_to(cr, 56 + s * 0.8, 58);
        cairo_close_path(cr);
        fillAndOutline(cr, s < 0 ? red : white, 0.7);
    }
    cairo_rectangle(cr, 54.8, 59, 2.4, 4);
    fillWith(cr, rgb(60, 40, 24));
    return c.toImage();
}

Image paintRocket() {
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    // Flame glow behind everything.
    cairo_pattern_t* g = cairo_pattern_create_radial(16, 16, 0, 16, 16, 15);
    // The last stop has zero alpha at radius 15, the same radius as the disc, so the glow fades
    // out without a visible edge.
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 0.75, 0.2, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.35, 0.05, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 16, 16, 15, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Four fins in a cross, the round body, the nozzle with the flame in it.
    for (int k = 0; k < 4; ++k) {
        cairo_save(cr);
        cairo_translate(cr, 16, 16);
        cairo_rotate(cr, k * kPi / 2 + kPi / 4);
        cairo_move_to(cr, 5, -1.4);
        cairo_line_to(cr, 13, -1.0);
        cairo_line_to(cr, 13, 1.0);
        cairo_line_to(cr, 5, 1.4);
        cairo_close_path(cr);
        fillAndOutline(cr, rgb(180, 40, 34), 0.8);
        cairo_restore(cr);
    }
    cairo_pattern_t* body = cairo_pattern_create_radial(14, 14, 1, 16, 16, 7.5);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.92, 0.93, 0.95);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.45, 0.47, 0.52);
    cairo_arc(cr, 16, 16, 7.0, 0, 2 * kPi);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_arc(cr, 16, 16, 3.8, 0, 2 * kPi);
    fillAndOutline(cr, rgb(60, 60, 66), 0.8);
    cairo_arc(cr, 16, 16, 2.4, 0, 2 * kPi);
    fillWith(cr, rgb(255, 230, 120));
    return c.toImage();
}

Image paintNuclearMissile() {
    Canvas c(16, 64);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 14, 58);
    cairo_clip(cr);
    const Color olive = rgb(104, 114, 70);
    // Tail fins at the top.
    cairo_move_to(cr, 3.0, 13);
    cairo_line_to(cr, 0.6, 2.5);
    cairo_line_to(cr, 0.6, 0.6);
    cairo_line_to(cr, 13.4, 0.6);
    cairo_line_to(cr, 13.4, 2.5);
    cairo_line_to(cr, 11.0, 13);
    cairo_close_path(cr);
    fillAndOutline(cr, rgb(70, 76, 48), 0.8);
    // The body: a shaded cylinder ending in a rounded nose at the bottom.
    cairo_pattern_t* g = cairo_pattern_create_linear(2, 0, 12, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.30, 0.33, 0.20);
    cairo_pattern_add_color_stop_rgb(g, 0.35, 0.62, 0.67, 0.44);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.26, 0.28, 0.17);
    cairo_move_to(cr, 2.2, 8);
    cairo_line_to(cr, 11.8, 8);
    cairo_line_to(cr, 11.8, 44);
    // The nose ends at y 57.2; half of the 0.9 outline brings it to 57.65, just inside the clip at
    // 58.
    cairo_curve_to(cr, 11.8, 51, 9.0, 56.5, 7.0, 57.2);
    cairo_curve_to(cr, 5.0, 56.5, 2.2, 51, 2.2, 44);
    cairo_close_path(cr);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    // A yellow warning band with a black trefoil.
    cairo_rectangle(cr, 2.6, 24, 8.8, 9);
    fillWith(cr, rgb(240, 200, 40));
    for (int k = 0; k < 3; ++k) {
        double a = -kPi / 2 + k * 2 * kPi / 3;
        // Blades point at -90, 30 and 150 degrees and span 1 radian each, about 57 degrees.
        // Starting from the centre and closing the path makes each one a wedge; all three are
        // filled together.
        cairo_move_to(cr, 7, 28.5);
        cairo_arc(cr, 7, 28.5, 3.6, a - 0.5, a + 0.5);
        cairo_close_path(cr);
    }
    fillWith(cr, rgb(20, 20, 20));
    cairo_arc(cr, 7, 28.5, 0.9, 0, 2 * kPi);
    fillWith(cr, rgb(20, 20, 20));
    cairo_rectangle(cr, 2.4, 40, 9.2, 1.2);
    fillWith(cr, olive);
    return c.toImage();
}
