#include "Plates.h"

#include <cmath>
#include <iterator>
#include <string>

#include "Canvas.h"
#include "Geometry.h"
#include "Palette.h"

using namespace palette;

namespace {

// A rounded plate with a vertical gradient, a thin light line under its top edge and a border.
void plate(cairo_t* cr, double x, double y, double w, double h, double r, Color top, Color bottom,
           Color border, double borderWidth) {
    roundedRect(cr, x + 2, y + 3, w, h, r);  // soft shadow
    fillWith(cr, kShadow);
    roundedRect(cr, x, y, w, h, r);
    setVerticalGradient(cr, y, top, y + h, bottom);
    cairo_fill_preserve(cr);
    setColor(cr, border);
    cairo_set_line_width(cr, borderWidth);
    cairo_stroke(cr);
    cairo_save(cr);
    roundedRect(cr, x + 3, y + 2.5, w - 6, h * 0.42, r * 0.8);
    setVerticalGradient(cr, y + 2.5, rgb(255, 255, 255, 0.55), y + h * 0.45, rgb(255, 255, 255, 0));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The high-score frame's outline, `inset` pixels inside its outer edge: a rounded rectangle from
// (2, 2) to (570, 344) with a notch cut out of its bottom-right corner from (kNotchX, kNotchY),
// where the screen's Back button overlaps the panel.
constexpr double kNotchX = 540;
constexpr double kNotchY = 312;

void framePath(cairo_t* cr, double inset) {
    const double d = inset;
    const Pt corners[] = {{2 + d, 2 + d},         {570 - d, 2 + d},
                          {570 - d, kNotchY - d}, {kNotchX - d, kNotchY - d},
                          {kNotchX - d, 344 - d}, {2 + d, 344 - d}};
    const std::size_t n = std::size(corners);
    cairo_new_sub_path(cr);
    for (std::size_t i = 0; i < n; ++i) {
        const Pt v = corners[i];
        const Pt in = normalised(v - corners[(i + n - 1) % n]);
        const Pt out = normalised(corners[(i + 1) % n] - v);
        // A right turn (clockwise on screen) is an outer corner; the notch's inner corner turns
        // left and gets a fillet that grows with the inset.
        const bool outer = in.x * out.y - in.y * out.x > 0;
        const double r = outer ? 14.0 - d : 6.0 + d;
        const Pt centre = v + (out - in) * r;
        const Pt from = v - in * r, to = v + out * r;
        const double a0 = std::atan2(from.y - centre.y, from.x - centre.x);
        const double a1 = std::atan2(to.y - centre.y, to.x - centre.x);
        if (outer) {
            cairo_arc(cr, centre.x, centre.y, r, a0, a1);
        } else {
            cairo_arc_negative(cr, centre.x, centre.y, r, a0, a1);
        }
    }
    cairo_close_path(cr);
}

// The dark panel of the pause plate and the high-score frame: nearly opaque dark brown, an
// orange border and a light inner line, so that cream and white texts read on it over any scene.
void darkPanel(cairo_t* cr, double x, double y, double w, double h, double r, double alpha) {
    roundedRect(cr, x, y, w, h, r);
    fillWith(cr, rgb(24, 16, 12, alpha));
    roundedRect(cr, x, y, w, h, r);
    setColor(cr, kOrange);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    roundedRect(cr, x + 5.5, y + 5.5, w - 11, h - 11, r > 5 ? r - 4 : 1);
    setColor(cr, rgb(255, 230, 180, 0.5));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// A loudspeaker 28 pixels tall centred on (cx, cy): its box and cone, then either three sound
// waves or a red cross for silence.
void speaker(cairo_t* cr, double cx, double cy, bool muted) {
    polygon(cr, {{cx - 12, cy - 5},
                 {cx - 6, cy - 5},
                 {cx + 2, cy - 12},
                 {cx + 2, cy + 12},
                 {cx - 6, cy + 5},
                 {cx - 12, cy + 5}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, kCream);
    cairo_fill_preserve(cr);
    strokeWith(cr, kOutline, 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (muted) {
        cairo_move_to(cr, cx + 6, cy - 5);
        cairo_line_to(cr, cx + 14, cy + 5);
        cairo_move_to(cr, cx + 14, cy - 5);
        cairo_line_to(cr, cx + 6, cy + 5);
        strokeWith(cr, rgb(255, 96, 72), 3.0);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const double r = 5.0 + 4.0 * i;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + 3, cy, r, -0.8, 0.8);
        strokeWith(cr, kCream, 2.0);
    }
}

// One 192 x 64 button of the menu-button look with its label; the hover form is brighter.
void menuButton(cairo_t* cr, const FontFace& font, double x, double y, const char* label,
                bool hover) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, 192, 64);
    cairo_clip(cr);
    if (hover) {
        plate(cr, x + 6, y + 7, 178, 48, 14, rgb(255, 250, 220), rgb(255, 196, 60), rgb(120, 56, 0),
              2.4);
    } else {
        plate(cr, x + 6, y + 7, 178, 48, 14, rgb(255, 210, 120), rgb(236, 140, 16), kOutline, 2.4);
    }
    // A long label is set smaller, so that it stays inside the plate's rounded ends.
    double size = 27;
    font.use(cr, size);
    while (size > 16 && FontFace::textWidth(cr, label) > 154) {
        size -= 1;
        font.use(cr, size);
    }
    double base = baselineForCentre(cr, font, size, y + 31);
    drawLabel(cr, font, size, label, x + 95, base, Align::Centre,
              hover ? rgb(60, 24, 0) : rgb(16, 8, 4));
    cairo_restore(cr);
}

}  // namespace

Image paintWeaponPlates() {
    Canvas c(215, 192);
    cairo_t* cr = c.cr();
    plate(cr, 2, 2, 209, 58, 9, rgb(255, 240, 208), rgb(246, 184, 88), kOutline, 2.0);
    plate(cr, 2, 66, 209, 58, 9, rgb(214, 210, 204), rgb(146, 142, 138), rgb(80, 76, 72), 2.0);
    // The current weapon: brighter, with an orange glow inside a light rim.
    plate(cr, 2, 130, 209, 58, 9, rgb(255, 252, 228), rgb(255, 204, 70), rgb(150, 70, 0), 2.0);
    roundedRect(cr, 5, 133, 203, 52, 7);
    setColor(cr, rgb(255, 150, 0, 0.9));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    return c.toImage();
}

Image paintMenuButtons(const FontFace& font) {
    Canvas c(384, 512);
    cairo_t* cr = c.cr();
    const char* labels[7] = {"New game", "Highscores", "Back", "Start", "Submit", "Menu", "Quit"};
    for (int row = 0; row < 7; ++row) {
        for (int hover = 0; hover < 2; ++hover) {
            menuButton(cr, font, hover * 192.0, row * 64.0, labels[row], hover != 0);
        }
    }
    // The multi-kill banner: a bright gold ribbon with notched ends, a light rim and big white
    // letters in a thick dark red outline, so it reads at a glance even while it flickers.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 448, 192, 64);
    cairo_clip(cr);
    const double y = 448;
    auto ribbon = [cr, y](double inset) {
        cairo_move_to(cr, 2 + inset, y + 9 + inset);
        cairo_line_to(cr, 190 - inset, y + 9 + inset);
        cairo_line_to(cr, 178 - inset * 0.5, y + 32);
        cairo_line_to(cr, 190 - inset, y + 55 - inset);
        cairo_line_to(cr, 2 + inset, y + 55 - inset);
        cairo_line_to(cr, 14 + inset * 0.5, y + 32);
        cairo_close_path(cr);
    };
    ribbon(0);
    setVerticalGradient(cr, y + 9, rgb(255, 246, 150), y + 55, rgb(255, 176, 30));
    cairo_fill_preserve(cr);
    setColor(cr, rgb(110, 34, 0));
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    ribbon(3.0);
    setColor(cr, rgb(255, 255, 255, 0.8));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    const double base = baselineForCentre(cr, font, 31, y + 32);
    cairo_new_path(cr);
    textPath(cr, font, 31, "Multi kill!", 97, base + 2, Align::Centre);  // drop shadow
    fillWith(cr, rgb(90, 20, 0, 0.45));
    drawLabel(cr, font, 31, "Multi kill!", 96, base, Align::Centre, kWhite, rgb(84, 4, 0), 5.5);
    cairo_restore(cr);
    return c.toImage();
}

Image paintHighScoreFrame(const FontFace& font) {
    Canvas c(572, 346);
    cairo_t* cr = c.cr();
    // The frame: a dark panel with an orange border and a light inner line, its bottom-right
    // corner cut away for the Back button (which the screen places over it). The panel is drawn
    // over the list's rows, so it is opaque everywhere but the window the rows show through; the
    // opaque band above and the footer below hide the rows that scroll in and out of view.
    framePath(cr, 0);
    fillWith(cr, rgb(24, 16, 12, 1.0));
    framePath(cr, 0);
    setColor(cr, kOrange);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    framePath(cr, 4.5);
    setColor(cr, rgb(255, 230, 180, 0.5));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Strip behind the four tabs (each 96 x 16 at (16 + 128 i, 8)).
    cairo_rectangle(cr, 8, 5, 556, 26);
    fillWith(cr, rgb(60, 38, 20, 1.0));
    cairo_rectangle(cr, 8, 30, 556, 2);
    fillWith(cr, kOrange);
    // The window over the rows (20, 40)-(532, 296) is cut clear; the scroll bar's track beside it.
    cairo_rectangle(cr, 18, 38, 516, 260);
    fillWith(cr, rgb(52, 34, 22, 1.0));
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 20, 40, 512, 256);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_rectangle(cr, 532, 38, 22, 260);
    fillWith(cr, rgb(80, 52, 30, 1.0));
    cairo_rectangle(cr, 18.5, 38.5, 535, 259);
    setColor(cr, rgb(255, 190, 90, 0.6));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Footer: a rule with the name of the town on it, centred under the list.
    cairo_rectangle(cr, 40, 310, 472, 1.5);
    fillWith(cr, rgb(255, 190, 90, 0.55));
    double base = baselineForCentre(cr, font, 16, 326);
    drawLabel(cr, font, 16, "TARNVIK", 276, base, Align::Centre, rgb(255, 214, 140));
    return c.toImage();
}

Image paintGameEndPlates() {
    Canvas c(512, 360);
    cairo_t* cr = c.cr();
    // Behind the score and the bonus; then behind the prompt and the name box (215 x 22 at
    // (60.5, 36) of that plate) in a recessed slot. They sit one above the other with a small gap
    // and part when the name box leaves.
    darkPanel(cr, 2, 2, 332, 56, 12, 0.97);
    darkPanel(cr, 2, 66, 332, 70, 12, 0.97);
    roundedRect(cr, 57.5, 64 + 33, 221, 28, 5);
    fillWith(cr, rgb(8, 5, 4, 1.0));
    roundedRect(cr, 57.5, 64 + 33, 221, 28, 5);
    strokeWith(cr, rgb(255, 190, 90, 0.8), 1.0);
    // The headline's banner: a band that fades out to both ends, so that the two lines read
    // against the sky without a box edge.
    cairo_rectangle(cr, 0, 144, 512, 64);
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 512, 0);
    cairo_pattern_add_color_stop_rgba(band, 0.0, 24 / 255.0, 16 / 255.0, 12 / 255.0, 0.0);
    cairo_pattern_add_color_stop_rgba(band, 0.12, 24 / 255.0, 16 / 255.0, 12 / 255.0, 0.85);
    cairo_pattern_add_color_stop_rgba(band, 0.88, 24 / 255.0, 16 / 255.0, 12 / 255.0, 0.85);
    cairo_pattern_add_color_stop_rgba(band, 1.0, 24 / 255.0, 16 / 255.0, 12 / 255.0, 0.0);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    for (double y : {145.5, 206.5}) {
        cairo_rectangle(cr, 0, y - 1, 512, 2);
        cairo_pattern_t* rule = cairo_pattern_create_linear(0, 0, 512, 0);
        cairo_pattern_add_color_stop_rgba(rule, 0.0, 1.0, 0.67, 0.1, 0.0);
        cairo_pattern_add_color_stop_rgba(rule, 0.2, 1.0, 0.67, 0.1, 1.0);
        cairo_pattern_add_color_stop_rgba(rule, 0.8, 1.0, 0.67, 0.1, 1.0);
        cairo_pattern_add_color_stop_rgba(rule, 1.0, 1.0, 0.67, 0.1, 0.0);
        cairo_set_source(cr, rule);
        cairo_fill(cr);
        cairo_pattern_destroy(rule);
    }
    // The placement window, with a rule between the message and the OK button.
    darkPanel(cr, 2, 210, 316, 146, 14, 0.97);
    cairo_rectangle(cr, 60, 306, 200, 1.5);
    fillWith(cr, rgb(255, 190, 90, 0.55));
    // The OK button's plate, normal and under the mouse (its label is the code's text).
    plate(cr, 324, 210, 120, 34, 10, rgb(255, 210, 120), rgb(236, 140, 16), kOutline, 2.0);
    plate(cr, 324, 254, 120, 34, 10, rgb(255, 250, 220), rgb(255, 196, 60), rgb(120, 56, 0), 2.0);
    return c.toImage();
}

Image paintSoundLevel() {
    Canvas c(256, 96);
    cairo_t* cr = c.cr();
    darkPanel(cr, 2, 2, 216, 52, 12, 0.94);
    // Ten segments of the level, 8 wide and 11 apart, rising a little from left to right: lit
    // (orange) and unlit (a dim outline).
    for (int lit = 0; lit < 2; ++lit) {
        for (int i = 0; i < 10; ++i) {
            const double x = (lit != 0 ? 0 : 110) + 11.0 * i + 1.0;
            const double h = 8.0 + i;
            roundedRect(cr, x, 56 + 19 - h, 8, h, 1.5);
            if (lit != 0) {
                setColor(cr, kOrange);
                cairo_fill_preserve(cr);
                strokeWith(cr, rgb(255, 236, 190), 1.0);
            } else {
                setColor(cr, rgb(90, 70, 56));
                cairo_fill_preserve(cr);
                strokeWith(cr, rgb(140, 110, 86), 1.0);
            }
        }
    }
    speaker(cr, 236, 16, false);
    speaker(cr, 236, 48, true);
    return c.toImage();
}

Image paintPausePlate(const FontFace& font) {
    Canvas c(384, 384);
    cairo_t* cr = c.cr();
    // The plate: a dark panel with an orange border, like the high-score frame, so that it reads
    // over the dimmed round; the title in cream near the top.
    roundedRect(cr, 2, 2, 380, 252, 16);
    fillWith(cr, rgb(24, 16, 12, 0.94));
    roundedRect(cr, 2, 2, 380, 252, 16);
    setColor(cr, kOrange);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    roundedRect(cr, 7.5, 7.5, 369, 241, 12);
    setColor(cr, rgb(255, 230, 180, 0.5));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    double base = baselineForCentre(cr, font, 34, 40);
    drawLabel(cr, font, 34, "Paused", 192, base, Align::Centre, kCream, rgb(60, 10, 0), 3.0);
    cairo_rectangle(cr, 96, 64, 192, 1.5);
    fillWith(cr, rgb(255, 190, 90, 0.55));
    // The buttons, each in its normal and its hover form.
    const char* labels[2] = {"Resume", "Quit to menu"};
    for (int row = 0; row < 2; ++row) {
        for (int hover = 0; hover < 2; ++hover) {
            menuButton(cr, font, hover * 192.0, 256.0 + row * 64.0, labels[row], hover != 0);
        }
    }
    return c.toImage();
}
