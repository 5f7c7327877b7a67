/*
 * Draws ten weapon pictures as vector shapes on one cairo canvas, one per 64-unit row, and returns
 * the result as an image. paintWeapons walks a table of painter functions and moves the origin
 * before each call, so a painter works in row-local coordinates with y growing downward. A painter
 * builds a path and then hands it to a helper that fills or strokes it, so the context's current
 * path is state they share. Later shapes cover earlier ones, which makes the order of calls inside
 * a painter its stacking order.
 */
#include "Weapons.h"

#include <cmath>

#include "Canvas.h"
#include "Geometry.h"

namespace {

const Color kLine = rgb(18, 14, 14);
// Each pair runs from a lighter top to a darker bottom, so separate parts look lit from above.
const Color kMetalTop = rgb(120, 124, 136), kMetalBottom = rgb(44, 46, 54);
const Color kWoodTop = rgb(170, 104, 50), kWoodBottom = rgb(104, 58, 26);

// Fills the current path with a vertical gradient over [y0, y1] and outlines it.
void shade(cairo_t* cr, double y0, double y1, Color top, Color bottom, double line = 1.2) {
    // The gradient is placed by row coordinates, not by the path's own bounds, so y0 and y1 should
    // match the shape's real top and bottom.
    setVerticalGradient(cr, y0, top, y1, bottom);
    // Preserving keeps the path for the outline below; a plain fill would clear it and leave
    // nothing to stroke. The final stroke then empties the path for the next shape.
    cairo_fill_preserve(cr);
    setColor(cr, kLine);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void metalRect(cairo_t* cr, double x, double y, double w, double h, double r = 1.5) {
    // The radius is capped at half the shorter side so opposite corners cannot overlap: a bar 4
    // high allows at most 2, so the default 1.5 passes unchanged.
    roundedRect(cr, x, y, w, h, std::min(r, std::min(w, h) / 2));
    shade(cr, y, y + h, kMetalTop, kMetalBottom);
}

void woodPath(cairo_t* cr, double y0, double y1) {
    shade(cr, y0, y1, kWoodTop, kWoodBottom);
}

// Adds a closed outline to the current path without painting it. Several calls can therefore be
// gathered and painted by one shade, as the bow's feathers and the cat's ears are.
void poly(cairo_t* cr, std::initializer_list<Pt> pts) {
    bool first = true;
    for (Pt p : pts) {
        if (first) {
            cairo_move_to(cr, p.x, p.y);
        } else {
            cairo_line_to(cr, p.x, p.y);
        }
        first = false;
    }
    cairo_close_path(cr);
}

void bow(cairo_t* cr) {
    // A recurve bow standing diagonally with an arrow on the string.
    cairo_move_to(cr, 100, 56);
    cairo_curve_to(cr, 120, 46, 112, 20, 140, 30);
    cairo_curve_to(cr, 166, 40, 164, 12, 196, 8);
    // The same curve is stroked dark at width 6, then wood at width 4, which leaves a dark rim 1
    // unit wide on each side.
    cairo_set_line_width(cr, 6.0);
    setColor(cr, kLine);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 4.0);
    setColor(cr, kWoodTop);
    cairo_stroke(cr);
    // The string joins the two end points of the limb curve, so moving either end means changing
    // both.
    cairo_move_to(cr, 100, 56);
    cairo_line_to(cr, 196, 8);
    strokeWith(cr, rgb(235, 225, 200), 1.0);
    cairo_move_to(cr, 128, 54);
    cairo_line_to(cr, 176, 14);
    strokeWith(cr, kLine, 3.0);
    cairo_move_to(cr, 128, 54);
    cairo_line_to(cr, 176, 14);
    strokeWith(cr, kWoodTop, 1.6);
    poly(cr, {{172, 13}, {184, 6}, {178, 19}});
    shade(cr, 6, 19, rgb(220, 222, 230), rgb(120, 124, 136), 0.8);
    // Both feathers share the edge from (128, 54) to (136, 48) on the shaft and are painted
    // together with one gradient over y 44 to 58.
    poly(cr, {{128, 54}, {124, 50}, {134, 44}, {136, 48}});
    poly(cr, {{128, 54}, {132, 58}, {140, 50}, {136, 48}});
    shade(cr, 44, 58, rgb(236, 60, 50), rgb(150, 20, 20), 0.8);
}

void pistol(cairo_t* cr) {
    poly(cr, {{118, 34}, {136, 34}, {140, 38}, {134, 58}, {118, 58}, {124, 40}});
    woodPath(cr, 34, 58);
    metalRect(cr, 112, 18, 74, 14, 2.5);
    metalRect(cr, 180, 21, 10, 8, 1);
    cairo_move_to(cr, 138, 34);
    cairo_curve_to(cr, 140, 46, 152, 46, 152, 34);
    strokeWith(cr, kLine, 2.2);
    // The five slots are collected into one path and filled once; they stand 5 apart and are 1.2
    // wide, so the translucent colour never doubles up.
    for (int k = 0; k < 5; ++k) {
        cairo_rectangle(cr, 150 + k * 5, 20, 1.2, 8);
    }
    fillWith(cr, rgb(30, 30, 36, 0.6));
}

void rifle(cairo_t* cr) {
    poly(cr, {{74, 32}, {108, 30}, {124, 36}, {124, 42}, {104, 44}, {78, 52}, {74, 50}});
    woodPath(cr, 30, 52);
    poly(cr, {{124, 33}, {172, 33}, {172, 40}, {124, 42}});
    woodPath(cr, 33, 42);
    // Painted after both wooden pieces, this covers their meeting line at x 124.
    metalRect(cr, 118, 29, 26, 7, 1.5);
    metalRect(cr, 142, 30, 66, 4, 1.5);
    metalRect(cr, 122, 18, 40, 8, 3.5);
    // The two mounts span y 25 to 30, overlapping the scope's bottom edge at 26 and the metal
    // below it, so no gap shows.
    metalRect(cr, 130, 25, 4, 5, 0.5);
    metalRect(cr, 150, 25, 4, 5, 0.5);
    cairo_move_to(cr, 126, 40);
    cairo_curve_to(cr, 127, 48, 137, 48, 138, 40);
    strokeWith(cr, kLine, 1.8);
}

void shotgun(cairo_t* cr) {
    poly(cr, {{74, 34}, {106, 31}, {118, 36}, {118, 42}, {100, 44}, {78, 54}, {74, 52}});
    woodPath(cr, 31, 54);
    metalRect(cr, 114, 29, 24, 10, 2);
    // The barrels are stacked with a shared edge at y 32, where their outlines merge into a single
    // dividing line.
    metalRect(cr, 136, 27, 72, 5, 2);
    metalRect(cr, 136, 32, 72, 5, 2);
    // The grip starts at y 36, one unit above the lower barrel's bottom edge, and is painted later
    // so that it appears to wrap the barrel.
    roundedRect(cr, 148, 36, 30, 8, 3);
    woodPath(cr, 36, 44);
    for (int k = 0; k < 5; ++k) {
        cairo_rectangle(cr, 152 + k * 5, 37.5, 1.2, 5);
    }
    fillWith(cr, rgb(60, 30, 10, 0.7));
    cairo_move_to(cr, 118, 39);
    cairo_curve_to(cr, 119, 47, 129, 47, 130, 39);
    strokeWith(cr, kLine, 1.8);
}

void assaultRifle(cairo_t* cr) {
    poly(cr, {{76, 28}, {104, 28}, {104, 40}, {80, 48}, {76, 46}});
    shade(cr, 28, 48, rgb(70, 72, 80), rgb(30, 30, 36));
    metalRect(cr, 102, 24, 56, 14, 2);
    // The magazine and the grip after it start at y 37, just inside the body that ends at 38,
    // which hides the joint.
    poly(cr, {{128, 37}, {140, 37}, {146, 56}, {136, 58}});
    shade(cr, 37, 58, rgb(80, 82, 90), rgb(30, 30, 36));
    poly(cr, {{110, 37}, {120, 37}, {116, 52}, {108, 52}});
    shade(cr, 37, 52, rgb(70, 72, 80), rgb(30, 30, 36));
    roundedRect(cr, 156, 25, 34, 11, 2);
    shade(cr, 25, 36, rgb(96, 98, 108), rgb(40, 42, 48));
    metalRect(cr, 188, 28, 20, 4, 1);
    metalRect(cr, 118, 17, 26, 6, 1.5);
    for (int k = 0; k < 4; ++k) {
        cairo_rectangle(cr, 160 + k * 7, 27, 3, 7);
    }
    fillWith(cr, rgb(20, 20, 24, 0.7));
}

void catapult(cairo_t* cr) {
    // A wooden catapult on wheels, its arm cocked back, with a cat curled in the cup.
    poly(cr, {{96, 48}, {196, 48}, {196, 54}, {96, 54}});
    woodPath(cr, 48, 54);
    poly(cr, {{140, 48}, {150, 24}, {156, 24}, {150, 48}});
    woodPath(cr, 24, 48);
    cairo_move_to(cr, 110, 46);
    cairo_line_to(cr, 184, 16);
    cairo_set_line_width(cr, 6);
    setColor(cr, kLine);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, kWoodTop);
    cairo_stroke(cr);
    // Angles grow clockwise on screen because y points down, so this sweep from near 0 to near pi
    // is the lower half of the circle, an open bowl. The fill closes it, but the stroke leaves its
    // rim without an outline.
    cairo_arc(cr, 186, 14, 8, 0.1, kPi - 0.1);
    shade(cr, 14, 22, kWoodTop, kWoodBottom);
    // The cat: a round grey body with ears and a curled tail.
    cairo_arc(cr, 186, 11, 6.5, 0, 2 * kPi);
    shade(cr, 4, 18, rgb(130, 126, 136), rgb(70, 66, 76), 1.0);
    poly(cr, {{181, 6}, {180, 0.5}, {185, 4.5}});
    poly(cr, {{189, 4.5}, {193, 0.5}, {193, 6}});
    shade(cr, 0, 6, rgb(130, 126, 136), rgb(70, 66, 76), 1.0);
    // With no new sub-path between them, cairo links the two eyes by a line along y 10. It
    // encloses no area, so filling hides it, but stroking this path would show it.
    cairo_arc(cr, 184, 10, 1.1, 0, 2 * kPi);
    cairo_arc(cr, 189.5, 10, 1.1, 0, 2 * kPi);
    fillWith(cr, rgb(250, 220, 70));
    for (double x : {110.0, 180.0}) {
        // A wheel of radius 7 centred at y 55 ends at 62, and half of the 1.4 outline brings it to
        // 62.7, just inside the row's clip at 63.
        cairo_arc(cr, x, 55, 7, 0, 2 * kPi);
        shade(cr, 48, 62, kWoodTop, kWoodBottom, 1.4);
        cairo_arc(cr, x, 55, 2, 0, 2 * kPi);
        fillWith(cr, kLine);
    }
}

void minigun(cairo_t* cr) {
    for (int k = 0; k < 4; ++k) {
        // Barrels are 4 high at a pitch of 4.5, leaving half a unit between them; the last covers
        // y 33.5 to 37.5. The two clamps come afterwards so they cross over the barrels.
        metalRect(cr, 140, 20 + k * 4.5, 68, 4, 1.5);
    }
    metalRect(cr, 136, 17, 8, 24, 2);
    metalRect(cr, 190, 17, 6, 24, 2);
    roundedRect(cr, 96, 16, 42, 28, 6);
    shade(cr, 16, 44, rgb(110, 112, 122), rgb(40, 42, 48));
    metalRect(cr, 110, 43, 8, 14, 2);
    cairo_move_to(cr, 84, 24);
    cairo_curve_to(cr, 84, 10, 108, 8, 110, 16);
    strokeWith(cr, kLine, 3.5);
    roundedRect(cr, 74, 30, 24, 16, 3);
    shade(cr, 30, 46, rgb(190, 150, 40), rgb(110, 80, 20));
}

void rocketLauncher(cairo_t* cr) {
    roundedRect(cr, 78, 22, 118, 16, 4);
    shade(cr, 22, 38, rgb(110, 128, 80), rgb(52, 62, 36));
    // The end rings overlap the tube by 2 and 4 units and are painted over it, hiding its rounded
    // ends.
    metalRect(cr, 194, 20, 10, 20, 2);
    metalRect(cr, 72, 20, 10, 20, 2);
    poly(cr, {{204, 24}, {212, 30}, {204, 36}});
    shade(cr, 24, 36, rgb(230, 80, 60), rgb(140, 30, 20), 1.0);
    metalRect(cr, 126, 37, 8, 18, 2);
    metalRect(cr, 150, 37, 8, 14, 2);
    metalRect(cr, 132, 12, 22, 8, 2);
    cairo_rectangle(cr, 100, 26, 70, 3);
    fillWith(cr, rgb(255, 230, 120, 0.6));
}

void particleGun(cairo_t* cr) {
    roundedRect(cr, 88, 20, 86, 22, 10);
    shade(cr, 20, 42, rgb(150, 156, 176), rgb(56, 58, 74));
    for (int k = 0; k < 4; ++k) {
        cairo_arc(cr, 108 + k * 16, 31, 5.5, 0, 2 * kPi);
        // Each coil needs its own pattern because the gradient's centre is a fixed position that
        // must match the arc's, here x 108, 124, 140 and 156.
        cairo_pattern_t* g =
            cairo_pattern_create_radial(108 + k * 16, 31, 0, 108 + k * 16, 31, 5.5);
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.95, 1);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.3, 0.95);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // Setting the source gave the context its own reference, so this releases only the
        // creator's; skipping it would leak a pattern per coil.
        cairo_pattern_destroy(g);
    }
    metalRect(cr, 172, 25, 24, 12, 4);
    cairo_arc(cr, 200, 31, 6, 0, 2 * kPi);
    // The gradient reaches zero opacity at radius 8 but the disc stops at 6, three quarters of the
    // way, so the glow still has about a quarter of its opacity at the edge.
    cairo_pattern_t* g = cairo_pattern_create_radial(200, 31, 0, 200, 31, 8);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.6, 0.4, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    poly(cr, {{118, 41}, {132, 41}, {126, 58}, {114, 58}});
    shade(cr, 41, 58, rgb(90, 92, 110), rgb(40, 40, 52));
    poly(cr, {{76, 26}, {90, 24}, {90, 38}, {80, 44}, {76, 42}});
    shade(cr, 24, 44, rgb(90, 92, 110), rgb(40, 40, 52));
}

void nuke(cairo_t* cr) {
    // A fat bomb lying on a cradle, nose to the right.
    poly(cr, {{86, 18}, {98, 24}, {98, 40}, {86, 46}, {82, 46}, {82, 18}});
    shade(cr, 18, 46, rgb(120, 130, 84), rgb(60, 66, 40));
    cairo_move_to(cr, 96, 22);
    cairo_line_to(cr, 176, 20);
    cairo_curve_to(cr, 206, 20, 210, 32, 210, 32);
    cairo_curve_to(cr, 210, 32, 206, 44, 176, 44);
    cairo_line_to(cr, 96, 42);
    cairo_close_path(cr);
    shade(cr, 20, 44, rgb(150, 160, 104), rgb(64, 70, 40), 1.4);
    cairo_rectangle(cr, 130, 21, 20, 22);
    fillWith(cr, rgb(240, 200, 40));
    for (int k = 0; k < 3; ++k) {
        // The blades point 120 degrees apart starting straight up, at -90, 30 and 150 degrees, and
        // each spans 1 radian.
        double a = -kPi / 2 + k * 2 * kPi / 3;
        cairo_move_to(cr, 140, 32);
        // Starting at the centre and closing back to it turns each arc into a wedge. The wedges
        // and the hub run the same way round, so under cairo's default winding rule their overlap
        // stays filled.
        cairo_arc(cr, 140, 32, 8, a - 0.5, a + 0.5);
        cairo_close_path(cr);
    }
    cairo_arc(cr, 140, 32, 2, 0, 2 * kPi);
    fillWith(cr, rgb(20, 20, 20));
    poly(cr, {{110, 44}, {186, 44}, {192, 56}, {104, 56}});
    shade(cr, 44, 56, rgb(90, 90, 96), rgb(40, 40, 46));
}

}  // namespace

Image paintWeapons() {
    Canvas c(215, 640);
    cairo_t* cr = c.cr();
    // Set before the loop, so the save in each pass carries round joins and caps into every
    // picture.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The position in this table decides the row, so it must keep the order promised in the
    // header, and its length must match the loop bound and the canvas height of 10 x 64.
    void (*painters[10])(cairo_t*) = {bow,      pistol,  rifle,          shotgun,     assaultRifle,
                                      catapult, minigun, rocketLauncher, particleGun, nuke};
    for (int i = 0; i < 10; ++i) {
        cairo_save(cr);
        // The clip is set before the translation and so uses canvas coordinates. Row 3 is clipped
        // to y 193 to 255 with its origin at 192, leaving local y 1 to 63 and a clear line at both
        // edges against bleeding into neighbours.
        cairo_rectangle(cr, 0, 64 * i + 1, 215, 62);
        cairo_clip(cr);
        cairo_translate(cr, 0, 64 * i);
        painters[i](cr);
        // Undoes both the clip and the shift; otherwise clips would intersect down to nothing and
        // offsets would add up from row to row.
        cairo_restore(cr);
    }
    return c.toImage();
}
