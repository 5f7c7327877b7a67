/*
 * Wraps a Cairo image surface and converts between its premultiplied pixels and the straight RGBA
 * of Image. Drawing goes through the context to the surface; toImage() reads the pixels back, and
 * drawImage() goes the other way through surfaceFromImage(). Both conversions round to whole
 * bytes, so a colour under low alpha may not come back exactly. The colour helpers leave what they
 * set as the context's current source.
 */
#include "Canvas.h"

#include <cstdint>
#include <cstring>

Color mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// surface_ is declared before cr_, so it exists when the context is made on it; swapping the two
// members would break this.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Image Canvas::toImage() const {
    // Cairo may hold drawing back; the flush finishes it before the pixels are read directly.
    cairo_surface_flush(surface_);
    Image out(width_, height_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width_; ++x) {
            std::uint32_t argb;
            std::memcpy(&argb, row + 4 * x, 4);  // native-endian 0xAARRGGBB, premultiplied
            const unsigned a = argb >> 24;
            Rgba& p = out.at(x, y);
            p.a = static_cast<std::uint8_t>(a);
            // A clear pixel has no colour to recover, and its alpha would be a zero divisor.
            if (a == 0) {
                continue;
            }
            auto straight = [a](unsigned c) {
                // Adding a / 2 rounds to nearest: c = 64 at a = 128 gives (16320 + 64) / 128 =
                // 128. A premultiplied c is at most a, so the result fits in a byte.
                return static_cast<std::uint8_t>((c * 255 + a / 2) / a);
            };
            p.r = straight((argb >> 16) & 0xFF);
            p.g = straight((argb >> 8) & 0xFF);
            p.b = straight(argb & 0xFF);
        }
    }
    return out;
}

cairo_surface_t* surfaceFromImage(const Image& image) {
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width(), image.height());
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height(); ++y) {
        unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < image.width(); ++x) {
            const Rgba& p = image.at(x, y);
            // The inverse step: 128 at alpha 128 gives (16384 + 127) / 255 = 64. The result is at
            // most 255, so the shifted channels cannot overlap.
            auto pre = [&p](unsigned c) { return (c * p.a + 127) / 255; };
            std::uint32_t argb = (static_cast<std::uint32_t>(p.a) << 24) | (pre(p.r) << 16) |
                                 (pre(p.g) << 8) | pre(p.b);
            std::memcpy(row + 4 * x, &argb, 4);
        }
    }
    // Tells Cairo that the pixels were changed directly, so it does not use an outdated copy.
    cairo_surface_mark_dirty(s);
    return s;
}

void Canvas::drawImage(const Image& image, double x, double y, double scale) {
    cairo_surface_t* s = surfaceFromImage(image);
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, scale, scale);
    cairo_set_source_surface(cr_, s, 0, 0);
    // The filter belongs to the source pattern, so it must be set after the source. Enlarged
    // pictures keep hard pixel edges; reduced ones are smoothed.
    cairo_pattern_set_filter(cairo_get_source(cr_),
                             scale < 1.0 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(s);
}

void setColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double pi = 3.14159265358979323846;
    // Without this, a line would run from an earlier current point to the first arc. Cairo adds
    // the straight sides between the arcs; r should be at most half the shorter side.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, std::initializer_list<Pt> points) {
    bool first = true;
    for (const Pt& p : points) {
        if (first) {
            cairo_move_to(cr, p.x, p.y);
            first = false;
        } else {
            cairo_line_to(cr, p.x, p.y);
        }
    }
    cairo_close_path(cr);
}

void fillWith(cairo_t* cr, Color c) {
    setColor(cr, c);
    cairo_fill(cr);
}

void strokeWith(cairo_t* cr, Color c, double width) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void setVerticalGradient(cairo_t* cr, double y0, Color top, double y1, Color bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context keeps its own reference to the pattern. Beyond y0 and y1 the end colours
    // continue.
    cairo_pattern_destroy(p);
}
