#include "UiImages.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Canvas.h"
#include "Geometry.h"
#include "Palette.h"

using namespace palette;

Image paintWhite() {
    Image out(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            out.at(x, y) = Rgba{255, 255, 255, 255};
        }
    }
    return out;
}

Image paintCell() {
    // The list tints each row; an opaque white with a gentle shade towards the bottom keeps the
    // tinted stripes soft and the names on them dark against a light row, and the town and the
    // coat of arms behind the high-score panel do not show through.
    Image out(2, 16);
    for (int y = 0; y < 16; ++y) {
        auto v = static_cast<std::uint8_t>(std::lround(255.0 - 24.0 * smoothstep(0.0, 15.0, y)));
        out.at(0, y) = out.at(1, y) = Rgba{v, v, v, 255};
    }
    return out;
}

Image paintColorSwatch() {
    // Four 8 x 8 patches; the white one holds the caret patch (3, 3, 2, 2).
    Image out(16, 16);
    const Rgba patches[4] = {
        {255, 255, 255, 255}, {255, 171, 26, 255}, {255, 241, 214, 255}, {62, 36, 14, 255}};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Integer division picks the patch: pixel (12, 3) gives 0 * 2 + 1, the second entry.
            // Entry 0 covers 0 to 7 both ways, which is why the caret patch lies wholly in white.
            out.at(x, y) = patches[(y / 8) * 2 + x / 8];
        }
    }
    return out;
}

Image paintCursor() {
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 1.5, 1.5);
    cairo_line_to(cr, 1.5, 23.0);
    cairo_line_to(cr, 6.8, 18.2);
    cairo_line_to(cr, 10.4, 26.4);
    cairo_line_to(cr, 14.0, 24.8);
    cairo_line_to(cr, 10.4, 16.8);
    cairo_line_to(cr, 17.4, 16.8);
    cairo_close_path(cr);
    // Mitred corners keep the tip at the hot spot sharp; round ones would blunt it.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    setColor(cr, kWhite);
    // The path has to survive the fill because the outline below strokes the same path.
    cairo_fill_preserve(cr);
    setColor(cr, rgb(10, 10, 10));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return c.toImage();
}

Image paintMouse() {
    Canvas c(32, 50);
    cairo_t* cr = c.cr();
    // Cable, body, the two buttons with the right one lit.
    cairo_move_to(cr, 16, 0.5);
    cairo_curve_to(cr, 15, 4, 17, 6, 16, 9);
    strokeWith(cr, rgb(60, 60, 64), 1.6);
    roundedRect(cr, 4, 9, 24, 39, 11);
    setVerticalGradient(cr, 9, rgb(236, 236, 240), 48, rgb(170, 170, 178));
    cairo_fill_preserve(cr);
    setColor(cr, rgb(40, 40, 44));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_save(cr);
    roundedRect(cr, 4, 9, 24, 39, 11);
    // The lit button is a plain rectangle, so the body's own outline clips it at the rounded
    // corner. The surrounding save and restore lift the clip again before the dividing lines are
    // drawn.
    cairo_clip(cr);
    cairo_rectangle(cr, 16, 9, 12, 15);
    cairo_pattern_t* g = cairo_pattern_create_radial(22, 16, 1, 22, 16, 12);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.95, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.6, 0.05);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // cairo_set_source holds its own reference, so this gives up just the one made by the create
    // call.
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    cairo_move_to(cr, 4, 24);
    cairo_line_to(cr, 28, 24);
    cairo_move_to(cr, 16, 9);
    cairo_line_to(cr, 16, 24);
    strokeWith(cr, rgb(40, 40, 44), 1.1);
    roundedRect(cr, 14.6, 13, 2.8, 6, 1.4);
    fillWith(cr, rgb(90, 90, 96));
    return c.toImage();
}

Image paintMouseArrow() {
    Canvas c(25, 23);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 1.5, 8.0);
    cairo_line_to(cr, 12.5, 8.0);
    cairo_line_to(cr, 12.5, 1.8);
    cairo_line_to(cr, 23.5, 11.5);
    cairo_line_to(cr, 12.5, 21.2);
    cairo_line_to(cr, 12.5, 15.0);
    cairo_line_to(cr, 1.5, 15.0);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setVerticalGradient(cr, 2, rgb(255, 214, 110), 21, rgb(240, 140, 10));
    cairo_fill_preserve(cr);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    return c.toImage();
}

Image paintNameTag() {
    Canvas c(176, 22);
    cairo_t* cr = c.cr();
    // The radius is half the height of 20, which makes both ends full half circles.
    roundedRect(cr, 1, 1, 174, 20, 10);
    setVerticalGradient(cr, 1, rgb(255, 250, 236), 21, rgb(240, 222, 186));
    cairo_fill_preserve(cr);
    setColor(cr, rgb(120, 80, 40));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    return c.toImage();
}

Image paintLoadingIcon() {
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    for (int k = 0; k < 8; ++k) {
        // Dot 0 sits at the top, and as y grows downwards the following dots run clockwise: dot 2
        // is at the right, (27, 16). Dot 7, the faintest, ends up beside the bright one.
        double a = -kPi / 2 + k * kPi / 4;
        double glow = 1.0 - k / 8.0;  // dot 0 is the bright one; the rest fade behind it
        cairo_arc(cr, 16 + std::cos(a) * 11, 16 + std::sin(a) * 11, 2.4 + glow * 0.9, 0, 2 * kPi);
        Color col = mix(rgb(255, 200, 120, 0.35), rgb(255, 255, 255, 1.0), glow);
        setColor(cr, col);
        cairo_fill(cr);
    }
    return c.toImage();
}

Image paintNumbers(const FontFace& font) {
    Canvas c(240, 38);
    cairo_t* cr = c.cr();
    font.use(cr, 33);
    cairo_text_extents_t zero = FontFace::inkExtents(cr, "0");
    const double stretch = 1.12;  // taller, narrower digits
    // The digits hang from the top of their cells and end nine pixels above the bottom, so a
    // line of text laid out just below a counter (the shop's last-round points) keeps clear.
    const double baseline = 1.0 - zero.y_bearing * stretch;
    for (int d = 0; d < 10; ++d) {
        std::string text(1, static_cast<char>('0' + d));
        cairo_text_extents_t e = FontFace::inkExtents(cr, text);
        cairo_save(cr);
        // The clip leaves a one-pixel border in each 24 x 38 cell, so no digit bleeds into its
        // neighbour. It is set before the translate and scale because its numbers are canvas
        // pixels.
        cairo_rectangle(cr, d * 24 + 1, 1, 22, 36);
        cairo_clip(cr);
        // Centres the ink rather than the advance width, so a narrow 1 sits in the middle too;
        // digit 3 is centred on x = 84. Scaling after this move keeps the baseline itself from
        // being stretched.
        cairo_translate(cr, d * 24 + 12.0 - (e.x_bearing + e.width / 2.0), baseline);
        cairo_scale(cr, 1.0, stretch);
        cairo_move_to(cr, 0, 0);
        cairo_text_path(cr, text.c_str());
        fillWith(cr, kWhite);
        cairo_restore(cr);
    }
    return c.toImage();
}

Image paintScrollbar() {
    Canvas c(40, 120);
    cairo_t* cr = c.cr();
    // A flat plate with a glyph: arrows (0 left, 1 right, 2 up, 3 down) or the handle's grip.
    auto part = [cr](double x, double y, int glyph, bool pressed) {
        cairo_save(cr);
        roundedRect(cr, x + 1, y + 1, 18, 18, 3.5);
        setColor(cr, pressed ? kOrange : kCream);
        cairo_fill_preserve(cr);
        setColor(cr, kOutline);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        double o = pressed ? 0.8 : 0.0;
        double cx = x + 10 + o, cy = y + 10 + o;
        if (glyph < 4) {
            double a = glyph == 0 ? kPi : glyph == 1 ? 0 : glyph == 2 ? -kPi / 2 : kPi / 2;
            // d points where the arrow points and s lies across it. For glyph 2, d is (0, -1) and
            // s is (1, 0), so the tip is 4.5 above the centre and the base corners are 5 to either
            // side, 3.5 below.
            Pt d{std::cos(a), std::sin(a)}, s{-d.y, d.x};
            Pt tip{cx + d.x * 4.5, cy + d.y * 4.5};
            Pt b1{cx - d.x * 3.5 + s.x * 5, cy - d.y * 3.5 + s.y * 5};
            Pt b2{cx - d.x * 3.5 - s.x * 5, cy - d.y * 3.5 - s.y * 5};
            cairo_move_to(cr, tip.x, tip.y);
            cairo_line_to(cr, b1.x, b1.y);
            cairo_line_to(cr, b2.x, b2.y);
            cairo_close_path(cr);
            fillWith(cr, kOutline);
        } else {
            for (int k = -1; k <= 1; ++k) {
                cairo_rectangle(cr, cx - 5, cy + k * 3.5 - 0.7, 10, 1.4);
            }
            fillWith(cr, kOutline);
        }
        cairo_restore(cr);
    };
    // Each pressed part goes 20 pixels below its normal one: left and right fill rows 0 and 20, up
    // and down 40 and 60, the grip 80 and 100. The two cells right of the grip stay unpainted.
    for (int pressed = 0; pressed < 2; ++pressed) {
        part(0, 0 + pressed * 20, 0, pressed);
        part(20, 0 + pressed * 20, 1, pressed);
        part(0, 40 + pressed * 20, 2, pressed);
        part(20, 40 + pressed * 20, 3, pressed);
        part(0, 80 + pressed * 20, 4, pressed);
    }
    return c.toImage();
}

Image paintReloadGauge() {
    // Opaque throughout, so that it reads the same on the black town and on the sky: the dark
    // outline parts the cream rim from a light sky, the rim parts the gauge from the black town,
    // and the orange fill stands against the dark track inside.
    Image out(256, 32);
    const Rgba outline{18, 14, 12, 255}, rim{255, 241, 214, 255}, track{40, 30, 24, 255};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 208; ++x) {
            const int edge = std::min({x, y, 207 - x, 15 - y});
            Rgba p = edge == 0 ? outline : (edge <= 2 ? rim : (edge == 3 ? outline : track));
            // Rounded outer corners.
            const bool corner = (x == 0 || x == 207) && (y == 0 || y == 15);
            out.at(x, y) = corner ? Rgba{18, 14, 12, 0} : p;
        }
    }
    for (int y = 0; y < 8; ++y) {
        // A lighter line along the top of the fill gives it a little body.
        const double light = y == 0 ? 1.0 : (y == 1 ? 0.55 : 0.0);
        const double shade = smoothstep(3.0, 7.0, y) * 0.25;
        const auto g = static_cast<std::uint8_t>(std::lround(171 + 60 * light - 60 * shade));
        const auto b = static_cast<std::uint8_t>(std::lround(26 + 120 * light));
        const auto r = static_cast<std::uint8_t>(std::lround(255 - 40 * shade));
        for (int x = 0; x < 200; ++x) {
            out.at(x, 16 + y) = Rgba{r, g, b, 255};
        }
    }
    return out;
}
