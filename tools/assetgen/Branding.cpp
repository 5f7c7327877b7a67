/*
 * Paints the title animation, the coat of arms and three logos as vector drawings. Each paint
 * function makes its own Canvas, draws on its context from back to front and returns the pixels
 * through toImage(), so no drawing state passes between pictures. The arms serve both the coat of
 * arms and the town logo; their sizes are fractions of the shield, so they work at 410 pixels tall
 * and at 50. The current path is not part of what cairo_save keeps, so the steps rely on a fill or
 * stroke having cleared it, or call cairo_new_path.
 */
#include "Branding.h"

#include <cmath>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Crows.h"
#include "Geometry.h"
#include "Palette.h"

using namespace palette;

namespace {

const Color kTitleLine = rgb(40, 16, 4);

// Path of the heater shield used by the arms and the town logo, `w` wide and `h` tall.
void shieldPath(cairo_t* cr, double x, double y, double w, double h) {
    // Runs clockwise from the top left: straight sides down to 0.45 h, then two mirrored curves
    // that meet in the point at (x + w / 2, y + h). It only adds to the path; the caller fills,
    // clips or strokes it.
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w, y);
    cairo_line_to(cr, x + w, y + h * 0.45);
    cairo_curve_to(cr, x + w, y + h * 0.78, x + w * 0.72, y + h * 0.92, x + w / 2, y + h);
    cairo_curve_to(cr, x + w * 0.28, y + h * 0.92, x, y + h * 0.78, x, y + h * 0.45);
    cairo_close_path(cr);
}

// The charge of the arms: a crow displayed over three wavy bars of water.
void arms(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    shieldPath(cr, x, y, w, h);
    setVerticalGradient(cr, y, rgb(52, 96, 190), y + h, rgb(22, 46, 110));
    cairo_fill_preserve(cr);
    // The clip keeps the water and the crow inside the shield. The path kept here is dropped by
    // cairo_new_path below, or the first wave would stroke the shield as well.
    cairo_clip_preserve(cr);
    // Water at the foot of the shield.
    for (int k = 0; k < 3; ++k) {
        double wy = y + h * (0.66 + k * 0.085);
        cairo_new_path(cr);
        cairo_move_to(cr, x, wy);
        for (int i = 0; i <= 16; ++i) {
            double wx = x + w * i / 16.0;
            // At these steps the sine takes only the values 0, 1, 0, -1, so 17 points give four
            // zigzag waves. At h = 410 they swing 4.9 pixels either way.
            cairo_line_to(cr, wx, wy + std::sin(i * kPi / 2) * h * 0.012);
        }
        cairo_set_line_width(cr, h * 0.03);
        setColor(cr, rgb(235, 240, 250));
        cairo_stroke(cr);
    }
    // A crow standing on the water line.
    perchedCrowShape(cr, {x + w * 0.53, y + h * 0.655}, h * 0.6, false, rgb(10, 10, 14));
    cairo_restore(cr);
    // The gold rim waits for the restore because the shield's own clip would cut off its outer
    // half. The path must be built again, since the water strokes cleared it.
    shieldPath(cr, x, y, w, h);
    setColor(cr, rgb(236, 190, 60));
    cairo_set_line_width(cr, w * 0.045);
    cairo_stroke(cr);
}

// A mural crown: a band of masonry with crenellations.
void crown(cairo_t* cr, double cx, double y, double w, double h) {
    const double x = cx - w / 2;
    cairo_move_to(cr, x, y + h);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x + w * 0.95, y + h * 0.45);
    const int n = 5;
    // Six merlons from right to left carry the outline on from the right shoulder. At w = 250
    // their centres are 45 apart and each is 35 wide, which leaves gaps of 10; the outer two reach
    // 5 pixels past the base.
    for (int i = n; i >= 0; --i) {
        double tx = x + w * 0.05 + (w * 0.9) * i / n;
        double tw = w * 0.07;
        cairo_line_to(cr, tx + tw, y + h * 0.45);
        cairo_line_to(cr, tx + tw, y);
        cairo_line_to(cr, tx - tw, y);
        cairo_line_to(cr, tx - tw, y + h * 0.45);
    }
    cairo_line_to(cr, x + w * 0.05, y + h * 0.45);
    cairo_close_path(cr);
    setVerticalGradient(cr, y, rgb(255, 220, 110), y + h, rgb(190, 130, 30));
    cairo_fill_preserve(cr);
    setColor(cr, rgb(90, 56, 10));
    cairo_set_line_width(cr, w * 0.02);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, x + w * (0.16 + i * 0.2), y + h * 0.62, w * 0.08, h * 0.22);
    }
    fillWith(cr, rgb(90, 56, 10));
}

// Draws `text` letter by letter from (x, baseline); `reveal(i)` gives each letter's build-up in
// [0, 1]: a letter drops in from above, growing to its size as it appears.
void titleLine(cairo_t* cr, const FontFace& font, double size, const std::string& text, double x,
               double baseline, const std::vector<double>& reveal, std::size_t first) {
    // Letters are measured and drawn one byte at a time, so `text` must be ASCII. `first` is the
    // index of this line's first letter in `reveal`, which needs at least first + text.size()
    // values; this lets both title lines share one vector.
    font.use(cr, size);
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string letter(1, text[i]);
        cairo_text_extents_t e = FontFace::inkExtents(cr, letter);
        double v = reveal[first + i];
        if (v > 0.0 && letter != " ") {
            double cx = x + e.x_bearing + e.width / 2, cy = baseline + e.y_bearing + e.height / 2;
            cairo_save(cr);
            // Scales about the middle of the letter's ink, not its origin, so it grows in place
            // while it falls. At v = 0.5 it is 13 pixels above its place, at 0.75 of its size and
            // half opaque.
            cairo_translate(cr, cx, cy - 26.0 * (1.0 - v));
            double k = 0.5 + 0.5 * v;
            cairo_scale(cr, k, k);
            cairo_translate(cr, -cx, -cy);
            // The group joins shadow, outline and face before one alpha is applied to them. Fading
            // them one by one would let the outline show through a half-built face.
            cairo_push_group(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, x + 4, baseline + 5);
            cairo_text_path(cr, letter.c_str());
            fillWith(cr, rgb(0, 0, 0, 0.45));
            cairo_move_to(cr, x, baseline);
            cairo_text_path(cr, letter.c_str());
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            setColor(cr, kTitleLine);
            cairo_set_line_width(cr, size * 0.09);
            // The stroke is centred on the letter's edge. Filling the kept path afterwards covers
            // its inner half, so the letter keeps its full weight.
            cairo_stroke_preserve(cr);
            cairo_pattern_t* g =
                cairo_pattern_create_linear(0, baseline - size * 0.75, 0, baseline);
            cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.95, 0.62);
            cairo_pattern_add_color_stop_rgb(g, 0.5, 1.0, 0.66, 0.12);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.82, 0.26, 0.04);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, v);
            cairo_restore(cr);
        }
        // The pen moves on for spaces and hidden letters too, so a letter has the same resting
        // place in all five frames.
        x += e.x_advance;
    }
}

// The largest size up to `size` at which `text` is at most `width` wide.
double fittingSize(cairo_t* cr, const FontFace& font, const std::string& text, double size,
                   double width) {
    font.use(cr, size);
    const double w = FontFace::textWidth(cr, text);
    // Takes width as proportional to size: a text 160 wide at size 36 that must fit 128 gets 36 *
    // 128 / 160 = 28.8. The font stays selected at `size`, so the caller must apply the result
    // itself.
    return w > width ? size * width / w : size;
}

}  // namespace

Image paintTitle(const FontFace& font) {
    Canvas c(640, 1280);
    cairo_t* cr = c.cr();
    const std::string top = "Crow of", bottom = "Tarnvik";
    const double topSize = 64, bottomSize = 132;
    font.use(cr, topSize);
    const double topWidth = FontFace::textWidth(cr, top);
    font.use(cr, bottomSize);
    const double bottomWidth = FontFace::textWidth(cr, bottom);
    const std::size_t letters = top.size() + bottom.size();
    for (int frame = 0; frame < 5; ++frame) {
        const double progress = 1.0 - frame * 0.2;  // frame 0 complete, frame 4 a fifth built
        std::vector<double> reveal(letters);
        for (std::size_t i = 0; i < letters; ++i) {
            double start = 0.62 * static_cast<double>(i) / letters;
            // Letters start one after another and take 0.38 of the progress to build. At progress
            // 0.6 the first letter of the second line (i = 7) has start 0.31 and reaches 0.29 /
            // 0.38 = 0.76. The last of the 14 is done at about 0.96, so frame 0 is complete.
            reveal[i] = clamp01((progress - start) / 0.38);
        }
        const double oy = frame * 256.0;
        cairo_save(cr);
        // Holds shadows, falling letters and the crow to this frame's 256 rows, so nothing spills
        // into a neighbouring frame.
        cairo_rectangle(cr, 0, oy, 640, 256);
        cairo_clip(cr);
        // The first line sits 70 pixels left of centre to leave room for the crow on its right.
        titleLine(cr, font, topSize, top, 320 - topWidth / 2 - 70, oy + 76, reveal, 0);
        titleLine(cr, font, bottomSize, bottom, 320 - bottomWidth / 2, oy + 214, reveal,
                  top.size());
        // The crow flies in last, over the end of the first line.
        double crowIn = clamp01((progress - 0.55) / 0.45);
        // Frames 0, 1 and 2 give 1, 0.56 and 0.11; the other two give 0 and have no crow. In frame
        // 1 it is still 27 pixels to the right of its final place and 9 above it.
        if (crowIn > 0) {
            cairo_push_group(cr);
            setColor(cr, kTitleLine);
            flyingCrowShape(cr, {492 + 60 * (1 - crowIn), oy + 88 - 20 * (1 - crowIn)}, 176, -0.08);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, crowIn);
        }
        cairo_restore(cr);
    }
    return c.toImage();
}

Image paintCoatOfArms() {
    Canvas c(800, 512);
    cairo_t* cr = c.cr();
    crown(cr, 400, 16, 250, 70);
    // Drawn after the crown because the shield's rim, 15 pixels wide, reaches up to about y = 84
    // and overlaps the crown's foot at y = 86.
    arms(cr, 230, 92, 340, 410);
    return c.toImage();
}

Image paintTownLogo(const FontFace& font) {
    Canvas c(192, 64);
    cairo_t* cr = c.cr();
    arms(cr, 8, 8, 40, 50);
    // The name may take 128 pixels from x = 56, so it stops by x = 184 in a picture 192 wide.
    drawLabel(cr, font, fittingSize(cr, font, "Tarnvik", 36, 128), "Tarnvik", 56, 41, Align::Left,
              kCream, rgb(30, 20, 40), 4.0);
    drawLabel(cr, font, 12.5, "K O M M U N", 58, 57, Align::Left, kCream, rgb(30, 20, 40), 3.0);
    return c.toImage();
}

Image paintStudioLogo(const FontFace& font) {
    Canvas c(289, 96);
    cairo_t* cr = c.cr();
    // A brass candlestick with a lit wick.
    cairo_pattern_t* glow = cairo_pattern_create_radial(40, 24, 0, 40, 24, 22);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.9, 0.5, 0.9);
    // Alpha reaches zero at radius 22, the radius of the arc filled below, so the disc shows no
    // edge.
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.6, 0.1, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 40, 24, 22, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_move_to(cr, 40, 10);
    cairo_curve_to(cr, 46, 20, 45, 28, 40, 31);
    cairo_curve_to(cr, 35, 28, 34, 20, 40, 10);
    fillWith(cr, rgb(255, 236, 150));
    // Stem and foot form one path, so a single gradient from y = 32 to 84 shades them as one piece
    // of metal.
    cairo_rectangle(cr, 34, 32, 12, 30);
    cairo_move_to(cr, 20, 62);
    cairo_line_to(cr, 60, 62);
    cairo_curve_to(cr, 62, 70, 52, 74, 48, 76);
    cairo_line_to(cr, 52, 84);
    cairo_line_to(cr, 28, 84);
    cairo_line_to(cr, 32, 76);
    cairo_curve_to(cr, 28, 74, 18, 70, 20, 62);
    cairo_close_path(cr);
    setVerticalGradient(cr, 32, rgb(255, 226, 130), 84, rgb(150, 96, 24));
    cairo_fill_preserve(cr);
    setColor(cr, rgb(60, 36, 8));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The name in brass.
    cairo_new_path(cr);
    textPath(cr, font, fittingSize(cr, font, "Brasswick", 52, 204), "Brasswick", 78, 62,
             Align::Left);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, rgb(50, 30, 6));
    cairo_set_line_width(cr, 5.0);
    cairo_stroke_preserve(cr);
    setVerticalGradient(cr, 24, rgb(255, 236, 160), 64, rgb(176, 112, 30));
    cairo_fill(cr);
    // x = 180 is the middle of the 204 pixels the name may take from x = 78.
    drawLabel(cr, font, 14, "G A M E S", 180, 84, Align::Centre, rgb(255, 226, 150), rgb(50, 30, 6),
              3.0);
    return c.toImage();
}

Image paintPartnerLogo(const FontFace& font) {
    Canvas c(150, 35);
    cairo_t* cr = c.cr();
    // A leaf with its midrib and a curled stem.
    cairo_move_to(cr, 5, 29);
    cairo_curve_to(cr, 4, 14, 14, 4, 28, 4);
    cairo_curve_to(cr, 28, 18, 20, 29, 5, 29);
    setVerticalGradient(cr, 4, rgb(150, 220, 90), 29, rgb(50, 130, 40));
    cairo_fill_preserve(cr);
    setColor(cr, rgb(20, 50, 16));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_move_to(cr, 3, 32);
    cairo_curve_to(cr, 10, 24, 16, 16, 25, 7);
    strokeWith(cr, rgb(20, 60, 16), 1.1);
    // 112 pixels from x = 34 end at 146, which leaves 4 at the right edge.
    drawLabel(cr, font, fittingSize(cr, font, "Tinderleaf", 21, 112), "Tinderleaf", 34, 25,
              Align::Left, kCream, rgb(20, 50, 16), 3.0);
    return c.toImage();
}
